/*
 * Fills a small time-slip list for one analysis view. FillTimeSlip asks the document for the
 * single run it shows, reads its record and adds label/value rows chosen by the application's race
 * length type. Each row carries a run-performance focus code as item data. The owned caption strip
 * paints the non-client caption and takes clicks there. Columns are made on the first fill and
 * remade only when SetupColumns is forced.
 */
#include "runinfo/ui/CXListCtrlTimeSlip.h"

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRun.h"
#include "views/CInTimeView.h"
#include "views/ViewSetProfile.h"

IMPLEMENT_DYNAMIC(CXListCtrlTimeSlip, CXListCtrl)

BEGIN_MESSAGE_MAP(CXListCtrlTimeSlip, CXListCtrl)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_NCPAINT()
ON_WM_NCLBUTTONDOWN()
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF ET_RED = RGB(255, 0, 0);

} // namespace

// The caption strip is created with the list, so m_pCaption is set for the list's whole life.
CXListCtrlTimeSlip::CXListCtrlTimeSlip(int viewIndex, ViewSetProfile* profiles, CVelloranDoc* document) :
    CXListCtrl(0), m_pCaption(std::make_unique<CInTimeView>(1, 0)), m_nView(viewIndex), m_pProfile(profiles),
    m_pDoc(document)
{
}

CXListCtrlTimeSlip::~CXListCtrlTimeSlip() = default;

BOOL CXListCtrlTimeSlip::PreCreateWindow(CREATESTRUCT& cs)
{
    // WS_CAPTION gives the non-client caption the strip paints over; with no column headers the
    // list shows only rows.
    cs.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | LVS_NOCOLUMNHEADER | LVS_REPORT;
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return CXListCtrl::PreCreateWindow(cs);
}

int CXListCtrlTimeSlip::OnCreate(LPCREATESTRUCT cs)
{
    if (CXListCtrl::OnCreate(cs) == -1)
        return -1;
    m_font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
    SetFont(&m_font, TRUE);
    m_pCaption->SetCaption("Time Slip");
    return 0;
}

bool CXListCtrlTimeSlip::IsCollapsed() const { return m_pCaption->IsCollapsed(); }

void CXListCtrlTimeSlip::SetupColumns(BOOL force)
{
    // Without force the three columns are made once: a 5-pixel margin, a 90-pixel label column and
    // the value column.
    if (m_bColumnsMade && !force)
        return;
    while (GetColumnCount() > 0)
        DeleteColumn(0);
    InsertColumn(0, "", LVCFMT_CENTER, 5);
    InsertColumn(1, "", LVCFMT_LEFT, 90);
    InsertColumn(2, "", LVCFMT_LEFT, m_nValueWidth);
    m_bColumnsMade = 1;
}

void CXListCtrlTimeSlip::AddRow(const char* label, const CString& value, DWORD code, COLORREF text)
{
    // Rows are appended at the current count; the item data holds the row's focus code.
    const int row = CXListCtrl::GetItemCount();
    InsertItem(row, "");
    // The default text colour 0 is black; only the ET row passes red.
    SetCellTextAndColors(row, 1, label, text, WHITE);
    SetCellTextAndColors(row, 2, value, text, WHITE);
    SetItemData(row, code);
}

void CXListCtrlTimeSlip::AddTime(const char* label, int time, DWORD code)
{
    CString value;
    FormatTime(value, time);
    AddRow(label, value, code);
}

void CXListCtrlTimeSlip::AddSplit(const char* label, int time, int previous, DWORD code)
{
    CString value;
    // The formatter gets the previous mark's time as well as this one.
    FormatTimeWithSegment(value, time, previous);
    AddRow(label, value, code);
}

void CXListCtrlTimeSlip::AddSpeed(const char* label, float speed, DWORD code)
{
    CString value;
    FormatSpeed(value, speed);
    AddRow(label, value, code);
}

void CXListCtrlTimeSlip::FillTimeSlip()
{
    SetupColumns(FALSE);
    DeleteAllItems();
    SetBkColor(WHITE);
    // Reset first, so an early return leaves an empty list and HasEtRow false.
    m_bEtRow = 0;
    // Only a view showing exactly one run gets a slip; with none or several the list stays empty.
    if (m_pDoc->GetShownRunCount() != 1)
        return;
    CDRKRun* run = m_pDoc->GetShownRun(0);
    const DRK_RUN* r = run->GetRecord();
    if (r == nullptr)
        return;
    // The ET row needs both a prediction on the run and this view's ShowET flag in the profile.
    m_bEtRow = run->HasEtPrediction() && m_pProfile->ShowET[m_nView] ? 1 : 0;

    CString value;
    FormatTimeOfDay(value, r->dateTime);
    AddRow("Time of day", value, CODE_TIME_OF_DAY);
    FormatLane(value, r->lane);
    AddRow("Lane", value, CODE_LANE);
    const int raceLength = theApp.GetRaceLengthType();
    // Race length type 4 has no dial-in or 60' row: only reaction and a 150m mark read from the
    // 660' slot with its focus code.
    if (raceLength == 4) {
        AddTime("Reaction", r->timeNewReaction, CODE_REACTION);
        AddTime("150m", r->timeNew0660, CODE_660FT_SLOT);
        AddSpeed("150m speed", r->speed0660, CODE_660FT_SLOT_SPEED);
    } else {
        AddTime("Dial-In", r->timeNewDialIn, CODE_DIAL_IN);
        AddTime("Reaction", r->timeNewReaction, CODE_REACTION);
        AddTime("60'", r->timeNew0060, CODE_60FT);
        // Types 0 to 3 share dial-in, reaction and 60', and any other type shows just those three;
        // each split is paired with the mark before it, so in type 1 the 1000' row takes the 1000'
        // and 660' times.
        switch (raceLength) {
        case 0:
            AddSplit("330'", r->timeNew0330, r->timeNew0060, CODE_330FT);
            AddSplit("1/8th", r->timeNew0660, r->timeNew0330, CODE_660FT_SLOT);
            AddSpeed("330' speed", r->speed0330, CODE_330FT_SPEED);
            AddSpeed("660' speed", r->speed0660, CODE_660FT_SLOT_SPEED);
            break;
        case 1:
            AddSplit("330'", r->timeNew0330, r->timeNew0060, CODE_330FT);
            AddSplit("660'", r->timeNew0660, r->timeNew0330, CODE_660FT_SLOT);
            AddSplit("1000'", r->timeNew1000, r->timeNew0660, CODE_1000FT);
            AddSplit("1/4th", r->timeNew1320, r->timeNew1000, CODE_1320FT);
            AddSpeed("330' speed", r->speed0330, CODE_330FT_SPEED);
            AddSpeed("660' speed", r->speed0660, CODE_660FT_SLOT_SPEED);
            AddSpeed("1320' speed", r->speed1320, CODE_1320FT_SPEED);
            break;
        case 2:
            AddSplit("330'", r->timeNew0330, r->timeNew0060, CODE_330FT);
            AddSpeed("330' speed", r->speed0330, CODE_330FT_SPEED);
            break;
        case 3:
            // Type 3 shows its 500' mark from the 660' slot, split against 60'.
            AddSplit("500'", r->timeNew0660, r->timeNew0060, CODE_660FT_SLOT);
            AddSpeed("500' speed", r->speed0660, CODE_660FT_SLOT_SPEED);
            break;
        default:
            break;
        }
    }
    if (m_bEtRow) {
        // The predicted ET is kept in ms; the formatter takes ten-thousandths.
        FormatTimeAndSpeed(value, r->predictedEt * 10, r->etMaxSpeed);
        // For example, a stored 6523 ms reaches the formatter as 65230.
        AddRow("ET prediction", value, CODE_ET_PREDICTION, ET_RED);
    }
}

void CXListCtrlTimeSlip::OnLButtonDown(UINT flags, CPoint point) { CXListCtrl::OnLButtonDown(flags, point); }

void CXListCtrlTimeSlip::OnLButtonDblClk(UINT, CPoint)
{
    // Focus code -1 opens the editor on no particular field; the clicked row's own code is not
    // used.
    if (m_pDoc->GetShownRunCount() == 1)
        m_pDoc->EditRunPerformance(m_pDoc->GetShownRun(0), -1);
}

void CXListCtrlTimeSlip::OnNcPaint()
{
    // The standard frame is painted first, then the caption strip draws over it.
    Default();
    m_pCaption->NcPaint(this);
}

// Non-client clicks go only to the caption strip, with no default processing.
void CXListCtrlTimeSlip::OnNcLButtonDown(UINT, CPoint point) { m_pCaption->NcLButtonDown(this, point); }

// A result of 0 rejects any label edit, so cell texts stay as filled.
void CXListCtrlTimeSlip::OnEndLabelEdit(NMHDR*, LRESULT* result) { *result = 0; }
