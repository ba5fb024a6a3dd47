#pragma once
// Reader of the export files that the outside tuning-log program leaves in the program folder
// ("TuneLedgerexport_*.txt", section "TuneLedger"). It lists the files, reads the run code and
// reads each run-information key through the field's own parser. It shows no message: every
// problem is a FALSE (or 0) result, and every reader stores what the parser stores (the parsed
// value or the field's fallback).

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Types.h"
#include "runinfo/CUtilityRun.h"

class CTuneLedgerExportFile : public CUtilityRun
{
public:
    CTuneLedgerExportFile() = default;

    int FindExportFiles(CStringList* list);
    BOOL ReadRunCode(CString file, int* code);
    void SetFilePath(CString file) { m_filePath = file; }
    CString GetProgramFilePath(CString name);

    BOOL ReadNomeRun(CString* value);
    BOOL ReadNoteRun(CString* value);
    BOOL ReadCodiceTipoRun(BYTE* value);
    BOOL ReadDriveNumber(int* value);
    BOOL ReadDrivenNumber(int* value);
    BOOL ReadWheelCirc(float* value);
    BOOL ReadTimeDialIn(int* value);
    BOOL ReadTimeReaction(int* value);
    BOOL ReadTime0060(int* value);
    BOOL ReadTime0330(int* value);
    BOOL ReadTime0660(int* value);
    BOOL ReadTime1000(int* value);
    BOOL ReadTime1320(int* value);
    BOOL ReadSpeed0330(float* value);
    BOOL ReadSpeed0660(float* value);
    BOOL ReadSpeed1320(float* value);
    BOOL ReadTimeCompetitorDialIn(int* value);
    BOOL ReadLane(BYTE* value);
    BOOL ReadVictory(BYTE* value);
    BOOL ReadMarginOfVictory(int* value);
    BOOL ReadMaxRpm(float* value);
    BOOL ReadMaxSpd(float* value);
    BOOL ReadMaxTemp1(float* value);
    BOOL ReadMaxTemp2(float* value);
    BOOL ReadLaunchRpm(float* value);
    BOOL ReadLaunchTemp1(float* value);
    BOOL ReadLaunchTemp2(float* value);
    BOOL ReadVehicleWeight(float* value);
    BOOL ReadPressFrontTire(float* value);
    BOOL ReadPressRearTire(float* value);
    BOOL ReadWeatherCondition(BYTE* value);
    BOOL ReadWindDirection(SHORT* value);
    BOOL ReadWindSpeed(float* value);
    BOOL ReadTempAir(float* value);
    BOOL ReadHumidity(float* value);
    BOOL ReadPressure(float* value);
    BOOL ReadCorrectedAir(float* value);
    BOOL ReadCorrectedAltitude(float* value);
    BOOL ReadRatioAirDensity(float* value);
    BOOL ReadDewPoint(float* value);
    BOOL ReadNoteTimeslip(CString* value);
    BOOL ReadNoteWeather(CString* value);
    BOOL ReadNoteReadings(CString* value);
    BOOL ReadNoteSettings(CString* value);
    BOOL ReadShiftRpmValue(float* value);
    BOOL ReadShiftRpmDistance(float* value);
    BOOL ReadShiftRpmTime(int* value);
    BOOL ReadRpm121Value(float* value);
    BOOL ReadRpm121Distance(float* value);
    BOOL ReadRpm121Time(int* value);
    BOOL ReadTimeCarReaction(int* value);

private:
    // The key's text from the stored file; empty when the key or the file is missing.
    CString ReadKey(const char* key) const;

    CString m_filePath;
};
