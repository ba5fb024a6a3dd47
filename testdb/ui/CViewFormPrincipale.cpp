/*
 * Hosts two grids side by side: the selection tree on the left and the run grid on the right. A
 * tree selection change refills the run grid. Commands from the menus and from the run grid's
 * right-click menu are passed to the grids, most of them wrapped in RunTellingCatalogueError. The
 * update handlers enable those commands from the grids' selection state. The view registers itself
 * in theApp.m_pViewFormPrincipale while it exists. Its creation fails when either grid cannot be
 * filled the first time.
 */
#include "testdb/ui/CViewFormPrincipale.h"

#include "app/CVelloranApp.h"
#include "app/ProgramGlobals.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CDlg_AddToPersonal.h"
#include "testdb/ui/CDlg_Custom_DB_Select.h"
#include "testdb/ui/CXSuperGridCtrlCampCirc.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "testdb/ui/CatalogueReadError.h"
#include "testdb/ui/ViewFrames.h"

#include <algorithm>

namespace {

// Shown by OnRemoveSelection; only OK goes on.
const char REMOVE_SELECTION_QUESTION[] = "Are you sure you want to permanently remove the selected item?\n\t\t\t\t"
                                         "Note that its sub items (if any) will be removed as well.";

} // namespace

IMPLEMENT_DYNCREATE(CViewFormPrincipale, CFormView)

BEGIN_MESSAGE_MAP(CViewFormPrincipale, CFormView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_REGISTERED_MESSAGE(WM_CAMBIATA_SELEZIONE_CAMPCIRC, OnSelectionChanged)
ON_REGISTERED_MESSAGE(WM_TASTO_EDIT_CUSTOM, OnEditButton)
ON_REGISTERED_MESSAGE(WM_CUSTOM_LIST_CHANGED, OnCustomListChanged)
ON_NOTIFY(NM_RCLICK, IDC_RUN_GRID, OnRunGridRightClick)
ON_NOTIFY(HDN_ENDTRACKA, 0, OnHeaderEndTrack)
ON_COMMAND(ID_DATA_LOAD, OnLoad)
ON_COMMAND(ID_DATA_UNLOAD, OnUnload)
ON_COMMAND(ID_TEST_PROPERTIES, OnTestProperties)
ON_COMMAND(ID_TEST_IMPORT, OnImport)
ON_COMMAND(ID_TEST_EXPORT, OnExport)
ON_COMMAND(ID_TEST_REMOVE, OnRemoveTest)
ON_COMMAND(ID_SEND_BY_EMAIL, OnSendByEmail)
ON_COMMAND(ID_SEND_FILES_TO_MAKER, OnSendFilesToMaker)
ON_COMMAND(ID_HIDE_UNHIDE_RUN, OnHideUnhide)
ON_COMMAND(ID_SHOW_HIDDEN_RUNS, OnShowHidden)
ON_COMMAND(ID_SELECTION_EDIT, OnEditSelection)
ON_COMMAND(ID_SELECTION_REMOVE, OnRemoveSelection)
ON_COMMAND(ID_SELECTION_ADD_SUBITEM, OnAddSubitem)
ON_COMMAND(ID_SELECTION_SEND_RUN, OnSendRunToSelection)
ON_COMMAND(ID_SELECTION_REMOVE_RUN, OnRemoveRun)
ON_UPDATE_COMMAND_UI(ID_DATA_LOAD, OnUpdateCanLoad)
ON_UPDATE_COMMAND_UI(ID_DATA_UNLOAD, OnUpdateCanUnload)
ON_UPDATE_COMMAND_UI(ID_TEST_PROPERTIES, OnUpdateOneRow)
ON_UPDATE_COMMAND_UI(ID_TEST_IMPORT, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ID_TEST_EXPORT, OnUpdateCanLoad)
ON_UPDATE_COMMAND_UI(ID_TEST_REMOVE, OnUpdateCanLoad)
ON_UPDATE_COMMAND_UI(ID_SEND_BY_EMAIL, OnUpdateCanLoad)
ON_UPDATE_COMMAND_UI(ID_SEND_FILES_TO_MAKER, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ID_HIDE_UNHIDE_RUN, OnUpdateHideUnhide)
ON_UPDATE_COMMAND_UI(ID_SHOW_HIDDEN_RUNS, OnUpdateShowHidden)
ON_UPDATE_COMMAND_UI(ID_SELECTION_EDIT, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ID_SELECTION_REMOVE, OnUpdatePersonalItem)
ON_UPDATE_COMMAND_UI(ID_SELECTION_ADD_SUBITEM, OnUpdatePersonalItem)
ON_UPDATE_COMMAND_UI(ID_SELECTION_SEND_RUN, OnUpdateAnyRow)
ON_UPDATE_COMMAND_UI(ID_SELECTION_REMOVE_RUN, OnUpdateRemoveRun)
END_MESSAGE_MAP()

CViewFormPrincipale::CViewFormPrincipale() : CFormView(IDD_FORM_PRINCIPALE) { theApp.m_pViewFormPrincipale = this; }

CViewFormPrincipale::~CViewFormPrincipale()
{
    // The run grid was made with a raw pointer to the tree, so it is destroyed first.
    m_pRunGrid.reset();
    m_pSelectionTree.reset();
    // Cleared only when still registered, so another view's registration is not erased.
    if (theApp.m_pViewFormPrincipale == this)
        theApp.m_pViewFormPrincipale = nullptr;
}

// m_pDocument is cast without a check.
CVelloranDoc* CViewFormPrincipale::GetDocument() const { return static_cast<CVelloranDoc*>(m_pDocument); }

void CViewFormPrincipale::DoDataExchange(CDataExchange* dx)
{
    CFormView::DoDataExchange(dx);
    // The selection tree is made with its window in OnCreate; nothing to bind beyond it.
}

int CViewFormPrincipale::OnCreate(LPCREATESTRUCT cs)
{
    if (CFormView::OnCreate(cs) == -1)
        return -1;
    // Both objects exist before any window. The run grid gets the tree's pointer, which is why the
    // tree is made first.
    m_pSelectionTree = std::make_unique<CXSuperGridCtrlCampCirc>(GetDocument());
    m_pRunGrid = std::make_unique<CXSuperGridCtrlProveRun>(m_pSelectionTree.get(), GetDocument());
    CRect empty(0, 0, 0, 0);
    // The first reading of the catalogue past its open: when it fails (a value the program cannot
    // hold, a lock taken meanwhile, a column missing), the grids have told it as the open tells its
    // own, and the view is not made.
    m_pRunGrid->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, empty, this, IDC_RUN_GRID);
    m_pRunGrid->SetFont(GetFont());
    // Returning -1 makes the view's creation fail.
    if (!m_pRunGrid->FillRunList())
        return -1;
    m_pSelectionTree->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_NOCOLUMNHEADER, empty, this,
                             IDC_SELECTION_TREE);
    m_pSelectionTree->SetFont(GetFont());
    if (!m_pSelectionTree->Fill())
        return -1;
    return 0;
}

// ---- layout ----

void CViewFormPrincipale::Layout()
{
    // Layout waits until the tree window exists. The grid is skipped until its own window exists.
    if (!m_pSelectionTree || !m_pSelectionTree->m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    int height = client.bottom - client.top - 3;
    // For an 800×600 client: the tree sits at (1, 1), 200×597; the grid at (206, 1), 593×597,
    // ending one pixel short of the right edge.
    m_pSelectionTree->MoveWindow(client.left + 1, client.top + 1, 200, height, TRUE);
    if (m_pRunGrid && m_pRunGrid->m_hWnd)
        m_pRunGrid->MoveWindow(client.left + 206, client.top + 1, client.right - client.left - 207, height, TRUE);
}

void CViewFormPrincipale::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    Layout();
}

void CViewFormPrincipale::RedrawAll()
{
    // Paints pending updates first, then erases and invalidates the view and every child window.
    UpdateWindow();
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    Invalidate();
}

// ---- the view's life ----

void CViewFormPrincipale::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    Layout();
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetWindowText("Test/Run manager");
    // Refilled again after OnCreate. The result is not checked here.
    m_pRunGrid->FillRunList();
    UpdateData(FALSE);
    ShowFrameMaximised(this);
}

void CViewFormPrincipale::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    // The Run Manager bar shows on deactivation too; the view activated next shows its own.
    if (auto* mainFrame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd))
        mainFrame->ShowRunManagerBar();
    if (activate)
        ShowFrameMaximised(this);
    CFormView::OnActivateView(activate, activateView, deactiveView);
}

void CViewFormPrincipale::OnUpdate(CView*, LPARAM hint, CObject* object)
{
    // Hints that arrive before the grid window exists are dropped.
    if (!m_pRunGrid || !m_pRunGrid->m_hWnd)
        return;
    // The document's load, unload and edits tell their own refusals of the test database.
    switch (hint) {
    case HINT_RUNS_LOADED:
        // A load redraws the whole view; a close only refills the grid.
        m_pRunGrid->RefillWithoutTelling();
        RedrawAll();
        break;
    case HINT_FILES_CLOSED:
        m_pRunGrid->RefillWithoutTelling();
        break;
    case HINT_TIME_SLIP:
    case HINT_WEATHER:
    case HINT_GENERAL_INFO:
        // An edit whose row the database refused left the rows as the grid shows them.
        if (HintValueOf(object) != HINT_ROWS_UNCHANGED)
            m_pRunGrid->RefillWithoutTelling();
        break;
    default:
        break;
    }
}

// ---- messages of the two grids ----

LRESULT CViewFormPrincipale::OnSelectionChanged(WPARAM, LPARAM)
{
    // Tells the tree CHOICE_NOT_SHOWN when the run list could not be filled, and 0 otherwise.
    return m_pRunGrid->FillRunList() ? 0 : CXSuperGridCtrlCampCirc::CHOICE_NOT_SHOWN;
}

LRESULT CViewFormPrincipale::OnEditButton(WPARAM, LPARAM)
{
    OnEditSelection();
    return 0;
}

LRESULT CViewFormPrincipale::OnCustomListChanged(WPARAM, LPARAM)
{
    // The tree is refilled and its current item applied before the run list is rebuilt.
    m_pSelectionTree->RefillPersonal();
    m_pSelectionTree->ApplyCurrentItem();
    m_pRunGrid->FillRunList();
    return 0;
}

void CViewFormPrincipale::OnHeaderEndTrack(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Redraws after a column resize finishes.
    RedrawAll();
}

void CViewFormPrincipale::OnRunGridRightClick(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    bool canLoad = m_pRunGrid->CanLoadSelection();
    bool canUnload = m_pRunGrid->CanUnloadSelection();
    bool oneRow = m_pRunGrid->GetSelectedCount() == 1;
    bool anyRow = AnyRowSelected();
    CMenu menu;
    menu.CreatePopupMenu();
    UINT position = 0;
    // Both helpers append at position and advance it, so items appear in the order they are added.
    auto add = [&](UINT id, const char* text) { menu.InsertMenu(position++, MF_BYPOSITION | MF_STRING, id, text); };
    auto separator = [&] { menu.InsertMenu(position++, MF_BYPOSITION | MF_SEPARATOR); };
    // When both Load and Unload apply, Unload is the default because the later SetDefaultItem
    // wins.
    if (canLoad) {
        add(ID_DATA_LOAD, "Load");
        menu.SetDefaultItem(position - 1, TRUE);
    }
    if (canUnload) {
        add(ID_DATA_UNLOAD, "Unload");
        menu.SetDefaultItem(position - 1, TRUE);
    }
    if (oneRow)
        add(ID_TEST_PROPERTIES, "Test file properties");
    // The separator goes in only when Load, Unload or Properties was added. Example: one loadable
    // row gives Load, Test file properties, a separator, Import, Export, Remove, a separator,
    // Hide/Unhide, a separator and the two e-mail items.
    if (position > 0)
        separator();
    add(ID_TEST_IMPORT, "Import test file");
    if (canLoad) {
        add(ID_TEST_EXPORT, "Export test file");
        add(ID_TEST_REMOVE, "Remove test file");
        separator();
        add(ID_HIDE_UNHIDE_RUN, "Hide/Unhide Run");
        separator();
        add(ID_SEND_BY_EMAIL, "Send by e-mail");
        add(ID_SEND_FILES_TO_MAKER, "Send files by e-mail to QOR");
    }
    if (m_pSelectionTree->IsExplicitRunSelectionItem() && anyRow) {
        separator();
        add(ID_SELECTION_REMOVE_RUN, "Remove Run");
    }
    if (anyRow) {
        separator();
        add(ID_SELECTION_SEND_RUN, "Send Run to Selection...");
    }
    // ptAction is in the grid's client coordinates and is turned into screen coordinates for the
    // popup.
    CPoint point = reinterpret_cast<NMITEMACTIVATE*>(notify)->ptAction;
    m_pRunGrid->ClientToScreen(&point);
    // The chosen command is sent to the main window.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, theApp.m_pMainWnd);
}

// ---- commands ----

void CViewFormPrincipale::OnLoad()
{
    RunTellingCatalogueError([this] { m_pRunGrid->LoadSelectedRuns(); });
}

void CViewFormPrincipale::OnUnload()
{
    RunTellingCatalogueError([this] { m_pRunGrid->UnloadSelectedRuns(); });
}

void CViewFormPrincipale::OnTestProperties()
{
    BOOL treeMayChange = FALSE;
    // The tree is refilled only when RunTellingCatalogueError returns nonzero and the edit
    // reported that the tree may change.
    if (RunTellingCatalogueError([&] { treeMayChange = m_pRunGrid->EditTestProperties(); }) && treeMayChange)
        m_pSelectionTree->Fill();
}

void CViewFormPrincipale::OnImport()
{
    // After a grid that could not be refilled (told), the tree is left as it was.
    if (m_pRunGrid->ImportRunFiles())
        m_pSelectionTree->Fill();
    ::SetFocus(m_hWnd);
    RedrawAll();
}

void CViewFormPrincipale::OnExport()
{
    RunTellingCatalogueError([this] { m_pRunGrid->ExportSelectedTests(); });
    RedrawAll();
}

void CViewFormPrincipale::OnRemoveTest()
{
    RunTellingCatalogueError([this] { m_pRunGrid->RemoveSelectedTests(TRUE); });
}

void CViewFormPrincipale::OnSendByEmail()
{
    RunTellingCatalogueError([this] { m_pRunGrid->SendSelectedByMail(FALSE); });
}

void CViewFormPrincipale::OnSendFilesToMaker()
{
    RunTellingCatalogueError([this] { m_pRunGrid->SendSelectedByMail(TRUE); });
}

void CViewFormPrincipale::OnHideUnhide()
{
    RunTellingCatalogueError([this] { m_pRunGrid->ToggleHiddenRuns(); });
}

void CViewFormPrincipale::OnShowHidden() { m_pRunGrid->SetShowHidden(!m_pRunGrid->GetShowHidden()); }

void CViewFormPrincipale::OnEditSelection()
{
    CDlg_Custom_DB_Select dialog(CDlg_Custom_DB_Select::MODE_NORMAL);
    dialog.DoModal();
}

void CViewFormPrincipale::OnAddSubitem()
{
    CDlg_Custom_DB_Select dialog(CDlg_Custom_DB_Select::MODE_ADD_SUB_SELECTION);
    dialog.DoModal();
}

void CViewFormPrincipale::OnRemoveSelection()
{
    // With a null caption, the Win32 message box shows "Error" as its title.
    if (::MessageBox(m_hWnd, REMOVE_SELECTION_QUESTION, nullptr, MB_OKCANCEL) != IDOK)
        return;
    m_pSelectionTree->RemoveCurrentSelection();
    m_pRunGrid->FillRunList();
}

void CViewFormPrincipale::OnSendRunToSelection()
{
    // With no run selected, nothing happens.
    int run = FirstSelectedRunCode();
    if (run < 0)
        return;
    // The dialog gets a list holding only that one run.
    CDlg_AddToPersonal dialog({run});
    dialog.DoModal();
}

void CViewFormPrincipale::OnRemoveRun()
{
    CustomSelectList selections;
    CSelezionePersonale::GetBySelectionCriteria(selections);
    CustomSelectList* holder = nullptr;
    CustomSelectParam* selection = nullptr;
    int id = CXSuperGridCtrlCampCirc::Id1Of(m_pSelectionTree->GetCurrentItem());
    // When the current tree item matches no stored criterion, the method returns and nothing is
    // saved.
    if (!CSelezionePersonale::FindSelectionCriterion(id, selections, &holder, &selection))
        return;
    // Only the first selected run goes, every entry of it.
    std::erase(selection->selection, FirstSelectedRunCode());
    // The children are pruned so they keep no run that the parent no longer has.
    for (CustomSelectParam& child : selection->children)
        CSelezionePersonale::PruneSelectionToParent(child, selections);
    // The whole list is written back, then the run grid is rebuilt from it.
    CSelezionePersonale::SetBySelectionCriteria(selections);
    m_pRunGrid->FillRunList();
}

// ---- enabling ----

int CViewFormPrincipale::FirstSelectedRunCode() const
{
    // Returns -1 when there is no grid or GetSelectedRuns reports none; otherwise the first listed
    // run's code.
    if (!m_pRunGrid || !m_pRunGrid->GetSelectedRuns())
        return -1;
    return m_pRunGrid->GetSelectedRunList().front().CODICE_RUN;
}

bool CViewFormPrincipale::AnyRowSelected() const { return m_pRunGrid && m_pRunGrid->GetSelectedCount() > 0; }

void CViewFormPrincipale::OnUpdateCanLoad(CCmdUI* ui) { ui->Enable(m_pRunGrid->CanLoadSelection()); }
void CViewFormPrincipale::OnUpdateCanUnload(CCmdUI* ui) { ui->Enable(m_pRunGrid->CanUnloadSelection()); }
void CViewFormPrincipale::OnUpdateOneRow(CCmdUI* ui) { ui->Enable(m_pRunGrid->GetSelectedCount() == 1); }
void CViewFormPrincipale::OnUpdateAlways(CCmdUI* ui) { ui->Enable(TRUE); }

void CViewFormPrincipale::OnUpdateHideUnhide(CCmdUI* ui)
{
    // Enabled on an empty grid, or when the selection can be loaded or unloaded.
    ui->Enable(m_pRunGrid->GetItemCount() == 0 || m_pRunGrid->CanLoadSelection() || m_pRunGrid->CanUnloadSelection());
}

void CViewFormPrincipale::OnUpdateShowHidden(CCmdUI* ui)
{
    ui->Enable(TRUE);
    // The check mark follows the grid's show-hidden state.
    ui->SetCheck(m_pRunGrid->GetShowHidden() ? 1 : 0);
}

void CViewFormPrincipale::OnUpdatePersonalItem(CCmdUI* ui) { ui->Enable(m_pSelectionTree->IsPersonalSelectionItem()); }
void CViewFormPrincipale::OnUpdateAnyRow(CCmdUI* ui) { ui->Enable(AnyRowSelected()); }

void CViewFormPrincipale::OnUpdateRemoveRun(CCmdUI* ui)
{
    // Matches the condition under which the popup offers "Remove Run".
    ui->Enable(m_pSelectionTree->IsExplicitRunSelectionItem() && AnyRowSelected());
}
