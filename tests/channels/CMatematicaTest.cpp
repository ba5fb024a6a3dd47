/*
 * Tests of CMatematica, which keeps math-channel definitions and named constants, stores them in
 * sectioned text files under the program home, and parses, compiles and evaluates formulas over
 * the channels of a run file. A fixture gives each test a fresh temporary home through the
 * TROV_HOME variable, so an engine built with no files there writes its built-in set, while a
 * working file written beforehand is loaded instead. Later tests copy definition lists out and
 * back, save and reload, search inserted definitions, and run formulas on an in-memory run file,
 * checking error codes and positions.
 */
#include "channels/CMatematica.h"

#include "tests/support/MemoryRunFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

using trov::test::ScopedEnv;
using trov::test::TempFolder;

// A fresh program home for each test.
class CMatematicaTest : public ::testing::Test
{
protected:
    // Declared before m_env so that the folder exists when its path is put into the environment;
    // members are built in declaration order.
    TempFolder m_home;
    ScopedEnv m_env{"TROV_HOME", m_home.Path().c_str()};

    std::string MathFile(const char* name) const { return "MATHCHANNELS/" + std::string(name); }
    // Creates the folder first, because the engine has not yet been built and may not have made
    // it.
    void WriteWorkingFile(const std::string& text) const
    {
        std::filesystem::create_directories(m_home / "MATHCHANNELS");
        m_home.WriteFile(MathFile("QOR_OBMATH_2.ZMC"), text);
    }
};

TEST_F(CMatematicaTest, FirstStartWritesBothFilesWithTheBuiltInSet)
{
    CMatematica engine(nullptr);
    // The built-in set holds 12 definitions and 19 constants.
    ASSERT_EQ(engine.GetDefinitions().GetSize(), 12);
    ASSERT_EQ(engine.GetConstants().GetSize(), 19);
    const MATH_CHANNEL_DEF& gear = *engine.GetDefinitions()[5];
    EXPECT_STREQ(gear.Name, "QOR_Gear");
    EXPECT_STREQ(gear.Formula, "gear(Engine, Speed #1, 1, 6)");
    // The unary plus makes a temporary copy of each field, promoted to int for small integers, so
    // the assertion binds to a plain value and prints numbers.
    EXPECT_EQ(+gear.Frequency, 2);
    EXPECT_EQ(+gear.QOR, 1);
    EXPECT_EQ(+gear.Span, 6.0f);
    EXPECT_STREQ(engine.GetConstants()[9]->Name, "ZEROKELVIN");

    // Both the working and the default file get the same built-in content: sections up to index 11
    // and constants printed with six decimals.
    for (const char* name : {"QOR_OBMATH_2.ZMC", "QOR_OBMATH_DEF.ZMC"}) {
        const std::string text = m_home.ReadFile(MathFile(name));
        EXPECT_NE(text.find("File=QOR Math channels file"), std::string::npos) << name;
        EXPECT_NE(text.find("[Math Channel 11]"), std::string::npos) << name;
        EXPECT_NE(text.find("Formula=max(Speed #1,Speed #2)"), std::string::npos) << name;
        EXPECT_NE(text.find("Zero=-2.00"), std::string::npos) << name;
        EXPECT_NE(text.find("Value=-273.159973"), std::string::npos) << name;
        EXPECT_NE(text.find("Value=32.200001"), std::string::npos) << name;
    }
    // EnsureMathFiles returns false once the working file is present.
    EXPECT_FALSE(engine.EnsureMathFiles()); // the working file exists now
}

TEST_F(CMatematicaTest, StartKeepsTheUserFileAndRewritesTheDefaultFile)
{
    WriteWorkingFile("[Main]\r\nVersion=1\r\n[Math Channel 0]\r\nName=Mine\r\nFormula=time()\r\n");
    m_home.WriteFile(MathFile("QOR_OBMATH_DEF.ZMC"), "[Math Channel 0]\r\nName=Changed\r\n");
    CMatematica engine(nullptr);
    // The user's working file is loaded as written, with one definition and no constants, while
    // the default file is overwritten with the built-in set.
    ASSERT_EQ(engine.GetDefinitions().GetSize(), 1);
    EXPECT_STREQ(engine.GetDefinitions()[0]->Name, "Mine");
    EXPECT_EQ(engine.GetConstants().GetSize(), 0);
    const std::string defaults = m_home.ReadFile(MathFile("QOR_OBMATH_DEF.ZMC"));
    EXPECT_EQ(defaults.find("Changed"), std::string::npos);
    EXPECT_NE(defaults.find("Name=QOR_Time"), std::string::npos);
}

TEST_F(CMatematicaTest, LoadingStopsAtTheFirstNamelessSectionAndFillsDefaults)
{
    WriteWorkingFile("[Math Channel 0]\r\n"
                     "Name=A_name_longer_than_nineteen\r\nUnit=abcdefghijkl\r\nZero=oops\r\n"
                     "Cat. Sensor=70000\r\nInsert=1\r\nFormula=" + std::string(300, 'x') + "\r\n"
                     "[Math Channel 1]\r\nName=B\r\nUnit=\xB0" "C\r\nSpan=7.5\r\nFrequency=4\r\n"
                     "[Math Channel 3]\r\nName=Beyond the gap\r\n"
                     "[Math Constant 0]\r\nName=" + std::string(40, 'K') + "\r\nValue=2.5\r\n"
                     "[Math Constant 1]\r\nName=NOVALUE\r\n");
    // Loading truncates text fields, turns an unreadable Zero into 0, fills Span 100 and Frequency
    // 1 when missing, and stops at the gap before section 3.
    CMatematica engine(nullptr);
    const MathDefinitionList& definitions = engine.GetDefinitions();
    ASSERT_EQ(definitions.GetSize(), 2);
    const MATH_CHANNEL_DEF& a = *definitions[0];
    EXPECT_STREQ(a.Name, "A_name_longer_than_");
    EXPECT_STREQ(a.Unit, "abcdefghi");
    EXPECT_EQ(+a.Zero, 0.0f);
    EXPECT_EQ(+a.Span, 100.0f);
    EXPECT_EQ(+a.Frequency, 1);
    // 70000 does not fit in 16 bits, so the expected value is that number narrowed to int16_t.
    EXPECT_EQ(+a.CatSensor, int{static_cast<int16_t>(70000)});
    EXPECT_EQ(+a.Insert, 1);
    EXPECT_EQ(+a.QOR, 0);
    EXPECT_EQ(std::strlen(a.Formula), 255u);
    const MATH_CHANNEL_DEF& b = *definitions[1];
    EXPECT_STREQ(b.Unit, "\xB0" "C"); // Windows-1252 bytes in the record
    EXPECT_EQ(+b.Span, 7.5f);
    EXPECT_EQ(+b.Frequency, 4);

    const MathConstantList& constants = engine.GetConstants();
    ASSERT_EQ(constants.GetSize(), 2);
    // Constant names keep at most 32 characters, and a missing value becomes 0.
    EXPECT_EQ(std::strlen(constants[0]->Name), 32u);
    EXPECT_EQ(+constants[0]->Value, 2.5f);
    EXPECT_EQ(+constants[1]->Value, 0.0f);
}

TEST_F(CMatematicaTest, SavingLeavesNoStaleSectionAndRoundTrips)
{
    CMatematica engine(nullptr);
    MathDefinitionList kept;
    // CopyDefinitionsTo hands out copies that must be released with FreeMathDefinitions, as done
    // at the end.
    engine.CopyDefinitionsTo(kept);
    ASSERT_EQ(kept.GetSize(), 12);
    std::strcpy(kept[1]->Unit, "\xB0" "C");
    MathDefinitionList two;
    // two holds the same pointers as kept and is not freed on its own.
    two.Add(kept[0]);
    two.Add(kept[1]);
    EXPECT_EQ(engine.CopyDefinitionsFrom(two), 2);
    ASSERT_TRUE(engine.SaveMathFile());

    const std::string text = m_home.ReadFile(MathFile("QOR_OBMATH_2.ZMC"));
    // Saving two definitions leaves no section of the ten that were dropped.
    EXPECT_EQ(text.find("[Math Channel 2]"), std::string::npos);
    EXPECT_NE(text.find("Unit=\xB0" "C"), std::string::npos);
    // Nothing but the two files is left in the folder.
    const auto entries = std::distance(std::filesystem::directory_iterator(m_home / "MATHCHANNELS"),
                                       std::filesystem::directory_iterator());
    // Only the working and default files remain, so saving leaves no extra file behind.
    EXPECT_EQ(entries, 2);

    engine.LoadMathFile();
    ASSERT_EQ(engine.GetDefinitions().GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
        // A byte-for-byte match shows that loading gives back exactly the records that were saved,
        // including the Windows-1252 degree sign.
        EXPECT_EQ(std::memcmp(engine.GetDefinitions()[i], kept[i], sizeof(MATH_CHANNEL_DEF)), 0) << i;
    }
    FreeMathDefinitions(kept);
}

TEST_F(CMatematicaTest, FreeReaderRefusesAFileWithoutVersion)
{
    CMatematica engine(nullptr);
    MathDefinitionList definitions;
    MathConstantList constants;
    const CString path = CMatematica::GetMathFilePath("other.zmc");
    ASSERT_TRUE(SaveMathFileFrom(path, engine.GetDefinitions(), engine.GetConstants()));
    // LoadMathFileInto returns 1 on success and fills the caller's lists.
    EXPECT_EQ(LoadMathFileInto(path, definitions, constants), 1);
    EXPECT_EQ(definitions.GetSize(), 12);
    EXPECT_EQ(constants.GetSize(), 19);

    WriteWorkingFile("[Math Channel 0]\r\nName=NoVersion\r\n");
    // A file with no version is refused with 0, and the lists that held 12 and 19 entries come
    // back empty.
    EXPECT_EQ(LoadMathFileInto(CMatematica::GetMathFilePath("QOR_OBMATH_2.ZMC"), definitions, constants), 0);
    EXPECT_EQ(definitions.GetSize(), 0);
    EXPECT_EQ(constants.GetSize(), 0);
}

TEST_F(CMatematicaTest, FindsInsertedDefinitionsInOrder)
{
    CMatematica engine(nullptr);
    MathDefinitionList definitions;
    engine.CopyDefinitionsTo(definitions);
    definitions[3]->Insert = 1;
    definitions[7]->Insert = 1;
    // Insert 2 on definition 8 is not found by the search below, which stops after definition 7.
    definitions[8]->Insert = 2;
    engine.CopyDefinitionsFrom(definitions);
    FreeMathDefinitions(definitions);

    int index = -1;
    MATH_CHANNEL_DEF found;
    ASSERT_EQ(engine.FindFirstInsertedDefinition(index, found), 1);
    EXPECT_EQ(index, 3);
    EXPECT_STREQ(found.Name, "QOR_Slip_Factor");
    ASSERT_EQ(engine.FindNextInsertedDefinition(index, found, index), 1);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(engine.FindNextInsertedDefinition(index, found, index), 0);
}

// A channel record with its name in the first 20 bytes.
struct TestChannelRecord
{
    // BuildChannelNameTable reads a channel's name from the first 20 bytes of each record.
    char name[20];
    BYTE rest[12];
};

TEST_F(CMatematicaTest, FormulasResolveConstantsChannelsAndDefinitions)
{
    CMatematica engine(nullptr);
    // The trailing blanks in "Speed #1   " do not stop the formula below from matching Speed #1.
    const TestChannelRecord channels[] = {{"Speed #1   ", {}}, {"MASS", {}}, {"Engine", {}}};
    engine.BuildChannelNameTable(channels, 3, engine.GetDefinitions());

    // 102 is the code for a name that is neither a constant nor a channel in the table.
    struct Case { const char* formula; int errorCode; };
    const Case cases[] = {
        {"Speed #1 * KMH2MS", 0},
        {"slip(Engine, Speed #1)", 0},
        {"MASS", 0},              // the constant, not the channel
        {"QOR_Aeropower * 2", 102}, // a definition the run file does not hold
        {"Speed #2", 102},
    };
    for (const Case& testCase : cases) {
        engine.SetFormula(testCase.formula);
        int errorCode = -1;
        int position = -1;
        const int parsed = engine.ParseFormula(errorCode, position);
        if (parsed) {
            // Compiling runs only after a successful parse; either step can set the error code.
            engine.CompileFormula(errorCode, position);
        }
        EXPECT_EQ(errorCode, testCase.errorCode) << testCase.formula;
        EXPECT_EQ(engine.GetLastError(), testCase.errorCode) << testCase.formula;
        // Tokens are cleared before the next formula is set.
        engine.ClearTokens();
    }
    engine.SetFormula("MASS");
    int errorCode = 0;
    int position = 0;
    ASSERT_TRUE(engine.ParseFormula(errorCode, position) && engine.CompileFormula(errorCode, position));
    EXPECT_EQ(engine.GetCode()[0], MATH_OP_CONSTANT);
    // Slot 2 of the compiled code holds the constant's index.
    EXPECT_EQ(engine.GetCode()[2], 13); // MASS is constant 13 of the built-in set
    engine.ClearChannelNameTable();
}

// Speed #1 at 10 ms, Engine at 20 ms, then math channels at 10 ms with the given formulas.
std::unique_ptr<CDRK> MathRunFile(const std::vector<std::string>& formulas, CMatematica& engine)
{
    // Math channels start filled with -1 so that samples a computation leaves alone can be seen.
    std::vector<trov::test::MemoryChannel> channels = {
        {"Speed #1", 10, 100, {10, 20, 30, 40, 50, 60}, ""},
        {"Engine", 20, 50, {1000, 2000, 3000}, ""},
    };
    for (const std::string& formula : formulas) {
        channels.push_back({"Math", 10, 100, std::vector<float>(6, -1.0f), formula});
    }
    // Two laps of 30 ms each; the second starts at 30 ms.
    return trov::test::MakeMemoryRunFile(channels, {{0, 30}, {30, 30}}, &engine);
}

TEST_F(CMatematicaTest, ComputesAMathChannelOfARunFile)
{
    CMatematica engine(nullptr);
    const auto runFile = MathRunFile({"Speed #1 * KMH2MS * 3.6 + Engine", "lap_integ(1) * 1000"}, engine);
    ASSERT_TRUE(engine.ComputeMathChannel(*runFile, 2));
    const float* sum = runFile->GetFloatSamples(2);
    // Engine resampled onto 10 ms: 1000, 1500, 2000, 2500, 3000, then extrapolated 3500.
    const float expected[] = {1010, 1520, 2030, 2540, 3050, 3560};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(sum[i], expected[i], 1e-2f) << i;
    }
    ASSERT_TRUE(engine.ComputeMathChannel(*runFile, 3));
    const float* distance = runFile->GetFloatSamples(3);
    // lap_integ(1) integrates 1 over time in seconds from each lap start: 10 ms is 0.01, times
    // 1000 gives 10.
    const float restarted[] = {0, 10, 20, 0, 10, 20}; // the second lap starts at 30 ms
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(distance[i], restarted[i], 1e-3f) << i;
    }
    EXPECT_EQ(engine.GetLastError(), 0);
}

TEST_F(CMatematicaTest, RejectedFormulasLeaveTheSamplesAndKeepTheError)
{
    CMatematica engine(nullptr);
    struct Case { const char* formula; int errorCode; int position; };
    const Case cases[] = {
        {"Speed #1 +", 108, 2},
        {"QOR_Aeropower * 2", 102, 0}, // a definition that is no channel of this run file
        {"", 110, 0},
    };
    for (const Case& testCase : cases) {
        const auto runFile = MathRunFile({testCase.formula}, engine);
        EXPECT_FALSE(engine.ComputeMathChannel(*runFile, 2)) << testCase.formula;
        int position = -1;
        EXPECT_EQ(engine.GetLastError(&position), testCase.errorCode) << testCase.formula;
        EXPECT_EQ(position, testCase.position) << testCase.formula;
        EXPECT_EQ(runFile->GetFloatSamples(2)[0], -1.0f) << testCase.formula;
    }
    // With no math channel, index 2 is not a channel: the call fails and the error is -1.
    const auto runFile = MathRunFile({}, engine);
    EXPECT_FALSE(engine.ComputeMathChannel(*runFile, 2));
    EXPECT_EQ(engine.GetLastError(), -1);
}

TEST(MathLanguageTest, ArgumentTextsAndPlaceholders)
{
    CString name = "gear";
    // The placeholder gets one comma fewer than the function takes arguments: gear's four
    // arguments give three commas, time's none give empty parentheses.
    FormatArgumentPlaceholder(name);
    EXPECT_STREQ(name, "gear(,,,)");
    name = "time";
    FormatArgumentPlaceholder(name);
    EXPECT_STREQ(name, "time()");
}

} // namespace
