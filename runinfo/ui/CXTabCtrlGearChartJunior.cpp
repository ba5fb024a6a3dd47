/*
 * Shows gear ratios in a tab control: one tab per tire size over one table of drive/driven pairs,
 * with a step indicator, a comparison text and Faster/Slower buttons. SetRun registers the run's
 * wheel, drive and driven values with the gear settings, builds the tabs and fills the table. It
 * then sets three positions: used is the run's own pair (red), sel is the clicked or tab-picked
 * pair (yellow), and cur is the pair reached by stepping through ratios (green). Clicks and tab
 * changes move sel and refresh the comparison, while Faster and Slower move cur. All of these do
 * nothing while curIndex is -1, which SetRun leaves when the run's combination is not among the
 * ratios.
 */
#include "runinfo/ui/CXTabCtrlGearChartJunior.h"

#include "app/ProgramGlobals.h"
#include "channels/RoundingAndFormatting.h"
#include "platform/ui/Modal.h"
#include "resources/ids.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CXTabCtrlGearChartJunior, CTabCtrl)

BEGIN_MESSAGE_MAP(CXTabCtrlGearChartJunior, CTabCtrl)
ON_WM_CREATE()
ON_WM_SIZE()
ON_BN_CLICKED(IDC_GEAR_FASTER, OnFaster)
ON_BN_CLICKED(IDC_GEAR_SLOWER, OnSlower)
ON_REGISTERED_MESSAGE(WM_XLISTCTRL_BTN_LBUTTONDOWN, OnListButtonDown)
ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF WHITE = CXListCtrlGearChart::WHITE;
constexpr COLORREF RED = CXListCtrlGearChart::RED;
constexpr COLORREF GREEN = CXListCtrlGearChart::GREEN;
constexpr COLORREF YELLOW = CXListCtrlGearChart::YELLOW;

// The sprocket ranges the gear file keeps on load: a run's value outside them is never written.
constexpr float MIN_TIRE = 40.0f;
constexpr float MAX_TIRE = 130.0f;
constexpr WORD MIN_DRIVE = 8;
constexpr WORD MAX_DRIVE = 50;
constexpr WORD MIN_DRIVEN = 50;
constexpr WORD MAX_DRIVEN = 100;
// Passed to IsWithinTolerance when the run's wheel is matched against each tab's tire.
constexpr float TIRE_TOLERANCE = 0.009999f;
// The start distance, above any realistic ratio gap, so the first offered candidate always wins.
constexpr double NO_CANDIDATE = 10000000000.0;
// Tab text length read back for drawing; the buffer holds one more char for the terminator.
constexpr int MAX_TAB_TEXT = 63;

// The closest-ratio searches of the comparison: the best candidate and its distance from the used
// ratio; a later candidate wins only when strictly closer.
struct Closest
{
    double distance = NO_CANDIDATE;
    int first = -1;
    int second = -1;
    // The strict comparison keeps the first of equal candidates, so ties go to the earliest pair
    // in loop order.
    void Offer(float value, float used, int a, int b)
    {
        const double d = std::fabs(static_cast<double>(value) - static_cast<double>(used));
        if (d < distance) {
            distance = d;
            first = a;
            second = b;
        }
    }
    bool Found() const { return first >= 0; }
};

// Drive over driven, times the tire, in float: drive 12, driven 60 and tire 100 give 0.2 × 100 =
// 20.
float Ratio(WORD drive, WORD driven, float tire)
{
    const float division = static_cast<float>(drive) / static_cast<float>(driven);
    return division * tire;
}

} // namespace

CXTabCtrlGearChartJunior::CXTabCtrlGearChartJunior()
{
    m_font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
}

void CXTabCtrlGearChartJunior::PreSubclassWindow()
{
    CTabCtrl::PreSubclassWindow();
    // A tab control subclassed from a dialog template gets owner-draw too, so DrawItem always
    // colours the tabs.
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

BOOL CXTabCtrlGearChartJunior::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED;
    return CTabCtrl::PreCreateWindow(cs);
}

int CXTabCtrlGearChartJunior::OnCreate(LPCREATESTRUCT create)
{
    if (CTabCtrl::OnCreate(create) == -1)
        return -1;
    // Children start with empty rectangles; RecalcLayout places them on each resize.
    const CRect none(0, 0, 0, 0);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // If any child fails, creation fails as a whole.
    if (!m_list.Create(child | LVS_REPORT, none, this, IDC_GEAR_TABLE) ||
        !m_indicator.Create("", child | SS_CENTER, none, this, IDC_GEAR_INDICATOR) ||
        !m_comparison.Create("", child | SS_LEFT, none, this, IDC_GEAR_COMPARISON) ||
        !m_faster.Create("Faster", child | BS_PUSHBUTTON, none, this, IDC_GEAR_FASTER) ||
        !m_slower.Create("Slower", child | BS_PUSHBUTTON, none, this, IDC_GEAR_SLOWER))
        return -1;
    SetFont(&m_font);
    for (CWnd* control : {static_cast<CWnd*>(&m_list), static_cast<CWnd*>(&m_indicator),
                          static_cast<CWnd*>(&m_comparison), static_cast<CWnd*>(&m_faster),
                          static_cast<CWnd*>(&m_slower)})
        control->SetFont(&m_font);
    return 0;
}

void CXTabCtrlGearChartJunior::OnSize(UINT type, int cx, int cy)
{
    CTabCtrl::OnSize(type, cx, cy);
    RecalcLayout();
}

void CXTabCtrlGearChartJunior::RecalcLayout()
{
    // OnSize can arrive before OnCreate has made the list, so layout waits for the list window.
    if (!m_list.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    // For a 400×400 client the list is 392×250 at (4,25), the button row sits at y 280 and the
    // comparison text takes the last 90 pixels.
    m_list.MoveWindow(4, 25, w - 8, h - 150);
    m_slower.MoveWindow(4, h - 120, 71, 26);
    m_indicator.MoveWindow(76, h - 120, w - 152, 26);
    m_faster.MoveWindow(w - 75, h - 120, 71, 26);
    m_comparison.MoveWindow(4, h - 90, w - 8, 86);
}

// ---- the run

void CXTabCtrlGearChartJunior::SetRun(float wheel, WORD drive, WORD driven)
{
    // Tabs are rebuilt from scratch for each run.
    DeleteAllItems();
    // Only values the file keeps are written; one outside the ranges would be dropped by the next
    // load, yet it is still new to the lists.
    const bool wheelInRange = std::isfinite(wheel) && wheel >= MIN_TIRE && wheel <= MAX_TIRE;
    const bool driveInRange = drive >= MIN_DRIVE && drive <= MAX_DRIVE;
    const bool drivenInRange = driven >= MIN_DRIVEN && driven <= MAX_DRIVEN;
    // In range, the add call's result is taken as "new"; out of range, "new" only means not yet
    // listed. For example drive 7 is below MIN_DRIVE, so it is only looked up in driveGears.
    const bool wheelNew = wheelInRange ? AddTire(wheel) != FALSE : !IsTireListed(wheel);
    const bool driveNew = driveInRange ? AddDriveGear(drive) != FALSE : driveGears.Find(&drive) == -1;
    const bool drivenNew = drivenInRange ? AddDrivenGear(driven) != FALSE : drivenGears.Find(&driven) == -1;
    // The combinations must include what was just added, or the run's own pair is not found.
    if ((wheelNew && wheelInRange) || (driveNew && driveInRange) || (drivenNew && drivenInRange))
        LoadAll();

    usedTab = -1;
    // usedTab ends as the last tire within tolerance; with no match it stays -1 and tab 0 is
    // shown.
    for (INT_PTR k = 0; k < tires.GetSize(); ++k) {
        CString title;
        title.Format("%.2f", tires[k]);
        InsertItem(static_cast<int>(k), title);
        if (IsWithinTolerance(&tires[k], &wheel, &TIRE_TOLERANCE))
            usedTab = static_cast<int>(k);
    }
    SetCurSel(usedTab >= 0 ? usedTab : 0);

    // Fill reloads the gear settings itself and returns the used pair's drive and driven indices,
    // or -1.
    m_list.Fill(drive, driven, &usedCol, &usedRow);
    // The selection starts on the used pair; with no previous selection, nothing is unmarked on
    // the first click.
    selTab = usedTab;
    selCol = usedCol;
    selRow = usedRow;
    prevTab = prevCol = prevRow = -1;
    steps = 0;
    m_indicator.SetWindowText("");
    m_comparison.SetWindowText("");

    curIndex = -1;
    // All three indices must be valid before current is looked up in ratios; a miss there still
    // leaves stepping off.
    if (IsCombination(usedTab, usedCol, usedRow)) {
        current.Init(tires[usedTab], driveGears[usedCol], drivenGears[usedRow]);
        curTab = usedTab;
        curCol = usedCol;
        curRow = usedRow;
        curIndex = static_cast<int>(ratios.Find(&current));
    }
    if (curIndex != -1) {
        m_faster.EnableWindow(TRUE);
        m_slower.EnableWindow(TRUE);
        return;
    }
    // With stepping off, cur keeps only its valid indices and the user is warned.
    curTab = IsTire(usedTab) ? usedTab : -1;
    curCol = IsDrive(usedCol) ? usedCol : -1;
    curRow = IsDriven(usedRow) ? usedRow : -1;
    WarnInactive(wheel, drive, driven, wheelNew, driveNew, drivenNew);
}

void CXTabCtrlGearChartJunior::WarnInactive(float wheel, WORD drive, WORD driven, bool wheelNew, bool driveNew,
                                            bool drivenNew)
{
    CString text;
    // A drive or driven of 0 gets its own warning instead of the first-time warning below; the
    // wheel has no zero check.
    if (drive == 0)
        AfxMessageBox("Warning: crown value is 0 for this test: please set a positive value in Test Loaded tab.\n");
    if (driven == 0)
        AfxMessageBox("Warning: gear value is 0 for this test: please set a positive value in Test Loaded tab.\n");
    if (wheelNew) {
        text.Format("Warning: wheel value ( %.2f ) for this test is present for the first time.\n", wheel);
        AfxMessageBox(text);
    }
    if (drive != 0 && driveNew) {
        text.Format("Warning: crown value ( %d ) for this test is present for the first time.\n", drive);
        AfxMessageBox(text);
    }
    if (driven != 0 && drivenNew) {
        text.Format("Warning: gear values ( %d ) for this test is present for the first time.\n", driven);
        AfxMessageBox(text);
    }
    // This closing notice is always shown, and then both step buttons are disabled.
    AfxMessageBox("Now you will see Gear Chart dialog.\nYou will not to be able to use Faster and Slower buttons "
                  "and to click on items until you insert the requested values it the list.\nYou can do it if you "
                  "click upon Settings button.\n");
    m_faster.EnableWindow(FALSE);
    m_slower.EnableWindow(FALSE);
}

// ---- cell marks

void CXTabCtrlGearChartJunior::PaintUsedCell() { m_list.PaintPair(usedCol, usedRow, selTab == usedTab ? RED : WHITE); }

void CXTabCtrlGearChartJunior::UnmarkPreviousSelection()
{
    // All three previous indices must be set; SetRun clears them to -1.
    if (prevTab >= 0 && prevCol >= 0 && prevRow >= 0)
        m_list.PaintPair(prevCol, prevRow, WHITE);
}

void CXTabCtrlGearChartJunior::MarkSelection()
{
    // The used cell is repainted first: red while the selection is on the used tab, white
    // otherwise, since one table serves every tab.
    PaintUsedCell();
    if (!(selTab == usedTab && selCol == usedCol && selRow == usedRow))
        m_list.PaintPair(selCol, selRow, YELLOW);
}

void CXTabCtrlGearChartJunior::UnmarkCurrent()
{
    if (!CurrentIsUsed())
        m_list.PaintPair(curCol, curRow, WHITE);
}

void CXTabCtrlGearChartJunior::MarkCurrent()
{
    // Used is repainted before cur, so a cur cell elsewhere ends green.
    PaintUsedCell();
    if (!CurrentIsUsed())
        m_list.PaintPair(curCol, curRow, GREEN);
}

// ---- selecting

void CXTabCtrlGearChartJunior::ShowSelection(int tab, int column, int row)
{
    // -1 keeps that part: a click passes -1 for the tab, and a tab change passes -1 for column and
    // row.
    if (tab != -1)
        selTab = tab;
    if (column != -1)
        selCol = column;
    if (row != -1)
        selRow = row;
    UnmarkPreviousSelection();
    MarkSelection();
    // Remembered so the next selection can clear this yellow cell.
    prevTab = selTab;
    prevCol = selCol;
    prevRow = selRow;
    m_comparison.SetWindowText(ComparisonText());
    // Only a tab change redraws the whole control, so the tab colours follow.
    if (tab != -1)
        Redraw();
}

CString CXTabCtrlGearChartJunior::ComparisonText() const
{
    // Empty when either the used or the selected pair is not a full combination.
    if (!IsCombination(usedTab, usedCol, usedRow) || !IsCombination(selTab, selCol, selRow))
        return "";
    const float usedTire = tires[usedTab];
    const float selTire = tires[selTab];
    const float used = Ratio(driveGears[usedCol], drivenGears[usedRow], usedTire);
    const float selected = Ratio(driveGears[selCol], drivenGears[selRow], selTire);

    CString text;
    CString line;
    line.Format(" Used ratio: wheel %.2f - drive %d - driven %d\n", usedTire, driveGears[usedCol], drivenGears[usedRow]);
    text += line;
    line.Format(" Selected ratio: wheel %.2f - drive %d - driven %d\n", selTire, driveGears[selCol], drivenGears[selRow]);
    text += line;
    // The percentage is relative to the used ratio: used 20 and selected 21 give "5.00 % faster".
    if (used < selected)
        line.Format("\t- %.2f %% faster than used ratio\n", (selected - used) / used * 100.0f);
    else if (used > selected)
        line.Format("\t- %.2f %% slower than used ratio\n", (used - selected) / used * 100.0f);
    else
        line = "\t- the ratios are equally fast\n";
    text += line;

    const int drives = static_cast<int>(driveGears.GetSize());
    const int drivens = static_cast<int>(drivenGears.GetSize());
    const int tireCount = static_cast<int>(tires.GetSize());
    // On the selected tire, every drive/driven pair is tried except those sharing the selected
    // drive or driven index.
    Closest keepWheel;
    for (int d = 0; d < drives; ++d)
        for (int n = 0; n < drivens; ++n)
            if (d != selCol && n != selRow)
                keepWheel.Offer(Ratio(driveGears[d], drivenGears[n], selTire), used, d, n);
    if (keepWheel.Found()) {
        line.Format("\t- keeping wheel the ratio closest to used is: drive %d - driven %d\n",
                    driveGears[keepWheel.first], drivenGears[keepWheel.second]);
        text += line;
    }
    // Keeps the selected drive; tries other tires with other driven gears.
    Closest keepDrive;
    for (int t = 0; t < tireCount; ++t)
        for (int n = 0; n < drivens; ++n)
            if (t != selTab && n != selRow)
                keepDrive.Offer(Ratio(driveGears[selCol], drivenGears[n], tires[t]), used, t, n);
    if (keepDrive.Found()) {
        line.Format("\t- keeping drive gear the ratio closest to used is: wheel %.2f - driven %d\n",
                    tires[keepDrive.first], drivenGears[keepDrive.second]);
        text += line;
    }
    // Keeps the selected driven gear; tries other tires with other drives.
    Closest keepDriven;
    for (int t = 0; t < tireCount; ++t)
        for (int d = 0; d < drives; ++d)
            if (t != selTab && d != selCol)
                keepDriven.Offer(Ratio(driveGears[d], drivenGears[selRow], tires[t]), used, t, d);
    if (keepDriven.Found()) {
        line.Format("\t- keeping driven gear the ratio closest to used is: wheel %.2f - drive %d",
                    tires[keepDriven.first], driveGears[keepDriven.second]);
        text += line;
    }
    return text;
}

void CXTabCtrlGearChartJunior::Redraw() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

// ---- clicks, tabs and stepping

LRESULT CXTabCtrlGearChartJunior::OnListButtonDown(WPARAM row, LPARAM column)
{
    // Clicks do nothing while stepping is off.
    if (curIndex == -1)
        return 0;
    // The message gives a list column; subtracting FIRST_DRIVE_COLUMN gives the drive index, so
    // clicks on columns 0 and 1 are ignored. The row is taken as the driven index directly.
    const int listColumn = static_cast<int>(column);
    if (listColumn >= CXListCtrlGearChart::FIRST_DRIVE_COLUMN && IsDriven(static_cast<int>(row)) &&
        IsDrive(listColumn - CXListCtrlGearChart::FIRST_DRIVE_COLUMN))
        ShowSelection(-1, listColumn - CXListCtrlGearChart::FIRST_DRIVE_COLUMN, static_cast<int>(row));
    return 1;
}

void CXTabCtrlGearChartJunior::OnSelChange(NMHDR*, LRESULT* result)
{
    // With stepping off, the tab still changes but the selection and its marks stay.
    if (curIndex != -1 && IsTire(GetCurSel()))
        ShowSelection(GetCurSel(), -1, -1);
    *result = 0;
}

void CXTabCtrlGearChartJunior::OnFaster() { Step(+1); }
void CXTabCtrlGearChartJunior::OnSlower() { Step(-1); }

void CXTabCtrlGearChartJunior::Step(int direction)
{
    // At either end of ratios the button does nothing; steps counts net moves, so two Faster and
    // one Slower leave 1.
    const int next = curIndex + direction;
    if (curIndex == -1 || next < 0 || next >= ratios.GetSize())
        return;
    UnmarkCurrent();
    curIndex = next;
    steps += direction;
    current = ratios[curIndex];
    // Each part is found by value in its list; a value not there gives -1.
    curTab = static_cast<int>(tires.Find(&current.wheel));
    curCol = static_cast<int>(driveGears.Find(&current.drive));
    curRow = static_cast<int>(drivenGears.Find(&current.driven));
    // At net zero the indicator names the used ratio; otherwise the signed count appears, such as
    // "slower [-2]".
    CString text = "You selected used ratio";
    if (steps != 0)
        text.Format("%s [%d] wheel %.2f - drive %d - driven %d", steps > 0 ? "faster" : "slower", steps,
                    current.wheel, current.drive, current.driven);
    m_indicator.SetWindowText(text);
    MarkCurrent();
    Redraw();
}

// ---- tabs

void CXTabCtrlGearChartJunior::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const int tab = static_cast<int>(dis->itemID);
    CRect fill(dis->rcItem);
    fill.OffsetRect(0, GetSystemMetrics(SM_CYEDGE));
    COLORREF colour = GetSysColor(COLOR_BTNFACE);
    // When a tab is more than one of used, cur and sel, red wins over green and green over yellow.
    if (tab == usedTab)
        colour = RED;
    else if (tab == curTab)
        colour = GREEN;
    else if (tab == selTab)
        colour = YELLOW;
    dc->FillSolidRect(&fill, colour);

    char buffer[MAX_TAB_TEXT + 1] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = MAX_TAB_TEXT;
    GetItem(tab, &item);
    CRect textRect(dis->rcItem);
    // Text is drawn transparent over the fill, and the mode and colour are restored on the shared
    // DC.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->DrawText(buffer, -1, &textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}
