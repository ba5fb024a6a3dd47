// What the drawing code asks of a segment: screen positions and times, zoom, scroll and drag of the
// window, the other axis and window modes, crossing queries, labels and the channels to draw.

#include "runfile/CDRKTratto.h"

#include "runfile/CDRK.h"
#include "runfile/CDRKGiro.h"

#include <algorithm>
#include <cmath>

namespace {

// One scroll step is 5% of the window on the current axis. A 20000 ms window moves 1000 ms, and a
// lap window 0.2 wide moves 0.01.
constexpr double SCROLL_STEP = 0.05;
// On the time axis, ZoomIn sets any duration under 2002 ms to this value instead of halving it. At
// 2002 and above it halves, so 2002 becomes 1001.
constexpr uint32_t SHORTEST_ZOOMED_DURATION = 1000;
constexpr uint32_t HALVING_LIMIT = 2002;
// ZoomIn on the distance axis never makes the window shorter than this length.
constexpr float SHORTEST_ZOOMED_LENGTH = 10.0f;
// ZoomIn in lap-relative mode never makes the window narrower than this share of the reference
// lap.
constexpr float NARROWEST_LAP_WINDOW = 0.001f;

// A nonzero global puts the segment on the distance axis. Zero puts it on the time axis.
bool OnDistanceAxis() { return g_bSegmentByDistance != 0; }
// A zero global makes the window lap-relative. Its start and end are then shares of the reference
// lap rather than a span of the whole file.
bool LapRelative() { return g_bSegmentFullRange == 0; }

// Limits f to 0..1. A NaN fails the first test and gives 0.
float Clamped01(float f) { return f >= 0.0f ? std::min(f, 1.0f) : 0.0f; }

// A quotient whose divisor may be zero: zero then.
double Ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

// These tests share one signature so that Collect and List can take any of them. Some ignore the
// pane.
bool HasOverlappedScale(const CDRKMisura& channel, int) { return channel.GetOverlappedScale() != 0; }
bool HasMixedScaleInPane(const CDRKMisura& channel, int pane)
{
    // The mixed pane is read through a pointer that the channel returns, so a channel must supply
    // one.
    return channel.GetMixedScale() != 0 && *channel.GetMixedPane() == pane;
}
bool AnyChannel(const CDRKMisura&, int) { return true; }
bool Shown(const CDRKMisura& channel, int) { return channel.IsShown(); }
bool ShownInPane(const CDRKMisura& channel, int pane) { return channel.IsShown() && *channel.GetMixedPane() == pane; }

} // namespace

// ---- modes

const LAP_DISTANCE* CDRKTratto::FirstLapDistances() const
{
    // Returns null when m_firstLap is not below the lap count.
    return m_firstLap < m_owner->GetLapRecordCount() ? m_owner->GetLapDistanceRecord(m_firstLap) : nullptr;
}

// Gives the first lap's length over the reference length. With a reference of 1000 and a lap of
// 1020 the result is 1.02. It is 1 without a lap or with a zero reference.
float CDRKTratto::ReferenceStretch() const
{
    const LAP_DISTANCE* lap = FirstLapDistances();
    const float reference = s_referenceLapLength;
    // Without a reference length there is nothing to stretch.
    if (reference == 0.0f || lap == nullptr)
        return 1.0f;
    return 1.0f + (lap->lapDistance - reference) / reference;
}

// There are three cases. A full-range window maps the cursor through distance on either axis. A
// lap-relative window on the time axis adds the reference lap time times (windowStart + width ×
// cursor) to m_start. For example, 90000 ms, a 0.2–0.4 window and cursor 0.5 give m_start + 27000.
// A lap-relative window on the distance axis scales by the stretch.
uint32_t CDRKTratto::CursorTimeInOtherModes() const
{
    const float width = m_windowEnd - m_windowStart;
    if (!LapRelative()) {
        const float distance = m_cursor * m_length + m_startDistance;
        // A negative result from the lookup is raised to 0 so that it cannot wrap into a huge
        // unsigned time.
        return static_cast<uint32_t>(std::max(m_owner->FindTimeAtDistance(&distance), 0));
    }
    if (!OnDistanceAxis()) {
        const double reference = s_referenceLapTime;
        return m_start + static_cast<uint32_t>(reference * width * m_cursor) +
               static_cast<uint32_t>(reference * m_windowStart);
    }
    const float reference = s_referenceLapLength;
    const float distance = (reference * width * m_cursor + m_windowStart * reference) * ReferenceStretch() +
                           m_startDistance;
    return static_cast<uint32_t>(std::max(m_owner->FindTimeAtDistance(&distance), 0));
}

// ---- positions and values

float CDRKTratto::GetFractionAtTime(uint32_t t) const
{
    // On the distance axis the fraction is the distance at t beyond the window's start, over
    // m_length. A zero length gives 0. The time-axis offset is signed, so times before m_start
    // give a negative offset.
    if (OnDistanceAxis())
        return static_cast<float>(Ratio(m_owner->GetTableDistanceAtTime(t) - m_startDistance, m_length));
    return FractionOfOffset(int64_t{t} - m_start);
}

float CDRKTratto::GetCursorDistanceInLap() const
{
    // On the time axis the distance comes from the cursor's time. Both axes then measure it from
    // the first lap's start distance.
    const float atCursor = OnDistanceAxis() ? m_cursor * m_length + m_startDistance
                                        : m_owner->GetTableDistanceAtTime(GetCursorTime());
    const LAP_DISTANCE* lap = FirstLapDistances();
    return atCursor - (lap != nullptr ? lap->startDistance : 0.0f);
}

float CDRKTratto::GetDurationSeconds() const
{
    // For a lap-relative window showing the whole lap, the first lap's time2 in ms is reported
    // instead. For example, 92345 gives 92.345 s, and a missing lap gives 0.
    if (LapRelative() && m_windowStart == 0.0f && m_windowEnd == 1.0f) {
        const DRK_LAP* lap = m_owner->GetLapRecord(m_firstLap);
        return lap != nullptr ? static_cast<float>(lap->time2) / 1000.0f : 0.0f;
    }
    return static_cast<float>(m_duration) / 1000.0f;
}

float CDRKTratto::GetLengthValue() const
{
    // For a lap-relative window showing the whole lap, the first lap's distance replaces m_length.
    // A missing lap gives 0.
    if (LapRelative() && m_windowStart == 0.0f && m_windowEnd == 1.0f) {
        const LAP_DISTANCE* lap = FirstLapDistances();
        return lap != nullptr ? lap->lapDistance : 0.0f;
    }
    return m_length;
}

int32_t CDRKTratto::GetTimeIntoFirstLap() const
{
    const LAP_DISTANCE* lap = FirstLapDistances();
    // The subtraction is done in 64 bits, so a window starting before the lap gives a negative
    // time.
    return static_cast<int32_t>(int64_t{m_start} - (lap != nullptr ? lap->start : 0));
}

float CDRKTratto::GetDistanceIntoFirstLap() const
{
    const LAP_DISTANCE* lap = FirstLapDistances();
    return m_startDistance - (lap != nullptr ? lap->startDistance : 0.0f);
}

int CDRKTratto::GetFirstLapNumber() const
{
    const DRK_LAP* lap = m_owner->GetLapRecord(m_firstLap);
    return lap != nullptr ? lap->lapNumber : 0;
}

char* CDRKTratto::GetDescriptionText() const
{
    return m_owner->GetDescription().testName;
}

uint32_t CDRKTratto::GetTotalTime() const { return m_owner->GetTotalTime(); }

float CDRKTratto::GetTotalDistance() const { return m_owner->GetTotalDistance(); }

bool CDRKTratto::IsZoomed() const
{
    // A lap-relative window is zoomed whenever it is not exactly 0 to 1. Otherwise the window must
    // be under half the file: of 600000 ms, 299999 is zoomed and 300000 is not.
    if (LapRelative())
        return m_windowStart != 0.0f || m_windowEnd != 1.0f;
    if (OnDistanceAxis())
        return m_length < GetTotalDistance() * 0.5f;
    return m_duration < GetTotalTime() / 2;
}

bool CDRKTratto::PositionToTime(uint32_t* out, int x0, int x1, int x) const
{
    return PositionToTimeInWidth(out, x1 - x0, x - x0);
}

bool CDRKTratto::PositionToTimeInWidth(uint32_t* out, int width, int offset) const
{
    // A zero width maps every position to the window's start and reports failure.
    if (width == 0) {
        *out = OnDistanceAxis() ? static_cast<uint32_t>(std::max(m_owner->FindTimeAtDistance(&m_startDistance), 0))
                            : m_start;
        return false;
    }
    int64_t time = 0;
    if (OnDistanceAxis()) {
        // The offset's share of the width picks a distance in the window, and the file's time at
        // that distance is looked up.
        const float distance = static_cast<float>(offset) * m_length / static_cast<float>(width) + m_startDistance;
        time = m_owner->FindTimeAtDistance(&distance);
    } else {
        // Computed in 64 bits. With m_start 10000, duration 60000, width 600 and offset 150 the
        // result is 25000.
        time = int64_t{m_start} + int64_t{offset} * m_duration / width;
    }
    // A position before the file's start is no time of the file.
    *out = static_cast<uint32_t>(std::clamp<int64_t>(time, 0, UINT32_MAX));
    // Reports whether the unclamped time lies inside the file. The clamped value is stored either
    // way.
    return time >= 0 && time <= GetTotalTime();
}

int CDRKTratto::MapCursor(int* out, int x0, int x1) const
{
    // The pixel is rounded to the nearest whole. *out is kept in x0..x1, but the unclamped pixel
    // is returned. For example, x0 100, x1 500 and cursor 1.2 give 580 returned and 500 stored.
    const int position = x0 + static_cast<int>(static_cast<float>(x1 - x0) * m_cursor + 0.5f);
    *out = std::min(std::max(position, x0), x1);
    return position;
}

float* CDRKTratto::BuildPositionTable(int n)
{
    // The table is rebuilt on each call. The returned pointer belongs to m_positions and stays
    // valid until the next change to it. n ≤ 0 gives null.
    m_positions.assign(static_cast<size_t>(std::max(n, 0)), 0.0f);
    if (OnDistanceAxis()) {
        for (int i = 0; i < n; ++i) {
            // The distances are n equal steps over the window. A start of 500, a length of 1000
            // and n 4 give 500, 750, 1000 and 1250. Each entry is the time to reach that distance,
            // in seconds from m_start. On the time axis the entries stay 0.
            const float distance = m_startDistance + m_length * static_cast<float>(i) / static_cast<float>(n);
            m_positions[static_cast<size_t>(i)] =
                static_cast<float>(int64_t{m_owner->FindTimeAtDistance(&distance)} - m_start) / 1000.0f;
        }
    }
    return m_positions.empty() ? nullptr : m_positions.data();
}

void CDRKTratto::SetCursorAtLapDistance(const float* d)
{
    const LAP_DISTANCE* lap = FirstLapDistances();
    const float lapStartDistance = lap != nullptr ? lap->startDistance : 0.0f;
    // *d is measured from the first lap's start distance. A missing lap counts as starting at 0.
    const float distance = lapStartDistance + *d;
    const float width = m_windowEnd - m_windowStart;
    if (LapRelative()) {
        // The place as a share of the reference lap, then of its visible part.
        double ofLap = 0.0;
        if (OnDistanceAxis()) {
            ofLap = Ratio(*d, s_referenceLapLength * ReferenceStretch());
        } else {
            const int64_t sinceLapStart = int64_t{m_owner->FindTimeAtDistance(&distance)} - (lap != nullptr ? lap->start : 0);
            ofLap = Ratio(static_cast<double>(sinceLapStart), s_referenceLapTime);
        }
        // A lap share of 0.3 in a 0.2–0.4 window puts the cursor at 0.5. A zero width gives 0.
        SetFraction(static_cast<float>(Ratio(ofLap - m_windowStart, width)));
        return;
    }
    if (OnDistanceAxis()) {
        SetFraction(static_cast<float>(Ratio(distance - m_startDistance, m_length)));
        return;
    }
    // On the time axis the distance is turned into a file time first, and that time's offset from
    // m_start places the cursor.
    SetFraction(FractionOfOffset(int64_t{m_owner->FindTimeAtDistance(&distance)} - m_start));
}

void CDRKTratto::BeginDrag()
{
    // Records the origin that Drag measures from, so it must run before a drag's Drag calls.
    // Lap-relative and distance modes share m_dragOrigin, and the time axis uses m_dragStart.
    if (LapRelative())
        m_dragOrigin = m_windowStart;
    else if (OnDistanceAxis())
        m_dragOrigin = m_startDistance;
    else
        m_dragStart = m_start;
}

// ---- window changes

void CDRKTratto::PlaceWindow(int64_t start, uint32_t duration)
{
    const uint32_t total = GetTotalTime();
    // The duration is capped at the file. The start is kept in 0..total−duration in 64 bits, so a
    // negative start from a zoom or scroll becomes 0. With a total of 100000 and a duration of
    // 30000, a start of 80000 becomes 70000.
    m_duration = std::min(duration, total);
    m_start = static_cast<uint32_t>(std::clamp<int64_t>(start, 0, int64_t{total} - m_duration));
    DistancesFromTimes();
    Recompute();
}

void CDRKTratto::PlaceDistanceWindow(float startDistance, float length)
{
    const float total = GetTotalDistance();
    m_length = std::min(length, total);
    // The upper bound stays at 0 or above, so a length equal to the whole file starts at 0.
    m_startDistance = std::clamp(startDistance, 0.0f, std::max(total - m_length, 0.0f));
    TimesFromDistances();
    Recompute();
}

void CDRKTratto::PlaceLapWindow(float windowStart, float width)
{
    // With width 0.1, a start of 0.95 becomes 0.9 and the end becomes 1.0.
    width = std::clamp(width, 0.0f, 1.0f);
    m_windowStart = std::clamp(windowStart, 0.0f, 1.0f - width);
    m_windowEnd = m_windowStart + width;
    Recompute();
}

void CDRKTratto::SetStartDistance(const float* x)
{
    // Only the upper side is limited here: the window may not run past the end. Drag clamps below
    // before calling.
    m_startDistance = std::min(*x, GetTotalDistance() - m_length);
    TimesFromDistances();
    Recompute();
    // The cursor's screen fraction is handed back to SetFraction after the window has moved.
    SetFraction(m_cursor);
}

void CDRKTratto::SetLength(const float* x)
{
    const float total = GetTotalDistance();
    const float length = std::min(*x, total);
    // The window is pulled back to end at the file's end. With a total of 5000, a start of 4000
    // and a length of 2000, the start becomes 3000.
    if (m_startDistance + length > total)
        m_startDistance = std::max(total - length, 0.0f);
    m_length = length;
    TimesFromDistances();
    Recompute();
}

void CDRKTratto::Zoom(const float* a, const float* b, bool fractionsOfWholeWindow)
{
    // The two ends may come in either order and are clamped to 0..1 first.
    const float lo = std::min(Clamped01(*a), Clamped01(*b));
    const float hi = std::max(Clamped01(*a), Clamped01(*b));
    if (LapRelative()) {
        if (fractionsOfWholeWindow) {
            m_windowStart = lo;
            m_windowEnd = hi;
        } else {
            const float width = m_windowEnd - m_windowStart;
            const float start = m_windowStart;
            // Relative zoom maps into the current window. A 0.2–0.6 window with lo 0.25 and hi 0.5
            // becomes 0.3–0.4.
            m_windowStart = start + width * lo;
            m_windowEnd = start + width * hi;
        }
        Recompute();
        return;
    }
    // Outside lap-relative mode the lap window is reset to the whole lap.
    m_windowStart = 0.0f;
    m_windowEnd = 1.0f;
    if (OnDistanceAxis()) {
        const float oldLength = m_length;
        m_startDistance = m_length * lo + m_startDistance;
        const float length = (hi - lo) * oldLength;
        SetLength(&length);
        return;
    }
    // With a duration of 60000, lo 0.25 and hi 0.75 move the start by 15000 and leave a duration
    // of 30000.
    const uint32_t low = static_cast<uint32_t>(static_cast<double>(lo) * m_duration);
    const uint32_t high = static_cast<uint32_t>(static_cast<double>(hi) * m_duration);
    m_start += low;
    const uint32_t duration = high - low;
    SetDuration(&duration);
}

void CDRKTratto::ZoomOut()
{
    if (LapRelative()) {
        const float width = m_windowEnd - m_windowStart;
        // The point under the cursor keeps its screen fraction while the width doubles, up to the
        // whole lap. A 0.4–0.6 window with cursor 0.5 becomes 0.3–0.7.
        const float wider = std::min(2.0f * width, 1.0f);
        const float atCursor = m_windowStart + width * m_cursor;
        const float start = std::clamp(atCursor - wider * m_cursor, 0.0f, 1.0f - wider);
        const float end = start + wider;
        Zoom(&start, &end, true);
    } else if (OnDistanceAxis()) {
        const float length = std::min(2.0f * m_length, GetTotalDistance());
        // The start is chosen so that the distance under the cursor stays put. PlaceDistanceWindow
        // then clamps it into the file.
        PlaceDistanceWindow(m_startDistance + m_length * m_cursor - length * m_cursor, length);
    } else {
        const uint32_t duration = std::min(2 * m_duration, GetTotalTime());
        // Computed in 64 bits so that a start before the file can be clamped by PlaceWindow
        // instead of wrapping.
        const int64_t start = int64_t{m_start} + static_cast<int64_t>(static_cast<double>(m_duration) * m_cursor) -
                              static_cast<int64_t>(static_cast<double>(duration) * m_cursor);
        PlaceWindow(start, duration);
    }
    // The cursor fraction is reapplied. Where clamping moved the window, the cursor then falls on
    // a different point.
    SetFraction(m_cursor);
}

void CDRKTratto::ZoomIn()
{
    if (LapRelative()) {
        const float width = m_windowEnd - m_windowStart;
        // The width halves around the cursor point, but not below NARROWEST_LAP_WINDOW.
        const float narrower = std::max(width / 2.0f, NARROWEST_LAP_WINDOW);
        const float atCursor = m_windowStart + width * m_cursor;
        const float start = std::clamp(atCursor - narrower * m_cursor, 0.0f, 1.0f - narrower);
        const float end = start + narrower;
        Zoom(&start, &end, true);
    } else if (OnDistanceAxis()) {
        const float length = std::max(m_length * 0.5f, SHORTEST_ZOOMED_LENGTH);
        PlaceDistanceWindow(m_startDistance + m_length * m_cursor - length * m_cursor, length);
    } else {
        // A 1500 ms window becomes 1000 ms, and a 10000 ms window becomes 5000 ms.
        const uint32_t duration = m_duration < HALVING_LIMIT ? SHORTEST_ZOOMED_DURATION : m_duration / 2;
        const int64_t start = int64_t{m_start} + static_cast<int64_t>(static_cast<double>(m_duration) * m_cursor) -
                              static_cast<int64_t>(static_cast<double>(duration) * m_cursor);
        PlaceWindow(start, duration);
    }
    SetFraction(m_cursor);
}

void CDRKTratto::Scroll(int direction)
{
    if (LapRelative()) {
        const float width = m_windowEnd - m_windowStart;
        // A zoomed lap window slides by 5% of its width. A window showing the whole lap moves to
        // the previous or next lap instead, and stays put at the first or last lap.
        if (m_windowStart != 0.0f || m_windowEnd != 1.0f) {
            const float step = static_cast<float>(SCROLL_STEP) * width;
            PlaceLapWindow(m_windowStart + (direction > 0 ? step : -step), width);
        } else if (direction < 0 && m_firstLap > 0) {
            SetToLap(m_firstLap - 1);
        } else if (direction > 0 && m_firstLap + 1 < m_owner->GetLapRecordCount()) {
            SetToLap(m_firstLap + 1);
        }
        return;
    }
    // The window's laps, crossings and cursor values follow the scrolled window.
    if (OnDistanceAxis()) {
        const float step = static_cast<float>(m_length * SCROLL_STEP);
        PlaceDistanceWindow(m_startDistance + (direction > 0 ? step : -step), m_length);
    } else {
        // A 60000 ms window moves 3000 ms per step. PlaceWindow stops it at either end of the
        // file.
        const int64_t step = static_cast<int64_t>(m_duration * SCROLL_STEP);
        PlaceWindow(int64_t{m_start} + (direction > 0 ? step : -step), m_duration);
    }
    SetFraction(m_cursor);
}

void CDRKTratto::Drag(int xStart, int x, const RECT& area)
{
    const int width = area.right - area.left;
    if (width == 0)
        return;
    // The drag is a share of the area's width, and the window moves against the pointer. On an 800
    // px area, dragging 200 px right gives 0.25. A 2000 m window from an origin of 5000 then
    // starts at 4500.
    const double moved = static_cast<double>(x - xStart) / width;
    if (LapRelative()) {
        const float windowWidth = m_windowEnd - m_windowStart;
        const float start = std::clamp(static_cast<float>(m_dragOrigin - moved * windowWidth), 0.0f, 1.0f - windowWidth);
        const float end = start + windowWidth;
        Zoom(&start, &end, true);
    } else if (OnDistanceAxis()) {
        const float start = std::clamp(static_cast<float>(m_dragOrigin - moved * m_length), 0.0f,
                                       std::max(GetTotalDistance() - m_length, 0.0f));
        SetStartDistance(&start);
    } else {
        // The latest start is kept at 0 or above, for a window as long as the file.
        const int64_t latest = std::max<int64_t>(int64_t{GetTotalTime()} - m_duration, 0);
        const uint32_t start = static_cast<uint32_t>(
            std::clamp<int64_t>(int64_t{m_dragStart} - static_cast<int64_t>(moved * m_duration), 0, latest));
        SetStart(&start);
    }
    SetFraction(m_cursor);
}

// ---- crossings and labels

int CDRKTratto::GetCrossingLapNumber(int i) const
{
    // An index outside the crossings gives lap number 0.
    return i >= 0 && i < m_crossings.GetSize() ? m_crossings[i].lapNumber : 0;
}

float CDRKTratto::GetCrossingPosition(int i) const
{
    if (i < 0 || i >= m_crossings.GetSize())
        return 0.0f;
    // The crossing's place is a fraction on whichever axis is current. An index outside the
    // crossings gives 0.
    return OnDistanceAxis() ? m_crossings[i].distanceFraction : m_crossings[i].timeFraction;
}

// Returns out so the call can be used inline. An index outside the crossings leaves out empty.
CString* CDRKTratto::GetCrossingText(CString* out, int i) const
{
    if (i >= 0 && i < m_crossings.GetSize())
        *out = m_crossings[i].lapTimeText;
    else
        out->Empty();
    return out;
}

const CString& CDRKTratto::FormatLapLabel()
{
    const DRK_LAP* last = m_owner->GetLapRecord(m_lastLap);
    const int first = GetFirstLapNumber();
    // A missing last lap counts as the first lap, giving "3" instead of "3-5".
    const int lastNumber = last != nullptr ? last->lapNumber : first;
    if (first != lastNumber)
        m_labelText.Format("%d-%d", first, lastNumber);
    else
        m_labelText.Format("%d", first);
    // The text lives in m_labelText, so the next format call replaces what the returned reference
    // shows.
    return m_labelText;
}

const CString& CDRKTratto::FormatLapRunLabel(const CString& /*runWord*/, const CString& lapWord)
{
    // The run forms belong to a label mode that the program never selects: the lap form serves.
    const DRK_LAP* last = m_owner->GetLapRecord(m_lastLap);
    const int first = GetFirstLapNumber();
    const int lastNumber = last != nullptr ? last->lapNumber : first;
    if (first != lastNumber)
        m_labelText.Format("%s %d-%d", lapWord, first, lastNumber);
    else
        m_labelText.Format("%s %d", lapWord, first);
    return m_labelText;
}

const CString& CDRKTratto::FormatFirstLapTime()
{
    const DRK_LAP* lap = m_owner->GetLapRecord(m_firstLap);
    // A missing first lap is formatted as time 0.
    return FormatLapTime(lap != nullptr ? lap->time2 : 0);
}

int CDRKTratto::FormatFirstLapLabel(CString* out, const CString& word)
{
    const int number = GetFirstLapNumber();
    // Returns the lap number, which is 0 when there is no first lap.
    out->Format("%s %d %s", word, number, FormatFirstLapTime());
    return number;
}

// ---- channel lists

int CDRKTratto::CountOverlappedScales() const
{
    // Empty channel slots are skipped.
    return static_cast<int>(std::count_if(m_channels.begin(), m_channels.end(), [](const auto& channel) {
        return channel && channel->GetOverlappedScale() != 0;
    }));
}

int CDRKTratto::CountShown() const
{
    return static_cast<int>(std::count_if(m_channels.begin(), m_channels.end(),
                                          [](const auto& channel) { return channel && channel->IsShown(); }));
}

int CDRKTratto::CountMixedPane(int pane, bool* any) const
{
    int count = 0;
    for (const auto& channel : m_channels) {
        // Only shown channels of the pane count. *any is set to true when there is one but is
        // never cleared, so the caller must start it false.
        if (!channel || !ShownInPane(*channel, pane))
            continue;
        *any = true;
        if (channel->GetMixedScale() != 0)
            ++count;
    }
    return count;
}

int16_t CDRKTratto::GetMaxShownPeriod() const
{
    int16_t longest = 0;
    for (const auto& channel : m_channels) {
        // Returns 0 when no channel is shown.
        if (channel && channel->IsShown())
            longest = std::max(longest, *channel->GetSamplePeriod());
    }
    return longest;
}

void CDRKTratto::Collect(ChannelTest matches, int pane, bool spectra, int* n, int max, COLORREF* colours,
                         float* lows, float* highs, DRK_MEASURE** records)
{
    // Filling starts at *n and stops at max, so several calls can fill one set of arrays. The
    // arrays must hold max entries. Each channel's index in m_channels is what the draw-info call
    // reads back through GetMeasure.
    for (size_t i = 0; i < m_channels.size() && *n < max; ++i) {
        if (!m_channels[i] || !matches(*m_channels[i], pane))
            continue;
        if (spectra)
            GetSpectrumDrawInfo(static_cast<int>(i), &colours[*n], &lows[*n], &highs[*n], &records[*n]);
        else
            GetDrawInfo(static_cast<int>(i), &colours[*n], &lows[*n], &highs[*n], &records[*n]);
        ++*n;
    }
}

void CDRKTratto::CollectOverlapped(int* n, int max, COLORREF* colours, float* lows, float* highs,
                                   DRK_MEASURE** records)
{
    Collect(HasOverlappedScale, 0, false, n, max, colours, lows, highs, records);
}

void CDRKTratto::CollectMixed(int pane, int* n, int max, COLORREF* colours, float* lows, float* highs,
                              DRK_MEASURE** records)
{
    Collect(HasMixedScaleInPane, pane, false, n, max, colours, lows, highs, records);
}

void CDRKTratto::CollectOverlappedSpectra(int* n, int max, COLORREF* colours, float* lows, float* highs,
                                          DRK_MEASURE** records)
{
    Collect(HasOverlappedScale, 0, true, n, max, colours, lows, highs, records);
}

void CDRKTratto::CollectMixedSpectra(int pane, int* n, int max, COLORREF* colours, float* lows, float* highs,
                                     DRK_MEASURE** records)
{
    Collect(HasMixedScaleInPane, pane, true, n, max, colours, lows, highs, records);
}

void CDRKTratto::GetDrawInfo(int i, COLORREF* colour, float* low, float* high, DRK_MEASURE** record) const
{
    const CDRKMisura& channel = *GetMeasure(i);
    const COLORREF* own = channel.GetColour();
    *colour = own != nullptr ? *own : 0;
    *low = *channel.GetPlotLow();
    *high = *channel.GetPlotHigh();
    *record = channel.GetRecord();
}

void CDRKTratto::GetSpectrumDrawInfo(int i, COLORREF* colour, float* low, float* high, DRK_MEASURE** record) const
{
    CDRKMisura& channel = *GetMeasure(i);
    // Colour and record come from GetDrawInfo, and then the plot range is replaced by the
    // spectrum's dB range.
    GetDrawInfo(i, colour, low, high, record);
    *low = *channel.GetSpectrum().GetMinDb();
    *high = *channel.GetSpectrum().GetMaxDb();
}

void CDRKTratto::List(ChannelTest matches, int pane, CArray<CDRKMisura*, CDRKMisura*>& out) const
{
    // Matches are appended; out is not cleared first.
    for (const auto& channel : m_channels) {
        if (channel && matches(*channel, pane))
            out.Add(channel.get());
    }
}

void CDRKTratto::ListChannels(CArray<CDRKMisura*, CDRKMisura*>& out) const { List(AnyChannel, 0, out); }

void CDRKTratto::ListShownChannels(CArray<CDRKMisura*, CDRKMisura*>& out) const { List(Shown, 0, out); }

void CDRKTratto::ListPaneChannels(int pane, CArray<CDRKMisura*, CDRKMisura*>& out) const
{
    List(ShownInPane, pane, out);
}
