// Segments over a written run file with several laps: window moves, cursor moves, finish-line
// crossings, the laps and runs a window covers, the collection, and the run file's collections.

#include "channels/MathRecords.h"
#include "runfile/CDRKGiri.h"
#include "runfile/CDRKMisure.h"
#include "runfile/CDRKTratti.h"
#include "tests/runfile/LapFileFixture.h"
#include "tests/runfile/InvalidArgument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace trov::test {
namespace {

// Laps of 10000, 12000 and 11000 ms (total 33000); laps 0 and 1 are run 1, lap 2 run 2.
std::unique_ptr<LapFile> ThreeLaps()
{
    // ASSERT_* cannot be used in a function that returns a value, so a missing model is only
    // reported here and the caller's first use of file->model would then fail.
    auto file = OpenLapFile({10000, 12000, 11000}, 2);
    EXPECT_NE(nullptr, file->model);
    return file;
}

// Keeps only each crossing's timeFraction, so a whole crossing list can be compared with one
// EXPECT_EQ or element by element.
std::vector<float> CrossingFractions(const CDRKTratto& segment)
{
    std::vector<float> fractions;
    for (const CDRKTratto::TRAGUARDO& crossing : segment.GetCrossings())
        fractions.push_back(crossing.timeFraction);
    return fractions;
}

// Each case shows how the window is clamped and what it covers. For 30000+5000 the start falls
// back to 28000 so the window ends at 33000. For 5000+20000 (5000 to 25000) the lap ends at 10000
// and 22000 become (10000-5000)/20000 = 0.25 and 17000/20000 = 0.85. For 10000+20000 the lap start
// at 10000 makes lap 1 the first lap, and only 22000 crosses (0.6).
TEST(CDRKTratto, WindowMovesHoldTheWindowInTheFileAndFindItsLapsAndCrossings)
{
    auto file = ThreeLaps();
    struct Case
    {
        uint32_t duration;
        uint32_t start;
        uint32_t expectedStart;
        uint32_t expectedDuration;
        int firstLap;
        int lastLap;
        int firstRun;
        int lastRun;
        std::vector<float> crossings;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, {}},
        {50000, 0, 0, 33000, 0, 2, 0, 1, {10000.0f / 33000, 22000.0f / 33000, 1.0f}},
        {5000, 30000, 28000, 5000, 2, 2, 1, 1, {1.0f}},       // the end of the file is a crossing
        {20000, 5000, 5000, 20000, 0, 2, 0, 1, {0.25f, 0.85f}},
        {20000, 10000, 10000, 20000, 1, 2, 0, 1, {0.6f}},     // a lap start belongs to its lap
        {10000, 0, 0, 10000, 0, 1, 0, 0, {1.0f}},             // a lap end at the window end crosses
        {3000, 12000, 12000, 3000, 1, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // A new collection for each case, so no window or crossings from the previous case remain.
        // The duration is set before the start, so the start is clamped against the new duration.
        CDRKTratti segments(file->model.get(), 4);
        CDRKTratto& segment = *segments.GetAt(0);
        segment.SetDuration(&c.duration);
        segment.SetStart(&c.start);
        const std::string label = std::to_string(c.start) + "+" + std::to_string(c.duration);
        EXPECT_EQ(c.expectedStart, segment.GetStart()) << label;
        EXPECT_EQ(c.expectedDuration, segment.GetDuration()) << label;
        EXPECT_EQ(c.firstLap, segment.GetFirstLap()) << label;
        EXPECT_EQ(c.lastLap, segment.GetLastLap()) << label;
        EXPECT_EQ(c.firstRun, segment.GetFirstRun()) << label;
        EXPECT_EQ(c.lastRun, segment.GetLastRun()) << label;
        const std::vector<float> fractions = CrossingFractions(segment);
        // ASSERT stops the case before indexing past the shorter vector when the counts differ.
        ASSERT_EQ(c.crossings.size(), fractions.size()) << label;
        for (size_t i = 0; i < fractions.size(); ++i)
            EXPECT_FLOAT_EQ(c.crossings[i], fractions[i]) << label << " crossing " << i;
    }
}

// Window 5000 to 25000 crosses the finish line at 10000 (lap number 1, 10000 ms) and 22000 (lap
// number 2, 12000 ms). Distances come from the model's distance table at those times.
TEST(CDRKTratto, CrossingsCarryLapNumberTimeTextAndDistanceFraction)
{
    auto file = ThreeLaps();
    CDRKTratti segments(file->model.get(), 4);
    CDRKTratto& segment = *segments.GetAt(0);
    const uint32_t duration = 20000;
    const uint32_t start = 5000;
    segment.SetDuration(&duration);
    segment.SetStart(&start);
    ASSERT_EQ(2, segment.GetCrossings().GetSize());
    const CDRKTratto::TRAGUARDO& first = segment.GetCrossings()[0];
    const CDRKTratto::TRAGUARDO& second = segment.GetCrossings()[1];
    EXPECT_EQ(1, first.lapNumber);
    EXPECT_EQ(2, second.lapNumber);
    EXPECT_EQ(CString("00.10.000"), first.lapTimeText);
    EXPECT_EQ(CString("00.12.000"), second.lapTimeText);
    CDRK& model = *file->model;
    const float startDistance = model.GetTableDistanceAtTime(5000);
    const float length = model.GetTableDistanceAtTime(25000) - startDistance;
    EXPECT_FLOAT_EQ(startDistance, segment.GetStartDistance());
    EXPECT_FLOAT_EQ(length, segment.GetLength());
    EXPECT_FLOAT_EQ((model.GetTableDistanceAtTime(10000) - startDistance) / length, first.distanceFraction);
    // The cursor distance counts from the first finish line inside the window.
    segment.SetFraction(0.5f);
    EXPECT_NEAR(model.GetTableDistanceAtTime(15000) - model.GetTableDistanceAtTime(10000),
                segment.GetCursorDistance(), 1e-3);
    EXPECT_FLOAT_EQ(5.0f, segment.GetCursorTimeSinceLap());
}

TEST(CDRKTratto, CursorMovesStayInsideTheWindow)
{
    auto file = ThreeLaps();
    CDRKTratti segments(file->model.get(), 4);
    CDRKTratto& segment = *segments.GetAt(0);
    const uint32_t duration = 1000;
    segment.SetDuration(&duration);
    enum Move { SET, FORWARD, BACK, FRACTION_UP, FRACTION_DOWN };
    struct Case
    {
        float from;
        Move move;
        float amount;
        float expected;
    };
    const Case cases[] = {
        {0.5f, SET, 1.5f, 1.0f},
        {0.5f, SET, -0.2f, 0.0f},
        {0.5f, SET, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {0.5f, FORWARD, 10, 0.51f},
        {0.5f, FORWARD, 600, 1.0f},
        {0.5f, BACK, 100, 0.4f},
        {0.5f, BACK, 500, 0.0f},
        {0.5f, BACK, 600, 0.0f},  // past the window start: stops at the start
        {0.2f, FRACTION_UP, 0.3f, 0.5f},
        {0.2f, FRACTION_DOWN, 0.3f, 0.0f},
    };
    for (const Case& c : cases) {
        segment.SetFraction(c.from);
        switch (c.move) {
        case SET: segment.SetFraction(c.amount); break;
        // The float amount is cast to whole milliseconds before the move.
        case FORWARD: segment.MoveCursorForward(static_cast<uint32_t>(c.amount)); break;
        case BACK: segment.MoveCursorBack(static_cast<uint32_t>(c.amount)); break;
        case FRACTION_UP: segment.MoveFraction(c.amount); break;
        case FRACTION_DOWN: segment.MoveFractionBack(c.amount); break;
        }
        EXPECT_FLOAT_EQ(c.expected, segment.GetCursor()) << c.from << " move " << c.move << " by " << c.amount;
    }

    // A window without duration keeps a finite cursor at its start.
    const uint32_t none = 0;
    // Even a zero-length window must leave the cursor a finite fraction after a millisecond move,
    // with the cursor time at the window start.
    segment.SetDuration(&none);
    segment.MoveCursorForward(10);
    EXPECT_TRUE(std::isfinite(segment.GetCursor()));
    EXPECT_EQ(segment.GetStart(), segment.GetCursorTime());
}

// The speed samples here are worth time/100, so 1000 ms reads 10 and 3000 ms reads 30. The
// difference is 30-10 = 20, and over 2 s that gives a rate of 10. Before the reference the rate
// keeps its sign: 0-10 over -1 s is still 10.
TEST(CDRKTratto, ReferenceCursorGivesDifferencesOverTime)
{
    auto file = ThreeLaps();
    CDRKTratti segments(file->model.get(), 4);
    CDRKTratto& segment = *segments.GetAt(0);
    const uint32_t duration = 10000;
    segment.SetDuration(&duration);
    segment.SetFraction(0.1f); // 1000 ms: speed sample 10
    segment.SetReferenceCursor();
    // IsReferenceActive is static, so it is asked of the class and not of this segment.
    EXPECT_TRUE(CDRKTratto::IsReferenceActive());
    EXPECT_EQ(1000u, segment.GetReferenceTime());
    segment.SetFraction(0.3f); // 3000 ms: speed sample 30
    const CDRKMisura& speed = *segment.GetMeasure(0);
    EXPECT_FLOAT_EQ(30.0f, speed.GetCursorValue());
    EXPECT_FLOAT_EQ(20.0f, speed.GetDifference());
    EXPECT_FLOAT_EQ(10.0f, speed.GetRate()); // 20 over 2 s
    EXPECT_FLOAT_EQ(2.0f, segment.GetTimeSinceReference());
    segment.SetFraction(0.0f); // before the reference
    EXPECT_FLOAT_EQ(10.0f, speed.GetRate());
    EXPECT_FLOAT_EQ(-1.0f, segment.GetTimeSinceReference());
}

TEST(CDRKTratto, HistogramsAndSpectraOfTheWindowRaiseTheShownMaxima)
{
    auto file = ThreeLaps();
    CDRK& model = *file->model;
    // Only RPM (channel 1) is marked shown, with a plot range of 2000 to 6000. This is why the
    // spectra's maximum rate comes from it alone.
    model.GetMeasureRecord(1)->plotMin = 2000.0f;
    model.GetMeasureRecord(1)->plotMax = 6000.0f;
    model.GetMeasureRecord(1)->shown = 1;
    CDRKTratti segments(&model, 4);
    CDRKTratto& segment = *segments.GetAt(0);
    const uint32_t duration = 4000;
    segment.SetDuration(&duration);
    segment.ComputeHistograms();
    const CIstogramma& rpm = *segment.GetMeasure(1)->GetHistogram();
    // 4000 ms of RPM at one sample per 50 ms gives 80 samples.
    EXPECT_EQ(80u, rpm.GetSampleCount());
    // The segment reports the largest histogram time in seconds, while the histogram holds
    // milliseconds.
    EXPECT_FLOAT_EQ(rpm.GetMaxTime() / 1000.0f, segment.GetMaxHistogramTime());
    EXPECT_FLOAT_EQ(rpm.GetMaxPercent(), segment.GetMaxHistogramPercent());
    segment.ComputeSpectra();
    EXPECT_FLOAT_EQ(20.0f, segment.GetMaxSampleRate()); // the shown RPM channel, not the 10 Hz speed
}

// The collection opens with one segment, which cannot be removed. Ids 0 to DRK_DEFAULT_SEGMENTS-1
// are then filled, a further add fails, and LowestFreeId returns DRK_DEFAULT_SEGMENTS when none is
// free. After the removals, the lowest gap among the remaining ids is returned.
TEST(CDRKTratti, SegmentIdsLimitsAndAccess)
{
    auto file = ThreeLaps();
    CDRKTratti segments(file->model.get(), 4);
    ASSERT_EQ(1, segments.GetCount());
    EXPECT_FALSE(segments.RemoveSegment(0)); // never the last one
    for (int i = 1; i < DRK_DEFAULT_SEGMENTS; ++i)
        ASSERT_TRUE(segments.AddSegment(0, 1000, 0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(segments.AddSegment(0, 1000, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(DRK_DEFAULT_SEGMENTS, segments.LowestFreeId());
    for (int id : {2, 4, 5, 6, 7})
        ASSERT_TRUE(segments.RemoveSegment(id));
    EXPECT_FALSE(segments.RemoveSegment(2));
    EXPECT_EQ(2, segments.LowestFreeId()); // ids 0, 1, 3 remain
    EXPECT_EQ(3, segments.FindSegment(3)->GetId());
    EXPECT_EQ(nullptr, segments.FindSegment(4));
    // With three segments left, wrapped index 4 is 4 mod 3 = 1. A negative index is rejected
    // instead of wrapped.
    EXPECT_EQ(segments.GetAt(1), segments.GetAtWrapped(4));
    EXPECT_TRUE(RaisesInvalidArgument([&] { segments.GetAtWrapped(-1); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { segments.GetAt(3); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { segments.GetAt(0)->GetMeasure(2); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { segments.GetAt(0)->CreateChannel(2); }));
    CDRKTratto& first = *segments.GetAt(0);
    // After DeleteChannels, CreateChannel(1) fills channel 1 again and GetMeasure(1) returns that
    // same object, with the count still two.
    first.DeleteChannels();
    const CDRKMisura* created = first.CreateChannel(1);
    EXPECT_EQ(created, first.GetMeasure(1));
    EXPECT_EQ(2, first.GetMeasureCount());
    // A collection built with 3 instead of 4 gives null even for wrapped index 0.
    EXPECT_EQ(nullptr, CDRKTratti(file->model.get(), 3).GetAtWrapped(0));
    // A segment's channel objects take the colours of its slot.
    EXPECT_EQ(3, segments.FindSegment(3)->GetMeasure(0)->GetSlot());
}

// Uses the model's own segment collection, which the laps consult. The window 12000 to 15000
// starts inside lap 1.
TEST(CDRKTratto, LapKnowsTheSegmentThatStartsInIt)
{
    auto file = ThreeLaps();
    CDRK& model = *file->model;
    CDRKTratto& window = *model.GetSegments()->GetAt(0);
    const uint32_t duration = 3000;
    const uint32_t start = 12000;
    window.SetDuration(&duration);
    window.SetStart(&start);
    // id starts at 7 to show that GetSegmentId overwrites it: 0 on success and -1 when the lap has
    // no segment.
    int id = 7;
    EXPECT_TRUE(model.GetLaps()->GetAtWrapped(1)->GetSegmentId(&id));
    EXPECT_EQ(0, id);
    EXPECT_FALSE(model.GetLaps()->GetAtWrapped(0)->HasSegment());
    EXPECT_FALSE(model.GetLaps()->GetAtWrapped(2)->GetSegmentId(&id));
    EXPECT_EQ(-1, id);
}

// What segments and channel objects keep between calls equals what a fresh computation gives.
TEST(CDRKTratto, CachedWindowAndCursorValuesEqualARecomputation)
{
    auto file = ThreeLaps();
    CDRK& model = *file->model;
    CDRKTratti segments(&model, 4);
    CDRKTratto& moved = *segments.GetAt(0);
    // Pairs of {duration, start}. 5000 at 31000 has to be clamped back inside the file. Each step
    // also moves the cursor forward 123 ms and back 45 ms, so incrementally kept values are
    // exercised.
    const uint32_t steps[][2] = {{33000, 0}, {7000, 2000}, {15000, 9000}, {5000, 31000}, {20000, 5000}};
    for (const auto& step : steps) {
        moved.SetDuration(&step[0]);
        moved.SetStart(&step[1]);
        moved.SetFraction(0.37f);
        moved.MoveCursorForward(123);
        moved.MoveCursorBack(45);

        // A segment built directly at the moved window's start and duration serves as the
        // recomputed reference.
        const CDRKTratto fresh(&model, 5, DRK_DEFAULT_SEGMENTS, moved.GetStart(), moved.GetDuration(), 0.0f, 0.0f,
                               1.0f);
        EXPECT_EQ(fresh.GetFirstLap(), moved.GetFirstLap());
        EXPECT_EQ(fresh.GetLastLap(), moved.GetLastLap());
        EXPECT_EQ(fresh.GetFirstRun(), moved.GetFirstRun());
        EXPECT_EQ(fresh.GetLastRun(), moved.GetLastRun());
        EXPECT_FLOAT_EQ(fresh.GetStartDistance(), moved.GetStartDistance());
        EXPECT_FLOAT_EQ(fresh.GetLength(), moved.GetLength());
        EXPECT_EQ(CrossingFractions(fresh), CrossingFractions(moved));

        const uint32_t t = moved.GetCursorTime();
        for (int c = 0; c < moved.GetMeasureCount(); ++c) {
            const CDRKMisura& channel = *moved.GetMeasure(c);
            EXPECT_EQ(model.GetMeasureRecord(c)->sampleCount, channel.GetSampleCount());
            // The cursor value kept by the channel object must match a direct read at the cursor
            // time, both through the channel and through the model.
            EXPECT_FLOAT_EQ(channel.GetValueAtTime(&t), channel.GetCursorValue());
            EXPECT_FLOAT_EQ(model.GetValueAtFileTime(&c, &t), channel.GetCursorValue()) << "channel " << c << " at " << t;
        }
    }
}

TEST(CDRKCollections, FullOpenBuildsThemAndChannelChangesRebuildThem)
{
    auto file = ThreeLaps();
    CDRK& model = *file->model;
    ASSERT_NE(nullptr, model.GetMeasures());
    ASSERT_NE(nullptr, model.GetSegments());
    EXPECT_EQ(model.GetMeasureCount(), model.GetMeasures()->GetCount());
    EXPECT_EQ(1, model.GetSegments()->GetCount());
    EXPECT_EQ(model.GetMeasureCount(), model.GetSegments()->GetAt(0)->GetMeasureCount());

    // Adding a math channel moves every channel's samples: the channel objects follow them.
    MATH_CHANNEL_DEF definition{};
    // The struct is zero-initialised and at most size-1 bytes are copied, so the name stays
    // terminated.
    std::strncpy(definition.Name, "Twice", sizeof(definition.Name) - 1);
    definition.Frequency = 3;
    ASSERT_EQ(1, model.AddMathMeasure(definition, 0, 0));
    // Compares pointers rather than values, so the collections must point at the model's current
    // sample buffers and records, not at ones replaced by the channel change.
    auto expectObjectsFollowTheModel = [&model](const char* when) {
        ASSERT_EQ(model.GetMeasureCount(), model.GetMeasures()->GetCount()) << when;
        const CDRKTratto& window = *model.GetSegments()->GetAt(0);
        ASSERT_EQ(model.GetMeasureCount(), window.GetMeasureCount()) << when;
        for (int c = 0; c < model.GetMeasureCount(); ++c) {
            EXPECT_EQ(model.GetFloatSamples(c), model.GetMeasures()->GetAt(c)->GetSamples()) << when << c;
            EXPECT_EQ(model.GetMeasureRecord(c), window.GetMeasure(c)->GetRecord()) << when << c;
            EXPECT_EQ(model.GetFloatSamples(c), window.GetMeasure(c)->GetSamples()) << when << c;
        }
    };
    expectObjectsFollowTheModel("after adding");
    // Two recorded channels plus the one math channel.
    EXPECT_EQ(3, model.GetMeasures()->GetCount());

    // Math channels removed: the collections follow the shorter channel set.
    model.RemoveMathChannels();
    expectObjectsFollowTheModel("after removing");
    EXPECT_EQ(2, model.GetMeasures()->GetCount());
}

} // namespace
} // namespace trov::test
