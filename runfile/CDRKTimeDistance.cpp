// Time and distance lookups of the run-file model: the distance table and the lap distances built
// on it, values of a channel at a time, lap statistics, and the test date of the header.
// Every lookup stays inside its data: outside it, it clamps or returns 0.

#include "runfile/CDRK.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Entry k of the distance table holds the distance at k * 100 ms, so a time maps to an entry by
// dividing by this step. For example, time 250 falls in entry 2, with a remainder of 50.
constexpr int64_t TABLE_STEP_MS = 100;
// The extreme search starts from this value so that any ordinary sample replaces it. If the
// extreme still equals it afterwards, no sample of the range replaced it, as happens with an empty
// range.
constexpr float NO_EXTREME = 9e12f;

// Day, month, year, hour, minute, second of the header's date text; missing fields count as 0.
struct TestDateFields
{
    // Each field starts at 0, so a field that sscanf does not reach keeps 0.
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
};

int TableTimeToInt(double time)
{
    // The double is clamped into int range before the cast, because converting an out-of-range
    // double to int is undefined.
    return static_cast<int>(std::clamp(time, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

// ---- distance table

float CDRK::GetTableDistanceAtTime(uint32_t time)
{
    const int64_t n = static_cast<int64_t>(m_distanceTable.size());
    if (n == 0)
        return 0.0f;
    // k is the table entry at or before the time; the remainder below is how far the time lies
    // past it.
    const int64_t k = time / TABLE_STEP_MS;
    // At or past the last entry's time the distance stays at the last entry.
    if (n < 2 || k >= n - 1)
        return m_distanceTable[n - 1];
    const float lower = m_distanceTable[k];
    const float upper = m_distanceTable[k + 1];
    const int64_t r = time % TABLE_STEP_MS;
    // Linear interpolation between entries k and k + 1. At time 250 with entries 2 and 3 holding
    // 10 and 20, r = 50 gives 10 + 50 * 10 / 100 = 15.
    return static_cast<float>(lower + static_cast<double>(r) * (upper - lower) / TABLE_STEP_MS);
}

double CDRK::TimeInTableInterval(const std::vector<float>& table, int lower, int upper, double distance)
{
    const double base = static_cast<double>(lower) * TABLE_STEP_MS;
    const double from = table[lower];
    const double to = table[upper];
    if (from == to)
        return base;
    // The time in ms is rounded by adding 0.5 and truncating. With lower 3 and distances 10 to 20,
    // a distance of 15 gives 300 + trunc(50.5) = 350. A distance outside from..to extrapolates.
    // Equal distances give the interval's start time.
    return base + std::trunc((distance - from) * TABLE_STEP_MS / (to - from) + 0.5);
}

int CDRK::FindTimeAtDistance(const float* distance)
{
    // The size is capped at INT_MAX so the entry indices below fit an int.
    const int n = static_cast<int>(std::min<size_t>(m_distanceTable.size(), INT_MAX));
    if (n < 2 || distance == nullptr)
        return 0;
    const float x = *distance;
    const float* d = m_distanceTable.data();
    // The interval [m - 1, m] that holds x: m is the first entry from 1 on that reaches x. Before
    // the table the first interval extrapolates, past it the last.
    const float* end = d + n - 1;
    // The search covers entries 1 .. n - 2; if none reaches x, the end pointer gives m = n - 1.
    // With table {0, 5, 10} and x = 7, m = 2 and the result is 100 + trunc(40.5) = 140. With x =
    // -3, m = 1 and the result is trunc(-59.5) = -59.
    const int m = static_cast<int>(std::min(std::lower_bound(d + 1, end, x), end) - d);
    // m stays within 1 .. n - 1, so [m - 1, m] is an interval of the table.
    return TableTimeToInt(TimeInTableInterval(m_distanceTable, m - 1, m, x));
}

BOOL CDRK::HasDistanceTable() { return m_distanceTable.empty() ? FALSE : TRUE; }

void CDRK::BuildLapDistances(int /*afterLoad*/)
{
    // Only laps that have both a lap record and a lap distance record are filled; any further
    // distance records keep their old values.
    const int laps = std::min<int>(GetLapRecordCount(), static_cast<int>(m_lapDistances.size()));
    for (int i = 0; i < laps; ++i) {
        LAP_DISTANCE& record = m_lapDistances[i];
        record.start = m_lapRecords[i].start;
        record.duration = m_lapRecords[i].duration;
        // The end is computed in 64 bits and capped, so a start near UINT32_MAX cannot wrap to a
        // small time.
        const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{record.start} + record.duration, UINT32_MAX));
        record.startDistance = GetTableDistanceAtTime(record.start);
        record.lapDistance = GetTableDistanceAtTime(end) - record.startDistance;
    }
}

float CDRK::GetLapDistanceAtTime(uint32_t time, int lap)
{
    const LAP_DISTANCE* record = lap < GetLapRecordCount() ? GetLapDistanceRecord(lap) : nullptr;
    if (record == nullptr)
        return 0.0f;
    // A time at or past the lap's duration reads the lap's final millisecond. A lap of duration 0
    // leaves the time as it is.
    if (time >= record->duration && record->duration > 0)
        time = record->duration - 1;
    const uint64_t at = uint64_t{record->start} + time;
    return GetTableDistanceAtTime(static_cast<uint32_t>(std::min<uint64_t>(at, UINT32_MAX))) - record->startDistance;
}

int CDRK::GetLapTimeAtDistance(float distance, int lap)
{
    const LAP_DISTANCE* record = lap < GetLapRecordCount() ? GetLapDistanceRecord(lap) : nullptr;
    if (record == nullptr)
        return 0;
    // A distance at or past the lap's length is moved to 1 unit short of that length.
    if (distance >= record->lapDistance)
        distance = record->lapDistance - 1.0f;
    const float target = record->startDistance + distance;
    // The table time is absolute, so the lap's start is subtracted to give a time within the lap.
    return FindTimeAtDistance(&target) - static_cast<int>(record->start);
}

// ---- values of a channel

float CDRK::InterpolateSamples(int channel, uint64_t fileTime)
{
    const DRK_MEASURE* record = channel < GetMeasureCount() ? GetMeasureRecord(channel) : nullptr;
    const float* samples = GetFloatSamples(channel);
    if (record == nullptr || samples == nullptr)
        return 0.0f;
    const int64_t n = record->sampleCount;
    const int64_t period = m_measureRuntime[channel].periodMs;
    if (n < 2 || period <= 0)
        return 0.0f;
    // For example, with period 20 and file time 50, k = 2 and r = 10, so the result lies halfway
    // between samples 2 and 3.
    const int64_t k = static_cast<int64_t>(fileTime / static_cast<uint64_t>(period));
    // At or past the last sample's time the value stays at the last sample.
    if (k >= n - 1)
        return samples[n - 1];
    const int64_t r = static_cast<int64_t>(fileTime % static_cast<uint64_t>(period));
    const float lower = samples[k];
    const float upper = samples[k + 1];
    return static_cast<float>(lower + static_cast<double>(r) * (upper - lower) / static_cast<double>(period));
}

float CDRK::GetValueAtTime(int channel, int lap, uint32_t time)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    if (record == nullptr)
        return 0.0f;
    // The lap start and the lap-relative time are added in 64 bits, so the sum cannot wrap.
    return InterpolateSamples(channel, uint64_t{record->start} + time);
}

float CDRK::GetValueAtFileTime(const int* channel, const uint32_t* time)
{
    if (channel == nullptr || time == nullptr)
        return 0.0f;
    return InterpolateSamples(*channel, *time);
}

float* CDRK::GetSamplePointer(int channel, int lap, uint32_t time)
{
    const DRK_MEASURE* record = channel < GetMeasureCount() ? GetMeasureRecord(channel) : nullptr;
    const DRK_LAP* lapRecord = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    float* samples = GetFloatSamples(channel);
    if (record == nullptr || lapRecord == nullptr || samples == nullptr)
        return nullptr;
    const int64_t period = m_measureRuntime[channel].periodMs;
    if (period <= 0)
        return nullptr;
    // The time and the lap start are divided separately, each truncated. For example, start 30 and
    // time 30 at period 20 give index 1 + 1 = 2.
    const int64_t index = time / period + lapRecord->start / period;
    // A time past the channel's samples has no sample to point at.
    return index < static_cast<int64_t>(record->sampleCount) ? samples + index : nullptr;
}

float CDRK::GetScaledSample(int channel, int lap, uint32_t time, int extraSamples)
{
    const DRK_MEASURE* record = channel < GetMeasureCount() ? GetMeasureRecord(channel) : nullptr;
    const DRK_LAP* lapRecord = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    const float* samples = GetFloatSamples(channel);
    if (record == nullptr || lapRecord == nullptr || samples == nullptr)
        return 0.0f;
    const int64_t period = m_measureRuntime[channel].periodMs;
    if (period <= 0)
        return 0.0f;
    // extraSamples moves the index by whole samples in either direction. An index that falls
    // outside the channel gives 0 instead of being clamped.
    const int64_t index = time / period + lapRecord->start / period + extraSamples;
    if (index < 0 || index >= static_cast<int64_t>(record->sampleCount))
        return 0.0f;
    // The sample is multiplied by m_speedFactor; the other lookups return samples unscaled.
    return samples[index] * m_speedFactor;
}

uint32_t CDRK::GetLapSampleCount(int channel, int lap)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    const DRK_MEASURE_RT* runtime = channel < GetMeasureCount() ? GetMeasureRuntime(channel) : nullptr;
    if (record == nullptr || runtime == nullptr || runtime->periodMs <= 0)
        return 0;
    // The count is truncated to whole samples: duration 1050 at period 20 gives 52.
    return record->duration / static_cast<uint32_t>(runtime->periodMs);
}

uint32_t CDRK::GetLapStepCount(int lap)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    // The count is truncated to whole 100 ms table steps: duration 1050 gives 10.
    return record != nullptr ? record->duration / TABLE_STEP_MS : 0;
}

// ---- lap statistics

namespace {

// Samples f .. e - 1 of a channel that a lap covers.
struct LapSampleRange
{
    int64_t first = 0;
    int64_t end = 0;
    int64_t period = 0;
};

} // namespace

static bool LapRange(const DRK_LAP& lap, int64_t sampleCount, int64_t period, LapSampleRange* range)
{
    if (sampleCount < 2 || period <= 0)
        return false;
    range->period = period;
    // first is capped at sampleCount - 2 and end at sampleCount - 1, so the last sample is never
    // inside the range. For example, 100 samples, period 10, start 2000 and duration 500 give
    // first 98 and end 99.
    range->first = std::min<int64_t>(lap.start / period, sampleCount - 2);
    range->end = std::min<int64_t>(range->first + lap.duration / period, sampleCount - 1);
    return true;
}

static BOOL FindLapExtreme(CDRK& model, int lap, int channel, bool maximum, float* value, float* timeSeconds,
                           float* distance, const std::vector<float>& table)
{
    if (value != nullptr)
        *value = 0.0f;
    const DRK_LAP* lapRecord = lap < model.GetLapRecordCount() ? model.GetLapRecord(lap) : nullptr;
    const DRK_MEASURE* record = channel < model.GetMeasureCount() ? model.GetMeasureRecord(channel) : nullptr;
    const float* samples = model.GetFloatSamples(channel);
    LapSampleRange range;
    // A model that is not opened, a missing lap, channel or samples, or a channel with fewer than
    // two samples gives FALSE, with the value already set to 0.
    if (model.IsOpened() != 1 || lapRecord == nullptr || record == nullptr || samples == nullptr ||
        !LapRange(*lapRecord, record->sampleCount, model.GetMeasureRuntime(channel)->periodMs, &range))
        return FALSE;
    float extreme = maximum ? -NO_EXTREME : NO_EXTREME;
    int64_t at = range.first;
    for (int64_t i = range.first; i < range.end; ++i) {
        // The comparison is strict, so among equal extremes the earliest sample is kept.
        if (maximum ? samples[i] > extreme : samples[i] < extreme) {
            extreme = samples[i];
            at = i;
        }
    }
    const bool found = extreme != (maximum ? -NO_EXTREME : NO_EXTREME);
    if (value != nullptr)
        *value = found ? extreme : 0.0f;
    if (timeSeconds != nullptr)
        *timeSeconds = static_cast<float>((at - range.first) * range.period) / 1000.0f;
    if (distance != nullptr) {
        if (table.empty()) {
            *distance = -1.0f;
        } else {
            const int64_t last = static_cast<int64_t>(table.size()) - 1;
            // Multiplying a sample index by the period gives ms, and dividing by 100 gives a table
            // entry, capped at the last entry. The distance runs from the lap's first sample to
            // the extreme.
            const int64_t to = std::min(range.period * at / TABLE_STEP_MS, last);
            const int64_t from = std::min(range.period * range.first / TABLE_STEP_MS, last);
            *distance = table[to] - table[from];
        }
    }
    return found ? TRUE : FALSE;
}

BOOL CDRK::GetLapMinimum(int lap, int channel, float* value, float* timeSeconds, float* distance)
{
    return FindLapExtreme(*this, lap, channel, false, value, timeSeconds, distance, m_distanceTable);
}

BOOL CDRK::GetLapMaximum(int lap, int channel, float* value, float* timeSeconds, float* distance)
{
    return FindLapExtreme(*this, lap, channel, true, value, timeSeconds, distance, m_distanceTable);
}

BOOL CDRK::GetLapMean(int lap, int channel, float* mean)
{
    if (mean == nullptr)
        return FALSE;
    *mean = 0.0f;
    // Only a null out-pointer or a model that is not opened gives FALSE. An unusable lap or
    // channel gives TRUE with a mean of 0.
    if (m_opened != 1)
        return FALSE;
    const DRK_LAP* lapRecord = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    const DRK_MEASURE* record = channel < GetMeasureCount() ? GetMeasureRecord(channel) : nullptr;
    const float* samples = GetFloatSamples(channel);
    LapSampleRange range;
    if (lapRecord == nullptr || record == nullptr || samples == nullptr ||
        !LapRange(*lapRecord, record->sampleCount, m_measureRuntime[channel].periodMs, &range))
        return TRUE;
    double running = 0.0;
    int64_t k = 0;
    for (int64_t i = range.first; i < range.end; ++i, ++k)
        running = (samples[i] + running * static_cast<double>(k)) / static_cast<double>(k + 1);
    *mean = static_cast<float>(running);
    return TRUE;
}

// ---- distances and times of whole laps

float CDRK::GetDistanceAtLapStart(int lap)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    return record != nullptr ? GetTableDistanceAtTime(record->start) : 0.0f;
}

float CDRK::GetLapDistance(int lap)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    if (record == nullptr)
        return 0.0f;
    const uint64_t end = uint64_t{record->start} + record->duration;
    return GetTableDistanceAtTime(static_cast<uint32_t>(std::min<uint64_t>(end, UINT32_MAX))) -
           GetTableDistanceAtTime(record->start);
}

float CDRK::GetDistanceSinceLapStart(uint32_t time, int lap)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    // Without a distance table the result is 0 rather than the difference of two zeros.
    if (record == nullptr || m_distanceTable.empty())
        return 0.0f;
    const uint64_t at = uint64_t{record->start} + time;
    return GetTableDistanceAtTime(static_cast<uint32_t>(std::min<uint64_t>(at, UINT32_MAX))) -
           GetTableDistanceAtTime(record->start);
}

uint32_t CDRK::ScanTimeAtLapDistance(float distance, int lap)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    const int64_t n = static_cast<int64_t>(m_distanceTable.size());
    if (record == nullptr || n < 2)
        return 0;
    // target is the absolute table distance: the distance at the lap's start plus the requested
    // distance.
    const double target = static_cast<double>(GetTableDistanceAtTime(record->start)) + distance;
    // The scan starts at the entry after the lap's start entry, kept within 1 .. n - 1 so that
    // entry - 1 is always an index of the table.
    int64_t entry = std::clamp<int64_t>(record->start / TABLE_STEP_MS + 1, 1, n - 1);
    // The scan moves one entry per 100 ms of lap duration. It stops at the first entry that
    // reaches target, at the last entry, or at the end of the lap's duration.
    for (int64_t offset = 0; offset < record->duration && entry < n - 1 && m_distanceTable[entry] < target;
         offset += TABLE_STEP_MS)
        ++entry;
    const double time = TimeInTableInterval(m_distanceTable, static_cast<int>(entry - 1), static_cast<int>(entry), target) -
                        static_cast<double>(record->start);
    // A time before the lap's start is clamped to 0.
    return static_cast<uint32_t>(std::clamp(time, 0.0, static_cast<double>(UINT32_MAX)));
}

float CDRK::GetLapTimeAtDistanceScaled(float distance, int lap, float limit)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    if (record == nullptr || m_distanceTable.empty() || record->duration == 0)
        return 0.0f;
    // The distance is kept within 0 .. limit before the scan.
    distance = std::min(std::max(distance, 0.0f), limit);
    const double scanned = ScanTimeAtLapDistance(distance, lap);
    // The scanned time is rescaled by time2 / duration. For example, duration 60000 and time2
    // 59000 turn 30000 into 29500.
    return static_cast<float>(scanned * record->time2 / record->duration);
}

float CDRK::GetLapTimeBetweenDistances(float from, float to, int lap)
{
    // Both ends use m_referenceLapLength as their limit, so a distance past it counts as that
    // length.
    return GetLapTimeAtDistanceScaled(to, lap, m_referenceLapLength) -
           GetLapTimeAtDistanceScaled(from, lap, m_referenceLapLength);
}

uint32_t CDRK::GetTotalTime()
{
    // The last lap is the last one that has both a lap record and a lap distance record.
    const LAP_DISTANCE* last = GetLapDistanceRecord(std::min<int>(GetLapRecordCount(), m_lapDistances.size()) - 1);
    if (last == nullptr)
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{last->start} + last->duration, UINT32_MAX));
}

float CDRK::GetTotalDistance()
{
    const LAP_DISTANCE* last = GetLapDistanceRecord(std::min<int>(GetLapRecordCount(), m_lapDistances.size()) - 1);
    return last != nullptr ? last->startDistance + last->lapDistance : 0.0f;
}

// ---- test date

BOOL CDRK::GetTestDate(CTime* out)
{
    // The buffer is one byte longer than the field and zero-filled, so the text stays terminated
    // even when the field is full.
    char text[sizeof(m_header.testDate) + 1] = {};
    std::memcpy(text, m_header.testDate, sizeof(m_header.testDate));
    TestDateFields f;
    // The fields are read in day-month-year order. sscanf stops at the first mismatch, so the
    // fields after it stay 0.
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &f.day, &f.month, &f.year, &f.hour, &f.minute, &f.second);
    // Two-digit years pivot at 90; a year written with four digits is that year.
    if (f.year < 100)
        f.year += f.year >= 90 ? 1900 : 2000;
    f.year = std::clamp(f.year, 1900, 2100);
    f.month = std::clamp(f.month, 0, 12);
    f.day = std::clamp(f.day, 0, 31);
    f.hour = std::clamp(f.hour, 0, 24);
    f.minute = std::clamp(f.minute, 0, 60);
    f.second = std::clamp(f.second, 0, 60);
    // A month of 0 or an hour of 24 names no time: the date is refused rather than rolled over.
    if (f.month == 0 || f.hour == 24 || out == nullptr)
        return FALSE;
    try {
        *out = CTime(f.year, f.month, f.day, f.hour, f.minute, f.second, -1);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
