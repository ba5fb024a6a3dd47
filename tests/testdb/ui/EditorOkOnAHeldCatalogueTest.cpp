// An editor's OK while another program holds the test database, with the run manager open as the
// program has it: the statements that meet the lock are counted (each one would wait out the
// busy timeout before its refusal), and one OK meets it once.

#include "app/ui/CVelloranDoc.h"
#include "platform/core/CTime.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "testdb/CDBFileDRKDragster.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/app/ui/DocumentFixture.h"
#include "tests/support/PngOnRequest.h"
#include "tests/testdb/ui/CatalogueLock.h"
#include "tests/testdb/ui/SelectionFixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

const char SHOW_ALL[] = "[Selection]\nStyle=0\n[Champ_Track]\nChampionship=-2\nTrack=-2\n[Custom]\n";

class EditorOkOnAHeldCatalogue : public SelectionTest
{
protected:
    // Test 1's file "a.drk" (run 101 is its run 1) in the home, loaded from the run manager.
    void SetUp() override
    {
        m_home.Folder().WriteFile("a.drk", AsText(BuildRunFile(TestRunFile({{.id = 1}}))));
        Sql("UPDATE TAB_PROVE SET PATH_FILE = '" + m_home.Path() + "/' WHERE CODICE_PROVA = 1");
        WriteSelections(SHOW_ALL);
        m_doc = OpenRunManager(m_template, m_main);
        ASSERT_NE(m_doc, nullptr);
        m_session.Pump();
        ASSERT_NE(theApp.m_pViewFormPrincipale, nullptr);
        m_grid = theApp.m_pViewFormPrincipale->GetRunGrid();
        m_doc->LoadDrkFile(CString((m_home / "a.drk").c_str()), 1, FALSE, TRUE);
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        m_run = m_doc->GetLoadedFile(0)->GetRuns()->GetAt(0);
        CountLockWaits();
    }
    ~EditorOkOnAHeldCatalogue() override { CloseRunManager(m_main); }

    // Every statement of the program's connection that meets another program's lock is counted
    // once (SQLite calls the busy handler first with 0 for each wait), and refused at once: the
    // busy timeout would refuse it after its wait all the same.
    void CountLockWaits()
    {
        auto* database = dynamic_cast<CDatabase*>(theApp.GetTestDatabase());
        ASSERT_NE(database, nullptr);
        sqlite3_busy_handler(
            database->GetHandle(),
            [](void* waits, int previousCalls) {
                if (previousCalls == 0)
                    ++*static_cast<int*>(waits);
                return 0;
            },
            &m_lockWaits);
    }

    std::vector<std::string> GridTexts() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < m_grid->GetItemCount(); ++row)
            rows.emplace_back(m_grid->GetItemText(row, 0).GetString());
        return rows;
    }

    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_main = nullptr;
    CVelloranDoc* m_doc = nullptr;
    CXSuperGridCtrlProveRun* m_grid = nullptr;
    CDRKRun* m_run = nullptr;
    int m_lockWaits = 0;
};

// Each editor's OK with a changed field while the catalogue is held: its own lookup meets the
// lock, and nothing after it asks again (the run manager's grid is not refilled, as the rows did
// not change); one box tells it, and the run record holds what was typed. A Cancel, and an OK
// that changes nothing, ask the database nothing and show no box.
TEST_F(EditorOkOnAHeldCatalogue, OneOkMeetsTheHeldDatabaseOnce)
{
    using EditOperation = int (CVelloranDoc::*)(CDRKRun*, int);
    const struct
    {
        const char* name;
        EditOperation edit;
        int dialogId;
        std::function<void(DialogDriver&)> change;
        std::function<bool(const DRK_RUN&)> kept;
    } CASES[] = {
        {"weather", &CVelloranDoc::EditWeatherCondition, IDD_WEATHER_CONDITION,
         [](DialogDriver& d) { d.SetText(IDC_WC_TEMP_AIR, "81"); },
         [](const DRK_RUN& r) { return r.tempAir == 81.0f; }},
        {"run performance", &CVelloranDoc::EditRunPerformance, IDD_RUN_PERFORMANCE,
         [](DialogDriver& d) { d.SetText(IDC_RP_TIME_1320, "7.25"); },
         [](const DRK_RUN& r) { return r.timeNew1320 == 72500; }},
        {"general information", &CVelloranDoc::EditGeneralInfo, IDD_GENERAL_INFO,
         [](DialogDriver& d) { d.SetText(IDC_GI_DRIVE_TEETH, "14"); },
         [](const DRK_RUN& r) { return r.driveNumber == 14; }},
        {"tach readings", &CVelloranDoc::EditTachReadings, IDD_TACH_READINGS,
         [](DialogDriver& d) { d.SetText(IDC_TR_MAX_RPM, "25000"); },
         [](const DRK_RUN& r) { return r.maxRpm == 25000.0f; }},
    };
    const std::vector<std::string> grid = GridTexts();
    // A run just after midnight: the run-performance editor shows its time of day as "12:30 AM",
    // and reads that text back at the OK.
    m_run->GetRecord()->dateTime = CTime(2009, 7, 31, 0, 30, 0).GetTime();
    CatalogueLock lock(m_home / "DATABASE/DrkTest_DB_200run.db");
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        for (const bool ok : {false, true}) {
            const DRK_RUN unchanged = *m_run->GetRecord();
            SCOPED_TRACE(ok ? "OK of nothing changed" : "Cancel");
            m_lockWaits = 0;
            const size_t shownBefore = m_session.Shown().size();
            m_session.Script().ExpectDialog(c.dialogId, [ok](DialogDriver& d) { ok ? d.Ok() : d.Cancel(); });
            EXPECT_EQ((m_doc->*c.edit)(m_run, -1), ok ? 1 : 2);
            m_session.Pump();
            EXPECT_EQ(m_lockWaits, 0);
            EXPECT_EQ(m_session.Shown().size(), shownBefore + 1) << "the editor alone";
            EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
            EXPECT_EQ(std::memcmp(m_run->GetRecord(), &unchanged, sizeof unchanged), 0)
                << "the run record changed";
        }
        m_lockWaits = 0;
        const size_t shownBefore = m_session.Shown().size();
        m_session.Script().ExpectDialog(c.dialogId, [&](DialogDriver& d) {
            c.change(d);
            d.Ok();
        });
        m_session.Script().ExpectMessageBox("Another program is using this database.");
        EXPECT_EQ((m_doc->*c.edit)(m_run, -1), 1);
        m_session.Pump();
        EXPECT_EQ(m_lockWaits, 1);
        EXPECT_EQ(m_session.Shown().size(), shownBefore + 2) << "the editor, then one box";
        EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
        EXPECT_TRUE(c.kept(*m_run->GetRecord()));
        EXPECT_EQ(GridTexts(), grid);
    }
    SavePngWhenAsked(m_session, m_main->m_hWnd, "run_manager_after_held_editor_oks");
}

// With the catalogue free, an OK that changes the run's row still refills the run manager's grid.
TEST_F(EditorOkOnAHeldCatalogue, AnOkTheDatabaseTakesRefillsTheRunManager)
{
    m_session.Script().ExpectDialog(IDD_GENERAL_INFO, [](DialogDriver& d) {
        d.SetText(IDC_GI_RUN_NAME, "Renamed");
        d.Ok();
    });
    EXPECT_EQ(m_doc->EditGeneralInfo(m_run, -1), 1);
    m_session.Pump();
    EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>());
    EXPECT_EQ(m_lockWaits, 0);
    const std::vector<std::string> rows = GridTexts();
    EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                           [](const std::string& row) { return row.rfind("Renamed", 0) == 0; }),
              rows.end())
        << ::testing::PrintToString(rows);
}

} // namespace
} // namespace trov::test
