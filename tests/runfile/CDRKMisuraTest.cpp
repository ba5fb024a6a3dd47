// Channel objects: values at times, cursor and reference, histograms and spectra over a window,
// display flags, and the run file's channel collection.

#include "runfile/CDRKMisura.h"
#include "runfile/CDRKMisure.h"
#include "tests/support/MemoryRunFile.h"
#include "tests/support/TestSignals.h"
#include "tests/runfile/InvalidArgument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace trov::test {
namespace {

std::unique_ptr<CDRK> OneChannelFile(std::vector<float> samples, int16_t periodMs)
{
    return MakeMemoryRunFile({{.name = "Oil", .periodMs = periodMs, .samples = std::move(samples)}},
                             {{.start = 0, .duration = 100000}});
}

// GetValueAtTime interpolates linearly between neighbouring samples: with samples 0, 10, 20 every
// 10 ms, time 12 lies 2/10 of the way from 10 to 20 and gives 12. At or past the last sample it
// holds the last value, even at 4000000000. A channel with one sample, or a period of 0, gives 0.
TEST(CDRKMisura, ValueAtTimeInterpolatesAndHoldsTheLastSample)
{
    struct Case
    {
        std::vector<float> samples;
        int16_t period;
        uint32_t time;
        float expected;
    };
    const Case cases[] = {
        {{0, 10, 20}, 10, 0, 0.0f},
        {{0, 10, 20}, 10, 5, 5.0f},
        {{0, 10, 20}, 10, 12, 12.0f},
        {{0, 10, 20}, 10, 20, 20.0f},  // at the last sample: its value
        {{0, 10, 20}, 10, 25, 20.0f},  // past it: still the last value, no wrap-around
        {{0, 10, 20}, 10, 4000000000u, 20.0f},
        {{7}, 10, 0, 0.0f},            // one sample: nothing to interpolate
        {{0, 10, 20}, 0, 5, 0.0f},     // no period
    };
    for (const Case& c : cases) {
        auto file = OneChannelFile(c.samples, c.period);
        // The channel object reads its samples through the file pointer, so the file made on the
        // line above must outlive it.
        const CDRKMisura channel(file.get(), 0, 0);
        EXPECT_FLOAT_EQ(c.expected, channel.GetValueAtTime(&c.time)) << c.time << " period " << c.period;
    }
    auto file = OneChannelFile({0, 10, 20}, 10);
    const CDRKMisura channel(file.get(), 0, 0);
    // GetSampleAtTime does not interpolate: for the times checked, 0 and 9 ms give the first
    // sample's 0, and 10, 19 and 25 ms all give 10.
    for (uint32_t t : {0u, 9u, 10u, 19u, 25u})
        EXPECT_FLOAT_EQ(t < 10 ? 0.0f : 10.0f, channel.GetSampleAtTime(&t)) << t;
}

// Difference is the cursor value minus the reference value, and rate is that difference per second
// over the given step. For example, a reference at 10 ms gives value 10 and a cursor at 25 ms
// gives 25, so the difference is 15 and the rate is 15 / 15 ms × 1000 = 1000.
TEST(CDRKMisura, CursorDifferenceAndRateToTheReference)
{
    auto file = OneChannelFile({0, 10, 20, 30}, 10);
    CDRKMisura channel(file.get(), 0, 0);
    const uint32_t reference = 10;
    // The reference is set once; every cursor case below is measured against the value 10.
    channel.SetReference(&reference);
    struct Case
    {
        uint32_t time;
        uint32_t dt;
        float difference;
        float rate;
    };
    const Case cases[] = {
        {25, 15, 15.0f, 1000.0f},
        {25, 0, 15.0f, 0.0f},                        // no rate over a zero time step
        {5, static_cast<uint32_t>(-5), -5.0f, 1000.0f}, // cursor before the reference: signed step
    };
    for (const Case& c : cases) {
        // SetCursor returns the step it was given. A cursor at 5 ms with a step of -5 reads the
        // step as signed: -5 / -5 ms × 1000 = 1000. A zero step gives a rate of 0, not a division
        // by zero.
        EXPECT_EQ(c.dt, channel.SetCursor(&c.time, c.dt));
        EXPECT_FLOAT_EQ(c.difference, channel.GetDifference()) << c.time;
        EXPECT_FLOAT_EQ(c.rate, channel.GetRate()) << c.time << " dt " << c.dt;
        EXPECT_TRUE(std::isfinite(channel.GetRate()));
    }
    // After the loop the cursor is still at 5 ms from the last case, and its value 5 is shown with
    // two decimals.
    EXPECT_EQ(CString("5.00"), channel.GetCursorText());
}

TEST(CDRKMisura, HistogramOfAWindowEqualsTheHistogramOfItsSamples)
{
    const std::vector<float> signal = ModularSignal(400);
    auto file = OneChannelFile(signal, 10);
    // The histogram limits come from the channel record's plot range, so the range is written into
    // the record before the channel object is made.
    DRK_MEASURE* record = file->GetMeasureRecord(0);
    record->plotMin = -3.0f;
    record->plotMax = 3.0f;
    CDRKMisura channel(file.get(), 0, 0);

    // Window 500 ms from 1200 ms: samples 120 to 169.
    float maxTime = 0.0f;
    float maxPercent = 0.0f;
    // At a 10 ms period, a window starting at 1200 ms and lasting 500 ms covers sample 120 up to
    // sample 169, which is 50 samples. The same span is then handed straight to CIstogramma to
    // check that the two agree. maxTime and maxPercent are running maxima that ComputeHistogram
    // updates.
    channel.ComputeHistogram(1200, 500, 10, &maxTime, &maxPercent);
    CIstogramma direct(CDRKMisura::HISTOGRAM_BIN_CAPACITY, CDRKMisura::HISTOGRAM_SUB_BINS);
    const float low = -3.0f;
    const float high = 3.0f;
    direct.Compute(signal.data() + 120, 50, 10, 10, &low, &high, false);
    const CIstogramma& h = *channel.GetHistogram();
    EXPECT_EQ(50u, h.GetSampleCount());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(direct.GetBinCount(i), h.GetBinCount(i)) << i;
    EXPECT_EQ(direct.GetCountBelow(), h.GetCountBelow());
    EXPECT_FLOAT_EQ(direct.GetMean(), h.GetMean());
    EXPECT_FLOAT_EQ(direct.GetMaxTime(), maxTime);
    EXPECT_FLOAT_EQ(direct.GetMaxPercent(), maxPercent);

    // Given limits replace the plot range; running maxima that are already larger stay.
    const float givenLow = 0.0f;
    const float givenHigh = 1.0f;
    // Both maxima are set far above anything this window can reach, so the check below shows that
    // ComputeHistogram only raises them and never lowers them.
    maxTime = 1.0e6f;
    maxPercent = 1.0e6f;
    channel.ComputeHistogram(1200, 500, 10, &maxTime, &maxPercent, &givenLow, &givenHigh);
    EXPECT_FLOAT_EQ(0.0f, h.GetLowLimit());
    EXPECT_FLOAT_EQ(1.0f, h.GetHighLimit());
    EXPECT_FLOAT_EQ(1.0e6f, maxTime);
    EXPECT_FLOAT_EQ(1.0e6f, maxPercent);

    // A window near the end holds only the samples that exist; past the end it holds none.
    channel.ComputeHistogram(3900, 5000, 10, &maxTime, &maxPercent);
    EXPECT_EQ(10u, h.GetSampleCount());
    channel.ComputeHistogram(5000, 500, 10, &maxTime, &maxPercent);
    EXPECT_EQ(0u, h.GetSampleCount());
}

// Channel B, at 20 ms, is resampled onto channel A's 10 ms period over A's 200 samples, and
// GetResampled exposes that buffer. The window runs 1000 ms from 300 ms, so it starts at index 30
// and spans 100 samples. The bins are 8 main bins with 5 sub-bins each.
TEST(CDRKMisura, TwoChannelHistogramReadsTheSecondChannelResampled)
{
    const std::vector<float> a = ModularSignal(200);
    const std::vector<float> b = ModularSignal(100, 31, 53, 26, 8.0f);
    auto file = MakeMemoryRunFile({{.name = "A", .periodMs = 10, .samples = a},
                                   {.name = "B", .periodMs = 20, .frequencyHz = 50, .samples = b}},
                                  {{.start = 0, .duration = 10000}});
    for (int c : {0, 1}) {
        file->GetMeasureRecord(c)->plotMin = -3.0f;
        file->GetMeasureRecord(c)->plotMax = 3.0f;
    }
    CDRKMisura channelA(file.get(), 0, 0);
    CDRKMisura channelB(file.get(), 1, 0);
    float maxTime = 0.0f;
    float maxPercent = 0.0f;
    channelA.ComputeHistogramVs(&channelB, 300, 1000, 8, 5, &maxTime, &maxPercent);

    std::vector<float> resampled(200);
    // Both channels resample from time 0 at a 10 ms period for 200 values, so index i of this
    // buffer lines up with index i of the buffer held by channelA.
    file->GetResampledValues(1, 0, 10, resampled.data(), 200);
    ASSERT_NE(nullptr, channelA.GetResampled());
    for (size_t i = 0; i < resampled.size(); ++i)
        ASSERT_FLOAT_EQ(resampled[i], channelA.GetResampled()[i]) << i;
    CIstogramma direct(CDRKMisura::HISTOGRAM_BIN_CAPACITY, CDRKMisura::HISTOGRAM_SUB_BINS);
    const float low = -3.0f;
    const float high = 3.0f;
    direct.ComputeWithSecondChannel(a.data() + 30, resampled.data() + 30, 100, 10, 8, 5, &low, &high, &low, &high,
                                    false);
    const CIstogramma& h = *channelA.GetHistogram();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(direct.GetBinCount(i), h.GetBinCount(i)) << i;
        // A bin may have no sub-histogram. Both sides must agree on which bins are null before
        // their sub-bin counts are compared.
        ASSERT_EQ(direct.GetSubHistogram(i) == nullptr, h.GetSubHistogram(i) == nullptr) << i;
        if (direct.GetSubHistogram(i) != nullptr) {
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(direct.GetSubHistogram(i)->GetBinCount(j), h.GetSubHistogram(i)->GetBinCount(j));
        }
    }
    EXPECT_FLOAT_EQ(direct.GetMaxTime(), maxTime);
}

TEST(CDRKMisura, SpectrumOfAWindowEqualsTheSpectrumOfItsSamples)
{
    const std::vector<float> signal = ModularSignal(600);
    auto file = OneChannelFile(signal, 4);
    CDRKMisura channel(file.get(), 0, 0);
    // At a 4 ms period, a 1200 ms window from 400 ms covers 300 samples starting at index 100. The
    // returned 250 equals 1000 divided by the 4 ms period.
    EXPECT_FLOAT_EQ(250.0f, channel.ComputeSpectrum(400, 1200)); // samples 100 to 399

    CFFT direct;
    const uint32_t count = 300;
    const int16_t period = 4;
    direct.Compute(signal.data() + 100, &count, &period);
    const CFFT& spectrum = channel.GetSpectrum();
    ASSERT_EQ(direct.GetBinCount(), spectrum.GetBinCount());
    for (int i = 0; i < direct.GetBinCount(); ++i) {
        ASSERT_FLOAT_EQ(direct.GetRe()[i], spectrum.GetRe()[i]) << i;
        ASSERT_FLOAT_EQ(direct.GetLevelDb()[i], spectrum.GetLevelDb()[i]) << i;
    }
    // A window past the channel's end leaves no spectrum of an earlier window behind.
    EXPECT_FLOAT_EQ(0.0f, channel.ComputeSpectrum(10000, 1000));
    EXPECT_EQ(nullptr, channel.GetSpectrum().GetRe());
}

TEST(CDRKMisura, DisplayFlagsChangeRecordRuntimeAndProfile)
{
    auto file = OneChannelFile({1, 2, 3}, 10);
    CDRKMisura channel(file.get(), 0, 0);
    DRK_MEASURE_RT* runtime = file->GetMeasureRuntime(0);

    struct PaneCase
    {
        int pane;
        int stored;
    };
    // Panes 3 and 5 are stored as given, while 6 and -1 are stored as 0. Each pane is written both
    // to the channel and to the profile entry for the channel's name "Oil".
    for (const PaneCase c : {PaneCase{3, 3}, PaneCase{5, 5}, PaneCase{6, 0}, PaneCase{-1, 0}}) {
        channel.SetMixedPane(c.pane);
        EXPECT_EQ(c.stored, *channel.GetMixedPane()) << c.pane;
        EXPECT_EQ(c.stored, file->GetProfile().GetNMixed("Oil")) << c.pane;
    }

    channel.SetOverlappedScale(1);
    channel.SetMixedScale(1);
    channel.SetShown(1);
    EXPECT_TRUE(channel.IsShown());
    EXPECT_EQ(1, runtime->scaleOverlapped);
    EXPECT_EQ(1, runtime->scaleMixed);
    // Hiding the channel also resets both scale flags in the runtime record to 0. It records the
    // change in the profile and marks the file as modified.
    channel.SetShown(0);
    EXPECT_FALSE(channel.IsShown());
    EXPECT_EQ(0, runtime->scaleOverlapped);
    EXPECT_EQ(0, runtime->scaleMixed);
    EXPECT_EQ(0, file->GetProfile().GetShown("Oil"));
    EXPECT_EQ(1, file->IsModified());
}

// The plot range runs from 0 to 100. The samples 0, 50, 100 and 150, every 10 ms, give 50 at 10 ms
// and 150 at 30 ms. Mapped onto 0..200, these become 100 and 300.
TEST(CDRKMisura, MappingOntoAnIntegerScaleAndAlarms)
{
    auto file = OneChannelFile({0, 50, 100, 150}, 10);
    DRK_MEASURE* record = file->GetMeasureRecord(0);
    record->plotMin = 0.0f;
    record->plotMax = 100.0f;
    CDRKMisura channel(file.get(), 0, 0);
    struct Case
    {
        uint32_t time;
        int a;
        int b;
        int result;
        int clamped;
    };
    const Case cases[] = {
        {10, 0, 200, 100, 100},
        {10, 100, 0, 51, 51},  // 100 + truncation of -49.5
        {30, 100, 0, -49, 0},  // reversed scale: clamped into 0..100
        {30, 0, 200, 300, 200},
    };
    // The returned value is not clamped, while out is clamped into the span between a and b: -49
    // becomes 0 and 300 becomes 200.
    for (const Case& c : cases) {
        int out = -1;
        EXPECT_EQ(c.result, channel.MapValueAtTime(&c.time, &out, c.a, c.b)) << c.time;
        EXPECT_EQ(c.clamped, out) << c.time;
    }
    const uint32_t t = 30;
    channel.SetCursor(&t, 0);
    // The cursor's value 150 maps past 200, and MapCursorValue returns it already clamped to 200.
    EXPECT_EQ(200, channel.MapCursorValue(0, 200));
    // With plotMax equal to plotMin the plot range has zero width, and the mapping returns a, here
    // 7, both as its result and in out.
    record->plotMax = 0.0f;
    int out = -1;
    EXPECT_EQ(7, channel.MapValueAtTime(&t, &out, 7, 9));
    EXPECT_EQ(7, out);

    // With flags 0x11, the upper alarm reports true and the lower one false against these limits.
    // With 0x01 the upper alarm is off, so 0x10 is the bit it needs.
    record->alarmFlags = 0x11;
    record->alarmHigh = 120.0f;
    record->alarmLow = 10.0f;
    EXPECT_TRUE(channel.IsAboveUpperAlarm());
    EXPECT_FALSE(channel.IsBelowLowerAlarm());
    record->alarmFlags = 0x01;
    EXPECT_FALSE(channel.IsAboveUpperAlarm());
}

TEST(CDRKMisure, OneObjectPerChannelAndBoundedAccess)
{
    auto file = MakeMemoryRunFile({{.name = "A", .samples = {1, 2}}, {.name = "B", .samples = {3, 4}}},
                                  {{.start = 0, .duration = 20}});
    CDRKMisure channels(file.get());
    ASSERT_EQ(2, channels.GetCount());
    // The channel object points at the file's own float sample buffer, and the check compares the
    // two pointers.
    EXPECT_EQ(file->GetFloatSamples(1), channels.GetAt(1)->GetSamples());
    EXPECT_TRUE(RaisesInvalidArgument([&] { channels.GetAt(2); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { channels.GetAt(-1); }));
    // GetNext starts from position 0, returns the channel there and advances the position. After
    // the last channel it sets the position to -1, which ends the walk.
    int position = 0;
    EXPECT_EQ(0, channels.GetNext(&position)->GetIndex());
    EXPECT_EQ(1, channels.GetNext(&position)->GetIndex());
    EXPECT_EQ(-1, position);
}

} // namespace
} // namespace trov::test
