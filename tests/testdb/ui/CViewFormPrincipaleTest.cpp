// The run manager's view in an MDI frame on a real test database: its layout, the enabling of its
// commands, the run grid's right-click menu, Remove Run, the grids kept in step, and a run dragged
// onto explicit-run selections (cursor and what is stored).

#include "app/ProgramGlobals.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "testdb/ui/CXSuperGridCtrlCampCirc.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/app/ui/DocumentFixture.h"
#include "tests/support/PngOnRequest.h"
#include "tests/testdb/ui/CatalogueLock.h"
#include "tests/testdb/ui/SelectionFixture.h"
#include "views/CView_Time.h"

#include <functional>
#include <optional>

namespace trov::test {
namespace {

using CTreeItem = CXSuperGridCtrl::CTreeItem;

// "Fast runs" (7: runs 101, 102, 201) with "Fastest" (8: 201, 101), and "Other" (9: none).
const char SELECTIONS[] = "NumberOfBySelCriteria=3\n"
                          "[CustBySel#00]\nname=Fast runs\nitem_id=7\nselection=101,102,201,\nchild_of=0\n"
                          "[CustBySel#01]\nname=Fastest\nitem_id=8\nselection=201,101,\nchild_of=7\n"
                          "[CustBySel#02]\nname=Other\nitem_id=9\nselection=\nchild_of=0\n";
const char SHOW_ALL[] = "[Selection]\nStyle=0\n[Champ_Track]\nChampionship=-2\nTrack=-2\n[Custom]\n";

class RunManagerView : public SelectionTest
{
protected:
    void Open(const std::string& settings)
    {
        WriteSelections(settings + SELECTIONS);
        m_doc = OpenRunManager(m_template, m_main);
        ASSERT_NE(m_doc, nullptr);
        m_session.Pump();
        m_view = theApp.m_pViewFormPrincipale;
        ASSERT_NE(m_view, nullptr);
        m_tree = m_view->GetSelectionTree();
        m_grid = m_view->GetRunGrid();
    }
    ~RunManagerView() override
    {
        CloseRunManager(m_main, &m_parent, m_session);
        EXPECT_EQ(theApp.m_pViewFormPrincipale, nullptr);
    }

    struct State
    {
        bool enabled = false;
        int checked = 0;
    };
    State StateOf(UINT id)
    {
        struct Recorder : CCmdUI
        {
            State state;
            void Enable(BOOL on) override
            {
                state.enabled = on != FALSE;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int check) override { state.checked = check; }
        } ui;
        ui.m_nID = id;
        ui.DoUpdate(m_view, TRUE);
        return ui.state;
    }
    void SelectRows(std::initializer_list<int> rows)
    {
        for (int row = 0; row < m_grid->GetItemCount(); ++row)
            m_grid->SetItemState(row, 0, LVIS_SELECTED);
        for (int row : rows)
            m_grid->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    int RunCodeOfRow(int row)
    {
        SelectRows({row});
        m_grid->GetSelectedRuns();
        return m_grid->GetSelectedRunList().front().CODICE_RUN;
    }
    std::vector<std::string> RightClickMenu()
    {
        m_session.Script().ExpectPopupMenu().Answer(0);
        NMITEMACTIVATE click{};
        click.hdr = {m_grid->m_hWnd, IDC_RUN_GRID, static_cast<UINT>(NM_RCLICK)};
        click.ptAction = CPoint(20, 20);
        m_view->SendMessage(WM_NOTIFY, IDC_RUN_GRID, reinterpret_cast<LPARAM>(&click));
        return m_session.Shown().back().buttons;
    }
    CTreeItem* TreeItem(const CString& text)
    {
        for (int row = 0; row < m_tree->GetItemCount(); ++row)
            if (m_tree->GetTreeItem(row)->m_info->GetItemText() == text)
                return m_tree->GetTreeItem(row);
        return nullptr;
    }
    void ClickTreeRow(const CString& text)
    {
        CTreeItem* item = TreeItem(text);
        ASSERT_NE(item, nullptr) << text.GetString();
        CRect row;
        m_tree->GetItemRect(m_tree->GetItemIndex(item), &row, LVIR_LABEL);
        m_session.Click(m_tree->m_hWnd, row.CenterPoint());
    }
    // The middle of a shown tree row, in the run grid's client coordinates.
    CPoint TreeRowInGrid(const CString& text)
    {
        CTreeItem* item = TreeItem(text);
        EXPECT_NE(item, nullptr) << text.GetString();
        CRect row;
        m_tree->GetItemRect(m_tree->GetItemIndex(item), &row, LVIR_LABEL);
        CPoint point = row.CenterPoint();
        m_tree->ClientToScreen(&point);
        m_grid->ScreenToClient(&point);
        return point;
    }

    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CVelloranDoc* m_doc = nullptr;
    CViewFormPrincipale* m_view = nullptr;
    CXSuperGridCtrlCampCirc* m_tree = nullptr;
    CXSuperGridCtrlProveRun* m_grid = nullptr;
};

TEST_F(RunManagerView, TreeAtTheLeftRunGridBesideItWithTheAdmittedRuns)
{
    Open(SHOW_ALL);
    CRect client, tree, grid;
    m_view->GetClientRect(&client);
    m_tree->GetWindowRect(&tree);
    m_grid->GetWindowRect(&grid);
    m_view->ScreenToClient(&tree);
    m_view->ScreenToClient(&grid);
    EXPECT_EQ(tree, CRect(1, 1, 201, client.bottom - 2));
    EXPECT_EQ(grid, CRect(206, 1, client.right - 1, client.bottom - 2));
    EXPECT_EQ(m_grid->GetItemCount(), 3) << "the hidden run stays out";
    trov::test::SavePngWhenAsked(m_session, m_main->m_hWnd, "run_manager");
}

TEST_F(RunManagerView, CommandsFollowTheSelectedRowsAndTheTreesItem)
{
    Open(SHOW_ALL);
    struct Expect
    {
        UINT id;
        bool none, one;
    };
    const Expect table[] = {
        {ID_DATA_LOAD, false, true},          {ID_DATA_UNLOAD, false, false},      {ID_TEST_PROPERTIES, false, true},
        {ID_TEST_IMPORT, true, true},         {ID_TEST_EXPORT, false, true},       {ID_TEST_REMOVE, false, true},
        {ID_SEND_BY_EMAIL, false, true},      {ID_SEND_FILES_TO_MAKER, true, true}, {ID_HIDE_UNHIDE_RUN, false, true},
        {ID_SHOW_HIDDEN_RUNS, true, true},    {ID_SELECTION_EDIT, true, true},     {ID_SELECTION_REMOVE, false, false},
        {ID_SELECTION_ADD_SUBITEM, false, false}, {ID_SELECTION_SEND_RUN, false, true}, {ID_SELECTION_REMOVE_RUN, false, false},
    };
    SelectRows({});
    for (const Expect& e : table)
        EXPECT_EQ(StateOf(e.id).enabled, e.none) << "no row, command " << e.id;
    SelectRows({1});
    for (const Expect& e : table)
        EXPECT_EQ(StateOf(e.id).enabled, e.one) << "one row, command " << e.id;
    SelectRows({0, 2});
    EXPECT_FALSE(StateOf(ID_TEST_PROPERTIES).enabled) << "exactly one row";

    EXPECT_EQ(StateOf(ID_SHOW_HIDDEN_RUNS).checked, 0);
    m_view->SendMessage(WM_COMMAND, ID_SHOW_HIDDEN_RUNS);
    EXPECT_EQ(StateOf(ID_SHOW_HIDDEN_RUNS).checked, 1);
    EXPECT_EQ(m_grid->GetItemCount(), 4);
}

TEST_F(RunManagerView, LoadedRunsCountOnlyWhileShownForTheCommands)
{
    // Test 1's file holds run 101 (102 has no file), test 3's the hidden run 301.
    for (const char* file : {"a.drk", "c.drk"})
        m_home.Folder().WriteFile(file, AsText(BuildRunFile(TestRunFile({{.id = 1}}))));
    const CString data = CString(m_home.Path().c_str()) + "/";
    Sql("UPDATE TAB_PROVE SET PATH_FILE = '" + data.str() + "' WHERE CODICE_PROVA IN (1, 3)");
    Open(SHOW_ALL);
    m_view->SendMessage(WM_COMMAND, ID_SHOW_HIDDEN_RUNS);
    m_doc->LoadDrkFile(data + "a.drk", 1, FALSE, TRUE);
    m_doc->LoadDrkFile(data + "c.drk", 1, FALSE, TRUE);
    ASSERT_EQ(m_grid->GetItemCount(), 4) << "refilled on the load";
    auto rowOfRun = [&](int code) {
        for (int row = 0; row < m_grid->GetItemCount(); ++row)
            if (RunCodeOfRow(row) == code)
                return row;
        ADD_FAILURE() << "no row of run " << code;
        return 0;
    };

    struct Case
    {
        const char* what;
        std::vector<int> runs;
        bool load, unload, hideUnhide;
    };
    const Case cases[] = {
        {"loaded", {101}, false, true, true},
        {"not loaded", {102}, true, false, true},
        {"loaded and not loaded", {101, 102}, false, false, false},
        // A hidden run counts as not loaded even while its file is open.
        {"hidden and loaded", {301}, true, false, true},
        {"hidden-loaded with loaded", {301, 101}, false, false, false},
    };
    for (const Case& c : cases) {
        std::vector<int> rows;
        for (int code : c.runs)
            rows.push_back(rowOfRun(code));
        for (int row = 0; row < m_grid->GetItemCount(); ++row)
            m_grid->SetItemState(row, 0, LVIS_SELECTED);
        for (int row : rows)
            m_grid->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(StateOf(ID_DATA_LOAD).enabled, c.load) << c.what;
        EXPECT_EQ(StateOf(ID_DATA_UNLOAD).enabled, c.unload) << c.what;
        EXPECT_EQ(StateOf(ID_HIDE_UNHIDE_RUN).enabled, c.hideUnhide) << c.what;
        // Export, removal and e-mail follow Load.
        for (UINT id : {ID_TEST_EXPORT, ID_TEST_REMOVE, ID_SEND_BY_EMAIL})
            EXPECT_EQ(StateOf(id).enabled, c.load) << c.what << ", command " << id;
    }
}

TEST_F(RunManagerView, RightClickMenuIsBuiltFromWhatTheSelectionAllows)
{
    Open(std::string("[Selection]\nStyle=2\n[Custom]\nSelection=7\n"));
    SelectRows({});
    EXPECT_EQ(RightClickMenu(), std::vector<std::string>({"Import test file"}));
    SelectRows({0});
    EXPECT_EQ(RightClickMenu(),
              std::vector<std::string>({"Load", "Test file properties", "Import test file", "Export test file",
                                        "Remove test file", "Hide/Unhide Run", "Send by e-mail",
                                        "Send files by e-mail to QOR", "Remove Run", "Send Run to Selection..."}));
}

TEST_F(RunManagerView, RemoveRunTakesOnlyTheFirstSelectedRunFromTheSelectionAndItsChildren)
{
    Open(std::string("[Selection]\nStyle=2\n[Custom]\nSelection=7\n"));
    ASSERT_EQ(m_grid->GetItemCount(), 3);
    int first = RunCodeOfRow(0);
    EXPECT_EQ(first, 201);
    SelectRows({0, 1, 2});
    EXPECT_TRUE(StateOf(ID_SELECTION_REMOVE_RUN).enabled);
    m_view->SendMessage(WM_COMMAND, ID_SELECTION_REMOVE_RUN);
    EXPECT_EQ(Stored("CustBySel#00", "selection"), "101,102,");
    EXPECT_EQ(Stored("CustBySel#01", "selection"), "101,");
    EXPECT_EQ(m_grid->GetItemCount(), 2) << "refilled";
}

TEST_F(RunManagerView, TreeClicksRefillTheRunGridAndTheEditButtonOpensTheEditor)
{
    Open(SHOW_ALL);
    ASSERT_EQ(m_grid->GetItemCount(), 3);
    m_tree->SetCurrentItem(TreeItem("Historical"));
    m_tree->ApplyCurrentItem();
    m_view->SendMessage(WM_CAMBIATA_SELEZIONE_CAMPCIRC);
    EXPECT_EQ(m_grid->GetItemCount(), 0) << "\"Historical\" itself admits no test";

    m_session.Script().ExpectDialog(IDD_CUSTOM_DB_SELECT, [](platform::ui::DialogDriver& d) {
        d.Click(IDC_NEW_BY_SELECTION);
        d.Click(IDC_APPLY_CRITERIA);
        d.Cancel();
    });
    m_view->SendMessage(WM_TASTO_EDIT_CUSTOM);
    EXPECT_EQ(m_grid->GetItemCount(), 0) << "the new selection holds no run";
    EXPECT_EQ(Stored("Custom", "NumberOfBySelCriteria"), "4");
}

// Another program locks the catalogue before a refill of the run manager: the open's message names
// the database, its folder and the reason; the grids keep what they showed, and the show-hidden
// flag its state; the program goes on and refills as before once the catalogue is free.
TEST_F(RunManagerView, ACatalogueLockedBeforeARefillIsToldAndTheGridsKeepWhatTheyShow)
{
    // The tests' files, so that the properties of the first row's test can be edited.
    for (const char* file : {"a.drk", "b.drk", "c.drk"})
        m_home.Folder().WriteFile(file, AsText(BuildRunFile(TestRunFile({{.id = 1}}))));
    Sql("UPDATE TAB_PROVE SET PATH_FILE = '" + m_home.Path() + "/' WHERE CODICE_PROVA IN (1, 2, 3)");
    Open(SHOW_ALL);
    std::optional<CatalogueLock> lock;
    const auto takeLock = [&] { lock.emplace(m_home / "DATABASE/DrkTest_DB_200run.db"); };
    const auto command = [&](UINT id) { m_view->SendMessage(WM_COMMAND, id); };
    const struct {
        const char* what;
        std::function<void()> earlierLoops;  // the script of the modal loops before the message
        std::function<void()> refill;        // takes the lock where the user's action would meet it
    } cases[] = {
        {"a click in the selection tree", nullptr,
         [&] {
             takeLock();
             ClickTreeRow("Historical");
         }},
        {"the view's initial update, just after its first fill", nullptr,
         [&] {
             takeLock();
             m_view->SendMessage(WM_INITIALUPDATE);
         }},
        {"Show Hidden Runs", nullptr,
         [&] {
             takeLock();
             command(ID_SHOW_HIDDEN_RUNS);
         }},
        // One message: the selection tree is not refilled after the grid could not be.
        {"an import whose file dialog is cancelled", [&] { m_session.Script().ExpectFileDialog().Cancel(); },
         [&] {
             takeLock();
             command(ID_TEST_IMPORT);
         }},
        // Cancel refills the selection tree only.
        {"the test properties, cancelled",
         [&] {
             m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [&](platform::ui::DialogDriver& d) {
                 takeLock();
                 d.Cancel();
             });
         },
         [&] {
             SelectRows({0});
             command(ID_TEST_PROPERTIES);
         }},
    };
    const auto texts = [](CXSuperGridCtrl* grid) {
        std::vector<std::string> rows;
        for (int row = 0; row < grid->GetItemCount(); ++row)
            rows.emplace_back(grid->GetItemText(row, 0).GetString());
        return rows;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> runs = texts(m_grid), tree = texts(m_tree);
        if (c.earlierLoops)
            c.earlierLoops();
        m_session.Script().ExpectMessageBox(CatalogueLock::Message(m_home.Path()));
        c.refill();
        m_session.Pump();
        EXPECT_TRUE(lock.has_value());
        lock.reset();
        EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
        EXPECT_EQ(texts(m_grid), runs);
        EXPECT_EQ(texts(m_tree), tree);
        EXPECT_EQ(StateOf(ID_SHOW_HIDDEN_RUNS).checked, 0);
    }
    trov::test::SavePngWhenAsked(m_session, m_main->m_hWnd, "run_manager_after_locked_refills");
    Sql("DELETE FROM TAB_RUN WHERE CODICE_RUN = 102");
    ClickTreeRow("Show all");
    EXPECT_EQ(m_grid->GetItemCount(), 2);
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());
}

// A click on a tree row whose refill the database refuses: the grid keeps the runs of the choice
// before, so the tree's highlight and the store's choice go back to that one, and a right click
// that would change the choice offers no menu; once free, a right click shows its runs first.
TEST_F(RunManagerView, ARefusedRefillLeavesTheTreeAndTheStoreOnTheRunsTheGridShows)
{
    Open("[Selection]\nStyle=2\n[Histo]\nPeriod=19\n[Custom]\nSelection=7\n");
    const auto texts = [](CXSuperGridCtrl* grid) {
        std::vector<std::string> rows;
        for (int row = 0; row < grid->GetItemCount(); ++row)
            rows.emplace_back(grid->GetItemText(row, 0).GetString());
        return rows;
    };
    const auto highlighted = [&] {
        std::vector<std::string> rows;
        for (int row = m_tree->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_tree->GetNextItem(row, LVNI_SELECTED))
            rows.emplace_back(m_tree->GetItemText(row, 0).GetString());
        return rows;
    };
    const auto expectFastRunsShown = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
        EXPECT_EQ(m_grid->GetItemCount(), 3);
        EXPECT_EQ(m_tree->GetCurrentItem(), TreeItem("Fast runs"));
        EXPECT_EQ(highlighted(), std::vector<std::string>({"Fast runs"}));
        EXPECT_EQ(CSelezionePersonale::GetStyle(), SELECTION_CUSTOM);
        EXPECT_EQ(CSelezionePersonale::GetCustomSelection(), 7);
        EXPECT_EQ(CSelezionePersonale::GetPeriod(), PERIOD_PAST_WEEK);
        EXPECT_EQ(Stored("Selection", "Style"), "2");
        EXPECT_EQ(Stored("Custom", "Selection"), "7");
        EXPECT_EQ(Stored("Histo", "Period"), "19");
    };
    expectFastRunsShown("the first fill");
    const std::vector<std::string> runs = texts(m_grid);

    std::optional<CatalogueLock> lock(std::in_place, m_home / "DATABASE/DrkTest_DB_200run.db");
    m_session.Script().ExpectMessageBox(CatalogueLock::Message(m_home.Path()));
    ClickTreeRow("Historical");
    m_session.Pump();
    expectFastRunsShown("a click");
    EXPECT_EQ(texts(m_grid), runs);
    trov::test::SavePngWhenAsked(m_session, m_main->m_hWnd, "run_manager_after_refused_click");

    const auto rightClick = [&](const char* text) {
        CTreeItem* item = TreeItem(text);
        ASSERT_NE(item, nullptr) << text;
        CRect row;
        m_tree->GetItemRect(m_tree->GetItemIndex(item), &row, LVIR_LABEL);
        m_session.MouseDown(m_tree->m_hWnd, row.CenterPoint(), platform::headless::TestSession::Button::Right);
        m_session.MouseUp(m_tree->m_hWnd, row.CenterPoint(), platform::headless::TestSession::Button::Right);
        m_session.Pump();
    };
    m_session.Script().ExpectMessageBox(CatalogueLock::Message(m_home.Path()));
    rightClick("Personal Selections");
    EXPECT_EQ(m_session.Shown().back().kind, platform::ui::ModalKind::MessageBox) << "no menu after the box";
    expectFastRunsShown("a right click");

    lock.reset();
    m_session.Script().ExpectPopupMenu().Answer(0);
    rightClick("Historical");
    EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
    EXPECT_EQ(m_session.Shown().back().kind, platform::ui::ModalKind::PopupMenu);
    EXPECT_EQ(m_grid->GetItemCount(), 0) << "the grid shows the chosen period's runs";
    EXPECT_EQ(m_tree->GetCurrentItem(), TreeItem("Historical"));
    EXPECT_EQ(Stored("Selection", "Style"), "1");
    EXPECT_EQ(Stored("Histo", "Period"), "16");
}

// With the catalogue held by another program, each command of the run manager tells it once: its
// own reading of the catalogue ends it with the open's message; an import's refusal is that
// message too, and the refill after it tells nothing more; an unload from the analysis view gives
// its own box, and the run manager's refill after it none, though its rows show the run unloaded.
TEST_F(RunManagerView, OneFailureOneBoxWhileTheCatalogueIsHeld)
{
    for (const char* file : {"a.drk", "b.drk", "c.drk"})
        m_home.Folder().WriteFile(file, AsText(BuildRunFile(TestRunFile({{.id = 1}}))));
    m_home.Folder().WriteFile("new.drk", AsText(BuildRunFile(TestRunFile({{.id = 1}}))));
    Sql("UPDATE TAB_PROVE SET PATH_FILE = '" + m_home.Path() + "/' WHERE CODICE_PROVA IN (1, 2, 3)");
    Open(SHOW_ALL);
    const auto rowOfRun = [&](int code) {
        for (int row = 0; row < m_grid->GetItemCount(); ++row)
            if (RunCodeOfRow(row) == code)
                return row;
        ADD_FAILURE() << "no row of run " << code;
        return 0;
    };
    SelectRows({rowOfRun(101)});
    m_view->SendMessage(WM_COMMAND, ID_DATA_LOAD);
    m_session.Pump();
    ASSERT_EQ(m_doc->GetOpenRunCount(), 1);
    m_doc->GetLoadedFile(0)->SetModified(1);
    ASSERT_EQ(m_grid->GetItemIcon(m_grid->GetTreeItem(rowOfRun(101))), CXSuperGridCtrlProveRun::ICON_SHOWN_LOADED);

    CatalogueLock lock(m_home / "DATABASE/DrkTest_DB_200run.db");
    const std::string held = CatalogueLock::Message(m_home.Path());
    const auto boxesOf = [&](const std::function<void()>& action) {
        const size_t before = m_session.Shown().size();
        action();
        m_session.Pump();
        std::vector<std::string> boxes;
        for (size_t i = before; i < m_session.Shown().size(); ++i)
            if (m_session.Shown()[i].kind == platform::ui::ModalKind::MessageBox)
                boxes.push_back(m_session.Shown()[i].text);
        EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
        return boxes;
    };
    const struct {
        UINT command;
        int run;  // the selected row's run
    } commands[] = {
        {ID_DATA_LOAD, 102},        {ID_DATA_UNLOAD, 101},  {ID_TEST_REMOVE, 102},
        {ID_HIDE_UNHIDE_RUN, 102},  {ID_TEST_EXPORT, 102},  {ID_SEND_BY_EMAIL, 102},
        {ID_SEND_FILES_TO_MAKER, 102}, {ID_TEST_PROPERTIES, 102},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        const int row = rowOfRun(c.run);
        m_session.Script().ExpectMessageBox(held);
        EXPECT_EQ(boxesOf([&] {
                      SelectRows({row});
                      m_view->SendMessage(WM_COMMAND, c.command);
                  }),
                  std::vector<std::string>({held}));
    }
    EXPECT_EQ(m_doc->GetOpenRunCount(), 1) << "the run manager's Unload could not find the test";

    m_session.Script().ExpectFileDialog().Choose({m_home / "new.drk"});
    m_session.Script().ExpectMessageBox(held);
    EXPECT_EQ(boxesOf([&] { m_view->SendMessage(WM_COMMAND, ID_TEST_IMPORT); }), std::vector<std::string>({held}));

    CView* analysis = nullptr;
    for (POSITION pos = m_doc->GetFirstViewPosition(); pos && !analysis;)
        if (CView* view = m_doc->GetNextView(pos); dynamic_cast<CView_Time*>(view))
            analysis = view;
    ASSERT_NE(analysis, nullptr);
    m_session.Script().ExpectMessageBox("could not record");
    const std::vector<std::string> boxes = boxesOf([&] { analysis->SendMessage(WM_COMMAND, ID_DATA_UNLOAD); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("is saved"), std::string::npos) << boxes[0];
    EXPECT_EQ(m_doc->GetOpenRunCount(), 0);
    EXPECT_EQ(m_grid->GetItemIcon(m_grid->GetTreeItem(rowOfRun(101))), CXSuperGridCtrlProveRun::ICON_SHOWN);
}

TEST_F(RunManagerView, DraggedRunJoinsOnlyASelectionThatAcceptsIt)
{
    Open(SHOW_ALL);
    const int row = 2;
    ASSERT_EQ(RunCodeOfRow(row), 102);
    auto drag = [&](int column, std::initializer_list<const char*> over, const char* dropOn) {
        CRect cell;
        m_grid->GetSubItemRect(row, column, LVIR_LABEL, cell);
        CPoint at = cell.CenterPoint();
        m_session.MouseDown(m_grid->m_hWnd, at);
        // Past the threshold the list reports the drag on the next move.
        m_session.MouseMove(m_grid->m_hWnd, CPoint(at.x, at.y + 8));
        m_session.MouseMove(m_grid->m_hWnd, CPoint(at.x, at.y + 12));
        std::vector<bool> accepted;
        for (const char* text : over) {
            m_session.MouseMove(m_grid->m_hWnd, TreeRowInGrid(text));
            accepted.push_back(m_session.CurrentCursor() == platform::ui::LoadResourceCursor(IDC_CURSOR_DROP_ALLOWED));
            EXPECT_TRUE(accepted.back() ||
                        m_session.CurrentCursor() == platform::ui::LoadResourceCursor(IDC_CURSOR_DROP_REFUSED));
        }
        m_session.MouseUp(m_grid->m_hWnd, TreeRowInGrid(dropOn));
        return accepted;
    };
    // The headings open under the pointer and refuse; "Fast runs" holds 102 already; "Other"
    // takes it.
    EXPECT_EQ(drag(1, {"Personal Selections", "By Selection", "Fast runs", "Other"}, "Other"),
              std::vector<bool>({false, false, false, true}));
    EXPECT_EQ(Stored("CustBySel#00", "selection"), "101,102,201,");
    EXPECT_EQ(Stored("CustBySel#02", "selection"), "102,");

    // A second drag from the same grid: "Fastest" takes 102, which its parent holds. It starts
    // from another cell: a second press on the same spot this soon would be a double click.
    ASSERT_EQ(RunCodeOfRow(row), 102);
    CTreeItem* fastRuns = TreeItem("Fast runs");
    m_tree->Expand(fastRuns, m_tree->GetItemIndex(fastRuns));
    EXPECT_EQ(drag(3, {"Fastest"}, "Fastest"), std::vector<bool>({true}));
    EXPECT_EQ(Stored("CustBySel#01", "selection"), "201,101,102,");
}

// The run manager's view with a parent that asks a question whenever a run grid row is about to
// be selected, as any handler of the selection may.
WNDPROC g_viewProcedure = nullptr;
const char GRID_QUESTION[] = "Open this run?";
LRESULT AskOnRunGridSelection(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (change->hdr.idFrom == IDC_RUN_GRID && change->hdr.code == static_cast<UINT>(LVN_ITEMCHANGING) &&
            (change->uNewState & ~change->uOldState & LVIS_SELECTED))
            AfxMessageBox(GRID_QUESTION, MB_OKCANCEL);
    }
    return CallWindowProc(g_viewProcedure, hwnd, message, wParam, lParam);
}

// A question asked while a click on the run grid is handled ends that press: a move past the drag
// threshold begins no drag, and the button's release over a selection adds no run to it, whether
// the question was answered with the mouse or with a key while the button stayed down.
TEST_F(RunManagerView, AQuestionOnAClickInTheRunGridStartsNoDrag)
{
    Open(SHOW_ALL);
    g_viewProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(m_view->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AskOnRunGridSelection)));
    const auto clickOk = [&](platform::ui::DialogDriver& box) {
        CRect client; // OK is the first of two 75-pixel buttons, 6 apart, centred 12 above the bottom
        ::GetClientRect(box.Window(), &client);
        m_session.Click(box.Window(), CPoint(client.CenterPoint().x - 3 - 75 / 2, client.bottom - 12 - 23 / 2));
    };
    struct Case
    {
        const char* answer;
        int row;
        std::function<void(platform::ui::DialogDriver&)> press;
    };
    for (const char* heading : {"Personal Selections", "By Selection"}) {
        CTreeItem* item = TreeItem(heading);
        ASSERT_NE(item, nullptr) << heading;
        m_tree->Expand(item, m_tree->GetItemIndex(item));
    }
    const Case cases[] = {
        {"OK clicked", 2, clickOk},
        {"Return, the button still down", 1, [&](platform::ui::DialogDriver&) { m_session.Key(VK_RETURN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        m_session.Advance(1000); // no double click with the press before
        CRect cell;
        m_grid->GetSubItemRect(c.row, 1, LVIR_LABEL, cell);
        const CPoint at = cell.CenterPoint();
        m_session.Script().ExpectMessageBox(GRID_QUESTION).Do([&](platform::ui::DialogDriver& box) {
            trov::test::SavePngWhenAsked(m_session, box.Window(), "run_grid_question_on_click");
            c.press(box);
        });
        m_session.MouseDown(m_grid->m_hWnd, at);
        m_session.MouseMove(m_grid->m_hWnd, CPoint(at.x, at.y + 12));
        m_session.MouseMove(m_grid->m_hWnd, TreeRowInGrid("Other"));
        EXPECT_NE(::GetCapture(), m_grid->m_hWnd);
        EXPECT_NE(m_session.CurrentCursor(), platform::ui::LoadResourceCursor(IDC_CURSOR_DROP_ALLOWED));
        m_session.MouseUp(m_grid->m_hWnd, TreeRowInGrid("Other"));
        EXPECT_EQ(m_grid->GetNextItem(-1, LVNI_SELECTED), c.row) << "the click still selects its run";
        EXPECT_EQ(Stored("CustBySel#02", "selection"), "");
    }
    trov::test::SavePngWhenAsked(m_session, m_main->m_hWnd, "run_manager_after_question_on_click");
    ::SetWindowLongPtr(m_view->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProcedure));
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

} // namespace
} // namespace trov::test
