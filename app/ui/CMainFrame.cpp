/*
 * Main MDI frame: sets the title from the version reader, builds four toolbars of which at most
 * one view bar is shown beside the main bar, opens drop-down menus for toolbar buttons, and drops
 * the configuration command when neither of two instruments is used. Commands start helper
 * programs, open the contact page and the manual, and run Preferences, writing its results into
 * the application's settings. m_bConfigurationHidden is read at construction and again after
 * Preferences; on activation the document opens handed-over files, and closing waits for print
 * previews to end.
 */
#include "app/ui/CMainFrame.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "app/CVersioni.h"
#include "app/DesktopShell.h"
#include "app/ui/CDlg_FindManuals.h"
#include "app/ui/CDlg_Preferences.h"
#include "app/ui/CVelloranDoc.h"
#include "controls/COXTabClientWnd.h"
#include "controls/COXTabWorkspace.h"
#include "platform/db/CDBException.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/Modal.h"
#include "resources/ids.h"

IMPLEMENT_DYNAMIC(CMainFrame, CXMDIFrameWnd)

namespace {
constexpr DWORD kTabHotTrack = 64;
constexpr int kMinWidth = 650, kMinHeight = 480;
constexpr int kAnalysisManual = 7;
constexpr const char* kMainLogo = "Logo_03.bmp";
constexpr int kMainLogoHeight = 39, kMainLogoWidth = 90;
constexpr const char* kHandOverFailed = "The run file handed over by another program could not be opened.";
}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CXMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, OnToolbarDropDown)
    ON_COMMAND(ID_DOWNLOAD, OnDownload)
    ON_COMMAND(ID_CONFIGURATION, OnConfiguration)
    ON_COMMAND(ID_CONTACT_US, OnContactUs)
    ON_COMMAND(ID_HELP_MANUAL, OnHelpManual)
    ON_COMMAND(ID_PREFERENCES, OnPreferences)
    ON_UPDATE_COMMAND_UI(ID_PREFERENCES, OnUpdatePreferences)
    ON_WM_CLOSE()
    ON_WM_INITMENU()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() :
    CXMDIFrameWnd(theApp.m_strWebAddress, kMainLogo, kMainLogoHeight, kMainLogoWidth),
    m_pTabClient(new COXTabClientWnd),
    m_bConfigurationHidden(ReadConfigurationHidden())
{}

CMainFrame::~CMainFrame()
{
    // The frame owns the tab client made in its constructor.
    delete m_pTabClient;
}

BYTE CMainFrame::ReadConfigurationHidden()
{
    // 1 only when neither the OrxVk nor the Ulm4Vk instrument is in use.
    return !theApp.IsUsingOrxVk() && !theApp.IsUsingUlm4Vk() ? 1 : 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The title stays as the frame sets it.
    cs.style &= ~FWS_ADDTOTITLE;
    return CXMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // The stored count also feeds OnPreferences, which shows the restart notice only once it is
    // above zero.
    m_nPreferencesCount = theApp.ReadTimesAnalysis();
    // The first run of the program asks for the preferences before anything shows.
    if (m_nPreferencesCount < 1)
        OnPreferences();
    if (CXMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    m_pTabClient->Attach(this, kTabHotTrack);
    if (COXTabWorkspace* workspace = m_pTabClient->GetTabCtrl())
        workspace->SetOffset(1, TRUE);

    // A null version reader leaves the title as the name plus a trailing space.
    IVersioni* version = CreateVersioni();
    CString title = theApp.m_strAppName + " ";
    if (version) {
        version->Read();  // a missing file shows 0.00.00
        title += version->GetVersionText();
        DeleteVersioni(version);
    }
    m_strTitle = title;
    SetWindowText(title);
    return 0;
}

// Every bar takes AFX_IDW_TOOLBAR as its ID, which is why the single TBN_DROPDOWN entry in the
// message map reaches OnToolbarDropDown for any bar.
BOOL CMainFrame::CreateBar(CToolBar& bar, UINT resourceId, BOOL visible, BOOL dropDownArrows)
{
    DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0) | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!bar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, style, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !bar.LoadToolBar(resourceId))
        return FALSE;
    if (dropDownArrows)
        bar.SetExtendedStyle(bar.GetExtendedStyle() | TBSTYLE_EX_DRAWDDARROWS);
    return TRUE;
}

BOOL CMainFrame::CreateToolBars()
{
    // The main bar's resource follows m_bConfigurationHidden at the time of this call; the three
    // view bars start hidden.
    if (!CreateBar(m_wndToolBar, m_bConfigurationHidden ? IDR_MAINFRAME_NO_CONFIG : IDR_MAINFRAME, TRUE, FALSE) ||
        !CreateBar(m_wndTimePlotBar, IDR_TOOLBAR_TIME_PLOT, FALSE, TRUE) ||
        !CreateBar(m_wndRunLoadedBar, IDR_TOOLBAR_RUN_LOADED, FALSE, FALSE) ||
        !CreateBar(m_wndRunManagerBar, IDR_TOOLBAR_RUN_MANAGER, FALSE, TRUE))
        return FALSE;
    m_wndToolBar.SetWindowText(theApp.m_strAppName);
    m_wndTimePlotBar.SetWindowText("Time Plot");
    m_wndRunLoadedBar.SetWindowText("Run Loaded");
    m_wndRunManagerBar.SetWindowText("Run Manager");

    EnableDocking(CBRS_ALIGN_ANY);
    for (CToolBar* bar : {&m_wndToolBar, &m_wndTimePlotBar, &m_wndRunLoadedBar, &m_wndRunManagerBar})
        bar->EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndTimePlotBar, AFX_IDW_DOCKBAR_TOP);
    DockControlBar(&m_wndRunLoadedBar, AFX_IDW_DOCKBAR_TOP);
    ShowControlBar(&m_wndToolBar, TRUE, FALSE);
    CRect corner(-1, -1, 10, 10);
    DockControlBar(&m_wndRunManagerBar, AFX_IDW_DOCKBAR_TOP, &corner);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP, &corner);
    return TRUE;
}

// RecalcLayout first so leftOf's rectangle is current; the bar docks at that rectangle moved one
// pixel right, on the side leftOf's style names, or the top when it names none.
void CMainFrame::DockLeftOf(CToolBar& bar, CToolBar& leftOf)
{
    RecalcLayout(TRUE);
    CRect rect;
    leftOf.GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    DWORD style = leftOf.GetBarStyle();
    UINT dockBar = style & CBRS_ALIGN_TOP      ? AFX_IDW_DOCKBAR_TOP
                   : style & CBRS_ALIGN_BOTTOM ? AFX_IDW_DOCKBAR_BOTTOM
                   : style & CBRS_ALIGN_LEFT   ? AFX_IDW_DOCKBAR_LEFT
                   : style & CBRS_ALIGN_RIGHT  ? AFX_IDW_DOCKBAR_RIGHT
                                               : AFX_IDW_DOCKBAR_TOP;
    DockControlBar(&bar, dockBar, &rect);
}

// Hides the other two view bars before docking, so at most one view bar is visible; the main bar
// itself stays as it is.
void CMainFrame::ShowViewBar(CToolBar& shown)
{
    for (CToolBar* bar : {&m_wndTimePlotBar, &m_wndRunLoadedBar, &m_wndRunManagerBar})
        if (bar != &shown)
            ShowControlBar(bar, FALSE, FALSE);
    DockLeftOf(shown, m_wndToolBar);
    ShowControlBar(&shown, TRUE, FALSE);
}

void CMainFrame::ShowTimePlotBar()
{
    ShowViewBar(m_wndTimePlotBar);
}

void CMainFrame::ShowRunManagerBar()
{
    ShowViewBar(m_wndRunManagerBar);
}

void CMainFrame::ShowRunLoadedBar()
{
    ShowViewBar(m_wndRunLoadedBar);
}

// Passes the size on to the base frame unchanged.
void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    CXMDIFrameWnd::OnSize(type, cx, cy);
}

void CMainFrame::OnToolbarDropDown(NMHDR* header, LRESULT* result)
{
    auto* notice = reinterpret_cast<NMTOOLBAR*>(header);
    *result = TBDDRET_DEFAULT;
    UINT menuId = 0;
    switch (notice->iItem) {
    // Zoom in and out share one menu; any other button returns with the default result and no
    // menu.
    case ID_LOGGED_CHANNELS: menuId = IDR_MENU_LOGGED_CHANNELS; break;
    case ID_ZOOM_IN:
    case ID_ZOOM_OUT: menuId = IDR_MENU_TIME_WINDOW; break;
    case ID_CHANGE_GRAPH_TYPE: menuId = IDR_MENU_GRAPH_TYPE; break;
    case ID_CHANGE_PLOT_TYPE: menuId = IDR_MENU_PLOT_TYPE; break;
    case ID_HIDE_UNHIDE_RUN: menuId = IDR_MENU_HIDDEN_RUNS; break;
    default: return;
    }
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    // rcButton is in the toolbar's client coordinates; both corners go to screen ones so the menu
    // opens under the button's left edge.
    CRect button(notice->rcButton);
    ::ClientToScreen(header->hwndFrom, reinterpret_cast<POINT*>(&button.left));
    ::ClientToScreen(header->hwndFrom, reinterpret_cast<POINT*>(&button.right));
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_VERTICAL, button.left, button.bottom, this, &button);
    // TrackPopupMenu returns only after the menu closes, so the loaded menu can be destroyed here.
    menu.DestroyMenu();
}

// Finds the first top-level popup holding ID_FILE_PRINT and removes ID_CONFIGURATION from it,
// running only while the flag is set.
void CMainFrame::OnInitMenu(CMenu* menu)
{
    CXMDIFrameWnd::OnInitMenu(menu);
    if (!m_bConfigurationHidden || !menu)
        return;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        CMenu* popup = menu->GetSubMenu(static_cast<int>(i));
        if (!popup)
            continue;
        bool holdsPrint = false;
        for (UINT j = 0; j < popup->GetMenuItemCount() && !holdsPrint; ++j)
            holdsPrint = popup->GetMenuItemID(static_cast<int>(j)) == ID_FILE_PRINT;
        if (holdsPrint) {
            popup->DeleteMenu(ID_CONFIGURATION, MF_BYCOMMAND);
            break;
        }
    }
    DrawMenuBar();
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // The base handler is not called; only the minimum tracking size of 650 by 480 is set.
    info->ptMinTrackSize.x = kMinWidth;
    info->ptMinTrackSize.y = kMinHeight;
}

void CMainFrame::OnActivateApp(BOOL active, DWORD threadId)
{
    CXMDIFrameWnd::OnActivateApp(active, threadId);
    if (!active || !m_pDoc)
        return;
    // A file handed over while the program was in the background opens now. Nothing it throws may
    // stop the activation, and the racer learns what stopped the opening.
    try {
        m_pDoc->OpenNewestHandOverFile();
    } catch (CDBException* e) {
        AfxMessageBox(theApp.TestDatabaseErrorText(*e), MB_OK | MB_ICONEXCLAMATION);
        e->Delete();
    } catch (CException* e) {
        // A zeroed buffer gives an empty reason when nothing is written, and then no newline is
        // added.
        char reason[512] = {};
        e->GetErrorMessage(reason, sizeof reason);
        AfxMessageBox(CString(kHandOverFailed) + (*reason ? "\n" : "") + reason, MB_OK | MB_ICONEXCLAMATION);
        e->Delete();
    } catch (...) {
        // Nothing is deleted here, since the thrown object's type is unknown.
        AfxMessageBox(kHandOverFailed, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnClose()
{
    // Closing is refused while any view of the document is in print preview.
    if (m_pDoc && m_pDoc->m_nPrintPreviewCount > 0) {
        AfxMessageBox("It's impossible to close the application while a view is print previewing.\n"
                      "Please close the print preview and then close the application.",
                      MB_OK);
        return;
    }
    CXMDIFrameWnd::OnClose();
}

void CMainFrame::RunProgram(LPCTSTR program)
{
    // The program runs from the executable's folder; a ShellExecute result of 32 or less means it
    // did not start.
    HINSTANCE result = ShellExecute(GetSafeHwnd(), "open", program, "", GetExeFolder(), SW_SHOWNORMAL);
    if (reinterpret_cast<intptr_t>(result) <= 32)
        AfxMessageBox(CString("Cannot find file ") + program, MB_OK);
}

void CMainFrame::OnDownload()
{
    RunProgram("Download.exe");
}

void CMainFrame::OnConfiguration()
{
    RunProgram("Skirra.exe");
}

void CMainFrame::OnContactUs()
{
    CString page = GetContactUsFolder("contact_us.htm");
    // Results 1 and 2 name the file to open by hand; any other result shows nothing.
    int result = OpenInBrowser(page);
    if (result == 1)
        AfxMessageBox("The system is unable to locate your default internet browser.\nPlease open file '" + page + "'",
                      MB_OK);
    else if (result == 2)
        AfxMessageBox("Your default internet browser is unable to open the 'contact us' file provided.\n"
                      "Please open file '" + page + "'",
                      MB_OK);
}

void CMainFrame::OnHelpManual()
{
    const char* question = nullptr;
    // Results 1 to 3 ask a question, and Yes opens the Find manuals dialog; any other result
    // returns silently.
    switch (OpenManual(this, kAnalysisManual, "eng")) {
    case 1:
        question = "The system is unable to find a PDF reader.\nPlease be sure a PDF reader is installed.\n"
                   "If not, do you want to install it now?";
        break;
    case 2:
        question = "The PDF reader is unable to open help file.\nDo you want to check the release of the PDF reader?";
        break;
    case 3:
        question = "No QOR help files are installed, would you like to install manuals now?";
        break;
    default:
        return;
    }
    if (AfxMessageBox(question, MB_YESNO) == IDYES) {
        CDlg_FindManuals finder(this);
        finder.DoModal();
    }
}

// The dialog is filled from the settings; after OK every field is written back and the race length
// also resets the units at once. Cancel returns before anything is written and before the count
// rises.
void CMainFrame::OnPreferences()
{
    CDlg_Preferences dialog(this);
    dialog.m_nRunLength = theApp.GetRaceLengthType();
    // The type of the next start, which an earlier OK may have changed: this session keeps its own.
    const int savedVehicleType = theApp.ReadSavedVehicleType();
    dialog.m_nVehicleType = savedVehicleType;
    theApp.ReadTeamInfo(dialog.m_strTeamInfo);
    theApp.ReadTeamName(dialog.m_strTeamName);
    theApp.ReadTeamLogoFile(dialog.m_strLogoPath);
    const int instruments[4] = {theApp.IsUsingKv1770(), theApp.IsUsingKv2770(), theApp.IsUsingOrxVk(),
                                theApp.IsUsingUlm4Vk()};
    for (int i = 0; i < 4; ++i)
        dialog.m_bInstruments[i] = instruments[i];
    if (dialog.DoModal() != IDOK)
        return;

    theApp.m_unitSystem.SetUnitsForRaceLength(dialog.m_nRunLength);
    theApp.WriteRaceLengthType(dialog.m_nRunLength);
    // The vehicle type is only written: the program keeps its type until the next start.
    theApp.WriteVehicleType(dialog.m_nVehicleType);
    theApp.WriteTeamInfo(dialog.m_strTeamInfo);
    theApp.WriteTeamName(dialog.m_strTeamName);
    theApp.WriteTeamLogoFile(dialog.m_strLogoPath);
    theApp.WriteUsingKv1770(dialog.m_bInstruments[0]);
    theApp.WriteUsingKv2770(dialog.m_bInstruments[1]);
    theApp.WriteUsingOrxVk(dialog.m_bInstruments[2]);
    theApp.WriteUsingUlm4Vk(dialog.m_bInstruments[3]);
    // The new flag takes effect at the next OnInitMenu.
    m_bConfigurationHidden = ReadConfigurationHidden();

    bool instrumentsChanged = false;
    // Compared as booleans, so a stored 2 and a ticked 1 both count as in use and make no change.
    for (int i = 0; i < 4; ++i)
        instrumentsChanged = instrumentsChanged || (dialog.m_bInstruments[i] != 0) != (instruments[i] != 0);
    // A restart is needed for a type that is new to the settings and not the one this session runs.
    const bool vehicleTypeAwaitsRestart =
        dialog.m_nVehicleType != savedVehicleType && dialog.m_nVehicleType != theApp.GetVehicleType();
    // The first-run call from OnCreate runs with a count of 0 and so never shows the notice.
    if (m_nPreferencesCount > 0 && (vehicleTypeAwaitsRestart || instrumentsChanged))
        AfxMessageBox("New vehicle settings will not be available until the software is restarted.", MB_OK);
    ++m_nPreferencesCount;
}

void CMainFrame::OnUpdatePreferences(CCmdUI* cmdUI)
{
    // Preferences is offered only with a document and no run open.
    cmdUI->Enable(m_pDoc && m_pDoc->GetOpenRunCount() == 0);
}
