// Feeds arbitrary bytes, written as a tuning-log export file, to the run-code reader and to the
// reader of every run-information key.

#include "fuzz/FuzzFiles.h"
#include "testdb/CTuneLedgerExportFile.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>
#include <string_view>

// libFuzzer calls this once before any input. Every input is written to disk and read back, so
// memory-backed temporary folders keep each run fast.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    trov::fuzz::UseMemoryBackedTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const trov::test::TempFolder folder;
    // The bytes go under one fixed name, so ReadRunCode and SetFilePath both see the same file.
    folder.WriteFile("TuneLedgerexport_1.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string path = folder / "TuneLedgerexport_1.txt";
    CTuneLedgerExportFile reader;
    int code = 0;
    // ReadRunCode takes the path itself. The readers after SetFilePath take none, so the path has
    // to be set before they run.
    reader.ReadRunCode(path.c_str(), &code);
    reader.SetFilePath(path.c_str());
    // The outputs start initialised, and every reader's result is ignored: only a crash or a
    // sanitizer report counts.
    CString text;
    BYTE byte = 0;
    int number = 0;
    SHORT shortNumber = 0;
    float real = 0.0f;
    // Each reader runs once, whatever the reader before it found. Readers of the same output type
    // share one variable because their values are discarded.
    reader.ReadNomeRun(&text);
    reader.ReadNoteRun(&text);
    reader.ReadCodiceTipoRun(&byte);
    reader.ReadDriveNumber(&number);
    reader.ReadDrivenNumber(&number);
    reader.ReadWheelCirc(&real);
    reader.ReadTimeDialIn(&number);
    reader.ReadTimeReaction(&number);
    reader.ReadTime0060(&number);
    reader.ReadTime0330(&number);
    reader.ReadTime0660(&number);
    reader.ReadTime1000(&number);
    reader.ReadTime1320(&number);
    reader.ReadSpeed0330(&real);
    reader.ReadSpeed0660(&real);
    reader.ReadSpeed1320(&real);
    reader.ReadTimeCompetitorDialIn(&number);
    reader.ReadLane(&byte);
    reader.ReadVictory(&byte);
    reader.ReadMarginOfVictory(&number);
    reader.ReadMaxRpm(&real);
    reader.ReadMaxSpd(&real);
    reader.ReadMaxTemp1(&real);
    reader.ReadMaxTemp2(&real);
    reader.ReadLaunchRpm(&real);
    reader.ReadLaunchTemp1(&real);
    reader.ReadLaunchTemp2(&real);
    reader.ReadVehicleWeight(&real);
    reader.ReadPressFrontTire(&real);
    reader.ReadPressRearTire(&real);
    reader.ReadWeatherCondition(&byte);
    reader.ReadWindDirection(&shortNumber);
    reader.ReadWindSpeed(&real);
    reader.ReadTempAir(&real);
    reader.ReadHumidity(&real);
    reader.ReadPressure(&real);
    reader.ReadCorrectedAir(&real);
    reader.ReadCorrectedAltitude(&real);
    reader.ReadRatioAirDensity(&real);
    reader.ReadDewPoint(&real);
    reader.ReadNoteTimeslip(&text);
    reader.ReadNoteWeather(&text);
    reader.ReadNoteReadings(&text);
    reader.ReadNoteSettings(&text);
    reader.ReadShiftRpmValue(&real);
    reader.ReadShiftRpmDistance(&real);
    reader.ReadShiftRpmTime(&number);
    reader.ReadRpm121Value(&real);
    reader.ReadRpm121Distance(&real);
    reader.ReadRpm121Time(&number);
    reader.ReadTimeCarReaction(&number);
    // 0 is the value libFuzzer expects back for every input it runs.
    return 0;
}
