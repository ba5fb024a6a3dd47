/*
 * The loaded-test view: one report grid, made when the window is created and stretched over the
 * whole client area, listing the open runs side by side. The document pointer is handed to the
 * grid on every resize and at the initial update, and document hints refill the grid. The run
 * commands take their run from the grid's current column and pass it to the document's editors.
 * Printing works out a page count from rows and runs per page, then draws each page as a header
 * band, the grid's body and a team footer, each in a frame.
 */
#include "testdb/ui/CViewFormPrincipaleProve.h"

#include "app/CVelloranApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"
#include "app/ui/CXMDIFrameWnd.h"
#include "controls/COXTabClientWnd.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "testdb/ui/ViewFrames.h"
#include "views/CRunPagePrinter.h"

namespace {

// The vehicle type that OnUpdateGearingUtility compares with theApp.GetVehicleType(); the gearing
// utility is enabled only for it.
constexpr int JUNIOR_DRAGSTER = 0;

// Null when the main window is not a CMainFrame; callers check before use.
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }

// The main frame's MDI tab workspace: the window that took over its MDI client.
COXTabClientWnd* TabWorkspace()
{
    // Null when the main window is not an MDI frame, or when its MDI client has no permanent CWnd
    // of type COXTabClientWnd; FromHandlePermanent makes no temporary wrapper.
    auto* main = dynamic_cast<CMDIFrameWnd*>(theApp.m_pMainWnd);
    return main ? dynamic_cast<COXTabClientWnd*>(CWnd::FromHandlePermanent(main->m_hWndMDIClient)) : nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CViewFormPrincipaleProve, CFormView)

BEGIN_MESSAGE_MAP(CViewFormPrincipaleProve, CFormView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_VIEW_RUN_INFORMATION, OnRunInformation)
ON_COMMAND(ID_VIEW_RUN_PERFORMANCE, OnRunPerformance)
ON_COMMAND(ID_VIEW_TACHOMETER, OnTachometer)
ON_COMMAND(ID_VIEW_WEATHER, OnWeatherConditions)
ON_COMMAND(ID_GEARING_UTILITY, OnGearingUtility)
ON_UPDATE_COMMAND_UI(ID_VIEW_RUN_INFORMATION, OnUpdateRunCommand)
ON_UPDATE_COMMAND_UI(ID_VIEW_RUN_PERFORMANCE, OnUpdateRunCommand)
ON_UPDATE_COMMAND_UI(ID_VIEW_TACHOMETER, OnUpdateRunCommand)
ON_UPDATE_COMMAND_UI(ID_VIEW_WEATHER, OnUpdateRunCommand)
ON_UPDATE_COMMAND_UI(ID_GEARING_UTILITY, OnUpdateGearingUtility)
END_MESSAGE_MAP()

CViewFormPrincipaleProve::CViewFormPrincipaleProve() : CFormView(IDD_FORM_PRINCIPALE_PROVE) {}

CViewFormPrincipaleProve::~CViewFormPrincipaleProve() = default;

CVelloranDoc* CViewFormPrincipaleProve::GetDocument() const { return static_cast<CVelloranDoc*>(m_pDocument); }

void CViewFormPrincipaleProve::DoDataExchange(CDataExchange* dx)
{
    // The report grid is made with the view's window, not bound from the empty form.
    CFormView::DoDataExchange(dx);
}

// A failed base creation returns -1 and aborts the view. The grid starts with an empty rectangle;
// Layout, called from OnSize, gives it its real place.
int CViewFormPrincipaleProve::OnCreate(LPCREATESTRUCT cs)
{
    if (CFormView::OnCreate(cs) == -1)
        return -1;
    m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, IDC_RUN_REPORT);
    m_report.InitReportGrid();
    return 0;
}

void CViewFormPrincipaleProve::Layout()
{
    // Does nothing until the grid has a window.
    if (!m_report.m_hWnd)
        return;
    // Inset by one pixel left and right and one at the bottom: a 400x300 client gives x=1, y=0,
    // width 398, height 299. SWP_SHOWWINDOW also shows the grid.
    CRect client;
    GetClientRect(&client);
    ::SetWindowPos(m_report.m_hWnd, HWND_TOP, client.left + 1, client.top, client.right - client.left - 2,
                   client.bottom - client.top - 1, SWP_SHOWWINDOW);
    m_report.Invalidate();
}

void CViewFormPrincipaleProve::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    // Set on each resize as well as in OnInitialUpdate, so the grid has the document even when a
    // resize comes first.
    m_pDoc = GetDocument();
    m_report.SetDocument(m_pDoc);
    Layout();
}

// ---- the view's life

void CViewFormPrincipaleProve::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    m_pDoc = GetDocument();
    m_report.SetDocument(m_pDoc);
}

void CViewFormPrincipaleProve::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    // The run-loaded bar is shown on deactivation as well, because this call comes before the
    // activate test.
    if (CMainFrame* main = MainFrame())
        main->ShowRunLoadedBar();
    if (activate)
        ShowFrameMaximised(this);
    CFormView::OnActivateView(activate, activateView, deactiveView);
}

void CViewFormPrincipaleProve::OnUpdate(CView*, LPARAM hint, CObject*)
{
    CVelloranDoc* doc = GetDocument();
    switch (hint) {
    // After runs load or files close: with no run open, the view is passed to the document's
    // AddView; otherwise the report is refilled.
    case HINT_RUNS_LOADED:
    case HINT_FILES_CLOSED:
        if (doc->GetOpenRunCount() == 0)
            doc->AddView(this);
        else
            m_report.Refill();
        break;
    // Edits to any run's data refill the whole report; hints not listed here are ignored.
    case HINT_TIME_SLIP:
    case HINT_WEATHER:
    case HINT_TACH_READINGS:
    case HINT_GENERAL_INFO:
        m_report.Refill();
        break;
    default:
        break;
    }
}

// ---- commands on the chosen run

CDRKRun* CViewFormPrincipaleProve::GetChosenRun() const
{
    // Column 0 is the title column and maps to column 1's run: current column 0 gives column 1's
    // run, column 3 gives column 3's run.
    const int column = m_report.GetCurrentColumn();
    return m_report.GetColumnRun(column == 0 ? 1 : column);
}

bool CViewFormPrincipaleProve::CanActOnRun() const
{
    // Matches GetChosenRun's fallback: with 2 columns or fewer (title plus at most one run),
    // column 0 may act on column 1. With 3 columns and column 0 current, the commands are
    // disabled.
    return m_report.GetCurrentColumn() > 0 || m_report.GetColumnCount() <= 2;
}

void CViewFormPrincipaleProve::OnRunInformation()
{
    // Each run command does nothing when no run is resolved.
    if (CDRKRun* run = GetChosenRun())
        GetDocument()->EditGeneralInfo(run, -1);
}

void CViewFormPrincipaleProve::OnRunPerformance()
{
    if (CDRKRun* run = GetChosenRun())
        GetDocument()->EditRunPerformance(run, -1);
}

void CViewFormPrincipaleProve::OnTachometer()
{
    if (CDRKRun* run = GetChosenRun())
        GetDocument()->EditTachReadings(run, -1);
}

void CViewFormPrincipaleProve::OnWeatherConditions()
{
    if (CDRKRun* run = GetChosenRun())
        GetDocument()->EditWeatherCondition(run, -1);
}

void CViewFormPrincipaleProve::OnGearingUtility()
{
    if (CDRKRun* run = GetChosenRun())
        GetDocument()->ShowGearChart(run);
}

void CViewFormPrincipaleProve::OnUpdateRunCommand(CCmdUI* ui) { ui->Enable(CanActOnRun()); }

void CViewFormPrincipaleProve::OnUpdateGearingUtility(CCmdUI* ui)
{
    // Needs the same run condition as the other run commands, plus the matching vehicle type.
    ui->Enable(CanActOnRun() && theApp.GetVehicleType() == JUNIOR_DRAGSTER);
}

// ---- printing

void CViewFormPrincipaleProve::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    CFormView::OnPrepareDC(dc, info);
    // Set after the base call, so it replaces the base's mapping mode: one logical unit is 0.01 mm
    // and y grows upward.
    dc->SetMapMode(MM_HIMETRIC);
}

BOOL CViewFormPrincipaleProve::OnPreparePrinting(CPrintInfo* info)
{
    const int lines = m_report.CountPrintRows(nullptr);
    const int linesPerPage = m_report.GetLinesPerPrintedPage();
    const int runsPerPage = m_report.GetRunsPerPrintedPage();
    const int runs = GetDocument()->GetOpenRunCount();
    // Two ceiling divisions multiplied: 130 lines at 50 per page give 3, and 5 runs at 2 per page
    // give 3, so 9 pages.
    const int pages = (lines + linesPerPage - 1) / linesPerPage * ((runs + runsPerPage - 1) / runsPerPage);
    info->SetMaxPage(static_cast<UINT>(pages));
    return DoPreparePrinting(info);
}

void CViewFormPrincipaleProve::OnPrint(CDC* dc, CPrintInfo* info)
{
    CRunPagePrinter printer;
    CRect header, body, footer;
    // Splits the printable rectangle into header, body and footer bands, filled in place.
    printer.ComputePageLayout(info->m_rectDraw, header, body, footer, TRUE);
    printer.PrintPage(ReportPageHeader(dc, header), theApp.GetRaceLengthType(), TRUE);
    // The current page number lets the grid pick the rows and runs of that page.
    m_report.PrintPage(dc, body, static_cast<int>(info->m_nCurPage));
    // The frames are drawn after the header and body content, over it.
    for (const CRect* band : {&header, &body, &footer})
        printer.DrawFrame(dc, band->left, band->top, band->right, band->bottom);
    printer.PrintHeader(TeamFooter(dc, footer));
}

PRINT_PAGE CViewFormPrincipaleProve::ReportPageHeader(CDC* dc, const CRect& header) const
{
    CVelloranDoc* doc = GetDocument();
    PRINT_PAGE page;
    page.dc = dc;
    page.left = header.left;
    page.top = header.top;
    page.right = header.right;
    page.bottom = header.bottom;
    // Only the first two shown runs reach the header; with fewer, the second run's fields, or both
    // runs' fields, keep their defaults. The description fields point at the owners' strings, so
    // the page is only good while those runs' owners live.
    if (doc->GetShownRunCount() > 0) {
        CDRKRun* first = doc->GetShownRun(0);
        page.run1 = first->GetRecord();
        page.testName1 = first->GetOwner()->GetTestName();
        page.testTexts1 = &first->GetOwner()->GetDescription();
        page.championship1 = &first->GetOwner()->GetDescriptionExt();
    }
    if (doc->GetShownRunCount() > 1) {
        CDRKRun* second = doc->GetShownRun(1);
        page.run2 = second->GetRecord();
        page.testName2 = second->GetOwner()->GetTestName();
        page.testTexts2 = &second->GetOwner()->GetDescription();
        page.championship2 = &second->GetOwner()->GetDescriptionExt();
    }
    page.titleFirst = theApp.m_strAppName;
    page.titleSecond = "Run Report";
    // The left logo is set only when the main window is a CXMDIFrameWnd.
    if (auto* main = dynamic_cast<CXMDIFrameWnd*>(theApp.m_pMainWnd))
        page.leftLogo = main->GetLogoFile();
    theApp.GetInstrumentLogoPath(page.rightLogo);
    page.vehicleType = theApp.GetVehicleType();
    return page;
}

PRINT_HEADER CViewFormPrincipaleProve::TeamFooter(CDC* dc, const CRect& footer) const
{
    PRINT_HEADER team;
    team.dc = dc;
    team.left = footer.left;
    team.top = footer.top;
    team.right = footer.right;
    team.bottom = footer.bottom;
    // All three footer values come from the application's team settings, not from the document.
    theApp.ReadTeamLogoFile(team.pictureFile);
    theApp.ReadTeamInfo(team.secondText);
    theApp.ReadTeamName(team.firstText);
    return team;
}

void CViewFormPrincipaleProve::OnFilePrintPreview()
{
    // Tab changes are locked and the document's preview counter is raised before preview starts;
    // OnEndPrintPreview undoes both, so the two must stay paired.
    if (COXTabClientWnd* tabs = TabWorkspace())
        tabs->LockTabChange();
    ++GetDocument()->m_nPrintPreviewCount;
    CView::OnFilePrintPreview();
}

void CViewFormPrincipaleProve::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview)
{
    CView::OnEndPrintPreview(dc, info, point, preview);
    // The counter drops only after the base has ended the preview.
    --GetDocument()->m_nPrintPreviewCount;
    if (COXTabClientWnd* tabs = TabWorkspace())
        tabs->UnlockTabChange();
}
