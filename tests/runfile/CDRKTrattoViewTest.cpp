// What the drawing code asks of a segment: positions and times, zoom, scroll and drag, the
// distance axis, crossing queries, labels and the lists of channels to draw.

#include "runfile/CDRKTratti.h"
#include "tests/runfile/LapFileFixture.h"

#include <gtest/gtest.h>

namespace trov::test {
namespace {

// Laps of 10000, 12000 and 11000 ms (total 33000), lap numbers 1, 2 (run 1) and 1 (run 2).
class SegmentView : public ::testing::Test
{
protected:
    // m_file is opened by its member initialiser before SetUp runs. ASSERT here ends the test
    // before a null model reaches the collection.
    void SetUp() override
    {
        ASSERT_NE(nullptr, m_file->model);
        m_segments = std::make_unique<CDRKTratti>(m_file->model.get(), 4);
    }

    // Always reconfigures the one segment at index 0, so each call overwrites the window left by
    // the previous one. The duration is set before the start so the start is clamped against the
    // new duration, and the fraction is set last so it applies to the final window.
    CDRKTratto& Window(uint32_t start, uint32_t duration, float cursor = 0.0f)
    {
        CDRKTratto& segment = *m_segments->GetAt(0);
        segment.SetDuration(&duration);
        segment.SetStart(&start);
        segment.SetFraction(cursor);
        return segment;
    }

    std::unique_ptr<LapFile> m_file = OpenLapFile({10000, 12000, 11000}, 2);
    std::unique_ptr<CDRKTratti> m_segments;
};

// Switches the program-wide axis to distance for one test.
class DistanceAxis
{
public:
    // A stack object: the destructor puts the flag back to 0 even when an expectation in the test
    // fails.
    DistanceAxis() { g_bSegmentByDistance = 1; }
    ~DistanceAxis() { g_bSegmentByDistance = 0; }
    DistanceAxis(const DistanceAxis&) = delete;
    DistanceAxis& operator=(const DistanceAxis&) = delete;
};

// The time is start + (x-x0)/(x1-x0)*duration. For example, 4000 + 100/200*2000 = 5000, and x=50
// gives 3500. The return says whether the time lies in the file. Past the end, 35000 is still
// written but the call returns false; before the start, the time is held at 0.
TEST_F(SegmentView, ScreenPositionsBecomeTimes)
{
    struct Case
    {
        uint32_t start;
        uint32_t duration;
        int x0;
        int x1;
        int x;
        uint32_t time;
        bool inFile;
    };
    const Case cases[] = {
        {4000, 2000, 100, 300, 200, 5000, true},
        {4000, 2000, 100, 300, 300, 6000, true},
        {4000, 2000, 100, 300, 50, 3500, true},
        {4000, 2000, 100, 100, 200, 4000, false},     // no width: the window start
        {0, 2000, 100, 300, -100, 0, false},          // before the file
        {31000, 2000, 100, 300, 500, 35000, false},   // past the file
    };
    for (const Case& c : cases) {
        const CDRKTratto& segment = Window(c.start, c.duration);
        // Starting at 1 shows that the call writes the time in every case, including the false
        // ones.
        uint32_t time = 1;
        EXPECT_EQ(c.inFile, segment.PositionToTime(&time, c.x0, c.x1, c.x)) << c.x;
        EXPECT_EQ(c.time, time) << c.x;
        time = 1;
        // The width variant takes x1-x0 and the offset from x0, and must agree with the two-edge
        // form.
        EXPECT_EQ(c.inFile, segment.PositionToTimeInWidth(&time, c.x1 - c.x0, c.x - c.x0)) << c.x;
        EXPECT_EQ(c.time, time) << c.x;
    }
}

// The return is the unclamped position, for example 0.25*200 = 50 and 100 + 0.5*201 rounded to
// 201. The out value is limited to the two edges: raised to x0 first, then lowered to x1, so when
// x0 > x1 it ends at x1.
TEST_F(SegmentView, CursorMapsOntoTheScreenWithinItsEnds)
{
    struct Case
    {
        float cursor;
        int x0;
        int x1;
        int position;
        int limited;
    };
    const Case cases[] = {
        {0.25f, 0, 200, 50, 50},
        {1.0f, 0, 200, 200, 200},
        {0.5f, 100, 301, 201, 201},
        {0.25f, 200, 0, 151, 0}, // raised to x0, then lowered to x1
    };
    for (const Case& c : cases) {
        const CDRKTratto& segment = Window(0, 4000, c.cursor);
        int out = -1;
        EXPECT_EQ(c.position, segment.MapCursor(&out, c.x0, c.x1)) << c.cursor;
        EXPECT_EQ(c.limited, out) << c.cursor;
    }
}

// Zooming in halves the duration and zooming out doubles it, placing the window so the cursor
// keeps its fraction. For example, 10000+4000 at 0.5 has its cursor at 12000, so 2000 ms start at
// 11000. When clamping moves the window, only the fraction is kept: 1000+4000 zoomed out would
// start at -1000 and starts at 0 instead.
TEST_F(SegmentView, ZoomKeepsTheCursorTimeAndTheWindowInTheFile)
{
    enum Change { IN, OUT };
    struct Case
    {
        uint32_t start;
        uint32_t duration;
        float cursor;
        Change change;
        uint32_t newStart;
        uint32_t newDuration;
    };
    const Case cases[] = {
        {10000, 4000, 0.5f, IN, 11000, 2000},
        {10000, 3000, 0.0f, IN, 10000, 1500},
        {10000, 2001, 0.0f, IN, 10000, 1000},
        {10000, 500, 0.0f, IN, 10000, 1000},
        {10000, 2000, 0.5f, OUT, 9000, 4000},
        {1000, 4000, 0.5f, OUT, 0, 8000},      // not before the file's start
        {5000, 20000, 0.5f, OUT, 0, 33000},    // not longer than the file
        {31000, 2000, 1.0f, OUT, 29000, 4000}, // not past its end
    };
    for (const Case& c : cases) {
        CDRKTratto& segment = Window(c.start, c.duration, c.cursor);
        if (c.change == IN)
            segment.ZoomIn();
        else
            segment.ZoomOut();
        EXPECT_EQ(c.newStart, segment.GetStart()) << c.start << "+" << c.duration << " " << c.change;
        EXPECT_EQ(c.newDuration, segment.GetDuration()) << c.start << "+" << c.duration << " " << c.change;
        EXPECT_FLOAT_EQ(c.cursor, segment.GetCursor());
    }
    // Zooming to a part of the window, the fractions in either order.
    for (auto [a, b] : {std::pair{0.25f, 0.75f}, std::pair{0.75f, 0.25f}}) {
        CDRKTratto& segment = Window(4000, 2000);
        // Fractions 0.25 and 0.75 of 4000 to 6000 give 4500 to 5500, in whichever order they are
        // passed.
        segment.Zoom(&a, &b, false);
        EXPECT_EQ(4500u, segment.GetStart());
        EXPECT_EQ(1000u, segment.GetDuration());
    }
    // The window counts as zoomed only below 16500 ms, half of the 33000 ms file.
    EXPECT_TRUE(Window(0, 16499).IsZoomed());
    EXPECT_FALSE(Window(0, 16500).IsZoomed());
}

TEST_F(SegmentView, ScrollAndDragMoveTheWindowAndItsCrossings)
{
    struct Case
    {
        uint32_t start;
        uint32_t duration;
        int direction;
        uint32_t newStart;
    };
    // A step is 5 % of the duration (50 ms of 1000). Direction 0 moves back like -1. The start
    // stays within 0 and 33000-1000 = 32000.
    const Case cases[] = {
        {20, 1000, -1, 0},
        {5000, 1000, -1, 4950},
        {5000, 1000, 0, 4950},
        {5000, 1000, 1, 5050},
        {31980, 1000, 1, 32000},
    };
    for (const Case& c : cases) {
        CDRKTratto& segment = Window(c.start, c.duration);
        segment.Scroll(c.direction);
        EXPECT_EQ(c.newStart, segment.GetStart()) << c.start << " " << c.direction;
    }
    // The crossings follow a scrolled window: the end of lap 0 moves inside it.
    CDRKTratto& segment = Window(9000, 1000, 0.5f);
    ASSERT_EQ(1, segment.GetCrossings().GetSize());
    EXPECT_FLOAT_EQ(1.0f, segment.GetCrossingPosition(0));
    segment.Scroll(1);
    ASSERT_EQ(1, segment.GetCrossings().GetSize());
    EXPECT_FLOAT_EQ(0.95f, segment.GetCrossingPosition(0));
    EXPECT_EQ(9550u, segment.GetCursorTime());
    EXPECT_FLOAT_EQ(95.5f, segment.GetMeasure(0)->GetCursorValue()); // the speed at 9550 ms

    const RECT area{0, 0, 200, 100};
    struct DragCase
    {
        int from;
        int to;
        uint32_t newStart;
    };
    // The area is 200 px wide for a 2000 ms window, so 10 ms per pixel, against the drag
    // direction. Moving right 50 px starts 500 ms earlier, and 0 to 4000 would go 40000 ms back,
    // so it is held at 0. BeginDrag is called before each Drag.
    for (const DragCase d : {DragCase{100, 150, 9500}, DragCase{150, 100, 10500}, DragCase{0, 200, 8000},
                             DragCase{200, 0, 12000}, DragCase{0, 4000, 0}}) {
        CDRKTratto& dragged = Window(10000, 2000);
        dragged.BeginDrag();
        dragged.Drag(d.from, d.to, area);
        EXPECT_EQ(d.newStart, dragged.GetStart()) << d.from << " to " << d.to;
    }
}

// Switches the program-wide window to the lap-relative one for one test; its reference lap has no
// duration or length, as nothing in the program sets them.
class LapRelativeWindow
{
public:
    // The flag is cleared for the object's lifetime and set back to 1 on destruction.
    LapRelativeWindow() { g_bSegmentFullRange = 0; }
    ~LapRelativeWindow() { g_bSegmentFullRange = 1; }
    LapRelativeWindow(const LapRelativeWindow&) = delete;
    LapRelativeWindow& operator=(const LapRelativeWindow&) = delete;
};

TEST_F(SegmentView, LapRelativeWindowMovesByFractionsAndLaps)
{
    // The window is built before the mode switch, so it is set up under the full-range rules.
    CDRKTratto& segment = Window(12000, 3000, 0.5f);
    const LapRelativeWindow mode;
    EXPECT_FALSE(segment.IsZoomed());
    EXPECT_EQ(12000u, segment.GetCursorTime()); // no reference lap: the window start
    EXPECT_FLOAT_EQ(12.0f, segment.GetDurationSeconds()); // the first lap's time with the full window

    segment.Scroll(1); // the full window steps to the next lap
    EXPECT_EQ(2, segment.GetFirstLap());
    EXPECT_EQ(22000u, segment.GetStart());
    EXPECT_EQ(11000u, segment.GetDuration());
    segment.Scroll(1); // no lap after the last one
    EXPECT_EQ(2, segment.GetFirstLap());

    struct Case
    {
        float cursor;
        float newStart;
        float newEnd;
    };
    // Zoom(0, 1, true) restores the whole lap before each case. ZoomIn then halves the width
    // around the cursor and keeps it inside 0..1: a cursor at 0 gives 0..0.5, and a cursor at 1
    // gives 0.5..1.
    for (const Case c : {Case{0.5f, 0.25f, 0.75f}, Case{0.0f, 0.0f, 0.5f}, Case{1.0f, 0.5f, 1.0f}}) {
        const float all[2] = {0.0f, 1.0f};
        segment.Zoom(&all[0], &all[1], true);
        segment.SetFraction(c.cursor);
        segment.ZoomIn();
        EXPECT_FLOAT_EQ(c.newStart, segment.GetWindowStart()) << c.cursor;
        EXPECT_FLOAT_EQ(c.newEnd, segment.GetWindowEnd()) << c.cursor;
        EXPECT_TRUE(segment.IsZoomed());
    }
    // The window is 0.5..1 with width 0.5, so one step is 0.025: back to 0.475. Two forward steps
    // reach 0.525, which is pulled back to 0.5 so the end stays at 1.
    segment.Scroll(-1); // a partial window moves by 5 % of its width, not past its end
    EXPECT_FLOAT_EQ(0.475f, segment.GetWindowStart());
    segment.Scroll(1);
    segment.Scroll(1);
    EXPECT_FLOAT_EQ(0.5f, segment.GetWindowStart());
    EXPECT_FLOAT_EQ(1.0f, segment.GetWindowEnd());
    segment.ZoomOut();
    EXPECT_FLOAT_EQ(0.0f, segment.GetWindowStart());
    EXPECT_FLOAT_EQ(1.0f, segment.GetWindowEnd());
}

TEST_F(SegmentView, DistanceAxisPlacesTheCursorByDistance)
{
    CDRK& model = *m_file->model;
    CDRKTratto& segment = Window(5000, 10000, 0.5f);
    // Read before the axis switch, in time terms, to build the expected middle distance.
    const float startDistance = segment.GetStartDistance();
    const float length = segment.GetLength();
    ASSERT_GT(length, 0.0f);
    const DistanceAxis axis;
    const float middle = startDistance + length / 2;
    // On the distance axis, fraction 0.5 means halfway along the window's length, so the cursor
    // time is the time at that distance.
    EXPECT_EQ(model.FindTimeAtDistance(&middle), static_cast<int>(segment.GetCursorTime()));
    EXPECT_NEAR(0.5f, segment.GetFractionAtTime(segment.GetCursorTime()), 1e-3);
    uint32_t time = 0;
    EXPECT_TRUE(segment.PositionToTime(&time, 0, 100, 50));
    EXPECT_EQ(segment.GetCursorTime(), time);
    EXPECT_FLOAT_EQ(1.0f, segment.GetCrossingPosition(0) / segment.GetCrossings()[0].distanceFraction);

    // The first entry is near 0 and each entry is larger than the one before.
    const float* table = segment.BuildPositionTable(4);
    ASSERT_NE(nullptr, table);
    EXPECT_NEAR(0.0f, table[0], 2e-3);
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(table[i], table[i - 1]);
}

TEST_F(SegmentView, CrossingQueriesAndLabels)
{
    CDRKTratto& segment = Window(5000, 10000);
    // Window 5000 to 15000 spans the laps numbered 1 and 2 in run 1. The run word does not appear
    // in either label.
    EXPECT_EQ(CString("1-2"), segment.FormatLapLabel());
    EXPECT_EQ(CString("Lap 1-2"), segment.FormatLapRunLabel("Run", "Lap"));
    CString label;
    EXPECT_EQ(1, segment.FormatFirstLapLabel(&label, "Lap"));
    EXPECT_EQ(CString("Lap 1 00.10.000"), label);
    EXPECT_EQ(1, segment.GetCrossingLapNumber(0));
    // Only crossing 0 exists. Indexes 1 and -1 give lap number 0 instead of failing.
    EXPECT_EQ(0, segment.GetCrossingLapNumber(1));
    EXPECT_EQ(0, segment.GetCrossingLapNumber(-1));
    CString text = "old";
    // Returns the pointer it was given, with the text overwritten. An out-of-range index empties
    // "old".
    EXPECT_EQ(CString("00.10.000"), *segment.GetCrossingText(&text, 0));
    EXPECT_EQ(CString(""), *segment.GetCrossingText(&text, 3));
    // The time into the first lap is the window start minus that lap's start: 5000-0, and later
    // 12000-10000 = 2000.
    EXPECT_EQ(5000, segment.GetTimeIntoFirstLap());

    CDRKTratto& inside = Window(12000, 3000);
    EXPECT_EQ(CString("2"), inside.FormatLapLabel());
    EXPECT_EQ(CString("Lap 2"), inside.FormatLapRunLabel("Run", "Lap"));
    // Window 12000 to 15000 has no crossing, and position 0 is still read as 0.
    EXPECT_FLOAT_EQ(0.0f, inside.GetCrossingPosition(0));
    EXPECT_EQ(2000, inside.GetTimeIntoFirstLap());
    EXPECT_FLOAT_EQ(3.0f, inside.GetDurationSeconds());
}

TEST_F(SegmentView, ChannelListsFollowTheDisplayFlags)
{
    CDRK& model = *m_file->model;
    // Speed (100 ms): shown, overlapped, pane 1 mixed; RPM (50 ms): shown, pane 1 not mixed.
    model.GetMeasureRecord(0)->shown = 1;
    model.GetMeasureRuntime(0)->scaleOverlapped = 1;
    model.GetMeasureRuntime(0)->scaleMixed = 1;
    model.GetMeasureRuntime(0)->mixedPane = 1;
    model.GetMeasureRecord(0)->plotMin = 0.0f;
    model.GetMeasureRecord(0)->plotMax = 400.0f;
    model.GetMeasureRecord(1)->shown = 1;
    model.GetMeasureRuntime(1)->mixedPane = 1;
    CDRKTratto& segment = *m_segments->GetAt(0);

    EXPECT_EQ(2, segment.CountShown());
    EXPECT_EQ(1, segment.CountOverlappedScales());
    bool any = false;
    EXPECT_EQ(1, segment.CountMixedPane(1, &any));
    EXPECT_TRUE(any);
    any = false;
    EXPECT_EQ(0, segment.CountMixedPane(2, &any));
    EXPECT_FALSE(any);
    // The largest period among shown channels: 100 from speed rather than 50 from RPM.
    EXPECT_EQ(100, segment.GetMaxShownPeriod());

    COLORREF colours[2] = {};
    float lows[2] = {};
    float highs[2] = {};
    DRK_MEASURE* records[2] = {};
    int n = 0;
    // n is the write position. CollectOverlapped fills entry 0 with speed's colour, its plot range
    // (high 400) and its record.
    segment.CollectOverlapped(&n, 2, colours, lows, highs, records);
    ASSERT_EQ(1, n);
    EXPECT_EQ(model.GetMeasureRecord(0), records[0]);
    EXPECT_FLOAT_EQ(400.0f, highs[0]);
    EXPECT_EQ(*model.GetProfile().GetChannelColour(0, 0), colours[0]);
    // CollectMixed writes from n onward and stops at the given maximum of 2, so a second call
    // leaves n at 2.
    segment.CollectMixed(1, &n, 2, colours, lows, highs, records); // appends, up to the maximum
    EXPECT_EQ(2, n);
    segment.CollectMixed(1, &n, 2, colours, lows, highs, records);
    EXPECT_EQ(2, n);

    CArray<CDRKMisura*, CDRKMisura*> listed;
    // The three calls share one array and together leave four entries.
    segment.ListChannels(listed);
    segment.ListShownChannels(listed);
    segment.ListPaneChannels(2, listed);
    EXPECT_EQ(4, listed.GetSize());
}

} // namespace
} // namespace trov::test
