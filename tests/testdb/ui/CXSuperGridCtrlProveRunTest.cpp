// The run grid: what a fill lists and how, the repair of tests without run rows, the selection's
// enabling, the mouse and keys, and hiding runs.

#include "tests/testdb/ui/RunGridFixture.h"

#include "platform/ui/controls/ControlDefs.h"
#include "runfile/CDRK.h"
#include "runfile/StoredText.h"
#include "tests/support/PngOnRequest.h"

#include <algorithm>

namespace {

using namespace trov::test;

// Adds nothing to RunGridTest, so every test here uses that fixture's setup, its grid and its
// helpers.
class RunGrid : public RunGridTest
{
};

TEST_F(RunGrid, FillListsAdmittedRunsNewestTestFirstWithTheirTexts)
{
    const int first = AddTest("Monday", "/data/one/a.drk", 5);
    const int second = AddTest("Tuesday", "/data/two/b.drk", 6);
    AddRun(first, 1, "Warm up", 0, CTime(2010, 6, 1, 14, 30, 0).GetTime());
    AddRun(first, 2, "Hidden", 1);
    AddRun(second, 7, "Old", 0, CTime(2002, 12, 31, 23, 0, 0).GetTime());
    // The newer test's runs come first: "Old" of Tuesday (test 6) is listed above "Warm up" of
    // Monday (test 5), even though its run is older.
    m_grid->FillRunList();
    // The cells are joined with '|'. The expected rows show the 2002 time giving an empty date
    // cell, while the 2010 time is formatted. The path is split into folder and file name.
    const std::vector<std::string> expected = {
        "Old (Tuesday)||0.4321|7.1234|Time Trial|note Old|/data/two/|b.drk",
        "Warm up (Monday)|Tue 06 01 10 - 02:30 PM|0.4321|7.1234|Time Trial|note Warm up|/data/one/|a.drk",
    };
    EXPECT_EQ(Rows(), expected);
    // A fill selects the first row.
    EXPECT_EQ(m_grid->GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(IconOfRow(0), CXSuperGridCtrlProveRun::ICON_SHOWN);

    // Hidden runs come back with their own icon when shown; the quarter mile takes its own time.
    theApp.WriteRaceLengthType(RACE_LENGTH_QUARTER_MILE);
    // No FillRunList follows: showing hidden runs refills on its own, and the hidden run appears
    // as the third row.
    m_grid->SetShowHidden(TRUE);
    ASSERT_EQ(Rows().size(), 3u);
    // The hidden run was added without a time, and its date cell is expected to be
    // CTime(1500000000) in this format.
    EXPECT_EQ(Rows()[2], "Hidden (Monday)|" + std::string(CTime(1500000000).Format("%a %m %d %y - %I:%M %p")) +
                             "|0.4321|11.1111|Time Trial|note Hidden|/data/one/|a.drk");
    EXPECT_EQ(IconOfRow(2), CXSuperGridCtrlProveRun::ICON_HIDDEN);
    // Puts the eighth mile back so the next fill's times match the first expectation.
    theApp.WriteRaceLengthType(RACE_LENGTH_EIGHTH_MILE);

    // The championship filter of the selection store keeps one test.
    CSelezionePersonale::SetChampionship(5);
    m_grid->FillRunList();
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0].substr(0, 16), "Warm up (Monday)");
}

TEST_F(RunGrid, EmptyTablesGiveAnEmptyGridAndColumnsFitTheirHeaders)
{
    m_grid->FillRunList();
    EXPECT_EQ(m_grid->GetItemCount(), 0);
    EXPECT_EQ(m_grid->GetSelectedRuns(), 0);
    // With no rows there is no selection, so there is nothing to load.
    EXPECT_FALSE(m_grid->CanLoadSelection());
    // A header click leaves the rows as they are.
    const int test = AddTest("Day", "/data/a.drk");
    // The runs are added out of number order, to show that a header click does not sort them
    // either way.
    AddRun(test, 2, "B");
    AddRun(test, 1, "A");
    m_grid->FillRunList();
    const std::vector<std::string> before = Rows();
    // The column click is sent to the main window as a WM_NOTIFY from the grid, which is the path
    // a real click takes.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = m_grid->GetSafeHwnd();
    click.hdr.idFrom = 1451;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 0;
    m_main->SendMessage(WM_NOTIFY, 1451, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Rows(), before);
    // Each column must be wider than its own header text, so no header is clipped.
    for (int column = 0; column < CXSuperGridCtrlProveRun::COLUMN_COUNT; ++column) {
        LVCOLUMN info{};
        char header[64] = {};
        info.mask = LVCF_TEXT;
        info.pszText = header;
        info.cchTextMax = sizeof header;
        m_grid->GetColumn(column, &info);
        EXPECT_GT(m_grid->GetColumnWidth(column), m_grid->GetStringWidth(header)) << header;
    }
}

TEST_F(RunGrid, TestWithoutRunRowsGetsThemFromItsFileAllListedAtOnce)
{
    // The file holds three runs without names, and the test has no TAB_RUN rows, so the fill must
    // build them from the file.
    const CString path = WriteUnnamedRuns("unnamed.drk");
    AddTest("Repaired", path);
    m_grid->FillRunList();
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // A repaired run is named "Run N - " followed by its time, then the test's name.
    EXPECT_EQ(rows[0].substr(0, rows[0].find('|')), "Run 1 - 7.1233 (Repaired)");
    EXPECT_EQ(rows[2].substr(0, rows[2].find('|')), "Run 3 - 7.1234 (Repaired)");
    // Each built row gets length 660, is not hidden, gets the file's three speeds, and gets the
    // default run comment.
    EXPECT_EQ(Sql("SELECT NUMERO_RUN, LUNGHEZZA_GARA, NASCOSTO, SPEED_0330, SPEED_0660, SPEED_1320, NOTE_RUN "
                  "FROM TAB_RUN ORDER BY NUMERO_RUN"),
              "1|660|0|50.5|80.25|99.75|Insert here your run comments.\n"
              "2|660|0|50.5|80.25|99.75|Insert here your run comments.\n"
              "3|660|0|50.5|80.25|99.75|Insert here your run comments.");

    // The defaults were written into the file, and a second fill finds the rows.
    CDRK reopened(nullptr, nullptr, 8);
    int result = 0;
    ASSERT_TRUE(reopened.OpenRunFile(path, 1, 1, 0, &result, 4, 0, 0));
    EXPECT_EQ(StoredTextToString(reopened.GetRunRecord(2)->runName), "Run 3 - 7.1234");
    EXPECT_EQ(StoredTextToString(reopened.GetRunRecord(0)->noteSettings), "Insert here your run settings comments.");
    m_grid->FillRunList();
    EXPECT_EQ(Rows(), rows);
    // The second fill finds the rows it wrote, so it neither rebuilds nor duplicates them: the
    // count stays 3.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN"), "3");
}

TEST_F(RunGrid, RepairedRunsStandInTheirTestsPlaceAndEachTestsRunsGoByNumber)
{
    const int older = AddTest("Older", "/data/one/a.drk");
    // "Second" is added before "First", yet the rows come out by run number.
    AddRun(older, 2, "Second");
    AddRun(older, 1, "First");
    AddTest("Repaired", WriteUnnamedRuns("unnamed.drk"));
    const int newer = AddTest("Newer", "/data/two/b.drk");
    AddRun(newer, 1, "Only");
    m_grid->FillRunList();
    std::vector<std::string> names;
    for (const std::string& row : Rows())
        names.push_back(row.substr(0, row.find('|')));
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], "Only (Newer)");
    EXPECT_EQ(names[1], "Run 1 - 7.1233 (Repaired)");
    // Only the prefix is checked, because the middle run's time is not fixed by this test.
    EXPECT_EQ(names[2].substr(0, 8), "Run 2 - ");
    EXPECT_EQ(names[3], "Run 3 - 7.1234 (Repaired)");
    EXPECT_EQ(names[4], "First (Older)");
    EXPECT_EQ(names[5], "Second (Older)");
}

TEST_F(RunGrid, UnreadableFileOfATestWithoutRowsIsPassedOverSilently)
{
    // One test points at a file that is not a run file and one at a file that does not exist.
    // Neither may add rows or show a box.
    m_home.Folder().WriteFile("DATA/broken.drk", "not a run file");
    AddTest("Broken", CString((m_home / "DATA/broken.drk").c_str()));
    AddTest("Missing", CString((m_home / "DATA/missing.drk").c_str()));
    m_grid->FillRunList();
    EXPECT_EQ(m_grid->GetItemCount(), 0);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN"), "0");
    EXPECT_TRUE(m_session.Shown().empty());
}

TEST_F(RunGrid, LoadingAndUnloadingFollowTheSelectionByMouseAndKeys)
{
    // Two files of one run each; the newer test is the first row.
    const CString first = WriteRunFile("first.drk", TestRunFile({{.id = 1}}));
    const CString second = WriteRunFile("second.drk", TestRunFile({{.id = 1}}));
    AddRun(AddTest("First", first), 1, "One");
    AddRun(AddTest("Second", second), 1, "Two");
    m_grid->FillRunList();
    // Both runs are unloaded, so the selection can be loaded but not unloaded.
    SelectRows({0, 1});
    EXPECT_TRUE(m_grid->CanLoadSelection());
    EXPECT_FALSE(m_grid->CanUnloadSelection());
    ::SetFocus(m_grid->GetSafeHwnd());
    m_session.Key(0x2D); // Insert
    m_session.Pump();
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 2);
    m_grid->FillRunList();
    // After the refill, a loaded run shows its own icon.
    EXPECT_EQ(IconOfRow(0), CXSuperGridCtrlProveRun::ICON_SHOWN_LOADED);

    // A mixed selection neither loads nor unloads on a double click.
    m_doc->UnloadDrkFile(m_doc->FindOpenFile(m_home.Path().c_str() + CString("/DATA/"), "second.drk", -1), -1);
    m_grid->FillRunList();
    SelectRows({0, 1});
    EXPECT_FALSE(m_grid->CanLoadSelection());
    EXPECT_FALSE(m_grid->CanUnloadSelection());
    // A double-click notification from the grid, sent the same way as the column click.
    NMHDR doubleClick{m_grid->GetSafeHwnd(), 1451, NM_DBLCLK};
    m_main->SendMessage(WM_NOTIFY, 1451, reinterpret_cast<LPARAM>(&doubleClick));
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 1);
    // On the row of a run that is not loaded it loads it.
    SelectRows({0});
    m_main->SendMessage(WM_NOTIFY, 1451, reinterpret_cast<LPARAM>(&doubleClick));
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 2);
    // The refill makes the rows show both runs as loaded before the Delete.
    m_grid->FillRunList();

    // Delete on loaded runs unloads them.
    SelectRows({0, 1});
    ASSERT_TRUE(m_grid->CanUnloadSelection());
    ::SetFocus(m_grid->GetSafeHwnd());
    // 0x2E is the Delete key. On a selection of loaded runs it unloads them, leaving no open run.
    m_session.Key(0x2E);
    m_session.Pump();
    EXPECT_EQ(m_doc->GetOpenRunCount(), 0);
}

TEST_F(RunGrid, MissingFilesAreReportedOnceAndDeleteOnUnloadedRunsAsksToRemove)
{
    const int test = AddTest("Gone", "/nonexistent/gone.drk");
    AddRun(test, 1, "One");
    AddRun(test, 2, "Two");
    m_grid->FillRunList();
    SelectRows({0, 1});
    // Both runs point at the same missing file, and a single box is expected for the two of them.
    m_session.Script().ExpectMessageBox("Unable to open one or more runs (Run file path or name do not exist).");
    m_grid->LoadSelectedRuns();
    // Delete on unloaded runs asks to remove the file. Cancel must leave both TAB_RUN rows.
    m_session.Script().ExpectDialog(IDD_REMOVE_DRK_FILE, [](platform::ui::DialogDriver& d) { d.Cancel(); });
    ::SetFocus(m_grid->GetSafeHwnd());
    m_session.Key(0x2E);
    m_session.Pump();
    // No failures means each expected box and dialog appeared in that order.
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN"), "2");
}

TEST_F(RunGrid, HidingFlipsTheSelectedRunsAndRefills)
{
    const int test = AddTest("Day", "/data/a.drk");
    const int shown = AddRun(test, 1, "Shown");
    const int hidden = AddRun(test, 2, "Hidden", 1);
    m_grid->SetShowHidden(TRUE);
    SelectRows({0, 1});
    // Each selected run's hidden flag is flipped: the shown run becomes hidden, and the hidden one
    // becomes shown.
    m_grid->ToggleHiddenRuns();
    EXPECT_EQ(Sql("SELECT CODICE_RUN, NASCOSTO FROM TAB_RUN ORDER BY CODICE_RUN"),
              std::to_string(shown) + "|1\n" + std::to_string(hidden) + "|0");
    m_grid->SetShowHidden(FALSE);
    // With hidden runs off, only the formerly hidden run remains.
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(RunGrid, GridLooksRight)
{
    const int test = AddTest("Monday", "/data/one/a.drk");
    AddRun(test, 1, "Warm up", 0, CTime(2010, 6, 1, 14, 30, 0).GetTime());
    AddRun(test, 2, "Hidden", 1);
    m_grid->SetShowHidden(TRUE);
    m_session.Pump();
    // The picture is saved only when the session is asked for it.
    trov::test::SavePngWhenAsked(m_session, m_main->GetSafeHwnd(), "run_grid");
    // The strip's 25 cells are in, and its cyan is drawn as transparent.
    ASSERT_NE(m_grid->GetImageList(LVSIL_SMALL), nullptr);
    EXPECT_EQ(m_grid->GetImageList(LVSIL_SMALL)->GetImageCount(), 25);
    const platform::ui::Image picture = m_session.Capture(m_main->GetSafeHwnd());
    // No captured pixel may have this value, which the comment above names as the strip's
    // transparent colour.
    EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), 0x00FFFFu), 0);
}

} // namespace
