// The rows of a catalogued file below version 600 are the only copy of its runs' information, and
// they may hold what no run record can: a save and a discard write only the columns the racer
// changed, and two rows of one run number keep their own values. When the put-back of a discard
// is refused, the box names only the runs whose changes were discarded.

#include "tests/testdb/ui/LoadedRunInformationFixture.h"

#include "platform/core/TextEncoding.h"
#include "resources/ids.h"
#include "tests/support/PngOnRequest.h"

#include <functional>
#include <string>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

// What a plain Load and Unload (or Exit) used to rewrite: a name with characters outside
// Windows-1252, one longer than the record's 39 characters, a weather note longer than its 149, a
// lane and a wind direction outside a byte and 16 bits, and a 1/10000-s time of 0 whose millisecond
// twin the load extends into the record. The notes are within the column's 255 characters but
// longer than 255 bytes in the test database's UTF-8.
enum class Path
{
    LoadUnload,
    LoadExit,
    WeatherOkUnload,
    WeatherOkDiscardAtExit,
    // A weather OK on run 1, the Unload of run 1 alone (the file stays with run 2 open), then
    // the rest.
    WeatherOkUnloadOneRunThenTheRest,
    // A weather OK of the comment alone, the rows refused at the Unload (run 1 closes with the
    // file saved, then the racer says No to dropping the information with run 2), then the Unload
    // once the database takes the rows again.
    WeatherCommentKeptAfterARefusedUnload,
    // The load of a second start's hand-over list (every run, the comments reset where none are
    // catalogued), then the Unload.
    HandOverLoadUnload,
    // A General information OK of one field, text typed at the end of what the editor shows,
    // then the Unload.
    GeneralInfoOkUnload,
};
struct UntouchedCase
{
    const char* name;
    Path path;
    // Run 1's edited column as its row shows it before and after; none when nothing is edited.
    const char* was = nullptr;
    const char* is = nullptr;
    // The General information field edited, and what the racer types at its end.
    int control = 0;
    const char* typed = nullptr;
};
std::ostream& operator<<(std::ostream& out, const UntouchedCase& c) { return out << c.name; }

class UntouchedColumns : public RowsOfAFileWithoutRunRecords, public ::testing::WithParamInterface<UntouchedCase>
{
protected:
    // The run manager's Unload of the grid row of that run alone.
    void UnloadRun(const std::string& name)
    {
        SelectRun(name);
        m_grid->UnloadSelectedRuns();
    }
    // A second start hands the file over; the running program loads it when it becomes active.
    void LoadHandedOver()
    {
        const std::string path = m_path.GetString(), folder = path.substr(0, path.rfind('/') + 1);
        m_home.Folder().WriteFile("FileToOpen.kjs", "[GENERAL]\r\nNFILES=1\r\nPATH_0001=" + folder +
                                                        "\r\nNAME_0001=Older.drk\r\n");
        m_doc->OpenNewestHandOverFile();
    }
};

TEST_P(UntouchedColumns, StayAsTheRowsHoldThem)
{
    const UntouchedCase& c = GetParam();
    WriteCataloguedFile(DRK_VERSION_550);
    const std::string longName = "Final of the spring meeting at the old strip.";
    ASSERT_EQ(longName.size(), 45u);
    std::string weatherNote, settingsNote;
    for (int i = 0; i < 50; ++i)
        weatherNote += "\u00C9t\u00E9 "; // 200 characters, 300 bytes
    for (int i = 0; i < 28; ++i)
        settingsNote += "\u00F6 5\u00B0 \u2013 \u20AC ";
    settingsNote += "\u00F6 5"; // 255 characters, 424 bytes
    ASSERT_EQ(platform::core::Utf8ToCp1252(weatherNote).size(), 200u);
    ASSERT_EQ(platform::core::Utf8ToCp1252(settingsNote).size(), 255u);
    ASSERT_GT(settingsNote.size(), 255u);
    Sql("UPDATE TAB_RUN SET NOME_RUN = 'Łódź eliminacje', LANE = 300, WIND_DIRECTION = 40000, TIMENEW_1320 = 0 "
        "WHERE CODICE_RUN = 21;");
    Sql("UPDATE TAB_RUN SET NOTE_SETTINGS = '" + settingsNote + "' WHERE CODICE_RUN = 21;");
    Sql("UPDATE TAB_RUN SET NOME_RUN = '" + longName + "', NOTE_WEATHER = '" + weatherNote + "' WHERE CODICE_RUN = 22;");
    const std::string run1 = Row(21), run2 = Row(22);
    const std::string edited = c.was ? Replaced(run1, c.was, c.is) : run1;

    if (c.path == Path::HandOverLoadUnload)
        LoadHandedOver();
    else
        Load("Łódź eliminacje");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    EXPECT_EQ(+LoadedRun(1)->GetRecord()->timeNew1320, 72500); // as the editors show it
    switch (c.path) {
    case Path::LoadUnload:
    case Path::HandOverLoadUnload:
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
    case Path::WeatherOkUnloadOneRunThenTheRest:
        ASSERT_EQ(m_doc->GetOpenRunCount(), 2) << "the load opens both runs the file marks open";
        ChangeAirTemperature("24");
        UnloadRun("Łódź eliminacje");
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        ASSERT_EQ(m_doc->GetOpenRunCount(), 1);
        EXPECT_EQ(Row(21), edited);
        EXPECT_EQ(Row(22), run2);
        UnloadFile();
        break;
    case Path::WeatherCommentKeptAfterARefusedUnload:
        ChangeWeather(IDC_WC_COMMENTS, "Tail wind"); // "Head wind" at the load
        RefuseRunRows(true);
        m_session.Script().ExpectMessageBox("The file '" + std::string(m_path.GetString()) + "' is saved.");
        m_session.Script()
            .ExpectMessageBox("Close the file and lose the run information")
            .Do([&](DialogDriver& box) {
                SavePngWhenAsked(m_session, box.Window(), "trov_drop_question_after_run_1_closed");
                m_session.Key(VK_RETURN); // No
            });
        UnloadFile();
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        EXPECT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
        EXPECT_EQ(Row(21), run1);
        RefuseRunRows(false);
        UnloadFile();
        break;
    case Path::GeneralInfoOkUnload:
        m_session.Script().ExpectDialog(IDD_GENERAL_INFO, [&](DialogDriver& d) {
            ::SetFocus(d.Item(c.control));
            ::SendMessage(d.Item(c.control), EM_SETSEL, 1000, 1000);
            m_session.Type(c.typed);
            d.Ok();
        });
        m_doc->EditGeneralInfo(LoadedRun(1), -1);
        UnloadFile();
        break;
    }
    if (m_doc) { // Exit leaves no document
        EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    }
    // The edited column changes; nothing else does.
    EXPECT_EQ(Row(21), edited);
    EXPECT_EQ(Row(22), run2);
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UntouchedColumns,
    ::testing::Values(UntouchedCase{"load and unload", Path::LoadUnload},
                      UntouchedCase{"load and exit", Path::LoadExit},
                      UntouchedCase{"weather OK and unload", Path::WeatherOkUnload, "|67.0|", "|24.0|"},
                      UntouchedCase{"weather OK and a discard at exit", Path::WeatherOkDiscardAtExit},
                      UntouchedCase{"weather OK, unload of run 1, then of run 2",
                                    Path::WeatherOkUnloadOneRunThenTheRest, "|67.0|", "|24.0|"},
                      UntouchedCase{"weather comment kept at a refused unload, then unloaded",
                                    Path::WeatherCommentKeptAfterARefusedUnload, "|Head wind|",
                                    "|Tail wind|"},
                      UntouchedCase{"hand-over load and unload", Path::HandOverLoadUnload},
                      UntouchedCase{"run comment OK and unload", Path::GeneralInfoOkUnload, "|New clutch|",
                                    "|New clutch, slipped at 60 ft|", IDC_GI_COMMENTS, ", slipped at 60 ft"},
                      // What the record cannot hold of an edited column is gone: the editor showed
                      // the record's form of the name, and the row takes what the racer made of it.
                      UntouchedCase{"run name OK and unload", Path::GeneralInfoOkUnload, "|Łódź eliminacje|",
                                    "|?ód? eliminacje B|", IDC_GI_RUN_NAME, " B"}));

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
