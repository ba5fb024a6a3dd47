// The start-up update from tuning-log export files in a temporary program home: accepted values
// that differ reach the run file and the run's row, the export file goes; files whose run or run
// file cannot be found stay, and a run file that does not open is reported.

#include "app/CVelloranApp.h"
#include "platform/display/TestSession.h"
#include "runfile/CDRK.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using trov::test::SqliteClientQuery;

namespace {

class TuneLedgerUpdate : public ::testing::Test
{
protected:
    // Run file Pass.drk belongs to test 4, with row 7 as its run 2 (MAX_TEMP2 55) and row 8 as its
    // run 5. Test 5 names Gone.drk, which never exists. The rows go in through a separate client
    // before theApp opens the database.
    void SetUp() override
    {
        std::filesystem::create_directories(m_home / "DATA");
        m_home.Folder().WriteFile("DATA/Pass.drk", trov::test::AsText(trov::test::BuildRunFile(trov::test::SampleRunFile(600))));
        Sql("INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES (4, 'Test', 'Pass.drk', '" +
            m_home.Path() + "/DATA/'), (5, 'Gone', 'Gone.drk', '" + m_home.Path() + "/DATA/');"
            "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, MAX_TEMP2) VALUES (7, 4, 2, 55), (8, 4, 5, 0), "
            "(9, 5, 1, 0);");
        CString error;
        ASSERT_TRUE(theApp.OpenTestDatabase(error)) << error.GetString();
    }
    // Closes the test database SetUp opened, so the next test starts without a connection.
    void TearDown() override { theApp.CloseTestDatabase(); }

    // Runs SQL on the home's test database file; the result rows come back as text, fields joined
    // by '|'.
    std::string Sql(const std::string& sql) { return SqliteClientQuery(m_home / "DATABASE/DrkTest_DB_200run.db", sql); }
    // Export files go in the home's root, each beginning with the [TuneLedger] section header.
    void Export(const std::string& name, const std::string& lines)
    {
        m_home.Folder().WriteFile(name, "[TuneLedger]\r\n" + lines);
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_home / name); }

    trov::test::TempProgramHome m_home;
    // Headless session that records every message box; the tests expect none unless scripted.
    platform::headless::TestSession m_session;
};

// Export a names row 7, which is run 2 of Pass.drk, so its values land in run record 1 of the
// file.
TEST_F(TuneLedgerUpdate, ChangedValuesReachTheRunFileAndTheRow)
{
    Export("TuneLedgerexport_a.txt", "CODICE_RUN=7\r\nNOME_RUN=Final\r\nTIME_1320=7.1234\r\nTIME_REACTION=-0.05\r\n"
                                     "MAX_RPM=9000\r\nMAX_TEMP2=9999\r\nLANE=1\r\nNOTE_WEATHER=Windy\r\n"
                                     "SHIFT_RPM_VALUE=5000\r\nRPM_121_TIME=1.5\r\n");
    Export("TuneLedgerexport_b.txt", "CODICE_RUN=8\r\nMAX_RPM=1\r\n");  // no run 5 in the file
    Export("TuneLedgerexport_c.txt", "CODICE_RUN=99\r\nMAX_RPM=1\r\n"); // no such row
    Export("TuneLedgerexport_d.txt", "MAX_RPM=1\r\n");                  // no run code

    theApp.UpdateFromTuneLedger();

    EXPECT_FALSE(Exists("TuneLedgerexport_a.txt"));
    EXPECT_TRUE(Exists("TuneLedgerexport_b.txt"));
    EXPECT_TRUE(Exists("TuneLedgerexport_c.txt"));
    EXPECT_TRUE(Exists("TuneLedgerexport_d.txt"));
    // Exports b, c and d stay without any message being shown.
    EXPECT_TRUE(m_session.Shown().empty());

    CDRK file(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_EQ(file.OpenRunFile((m_home.Path() + "/DATA/Pass.drk").c_str(), 1, 1, 0, &result, 4, 0, 0), 1);
    const DRK_RUN* run = file.GetRunRecord(1);
    ASSERT_NE(run, nullptr);
    EXPECT_STREQ(run->runName, "Final");
    // TIME_1320=7.1234 is kept twice, as 7123 thousandths and 71234 ten-thousandths;
    // TIME_REACTION=-0.05 gives -50 and -500.
    EXPECT_EQ(int32_t{run->time1320}, 7123);
    EXPECT_EQ(int32_t{run->timeNew1320}, 71234);
    EXPECT_EQ(int32_t{run->timeReaction}, -50);
    EXPECT_EQ(int32_t{run->timeNewReaction}, -500);
    EXPECT_EQ(float{run->maxRpm}, 9000.0f);
    EXPECT_EQ(BYTE{run->lane}, 1);
    EXPECT_STREQ(run->noteWeather, "Windy");
    EXPECT_EQ(float{run->shiftRpmValue}, 0.0f); // the run computes it: only the row takes it
    // Record 0, the file's other run, is left as it was.
    EXPECT_STREQ(file.GetRunRecord(0)->runName, "First pass");

    // MAX_TEMP2 keeps its 55.0 although the export gave 9999. RPM_121_TIME=1.5 becomes 1500 and
    // 15000.
    EXPECT_EQ(Sql("SELECT NOME_RUN, TIME_1320, TIMENEW_1320, TIME_REACTION, TIMENEW_REACTION, MAX_RPM, MAX_TEMP2, LANE, "
                  "NOTE_WEATHER, SHIFT_RPM_VALUE, RPM_121_TIME, TIMENEW_RPM_121_TIME FROM TAB_RUN WHERE CODICE_RUN = 7;"),
              "Final|7123|71234|-50|-500|9000.0|55.0|1|Windy|5000.0|1500|15000");
    // Only row 7 got a nonzero MAX_RPM: the exports left in place changed no row.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN WHERE MAX_RPM <> 0;"), "1");
}

// Row 9 belongs to test 5, whose Gone.drk is missing, so the update reports it in one box answered
// with IDOK.
TEST_F(TuneLedgerUpdate, RunFileThatDoesNotOpenIsReportedAndTheExportStays)
{
    Export("TuneLedgerexport_x.txt", "CODICE_RUN=9\r\nMAX_RPM=1\r\n");
    m_session.Script().ExpectMessageBox("").Answer(IDOK);
    theApp.UpdateFromTuneLedger();
    EXPECT_TRUE(Exists("TuneLedgerexport_x.txt"));
    ASSERT_EQ(m_session.Shown().size(), 1u);
    EXPECT_FALSE(m_session.Shown()[0].text.empty());
    EXPECT_TRUE(m_session.Script().Failures().empty());
    // No row took MAX_RPM=1, so the failed export changed nothing.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN WHERE MAX_RPM = 1;"), "0");
}

} // namespace
