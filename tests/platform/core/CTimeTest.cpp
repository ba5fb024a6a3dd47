/*
 * Checks the time types against a fixed zone rule, plus the replaceable clock and the seeded
 * random source. The fixture sets TZ through a scoped environment guard and calls tzset so the C
 * library rereads it. TearDown drops the guard before calling tzset again, so later tests see the
 * restored zone. FakeClock replaces wall time and ticks only while it lives, and SeedRandom makes
 * Random repeat its sequence.
 */
#include "platform/core/CTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Local time in a zone with summer time, given as a rule so that no time-zone database is needed.
class CentralEuropeanTime : public ::testing::Test
{
protected:
    void SetUp() override { tzset(); }
    void TearDown() override
    {
        m_zone.reset();
        tzset();
    }
    // POSIX rule: one hour east of UTC, with summer time from the last Sunday of March to the last
    // Sunday of October, ending at 03:00.
    std::unique_ptr<trov::test::ScopedEnv> m_zone =
        std::make_unique<trov::test::ScopedEnv>("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
};

TEST_F(CentralEuropeanTime, BuildsFromLocalFieldsWithSummerTime)
{
    // January lies outside the summer rule and July inside it, so the same local noon maps to UTC
    // one and two hours earlier.
    CTime winter(2024, 1, 15, 12, 0, 0);
    EXPECT_EQ(winter.GetTime(), 1705316400); // 11:00 UTC
    CTime summer(2024, 7, 15, 12, 0, 0);
    EXPECT_EQ(summer.GetTime(), 1721037600); // 10:00 UTC
    EXPECT_EQ(summer.GetYear(), 2024);
    EXPECT_EQ(summer.GetMonth(), 7);
    EXPECT_EQ(summer.GetDay(), 15);
    EXPECT_EQ(summer.GetHour(), 12);
    EXPECT_EQ(summer.GetDayOfWeek(), 2); // a Monday
    // Month 13 is not rejected but carried into January of the next year.
    EXPECT_EQ(CTime(2024, 13, 1, 0, 0, 0), CTime(2025, 1, 1, 0, 0, 0)); // fields carry over
}

TEST_F(CentralEuropeanTime, FormatsLikeTheParts)
{
    CTime t(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(t.Format("%d-%m-%y %H:%M:%S"), "05-03-24 07:08:09");
    EXPECT_EQ(t.Format("%A, %B %d, %Y"), "Tuesday, March 05, 2024");
    // The # flag drops leading zeros, giving 5 and 3 where %d and %m gave 05 and 03.
    EXPECT_EQ(t.Format("%#d/%#m"), "5/3");
    // 07:08 local in early March, before summer time starts, is one hour ahead of UTC.
    EXPECT_EQ(t.FormatGmt("%H:%M"), "06:08");
    // wDayOfWeek counts from Sunday as 0, so 2 is Tuesday, and the round trip back to CTime must
    // compare equal.
    SYSTEMTIME st{};
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wDayOfWeek, 2);
    EXPECT_EQ(CTime(st), t);
}

TEST(CTimeSpan, PartsArithmeticAndFormat)
{
    CTimeSpan span(1, 2, 3, 4);
    // 1 day, 2 hours, 3 minutes and 4 seconds: 86400 + 7200 + 180 + 4 = 93784.
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 3);
    EXPECT_EQ(span.GetSeconds(), 4);
    // %D gives whole days, %H, %M and %S give two-digit remainders, and %% gives a literal percent
    // sign.
    EXPECT_EQ(span.Format("%D days %H:%M:%S %%"), "1 days 02:03:04 %");
    CTime a(1000), b(400);
    EXPECT_EQ((b - a).GetTotalSeconds(), -600); // signed
    EXPECT_EQ((a + CTimeSpan(5)).GetTime(), 1005);
    EXPECT_TRUE(b < a);
}

TEST(Clock, FakeClockDrivesTimeAndTicks)
{
    {
        // Starts at 1700000000 seconds and 5000 ticks; Advance moves both, so 1500 ms later the
        // time reads one second on, and 500 ms after that two.
        platform::core::FakeClock clock(1700000000, 5000);
        EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000000);
        EXPECT_EQ(GetTickCount(), 5000u);
        clock.Advance(1500);
        EXPECT_EQ(GetTickCount(), 6500u);
        EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000001);
        clock.Advance(500);
        EXPECT_EQ(CTime::GetCurrentTime().GetTime(), 1700000002);
    }
    // The system clock is back.
    EXPECT_GT(CTime::GetCurrentTime().GetTime(), 1700000002);
}

TEST(Random, SameSeedSameSequenceInRange)
{
    // Reseeding with the same value must replay the first five numbers, each within 0..RANDOM_MAX.
    platform::core::SeedRandom(42);
    int first[5];
    for (int& n : first)
        n = platform::core::Random();
    platform::core::SeedRandom(42);
    for (int n : first) {
        int again = platform::core::Random();
        EXPECT_EQ(again, n);
        EXPECT_GE(again, 0);
        EXPECT_LE(again, platform::core::RANDOM_MAX);
    }
}

} // namespace
