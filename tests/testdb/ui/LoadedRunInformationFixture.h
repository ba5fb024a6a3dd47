#pragma once
// A catalogued run file that the run manager loads, unloads and exits with: a test "Older" whose
// rows hold the racer's information of runs 1 and 2, the file of the version written beside it;
// the weather editor's OK on run 1, and File > Exit with the changes discarded.

#include "tests/testdb/ui/LoadedFileFixture.h"

#include "platform/core/CTime.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRuns.h"

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>

namespace trov::test {

// A row as the test database prints it, with its first text `from` replaced by `to`.
inline std::string Replaced(std::string row, const std::string& from, const std::string& to)
{
    const size_t at = row.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << row;
    if (at != std::string::npos)
        row.replace(at, from.size(), to);
    return row;
}

// The date of run 1 of the catalogued file.
inline const int64_t RUN_1_DATE = CTime(2009, 7, 31, 14, 5, 10).GetTime();

class LoadedRunInformation : public LoadedFileTest
{
protected:
    // A file of the version whose laps carry runs 1 and 2 (below 451 a read gives every lap run 1),
    // catalogued as test "Older" with the racer's information of both runs; a version-600 file
    // holds the same in its run records. adjust, when given, changes the file's content first.
    void WriteCataloguedFile(int version, const std::function<void(RunFileContent&)>& adjust = {})
    {
        RunFileContent content = TestRunFile({{.id = 1}, {.id = 2, .start = 2000}});
        if (adjust)
            adjust(content);
        for (DRK_RUN& record : content.runs) {
            std::memset(record.runName, 0, sizeof record.runName);
            std::strcpy(record.runName, record.runId == 1 ? "Qualifier" : "Final");
            record.tempAir = 67.0f;
            record.dateTime = RUN_1_DATE;
        }
        m_path = WriteFileOfVersion("Older.drk", content, version);
        const std::string test = std::to_string(AddTest("Older", m_path)) + ", ";
        const std::string date = std::to_string(RUN_1_DATE) + ", ", later = std::to_string(RUN_1_DATE + 3600) + ", ";
        Sql("INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, NOTE_RUN, LUNGHEZZA_GARA, "
            "CODICE_TIPO_RUN, DRIVE_NUMBER, DRIVEN_NUMBER, WHEEL_CIRC, TIME_DIAL_IN, TIMENEW_DIAL_IN, TIME_REACTION, "
            "TIMENEW_REACTION, TIME_1320, TIMENEW_1320, SPEED_1320, LANE, DATE_TIME, MAX_RPM, LAUNCH_RPM, TEMP_AIR, "
            "WEATHER_CONDITION, WIND_DIRECTION, NOTE_TIMESLIP, NOTE_WEATHER, NOTE_READINGS, NOTE_SETTINGS, NASCOSTO) "
            "VALUES (21, " + test + "1, 'Qualifier', 'New clutch', 1, 1, 14, 48, 2200.5, 10500, 105000, 50, 503, "
            "7250, 72500, 180.25, 1, " + date + "1050, 4200, 67, 2, -90, 'Good light', 'Head wind', 'Hot', 'Soft', 0), "
            "(22, " + test + "2, 'Final', 'Rain later', 1, 2, 15, 47, 2100.25, 10600, 106000, 60, 604, "
            "7300, 73000, 179.5, 0, " + later + "1100, 4300, 66, 1, 45, 'Late', 'Calm', 'Warm', 'Hard', 0);");
        if (version == DRK_VERSION_600)
            Sql("UPDATE TAB_RUN SET TEMP_AIR = 67;");
        m_grid->FillRunList();
    }
    std::string Rows() const { return Sql("SELECT * FROM TAB_RUN ORDER BY CODICE_RUN;"); }
    std::string Row(int code) const
    {
        return Sql("SELECT * FROM TAB_RUN WHERE CODICE_RUN = " + std::to_string(code) + ";");
    }

    CString m_path;
};

// The racer's edits of the catalogued file's run 1, and a File > Exit that lets them go.
class RowsOfAFileWithoutRunRecords : public LoadedRunInformation
{
protected:
    // The editor's dialog of that template will get one field changed, then OK.
    void ExpectFieldChange(int dialog, int control, const char* text)
    {
        m_session.Script().ExpectDialog(dialog, [control, text](platform::ui::DialogDriver& d) {
            d.SetText(control, text);
            d.Ok();
        });
    }
    // An editor's OK on run 1 with one field changed.
    void ChangeField(int (CVelloranDoc::*edit)(CDRKRun*, int), int dialog, int control, const char* text)
    {
        ExpectFieldChange(dialog, control, text);
        (m_doc->*edit)(LoadedRun(1), -1);
    }
    // The weather editor's OK on run 1 with one field changed.
    void ChangeWeather(int control, const char* text)
    {
        ChangeField(&CVelloranDoc::EditWeatherCondition, IDD_WEATHER_CONDITION, control, text);
    }
    // The air temperature: 67 at the load.
    void ChangeAirTemperature(const char* text) { ChangeWeather(IDC_WC_TEMP_AIR, text); }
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

} // namespace trov::test
