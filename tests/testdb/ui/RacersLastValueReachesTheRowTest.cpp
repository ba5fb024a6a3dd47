// An editor's OK that the test database takes writes the run's row at once; a later OK that it
// refuses lives in the run record until the file goes. The racer's last value must reach the row
// at the unload, also when it is the value the row held at the load, and a discard must give the
// row back the bytes it held then, whatever a run record can hold.

#include "tests/testdb/ui/LoadedRunInformationFixture.h"

#include "platform/db/CDatabase.h"
#include "tests/testdb/ui/CatalogueLock.h"

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

// How the test database refuses an OK's row.
enum class Refusal
{
    HeldCatalogue,   // another program holds the database
    RefusingTrigger, // the row's write fails, as on a full disk
};

// A field of a run-information editor: its column in run 1's row, its value in run 1's record, and
// what the racer's accepted OK gives it.
struct EditorField
{
    int (CVelloranDoc::*edit)(CDRKRun*, int);
    int dialog;
    int control;
    const char* column;
    float (*inRecord)(const DRK_RUN&);
    const char* accepted;
};
const EditorField AIR_TEMPERATURE{&CVelloranDoc::EditWeatherCondition, IDD_WEATHER_CONDITION, IDC_WC_TEMP_AIR,
                                  "TEMP_AIR", [](const DRK_RUN& r) { return r.tempAir; }, "24"};
// 7.25 s at the load.
const EditorField QUARTER_MILE_TIME{&CVelloranDoc::EditRunPerformance, IDD_RUN_PERFORMANCE, IDC_RP_TIME_1320,
                                    "TIMENEW_1320", [](const DRK_RUN& r) { return r.timeNew1320 / 10000.0f; },
                                    "7.5"};
// 1050 at the load.
const EditorField MAX_RPM{&CVelloranDoc::EditTachReadings, IDD_TACH_READINGS, IDC_TR_MAX_RPM, "MAX_RPM",
                          [](const DRK_RUN& r) { return r.maxRpm; }, "2000"};

class RacersLastValue : public RowsOfAFileWithoutRunRecords
{
protected:
    // A held database refuses at once: the busy timeout would refuse the same after its wait.
    void RefuseHeldDatabaseAtOnce()
    {
        auto* database = dynamic_cast<CDatabase*>(theApp.GetTestDatabase());
        ASSERT_NE(database, nullptr);
        sqlite3_busy_handler(database->GetHandle(), [](void*, int) { return 0; }, nullptr);
    }
    // The test database refuses run rows in that way until the scope of the returned guard ends.
    struct RefusalScope
    {
        std::optional<CatalogueLock> lock;
        std::function<void()> end;
        ~RefusalScope()
        {
            lock.reset();
            if (end)
                end();
        }
    };
    void Refuse(RefusalScope& scope, Refusal how)
    {
        if (how == Refusal::HeldCatalogue) {
            scope.lock.emplace(Database());
        } else {
            RefuseRunRows(true);
            scope.end = [this] { RefuseRunRows(false); };
        }
    }
    // The editor's OK of run 1's field while the database refuses the row: the record keeps the
    // value, and one box says when the row gets it.
    void RefusedOk(const EditorField& field, const char* text, Refusal how)
    {
        RefuseHeldDatabaseAtOnce();
        ExpectFieldChange(field.dialog, field.control, text);
        m_session.Script().ExpectMessageBox("The test database refused to record the change to run 1 of 'Older.drk'");
        RefusalScope refusal;
        Refuse(refusal, how);
        (m_doc->*field.edit)(LoadedRun(1), -1);
    }
    void RefusedAirTemperature(const char* text, Refusal how) { RefusedOk(AIR_TEMPERATURE, text, how); }
    // The temperature that run 1's record and row hold.
    float RecordAirTemperature() const { return AIR_TEMPERATURE.inRecord(*LoadedRun(1)->GetRecord()); }
    std::string RowColumn(const char* column, int code = 21) const
    {
        return Sql(std::string("SELECT ") + column + " FROM TAB_RUN WHERE CODICE_RUN = " + std::to_string(code) + ";");
    }
    std::string RowAirTemperature(int code = 21) const { return RowColumn("TEMP_AIR", code); }
};

// What the racer does after the accepted OK "24"; 67 is the value of the load.
enum class Then
{
    Unload,
    DiscardAtExit,
};
struct LastValueCase
{
    const char* name;
    int version;
    Refusal refusal;
    const char* refusedValue; // the refused OK's air temperature
    Then then;
    const char* rowAtTheEnd;  // run 1's TEMP_AIR
    bool secondRowOfRun1 = false; // a row of run number 1 beside row 21, with 55
    bool acceptedFirst = true;    // the field's accepted OK ("24") comes first
    // The field of both OKs. Another editor's field goes back to its loaded value, and run 1's
    // row at the end is the row of the load.
    const EditorField* field = &AIR_TEMPERATURE;
};
std::ostream& operator<<(std::ostream& out, const LastValueCase& c) { return out << c.name; }

class LastValueAfterARefusedOk : public RacersLastValue, public ::testing::WithParamInterface<LastValueCase>
{
};

TEST_P(LastValueAfterARefusedOk, ReachesTheRowOrTheDiscardPutsBackTheLoadedOne)
{
    const LastValueCase& c = GetParam();
    WriteCataloguedFile(c.version);
    if (c.secondRowOfRun1)
        Sql("INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, TEMP_AIR, NASCOSTO) "
            "SELECT 23, CODICE_PROVA, 1, 'Second row of run 1', 55, 0 FROM TAB_RUN WHERE CODICE_RUN = 21;");
    Load("Qualifier");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    // As the load leaves them: a file with run records writes them from its records.
    const std::string run1 = Row(21), run2 = Row(22), second = c.secondRowOfRun1 ? Row(23) : "";

    const EditorField& field = *c.field;
    if (c.acceptedFirst)
        ChangeField(field.edit, field.dialog, field.control, field.accepted);
    const std::string rowBefore = RowColumn(field.column);
    RefusedOk(field, c.refusedValue, c.refusal);
    EXPECT_EQ(field.inRecord(*LoadedRun(1)->GetRecord()), std::stof(c.refusedValue));
    ASSERT_EQ(RowColumn(field.column), rowBefore);

    if (c.then == Then::Unload)
        UnloadFile();
    else
        ExitDiscardingTheChanges();
    EXPECT_EQ(Row(21), Replaced(run1, "|67.0|", std::string("|") + c.rowAtTheEnd + "|"));
    EXPECT_EQ(Row(22), run2);
    if (c.secondRowOfRun1) {
        EXPECT_EQ(Row(23), second);
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LastValueAfterARefusedOk,
    ::testing::Values(
        LastValueCase{"550, back to the loaded value, unload", DRK_VERSION_550, Refusal::HeldCatalogue, "67",
                      Then::Unload, "67.0"},
        LastValueCase{"550, back to the loaded value by a refusing write, unload", DRK_VERSION_550,
                      Refusal::RefusingTrigger, "67", Then::Unload, "67.0"},
        LastValueCase{"550, back to the loaded value, discard", DRK_VERSION_550, Refusal::HeldCatalogue, "67",
                      Then::DiscardAtExit, "67.0"},
        LastValueCase{"550, back to the loaded value with two rows of run 1, unload", DRK_VERSION_550,
                      Refusal::RefusingTrigger, "67", Then::Unload, "67.0", true},
        LastValueCase{"550, back to the loaded value with two rows of run 1, discard", DRK_VERSION_550,
                      Refusal::HeldCatalogue, "67", Then::DiscardAtExit, "67.0", true},
        LastValueCase{"550, a second value, unload", DRK_VERSION_550, Refusal::HeldCatalogue, "30", Then::Unload,
                      "30.0"},
        LastValueCase{"550, a second value, discard", DRK_VERSION_550, Refusal::RefusingTrigger, "30",
                      Then::DiscardAtExit, "67.0"},
        // The exit's save writes 30 into the row though the file cannot be written: the discard
        // takes that write back too.
        LastValueCase{"550, only a refused value, discard", DRK_VERSION_550, Refusal::RefusingTrigger, "30",
                      Then::DiscardAtExit, "67.0", false, false},
        // The run performance and tach readings editors hand their rows' writes to the document.
        LastValueCase{"550, a run performance time back to the loaded value, unload", DRK_VERSION_550,
                      Refusal::HeldCatalogue, "7.25", Then::Unload, "67.0", false, true, &QUARTER_MILE_TIME},
        LastValueCase{"550, a tach reading back to the loaded value, discard", DRK_VERSION_550,
                      Refusal::RefusingTrigger, "1050", Then::DiscardAtExit, "67.0", false, true, &MAX_RPM},
        LastValueCase{"600, back to the loaded value, unload", DRK_VERSION_600, Refusal::HeldCatalogue, "67",
                      Then::Unload, "67.0"},
        LastValueCase{"600, back to the loaded value, discard", DRK_VERSION_600, Refusal::RefusingTrigger, "67",
                      Then::DiscardAtExit, "67.0"}));

// The run name holds what no run record can ("Ł", "ź"): the General information OK writes the
// record's form of it with the racer's accented addition, and a discard gives the row back its own
// bytes.
TEST_F(RacersLastValue, ADiscardGivesTheRowBackItsOwnBytes)
{
    WriteCataloguedFile(DRK_VERSION_550);
    // The editor takes 20 characters of a name.
    Sql("UPDATE TAB_RUN SET NOME_RUN = 'Łódź' WHERE CODICE_RUN = 21;");
    const std::string run1 = Row(21), run2 = Row(22);
    Load("Łódź");
    m_session.Script().ExpectDialog(IDD_GENERAL_INFO, [&](DialogDriver& d) {
        ::SetFocus(d.Item(IDC_GI_RUN_NAME));
        ::SendMessage(d.Item(IDC_GI_RUN_NAME), EM_SETSEL, 1000, 1000);
        m_session.Type(" – é ö 5° €");
        d.Ok();
    });
    m_doc->EditGeneralInfo(LoadedRun(1), -1);
    ASSERT_EQ(Row(21), Replaced(run1, "|Łódź|", "|?ód? – é ö 5° €|"));

    ExitDiscardingTheChanges();
    EXPECT_EQ(Row(21), run1);
    EXPECT_EQ(Row(22), run2);
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// After the accepted OK "24" and the refused OK back to 67, the put-back of the discard is refused
// as well: run 1's row keeps 24, a value the discard let go, and the box names run 1.
class RefusedPutBackAfterARefusedOk : public RacersLastValue, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RefusedPutBackAfterARefusedOk, NamesTheRunWhoseRowKeepsADiscardedValue)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Load("Qualifier");
    ChangeAirTemperature("24");
    RefusedAirTemperature("67", GetParam());

    const std::string path = m_path.GetString();
    const std::string reason = GetParam() == Refusal::HeldCatalogue
                                   ? "Another program is using this database. Close it, then try again."
                                   : "rows refused";
    {
        RefusalScope refusal;
        Refuse(refusal, GetParam());
        ExitDiscardingTheChanges([&] {
            m_session.Script().ExpectMessageBox(
                "The changes to the file '" + path + "' are discarded.\nThe test database '" + Database() +
                "' could not record the run information of 'Older.drk':\n" + reason +
                "\nRun 1 keeps the discarded values in the test database.");
        });
    }
    EXPECT_EQ(RowAirTemperature(), "24.0");
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedPutBackAfterARefusedOk,
                         ::testing::Values(Refusal::RefusingTrigger, Refusal::HeldCatalogue));

// Guards: after an accepted OK, another program changes the row's humidity and the run manager
// hides the run; the unload and the discard keep both.
class OtherWritersOfTheRow : public RacersLastValue, public ::testing::WithParamInterface<Then>
{
};

TEST_P(OtherWritersOfTheRow, KeepWhatTheyWrote)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Load("Qualifier");
    ChangeAirTemperature("24");
    Sql("UPDATE TAB_RUN SET HUMIDITY = 41 WHERE CODICE_RUN = 21;");
    SelectRun("Qualifier");
    m_grid->ToggleHiddenRuns();
    m_grid->SetShowHidden(TRUE);
    const std::string written = Row(21);
    ASSERT_EQ(Sql("SELECT TEMP_AIR, HUMIDITY, NASCOSTO FROM TAB_RUN WHERE CODICE_RUN = 21;"), "24.0|41.0|1");
    if (GetParam() == Then::Unload) {
        UnloadFile();
        EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
        EXPECT_EQ(Row(21), written);
    } else {
        ExitDiscardingTheChanges();
        EXPECT_EQ(Row(21), Replaced(written, "|24.0|", "|67.0|"));
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Then, OtherWritersOfTheRow, ::testing::Values(Then::Unload, Then::DiscardAtExit));

// Codes are reused: a row inserted takes the table's highest code plus one. At the load the file's
// rows are code 21 = run 2 (66) and code 22 = run 1 (67), beside another test's row at code 20.
// Another program then deletes the file's rows, and the run manager's repair inserts run 1 as code
// 21 and run 2 as code 22; or it gives run 1's row another run number, its code kept.
enum class OtherProgram
{
    RebuildsTheRows,
    RenumbersRun1,
};
struct ReusedCodeCase
{
    const char* name;
    OtherProgram change;
    bool okFirst;       // the OK "24" on run 1 comes before the other program's change
    const char* row21;  // NUMERO_RUN|TEMP_AIR of code 21 after the discard
    const char* row22;
    int untouchedCode;  // the row of the run the racer did not edit: whole as the change left it
};
std::ostream& operator<<(std::ostream& out, const ReusedCodeCase& c) { return out << c.name; }

class ReusedRowCodes : public RacersLastValue, public ::testing::WithParamInterface<ReusedCodeCase>
{
protected:
    void OtherProgramChanges(OtherProgram change)
    {
        if (change == OtherProgram::RenumbersRun1) {
            Sql("UPDATE TAB_RUN SET NUMERO_RUN = 3 WHERE CODICE_RUN = 22;");
            return;
        }
        Sql("DELETE FROM TAB_RUN WHERE CODICE_PROVA = " + m_test + ";");
        m_grid->FillRunList();
        ASSERT_EQ(Sql("SELECT CODICE_RUN, NUMERO_RUN FROM TAB_RUN WHERE CODICE_PROVA = " + m_test +
                      " ORDER BY CODICE_RUN;"),
                  "21|1\n22|2");
    }
    std::string NumberAndAirTemperature(int code) const
    {
        return Sql("SELECT NUMERO_RUN, TEMP_AIR FROM TAB_RUN WHERE CODICE_RUN = " + std::to_string(code) + ";");
    }
    std::string m_test;
};

TEST_P(ReusedRowCodes, ADiscardPutsIntoARowOnlyWhatThatRowHeld)
{
    const ReusedCodeCase& c = GetParam();
    WriteCataloguedFile(DRK_VERSION_550);
    m_test = Sql("SELECT CODICE_PROVA FROM TAB_RUN WHERE CODICE_RUN = 21;");
    Sql("UPDATE TAB_RUN SET CODICE_RUN = 23 WHERE CODICE_RUN = 21;"
        "UPDATE TAB_RUN SET CODICE_RUN = 21 WHERE CODICE_RUN = 22;"
        "UPDATE TAB_RUN SET CODICE_RUN = 22 WHERE CODICE_RUN = 23;");
    const int other = AddTest("Other", (m_home / "DATA/Other.drk").c_str());
    Sql("INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, TEMP_AIR, NASCOSTO) VALUES (20, " +
        std::to_string(other) + ", 1, 'Other pass', 40, 0);");
    m_grid->FillRunList();
    Load("Qualifier");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);

    if (c.okFirst)
        ChangeAirTemperature("24");
    OtherProgramChanges(c.change);
    const std::string untouched = Row(c.untouchedCode);
    if (!c.okFirst)
        ChangeAirTemperature("24");
    ASSERT_EQ(RecordAirTemperature(), 24.0f);

    ExitDiscardingTheChanges();
    EXPECT_EQ(NumberAndAirTemperature(21), c.row21);
    EXPECT_EQ(NumberAndAirTemperature(22), c.row22);
    EXPECT_EQ(Row(c.untouchedCode), untouched);
    EXPECT_EQ(Sql("SELECT TEMP_AIR FROM TAB_RUN WHERE CODICE_RUN = 20;"), "40.0");
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Discard, ReusedRowCodes,
    ::testing::Values(
        // Run 1's new row gets the run's loaded value, as any row the program inserted after the
        // load; run 2's keeps what the repair gave it (0: the file holds no run information).
        ReusedCodeCase{"rows rebuilt, then the OK", OtherProgram::RebuildsTheRows, false, "1|67.0", "2|0.0", 22},
        ReusedCodeCase{"the OK, then rows rebuilt", OtherProgram::RebuildsTheRows, true, "1|67.0", "2|0.0", 22},
        // A row that stayed is the same row under another run number: it gets back its own 67.
        ReusedCodeCase{"the OK, then run 1 renumbered", OtherProgram::RenumbersRun1, true, "2|66.0", "3|67.0", 21}));

// OK 24, a save, OK 30, then a discard: the row goes back to the saved 24.
TEST_F(RacersLastValue, ASaveMovesWhatADiscardGoesBackTo)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Load("Qualifier");
    ChangeAirTemperature("24");
    ASSERT_TRUE(m_doc->SaveDrkFile(m_doc->GetLoadedFile(0)));
    ChangeAirTemperature("30");
    ASSERT_EQ(RowAirTemperature(), "30.0");
    ExitDiscardingTheChanges();
    EXPECT_EQ(RowAirTemperature(), "24.0");
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// OK 24, a save of both the file and its rows, another program's 50, then OK humidity 41: what
// the racer wrote before the save is not written again over the other program's value, neither by
// the unload nor by a discard, which puts back only the humidity, as the row held it at the save
// (35, from the load).
class WritesBeforeASave : public RacersLastValue, public ::testing::WithParamInterface<Then>
{
};

TEST_P(WritesBeforeASave, AreNotWrittenAgainOverAnotherProgramsValue)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Sql("UPDATE TAB_RUN SET HUMIDITY = 35 WHERE CODICE_RUN = 21;");
    Load("Qualifier");
    ChangeAirTemperature("24");
    ASSERT_TRUE(m_doc->SaveDrkFile(m_doc->GetLoadedFile(0)));
    Sql("UPDATE TAB_RUN SET TEMP_AIR = 50 WHERE CODICE_RUN = 21;");
    ChangeWeather(IDC_WC_HUMIDITY, "41");
    ASSERT_EQ(RowColumn("TEMP_AIR, HUMIDITY"), "50.0|41.0");
    if (GetParam() == Then::Unload) {
        UnloadFile();
        EXPECT_EQ(RowColumn("TEMP_AIR, HUMIDITY"), "50.0|41.0");
    } else {
        ExitDiscardingTheChanges();
        EXPECT_EQ(RowColumn("TEMP_AIR, HUMIDITY"), "50.0|35.0");
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Then, WritesBeforeASave, ::testing::Values(Then::Unload, Then::DiscardAtExit));

// A save whose second row is refused writes neither (one transaction), and the racer's values of
// both runs, refused at their OKs, reach both rows at the next save.
TEST_F(RacersLastValue, ASaveRefusedAtItsSecondRowWritesNeitherAndLosesNothing)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Load("Qualifier");
    const std::string run1 = Row(21), run2 = Row(22);
    RefusedAirTemperature("24", Refusal::RefusingTrigger);
    m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [](DialogDriver& d) {
        d.SetText(IDC_WC_TEMP_AIR, "31");
        d.Ok();
    });
    m_session.Script().ExpectMessageBox("The test database refused to record the change to run 2 of 'Older.drk'");
    RefuseRunRows(true);
    m_doc->EditWeatherCondition(LoadedRun(2), -1);
    RefuseRunRows(false);

    Sql("CREATE TRIGGER refuse_run_2 BEFORE UPDATE ON TAB_RUN WHEN OLD.CODICE_RUN = 22 "
        "BEGIN SELECT RAISE(ABORT, 'run 2 refused'); END;");
    m_session.Script().ExpectMessageBox("run 2 refused");
    EXPECT_FALSE(m_doc->SaveDrkFile(m_doc->GetLoadedFile(0)));
    EXPECT_EQ(Row(21), run1) << "the first row is rolled back with the second";
    EXPECT_EQ(Row(22), run2);

    Sql("DROP TRIGGER refuse_run_2;");
    UnloadFile();
    EXPECT_EQ(Row(21), Replaced(run1, "|67.0|", "|24.0|"));
    EXPECT_EQ(Row(22), Replaced(run2, "|66.0|", "|31.0|"));
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// Another program wrote a weather note longer than its column's 255 characters: the row still
// takes a weather OK of another field, with no box, and the note stays as it was.
TEST_F(RacersLastValue, ARowWithAnOverlongNoteTakesAnOkOfAnotherField)
{
    WriteCataloguedFile(DRK_VERSION_550);
    Sql("UPDATE TAB_RUN SET NOTE_WEATHER = '" + std::string(300, 'w') + "' WHERE CODICE_RUN = 21;");
    const std::string run1 = Row(21);
    Load("Qualifier");
    ChangeAirTemperature("24");
    EXPECT_EQ(Row(21), Replaced(run1, "|67.0|", "|24.0|"));
    UnloadFile();
    EXPECT_EQ(Row(21), Replaced(run1, "|67.0|", "|24.0|"));
    EXPECT_TRUE(m_session.Script().Failures().empty()) << "no box";
}

} // namespace
} // namespace trov::test
