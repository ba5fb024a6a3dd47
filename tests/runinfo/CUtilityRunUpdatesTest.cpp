// Run-information updates: each setter writes its TAB_RUN column(s), read back with the sqlite3
// client, and its run-record bytes, and marks the run file modified; a run missing from the
// database still gets its record written; a failed lookup writes nothing; a row the database
// refuses still gets its record written.

#include "app/CVelloranApp.h"
#include "platform/core/CTime.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRun.h"
#include "runinfo/CUtilityRun.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using trov::test::SqliteClientQuery;

namespace {

// The field is copied out byte by byte with memcpy, so it can be read at any offset whatever its
// alignment. T must match the field's size.
template <class T>
T FieldAt(const DRK_RUN& record, size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const char*>(&record) + offset, sizeof value);
    return value;
}

// The run file holds one run record, as a loaded version-600 file does; the record is returned.
DRK_RUN& HoldOneRunRecord(CDRK& file)
{
    // The version and run count are set before AllocateArrays, so that slot 0 exists for
    // GetRunRecord.
    file.GetHeader().version = DRK_VERSION_600;
    file.GetFileInfo().runCount = 1;
    file.AllocateArrays(FALSE, FALSE);
    DRK_RUN* record = file.GetRunRecord(0);
    *record = MakeFreshRunRecord();
    // The reference points into the file's own array, so it is valid only while that file lives.
    return *record;
}

constexpr int FILE_TYPE_ANALYSIS = 4;

class RunInformationUpdates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The doubled quote is SQL escaping, so the stored file name contains an apostrophe. Row 9
        // has the same run number 2 as row 8 but belongs to test 5, so a lookup must match the
        // test as well as the number.
        Sql("INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES (4, 'Test', 'Run''s.drk', '" +
            m_home.Path() + "/DATA/');"
            "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN) VALUES (7, 4, 1), (8, 4, 2), (9, 5, 2);");
        CString error;
        // The database is opened only after the seed rows are written through the external client.
        ASSERT_TRUE(theApp.OpenTestDatabase(error)) << error.GetString();
        // This path is PATH_FILE followed by NOME_FILE, which ties the run file to test 4.
        m_file.SetFilePath((m_home.Path() + "/DATA/Run's.drk").c_str());
        // Run number 2 of test 4 is row 8, the default row that Row reads.
        m_record.runId = 2;
        m_record.dateTime = CTime(2009, 7, 31, 14, 5, 10).GetTime();
    }
    void TearDown() override { theApp.CloseTestDatabase(); }

    // The checks read through the sqlite3 client, which prints columns separated by "|" and NULL
    // as empty.
    std::string Sql(const std::string& sql) { return SqliteClientQuery(m_home / "DATABASE/DrkTest_DB_200run.db", sql); }
    std::string Row(const std::string& columns, int code = 8)
    {
        return Sql("SELECT " + columns + " FROM TAB_RUN WHERE CODICE_RUN = " + std::to_string(code) + ";");
    }

    // The members are built in declaration order: the temp home first, then the file, its record
    // and the run that wraps the file.
    trov::test::TempProgramHome m_home;
    CDRK m_file{nullptr, nullptr, DRK_DEFAULT_SEGMENTS};
    DRK_RUN& m_record = HoldOneRunRecord(m_file);
    CDRKRun m_run{&m_file, FILE_TYPE_ANALYSIS, RACE_LENGTH_NONE, 0};
};

TEST_F(RunInformationUpdates, EachSetterWritesItsColumnsAndRecordFields)
{
    using Setter = std::function<void(CUtilityRun&, CDRKRun*)>;
    // Both copies of a time: ten-thousandths, and milliseconds truncated toward zero.
    const struct { const char* name; Setter set; const char* columns; size_t msAt; size_t newAt; int32_t ms; int32_t time; } times[] = {
        {"660", [](CUtilityRun& u, CDRKRun* r) { u.SetTime0660(r, 71234); }, "TIME_0660, TIMENEW_0660", offsetof(DRK_RUN, time0660), offsetof(DRK_RUN, timeNew0660), 7123, 71234},
        {"500", [](CUtilityRun& u, CDRKRun* r) { u.SetTime0500(r, 51234); }, "TIME_0660, TIMENEW_0660", offsetof(DRK_RUN, time0660), offsetof(DRK_RUN, timeNew0660), 5123, 51234},
        {"150m", [](CUtilityRun& u, CDRKRun* r) { u.SetTime150m(r, 41239); }, "TIME_0660, TIMENEW_0660", offsetof(DRK_RUN, time0660), offsetof(DRK_RUN, timeNew0660), 4123, 41239},
        {"reaction", [](CUtilityRun& u, CDRKRun* r) { u.SetTimeReaction(r, -503); }, "TIME_REACTION, TIMENEW_REACTION", offsetof(DRK_RUN, timeReaction), offsetof(DRK_RUN, timeNewReaction), -50, -503},
        {"dial-in", [](CUtilityRun& u, CDRKRun* r) { u.SetTimeDialIn(r, 80000); }, "TIME_DIAL_IN, TIMENEW_DIAL_IN", offsetof(DRK_RUN, timeDialIn), offsetof(DRK_RUN, timeNewDialIn), 8000, 80000},
        {"60", [](CUtilityRun& u, CDRKRun* r) { u.SetTime0060(r, 12349); }, "TIME_0060, TIMENEW_0060", offsetof(DRK_RUN, time0060), offsetof(DRK_RUN, timeNew0060), 1234, 12349},
        {"330", [](CUtilityRun& u, CDRKRun* r) { u.SetTime0330(r, 33333); }, "TIME_0330, TIMENEW_0330", offsetof(DRK_RUN, time0330), offsetof(DRK_RUN, timeNew0330), 3333, 33333},
        {"1000", [](CUtilityRun& u, CDRKRun* r) { u.SetTime1000(r, 10001); }, "TIME_1000, TIMENEW_1000", offsetof(DRK_RUN, time1000), offsetof(DRK_RUN, timeNew1000), 1000, 10001},
        {"1320", [](CUtilityRun& u, CDRKRun* r) { u.SetTime1320(r, 99999); }, "TIME_1320, TIMENEW_1320", offsetof(DRK_RUN, time1320), offsetof(DRK_RUN, timeNew1320), 9999, 99999},
    };
    CUtilityRun update;
    for (const auto& c : times) {
        // The flag is cleared before each setter, so every row proves that its own setter marked
        // the file modified.
        m_file.SetModified(0);
        c.set(update, &m_run);
        EXPECT_EQ(Row(c.columns), std::to_string(c.ms) + "|" + std::to_string(c.time)) << c.name;
        EXPECT_EQ(FieldAt<int32_t>(m_record, c.msAt), c.ms) << c.name;
        EXPECT_EQ(FieldAt<int32_t>(m_record, c.newAt), c.time) << c.name;
        EXPECT_EQ(m_file.IsModified(), 1) << c.name;
    }

    // The NOME_RUN column keeps all 45 characters, but the record keeps only 39. A weather
    // condition of 200, which the parser would refuse, is written as given.
    const struct { const char* name; Setter set; const char* column; const char* row; std::function<bool()> recordOk; } fields[] = {
        {"speed 660", [](CUtilityRun& u, CDRKRun* r) { u.SetSpeed150m(r, 96.5f); }, "SPEED_0660", "96.5", [&] { return m_record.speed0660 == 96.5f; }},
        {"max rpm", [](CUtilityRun& u, CDRKRun* r) { u.SetMaxRpm(r, 8000.25f); }, "MAX_RPM", "8000.25", [&] { return m_record.maxRpm == 8000.25f; }},
        {"wheel", [](CUtilityRun& u, CDRKRun* r) { u.SetWheelCirc(r, 1524.0f); }, "WHEEL_CIRC", "1524.0", [&] { return m_record.wheelCirc == 1524.0f; }},
        {"driven", [](CUtilityRun& u, CDRKRun* r) { u.SetDrivenNumber(r, 321); }, "DRIVEN_NUMBER", "321", [&] { return m_record.drivenNumber == 321; }},
        {"lane", [](CUtilityRun& u, CDRKRun* r) { u.SetLane(r, 1); }, "LANE", "1", [&] { return m_record.lane == 1; }},
        {"sky", [](CUtilityRun& u, CDRKRun* r) { u.SetWeatherCondition(r, 200); }, "WEATHER_CONDITION", "200", [&] { return m_record.weatherCondition == 200; }},
        {"wind", [](CUtilityRun& u, CDRKRun* r) { u.SetWindDirection(r, -45); }, "WIND_DIRECTION", "-45", [&] { return m_record.windDirection == -45; }},
        {"dew point", [](CUtilityRun& u, CDRKRun* r) { u.SetDewPoint(r, -3.5f); }, "DEW_POINT", "-3.5", [&] { return m_record.dewPoint == -3.5f; }},
        {"name", [](CUtilityRun& u, CDRKRun* r) { u.SetRunName(r, CString(std::string(45, 'n').c_str())); }, "NOME_RUN", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", [&] { return std::string(m_record.runName) == std::string(39, 'n'); }},
    };
    for (const auto& c : fields) {
        m_file.SetModified(0);
        c.set(update, &m_run);
        EXPECT_EQ(Row(c.column), c.row) << c.name;
        EXPECT_TRUE(c.recordOk()) << c.name;
        EXPECT_EQ(m_file.IsModified(), 1) << c.name;
    }
    // Only the run's own row changed.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN WHERE MAX_RPM <> 0;"), "1");
}

TEST_F(RunInformationUpdates, DateAndTimeOfDayReplaceTheirOwnPart)
{
    CUtilityRun update;
    // Only the date is taken from the argument, and the record keeps its 14:05:10.
    update.SetRunDate(&m_run, CTime(2009, 3, 15, 0, 0, 0).GetTime());
    EXPECT_EQ(int64_t{m_record.dateTime}, CTime(2009, 3, 15, 14, 5, 10).GetTime());
    EXPECT_EQ(Row("DATE_TIME"), std::to_string(int64_t{m_record.dateTime}));
    // The record is reset because the first call moved its date.
    m_record.dateTime = CTime(2009, 7, 31, 14, 5, 10).GetTime();
    // Only 9:30:00 is taken from the 2001 argument, and the record keeps its 2009 date.
    update.SetRunTimeOfDay(&m_run, CTime(2001, 1, 1, 9, 30, 0).GetTime());
    EXPECT_EQ(int64_t{m_record.dateTime}, CTime(2009, 7, 31, 9, 30, 0).GetTime());
    EXPECT_EQ(Row("DATE_TIME"), std::to_string(int64_t{m_record.dateTime}));
}

TEST_F(RunInformationUpdates, RunMissingFromTheDatabaseStillGetsItsRecord)
{
    // With no row to update, the record and the modified flag still change, but no row's MAX_RPM
    // does.
    m_record.runId = 3; // the test is known, this run is not
    CUtilityRun update;
    update.SetMaxRpm(&m_run, 7000.0f);
    EXPECT_EQ(float{m_record.maxRpm}, 7000.0f);
    EXPECT_EQ(m_file.IsModified(), 1);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN WHERE MAX_RPM <> 0;"), "0");

    CDRK unknown(nullptr, nullptr, DRK_DEFAULT_SEGMENTS); // a run file the database does not know
    DRK_RUN& unknownRecord = HoldOneRunRecord(unknown);
    CDRKRun unknownRun(&unknown, FILE_TYPE_ANALYSIS, RACE_LENGTH_NONE, 0);
    // Other.drk matches no PATH_FILE and NOME_FILE pair, so run 2 of this file does not reach row
    // 8.
    unknown.SetFilePath((m_home.Path() + "/DATA/Other.drk").c_str());
    unknownRecord.runId = 2;
    update.SetTime1320(&unknownRun, 70000);
    EXPECT_EQ(int32_t{unknownRecord.timeNew1320}, 70000);
    EXPECT_EQ(unknown.IsModified(), 1);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN WHERE TIME_1320 <> 0;"), "0");
}

TEST_F(RunInformationUpdates, WithoutTheDatabaseNothingIsWritten)
{
    // Unlike a missing row, a failed lookup leaves even the record and the modified flag
    // unchanged.
    theApp.CloseTestDatabase();
    CUtilityRun update;
    update.SetMaxRpm(&m_run, 7000.0f);
    EXPECT_EQ(float{m_record.maxRpm}, 0.0f);
    EXPECT_EQ(m_file.IsModified(), 0);
}

// A row the database refuses still gets its value into the record and marks the file modified;
// the refusal is kept for the caller, and the same object's later setters write records only.
TEST_F(RunInformationUpdates, ARefusedRowStillWritesTheRecordAndIsKept)
{
    // The trigger aborts only those updates that change MAX_RPM. IS NOT also compares the NULL
    // that MAX_RPM starts with.
    Sql("CREATE TRIGGER refuse_rpm BEFORE UPDATE ON TAB_RUN WHEN NEW.MAX_RPM IS NOT OLD.MAX_RPM "
        "BEGIN SELECT RAISE(ABORT, 'rpm refused'); END;");
    CUtilityRun update;
    update.SetTime1320(&m_run, 70000);
    // A successful write leaves no refusal kept.
    EXPECT_EQ(update.GetRowRefusal(), nullptr);
    m_file.SetModified(0);
    update.SetMaxRpm(&m_run, 7000.0f);
    EXPECT_EQ(float{m_record.maxRpm}, 7000.0f);
    EXPECT_EQ(m_file.IsModified(), 1);
    // The refusal keeps the database's error text, including the trigger's message.
    ASSERT_NE(update.GetRowRefusal(), nullptr);
    EXPECT_NE(update.GetRowRefusal()->m_strError.Find("rpm refused"), -1);
    update.SetLaunchRpm(&m_run, 6500.0f);
    EXPECT_EQ(float{m_record.launchRpm}, 6500.0f);
    // The refused MAX_RPM and the later LAUNCH_RPM both stay NULL, while the earlier TIMENEW_1320
    // write remains.
    EXPECT_EQ(Row("TIMENEW_1320, MAX_RPM, LAUNCH_RPM"), "70000||");

    // The refusal belongs to one object, so a new CUtilityRun writes the row again.
    CUtilityRun next; // a later edit asks the database again
    next.SetLaunchRpm(&m_run, 6600.0f);
    EXPECT_EQ(next.GetRowRefusal(), nullptr);
    EXPECT_EQ(Row("LAUNCH_RPM"), "6600.0");
}

} // namespace
