/*
 * Checks the rounding, formatting, tolerance, wrapping and distance helpers against fixed tables
 * of inputs and expected results. Each table-driven test streams the input with its failure
 * message, so a failing row names itself. Float results are compared with EXPECT_FLOAT_EQ, which
 * allows a few units in the last place, so an expected value only has to be the nearest float to
 * the intended number.
 */
#include "channels/RoundingAndFormatting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(RoundingAndFormatting, RoundToDecimalsRoundsHalvesAwayFromZero)
{
    struct Case
    {
        float value;
        int decimals;
        float expected;
    };
    // Halves round away from zero for both signs: 0.5 gives 1 and -0.5 gives -1, while 0.49 still
    // gives 0. Negative inputs mirror positive ones, as -2.345 to -2.35 and -7.25 to -7.3 show.
    const Case cases[] = {
        {2.345f, 2, 2.35f}, {-2.345f, 2, -2.35f}, {0.5f, 0, 1.0f},      {-0.5f, 0, -1.0f},
        {0.49f, 0, 0.0f},   {2.5f, 0, 3.0f},      {1234.5678f, 1, 1234.6f}, {-7.25f, 1, -7.3f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RoundToDecimals(&c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals;
    }
    // The double overload keeps the same half-away rule, under EXPECT_DOUBLE_EQ's tighter
    // comparison.
    EXPECT_DOUBLE_EQ(RoundToDecimalsDouble(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(RoundToDecimalsDouble(-0.5, 0), -1.0);
    EXPECT_DOUBLE_EQ(RoundToDecimalsDouble(-2.345, 2), -2.35);
    const float big = 1e30f;
    // Scaling 1e30 by ten to the power INT_MAX cannot stay finite, and the result must be NaN
    // rather than an infinity or the unchanged input.
    EXPECT_TRUE(std::isnan(RoundToDecimals(&big, INT_MAX)));
}

TEST(RoundingAndFormatting, RoundToSignificantDigits)
{
    struct Case
    {
        float value;
        int digits;
        float expected;
    };
    // A digit count of zero or below returns the value unchanged, and zero stays zero. Otherwise
    // rounding can carry into a new digit: 98765 to two digits gives 99000.
    const Case cases[] = {
        {1234.5f, 3, 1230.0f}, {98765.0f, 2, 99000.0f}, {-0.012345f, 2, -0.012f},
        {2.345f, 3, 2.35f},    {0.0f, 3, 0.0f},         {1234.5f, 0, 1234.5f},
        {1234.5f, -2, 1234.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(RoundToSignificantDigits(c.value, c.digits), c.expected)
            << c.value << " to " << c.digits;
}

TEST(RoundingAndFormatting, FormatFloatTrimmedDropsTrailingZeros)
{
    struct Case
    {
        float value;
        int decimals;
        const char* expected;
    };
    // Decimals of -1 expects a shortest general form such as 1.23457e+06. A very large decimals
    // count prints the float's full binary expansion, so 0.1f shows its stored error. -0.4 at zero
    // decimals keeps its sign as "-0".
    const Case cases[] = {
        {12.5f, 3, "12.5"},     {3.0f, 2, "3"},          {0.05f, 2, "0.05"},
        {-0.4f, 0, "-0"},       {100.0f, 2, "100"},      {0.001f, 2, "0"},
        {-2.5f, 1, "-2.5"},     {1.5f, -1, "1.5"},       {1234567.0f, -1, "1.23457e+06"},
        {0.1f, 200, "0.100000001490116119384765625"},   {16777216.0f, 0, "16777216"},
    };
    for (const Case& c : cases) {
        CString text("old");
        // The function returns the string it was given, and the earlier text "old" is replaced
        // rather than appended to.
        EXPECT_EQ(&FormatFloatTrimmed(text, c.value, c.decimals), &text);
        EXPECT_STREQ(text.GetString(), c.expected) << c.value << " with " << c.decimals;
    }
}

TEST(RoundingAndFormatting, FormatSignificantDigitsUsesDigitsAsDecimals)
{
    struct Case
    {
        float value;
        int digits;
        const char* expected;
    };
    // The value is first cut to significant digits, then printed with the same number as decimals
    // and trailing zeros dropped. For example, 1234.5 to three digits is 1230, which prints as
    // "1230", and 0.0012345 becomes 0.00123, which prints with three decimals as "0.001".
    const Case cases[] = {
        {0.0012345f, 3, "0.001"}, {1234.5f, 3, "1230"}, {2.345f, 3, "2.35"},
        {-45.678f, 2, "-46"},     {0.5f, 0, "0"},      {0.25f, -1, "0.25"},
    };
    for (const Case& c : cases) {
        CString text;
        FormatSignificantDigits(text, c.value, c.digits);
        EXPECT_STREQ(text.GetString(), c.expected) << c.value << " with " << c.digits;
        // The overload that returns a string must give the same text as the one that fills a
        // string the caller passes in.
        EXPECT_STREQ(FormatSignificantDigits(c.value, c.digits).GetString(), c.expected);
    }
}

TEST(RoundingAndFormatting, ToleranceComparisons)
{
    const float a = 1.5f;
    const float b = 1.75f;
    const float zero = 0.0f;
    const float quarter = 0.25f;
    // The tolerance is inclusive: a difference of exactly 0.25 counts as within 0.25, whichever
    // argument comes first.
    EXPECT_EQ(IsWithinTolerance(&a, &a, &zero), 1);
    EXPECT_EQ(IsWithinTolerance(&a, &b, &zero), 0);
    EXPECT_EQ(IsWithinTolerance(&a, &b, &quarter), 1);
    EXPECT_EQ(IsWithinTolerance(&b, &a, &quarter), 1);
    const float tiny = 1e-21f;
    const float small = 1e-19f;
    // IsNearlyEqual takes no tolerance argument. These two cases place its fixed threshold
    // somewhere between 1e-21 and 1e-19.
    EXPECT_EQ(IsNearlyEqual(&zero, &tiny), 1);
    EXPECT_EQ(IsNearlyEqual(&zero, &small), 0);
}

TEST(RoundingAndFormatting, WrappingAndRemainders)
{
    struct Case
    {
        int angle;
        int expected;
    };
    // A negative multiple of the modulus gives the modulus itself.
    for (const Case& c : {Case{0, 0}, Case{359, 359}, Case{360, 0}, Case{725, 5}, Case{-1, 359},
                          Case{-360, 360}, Case{-721, 359}, Case{INT_MIN, 360 + INT_MIN % 360}})
        EXPECT_EQ(WrapDegrees(&c.angle), c.expected) << c.angle;
    // With a first argument of zero, WrapIndex must return the second argument unchanged, here -7.
    EXPECT_EQ(WrapIndex(0, -7), -7);

    // WrapFloat follows WrapDegrees: a negative multiple of the period gives the period itself
    // (-2.0 with period 2.0 gives 2.0), while 5.5 and -0.5 both land on 1.5.
    EXPECT_FLOAT_EQ(WrapFloat(2.0f, 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(WrapFloat(2.0f, 5.5f), 1.5f);
    EXPECT_FLOAT_EQ(WrapFloat(2.0f, -0.5f), 1.5f);
    EXPECT_FLOAT_EQ(WrapFloat(2.0f, -2.0f), 2.0f);
    // FloatMod keeps the sign of the dividend: -7.5 mod 2 is -1.5. FloatModf splits -3.25 into a
    // whole part of -3 and a fraction of -0.25, both negative.
    EXPECT_FLOAT_EQ(FloatMod(-7.5f, 2.0f), -1.5f);
    float whole = 0.0f;
    EXPECT_FLOAT_EQ(FloatModf(-3.25f, &whole), -0.25f);
    EXPECT_FLOAT_EQ(whole, -3.0f);
}

TEST(RoundingAndFormatting, PointDistance)
{
    // A 3-4-5 triangle gives an exactly representable distance of 5.
    EXPECT_FLOAT_EQ(PointDistance(POINT{1, 2}, POINT{4, 6}), 5.0f);
    // Far-apart points do not overflow the coordinate difference.
    EXPECT_FLOAT_EQ(PointDistance(POINT{INT_MIN, 0}, POINT{INT_MAX, 0}), 4294967295.0f);
}
