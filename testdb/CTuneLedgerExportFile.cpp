#include "testdb/CTuneLedgerExportFile.h"

#include "platform/core/CFileFind.h"
#include "platform/core/Paths.h"
#include "platform/core/PrivateProfile.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kSection = "TuneLedger";
constexpr DWORD kValueBufferSize = 255;   // at most 254 characters of value

bool ScanInt(const CString& text, int* out) { return std::sscanf(text.GetString(), "%d", out) == 1; }
bool ScanFloat(const CString& text, float* out) { return std::sscanf(text.GetString(), "%f", out) == 1; }

// A code: clamped into low..high, low when unparsable; accepted only when in range.
template <typename T>
BOOL ParseClampedCode(const CString& text, T* value, int high)
{
    int parsed = 0;
    if (!ScanInt(text, &parsed) || parsed < 0) {
        *value = 0;
        return FALSE;
    }
    if (parsed > high) {
        *value = static_cast<T>(high);
        return FALSE;
    }
    *value = static_cast<T>(parsed);
    return TRUE;
}

template <typename T>
BOOL ParseIntInRange(const CString& text, T* value, int low, int high)
{
    int parsed = 0;
    if (!ScanInt(text, &parsed) || parsed < low || parsed > high) {
        *value = 0;
        return FALSE;
    }
    *value = static_cast<T>(parsed);
    return TRUE;
}

BOOL ParseFloatInRange(const CString& text, float* value, float low, float high)
{
    float parsed = 0.0f;
    // A non-finite text ("inf", "nan") is no measurement, even for the field without an upper bound.
    if (!ScanFloat(text, &parsed) || !std::isfinite(parsed) || !(parsed >= low && parsed <= high)) {
        *value = 0.0f;
        return FALSE;
    }
    *value = parsed;
    return TRUE;
}

// Distances in feet: clamped to 1320 above the track, 0 below or when unparsable.
BOOL ParseDistance(const CString& text, float* value)
{
    float parsed = 0.0f;
    if (!ScanFloat(text, &parsed) || !(parsed >= 0.0f)) {
        *value = 0.0f;
        return FALSE;
    }
    if (parsed > 1320.0f) {
        *value = 1320.0f;
        return FALSE;
    }
    *value = parsed;
    return TRUE;
}

int ToTenThousandths(float seconds) { return static_cast<int>(std::lround(static_cast<double>(seconds) * 10000.0)); }

// Seconds 0..60, stored in ten-thousandths of a second; 0 when not accepted.
BOOL ParseTime(const CString& text, int* value)
{
    float seconds = 0.0f;
    if (!ScanFloat(text, &seconds) || !(seconds >= 0.0f && seconds <= 60.0f)) {
        *value = 0;
        return FALSE;
    }
    *value = ToTenThousandths(seconds);
    return TRUE;
}

// Reaction may be negative (a red light) down to -10 s; -1 below that, 0 above 60 or unparsable.
BOOL ParseReaction(const CString& text, int* value)
{
    float seconds = 0.0f;
    if (!ScanFloat(text, &seconds) || std::isnan(seconds) || seconds > 60.0f) {
        *value = 0;
        return FALSE;
    }
    if (seconds < -10.0f) {
        *value = -1;
        return FALSE;
    }
    *value = ToTenThousandths(seconds);
    return TRUE;
}

BOOL ParseText(const CString& text, CString* value, int longest)
{
    *value = text.GetLength() > longest ? text.Left(longest) : text;
    return TRUE;
}

} // namespace

CTuneLedgerExportFile::CTuneLedgerExportFile(float wheelFactor) : m_wheelFactor(wheelFactor) {}

CString CTuneLedgerExportFile::GetProgramFilePath(CString name)
{
    const std::string folder = platform::core::FolderOfPath(platform::core::ProgramFilePath());
    return CString((folder + "/" + name.GetString()).c_str());
}

int CTuneLedgerExportFile::FindExportFiles(CStringList* list)
{
    if (list == nullptr)
        return 0;
    list->RemoveAll();
    CFileFind finder;
    BOOL more = finder.FindFile(GetProgramFilePath("TuneLedgerexport_*.txt").GetString());
    if (!more)
        return 0;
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
    if (!ScanInt(CString(buffer), &parsed) || parsed < 0) {
        *code = -1;
        return FALSE;
    }
    *code = parsed;
    return TRUE;
}

CString CTuneLedgerExportFile::ReadKey(const char* key) const
{
    char buffer[kValueBufferSize] = {};
    GetPrivateProfileString(kSection, key, "", buffer, kValueBufferSize, m_filePath.GetString());
    return CString(buffer);
}

BOOL CTuneLedgerExportFile::ReadNomeRun(CString* v) { return ParseText(ReadKey("NOME_RUN"), v, 39); }
BOOL CTuneLedgerExportFile::ReadNoteRun(CString* v) { return ParseText(ReadKey("NOTE_RUN"), v, 249); }
BOOL CTuneLedgerExportFile::ReadCodiceTipoRun(BYTE* v) { return ParseClampedCode(ReadKey("CODICE_TIPO_RUN"), v, 2); }
BOOL CTuneLedgerExportFile::ReadDriveNumber(int* v) { return ParseIntInRange(ReadKey("DRIVE_NUMBER"), v, 0, 100); }
BOOL CTuneLedgerExportFile::ReadDrivenNumber(int* v) { return ParseIntInRange(ReadKey("DRIVEN_NUMBER"), v, 0, 400); }

BOOL CTuneLedgerExportFile::ReadWheelCirc(float* v)
{
    float parsed = 0.0f;
    if (!ScanFloat(ReadKey("WHEEL_CIRC"), &parsed)) {
        *v = 1524.0f;
        return FALSE;
    }
    if (!(parsed >= 0.0f && parsed <= 10000.0f)) {
        *v = 0.0f;
        return FALSE;
    }
    *v = parsed * m_wheelFactor;
    return TRUE;
}

BOOL CTuneLedgerExportFile::ReadTimeDialIn(int* v) { return ParseTime(ReadKey("TIME_DIAL_IN"), v); }
BOOL CTuneLedgerExportFile::ReadTimeReaction(int* v) { return ParseReaction(ReadKey("TIME_REACTION"), v); }
BOOL CTuneLedgerExportFile::ReadTime0060(int* v) { return ParseTime(ReadKey("TIME_0060"), v); }
BOOL CTuneLedgerExportFile::ReadTime0330(int* v) { return ParseTime(ReadKey("TIME_0330"), v); }
BOOL CTuneLedgerExportFile::ReadTime0660(int* v) { return ParseTime(ReadKey("TIME_0660"), v); }
BOOL CTuneLedgerExportFile::ReadTime1000(int* v) { return ParseTime(ReadKey("TIME_1000"), v); }
BOOL CTuneLedgerExportFile::ReadTime1320(int* v) { return ParseTime(ReadKey("TIME_1320"), v); }
BOOL CTuneLedgerExportFile::ReadSpeed0330(float* v) { return ParseFloatInRange(ReadKey("SPEED_0330"), v, 0, 600); }
BOOL CTuneLedgerExportFile::ReadSpeed0660(float* v) { return ParseFloatInRange(ReadKey("SPEED_0660"), v, 0, 600); }
BOOL CTuneLedgerExportFile::ReadSpeed1320(float* v) { return ParseFloatInRange(ReadKey("SPEED_1320"), v, 0, 600); }
BOOL CTuneLedgerExportFile::ReadTimeCompetitorDialIn(int* v) { return ParseTime(ReadKey("TIME_COMPETITOR_DIAL_IN"), v); }
BOOL CTuneLedgerExportFile::ReadLane(BYTE* v) { return ParseClampedCode(ReadKey("LANE"), v, 1); }
BOOL CTuneLedgerExportFile::ReadVictory(BYTE* v) { return ParseClampedCode(ReadKey("VICTORY"), v, 1); }
BOOL CTuneLedgerExportFile::ReadMarginOfVictory(int* v) { return ParseTime(ReadKey("MARGIN_OF_VICTORY"), v); }
BOOL CTuneLedgerExportFile::ReadMaxRpm(float* v) { return ParseFloatInRange(ReadKey("MAX_RPM"), v, 0, 25000); }
BOOL CTuneLedgerExportFile::ReadMaxSpd(float* v) { return ParseFloatInRange(ReadKey("MAX_SPD"), v, 0, 600); }
BOOL CTuneLedgerExportFile::ReadMaxTemp1(float* v) { return ParseFloatInRange(ReadKey("MAX_TEMP1"), v, 0, 4000); }
BOOL CTuneLedgerExportFile::ReadMaxTemp2(float* v) { return ParseFloatInRange(ReadKey("MAX_TEMP2"), v, 0, 2000); }
BOOL CTuneLedgerExportFile::ReadLaunchRpm(float* v) { return ParseFloatInRange(ReadKey("LAUNCH_RPM"), v, 0, 25000); }
BOOL CTuneLedgerExportFile::ReadLaunchTemp1(float* v) { return ParseFloatInRange(ReadKey("LAUNCH_TEMP1"), v, 0, 4000); }
BOOL CTuneLedgerExportFile::ReadLaunchTemp2(float* v) { return ParseFloatInRange(ReadKey("LAUNCH_TEMP2"), v, 0, 2000); }
BOOL CTuneLedgerExportFile::ReadVehicleWeight(float* v) { return ParseFloatInRange(ReadKey("VEHICLE_WEIGHT"), v, 0, INFINITY); }
BOOL CTuneLedgerExportFile::ReadPressFrontTire(float* v) { return ParseFloatInRange(ReadKey("PRESS_FRONT_TIRE"), v, 0, 2000); }
BOOL CTuneLedgerExportFile::ReadPressRearTire(float* v) { return ParseFloatInRange(ReadKey("PRESS_REAR_TIRE"), v, 0, 2000); }
BOOL CTuneLedgerExportFile::ReadWeatherCondition(BYTE* v) { return ParseClampedCode(ReadKey("WEATHER_CONDITION"), v, 3); }
BOOL CTuneLedgerExportFile::ReadWindDirection(SHORT* v) { return ParseIntInRange(ReadKey("WIND_DIRECTION"), v, -360, 360); }
BOOL CTuneLedgerExportFile::ReadWindSpeed(float* v) { return ParseFloatInRange(ReadKey("WIND_SPEED"), v, -150, 150); }
BOOL CTuneLedgerExportFile::ReadTempAir(float* v) { return ParseFloatInRange(ReadKey("TEMP_AIR"), v, -459.688f, 4000); }
BOOL CTuneLedgerExportFile::ReadHumidity(float* v) { return ParseFloatInRange(ReadKey("HUMIDITY"), v, -1000, 4000); }
BOOL CTuneLedgerExportFile::ReadPressure(float* v) { return ParseFloatInRange(ReadKey("PRESSURE"), v, 0, 2000); }
BOOL CTuneLedgerExportFile::ReadCorrectedAir(float* v) { return ParseFloatInRange(ReadKey("CORRECTED_AIR"), v, -100000, 100000); }
BOOL CTuneLedgerExportFile::ReadCorrectedAltitude(float* v) { return ParseFloatInRange(ReadKey("CORRECTED_ALTITUDE"), v, -100000, 100000); }
BOOL CTuneLedgerExportFile::ReadRatioAirDensity(float* v) { return ParseFloatInRange(ReadKey("RATIO_AIR_DENSITY"), v, -100000, 100000); }
BOOL CTuneLedgerExportFile::ReadDewPoint(float* v) { return ParseFloatInRange(ReadKey("DEW_POINT"), v, -100000, 100000); }
BOOL CTuneLedgerExportFile::ReadNoteTimeslip(CString* v) { return ParseText(ReadKey("NOTE_TIMESLIP"), v, 149); }
BOOL CTuneLedgerExportFile::ReadNoteWeather(CString* v) { return ParseText(ReadKey("NOTE_WEATHER"), v, 149); }
BOOL CTuneLedgerExportFile::ReadNoteReadings(CString* v) { return ParseText(ReadKey("NOTE_READINGS"), v, 149); }
BOOL CTuneLedgerExportFile::ReadNoteSettings(CString* v) { return ParseText(ReadKey("NOTE_SETTINGS"), v, 149); }
BOOL CTuneLedgerExportFile::ReadShiftRpmValue(float* v) { return ParseFloatInRange(ReadKey("SHIFT_RPM_VALUE"), v, 0, 25000); }
BOOL CTuneLedgerExportFile::ReadShiftRpmDistance(float* v) { return ParseDistance(ReadKey("SHIFT_RPM_DISTANCE"), v); }
BOOL CTuneLedgerExportFile::ReadShiftRpmTime(int* v) { return ParseTime(ReadKey("SHIFT_RPM_TIME"), v); }
BOOL CTuneLedgerExportFile::ReadRpm121Value(float* v) { return ParseFloatInRange(ReadKey("RPM_121_VALUE"), v, 0, 25000); }
BOOL CTuneLedgerExportFile::ReadRpm121Distance(float* v) { return ParseDistance(ReadKey("RPM_121_DISTANCE"), v); }
BOOL CTuneLedgerExportFile::ReadRpm121Time(int* v) { return ParseTime(ReadKey("RPM_121_TIME"), v); }
BOOL CTuneLedgerExportFile::ReadTimeCarReaction(int* v) { return ParseTime(ReadKey("TIME_CAR_REACTION"), v); }
