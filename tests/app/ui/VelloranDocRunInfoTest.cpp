// The document's run-information hand-offs on a real run file and a real test database: what an
// editor's OK writes into the run record and the run's TAB_RUN row, what Cancel and a plain OK
// leave alone, what reaches the file when it is saved, and what an OK keeps when the database
// refuses the row.

#include "tests/app/ui/DocumentFixture.h"
#include "tests/support/PngOnRequest.h"
#include "tests/testdb/ui/CatalogueLock.h"

#include "app/UnitSystem.h"
#include "platform/core/CTime.h"
#include "platform/core/TextEncoding.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace trov::test;
using platform::ui::DialogDriver;

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using EditOperation = int (CVelloranDoc::*)(CDRKRun*, int);

struct EditorCall
{
    const char* name;
    EditOperation edit;
    int dialogId;
};

const EditorCall EDITORS[] = {
    {"general information", &CVelloranDoc::EditGeneralInfo, IDD_GENERAL_INFO},
    {"run performance", &CVelloranDoc::EditRunPerformance, IDD_RUN_PERFORMANCE},
    {"tach readings", &CVelloranDoc::EditTachReadings, IDD_TACH_READINGS},
    {"weather", &CVelloranDoc::EditWeatherCondition, IDD_WEATHER_CONDITION},
};

// A file of one run that the test database knows (test 4, run row 7), loaded, saved and with its
// modified flag clear. Its record holds values whose shown texts are rounded: a 1530 mm wheel
// (60.25 inches), a speed of 95.257 and an air temperature of 72.4.
class DocumentRunInfo : public DocumentTest
{
protected:
    DocumentRunInfo()
        : m_raceLength(theApp.m_nRaceLengthType), m_vehicleType(theApp.m_nVehicleType), m_units(*theApp.GetUnitSystem())
    {
    }
    ~DocumentRunInfo() override
    {
        theApp.m_nRaceLengthType = m_raceLength;
        theApp.m_nVehicleType = m_vehicleType;
        *theApp.GetUnitSystem() = m_units;
    }

    void SetUp() override
    {
        // Imperial units, whatever an earlier start in this process left.
        theApp.m_nRaceLengthType = 1;
        theApp.GetUnitSystem()->SetUnitsForRaceLength(theApp.m_nRaceLengthType);
        theApp.m_nVehicleType = 0;
        m_path = WriteRunFile("Edit.drk", TestRunFile({{.id = 1, .duration = 9000, .start = 300}}));
        Sql("INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES (4, 'Test', "
            "'Edit.drk', '" +
            m_home.Path() +
            "/DATA/');"
            "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, LUNGHEZZA_GARA) VALUES "
            "(7, 4, 1, 'old', 1);");
        m_doc->LoadDrkFile(m_path, -1, FALSE, TRUE);
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        m_file = m_doc->GetLoadedFile(0);
        m_run = m_file->GetRuns()->GetAt(0);
        DRK_RUN* record = m_run->GetRecord();
        record->wheelCirc = 1530.0f;
        record->speed0660 = 95.257f;
        record->tempAir = 72.4f;
        record->dateTime = CTime(2009, 7, 31, 14, 5, 10).GetTime();
        ASSERT_TRUE(m_file->SaveAnalysis(nullptr, -1));
        m_file->SetModified(0);
        RecordedHints().clear();
    }

    std::vector<LPARAM> Hints() const
    {
        std::vector<LPARAM> hints;
        for (const RecordedHint& h : RecordedHints())
            hints.push_back(h.hint);
        return hints;
    }
    std::string Row() { return Sql("SELECT * FROM TAB_RUN WHERE CODICE_RUN = 7;"); }
    std::string Column(const std::string& columns)
    {
        return Sql("SELECT " + columns + " FROM TAB_RUN WHERE CODICE_RUN = 7;");
    }
    DRK_RUN& Record() { return *m_run->GetRecord(); }

    // Runs an editor on the run with the action on its dialog.
    int Edit(const EditorCall& editor, std::function<void(DialogDriver&)> action)
    {
        m_session.Script().ExpectDialog(editor.dialogId, std::move(action));
        return (m_doc->*editor.edit)(m_run, -1);
    }

    CString m_path;
    CDRK* m_file = nullptr;
    CDRKRun* m_run = nullptr;

private:
    int m_raceLength;
    int m_vehicleType;
    UnitSystem m_units;
};

TEST_F(DocumentRunInfo, OkWritesTheChangedFieldsToRecordAndRowAndTellsTheViews)
{
    const struct
    {
        const EditorCall& editor;
        std::function<void(DialogDriver&)> change;
        LPARAM hint;
        std::string columns;
        std::string row;
        std::function<void(const DRK_RUN&)> record;
    } CASES[] = {
        {EDITORS[0],
         [](DialogDriver& d) {
             d.SetText(IDC_GI_RUN_NAME, "Final");
             d.SetText(IDC_GI_DRIVEN_TEETH, "48");
             d.SetText(IDC_GI_WHEEL_CIRC, "60.5");
             d.SetText(IDC_GI_EVENT_DATE, "3/15/2010");
             d.Click(IDC_GI_ELIMINATION);
             d.SetText(IDC_GI_COMMENTS, "New note");
         },
         HINT_GENERAL_INFO, "NOME_RUN, DRIVEN_NUMBER, round(WHEEL_CIRC, 2), CODICE_TIPO_RUN, DATE_TIME",
         "Final|48|1536.7|2|" + std::to_string(CTime(2010, 3, 15, 14, 5, 10).GetTime()),
         [](const DRK_RUN& r) {
             EXPECT_STREQ(r.runName, "Final");
             EXPECT_EQ(+r.drivenNumber, 48);
             EXPECT_FLOAT_EQ(+r.wheelCirc, 60.5f * 25.4f);
             EXPECT_EQ(+r.runType, 2);
             EXPECT_STREQ(r.runNote, "New note");
             EXPECT_EQ(+r.dateTime, CTime(2010, 3, 15, 14, 5, 10).GetTime());
         }},
        {EDITORS[1],
         [](DialogDriver& d) {
             d.SetText(IDC_RP_REACTION, "-0.0503");
             d.SetText(IDC_RP_TIME_1320, "7.25");
             d.SetText(IDC_RP_TIME_OF_DAY, "9:30 AM");
             d.Click(IDC_RP_LANE_RIGHT);
             d.SetText(IDC_RP_COMMENTS, "Late");
         },
         // The time of day goes onto the date the first case set.
         HINT_TIME_SLIP, "TIME_REACTION, TIMENEW_REACTION, TIME_1320, TIMENEW_1320, LANE, DATE_TIME",
         "-50|-503|7250|72500|1|" + std::to_string(CTime(2010, 3, 15, 9, 30, 0).GetTime()),
         [](const DRK_RUN& r) {
             EXPECT_EQ(+r.timeReaction, -50);
             EXPECT_EQ(+r.timeNewReaction, -503);
             EXPECT_EQ(+r.time1320, 7250);
             EXPECT_EQ(+r.timeNew1320, 72500);
             EXPECT_EQ(+r.lane, 1);
             EXPECT_STREQ(r.noteTimeslip, "Late");
         }},
        {EDITORS[2],
         [](DialogDriver& d) {
             d.SetText(IDC_TR_MAX_RPM, "25000");
             d.SetText(IDC_TR_TIRE_PRESSURE, "32.5");
             d.SetText(IDC_TR_LAUNCH_TEMP1, "5000"); // refused: stays as it was
             d.SetText(IDC_TR_READINGS_COMMENTS, "Hot");
             d.SetText(IDC_TR_SETTINGS_COMMENTS, "Soft");
         },
         HINT_TACH_READINGS, "MAX_RPM, PRESS_REAR_TIRE, LAUNCH_TEMP1", "25000.0|32.5|",
         [](const DRK_RUN& r) {
             EXPECT_EQ(+r.maxRpm, 25000.0f);
             EXPECT_EQ(+r.pressRearTire, 32.5f);
             EXPECT_EQ(+r.launchTemp1, 0.0f);
             EXPECT_STREQ(r.noteReadings, "Hot");
             EXPECT_STREQ(r.noteSettings, "Soft");
         }},
        {EDITORS[3],
         [](DialogDriver& d) {
             d.SetText(IDC_WC_WIND_DIRECTION, "-90");
             d.SetText(IDC_WC_DEW_POINT, "55.5");
             d.Click(IDC_WC_NIGHT);
             d.SetText(IDC_WC_COMMENTS, "Calm");
         },
         HINT_WEATHER, "WIND_DIRECTION, DEW_POINT, WEATHER_CONDITION", "-90|55.5|3",
         [](const DRK_RUN& r) {
             EXPECT_EQ(+r.windDirection, -90);
             EXPECT_EQ(+r.dewPoint, 55.5f);
             EXPECT_EQ(+r.weatherCondition, 3);
             EXPECT_STREQ(r.noteWeather, "Calm");
         }},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.editor.name);
        RecordedHints().clear();
        m_file->SetModified(0);
        EXPECT_EQ(Edit(c.editor,
                       [&](DialogDriver& d) {
                           c.change(d);
                           d.Ok();
                       }),
                  1);
        EXPECT_EQ(Column(c.columns), c.row);
        c.record(Record());
        EXPECT_EQ(Hints(), std::vector<LPARAM>{c.hint});
        EXPECT_TRUE(m_file->IsModified());
    }
    // Untouched fields kept their stored values: the rounded texts were not written back.
    EXPECT_EQ(+Record().speed0660, 95.257f);
    EXPECT_EQ(+Record().tempAir, 72.4f);
    EXPECT_EQ(Column("SPEED_0660, TEMP_AIR, DRIVE_NUMBER"), "||");

    // Saved and read again, the file holds the edits.
    ASSERT_TRUE(m_doc->SaveDrkFile(m_file));
    CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_TRUE(reread.OpenRunFile(m_path, 1, 1, 0, &result, 4, 0, 0));
    const DRK_RUN* saved = reread.GetRunRecord(0);
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved->runName, "Final");
    EXPECT_EQ(+saved->timeNew1320, 72500);
    EXPECT_EQ(+saved->maxRpm, 25000.0f);
    EXPECT_EQ(+saved->windDirection, -90);
    EXPECT_STREQ(saved->noteWeather, "Calm");
    EXPECT_EQ(+saved->wheelCirc, 60.5f * 25.4f);
}

// Cancel after changing every kind of field, and OK without changing anything, leave the record's
// bytes, the row and the modified flag as they were and send no hint.
TEST_F(DocumentRunInfo, CancelAndAPlainOkChangeNothing)
{
    const DRK_RUN before = Record();
    const std::string row = Row();
    for (const EditorCall& editor : EDITORS) {
        SCOPED_TRACE(editor.name);
        EXPECT_EQ(Edit(editor,
                       [](DialogDriver& d) {
                           for (int id : {IDC_GI_RUN_NAME, IDC_RP_TIME_0060, IDC_TR_MAX_RPM, IDC_WC_TEMP_AIR})
                               if (d.Item(id))
                                   d.SetText(id, "12");
                           if (d.Item(IDC_GI_ELIMINATION))
                               d.Click(IDC_GI_ELIMINATION);
                           d.Cancel();
                       }),
                  2);
        EXPECT_EQ(Edit(editor, [](DialogDriver& d) { d.Ok(); }), 1);
        EXPECT_EQ(std::memcmp(&Record(), &before, sizeof before), 0);
        EXPECT_EQ(Row(), row);
        EXPECT_FALSE(m_file->IsModified());
        EXPECT_TRUE(Hints().empty());
    }
}

// Texts as racers type them, longer than the editors' typing limits, with accents and degree
// signs, and a metric wheel size that its shown text rounds: the focus visits every field, OK, and
// nothing is written (the texts set into the edits are kept whole; a typing limit stops typing only).
TEST_F(DocumentRunInfo, APlainOkAfterTheFocusVisitedEveryFieldKeepsLongAccentedAndMetricValues)
{
    UnitSystem& units = *theApp.GetUnitSystem();
    const int imperial = units.m_imperial;
    units.SetLengthUnits(FALSE);
    auto stored = [](const std::string& utf8) { return platform::core::Utf8ToCp1252(utf8); };
    const std::string degrees = stored("Track 31\u00B0C, air 24\u00B0C; ");  // 24 characters
    auto fill = [&](char* field, size_t size, const std::string& text) {
        std::string bytes;
        while (bytes.size() < size - 1)
            bytes += text;
        bytes.resize(size - 1);  // the whole field
        std::memcpy(field, bytes.data(), size);
        field[size - 1] = 0;
    };
    DRK_RUN& record = Record();
    const std::string name = stored("Zweite Fahrt \u00D6l k\u00FChl \u2013 \u00E9t\u00E9");
    ASSERT_EQ(name.size(), 26u) << "longer than the 20 characters the run name's edit lets type";
    std::memcpy(record.runName, name.data(), name.size() + 1);
    fill(record.runNote, sizeof record.runNote, degrees);
    fill(record.noteTimeslip, sizeof record.noteTimeslip, degrees);
    fill(record.noteWeather, sizeof record.noteWeather, stored("Br\u00FCckentemperatur \u2013 "));
    fill(record.noteReadings, sizeof record.noteReadings, stored("Abgas 640\u00B0C; "));
    fill(record.noteSettings, sizeof record.noteSettings, stored("R\u00E9glage \u00E0 froid. "));
    record.wheelCirc = 1422.4f;
    ASSERT_TRUE(m_file->SaveAnalysis(nullptr, -1));
    m_file->SetModified(0);
    const DRK_RUN before = record;
    const std::string row = Row(), bytes = ReadWholeFile(m_path.GetString());

    for (const EditorCall& editor : EDITORS) {
        SCOPED_TRACE(editor.name);
        EXPECT_EQ(Edit(editor,
                       [this](DialogDriver& d) {
                           for (HWND child = GetWindow(d.Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                               if (IsWindowVisible(child) && IsWindowEnabled(child))
                                   ::SetFocus(child);
                           for (int tab = 0; tab < 30; ++tab)
                               m_session.Key(VK_TAB);
                           d.Ok();
                       }),
                  1);
        EXPECT_EQ(std::memcmp(&Record(), &before, sizeof before), 0);
        EXPECT_EQ(Row(), row);
        EXPECT_FALSE(m_file->IsModified());
        EXPECT_TRUE(Hints().empty());
    }
    m_doc->UnloadDrkFile(m_file, -1);
    EXPECT_TRUE(ReadWholeFile(m_path.GetString()) == bytes) << "the run file is as it was";
    units.SetLengthUnits(imperial);
}

// The 660' slot holds the finish of a 500-ft race: the time typed there is stored as the 500'
// time, no 330' time is written.
TEST_F(DocumentRunInfo, FiveHundredFeetFinishGoesIntoThe660Slot)
{
    theApp.m_nRaceLengthType = 3;
    const int32_t t0330 = Record().timeNew0330; // copied: the record is packed
    const std::string row0330 = Column("TIMENEW_0330");
    EXPECT_EQ(Edit(EDITORS[1],
                   [](DialogDriver& d) {
                       d.SetText(IDC_RP_TIME_0660, "5.1234");
                       d.SetText(IDC_RP_SPEED_0660, "88.5");
                       d.Ok();
                   }),
              1);
    EXPECT_EQ(Column("TIME_0660, TIMENEW_0660, SPEED_0660, TIMENEW_0330"), "5123|51234|88.5|" + row0330);
    EXPECT_EQ(+Record().timeNew0660, 51234);
    EXPECT_EQ(+Record().time0660, 5123);
    EXPECT_EQ(+Record().timeNew0330, t0330);
}

// A lane or sky byte outside its codes opens with no radio checked; OK then leaves it as it was
// while the other edits are written.
TEST_F(DocumentRunInfo, UncheckedLaneOrSkyIsLeftAsItWas)
{
    Record().lane = 7;
    Record().weatherCondition = 9;
    EXPECT_EQ(Edit(EDITORS[1],
                   [](DialogDriver& d) {
                       d.SetText(IDC_RP_DIAL_IN, "6.5");
                       d.Ok();
                   }),
              1);
    EXPECT_EQ(Edit(EDITORS[3],
                   [](DialogDriver& d) {
                       d.SetText(IDC_WC_HUMIDITY, "55");
                       d.Ok();
                   }),
              1);
    EXPECT_EQ(+Record().lane, 7);
    EXPECT_EQ(+Record().weatherCondition, 9);
    EXPECT_EQ(Column("TIMENEW_DIAL_IN, HUMIDITY, LANE, WEATHER_CONDITION"), "65000|55.0||");
}

// A comment lives in the run record only; changed alone, it still marks the file modified, or
// unloading would drop it unsaved.
TEST_F(DocumentRunInfo, ACommentChangedAloneMarksTheFileModified)
{
    const std::string row = Row();
    EXPECT_EQ(Edit(EDITORS[3],
                   [](DialogDriver& d) {
                       d.SetText(IDC_WC_COMMENTS, "Gusts from the left");
                       d.Ok();
                   }),
              1);
    EXPECT_STREQ(Record().noteWeather, "Gusts from the left");
    EXPECT_EQ(Row(), row);
    EXPECT_TRUE(m_file->IsModified());
    EXPECT_EQ(Hints(), std::vector<LPARAM>{HINT_WEATHER});
    m_doc->UnloadDrkFile(m_file, -1);
    CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_TRUE(reread.OpenRunFile(m_path, 1, 1, 0, &result, 4, 0, 0));
    EXPECT_STREQ(reread.GetRunRecord(0)->noteWeather, "Gusts from the left");
}

// What the racer is told when the test database refuses an editor's row: that it refused the
// change, its reason, then that the values are kept and when the row catches up.
std::string RowRefusedTail()
{
    return "\n\nWhat you entered is kept with the loaded file; the test database will be brought up to date when "
           "the file is saved.";
}

// The test database refuses the weather editor's row: held by another program from the first
// column on, or a trigger that refuses only the second changed column (humidity) after the first
// (air temperature) was written. Every typed value reaches the run record, the file is marked
// modified, the views are told, one box says so, and the next save writes the whole row.
TEST_F(DocumentRunInfo, AWeatherOkTheDatabaseRefusesKeepsEveryValueTellsOnceAndTheSaveWritesTheRow)
{
    const std::string database = m_home.Path() + "/DATABASE/DrkTest_DB_200run.db";
    const struct
    {
        const char* name;
        const char* picture;
        std::function<void(std::optional<CatalogueLock>&)> refuse;
        std::function<void(std::optional<CatalogueLock>&)> release;
        std::string reason;       // in the box, after its first line
        std::string rowAfterOk;   // TEMP_AIR, HUMIDITY: what reached the row before the refusal
        const char* temp;
        const char* humidity;
        const char* pressure;
        const char* dewPoint;
        std::string savedRow;
    } CASES[] = {
        {"held by another program", "weather_row_locked", [&](auto& lock) { lock.emplace(database); }, [](auto& lock) { lock.reset(); },
         "\nAnother program is using this database. Close it, then try again.", "|", "80", "45", "29.92", "55.5",
         "80.0|45.0|29.92|55.5|3"},
        {"second column refused", "weather_row_refused",
         [this](auto&) {
             Sql("CREATE TRIGGER refuse_humidity BEFORE UPDATE ON TAB_RUN WHEN NEW.HUMIDITY IS NOT OLD.HUMIDITY "
                 "BEGIN SELECT RAISE(ABORT, 'humidity refused'); END;");
         },
         [this](auto&) { Sql("DROP TRIGGER refuse_humidity;"); }, "humidity refused", "81.0|45.0", "81", "46",
         "30.01", "56.5", "81.0|46.0|30.01|56.5|3"},
    };
    const std::string header = "The test database refused to record the change to run 1 of 'Edit.drk':\n";
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        RecordedHints().clear();
        m_file->SetModified(0);
        std::optional<CatalogueLock> lock;
        c.refuse(lock);
        const size_t shownBefore = m_session.Shown().size();
        EXPECT_EQ(Edit(EDITORS[3],
                       [&](DialogDriver& d) {
                           d.SetText(IDC_WC_TEMP_AIR, c.temp);
                           d.SetText(IDC_WC_HUMIDITY, c.humidity);
                           d.SetText(IDC_WC_PRESSURE, c.pressure);
                           d.SetText(IDC_WC_DEW_POINT, c.dewPoint);
                           d.Click(IDC_WC_NIGHT);
                           d.SetText(IDC_WC_COMMENTS, c.name);
                           m_session.Script().ExpectMessageBox(RowRefusedTail()).Do([&](DialogDriver& box) {
                               ::UpdateWindow(box.Window());
                               SavePngWhenAsked(m_session, box.Window(), c.picture);
                               m_session.Key(VK_RETURN);
                           });
                           d.Ok();
                       }),
                  1);
        // The dialog, then one box.
        const auto& shown = m_session.Shown();
        ASSERT_EQ(shown.size(), shownBefore + 2);
        const std::string& text = shown.back().text;
        EXPECT_EQ(text.substr(0, header.size()), header);
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(text.substr(text.size() - RowRefusedTail().size()), RowRefusedTail());

        EXPECT_EQ(+Record().tempAir, std::stof(c.temp));
        EXPECT_EQ(+Record().humidity, std::stof(c.humidity));
        EXPECT_EQ(+Record().pressure, std::stof(c.pressure));
        EXPECT_EQ(+Record().dewPoint, std::stof(c.dewPoint));
        EXPECT_EQ(+Record().weatherCondition, 3);
        EXPECT_STREQ(Record().noteWeather, c.name);
        EXPECT_TRUE(m_file->IsModified());
        EXPECT_EQ(Hints(), std::vector<LPARAM>{HINT_WEATHER});

        c.release(lock);
        EXPECT_EQ(Column("TEMP_AIR, HUMIDITY"), c.rowAfterOk) << "the row as far as the database took it";
        ASSERT_TRUE(m_doc->SaveDrkFile(m_file));
        EXPECT_EQ(Column("TEMP_AIR, HUMIDITY, round(PRESSURE, 2), DEW_POINT, WEATHER_CONDITION"), c.savedRow);
        EXPECT_EQ(m_session.Shown().size(), shownBefore + 2) << "the save tells nothing";
    }
}

// The other editors keep their values too when the database refuses every row from the first
// column on; one box each.
TEST_F(DocumentRunInfo, EveryEditorKeepsItsValuesWhenTheRowIsRefused)
{
    Sql("CREATE TRIGGER refuse_all BEFORE UPDATE ON TAB_RUN BEGIN SELECT RAISE(ABORT, 'row refused'); END;");
    const std::string row = Row();
    const struct
    {
        const EditorCall& editor;
        std::function<void(DialogDriver&)> change;
        std::function<bool(const DRK_RUN&)> kept;
        std::string savedColumns;
        std::string savedRow;
    } CASES[] = {
        {EDITORS[0],
         [](DialogDriver& d) {
             d.SetText(IDC_GI_RUN_NAME, "Final");
             d.SetText(IDC_GI_DRIVEN_TEETH, "48");
         },
         [](const DRK_RUN& r) { return std::string(r.runName) == "Final" && r.drivenNumber == 48; },
         "NOME_RUN, DRIVEN_NUMBER", "Final|48"},
        {EDITORS[1],
         [](DialogDriver& d) {
             d.SetText(IDC_RP_REACTION, "-0.0503");
             d.SetText(IDC_RP_TIME_1320, "7.25");
         },
         [](const DRK_RUN& r) { return r.timeNewReaction == -503 && r.timeNew1320 == 72500; },
         "TIMENEW_REACTION, TIMENEW_1320", "-503|72500"},
        {EDITORS[2],
         [](DialogDriver& d) {
             d.SetText(IDC_TR_LAUNCH_RPM, "6500");
             d.SetText(IDC_TR_MAX_RPM, "9000");
         },
         [](const DRK_RUN& r) { return r.launchRpm == 6500.0f && r.maxRpm == 9000.0f; }, "LAUNCH_RPM, MAX_RPM",
         "6500.0|9000.0"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.editor.name);
        m_file->SetModified(0);
        const size_t shownBefore = m_session.Shown().size();
        EXPECT_EQ(Edit(c.editor,
                       [&](DialogDriver& d) {
                           c.change(d);
                           m_session.Script().ExpectMessageBox("row refused");
                           d.Ok();
                       }),
                  1);
        EXPECT_EQ(m_session.Shown().size(), shownBefore + 2) << "the dialog, then one box";
        EXPECT_NE(m_session.Shown().back().text.find(RowRefusedTail()), std::string::npos);
        EXPECT_TRUE(c.kept(Record()));
        EXPECT_TRUE(m_file->IsModified());
        EXPECT_EQ(Row(), row);
    }
    Sql("DROP TRIGGER refuse_all;");
    ASSERT_TRUE(m_doc->SaveDrkFile(m_file));
    for (const auto& c : CASES)
        EXPECT_EQ(Column(c.savedColumns), c.savedRow) << c.editor.name;
}

} // namespace
