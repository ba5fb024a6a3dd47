/*
 * Checks CGPSRun storage and its collection, and how CGPSResampler maps samples onto a time base.
 * Append copies a segment's samples with clocks shifted by a start, pads colours with
 * GPS_DEFAULT_COLOUR and widens the bounds. UpdateSampleCount refreshes the PROV record count and
 * the sample period. GPS_RUN_COLLECTION keeps the first run inserted under a key, and Resample
 * fills seven channels with one value per time-base point, interpolating between samples and
 * clamping outside their span.
 */
#include "gps/CGPSResampler.h"
#include "gps/CGPSRun.h"
#include "gps/GpsRunCollection.h"

#include <gtest/gtest.h>

namespace {

// Every other channel is a fixed multiple of vel, so after linear interpolation each channel can
// be checked against the interpolated speed.
PSOL_SAMPLE Sample(uint32_t clock, double vel, uint8_t satellites)
{
    PSOL_SAMPLE s;
    s.masterClk_ms = clock;
    s.Vel = vel;
    s.numSV = satellites;
    s.ACC_T = vel / 10;
    s.ACC_L = -vel;
    s.Pendenza = vel / 100;
    s.heading = vel / 20;
    s.Omega = vel / 1000;
    return s;
}

TEST(CGPSRun, AppendShiftsClocksAndWidensBounds)
{
    CGPSRun merged(0);
    merged.SetBounds(-10, 10, -10, 10, -1, 1);
    CGPSRun segment(256);
    segment.Samples() = {Sample(0, 1, 5), Sample(100, 2, 6), Sample(0xFFFFFFF0u, 3, 7)};
    segment.Colours() = {0xFF112233u}; // fewer colours than samples: the rest get the default
    segment.SetBounds(-20, 5, -5, 30, -3, 0.5);

    // Appending at 5000 adds 5000 to each clock; the third clock, 0xFFFFFFF0, is 16 below 2^32 and
    // wraps to 4984.
    merged.Append(segment, 5000);
    ASSERT_EQ(merged.Samples().size(), 3u);
    EXPECT_EQ(+merged.Samples()[0].masterClk_ms, 5000u);
    EXPECT_EQ(+merged.Samples()[1].masterClk_ms, 5100u);
    EXPECT_EQ(+merged.Samples()[2].masterClk_ms, 5000u - 16u); // 32-bit unsigned addition wraps
    EXPECT_EQ(merged.Colours(), (std::vector<uint32_t>{0xFF112233u, GPS_DEFAULT_COLOUR, GPS_DEFAULT_COLOUR}));
    // Append also pads the source segment's colours to its sample count.
    EXPECT_EQ(segment.Colours().size(), 3u);
    EXPECT_EQ(+merged.GetProvRecord().sampleCount, 3u);
    // The merged bounds are the union of both runs' bounds: each minimum is the smaller, each
    // maximum the larger.
    const GPS_BOUNDS& b = merged.GetBounds();
    EXPECT_EQ(b.minEast, -20);
    EXPECT_EQ(b.maxEast, 10);
    EXPECT_EQ(b.minNorth, -10);
    EXPECT_EQ(b.maxNorth, 30);
    EXPECT_EQ(b.minUp, -3);
    EXPECT_EQ(b.maxUp, 1);
}

TEST(CGPSRun, SamplePeriodIsTheLastClockOverTheCount)
{
    CGPSRun run(0);
    // An empty run keeps the default period of 125 ms.
    run.UpdateSampleCount();
    EXPECT_EQ(run.GetSamplePeriod(), 125);
    EXPECT_EQ(+run.GetProvRecord().sampleCount, 0u);

    // 5000 samples ending at 625002 ms give 625002 / 5000 = 125.0004, rounded to 125.
    run.Samples().resize(5000);
    run.Samples().back().masterClk_ms = 625002;
    run.UpdateSampleCount();
    EXPECT_EQ(run.GetSamplePeriod(), 125);
    EXPECT_EQ(+run.GetProvRecord().sampleCount, 5000u);

    run.Samples().back().masterClk_ms = 2000; // rounds to 0: kept at 1
    run.UpdateSampleCount();
    EXPECT_EQ(run.GetSamplePeriod(), 1);
}

TEST(GPS_RUN_COLLECTION, ATakenKeyKeepsItsRun)
{
    GPS_RUN_COLLECTION runs;
    auto first = std::make_unique<CGPSRun>(4);
    CGPSRun* stored = first.get();
    EXPECT_TRUE(runs.Insert(4, first));
    auto second = std::make_unique<CGPSRun>(4);
    // An insert under a taken key returns false and leaves the stored run in place, as Find shows.
    EXPECT_FALSE(runs.Insert(4, second));
    EXPECT_NE(second, nullptr); // still the caller's
    EXPECT_EQ(runs.Find(4), stored);
    EXPECT_EQ(runs.Find(5), nullptr);
}

TEST(CGPSResampler, InterpolatesOntoTheTimeBase)
{
    CGPSRun run(0);
    run.Samples() = {Sample(100, 10, 7), Sample(200, 20, 9), Sample(300, 30, 4)};
    GPS_TIMEBASE base{40, 16, 0}; // every 25 ms from 0 to 375
    ASSERT_TRUE(CGPSResampler().Resample(run, base));
    const GPS_CHANNEL_MAP& ch = run.Channels();
    ASSERT_EQ(ch.size(), 7u);
    for (const auto& [key, values] : ch)
        EXPECT_EQ(values.size(), 16u) << key;

    struct Point
    {
        size_t index;
        float vel, satellites;
    };
    // Index i lies at 25i ms. Index 5 (125 ms) is a quarter of the way from 100 to 200, so speed
    // is 10 + 2.5 = 12.5. The satellite count takes the nearer sample and, on a tie, the earlier
    // one, so index 6 (150 ms) keeps 7 and index 10 (250 ms) keeps 9.
    const Point points[] = {
        {0, 10, 7},     // before the first sample: the first's values
        {4, 10, 7},     // on the first sample
        {5, 12.5f, 7},  // 25 ms after it
        {6, 15, 7},     // exactly half-way: the earlier count
        {7, 17.5f, 9},  // 75 ms: the nearer, later count
        {10, 25, 9},
        {12, 30, 4},    // on the last sample
        {15, 30, 4},    // beyond it
    };
    for (const Point& p : points) {
        EXPECT_FLOAT_EQ(ch.at(GPS_KEY_SPEED)[p.index], p.vel) << p.index;
        EXPECT_FLOAT_EQ(ch.at(GPS_KEY_NSAT)[p.index], p.satellites) << p.index;
        EXPECT_FLOAT_EQ(ch.at(GPS_KEY_LAT_ACC)[p.index], p.vel / 10) << p.index;
        EXPECT_FLOAT_EQ(ch.at(GPS_KEY_LON_ACC)[p.index], -p.vel) << p.index;
        EXPECT_FLOAT_EQ(ch.at(GPS_KEY_SLOPE)[p.index], p.vel / 100) << p.index;
        EXPECT_FLOAT_EQ(ch.at(GPS_KEY_HEADING)[p.index], p.vel / 20) << p.index;
        EXPECT_FLOAT_EQ(ch.at(GPS_KEY_YAW_RATE)[p.index], p.vel / 1000) << p.index;
    }
}

TEST(CGPSResampler, EdgeCountsAndRuns)
{
    CGPSRun run(0);
    // A run without samples cannot be resampled and gets no channels.
    EXPECT_FALSE(CGPSResampler().Resample(run, {10, 5, 0}));
    EXPECT_TRUE(run.Channels().empty());

    run.Samples() = {Sample(1000, 42, 6)};
    // With one sample, every point takes that sample's values, before or after it.
    ASSERT_TRUE(CGPSResampler().Resample(run, {10, 30, 0}));
    for (float v : run.Channels().at(GPS_KEY_SPEED))
        EXPECT_EQ(v, 42.0f);

    ASSERT_TRUE(CGPSResampler().Resample(run, {10, 0, 0})); // rebuilt, seven empty arrays
    ASSERT_EQ(run.Channels().size(), 7u);
    for (const auto& [key, values] : run.Channels())
        EXPECT_TRUE(values.empty()) << key;
}

} // namespace
