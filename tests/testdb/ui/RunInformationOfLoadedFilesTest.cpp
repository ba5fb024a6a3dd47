// The run information of catalogued run files that the run manager loads and unloads: a file
// without run records (below version 600) takes it from its rows and gives it back unchanged;
// what the test database cannot record is asked about before it is lost, and a discard puts the
// rows back or names the runs that keep the discarded values.

#include "tests/testdb/ui/LoadedRunInformationFixture.h"

#include "platform/core/CTime.h"
#include "resources/ids.h"
#include "tests/support/PngOnRequest.h"
#include "tests/testdb/ui/CatalogueLock.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

// A file without run records, loaded as the run manager loads one run, gives the catalogue back
// what it holds at the unload and at the exit, the modified flag as the load left it; the
// editors show the racer's information, and an OK writes only what it changes.
class FileWithoutRunRecords : public LoadedRunInformation, public ::testing::WithParamInterface<int>
{
};

TEST_P(FileWithoutRunRecords, KeepsTheRunInformationOfItsRows)
{
    WriteCataloguedFile(GetParam());
    const std::string before = Rows();
    Load("Qualifier");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    ASSERT_EQ(int{m_doc->GetLoadedFile(0)->GetHeader().version}, GetParam());
    EXPECT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
    const DRK_RUN* record = LoadedRun(1)->GetRecord();
    EXPECT_STREQ(record->noteWeather, "Head wind");
    EXPECT_EQ(+record->maxRpm, 1050.0f);
    EXPECT_EQ(+record->timeReaction, 50);
    EXPECT_EQ(+record->timeNewReaction, 503);
    UnloadFile();
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(Rows(), before);
    // The file is written as before: it carries no run records.
    CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_TRUE(reread.OpenRunFile(m_path, 1, 1, 0, &result, 4, 0, 0));
    EXPECT_EQ(int{reread.GetHeader().version}, GetParam());
    EXPECT_STREQ(reread.GetRunRecord(0)->runName, "");

    // The General information editor shows the racer's name; an OK that changes the date alone
    // writes that column alone, with the stored time of day.
    Load("Qualifier");
    m_session.Script().ExpectDialog(IDD_GENERAL_INFO, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_GI_RUN_NAME), "Qualifier");
        EXPECT_EQ(d.Text(IDC_GI_COMMENTS), "New clutch");
        d.SetText(IDC_GI_EVENT_DATE, "3/15/2010");
        d.Ok();
    });
    EXPECT_EQ(m_doc->EditGeneralInfo(LoadedRun(1), -1), 1);
    std::string edited = before;
    const std::string date = std::to_string(RUN_1_DATE);
    edited.replace(edited.find(date), date.size(), std::to_string(CTime(2010, 3, 15, 14, 5, 10).GetTime()));
    EXPECT_EQ(Rows(), edited);
    UnloadFile();
    EXPECT_EQ(Rows(), edited);

    // Exit after a load saves the file, the modified flag as the load left it.
    Load("Qualifier");
    EXPECT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
    ASSERT_TRUE(Exit());
    EXPECT_EQ(Rows(), edited);
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(m_session.Shown().size(), 1u); // the editor alone
}

INSTANTIATE_TEST_SUITE_P(Versions, FileWithoutRunRecords, ::testing::Values(DRK_VERSION_550, DRK_VERSION_450));

// The other ways such a file is loaded keep its information as well: the hand-over's load of the
// whole file (which gives defaults to a fresh download's texts) takes the racer's accented name
// and notes from the rows; a catalogue held by another program loads nothing, so that no empty
// record can reach the rows later.
TEST_F(LoadedRunInformation, EveryLoadOfAFileWithoutRunRecordsKeepsTheRacersRows)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Sql("UPDATE TAB_RUN SET NOME_RUN = 'Qualifié – 31°' WHERE CODICE_RUN = 21;");
    const std::string before = Rows();

    {
        CatalogueLock lock(Database());
        m_session.Script().ExpectMessageBox(CatalogueLock::Message(m_home.Path()) + "\n\nThe file '" +
                                            m_path.GetString() + "' is not loaded.");
        m_doc->LoadDrkFile(m_path, 1, FALSE, TRUE);
        EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    }
    EXPECT_EQ(Rows(), before);

    m_doc->LoadDrkFile(m_path, -1, TRUE, TRUE); // as a hand-over loads a file
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    const DRK_RUN* record = LoadedRun(1)->GetRecord();
    EXPECT_STREQ(record->runName, "Qualifi\xE9 \x96 31\xB0"); // Windows-1252, as run records hold text
    EXPECT_STREQ(record->runNote, "New clutch");
    EXPECT_STREQ(record->noteSettings, "Soft");
    UnloadFile();
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(Rows(), before);
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(m_session.Shown().size(), 1u); // the held catalogue's message alone
}

// A row written with its times in milliseconds only (a catalogue from before the 1/10000-s
// columns) gives the record both copies, as a run object does with a record's zero copy. The row
// keeps its 0, as the grid shows it, until the racer edits that time.
TEST_F(LoadedRunInformation, ARowWithItsTimesInMillisecondsOnlyGivesTheRecordBothCopies)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Sql("UPDATE TAB_RUN SET TIMENEW_1320 = 0 WHERE CODICE_RUN = 21;");
    Load("Qualifier");
    EXPECT_EQ(+LoadedRun(1)->GetRecord()->time1320, 7250);
    EXPECT_EQ(+LoadedRun(1)->GetRecord()->timeNew1320, 72500);
    UnloadFile();
    EXPECT_EQ(Sql("SELECT TIME_1320, TIMENEW_1320 FROM TAB_RUN WHERE CODICE_RUN = 21;"), "7250|0");

    // A quarter-mile race, whose editor shows the 1320' time.
    struct QuarterMile
    {
        int kept = std::exchange(theApp.m_nRaceLengthType, 1);
        ~QuarterMile() { theApp.m_nRaceLengthType = kept; }
    } quarterMile;
    Load("Qualifier");
    m_session.Script().ExpectDialog(IDD_RUN_PERFORMANCE, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_RP_TIME_1320), "7.2500");
        d.SetText(IDC_RP_TIME_1320, "7.2614");
        d.Ok();
    });
    m_doc->EditRunPerformance(LoadedRun(1), -1);
    UnloadFile();
    EXPECT_EQ(Sql("SELECT TIME_1320, TIMENEW_1320 FROM TAB_RUN WHERE CODICE_RUN = 21;"), "7261|72614");
}

// The test database refuses the rows of a file without run records at its unload and at the
// exit: the file is saved but its run information lives only in memory, so the racer is asked
// before it goes; kept, it is recorded by a later try.
TEST_F(LoadedRunInformation, RowsRefusedForAFileWithoutRunRecordsAreAskedAboutBeforeTheyAreLost)
{
    WriteCataloguedFile(DRK_VERSION_550);
    const std::string before = Row(21);
    const auto comment = [&](const std::string& text) {
        m_session.Script().ExpectDialog(IDD_GENERAL_INFO, [&](DialogDriver& d) {
            d.SetText(IDC_GI_COMMENTS, text);
            d.Ok();
        });
        m_doc->EditGeneralInfo(LoadedRun(1), -1);
    };
    Load("Qualifier");
    comment("Slipped at 60 ft"); // the run record only, until the save
    const std::string told =
        "The file '" + std::string(m_path.GetString()) + "' is saved.\nThe test database '" + Database() +
        "' could not record the run information of 'Older.drk':\nrows refused\n"
        "A file of version 550 holds no run information of its own: the test database can take "
        "it only from the loaded file, when it is next saved.\n";
    RefuseRunRows(true);
    // Run 1 closes first, the file staying loaded with run 2: the racer is told; then the file.
    m_session.Script().ExpectMessageBox(told.substr(0, told.size() - 1)).Answer(IDOK);
    m_session.Script()
        .ExpectMessageBox(told + "\n" +
                          "Close the file and lose the run information the test database could not record? "
                          "(No keeps the file loaded, to try again later.)")
        .Do([&](DialogDriver& box) {
            SavePngWhenAsked(m_session, box.Window(), "trov_drop_run_information");
            m_session.Key(VK_RETURN); // No, the default
        });
    UnloadFile();
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    EXPECT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
    EXPECT_EQ(Row(21), before);
    ASSERT_EQ(m_session.Shown().size(), 3u);
    EXPECT_EQ(m_session.Shown().back().buttons, (std::vector<std::string>{"&Yes", "&No"}));

    m_session.Script()
        .ExpectMessageBox(told + "\n" +
                          "Exit and lose the run information the test database could not record? (No keeps "
                          "the program open, to try again later.)")
        .Answer(IDNO);
    ASSERT_FALSE(Exit());
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);

    // The database takes the rows again: the next unload records them.
    RefuseRunRows(false);
    UnloadFile();
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(Sql("SELECT NOTE_RUN FROM TAB_RUN WHERE CODICE_RUN = 21;"), "Slipped at 60 ft");

    // Let go at the exit, what could not be recorded is lost, and nothing more is asked.
    Load("Qualifier");
    EXPECT_STREQ(LoadedRun(1)->GetRecord()->runNote, "Slipped at 60 ft");
    comment("Gone");
    RefuseRunRows(true);
    m_session.Script().ExpectMessageBox("Exit and lose the run information").Answer(IDYES);
    ASSERT_TRUE(Exit());
    EXPECT_EQ(Sql("SELECT NOTE_RUN FROM TAB_RUN WHERE CODICE_RUN = 21;"), "Slipped at 60 ft");
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(m_session.Shown().size(), 6u); // two editors, a box, three questions; nothing at the document's end
}

// The rows of one save go in together or not at all: a test database that refuses the row of one
// run (a trigger, as a catalogue from elsewhere may hold) leaves the row of the other as it was, not
// half written; the next try records both.
struct OneRowRefusedCase
{
    int version;
    int refusedRun;
};

class OneRowRefused : public LoadedRunInformation, public ::testing::WithParamInterface<OneRowRefusedCase>
{
};

TEST_P(OneRowRefused, LeavesTheOtherRowsOfTheSaveAsTheyWere)
{
    const OneRowRefusedCase c = GetParam();
    WriteCataloguedFile(c.version);
    Load("Qualifier");
    for (int run : {1, 2}) {
        m_session.Script().ExpectDialog(IDD_GENERAL_INFO, [run](DialogDriver& d) {
            d.SetText(IDC_GI_COMMENTS, "Changed " + std::to_string(run));
            d.Ok();
        });
        m_doc->EditGeneralInfo(LoadedRun(run), -1);
    }
    const std::string before = Rows();
    Sql("CREATE TRIGGER refuse_one BEFORE UPDATE ON TAB_RUN WHEN OLD.NUMERO_RUN = " + std::to_string(c.refusedRun) +
        " BEGIN SELECT RAISE(ABORT, 'row refused'); END;");
    // Run 1 closes first, the file staying loaded with run 2: the racer is told; then the file. Below
    // 600 the racer keeps it loaded, with its changes.
    m_session.Script().ExpectMessageBox("row refused").Answer(IDOK).Times(c.version < DRK_VERSION_600 ? 1 : 2);
    if (c.version < DRK_VERSION_600)
        m_session.Script().ExpectMessageBox("Close the file and lose the run information").Answer(IDNO);
    UnloadFile();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(m_doc->GetLoadedFileCount(), c.version < DRK_VERSION_600 ? 1 : 0);

    Sql("DROP TRIGGER refuse_one;");
    if (c.version < DRK_VERSION_600)
        UnloadFile();
    else
        Load("Qualifier"); // brings the rows up to date from the file
    EXPECT_EQ(Sql("SELECT NOTE_RUN FROM TAB_RUN ORDER BY CODICE_RUN;"), "Changed 1\nChanged 2");
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OneRowRefused,
                         ::testing::Values(OneRowRefusedCase{DRK_VERSION_550, 1}, OneRowRefusedCase{DRK_VERSION_550, 2},
                                           OneRowRefusedCase{DRK_VERSION_600, 1},
                                           OneRowRefusedCase{DRK_VERSION_600, 2}));

// At File > Exit the file cannot be written and the racer discards its changes: the row the
// weather editor wrote at OK (24) goes back to the value as loaded (67), which the file of
// version 600 or the rows read at load below 600 hold. When the test database refuses that too,
// the racer learns which runs keep the discarded values.
enum class Catalogue
{
    Free,
    Refusing, // every change of a run row refused
    Locked,   // held by another program: not even read
};
struct DiscardCase
{
    int version;
    Catalogue catalogue;
    const char* reason = ""; // of the refusal
};

class DiscardAtExit : public LoadedRunInformation, public ::testing::WithParamInterface<DiscardCase>
{
};

TEST_P(DiscardAtExit, PutsTheRowsTheEditorsWroteBackOrNamesTheRunsThatKeepThem)
{
    const DiscardCase c = GetParam();
    WriteCataloguedFile(c.version);
    Load("Qualifier");
    ASSERT_EQ(Sql("SELECT TEMP_AIR FROM TAB_RUN WHERE CODICE_RUN = 21;"), "67.0");
    m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [](DialogDriver& d) {
        d.SetText(IDC_WC_TEMP_AIR, "24");
        d.Ok();
    });
    m_doc->EditWeatherCondition(LoadedRun(1), -1);
    ASSERT_EQ(Sql("SELECT TEMP_AIR FROM TAB_RUN WHERE CODICE_RUN = 21;"), "24.0");
    const std::string before = Rows();

    ASSERT_EQ(chmod(m_path.GetString(), 0444), 0);
    if (c.catalogue == Catalogue::Refusing)
        RefuseRunRows(true);
    std::optional<CatalogueLock> lock;
    if (c.catalogue == Catalogue::Locked)
        lock.emplace(Database());
    m_session.Script().ExpectMessageBox("Discard the changes and exit?").Answer(IDYES);
    if (c.catalogue != Catalogue::Free)
        m_session.Script()
            .ExpectMessageBox("The changes to the file '" + std::string(m_path.GetString()) +
                              "' are discarded.\nThe test database '" + Database() +
                              "' could not record the run information of 'Older.drk':\n" + c.reason +
                              "\nRun 1 keeps the discarded values in the test database" +
                              (c.version == DRK_VERSION_600 ? " until the file is next loaded." : "."))
            .Do([&](DialogDriver& box) {
                SavePngWhenAsked(m_session, box.Window(), "trov_discard_runs_named");
                m_session.Key(VK_RETURN);
            });
    ASSERT_TRUE(Exit());
    lock.reset();
    chmod(m_path.GetString(), 0644);
    if (c.catalogue == Catalogue::Free) {
        std::string asLoaded = before;
        asLoaded.replace(asLoaded.find("|24.0|"), 6, "|67.0|");
        EXPECT_EQ(Rows(), asLoaded);
    } else {
        EXPECT_EQ(Rows(), before);
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DiscardAtExit,
                         ::testing::Values(DiscardCase{DRK_VERSION_600, Catalogue::Free},
                                           DiscardCase{DRK_VERSION_550, Catalogue::Free},
                                           DiscardCase{DRK_VERSION_600, Catalogue::Refusing, "rows refused"},
                                           DiscardCase{DRK_VERSION_550, Catalogue::Locked,
                                                       "Another program is using this database. Close it, then try again."}));

} // namespace
} // namespace trov::test
