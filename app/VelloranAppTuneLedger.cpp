// The start-up update of runs from the export files that the outside tuning-log program leaves
// in the program folder.

#include "app/CVelloranApp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"
#include "platform/ui/CWaitCursor.h"
#include "platform/ui/Modal.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRuns.h"
#include "runfile/DrkRun.h"
#include "runfile/StoredText.h"
#include "runinfo/CUtilityRun.h"
#include "testdb/CTuneLedgerExportFile.h"
#include "testdb/IDBFileDRKDragster.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Run files whose header version is below this are skipped by UpdateFromTuneLedger, and their
// export file stays in place.
constexpr int FIRST_VERSION_WITH_RUN_RECORDS = 600;

// Puts each accepted export value that differs from the run record into the record and the row.
class RunRecordUpdate
{
public:
    using Reader = CTuneLedgerExportFile;

    // Keeps references only: the reader must already have its file path set, and the record and
    // row must outlive the update.
    RunRecordUpdate(Reader& reader, DRK_RUN& record, RUN_DB& row)
        : m_reader(reader), m_record(record), m_row(row)
    {
    }

    // True once any field was written to the row; UpdateFromTuneLedger saves the run file only
    // then.
    bool Changed() const { return m_changed; }

    // Texts compare as the bytes the record stores.
    template <size_t Size>
    void Text(BOOL (Reader::*read)(CString*), char (&field)[Size], CString RUN_DB::*column)
    {
        CString value;
        // A failed read leaves both copies as they are. The stored bytes run up to the first NUL
        // or all Size bytes, so with a field holding "ABC" and then zeros, an export "ABC" matches
        // and nothing is written.
        if (!(m_reader.*read)(&value) ||
            platform::core::Utf8ToCp1252(value.GetString()) == std::string(field, strnlen(field, Size)))
            return;
        // The record gets the converted, size-limited text while the row keeps the read CString as
        // it is.
        CUtilityRun::StoreText(field, Size, value);
        m_row.*column = value;
        m_changed = true;
    }

    // A number; with recordToo false the record is only compared and the row alone takes the value.
    template <class Value, class Column>
    void Number(BOOL (Reader::*read)(Value*), size_t offset, Column RUN_DB::*column, bool recordToo = true)
    {
        Value value{};
        Value old{};
        // The old value is copied out through the byte offset, so sizeof(Value) must equal the
        // size of the field at that offset.
        std::memcpy(&old, Bytes() + offset, sizeof old);
        if (!(m_reader.*read)(&value) || value == old) // a NaN in the record differs from every value
            return;
        // With recordToo false the record keeps its value, yet m_changed is still set, so the run
        // file is saved all the same.
        if (recordToo)
            std::memcpy(Bytes() + offset, &value, sizeof value);
        m_row.*column = static_cast<Column>(value);
        m_changed = true;
    }

    // A time read in ten-thousandths: its tenth is compared with the millisecond field and, on a
    // difference, both copies are written.
    void Time(BOOL (Reader::*read)(int*), size_t msOffset, size_t newOffset, int RUN_DB::*msColumn,
              int RUN_DB::*newColumn, bool recordToo = true)
    {
        int time = 0;
        int32_t oldMilliseconds = 0;
        std::memcpy(&oldMilliseconds, Bytes() + msOffset, sizeof oldMilliseconds);
        // Integer division truncates: an export of 12349 gives 1234 ms, and a record already
        // holding 1234 ms leaves both fields unchanged, even when its ten-thousandths field
        // differs.
        if (!(m_reader.*read)(&time) || time / 10 == oldMilliseconds)
            return;
        const int32_t milliseconds = time / 10;
        const int32_t tenThousandths = time;
        if (recordToo) {
            std::memcpy(Bytes() + msOffset, &milliseconds, sizeof milliseconds);
            // The record's ten-thousandths field is written only together with the millisecond
            // field and only when recordToo is set.
            std::memcpy(Bytes() + newOffset, &tenThousandths, sizeof tenThousandths);
        }
        m_row.*msColumn = milliseconds;
        m_row.*newColumn = tenThousandths;
        m_changed = true;
    }

private:
    // Byte view of the record that the offsetof values from TROV_AT index into.
    char* Bytes() { return reinterpret_cast<char*>(&m_record); }

    Reader& m_reader;
    DRK_RUN& m_record;
    RUN_DB& m_row;
    bool m_changed = false;
};

// Byte offset of a DRK_RUN field, as Number and Time take it.
#define TROV_AT(field) offsetof(DRK_RUN, field)
// Pastes the column suffix into both row names, so DIAL_IN selects RUN_DB::TIME_DIAL_IN and
// RUN_DB::TIMENEW_DIAL_IN; it uses the names up and Reader from the calling scope.
#define TROV_TIME(read, field, newField, column)                                                             \
    up.Time(&Reader::read, TROV_AT(field), TROV_AT(newField), &RUN_DB::TIME_##column,                        \
            &RUN_DB::TIMENEW_##column)

// Reads the export file's keys in their order into the run record and the row.
void ApplyExportFile(RunRecordUpdate& up, DRK_RUN& r)
{
    using Reader = CTuneLedgerExportFile;
    up.Text(&Reader::ReadNomeRun, r.runName, &RUN_DB::NOME_RUN);
    up.Text(&Reader::ReadNoteRun, r.runNote, &RUN_DB::NOTE_RUN);
    up.Number(&Reader::ReadCodiceTipoRun, TROV_AT(runType), &RUN_DB::CODICE_TIPO_RUN);
    up.Number(&Reader::ReadDriveNumber, TROV_AT(driveNumber), &RUN_DB::DRIVE_NUMBER);
    up.Number(&Reader::ReadDrivenNumber, TROV_AT(drivenNumber), &RUN_DB::DRIVEN_NUMBER);
    up.Number(&Reader::ReadWheelCirc, TROV_AT(wheelCirc), &RUN_DB::WHEEL_CIRC);
    TROV_TIME(ReadTimeDialIn, timeDialIn, timeNewDialIn, DIAL_IN);
    TROV_TIME(ReadTimeReaction, timeReaction, timeNewReaction, REACTION);
    TROV_TIME(ReadTime0060, time0060, timeNew0060, 0060);
    TROV_TIME(ReadTime0330, time0330, timeNew0330, 0330);
    TROV_TIME(ReadTime0660, time0660, timeNew0660, 0660);
    TROV_TIME(ReadTime1000, time1000, timeNew1000, 1000);
    TROV_TIME(ReadTime1320, time1320, timeNew1320, 1320);
    up.Number(&Reader::ReadSpeed0330, TROV_AT(speed0330), &RUN_DB::SPEED_0330);
    up.Number(&Reader::ReadSpeed0660, TROV_AT(speed0660), &RUN_DB::SPEED_0660);
    up.Number(&Reader::ReadSpeed1320, TROV_AT(speed1320), &RUN_DB::SPEED_1320);
    TROV_TIME(ReadTimeCompetitorDialIn, timeCompetitorDialIn, timeNewCompetitorDialIn, COMPETITOR_DIAL_IN);
    up.Number(&Reader::ReadLane, TROV_AT(lane), &RUN_DB::LANE);
    up.Number(&Reader::ReadVictory, TROV_AT(victory), &RUN_DB::VICTORY);
    // Called directly because its row columns do not follow the TIME_ and TIMENEW_ naming that
    // TROV_TIME builds.
    up.Time(&Reader::ReadMarginOfVictory, TROV_AT(marginOfVictory), TROV_AT(timeNewMarginOfVictory),
            &RUN_DB::MARGIN_OF_VICTORY, &RUN_DB::TIMENEW_MARGIN_OF_VICTORY);
    up.Number(&Reader::ReadMaxRpm, TROV_AT(maxRpm), &RUN_DB::MAX_RPM);
    up.Number(&Reader::ReadMaxSpd, TROV_AT(maxSpeed), &RUN_DB::MAX_SPD);
    up.Number(&Reader::ReadMaxTemp1, TROV_AT(maxTemp1), &RUN_DB::MAX_TEMP1);
    up.Number(&Reader::ReadMaxTemp2, TROV_AT(maxTemp2), &RUN_DB::MAX_TEMP2);
    up.Number(&Reader::ReadLaunchRpm, TROV_AT(launchRpm), &RUN_DB::LAUNCH_RPM);
    up.Number(&Reader::ReadLaunchTemp1, TROV_AT(launchTemp1), &RUN_DB::LAUNCH_TEMP1);
    up.Number(&Reader::ReadLaunchTemp2, TROV_AT(launchTemp2), &RUN_DB::LAUNCH_TEMP2);
    up.Number(&Reader::ReadVehicleWeight, TROV_AT(vehicleWeight), &RUN_DB::VEHICLE_WEIGHT);
    up.Number(&Reader::ReadPressFrontTire, TROV_AT(pressFrontTire), &RUN_DB::PRESS_FRONT_TIRE);
    up.Number(&Reader::ReadPressRearTire, TROV_AT(pressRearTire), &RUN_DB::PRESS_REAR_TIRE);
    up.Number(&Reader::ReadWeatherCondition, TROV_AT(weatherCondition), &RUN_DB::WEATHER_CONDITION);
    up.Number(&Reader::ReadWindDirection, TROV_AT(windDirection), &RUN_DB::WIND_DIRECTION);
    up.Number(&Reader::ReadWindSpeed, TROV_AT(windSpeed), &RUN_DB::WIND_SPEED);
    up.Number(&Reader::ReadTempAir, TROV_AT(tempAir), &RUN_DB::TEMP_AIR);
    up.Number(&Reader::ReadHumidity, TROV_AT(humidity), &RUN_DB::HUMIDITY);
    up.Number(&Reader::ReadPressure, TROV_AT(pressure), &RUN_DB::PRESSURE);
    up.Number(&Reader::ReadCorrectedAir, TROV_AT(correctedAir), &RUN_DB::CORRECTED_AIR);
    up.Number(&Reader::ReadCorrectedAltitude, TROV_AT(correctedAltitude), &RUN_DB::CORRECTED_ALTITUDE);
    up.Number(&Reader::ReadRatioAirDensity, TROV_AT(ratioAirDensity), &RUN_DB::RATIO_AIR_DENSITY);
    up.Number(&Reader::ReadDewPoint, TROV_AT(dewPoint), &RUN_DB::DEW_POINT);
    up.Text(&Reader::ReadNoteTimeslip, r.noteTimeslip, &RUN_DB::NOTE_TIMESLIP);
    up.Text(&Reader::ReadNoteWeather, r.noteWeather, &RUN_DB::NOTE_WEATHER);
    up.Text(&Reader::ReadNoteReadings, r.noteReadings, &RUN_DB::NOTE_READINGS);
    up.Text(&Reader::ReadNoteSettings, r.noteSettings, &RUN_DB::NOTE_SETTINGS);
    // The run computes these itself: the record is only compared, the row takes the value.
    up.Number(&Reader::ReadShiftRpmValue, TROV_AT(shiftRpmValue), &RUN_DB::SHIFT_RPM_VALUE, false);
    up.Number(&Reader::ReadShiftRpmDistance, TROV_AT(shiftRpmDistance), &RUN_DB::SHIFT_RPM_DISTANCE, false);
    // The same compare-only rule, applied to a time: only the two row columns take the value.
    up.Time(&Reader::ReadShiftRpmTime, TROV_AT(shiftRpmTime), TROV_AT(timeNewShiftRpmTime),
            &RUN_DB::SHIFT_RPM_TIME, &RUN_DB::TIMENEW_SHIFT_RPM_TIME, false);
    up.Number(&Reader::ReadRpm121Value, TROV_AT(rpm121Value), &RUN_DB::RPM_121_VALUE, false);
    up.Number(&Reader::ReadRpm121Distance, TROV_AT(rpm121Distance), &RUN_DB::RPM_121_DISTANCE, false);
    up.Time(&Reader::ReadRpm121Time, TROV_AT(rpm121Time), TROV_AT(timeNewRpm121Time), &RUN_DB::RPM_121_TIME,
            &RUN_DB::TIMENEW_RPM_121_TIME, false);
    up.Time(&Reader::ReadTimeCarReaction, TROV_AT(timeCarReaction), TROV_AT(timeNewCarReaction),
            &RUN_DB::TIME_CAR_REACTION, &RUN_DB::TIMENEW_CAR_REACTION, false);
}

#undef TROV_TIME
#undef TROV_AT

// The key and table text that GetMessage also fills are not shown; only the message text reaches
// the box.
void ShowRunFileError(const CDRK& file, int result)
{
    CString text, key, table;
    file.GetMessage(result, text, key, table);
    AfxMessageBox(text, MB_OK);
}

// The run of an opened run file with this run number; null when the file has none.
CDRKRun* FindRunByNumber(const CDRK& file, int number)
{
    // The range check comes before the cast, so a number such as 70000 is refused instead of
    // wrapping to 4464.
    int index = -1;
    if (number < 0 || number > UINT16_MAX || file.GetRuns() == nullptr ||
        file.FindRunRecord(static_cast<uint16_t>(number), &index) < 0)
        return nullptr;
    // GetAt uses the index that FindRunRecord filled in.
    return file.GetRuns()->GetAt(index);
}

} // namespace

// For each export file: read its run code, find the run row, then the test row by CODICE_PROVA,
// open the test's run file, find the run by NUMERO_RUN, apply the export and save. Any failed step
// goes on to the next file and leaves the export where it is.
void CVelloranApp::UpdateFromTuneLedger()
{
    if (!m_pTestDb)
        return;
    IRSDbRunDragster* runs = m_pTestDb->GetRSDbRunDragster();
    IRSDbProve* tests = m_pTestDb->GetRSDbProve();
    if (!runs || !tests)
        return;
    // The wait cursor lasts for the whole loop over the files.
    CWaitCursor wait;
    CTuneLedgerExportFile reader;
    CStringList files;
    if (!reader.FindExportFiles(&files))
        return;
    for (POSITION pos = files.GetHeadPosition(); pos != nullptr;) {
        const CString exportFile = files.GetNext(pos);
        RUN_DB row;
        // Find results of zero or below count as no row, and the file is skipped.
        if (!reader.ReadRunCode(exportFile, &row.CODICE_RUN) || runs->Find(&row, -6, nullptr) <= 0)
            continue;
        PROVA_DB test;
        test.CODICE_PROVA = row.CODICE_PROVA;
        if (tests->Find(&test, -11, nullptr) <= 0)
            continue;
        // A fresh run file object per export, so nothing carries over from one file to the next.
        CDRK runFile(GetConverter(), GetMathEngine(), DRK_DEFAULT_SEGMENTS);
        if (!OpenRunFileForImport(runFile, test.PATH_FILE + test.NOME_FILE))
            continue;
        int result = 0;
        CDRKRun* run = FindRunByNumber(runFile, row.NUMERO_RUN);
        DRK_RUN* record = run != nullptr ? run->GetRecord() : nullptr;
        if (runFile.GetHeader().version < FIRST_VERSION_WITH_RUN_RECORDS || record == nullptr)
            continue;
        // The reader must point at this export before ApplyExportFile reads its keys.
        reader.SetFilePath(exportFile);
        RunRecordUpdate update(reader, *record, row);
        ApplyExportFile(update, *record);
        bool saved = true;
        // A run file is saved only when some field differed; on failure result carries the code
        // that ShowRunFileError turns into text.
        if (update.Changed() && !runFile.SaveAnalysis(&result, -1)) {
            ShowRunFileError(runFile, result);
            saved = false;
        }
        // The row is written back whether or not anything changed or the save succeeded.
        runs->Update(&row, TRUE);
        // An export whose values did not reach the run file stays for the next start.
        if (saved)
            DeleteFile(exportFile);
    }
}
