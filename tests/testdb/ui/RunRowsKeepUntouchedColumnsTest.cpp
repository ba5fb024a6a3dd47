// The rows of a catalogued file below version 600 are the only copy of its runs' information, and
// they may hold what no run record can: a save and a discard write only the columns the racer
// changed, and two rows of one run number keep their own values. When the put-back of a discard
// is refused, the box names only the runs whose changes were discarded.

#include "tests/testdb/ui/LoadedRunInformationFixture.h"

#include "resources/ids.h"
#include "tests/support/PngOnRequest.h"

#include <sys/stat.h>

#include <functional>
#include <string>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

// The row with its first text `from` replaced by `to`.
std::string Replaced(std::string row, const std::string& from, const std::string& to)
{
    const size_t at = row.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << row;
    if (at != std::string::npos)
        row.replace(at, from.size(), to);
    return row;
}

class RowsOfAFileWithoutRunRecords : public LoadedRunInformation
{
protected:
    // The weather editor's OK on run 1 with its air temperature changed (67 at the load).
    void ChangeAirTemperature(const char* text)
    {
        m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [text](DialogDriver& d) {
            d.SetText(IDC_WC_TEMP_AIR, text);
            d.Ok();
        });
        m_doc->EditWeatherCondition(LoadedRun(1), -1);
    }
    // File > Exit while the file cannot be written, the changes discarded; then what the discard
    // shows, when anything.
    void ExitDiscardingTheChanges(const std::function<void()>& expectAfterTheQuestion = {})
    {
        ASSERT_EQ(chmod(m_path.GetString(), 0444), 0);
        m_session.Script().ExpectMessageBox("Discard the changes and exit?").Answer(IDYES);
        if (expectAfterTheQuestion)
            expectAfterTheQuestion();
        ASSERT_TRUE(Exit());
        chmod(m_path.GetString(), 0644);
    }
};

// What a plain Load and Unload (or Exit) used to rewrite: a name with characters outside
// Windows-1252, one longer than the record's 39 characters, a weather note longer than its 149, a
// lane and a wind direction outside a byte and 16 bits, and a 1/10000-s time of 0 whose millisecond
// twin the load extends into the record. Every text stays within 255 UTF-8 bytes.
enum class Path
{
    LoadUnload,
    LoadExit,
    WeatherOkUnload,
    WeatherOkDiscardAtExit,
};
struct UntouchedCase
{
    const char* name;
    Path path;
};
std::ostream& operator<<(std::ostream& out, const UntouchedCase& c) { return out << c.name; }

class UntouchedColumns : public RowsOfAFileWithoutRunRecords, public ::testing::WithParamInterface<UntouchedCase>
{
};

TEST_P(UntouchedColumns, StayAsTheRowsHoldThem)
{
    WriteCataloguedFile(DRK_VERSION_550);
    const std::string longName = "Final of the spring meeting at the old strip.", weatherNote(200, 'w');
    ASSERT_EQ(longName.size(), 45u);
    Sql("UPDATE TAB_RUN SET NOME_RUN = 'Łódź eliminacje', LANE = 300, WIND_DIRECTION = 40000, TIMENEW_1320 = 0 "
        "WHERE CODICE_RUN = 21;");
    Sql("UPDATE TAB_RUN SET NOME_RUN = '" + longName + "', NOTE_WEATHER = '" + weatherNote + "' WHERE CODICE_RUN = 22;");
    const std::string run1 = Row(21), run2 = Row(22);

    Load("Łódź eliminacje");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    EXPECT_EQ(+LoadedRun(1)->GetRecord()->timeNew1320, 72500); // as the editors show it
    switch (GetParam().path) {
    case Path::LoadUnload:
        UnloadFile();
        break;
    case Path::LoadExit:
        ASSERT_TRUE(Exit());
        break;
    case Path::WeatherOkUnload:
        ChangeAirTemperature("24");
        UnloadFile();
        break;
    case Path::WeatherOkDiscardAtExit:
        ChangeAirTemperature("24");
        ASSERT_EQ(Sql("SELECT TEMP_AIR FROM TAB_RUN WHERE CODICE_RUN = 21;"), "24.0");
        ExitDiscardingTheChanges();
        break;
    }
    // The edited column changes; nothing else does.
    EXPECT_EQ(Row(21), GetParam().path == Path::WeatherOkUnload ? Replaced(run1, "|67.0|", "|24.0|") : run1);
    EXPECT_EQ(Row(22), run2);
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, UntouchedColumns,
                         ::testing::Values(UntouchedCase{"load and unload", Path::LoadUnload},
                                           UntouchedCase{"load and exit", Path::LoadExit},
                                           UntouchedCase{"weather OK and unload", Path::WeatherOkUnload},
                                           UntouchedCase{"weather OK and a discard at exit",
                                                         Path::WeatherOkDiscardAtExit}));

// Nothing in the catalogue forbids two rows of one run number: the file takes the first, each row
// keeps its own values, and an edit reaches the edited column of both.
TEST_F(RowsOfAFileWithoutRunRecords, TwoRowsOfOneRunNumberKeepTheirOwnValues)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Sql("INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, NOTE_RUN, MAX_RPM, TEMP_AIR, NASCOSTO) "
        "SELECT 23, CODICE_PROVA, 1, 'Second row of run 1', 'Old engine', 1234, 55, 0 FROM TAB_RUN "
        "WHERE CODICE_RUN = 21;");
    const std::string first = Row(21), second = Row(23), other = Row(22);

    Load("Qualifier");
    const DRK_RUN* record = LoadedRun(1)->GetRecord();
    EXPECT_STREQ(record->runName, "Qualifier");
    EXPECT_STREQ(record->runNote, "New clutch");
    UnloadFile();
    EXPECT_EQ(Row(21), first);
    EXPECT_EQ(Row(23), second);

    Load("Qualifier");
    ChangeAirTemperature("24");
    UnloadFile();
    EXPECT_EQ(Row(21), Replaced(first, "|67.0|", "|24.0|"));
    EXPECT_EQ(Row(23), Replaced(second, "|55.0|", "|24.0|"));
    EXPECT_EQ(Row(22), other);
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// At File > Exit neither the file nor, after the discard, the put-back of run 1's row can be
// written. Run 2 was not edited, but its row holds other values than its record: at version 600
// because the load could not bring it up to date, below because of a 1/10000-s time of 0 that the
// load extends. The box names run 1 alone: only its row keeps discarded values.
struct NamedRunsCase
{
    int version;
    bool refusedAtLoad;
};
std::ostream& operator<<(std::ostream& out, const NamedRunsCase& c) { return out << "version " << c.version; }

class RefusedPutBack : public RowsOfAFileWithoutRunRecords, public ::testing::WithParamInterface<NamedRunsCase>
{
};

TEST_P(RefusedPutBack, NamesOnlyTheRunsWhoseChangesAreDiscarded)
{
    const NamedRunsCase c = GetParam();
    WriteCataloguedFile(c.version);
    Sql("UPDATE TAB_RUN SET TIMENEW_1320 = 0 WHERE CODICE_RUN = 22;");
    const std::string path = m_path.GetString(), told = "' could not record the run information of 'Older.drk':\nrows refused\n";
    if (c.refusedAtLoad) {
        RefuseRunRows(true);
        m_session.Script().ExpectMessageBox("The file '" + path + "' is loaded.\nThe test database '" + Database() + told);
    }
    Load("Qualifier");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    if (c.refusedAtLoad)
        RefuseRunRows(false);
    ChangeAirTemperature("24");
    ASSERT_EQ(Sql("SELECT TEMP_AIR FROM TAB_RUN WHERE CODICE_RUN = 21;"), "24.0");

    RefuseRunRows(true);
    ExitDiscardingTheChanges([&] {
        m_session.Script()
            .ExpectMessageBox("The changes to the file '" + path + "' are discarded.\nThe test database '" +
                              Database() + told + "Run 1 keeps the discarded values in the test database" +
                              (c.version == DRK_VERSION_600 ? " until the file is next loaded." : "."))
            .Do([&](DialogDriver& box) {
                SavePngWhenAsked(m_session, box.Window(), "trov_discard_names_the_edited_run");
                m_session.Key(VK_RETURN);
            });
    });
    EXPECT_EQ(Sql("SELECT TEMP_AIR FROM TAB_RUN WHERE CODICE_RUN = 21;"), "24.0");
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, RefusedPutBack,
                         ::testing::Values(NamedRunsCase{DRK_VERSION_600, true}, NamedRunsCase{DRK_VERSION_550, false}));

} // namespace
} // namespace trov::test
