/*
 * Reads one run's values from a key file named "TuneLedgerexport_*.txt" in the program folder, all
 * from the TuneLedger section. FindExportFiles lists those files as full paths. The static
 * ReadRunCode reads a named file's run code. Every other Read method reads its key from m_filePath
 * through ReadKey, passes the text to its matching Parse method and returns that method's result.
 * A missing key reaches the parser as empty text.
 */
#include "testdb/CTuneLedgerExportFile.h"

#include "platform/core/CFileFind.h"
#include "platform/core/Paths.h"
#include "platform/core/PrivateProfile.h"

#include <cstdio>

namespace {

constexpr const char* kSection = "TuneLedger";
// At most size minus 1 characters are copied, followed by a terminator, so a longer value is cut
// to its first 254 characters.
constexpr DWORD kValueBufferSize = 255; // at most 254 characters of value

} // namespace

CString CTuneLedgerExportFile::GetProgramFilePath(CString name)
{
    // The name is joined to the program's folder with "/", whether or not such a file exists; it
    // may also be a wildcard pattern.
    const std::string folder = platform::core::FolderOfPath(platform::core::ProgramFilePath());
    return CString((folder + "/" + name.GetString()).c_str());
}

int CTuneLedgerExportFile::FindExportFiles(CStringList* list)
{
    // A null list returns 0 and is left untouched; otherwise the list is emptied first, so a
    // search with no match leaves it empty.
    if (list == nullptr)
        return 0;
    list->RemoveAll();
    CFileFind finder;
    BOOL more = finder.FindFile(GetProgramFilePath("TuneLedgerexport_*.txt").GetString());
    if (!more)
        return 0;
    // Each pass advances the finder and then adds the name it now stands on. The pass whose
    // advance returns FALSE still adds its name before the loop ends.
    while (more) {
        more = finder.FindNextFile();
        list->AddTail(GetProgramFilePath(finder.GetFileName()));
    }
    finder.Close();
    return 1;
}

BOOL CTuneLedgerExportFile::ReadRunCode(CString file, int* code)
{
    char buffer[kValueBufferSize] = {};
    GetPrivateProfileString(kSection, "CODICE_RUN", "", buffer, kValueBufferSize, file.GetString());
    int parsed = 0;
    // For example, "42" gives 42 and TRUE, "17abc" gives 17 because sscanf stops at the first
    // non-digit, and "", "abc" or "-3" give -1 and FALSE.
    if (std::sscanf(buffer, "%d", &parsed) != 1 || parsed < 0) {
        *code = -1;
        return FALSE;
    }
    *code = parsed;
    return TRUE;
}

CString CTuneLedgerExportFile::ReadKey(const char* key) const
{
    char buffer[kValueBufferSize] = {};
    // This reads from m_filePath, which must already name the export file. A missing key or file
    // gives empty text.
    GetPrivateProfileString(kSection, key, "", buffer, kValueBufferSize, m_filePath.GetString());
    return CString(buffer);
}

BOOL CTuneLedgerExportFile::ReadNomeRun(CString* v)
{
    return ParseRunName(ReadKey("NOME_RUN"), v);
}
BOOL CTuneLedgerExportFile::ReadNoteRun(CString* v)
{
    return ParseRunNotes(ReadKey("NOTE_RUN"), v);
}
BOOL CTuneLedgerExportFile::ReadCodiceTipoRun(BYTE* v)
{
    return ParseRunType(ReadKey("CODICE_TIPO_RUN"), v);
}
BOOL CTuneLedgerExportFile::ReadDriveNumber(int* v)
{
    return ParseDriveNumber(ReadKey("DRIVE_NUMBER"), v);
}
BOOL CTuneLedgerExportFile::ReadDrivenNumber(int* v)
{
    return ParseDrivenNumber(ReadKey("DRIVEN_NUMBER"), v);
}
BOOL CTuneLedgerExportFile::ReadWheelCirc(float* v)
{
    return ParseWheelCirc(ReadKey("WHEEL_CIRC"), v);
}
BOOL CTuneLedgerExportFile::ReadTimeDialIn(int* v)
{
    return ParseTimeDialIn(ReadKey("TIME_DIAL_IN"), v);
}
BOOL CTuneLedgerExportFile::ReadTimeReaction(int* v)
{
    return ParseTimeReaction(ReadKey("TIME_REACTION"), v);
}
BOOL CTuneLedgerExportFile::ReadTime0060(int* v)
{
    // TIME_0060, TIME_0330, TIME_0660, TIME_1000 and TIME_1320 all share ParseTimeSlipTime, so the
    // same parser rules apply to every one of them.
    return ParseTimeSlipTime(ReadKey("TIME_0060"), v);
}
BOOL CTuneLedgerExportFile::ReadTime0330(int* v)
{
    return ParseTimeSlipTime(ReadKey("TIME_0330"), v);
}
BOOL CTuneLedgerExportFile::ReadTime0660(int* v)
{
    return ParseTimeSlipTime(ReadKey("TIME_0660"), v);
}
BOOL CTuneLedgerExportFile::ReadTime1000(int* v)
{
    return ParseTimeSlipTime(ReadKey("TIME_1000"), v);
}
BOOL CTuneLedgerExportFile::ReadTime1320(int* v)
{
    return ParseTimeSlipTime(ReadKey("TIME_1320"), v);
}
BOOL CTuneLedgerExportFile::ReadSpeed0330(float* v)
{
    // The three speed keys share ParseTimeSlipSpeed in the same way; the other keys each have a
    // parser of their own.
    return ParseTimeSlipSpeed(ReadKey("SPEED_0330"), v);
}
BOOL CTuneLedgerExportFile::ReadSpeed0660(float* v)
{
    return ParseTimeSlipSpeed(ReadKey("SPEED_0660"), v);
}
BOOL CTuneLedgerExportFile::ReadSpeed1320(float* v)
{
    return ParseTimeSlipSpeed(ReadKey("SPEED_1320"), v);
}
BOOL CTuneLedgerExportFile::ReadTimeCompetitorDialIn(int* v)
{
    return ParseTimeCompetitorDialIn(ReadKey("TIME_COMPETITOR_DIAL_IN"), v);
}
BOOL CTuneLedgerExportFile::ReadLane(BYTE* v)
{
    return ParseLane(ReadKey("LANE"), v);
}
BOOL CTuneLedgerExportFile::ReadVictory(BYTE* v)
{
    return ParseVictory(ReadKey("VICTORY"), v);
}
BOOL CTuneLedgerExportFile::ReadMarginOfVictory(int* v)
{
    return ParseMarginOfVictory(ReadKey("MARGIN_OF_VICTORY"), v);
}
BOOL CTuneLedgerExportFile::ReadMaxRpm(float* v)
{
    return ParseMaxRpm(ReadKey("MAX_RPM"), v);
}
BOOL CTuneLedgerExportFile::ReadMaxSpd(float* v)
{
    return ParseMaxSpd(ReadKey("MAX_SPD"), v);
}
BOOL CTuneLedgerExportFile::ReadMaxTemp1(float* v)
{
    return ParseMaxTemp1(ReadKey("MAX_TEMP1"), v);
}
BOOL CTuneLedgerExportFile::ReadMaxTemp2(float* v)
{
    return ParseMaxTemp2(ReadKey("MAX_TEMP2"), v);
}
BOOL CTuneLedgerExportFile::ReadLaunchRpm(float* v)
{
    return ParseLaunchRpm(ReadKey("LAUNCH_RPM"), v);
}
BOOL CTuneLedgerExportFile::ReadLaunchTemp1(float* v)
{
    return ParseLaunchTemp1(ReadKey("LAUNCH_TEMP1"), v);
}
BOOL CTuneLedgerExportFile::ReadLaunchTemp2(float* v)
{
    return ParseLaunchTemp2(ReadKey("LAUNCH_TEMP2"), v);
}
BOOL CTuneLedgerExportFile::ReadVehicleWeight(float* v)
{
    return ParseVehicleWeight(ReadKey("VEHICLE_WEIGHT"), v);
}
BOOL CTuneLedgerExportFile::ReadPressFrontTire(float* v)
{
    return ParsePressFrontTire(ReadKey("PRESS_FRONT_TIRE"), v);
}
BOOL CTuneLedgerExportFile::ReadPressRearTire(float* v)
{
    return ParsePressRearTire(ReadKey("PRESS_REAR_TIRE"), v);
}
BOOL CTuneLedgerExportFile::ReadWeatherCondition(BYTE* v)
{
    return ParseWeatherCondition(ReadKey("WEATHER_CONDITION"), v);
}
BOOL CTuneLedgerExportFile::ReadWindDirection(SHORT* v)
{
    // This is the only key read into a SHORT.
    return ParseWindDirection(ReadKey("WIND_DIRECTION"), v);
}
BOOL CTuneLedgerExportFile::ReadWindSpeed(float* v)
{
    return ParseWindSpeed(ReadKey("WIND_SPEED"), v);
}
BOOL CTuneLedgerExportFile::ReadTempAir(float* v)
{
    return ParseTempAir(ReadKey("TEMP_AIR"), v);
}
BOOL CTuneLedgerExportFile::ReadHumidity(float* v)
{
    return ParseHumidity(ReadKey("HUMIDITY"), v);
}
BOOL CTuneLedgerExportFile::ReadPressure(float* v)
{
    return ParsePressure(ReadKey("PRESSURE"), v);
}
BOOL CTuneLedgerExportFile::ReadCorrectedAir(float* v)
{
    return ParseCorrectedAir(ReadKey("CORRECTED_AIR"), v);
}
BOOL CTuneLedgerExportFile::ReadCorrectedAltitude(float* v)
{
    return ParseCorrectedAltitude(ReadKey("CORRECTED_ALTITUDE"), v);
}
BOOL CTuneLedgerExportFile::ReadRatioAirDensity(float* v)
{
    return ParseRatioAirDensity(ReadKey("RATIO_AIR_DENSITY"), v);
}
BOOL CTuneLedgerExportFile::ReadDewPoint(float* v)
{
    return ParseDewPoint(ReadKey("DEW_POINT"), v);
}
BOOL CTuneLedgerExportFile::ReadNoteTimeslip(CString* v)
{
    // The note keys go through the same 254-character buffer, so a longer note reaches its parser
    // already cut short.
    return ParseNoteTimeslip(ReadKey("NOTE_TIMESLIP"), v);
}
BOOL CTuneLedgerExportFile::ReadNoteWeather(CString* v)
{
    return ParseNoteWeather(ReadKey("NOTE_WEATHER"), v);
}
BOOL CTuneLedgerExportFile::ReadNoteReadings(CString* v)
{
    return ParseNoteReadings(ReadKey("NOTE_READINGS"), v);
}
BOOL CTuneLedgerExportFile::ReadNoteSettings(CString* v)
{
    return ParseNoteSettings(ReadKey("NOTE_SETTINGS"), v);
}
BOOL CTuneLedgerExportFile::ReadShiftRpmValue(float* v)
{
    return ParseShiftRpmValue(ReadKey("SHIFT_RPM_VALUE"), v);
}
BOOL CTuneLedgerExportFile::ReadShiftRpmDistance(float* v)
{
    return ParseShiftRpmDistance(ReadKey("SHIFT_RPM_DISTANCE"), v);
}
BOOL CTuneLedgerExportFile::ReadShiftRpmTime(int* v)
{
    return ParseShiftRpmTime(ReadKey("SHIFT_RPM_TIME"), v);
}
BOOL CTuneLedgerExportFile::ReadRpm121Value(float* v)
{
    return ParseRpm121Value(ReadKey("RPM_121_VALUE"), v);
}
BOOL CTuneLedgerExportFile::ReadRpm121Distance(float* v)
{
    return ParseRpm121Distance(ReadKey("RPM_121_DISTANCE"), v);
}
BOOL CTuneLedgerExportFile::ReadRpm121Time(int* v)
{
    return ParseRpm121Time(ReadKey("RPM_121_TIME"), v);
}
BOOL CTuneLedgerExportFile::ReadTimeCarReaction(int* v)
{
    // TIME_CAR_REACTION has its own parser, separate from the one used for TIME_REACTION.
    return ParseTimeCarReaction(ReadKey("TIME_CAR_REACTION"), v);
}
