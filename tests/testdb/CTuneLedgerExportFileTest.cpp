// The tuning-log export reader: run code, each family of keys with accepted, out-of-range and
// missing values, the value length limit, and the listing of export files in the program folder.

#include "testdb/CTuneLedgerExportFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh temporary folder, published as TROV_HOME, and one reader. Members are
// built in declaration order, so m_home must stay declared before m_env, whose initialiser reads
// m_home.Path().
class TuneLedgerExport : public ::testing::Test
{
protected:
    // Writes an export file holding the given "KEY=value" lines and points the reader at it.
    std::string Export(const std::string& lines, const std::string& name = "TuneLedgerexport_1.txt")
    {
        // The "[TuneLedger]" section line is put in front of the given lines, so every case
        // supplies only its key lines and they all land in that section.
        m_home.WriteFile(name, "[TuneLedger]\n" + lines);
        // The reader is pointed at the file again on every call, so a loop can rewrite the same
        // file name from one case to the next.
        m_reader.SetFilePath((m_home / name).c_str());
        // The path is returned because ReadRunCode takes the file to read as its own argument
        // instead of the path set here.
        return m_home / name;
    }

    trov::test::TempFolder m_home;
    trov::test::ScopedEnv m_env{"TROV_HOME", m_home.Path().c_str()};
    CTuneLedgerExportFile m_reader; // the application's unit system starts imperial for wheels: 25.4 mm an inch
};

TEST_F(TuneLedgerExport, RunCodeIsANumberOfZeroOrMore)
{
    // Only leading digits are parsed, so "7x" gives 7. A negative number, text without digits and
    // a missing key all return FALSE and write -1 over the 99 the test puts in.
    const struct { const char* lines; BOOL ok; int code; } cases[] = {
        {"CODICE_RUN=12\n", TRUE, 12},  {"CODICE_RUN=0\n", TRUE, 0},   {"CODICE_RUN=-3\n", FALSE, -1},
        {"CODICE_RUN=abc\n", FALSE, -1}, {"OTHER=5\n", FALSE, -1},      {"CODICE_RUN=7x\n", TRUE, 7},
    };
    for (const auto& c : cases) {
        const std::string file = Export(c.lines);
        int code = 99;
        EXPECT_EQ(m_reader.ReadRunCode(file.c_str(), &code), c.ok) << c.lines;
        EXPECT_EQ(code, c.code) << c.lines;
    }
    int code = 99;
    // A file that does not exist gives the same result as a missing key: FALSE and -1.
    EXPECT_FALSE(m_reader.ReadRunCode((m_home / "absent.txt").c_str(), &code));
    EXPECT_EQ(code, -1);
}

TEST_F(TuneLedgerExport, TimesAreTenThousandthsWithinTheirRange)
{
    using Reader = BOOL (CTuneLedgerExportFile::*)(int*);
    // Seconds are stored as ten-thousandths: "7.1234" gives 71234 and "60" gives 600000. On
    // failure most keys write 0, but TIME_REACTION accepts negative values ("-0.5" gives -5000)
    // and writes -1 for "-11", which is below its range.
    const struct { const char* key; Reader read; const char* text; BOOL ok; int value; } cases[] = {
        {"TIME_1320", &CTuneLedgerExportFile::ReadTime1320, "7.1234", TRUE, 71234},
        {"TIME_1320", &CTuneLedgerExportFile::ReadTime1320, "61", FALSE, 0},
        {"TIME_1320", &CTuneLedgerExportFile::ReadTime1320, "60", TRUE, 600000},
        {"TIME_0060", &CTuneLedgerExportFile::ReadTime0060, "-0.1", FALSE, 0},
        {"TIME_DIAL_IN", &CTuneLedgerExportFile::ReadTimeDialIn, "", FALSE, 0},
        {"SHIFT_RPM_TIME", &CTuneLedgerExportFile::ReadShiftRpmTime, "abc", FALSE, 0},
        {"TIME_REACTION", &CTuneLedgerExportFile::ReadTimeReaction, "-0.5", TRUE, -5000},
        {"TIME_REACTION", &CTuneLedgerExportFile::ReadTimeReaction, "-11", FALSE, -1},
        {"TIME_REACTION", &CTuneLedgerExportFile::ReadTimeReaction, "61", FALSE, 0},
        {"TIME_REACTION", &CTuneLedgerExportFile::ReadTimeReaction, "x", FALSE, 0},
        {"TIME_CAR_REACTION", &CTuneLedgerExportFile::ReadTimeCarReaction, "0.25", TRUE, 2500},
    };
    for (const auto& c : cases) {
        Export(std::string(c.key) + "=" + c.text + "\n");
        // 12345 matches no expected value, so a read that left the output untouched would fail
        // every case.
        int value = 12345;
        EXPECT_EQ((m_reader.*c.read)(&value), c.ok) << c.key << "=" << c.text;
        EXPECT_EQ(value, c.value) << c.key << "=" << c.text;
    }
}

TEST_F(TuneLedgerExport, NumbersAndCodesKeepTheirFallbacks)
{
    // Each failed read writes a fallback that depends on the key and on why it failed. An
    // out-of-range SHIFT_RPM_DISTANCE gives 1320, unparsable WHEEL_CIRC text gives 1524, and an
    // out-of-range WHEEL_CIRC gives 0. An accepted WHEEL_CIRC is converted from inches: 100 gives
    // 2540.
    const struct { const char* lines; std::function<BOOL(float*)> read; BOOL ok; float value; } floats[] = {
        {"MAX_RPM=8000.5\n", [&](float* v) { return m_reader.ReadMaxRpm(v); }, TRUE, 8000.5f},
        {"\n", [&](float* v) { return m_reader.ReadMaxRpm(v); }, FALSE, 0.0f},
        {"MAX_TEMP2=2001\n", [&](float* v) { return m_reader.ReadMaxTemp2(v); }, FALSE, 0.0f},
        {"SHIFT_RPM_DISTANCE=660\n", [&](float* v) { return m_reader.ReadShiftRpmDistance(v); }, TRUE, 660.0f},
        {"SHIFT_RPM_DISTANCE=2000\n", [&](float* v) { return m_reader.ReadShiftRpmDistance(v); }, FALSE, 1320.0f},
        {"RPM_121_DISTANCE=-5\n", [&](float* v) { return m_reader.ReadRpm121Distance(v); }, FALSE, 0.0f},
        {"WIND_SPEED=-150\n", [&](float* v) { return m_reader.ReadWindSpeed(v); }, TRUE, -150.0f},
        {"TEMP_AIR=-460\n", [&](float* v) { return m_reader.ReadTempAir(v); }, FALSE, 0.0f},
        {"VEHICLE_WEIGHT=99999\n", [&](float* v) { return m_reader.ReadVehicleWeight(v); }, TRUE, 99999.0f},
        {"VEHICLE_WEIGHT=inf\n", [&](float* v) { return m_reader.ReadVehicleWeight(v); }, FALSE, 0.0f},
        {"WHEEL_CIRC=100\n", [&](float* v) { return m_reader.ReadWheelCirc(v); }, TRUE, 2540.0f},
        {"WHEEL_CIRC=10001\n", [&](float* v) { return m_reader.ReadWheelCirc(v); }, FALSE, 0.0f},
        {"WHEEL_CIRC=wide\n", [&](float* v) { return m_reader.ReadWheelCirc(v); }, FALSE, 1524.0f},
    };
    for (const auto& c : floats) {
        Export(c.lines);
        float value = -7.0f;
        EXPECT_EQ(c.read(&value), c.ok) << c.lines;
        EXPECT_FLOAT_EQ(value, c.value) << c.lines;
    }

    // Readers with BYTE or SHORT outputs are wrapped so they can share one int table. Their output
    // is first set to 9, so an untouched value would show up. The fallbacks again depend on the
    // key and input: CODICE_TIPO_RUN gives 2 for 5 and 0 for -1, and WIND_DIRECTION accepts -360
    // but rejects 361.
    const struct { const char* lines; std::function<BOOL(int*)> read; BOOL ok; int value; } ints[] = {
        {"CODICE_TIPO_RUN=5\n", [&](int* v) { BYTE b = 9; BOOL r = m_reader.ReadCodiceTipoRun(&b); *v = b; return r; }, FALSE, 2},
        {"CODICE_TIPO_RUN=-1\n", [&](int* v) { BYTE b = 9; BOOL r = m_reader.ReadCodiceTipoRun(&b); *v = b; return r; }, FALSE, 0},
        {"LANE=1\n", [&](int* v) { BYTE b = 9; BOOL r = m_reader.ReadLane(&b); *v = b; return r; }, TRUE, 1},
        {"WEATHER_CONDITION=4\n", [&](int* v) { BYTE b = 9; BOOL r = m_reader.ReadWeatherCondition(&b); *v = b; return r; }, FALSE, 3},
        {"DRIVEN_NUMBER=400\n", [&](int* v) { return m_reader.ReadDrivenNumber(v); }, TRUE, 400},
        {"DRIVE_NUMBER=101\n", [&](int* v) { return m_reader.ReadDriveNumber(v); }, FALSE, 0},
        {"WIND_DIRECTION=-360\n", [&](int* v) { SHORT s = 9; BOOL r = m_reader.ReadWindDirection(&s); *v = s; return r; }, TRUE, -360},
        {"WIND_DIRECTION=361\n", [&](int* v) { SHORT s = 9; BOOL r = m_reader.ReadWindDirection(&s); *v = s; return r; }, FALSE, 0},
    };
    for (const auto& c : ints) {
        Export(c.lines);
        int value = -7;
        EXPECT_EQ(c.read(&value), c.ok) << c.lines;
        EXPECT_EQ(value, c.value) << c.lines;
    }
}

TEST_F(TuneLedgerExport, TextsAreCutToTheirFieldAndTheValueTo254Characters)
{
    // Each text key gets a value longer than its field. The reads still return TRUE but cut the
    // text: 50 to 39, 200 to 149 and 300 to 249 characters.
    Export("NOME_RUN=" + std::string(50, 'n') + "\nNOTE_TIMESLIP=" + std::string(200, 't') +
           "\nNOTE_RUN=" + std::string(300, 'r') + "\n");
    CString text = "old";
    EXPECT_TRUE(m_reader.ReadNomeRun(&text));
    EXPECT_EQ(std::string(text.GetString()), std::string(39, 'n'));
    EXPECT_TRUE(m_reader.ReadNoteTimeslip(&text));
    EXPECT_EQ(text.GetLength(), 149);
    EXPECT_TRUE(m_reader.ReadNoteRun(&text));
    EXPECT_EQ(text.GetLength(), 249);
    // The text is reset so that the empty result shows the reader cleared it instead of leaving
    // the old value.
    text = "old";
    EXPECT_TRUE(m_reader.ReadNoteSettings(&text));   // missing key: an empty text
    EXPECT_TRUE(text.IsEmpty());

    // A long number text is read only up to its first 254 characters: 253 zeros and a 7 give 7.
    Export("MAX_SPD=" + std::string(253, '0') + "79\n");
    float speed = 0.0f;
    EXPECT_TRUE(m_reader.ReadMaxSpd(&speed));
    EXPECT_FLOAT_EQ(speed, 7.0f);
}

TEST_F(TuneLedgerExport, ListsEveryMatchInTheProgramFolder)
{
    CStringList files;
    // A null list is accepted and gives 0.
    EXPECT_EQ(m_reader.FindExportFiles(nullptr), 0);
    files.AddTail("stale");
    // When nothing matches, the result is 0 and any entries already in the list are removed.
    EXPECT_EQ(m_reader.FindExportFiles(&files), 0);
    EXPECT_EQ(files.GetCount(), 0);

    // b is written before a, and a is listed first, so the list follows name order, not creation
    // order. Only names with the export prefix and a .txt ending match, and a directory with such
    // a name is listed as well.
    m_home.WriteFile("TuneLedgerexport_b.txt", "");
    m_home.WriteFile("TuneLedgerexport_a.txt", "");
    m_home.WriteFile("TuneLedgerexport_c.dat", "");
    m_home.WriteFile("other.txt", "");
    std::filesystem::create_directory(m_home / "TuneLedgerexport_dir.txt");
    // The result is 1 even though three entries are listed, so it tells whether anything was
    // found, not how many.
    EXPECT_EQ(m_reader.FindExportFiles(&files), 1);
    std::vector<std::string> listed;
    for (POSITION pos = files.GetHeadPosition(); pos != nullptr;)
        listed.push_back(files.GetNext(pos).GetString());
    // Entries are full paths inside the program folder.
    EXPECT_EQ(listed, (std::vector<std::string>{m_home / "TuneLedgerexport_a.txt", m_home / "TuneLedgerexport_b.txt",
                                                m_home / "TuneLedgerexport_dir.txt"}));
}

} // namespace
