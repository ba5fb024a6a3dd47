/*
 * Edits one view slot's plot settings in a ViewSetProfile. These cover a colour table for screen
 * and print, the order of shown channels, the profile name, per-run colouring, the colour-channel
 * bands, and three tab pages (Time, XY, Histo); each page is a child dialog with its own modified
 * state. Colours are edited in the copies m_viewColours and m_printColours, which are taken from
 * the profile when the dialog is built and written back only in Apply. Apply runs when the dialog
 * or any page has changes. It writes the dialog's settings, then the colour channel, then the
 * settings of the page whose tab is shown, and then redraws the view.
 */
#include "views/CDlg_PlotSettings.h"

#include "app/CVelloranApp.h"
#include "app/ProgramGlobals.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Modal.h"
#include "resources/ids.h"
#include "runfile/CDRKRun.h"
#include "views/CDlg_SetHistoGraph.h"
#include "views/CDlg_SetTimeGraph.h"
#include "views/CDlg_SetXYGraph.h"
#include "views/CView_Time.h"
#include "views/NumberChoices.h"
#include "views/StoredChannelList.h"
#include "views/ViewSetProfile.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlg_PlotSettings, CDialog)

namespace {

// Black text on white is used for the object-name cells and for the text of the colour cells.
constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr int kObjectColumnWidth = 100, kColourColumnWidth = 50;

// The question on leaving each tab with changes the page has not applied.
constexpr LPCSTR kLeaveQuestions[] = {"Apply modifications to Time Graph?", "Apply modifications to XY Graph?",
                                      "Apply modifications to Histo Graph?"};

} // namespace

BEGIN_MESSAGE_MAP(CDlg_PlotSettings, CDialog)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_PS_APPLY, Apply)
ON_NOTIFY(TCN_SELCHANGING, IDC_PS_TABS, OnTabChanging)
ON_NOTIFY(NM_CLICK, IDC_PS_COLOR_LIST, OnColourListClick)
ON_NOTIFY(NM_RCLICK, IDC_PS_COLOR_LIST, OnColourListClick)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_BTN_LBUTTONDOWN, OnColourButton)
ON_CONTROL(EN_CHANGE, IDC_PS_PROFILE_NAME, OnProfileNameChange)
ON_BN_CLICKED(IDC_PS_MOVE_UP, OnMoveUp)
ON_BN_CLICKED(IDC_PS_MOVE_DOWN, OnMoveDown)
ON_BN_CLICKED(IDC_PS_PRINT_WHITE, OnPrintWhite)
ON_BN_CLICKED(IDC_PS_VIEW_WHITE, OnViewWhite)
ON_BN_CLICKED(IDC_PS_VIEW_BLACK, OnViewBlack)
ON_BN_CLICKED(IDC_PS_PER_RUN_COLOR, OnPerRunColour)
ON_BN_CLICKED(IDC_USE_COLOR_CHANNEL, OnUseColourChannel)
ON_CONTROL(LBN_SELCHANGE, IDC_COLOR_CHANNEL_LIST, OnColourChannelChange)
ON_CONTROL(CBN_SELCHANGE, IDC_BAND_NUMBER, OnBandCountChange)
ON_BN_CLICKED(IDC_DEFAULT_BAND_COLORS, OnDefaultBandColours)
ON_BN_CLICKED(IDC_USE_GREATER_THAN_MAX, OnOutsideBandsClicked)
ON_BN_CLICKED(IDC_USE_LOWER_THAN_MIN, OnOutsideBandsClicked)
END_MESSAGE_MAP()

CDlg_PlotSettings::CDlg_PlotSettings(CVelloranDoc* doc, CView_Time* view, int viewSlot, ViewSetProfile* profile,
                                     CWnd* parent)
    : CDialog(IDD_PLOT_SETTINGS, parent), m_tabs(0, DEFAULT_CHARSET), m_lstBands(0, nullptr, nullptr),
      m_viewColours(profile->ViewColours[viewSlot]), m_printColours(profile->PrintColours[viewSlot]),
      m_pDoc(doc), m_pView(view), m_pProfile(profile), m_nView(viewSlot),
      m_pTimePage(std::make_unique<CDlg_SetTimeGraph>(view, viewSlot, profile)),
      m_pXYPage(std::make_unique<CDlg_SetXYGraph>(doc, view, viewSlot, profile)),
      m_pHistoPage(std::make_unique<CDlg_SetHistoGraph>(view, viewSlot, profile))
{
}

CDlg_PlotSettings::~CDlg_PlotSettings() = default;

// ---- the fixed tables

std::vector<CDlg_PlotSettings::ColourRow> CDlg_PlotSettings::ColourRows(int raceLengthType)
{
    // The four rows for every race length come first, then the distance bands for the app's race
    // length type. Each row pairs a label with a pointer to a PlotColours member, so one table
    // serves both the view set and the print set through ColourSet(column). For example, type 1
    // gives 4 + 5 = 9 rows, type 4 gives 5, and an unknown type gives only the four fixed rows.
    // FillColourList and PickColour both rebuild this table from the app's race length type, so a
    // row index names the same member in both.
    std::vector<ColourRow> rows = {{"Plot background", &PlotColours::Background},
                                   {"Plot grid", &PlotColours::Grid},
                                   {"Plot cursor", &PlotColours::Cursor},
                                   {"Extended info", &PlotColours::ExtInfo}};
    const ColourRow start{"0' to 60'", &PlotColours::BG_0000_0060};
    const ColourRow to330{"60' to 330'", &PlotColours::BG_0060_0330};
    const ColourRow to660{"330' to 660'", &PlotColours::BG_0330_0660};
    switch (raceLengthType) {
    case 0:
        rows.insert(rows.end(), {start, to330, to660});
        break;
    case 1:
        rows.insert(rows.end(), {start, to330, to660, {"660' to 1000'", &PlotColours::BG_0660_1000},
                                 {"1000' to 1320'", &PlotColours::BG_1000_1320}});
        break;
    case 2:
        rows.insert(rows.end(), {start, to330});
        break;
    case 3:
        // This row edits BG_0330_0660 under its own label, and so does the single row of case 4.
        rows.insert(rows.end(), {start, {"60' to 500'", &PlotColours::BG_0330_0660}});
        break;
    case 4:
        rows.push_back({"0 to 150m", &PlotColours::BG_0330_0660});
        break;
    default:
        break;
    }
    return rows;
}

// Any PlotColours member not set here keeps its default value.
PlotColours CDlg_PlotSettings::DarkColours()
{
    PlotColours dark;
    dark.Background = 0x000000;
    dark.BG_0000_0060 = 0x16141C;
    dark.BG_0060_0330 = 0x2A2A28;
    dark.BG_0330_0660 = 0x3E3A38;
    dark.BG_0660_1000 = 0x524C44;
    dark.BG_1000_1320 = 0x665E4E;
    dark.Grid = 0x969696;
    dark.Cursor = 0xFFFFFF;
    dark.ExtInfo = 0x0000FF;
    return dark;
}

// Names in stored that are not in listed keep their positions. The positions held by listed names
// are refilled with the listed names in list order. For example, stored {A,B,C,D} and listed {C,A}
// give {C,B,A,D}: A's slot takes C, B stays, C's slot takes A, and D stays.
std::vector<CString> CDlg_PlotSettings::MergeChannelOrder(const std::vector<CString>& stored,
                                                          const std::vector<CString>& listed)
{
    std::vector<CString> merged = stored;
    auto next = listed.begin();
    for (CString& name : merged)
        if (next != listed.end() && std::find(listed.begin(), listed.end(), name) != listed.end())
            name = *next++;
    return merged;
}

// ---- opening

void CDlg_PlotSettings::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PS_TABS, m_tabs);
    DDX_Control(dx, IDC_PS_COLOR_LIST, m_lstColours);
    DDX_Control(dx, IDC_PS_SHOWN_CHANNELS, m_lstShown);
    DDX_Control(dx, IDC_COLOR_CHANNEL_LIST, m_lstColourChannel);
    DDX_Control(dx, IDC_BAND_NUMBER, m_cmbBands);
    DDX_Control(dx, IDC_BAND_LIST, m_lstBands);
    DDX_Text(dx, IDC_PS_PROFILE_NAME, m_strProfileName);
    DDX_Check(dx, IDC_PS_PER_RUN_COLOR, m_nPerRun);
    DDX_Check(dx, IDC_USE_COLOR_CHANNEL, m_nUse3D);
    DDX_Check(dx, IDC_USE_LOWER_THAN_MIN, m_nUseLower);
    DDX_Check(dx, IDC_USE_GREATER_THAN_MAX, m_nUseGreater);
}

BOOL CDlg_PlotSettings::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_lstBands.SetOwner(this, &m_bModified, m_pDoc, m_nView, m_pProfile);
    m_nBands = m_pProfile->NBands3D[m_nView];

    const CDRKRun* first = m_pDoc->GetShownRun(0);
    const CDRKRun* second = m_pDoc->GetShownRunCount() > 1 ? m_pDoc->GetShownRun(1) : nullptr;
    // The shown list takes channels from the first run and, when a second run is shown, from that
    // run too (second is null otherwise). The colour-channel list below uses only the first run
    // and passes the stored colour channel's name.
    FillStoredChannelList(m_lstShown, *m_pProfile, m_nView, {first, second}, CString());
    m_lstShown.SetCurSel(0);

    FillStoredChannelList(m_lstColourChannel, *m_pProfile, m_nView, {first},
                          m_pProfile->GetMeasure3D(m_nView)->nome);
    // This starts from the profile's flag; EnableColourChannelControls later sets it again from
    // m_nUse3D.
    m_lstColourChannel.EnableWindow(m_pProfile->b3D[m_nView] != 0);

    AddNumberChoices(m_cmbBands, kFewestBands, kMostBands);
    SelectNumberChoice(m_cmbBands, m_nBands);

    // The pages are created as children of the tab control before they are added. SelectTab then
    // takes the profile's GraphType as a tab index in the Time, XY, Histo order of the AddTab
    // calls.
    m_pTimePage->Create(IDD_SET_TIME_GRAPH, &m_tabs);
    m_pXYPage->Create(IDD_SET_XY_GRAPH, &m_tabs);
    m_pHistoPage->Create(IDD_SET_HISTO_GRAPH, &m_tabs);
    m_tabs.AddTab(m_pTimePage.get(), "Time");
    m_tabs.AddTab(m_pXYPage.get(), "XY");
    m_tabs.AddTab(m_pHistoPage.get(), "Histo");
    m_tabs.SelectTab(m_pProfile->GraphType[m_nView]);

    SendDlgItemMessage(IDC_PS_PROFILE_NAME, EM_LIMITTEXT, kProfileNameLimit);
    m_strProfileName = m_pProfile->ViewName[m_nView];
    FillColourList();

    // Only a stored 1 counts as checked, as in the three flags below.
    m_nPerRun = m_pProfile->bPerRun[m_nView] == 1;
    m_nUse3D = m_pProfile->b3D[m_nView] == 1;
    m_nUseLower = m_pProfile->b3DUseLower[m_nView] == 1;
    m_nUseGreater = m_pProfile->b3DUseGreater[m_nView] == 1;

    // RefillBands runs after the colour-channel list is filled, because it reads that list's
    // selection.
    RefillBands();
    EnableColourChannelControls();
    UpdateData(FALSE);
    // A named profile counts as changed from the start, so that OK applies the tab shown even
    // when nothing else was touched. Our edit sends no change notice for text set by code.
    if (!m_strProfileName.IsEmpty())
        m_bModified = 1;
    return TRUE;
}

// ---- colours

void CDlg_PlotSettings::FillColourList()
{
    // DeleteColumn is called until it fails, so a refill after the white or dark buttons starts
    // from no columns instead of adding a second set.
    while (m_lstColours.DeleteColumn(0)) {
    }
    m_lstColours.InsertColumn(COLUMN_OBJECT, "Graphic object", LVCFMT_LEFT, kObjectColumnWidth);
    m_lstColours.InsertColumn(COLUMN_VIEW, "View", LVCFMT_LEFT, kColourColumnWidth);
    m_lstColours.InsertColumn(COLUMN_PRINT, "Print", LVCFMT_LEFT, kColourColumnWidth);
    m_lstColours.DeleteAllItems();
    const std::vector<ColourRow> rows = ColourRows(theApp.GetRaceLengthType());
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        m_lstColours.InsertItem(row, rows[row].text);
        m_lstColours.SetCellTextAndColors(row, COLUMN_OBJECT, rows[row].text, kBlack, kWhite);
        for (const int column : {COLUMN_VIEW, COLUMN_PRINT}) {
            // ColourSet(column) picks the view or the print copy, and .* reads this row's member
            // from it. The button cell shows that colour as its background.
            m_lstColours.SetCellTextAndColors(row, column, "", kBlack, ColourSet(column).*rows[row].colour);
            m_lstColours.SetButtonCell(row, column, TRUE, TRUE);
        }
    }
}

void CDlg_PlotSettings::OnColourListClick(NMHDR* header, LRESULT* result)
{
    LVHITTESTINFO hit{};
    // Both left and right clicks carry the click point. The hit test turns it into a row and a
    // column, and a click outside any cell is filtered out in AskForColour.
    hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
    m_lstColours.SubItemHitTest(&hit);
    AskForColour(hit.iItem, hit.iSubItem);
    *result = 0;
}

LRESULT CDlg_PlotSettings::OnColourButton(WPARAM row, LPARAM column)
{
    AskForColour(static_cast<int>(row), static_cast<int>(column));
    return 0;
}

void CDlg_PlotSettings::AskForColour(int row, int column)
{
    // Only the View and Print columns hold colours; the object column and rows outside the list
    // are ignored.
    if (row < 0 || row >= m_lstColours.GetItemCount() || (column != COLUMN_VIEW && column != COLUMN_PRINT))
        return;
    // A click reaches the dialog as several notices; the picker opens once, when they are over.
    m_nPendingRow = row;
    m_nPendingColumn = column;
    // Setting the same timer id again restarts it, so the notices of one click keep pushing it
    // back. The last cell stored wins.
    SetTimer(kPickerTimer, kPickerDelay, nullptr);
}

void CDlg_PlotSettings::OnTimer(UINT_PTR id)
{
    if (id != kPickerTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // The timer is killed first so it cannot fire again while the modal picker is open.
    KillTimer(kPickerTimer);
    PickColour();
    // The pending cell is reset only after the picker has closed.
    m_nPendingRow = -1;
    m_nPendingColumn = -1;
}

void CDlg_PlotSettings::PickColour()
{
    const std::vector<ColourRow> rows = ColourRows(theApp.GetRaceLengthType());
    if (m_nPendingRow < 0 || m_nPendingRow >= static_cast<int>(rows.size()))
        return;
    // This is a reference into the view or print copy, so a confirmed colour goes straight into
    // that copy; the profile changes only in Apply.
    COLORREF& colour = ColourSet(m_nPendingColumn).*rows[m_nPendingRow].colour;
    CColorDialog picker(colour, CC_FULLOPEN, this);
    if (picker.DoModal() != IDOK)
        return;
    colour = picker.GetColor();
    m_lstColours.SetCellTextAndColors(m_nPendingRow, m_nPendingColumn, "", kBlack, colour);
    m_bModified = 1;
}

void CDlg_PlotSettings::OnViewWhite()
{
    // The default PlotColours replace the whole view set, and the list is rebuilt to show them.
    m_viewColours = PlotColours();
    FillColourList();
    m_bModified = 1;
}

void CDlg_PlotSettings::OnViewBlack()
{
    m_viewColours = DarkColours();
    FillColourList();
    m_bModified = 1;
}

void CDlg_PlotSettings::OnPrintWhite()
{
    m_printColours = PlotColours();
    FillColourList();
    m_bModified = 1;
}

// ---- shown channels, name, colouring

void CDlg_PlotSettings::MoveShownChannel(int step)
{
    // The selected item is removed and reinserted at item + step. For example, item 2 with step -1
    // goes to 1, and the old item 1 moves down to 2. Nothing happens with no selection or at
    // either end of the list.
    const int item = m_lstShown.GetCurSel();
    const int other = item + step;
    if (item < 0 || other < 0 || other >= m_lstShown.GetCount())
        return;
    CString text;
    m_lstShown.GetText(item, text);
    m_lstShown.DeleteString(item);
    m_lstShown.InsertString(other, text);
    m_lstShown.SetCurSel(other);
    m_bModified = 1;
}

void CDlg_PlotSettings::OnMoveUp() { MoveShownChannel(-1); }

void CDlg_PlotSettings::OnMoveDown() { MoveShownChannel(+1); }

void CDlg_PlotSettings::OnProfileNameChange() { m_bModified = 1; }

void CDlg_PlotSettings::OnPerRunColour()
{
    // The check is read now, and Apply reads all controls again before it stores.
    UpdateData(TRUE);
    m_bModified = 1;
}

// ---- the colour channel

void CDlg_PlotSettings::EnableColourChannelControls()
{
    const BOOL on = m_nUse3D == 1;
    for (const int id : {IDC_COLOR_CHANNEL_LIST, IDC_BAND_NUMBER, IDC_BAND_LIST, IDC_USE_LOWER_THAN_MIN,
                         IDC_USE_GREATER_THAN_MAX, IDC_DEFAULT_BAND_COLORS})
        GetDlgItem(id)->EnableWindow(on);
}

void CDlg_PlotSettings::RefillBands()
{
    m_lstBands.Fill(SelectedText(m_lstColourChannel), m_nBands, m_nUseLower, m_nUseGreater);
}

void CDlg_PlotSettings::OnUseColourChannel()
{
    UpdateData(TRUE);
    EnableColourChannelControls();
    m_bModified = 1;
}

void CDlg_PlotSettings::OnColourChannelChange()
{
    m_bModified = 1;
    RefillBands();
}

void CDlg_PlotSettings::OnBandCountChange()
{
    // The band count comes from the combo's chosen number, with the current count passed in.
    m_nBands = SelectedNumberChoice(m_cmbBands, m_nBands);
    m_bModified = 1;
    RefillBands();
}

void CDlg_PlotSettings::OnOutsideBandsClicked()
{
    UpdateData(TRUE);
    m_bModified = 1;
    RefillBands();
}

void CDlg_PlotSettings::OnDefaultBandColours()
{
    m_lstBands.SetDefaultColours();
    m_bModified = 1;
}

// ---- tabs

void CDlg_PlotSettings::OnTabChanging(NMHDR*, LRESULT* result)
{
    // The tab being left is both the page to check and the index into kLeaveQuestions, whose order
    // is Time, XY, Histo. After a No, the page keeps its edits unapplied. Apply later writes only
    // the page whose tab is shown at that time.
    const int leaving = m_tabs.GetCurSel();
    auto ask = [&](auto* page) {
        if (page->IsModified() && AfxMessageBox(kLeaveQuestions[leaving], MB_YESNO | MB_ICONQUESTION) == IDYES)
            page->ApplyToProfile();
    };
    switch (leaving) {
    case TAB_TIME:
        ask(m_pTimePage.get());
        break;
    case TAB_XY:
        ask(m_pXYPage.get());
        break;
    case TAB_HISTO:
        ask(m_pHistoPage.get());
        break;
    default:
        break;
    }
    *result = 0;  // the change always goes ahead
}

// ---- Apply and OK

void CDlg_PlotSettings::Apply()
{
    // A change on any page alone is enough to run Apply.
    if (!m_bModified && !m_pTimePage->IsModified() && !m_pXYPage->IsModified() && !m_pHistoPage->IsModified())
        return;
    // The controls are read first, so the name, the checks and the band flags written below are
    // current.
    UpdateData(TRUE);
    ApplyChannelOrder();
    m_pProfile->ViewColours[m_nView] = m_viewColours;
    m_pProfile->PrintColours[m_nView] = m_printColours;
    m_pProfile->bPerRun[m_nView] = m_nPerRun == 1;
    m_pProfile->b3D[m_nView] = m_nUse3D == 1;
    m_pProfile->b3DUseLower[m_nView] = m_nUseLower == 1;
    m_pProfile->b3DUseGreater[m_nView] = m_nUseGreater == 1;
    // The band count is stored before ApplyColourChannel, which stores the bands for the chosen
    // channel.
    m_pProfile->NBands3D[m_nView] = m_nBands;
    ApplyColourChannel();
    ApplyCurrentPage();
    // The name is set and the graph redrawn only after every profile field and the page's settings
    // are stored.
    m_pView->SetViewName(m_strProfileName);
    m_pView->RefreshCurrentGraph();
    m_bModified = 0;
}

void CDlg_PlotSettings::ApplyChannelOrder()
{
    std::vector<CString> stored;
    for (int position = 0; position < m_pProfile->GetStoredMeasCount(m_nView); ++position)
        stored.push_back(m_pProfile->GetStoredMeasAt(m_nView, position)->nome);
    // The list box's current order, which MoveShownChannel may have changed.
    std::vector<CString> listed(static_cast<size_t>(m_lstShown.GetCount()));
    for (int item = 0; item < m_lstShown.GetCount(); ++item)
        m_lstShown.GetText(item, listed[static_cast<size_t>(item)]);
    CStringList order;
    for (const CString& name : MergeChannelOrder(stored, listed))
        order.AddTail(name);
    m_pProfile->SetStoredMeasOrder(m_nView, order);
}

void CDlg_PlotSettings::ApplyColourChannel()
{
    // The channel first: the bands edited for a newly chosen channel belong to it.
    if (const CString channel = SelectedText(m_lstColourChannel); !channel.IsEmpty())
        m_pProfile->SetMeasure3D(m_nView, channel);
    m_lstBands.StoreBands();
}

void CDlg_PlotSettings::ApplyCurrentPage()
{
    // Only the page of the tab shown is applied. The view is switched to that graph type before
    // the page writes its settings.
    switch (m_tabs.GetCurSel()) {
    case TAB_TIME:
        m_pView->ShowTimeGraph();
        m_pTimePage->ApplyToProfile();
        break;
    case TAB_XY:
        m_pView->ShowXYGraph();
        m_pXYPage->ApplyToProfile();
        break;
    case TAB_HISTO:
        m_pView->ShowHistoGraph();
        m_pHistoPage->ApplyToProfile();
        break;
    default:
        break;
    }
}

void CDlg_PlotSettings::OnOK()
{
    // Apply reads the controls itself when anything changed; CDialog::OnOK then closes the dialog.
    Apply();
    CDialog::OnOK();
}
