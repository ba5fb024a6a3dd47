#include "channels/CFormulaCompiler.h"
#include "channels/CFormulaTokenizer.h"
#include "channels/CMathEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A small run: channels by name with one sample array each, the computed channel's period and
// laps. Constants: MASS = 480 (index 0).
struct TestRun
{
    std::vector<std::string> names;
    std::vector<std::vector<float>> samples;
    int periodMs = 100;
    int frequencyHz = 1;
    std::vector<MATH_LAP_SPAN> laps;
    DWORD count = 1;
};

std::vector<float> Evaluate(const char* formula, const TestRun& run, std::vector<float> output = {})
{
    CFormulaTokenizer tokenizer([&run](const char* name, BYTE& type, int16_t& index) {
        if (std::strcmp(name, "MASS") == 0) {
            type = MATH_TOKEN_CONSTANT;
            index = 0;
            return true;
        }
        for (size_t c = 0; c < run.names.size(); ++c) {
            if (run.names[c] == name) {
                type = MATH_TOKEN_CHANNEL;
                index = static_cast<int16_t>(c);
                return true;
            }
        }
        return false;
    });
    std::vector<MATH_TOKEN> tokens;
    int errorCode = 0;
    int position = 0;
    BYTE code[MATH_CODE_SIZE];
    CFormulaCompiler compiler(tokens, code, MATH_CODE_SIZE);
    if (!tokenizer.Parse(formula, tokens, errorCode, position, nullptr) ||
        !compiler.Compile(errorCode, position)) {
        ADD_FAILURE() << formula << " gives error " << errorCode;
        return {};
    }
    MATH_EVALUATION evaluation;
    evaluation.code = code;
    evaluation.codeLength = compiler.GetCodeLength();
    evaluation.constants = {480.0f};
    std::vector<std::vector<float>> arrays;
    for (int16_t channel : CMathEvaluator::CollectChannelReferences(code, compiler.GetCodeLength())) {
        arrays.push_back(run.samples[static_cast<size_t>(channel)]);
        arrays.back().resize(run.count, 0.0f);
    }
    for (auto& array : arrays) {
        evaluation.channels.push_back(array.data());
    }
    output.resize(run.count, -999.0f);
    evaluation.output = output.data();
    evaluation.count = run.count;
    evaluation.periodMs = run.periodMs;
    evaluation.frequencyHz = run.frequencyHz;
    evaluation.laps = run.laps;
    evaluation.speedFactor = 3.6f;
    evaluation.metresPerLengthUnit = 1.0f;
    CMathEvaluator evaluator;
    evaluator.Evaluate(evaluation);
    return output;
}

float EvaluateOnce(const char* formula)
{
    const std::vector<float> values = Evaluate(formula, TestRun{});
    return values.empty() ? -12345.0f : values[0];
}

TEST(MathEvaluatorTest, PureFunctionsGiveTheirValues)
{
    struct Case { const char* formula; float expected; };
    static const Case cases[] = {
        {"-2^2", -4.0f}, {"2-3-4", -5.0f}, {"8/2/2", 2.0f}, {"2^3^2", 64.0f}, {"2--3", 5.0f},
        {"1+2*3", 7.0f}, {"1/0", 0.0f}, {"MASS/4", 120.0f}, {"2 3", 2.0f},
        {"sqrt(16)", 4.0f}, {"exp(1)", 2.7182817f}, {"log(100)", 2.0f}, {"ln(1)", 0.0f},
        {"sin(0)", 0.0f}, {"cos(0)", 1.0f}, {"tan(0)", 0.0f}, {"asin(1)", 1.5707964f},
        {"acos(1)", 0.0f}, {"atan(1)", 0.7853982f}, {"abs(0-3)", 3.0f},
        {"min(2,3)", 2.0f}, {"med(2,3)", 2.5f}, {"max(2,3)", 3.0f},
        {"high_pass(5,5)", 0.0f}, {"high_pass(6,5)", 6.0f}, {"low_pass(4,5)", 4.0f},
        {"low_pass(5,5)", 0.0f}, {"band_pass(5,4,6)", 5.0f}, {"band_pass(6,4,6)", 0.0f},
        {"bit_and(-1,3)", 3.0f}, {"bit_or(4,1)", 5.0f}, {"bit_xor(5,1)", 4.0f},
        {"bit_and(-1,-1)", 4294967295.0f}, {"bit_and(2.9,3)", 2.0f},
        {"GT(2,1)", 1.0f}, {"GT(1,1)", 0.0f}, {"GE(1,1)", 1.0f}, {"LT(1,2)", 1.0f},
        {"LE(2,1)", 0.0f}, {"EQ(1,1)", 1.0f}, {"NE(1,1)", 0.0f}, {"NE(1,2)", 1.0f},
        {"IF(0.0001,1,2)", 1.0f}, {"IF(0,1,2)", 2.0f},
        {"atan2(1,1)", 0.7853982f}, {"atan2(0,-1)", -1.5707964f},
        // 36 km/h at 1 rad/s of yaw: 10 m/s over 9.806 gives the lateral g
        {"bike_acclat(36,360/6.28)", 1.0197838f}, {"bike_cornrad(36,360/6.28)", 10.0f},
        {"bike_angle(36,360/6.28)", 43.940666f}, {"bike_angle(36,10)", 2.5029081f},
        {"bike_angle(36,0-10)", -2.5029081f}, {"bike_angle(1000,300)", 70.0f},
        {"bike_angle(1000,0-300)", -70.0f},
    };
    for (const Case& testCase : cases) {
        EXPECT_NEAR(EvaluateOnce(testCase.formula), testCase.expected,
                    1e-5f * std::max(1.0f, std::abs(testCase.expected)))
            << testCase.formula;
    }
    // Comparisons are false for an unordered pair, except NE.
    EXPECT_EQ(EvaluateOnce("EQ(sqrt(0-1),sqrt(0-1))"), 0.0f);
    EXPECT_EQ(EvaluateOnce("NE(sqrt(0-1),1)"), 1.0f);
}

TEST(MathEvaluatorTest, MemoriesRunAcrossSamplesAndRestartAtLaps)
{
    TestRun run;
    run.names = {"V"};
    run.samples = {{5, 5, 5, 5, 5}};
    run.count = 5;
    run.periodMs = 100;
    run.laps = {{0, 300}, {300, 200}};
    const std::vector<std::pair<const char*, std::vector<float>>> cases = {
        {"deriv(V)", {50, 0, 0, 0, 0}},
        {"deriv(V)+deriv(V*2)", {150, 0, 0, 0, 0}}, // each call keeps its own memory
        {"integ(1)", {0, 0.1f, 0.2f, 0.3f, 0.4f}},
        {"lap_integ(V)", {0, 0.5f, 1.0f, 0, 0.5f}},
        {"time()", {0, 0.1f, 0.2f, 0, 0.1f}},
        {"time()+time()", {0, 0.2f, 0.4f, 0, 0.2f}},
    };
    for (const auto& [formula, expected] : cases) {
        const std::vector<float> values = Evaluate(formula, run);
        ASSERT_EQ(values.size(), expected.size()) << formula;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(values[i], expected[i], 1e-5f) << formula << " at sample " << i;
        }
    }
}

TEST(MathEvaluatorTest, RunsWithoutLapsAndReadsChannelsInStep)
{
    TestRun run;
    run.names = {"A", "B"};
    run.samples = {{1, 2, 3}, {10, 20, 30}};
    run.count = 3;
    EXPECT_EQ(Evaluate("B-A*A", run), (std::vector<float>{9, 16, 21}));
    EXPECT_EQ(Evaluate("time()", run), (std::vector<float>{0, 0.1f, 0.2f}));
}

TEST(MathEvaluatorTest, StackUnderflowKeepsTheEarlierSample)
{
    const BYTE code[] = {MATH_OP_ADD};
    float output[2] = {7.0f, 8.0f};
    MATH_EVALUATION evaluation;
    evaluation.code = code;
    evaluation.codeLength = 1;
    evaluation.output = output;
    evaluation.count = 2;
    evaluation.periodMs = 10;
    CMathEvaluator evaluator;
    evaluator.Evaluate(evaluation);
    EXPECT_EQ(output[0], 7.0f);
    EXPECT_EQ(output[1], 8.0f);
}

// rpm and speed of a run: idle, then 100 samples in a gear with speed/rpm 0.01, then 100 in one
// with 0.02.
TestRun GearTrace()
{
    TestRun run;
    run.names = {"Engine", "Speed"};
    std::vector<float> rpm;
    std::vector<float> speed;
    for (int i = 0; i < 20; ++i) {
        rpm.push_back(900);
        speed.push_back(0);
    }
    for (int i = 0; i < 100; ++i) {
        rpm.push_back(3000 + 20.0f * i);
        speed.push_back(0.01f * rpm.back());
    }
    for (int i = 0; i < 100; ++i) {
        rpm.push_back(3000 + 20.0f * i);
        speed.push_back(0.02f * rpm.back());
    }
    run.samples = {rpm, speed};
    run.count = static_cast<DWORD>(rpm.size());
    return run;
}

TEST(MathEvaluatorTest, GearNamesTheGearOfEachSample)
{
    const TestRun run = GearTrace();
    const std::vector<float> gears = Evaluate("gear(Engine, Speed, 1, 2)", run);
    ASSERT_EQ(gears.size(), 220u);
    for (size_t i = 0; i < gears.size(); ++i) {
        const float expected = i < 120 ? 1.0f : 2.0f;
        ASSERT_EQ(gears[i], expected) << "sample " << i;
    }
    // With slip first only two passes run, so gear still gives the speed/rpm ratio.
    const std::vector<float> ratios = Evaluate("slip(Engine, Speed)*0 + gear(Engine, Speed, 1, 2)", run);
    EXPECT_FLOAT_EQ(ratios[0], 0.0f);
    EXPECT_FLOAT_EQ(ratios[50], 0.01f);
    EXPECT_FLOAT_EQ(ratios[150], 0.02f);
}

TEST(MathEvaluatorTest, GearStaysInBoundsForAnyRange)
{
    const TestRun run = GearTrace();
    // Twenty gears claimed, only ten ratios kept: every sample still gets a gear in range.
    for (float gear : Evaluate("gear(Engine, Speed, 1, 20)", run)) {
        EXPECT_GE(gear, 1.0f);
        EXPECT_LE(gear, 10.0f);
    }
    // Upside-down range: the lowest gear.
    for (float gear : Evaluate("gear(Engine, Speed, 4, 2)", run)) {
        EXPECT_EQ(gear, 4.0f);
    }
    // No ratio spread (engine never above 1500 rpm): the lowest gear, no division by zero.
    TestRun idle;
    idle.names = {"Engine", "Speed"};
    idle.samples = {{900, 900, 900}, {0, 0, 0}};
    idle.count = 3;
    EXPECT_EQ(Evaluate("gear(Engine, Speed, 1, 6)", idle), (std::vector<float>{1, 1, 1}));
}

TEST(MathEvaluatorTest, GearBinsStayInRangeForDegenerateRatios)
{
    // One ratio over the whole run (no spread to divide by), and a run with an infinite speed
    // sample: every sample still gets a gear in range, and no bin lies outside the histogram.
    TestRun constant;
    constant.names = {"Engine", "Speed"};
    constant.samples = {std::vector<float>(30, 3000.0f), std::vector<float>(30, 30.0f)};
    constant.count = 30;
    constant.frequencyHz = 10;
    EXPECT_EQ(Evaluate("gear(Engine, Speed, 2, 5)", constant), std::vector<float>(30, 2.0f));

    TestRun infinite = GearTrace();
    infinite.samples[1][60] = HUGE_VALF;
    for (float gear : Evaluate("gear(Engine, Speed, 1, 3)", infinite)) {
        EXPECT_GE(gear, 1.0f);
        EXPECT_LE(gear, 3.0f);
    }
}

TEST(MathEvaluatorTest, VehicleFunctionsReadSmoothedInputs)
{
    TestRun run;
    run.names = {"V", "R"};
    run.samples = {{36, 36, 36, 36, 36}, {0, 0, 30, 0, 0}};
    run.count = 5;
    run.frequencyHz = 2; // half width 1: three-sample average
    const std::vector<float> lateral = Evaluate("bike_acclat(V, R)", run);
    const float spread = EvaluateOnce("bike_acclat(36, 10)");
    EXPECT_NEAR(lateral[1], spread, 1e-6f);
    EXPECT_NEAR(lateral[2], spread, 1e-6f);
    EXPECT_NEAR(lateral[3], spread, 1e-6f);
    EXPECT_EQ(lateral[0], 0.0f);
    // Plain arithmetic reads the samples as they are.
    EXPECT_EQ(Evaluate("R", run), (std::vector<float>{0, 0, 30, 0, 0}));
}

TEST(MathEvaluatorTest, SlipNormalisesByTheMeanOverTheRun)
{
    TestRun run;
    run.names = {"Engine", "Speed"};
    // Two samples at ratio 100 and two below the rpm threshold: the mean counts the zeros.
    run.samples = {{3000, 3000, 50, 50}, {30, 30, 30, 30}};
    run.count = 4;
    const std::vector<float> slip = Evaluate("slip(Engine, Speed)", run);
    ASSERT_EQ(slip.size(), 4u);
    EXPECT_FLOAT_EQ(slip[0], 2.0f);
    EXPECT_FLOAT_EQ(slip[1], 2.0f);
    EXPECT_FLOAT_EQ(slip[2], 50.0f / 30.0f / 50.0f); // the second pass does not test the rpm
    // With gear first, three passes run; slip keeps its normalised value in the last one.
    EXPECT_EQ(Evaluate("gear(Engine, Speed, 1, 2)*0 + slip(Engine, Speed)", run), slip);
}

} // namespace
