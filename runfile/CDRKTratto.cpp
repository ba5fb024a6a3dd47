/*
 * Implements one segment: a time window over the owner's run file, mirrored as a start distance
 * and length, with a cursor fraction inside it. Each constructor sets the window, holds it inside
 * the file and derives the other axis. It then builds one channel object per file channel, and
 * RebuildChannels ends in Recompute. Recompute finds the first and last laps and run records the
 * window touches and gathers the lap ends inside it. Every window setter follows the same order:
 * place, convert, recompute, then re-apply the cursor through SetFraction, which passes the cursor
 * time to each channel object.
 */
#include "runfile/CDRKTratto.h"

#include "runfile/CDRK.h"
#include "runfile/CDRKGiro.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CDRKTratto, CObject)

BOOL g_bSegmentByDistance = 0;
// Both modes are read on every cursor-time request, so changing them moves every segment's cursor
// time without touching the segments.
BOOL g_bSegmentFullRange = 1;

bool CDRKTratto::s_autoSpectra = false;
bool CDRKTratto::s_autoHistograms = false;
// The class count passed to each channel's histogram.
int32_t CDRKTratto::s_histogramClasses = 10;
// Set by any segment's SetReferenceCursor and read by every segment's SetFraction, so one
// reference turns on reference offsets for all segments.
bool CDRKTratto::s_referenceActive = false;
float CDRKTratto::s_referenceLapTime = 0.0f;
float CDRKTratto::s_referenceLapLength = 0.0f;

namespace {

// Example: -0.2 gives 0, 1.5 gives 1, and 0.4 stays 0.4.
float ClampedFraction(float f)
{
    // Not a number lands at the window start.
    return f >= 0.0f ? std::min(f, 1.0f) : 0.0f;
}

uint32_t EndOf(const LAP_DISTANCE& lap)
{
    // The sum is taken in 64 bits and capped at UINT32_MAX, so a lap reaching past the 32-bit
    // range ends at the largest time instead of wrapping.
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{lap.start} + lap.duration, UINT32_MAX));
}

} // namespace

// ---- construction

void CDRKTratto::InitFields(CDRK* owner, int id, int maxSegments)
{
    m_owner = owner;
    m_id = id;
    m_maxSegments = maxSegments;
    // The colour is looked up in the profile by id, so segments with equal ids share a colour.
    // When there is no entry, the colour is 0.
    const COLORREF* colour = owner->GetProfile().GetSegmentColour(static_cast<unsigned>(id));
    m_colour = colour != nullptr ? static_cast<int32_t>(*colour) : 0;
}

CDRKTratto::CDRKTratto(CDRK* owner, int id, int maxSegments, uint32_t start, uint32_t duration, float cursor,
                       float windowStart, float windowEnd)
{
    InitFields(owner, id, maxSegments);
    m_start = start;
    m_duration = duration;
    m_windowStart = windowStart;
    m_windowEnd = windowEnd;
    m_cursor = ClampedFraction(cursor);
    // The window must be held in the file before distances are derived from it. Channels come last
    // because RebuildChannels ends in Recompute, which needs the final window.
    HoldWindowInFile();
    DistancesFromTimes();
    RebuildChannels();
}

CDRKTratto::CDRKTratto(ByDistance, CDRK* owner, int id, int maxSegments, float startDistance, float length,
                       float cursor, float windowStart, float windowEnd)
{
    InitFields(owner, id, maxSegments);
    m_startDistance = startDistance;
    m_length = length;
    m_windowStart = windowStart;
    m_windowEnd = windowEnd;
    m_cursor = ClampedFraction(cursor);
    // Same order as the time constructor, with the distance window held within the total distance
    // and times derived from it.
    HoldDistanceWindowInFile();
    TimesFromDistances();
    RebuildChannels();
}

CDRKTratto::CDRKTratto(CDRK* owner, int id, int maxSegments)
{
    InitFields(owner, id, maxSegments);
    // Start and duration keep their defaults of 0, so Recompute sees an empty window at the file
    // start.
    RebuildChannels();
}

CDRKTratto::~CDRKTratto() = default;

void CDRKTratto::HoldWindowInFile()
{
    const uint32_t total = m_owner->GetTotalTime();
    // Example with total 1000: start 800 and duration 400 give start 600. Duration 1500 becomes
    // 1000 with start 0. The 64-bit sum keeps a start near the limit from wrapping.
    m_duration = std::min(m_duration, total);
    if (uint64_t{m_start} + m_duration > total)
        m_start = total - m_duration;
}

void CDRKTratto::HoldDistanceWindowInFile()
{
    const float total = m_owner->GetTotalDistance();
    // A length over the total shrinks to the total, and then the start moves back so the end meets
    // the total.
    m_length = std::min(m_length, total);
    if (m_startDistance + m_length > total)
        m_startDistance = total - m_length;
}

// ---- channel objects

CDRKMisura* CDRKTratto::GetMeasure(int index) const
{
    if (index < 0 || index >= GetMeasureCount())
        AfxThrowInvalidArgException();
    return m_channels[static_cast<size_t>(index)].get();
}

int CDRKTratto::RebuildChannels()
{
    // Every existing channel object is replaced, not updated.
    DeleteChannels();
    const int count = m_owner->GetMeasureCount();
    // The id is folded into 0..maxSegments-1; for example, id 7 with maximum 5 gives slot 2.
    // Without a maximum, every segment uses slot 0.
    const int slot = m_maxSegments > 0 ? m_id % m_maxSegments : 0;
    m_channels.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_channels.push_back(std::make_unique<CDRKMisura>(m_owner, i, slot));
    return Recompute();
}

CDRKMisura* CDRKTratto::CreateChannel(int index)
{
    // A channel object reads its channel's records for its whole life: only channels of the file.
    if (index < 0 || index >= m_owner->GetMeasureCount())
        AfxThrowInvalidArgException();
    // Growing leaves null entries below index, which is why the loops over m_channels skip nulls.
    if (static_cast<size_t>(index) >= m_channels.size())
        m_channels.resize(static_cast<size_t>(index) + 1);
    const int slot = m_maxSegments > 0 ? m_id % m_maxSegments : 0;
    m_channels[static_cast<size_t>(index)] = std::make_unique<CDRKMisura>(m_owner, index, slot);
    return m_channels[static_cast<size_t>(index)].get();
}

void CDRKTratto::DeleteChannels()
{
    m_channels.clear();
}

// ---- window

int CDRKTratto::LapAt(uint32_t time, int from) const
{
    // The lap before the first one that starts after the time; the last lap when none does.
    const int laps = m_owner->GetLapRecordCount();
    // Starting at 1 makes lap 0 the answer when lap 1 already starts after the time. The max with
    // from keeps the result at or after the lap already found. Example: laps starting at 0, 60000
    // and 120000 with time 70000 give lap 1.
    for (int i = std::max(from, 1); i < laps; ++i) {
        const LAP_DISTANCE* lap = m_owner->GetLapDistanceRecord(i);
        if (lap != nullptr && lap->start > time)
            return std::max(i - 1, from);
    }
    return laps - 1;
}

int CDRKTratto::RunRecordOfLap(int lap, int current) const
{
    const DRK_LAP* lapRecord = m_owner->GetLapRecord(lap);
    // An unknown lap keeps the previous run index, which is -1 before the first successful
    // Recompute.
    if (lapRecord == nullptr)
        return current;
    const int16_t runId = lapRecord->runId;
    // The last run record of the lap's run id, as the run records may repeat an id.
    int found = current;
    for (int r = 0; r < m_owner->GetRunRecordCount(); ++r) {
        if (m_owner->GetRunRecord(r)->runId == runId)
            found = r;
    }
    return found;
}

int CDRKTratto::Recompute()
{
    const int laps = m_owner->GetLapRecordCount();
    // On this early return, laps, runs and crossings keep their previous values.
    if (laps == 0 || m_owner->GetRunRecordCount() == 0 || m_owner->GetLapDistanceRecord(laps - 1) == nullptr)
        return 0;
    // The end is capped like EndOf. The last lap is searched from the first lap, so it never comes
    // before it.
    const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{m_start} + m_duration, UINT32_MAX));
    m_firstLap = LapAt(m_start, 0);
    m_lastLap = LapAt(end, m_firstLap);
    m_firstRun = RunRecordOfLap(m_firstLap, m_firstRun);
    m_lastRun = RunRecordOfLap(m_lastLap, m_lastRun);
    // Spectra and histograms run only after the laps are known, and only when they are switched on
    // for all segments.
    CollectCrossings();
    if (s_autoSpectra)
        ComputeSpectra();
    if (s_autoHistograms)
        ComputeHistograms();
    return 1;
}

void CDRKTratto::CollectCrossings()
{
    // Rebuilt from scratch on each call.
    m_crossings.RemoveAll();
    const uint64_t windowEnd = uint64_t{m_start} + m_duration;
    for (int i = m_firstLap; i <= m_lastLap; ++i) {
        const DRK_LAP* lap = m_owner->GetLapRecord(i);
        const LAP_DISTANCE* distances = m_owner->GetLapDistanceRecord(i);
        // A lap becomes a crossing only when its end lies at or before the window end, so a lap
        // cut off by the window end adds nothing.
        if (lap == nullptr || distances == nullptr || windowEnd < uint64_t{lap->start} + lap->duration)
            continue;
        TRAGUARDO crossing;
        // Example: window start 10000, duration 60000 and a lap ending at 40000 give a time
        // fraction of 0.5.
        crossing.timeFraction = FractionOfOffset(int64_t{EndOf(*distances)} - m_start);
        const float lapEndDistance = distances->startDistance + distances->lapDistance - m_startDistance;
        // A zero length gives fraction 0 instead of dividing by zero.
        crossing.distanceFraction = m_length != 0.0f ? lapEndDistance / m_length : 0.0f;
        crossing.lapNumber = lap->lapNumber;
        // This also overwrites the segment's time text, so after the loop it holds the last
        // crossing's lap time.
        crossing.lapTimeText = FormatLapTime(lap->time2);
        m_crossings.Add(crossing);
    }
}

float CDRKTratto::FractionOfOffset(int64_t offset) const
{
    return m_duration != 0 ? static_cast<float>(offset) / static_cast<float>(m_duration) : 0.0f;
}

void CDRKTratto::DistancesFromTimes()
{
    const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{m_start} + m_duration, UINT32_MAX));
    // Both ends come from the owner's distance-by-time table, so the length is the distance
    // covered between the window's start and end times.
    m_startDistance = m_owner->GetTableDistanceAtTime(m_start);
    m_length = m_owner->GetTableDistanceAtTime(end) - m_startDistance;
}

void CDRKTratto::TimesFromDistances()
{
    const float endDistance = m_startDistance + m_length;
    const int start = m_owner->FindTimeAtDistance(&m_startDistance);
    const int end = m_owner->FindTimeAtDistance(&endDistance);
    m_start = static_cast<uint32_t>(std::max(start, 0));
    // A negative found time counts as 0, and an end before the start gives duration 0.
    m_duration = static_cast<uint32_t>(std::max<int64_t>(int64_t{end} - m_start, 0));
}

void CDRKTratto::SetStart(const uint32_t* ms)
{
    // On the distance axis, the time is converted to a distance and the distance setter places the
    // window instead.
    if (g_bSegmentByDistance) {
        const float startDistance = m_owner->GetTableDistanceAtTime(*ms);
        SetStartDistance(&startDistance);
        return;
    }
    // The latest start keeps the whole duration inside the file. Example: total 90000, duration
    // 30000 and a request of 80000 give start 60000.
    const int64_t latest = std::max<int64_t>(int64_t{m_owner->GetTotalTime()} - m_duration, 0);
    m_start = static_cast<uint32_t>(std::min<int64_t>(*ms, latest));
    DistancesFromTimes();
    Recompute();
    // The cursor fraction is kept, so re-applying it gives the channels the cursor time of the
    // moved window.
    SetFraction(m_cursor);
}

void CDRKTratto::SetDuration(const uint32_t* ms)
{
    const uint32_t total = m_owner->GetTotalTime();
    const uint32_t duration = std::min(*ms, total);
    // The duration is capped first, and the start moves back only if needed. Example: total 1000,
    // start 700 and a request of 500 give start 500.
    if (uint64_t{m_start} + duration > total)
        m_start = total - duration;
    m_duration = duration;
    DistancesFromTimes();
    Recompute();
    // The cursor keeps its place in the window; its channels' values follow the new window.
    SetFraction(m_cursor);
}

void CDRKTratto::SetToLap(int lap)
{
    if (lap == -1)
        lap = m_firstLap;
    // A lap index at or past the lap count, or one without a distance record, leaves the window
    // unchanged.
    const LAP_DISTANCE* distances = lap < m_owner->GetLapRecordCount() ? m_owner->GetLapDistanceRecord(lap) : nullptr;
    if (distances == nullptr)
        return;
    m_start = distances->start;
    m_duration = distances->duration;
    DistancesFromTimes();
    Recompute();
    SetFraction(m_cursor);
}

// ---- cursor

uint32_t CDRKTratto::GetCursorTime() const
{
    // Example for the time axis with the absolute window: start 10000, duration 60000 and cursor
    // 0.25 give 25000.
    if (g_bSegmentByDistance || !g_bSegmentFullRange)
        return CursorTimeInOtherModes();
    return m_start + static_cast<uint32_t>(static_cast<double>(m_duration) * m_cursor);
}

float CDRKTratto::GetCursorDistance() const
{
    const float atCursor = m_owner->GetTableDistanceAtTime(GetCursorTime());
    if (m_crossings.IsEmpty()) {
        const LAP_DISTANCE* first = m_owner->GetLapDistanceRecord(m_firstLap);
        return atCursor - (first != nullptr ? first->startDistance : 0.0f);
    }
    // With crossings, the distance counts from the first crossing; its fraction times the length
    // is its distance from the window start. Without crossings, it counts from the first lap's
    // start distance.
    return atCursor - m_owner->GetTableDistanceAtTime(m_start) - m_crossings[0].distanceFraction * m_length;
}

float CDRKTratto::GetCursorTimeSinceLap() const
{
    const double intoWindow = static_cast<double>(m_cursor) * m_duration;
    double since = 0.0;
    if (m_crossings.IsEmpty()) {
        const LAP_DISTANCE* first = m_owner->GetLapDistanceRecord(m_firstLap);
        since = m_start + intoWindow - (first != nullptr ? first->start : 0);
    } else {
        // Example: duration 60000, cursor 0.5 and first crossing fraction 0.25 give 30000 - 15000
        // ms, which returns 15.0 seconds.
        since = intoWindow - static_cast<double>(m_duration) * m_crossings[0].timeFraction;
    }
    return static_cast<float>(since / 1000.0);
}

uint32_t CDRKTratto::SetFraction(float f)
{
    m_cursor = ClampedFraction(f);
    const uint32_t t = GetCursorTime();
    // Stays 0 unless some segment has set a reference; otherwise it is the time from this
    // segment's reference.
    const uint32_t sinceReference = s_referenceActive ? t - m_referenceTime : 0;
    uint32_t result = t;
    // Null entries left by CreateChannel are skipped. Each channel's result replaces the previous
    // one, so the last channel's result is returned.
    for (const auto& channel : m_channels) {
        if (channel)
            result = channel->SetCursor(&t, sinceReference);
    }
    return result;
}

uint32_t CDRKTratto::MoveFraction(float df)
{
    // SetFraction clamps the sum, so moving past either end stops at that end.
    return SetFraction(m_cursor + df);
}

uint32_t CDRKTratto::MoveFractionBack(float df)
{
    return SetFraction(m_cursor - df);
}

uint32_t CDRKTratto::MoveCursorForward(uint32_t ms)
{
    // The cursor offset is cut to whole ms before the step. Example: duration 60000, cursor 0.5
    // and a step of 1000 give 31000/60000. A step past the end clamps to 1.
    const int64_t intoWindow = static_cast<int64_t>(static_cast<double>(m_cursor) * m_duration);
    return SetFraction(FractionOfOffset(intoWindow + ms));
}

uint32_t CDRKTratto::MoveCursorBack(uint32_t ms)
{
    const int64_t intoWindow = static_cast<int64_t>(static_cast<double>(m_cursor) * m_duration);
    // A step past the window start stops at the start.
    return SetFraction(FractionOfOffset(std::max<int64_t>(intoWindow - ms, 0)));
}

void CDRKTratto::SetReferenceCursor()
{
    // Fraction, time and distance are all taken at this moment, so the reference queries measure
    // from this cursor.
    m_referenceFraction = m_cursor;
    m_referenceTime = GetCursorTime();
    m_referenceDistance = GetCursorDistance();
    for (const auto& channel : m_channels) {
        if (channel)
            channel->SetReference(&m_referenceTime);
    }
    s_referenceActive = true;
}

float CDRKTratto::GetTimeSinceReference() const
{
    // The difference is signed, so a cursor before the reference gives negative seconds.
    return static_cast<float>(int64_t{GetCursorTime()} - m_referenceTime) / 1000.0f;
}

float CDRKTratto::GetDistanceSinceReference() const
{
    return GetCursorDistance() - m_referenceDistance;
}

// ---- histograms and spectra

void CDRKTratto::ComputeSpectra()
{
    m_maxSampleRate = 0.0f;
    for (const auto& channel : m_channels) {
        if (!channel)
            continue;
        // Every channel computes its spectrum, but only shown channels can raise the maximum
        // sample rate.
        const float rate = channel->ComputeSpectrum(m_start, m_duration);
        if (channel->IsShown() && rate > m_maxSampleRate)
            m_maxSampleRate = rate;
    }
}

void CDRKTratto::ComputeHistograms()
{
    m_maxHistogramTime = 0.0f;
    m_maxHistogramPercent = 0.0f;
    for (const auto& channel : m_channels) {
        if (!channel)
            continue;
        float maxTime = 0.0f;
        float maxPercent = 0.0f;
        channel->ComputeHistogram(m_start, m_duration, s_histogramClasses, &maxTime, &maxPercent);
        if (channel->IsShown()) {
            // Times are converted from ms to seconds before taking the maximum. Hidden channels
            // are computed but don't count.
            m_maxHistogramTime = std::max(m_maxHistogramTime, maxTime / 1000.0f);
            m_maxHistogramPercent = std::max(m_maxHistogramPercent, maxPercent);
        }
    }
}

const CString& CDRKTratto::FormatLapTime(uint32_t ms)
{
    // Kept in a member, so the returned reference stays valid until the next call.
    m_timeText = CDRKGiro::FormatLapTimeText(ms);
    return m_timeText;
}
