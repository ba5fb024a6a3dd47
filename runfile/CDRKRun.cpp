// A run of a run file: its laps, records, distance and predicted-speed arrays, time-slip values
// and the channels computed over the run's samples.

#include "runfile/CDRKRun.h"

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKTratti.h"
#include "runfile/StoredText.h"

#include <algorithm>
#include <new>

namespace {

// Sensor code that PrepareRunComputed looks for among the logged channels. The first logged
// channel with this code is the source of every run-computed channel.
constexpr uint16_t SENSOR_CODE_RUN_SOURCE = 77;
// File type for which the constructor calls FillTenThousandthsFromMilliseconds on the run record.
constexpr int FILE_TYPE_ANALYSIS = 4;
// These fallbacks are used only by ComputeShaftSpeedChannel, each replacing a tooth number or
// wheel circumference of 0 in the run record; ComputeAccelerationChannel has no such fallbacks.
constexpr int MIN_TEETH_DEFAULT = 18;
constexpr int MAX_TEETH_DEFAULT = 80;
constexpr float WHEEL_CIRC_DEFAULT_MM = 1524.0f;
// Reciprocal of standard gravity: multiplying by it turns m/s² into g for the acceleration
// channel.
constexpr double G_PER_METRE_PER_SECOND2 = 0.101973176;
// One sixtieth, which turns a per-minute rate into a per-second one in the acceleration factor.
constexpr double MINUTES_PER_SECOND = 0.016666668;

// Fills the vector with count copies of value. If the allocation throws std::bad_alloc, the vector
// is emptied and its memory released, so the caller gets false and an empty vector instead of an
// exception.
template <typename T>
bool TryAssign(std::vector<T>& vector, size_t count, T value)
{
    try {
        vector.assign(count, value);
        return true;
    } catch (const std::bad_alloc&) {
        vector.clear();
        vector.shrink_to_fit();
        return false;
    }
}

} // namespace

// The run's laps are the range the run file reports for the record's run id. With no record or no
// such range, both ends fall back to lap 0, so the run has one lap. Start and duration span from
// the first lap's start to the last lap's end: a first lap starting at 5000 ms and a last lap
// starting at 9000 ms lasting 3000 ms give start 5000 and duration 7000.
CDRKRun::CDRKRun(CDRK* owner, int fileType, int raceLength, int runIndex) :
    m_owner(owner),
    m_raceLength(raceLength),
    m_fileType(fileType),
    m_runIndex(runIndex)
{
    DRK_RUN* record = GetRecord();
    int first = 0;
    int last = 0;
    if (record == nullptr || !m_owner->GetRunLapRange(record->runId, FALSE, &first, &last)) {
        first = 0;
        last = 0;
    }
    m_firstLap = static_cast<uint16_t>(first);
    m_lastLap = static_cast<uint16_t>(last);
    m_lapCount = static_cast<uint16_t>(last - first + 1);
    const DRK_LAP* firstLap = m_owner->GetLapRecord(first);
    const DRK_LAP* lastLap = m_owner->GetLapRecord(last);
    if (firstLap != nullptr && lastLap != nullptr) {
        m_start = firstLap->start;
        // Summed in 64 bits so a start near the top of the 32-bit range cannot wrap. The duration
        // is 0 when the end is not after the start, and is capped at UINT32_MAX.
        const uint64_t end = uint64_t{lastLap->start} + lastLap->duration;
        m_duration = end > m_start ? static_cast<uint32_t>(std::min<uint64_t>(end - m_start, UINT32_MAX)) : 0;
    }
    // Segments are created for every run, so Segment only has to check that some exist.
    m_segments = std::make_unique<CDRKTratti>(m_owner, m_fileType);
    if (m_fileType == FILE_TYPE_ANALYSIS && record != nullptr)
        FillTenThousandthsFromMilliseconds(*record);
    const DRK_RUN_SUMMARY* summary = GetSummary();
    // A run starts open only when its summary names a nonzero best-lap index.
    m_open = summary != nullptr && summary->bestLapIndex != 0;
}

CDRKRun::~CDRKRun() = default;

DRK_RUN* CDRKRun::GetRecord() const { return m_owner->GetRunRecord(m_runIndex); }

DRK_RUN_SUMMARY* CDRKRun::GetSummary() const { return m_owner->GetRunSummary(m_runIndex); }

// ---- segments

CDRKTratto* CDRKRun::Segment(int n) const
{
    // n is cast to 16 bits before the wrap, so -1 becomes 65535 and then, taken modulo the count,
    // names a valid segment.
    if (m_segments == nullptr || m_segments->GetCount() == 0)
        return nullptr;
    return m_segments->GetAtWrapped(static_cast<uint16_t>(n));
}

// The run's windows are given from the start of its first lap, as its traces are drawn; its
// segments count from the start of the file, where their channels read the values at the cursor.
uint32_t CDRKRun::GetWindowStartTime(int n) const
{
    const CDRKTratto* segment = Segment(n);
    if (segment == nullptr)
        return 0;
    // Converts the window's fractional start into file time, then into run time. Segment start
    // 10000 ms, duration 4000 ms and window start 0.25 give 11000 ms in the file, which is 3000 ms
    // from a run starting at 8000. A window at or before the run start gives 0.
    const uint32_t inFile = segment->GetStart() +
                            static_cast<uint32_t>(static_cast<float>(segment->GetDuration()) * segment->GetWindowStart());
    return inFile > m_start ? inFile - m_start : 0;
}

uint32_t CDRKRun::GetWindowLength(int n) const
{
    const CDRKTratto* segment = Segment(n);
    if (segment == nullptr)
        return 0;
    // A length needs no offset: a window from 0.25 to 0.75 of a 4000 ms segment is 2000 ms,
    // truncated toward zero.
    return static_cast<uint32_t>((segment->GetWindowEnd() - segment->GetWindowStart()) *
                                 static_cast<float>(segment->GetDuration()));
}

void CDRKRun::SetSegmentStart(uint32_t ms, int n)
{
    // The run-relative time becomes file time, because segments count from the start of the file.
    // The sum is widened and capped at UINT32_MAX.
    const uint32_t inFile = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{ms} + m_start, UINT32_MAX));
    if (CDRKTratto* segment = Segment(n))
        segment->SetStart(&inFile);
}

void CDRKRun::SetSegmentDuration(uint32_t ms, int n)
{
    if (CDRKTratto* segment = Segment(n))
        segment->SetDuration(&ms);
}

float CDRKRun::GetCursorFraction(int n) const
{
    const CDRKTratto* segment = Segment(n);
    return segment != nullptr ? segment->GetCursor() : 0.0f;
}

void CDRKRun::SetCursorFraction(float f, int n)
{
    if (CDRKTratto* segment = Segment(n))
        segment->SetFraction(f);
}

void CDRKRun::MoveCursorForward(uint32_t ms, int n)
{
    if (CDRKTratto* segment = Segment(n))
        segment->MoveCursorForward(ms);
}

void CDRKRun::MoveCursorBack(uint32_t ms, int n)
{
    if (CDRKTratto* segment = Segment(n))
        segment->MoveCursorBack(ms);
}

void CDRKRun::RebuildSegmentChannels()
{
    if (m_segments != nullptr)
        m_segments->RebuildChannels();
}

int CDRKRun::FindMeasure(const CString& name) const { return m_owner->FindMeasure(name); }

// Copies the run file's unit text into out and returns out, so the call can be used inline.
CString* CDRKRun::GetMeasureUnitText(CString* out, int index) const
{
    *out = m_owner->GetMeasureUnitText(index);
    return out;
}

const char* CDRKRun::GetDescriptionText() const { return m_owner->GetDescription().testName; }

bool CDRKRun::HasEtPrediction() const
{
    const DRK_RUN* record = GetRecord();
    // Only the value 1 counts as present. RunSection clears the flag to 0, and PredictSectionEt
    // sets it to 1 when the prediction ends before the finish mark.
    return record != nullptr && record->etPredictionPresent == 1;
}

// ---- distance and predicted speed

float CDRKRun::GetDistanceAtTime(uint32_t t) const
{
    // Linear interpolation between distances spaced m_distancePeriod ms apart. With period 10 and
    // distances {0, 5, 12}: t 15 gives k 1 and 5 + 5·7/10 = 8.5; t 25 gives k 2, the last entry,
    // so 12 is returned.
    if (m_distance.empty() || m_distancePeriod <= 0.0f)
        return 0.0f;
    // The index uses the period truncated to whole ms, while the interpolation divides by the
    // float period. A period below 1 ms truncates to 0 and gives 0.
    const uint32_t period = static_cast<uint32_t>(m_distancePeriod);
    if (period == 0)
        return 0.0f;
    const size_t k = t / period;
    if (k + 1 >= m_distance.size())
        return m_distance.back();
    const float step = m_distance[k + 1] - m_distance[k];
    return m_distance[k] + static_cast<float>(t - period * k) * step / m_distancePeriod;
}

float CDRKRun::GetPredictedSpeedAtTime(uint32_t t) const
{
    const DRK_RUN* record = GetRecord();
    if (record == nullptr || m_predictedSpeed.empty() || m_distancePeriod <= 0.0f)
        return 0.0f;
    // The predicted finish is the predicted ET counted from the record's run start; past it there
    // is no predicted speed.
    if (int64_t{record->predictedEt} + record->runStartTime < int64_t{t})
        return 0.0f;
    const uint32_t period = static_cast<uint32_t>(m_distancePeriod);
    if (period == 0)
        return 0.0f;
    // The array covers the whole speed channel, so it is indexed from the start of the file.
    const uint64_t k = m_start / period + t / period;
    if (k + 1 >= m_predictedSpeed.size())
        return 0.0f;
    const int64_t intoStep = int64_t{t} + m_start - int64_t(period * k);
    return m_predictedSpeed[k] + static_cast<float>(intoStep) * (m_predictedSpeed[k + 1] - m_predictedSpeed[k]) /
                                     m_distancePeriod;
}

int CDRKRun::GetMeasureAtTimeSlipMarks(int channel, float* cleared, float* atStart, float* at60ft, float* at330ft,
                                       float* at660ft, float* at1000ft, float* at1320ft)
{
    float* marks[] = {at60ft, at330ft, at660ft, at1000ft, at1320ft};
    // Every output is zeroed first, so each early return leaves 0 in all of them. cleared is only
    // ever zeroed, and it and atStart must be non-null for any value to be read.
    for (float* output : {cleared, atStart, at60ft, at330ft, at660ft, at1000ft, at1320ft}) {
        if (output != nullptr)
            *output = 0.0f;
    }
    const DRK_RUN* record = GetRecord();
    if (record == nullptr || m_distance.empty() || cleared == nullptr || atStart == nullptr)
        return 0;
    const int32_t markTimes[] = {record->time0060, record->time0330, record->time0660, record->time1000,
                                 record->time1320};
    for (size_t i = 0; i < std::size(marks); ++i) {
        // Only requested marks need a time; a mark whose output is null may have time 0 in the
        // record.
        if (marks[i] != nullptr && markTimes[i] == 0)
            return 0;
    }
    int lap = -1;
    // Only the first lap carrying the run id is asked for, and it is passed to every value lookup.
    if (!m_owner->GetRunLapRange(record->runId, FALSE, &lap, nullptr))
        return 0;
    // Mark times are added to the run start: a run start of 1200 ms and a 60-ft time of 900 ms
    // read the channel at 2100 ms.
    const uint32_t start = static_cast<uint32_t>(record->runStartTime);
    *atStart = m_owner->GetValueAtTime(channel, lap, start);
    for (size_t i = 0; i < std::size(marks); ++i) {
        if (marks[i] != nullptr)
            *marks[i] = m_owner->GetValueAtTime(channel, lap, start + static_cast<uint32_t>(markTimes[i]));
    }
    return 1;
}

bool CDRKRun::AllocDistance(uint32_t count, float period)
{
    // Freeing first means a refusal or a failed allocation leaves both arrays empty and the period
    // back at its default.
    FreeDistance();
    // A single distance cannot be interpolated, and a zero period would be divided by, so both are
    // refused.
    if (count <= 1 || period == 0.0f)
        return false;
    // The work array is sized like the distance array because the integrations build distances
    // there and then copy them over.
    if (!TryAssign(m_distance, count, 0.0f) || !TryAssign(m_work, count, 0.0f)) {
        FreeDistance();
        return false;
    }
    m_distancePeriod = period;
    return true;
}

void CDRKRun::FreeDistance()
{
    m_distance.clear();
    m_distance.shrink_to_fit();
    m_work.clear();
    m_work.shrink_to_fit();
    // Same default as the member initializer, so a freed run reads like a new one.
    m_distancePeriod = 1000.0f;
}

bool CDRKRun::AllocPredictedSpeed(uint32_t count)
{
    FreePredictedSpeed();
    // A count of 0 succeeds with an empty array, for which GetPredictedSpeedAtTime returns 0.
    return TryAssign(m_predictedSpeed, count, 0.0f);
}

void CDRKRun::FreePredictedSpeed()
{
    m_predictedSpeed.clear();
    m_predictedSpeed.shrink_to_fit();
}

// ---- run-computed channels

namespace {

// The run's samples of a run-computed channel and of its source, at the same sample indices.
struct RunComputedSamples
{
    // Points into the output channel's samples and is written from index first on.
    float* out = nullptr;
    // Source samples, read at the same indices as out.
    const float* in = nullptr;
    const DRK_MEASURE* source = nullptr;
    int16_t period = 0;          // of the output channel
    uint32_t first = 0;
    uint32_t count = 0;          // cut to the samples both channels hold
};

// The source is the first logged channel of sensor code 77; false when there is none, it has no
// samples, the output channel does not exist or the run has no record.
bool PrepareRunComputed(CDRK& owner, int channel, uint32_t start, uint32_t duration, RunComputedSamples* s)
{
    if (channel < 0 || channel >= owner.GetMeasureCount())
        return false;
    const int logged = owner.GetLoggedMeasureCount();
    int source = -1;
    // Only logged channels are searched, and the loop stops at the first match.
    for (int c = 0; c < logged && source < 0; ++c) {
        if (owner.GetMeasureRecord(c)->sensorCode == SENSOR_CODE_RUN_SOURCE)
            source = c;
    }
    if (source < 0)
        return false;
    s->source = owner.GetMeasureRecord(source);
    s->in = owner.GetFloatSamples(source);
    s->out = owner.GetFloatSamples(channel);
    if (s->in == nullptr || s->source->sampleCount == 0 || s->out == nullptr)
        return false;
    // The output channel's period alone sets the indices used for both channels.
    s->period = owner.GetMeasureRuntime(channel)->periodMs;
    // A period of 0 or less still counts as success, with count 0, so the callers write nothing.
    if (s->period <= 0)
        return true;
    // With a run start of 8000 ms, duration 2000 ms and period 10, first is 800 and 200 samples
    // are wanted. If the shorter channel holds 900 samples, only 100 are left, so count is 100.
    s->first = start / static_cast<uint32_t>(s->period);
    const uint32_t available = std::min(owner.GetMeasureRecord(channel)->sampleCount, s->source->sampleCount);
    const uint32_t wanted = duration / static_cast<uint32_t>(s->period);
    s->count = s->first < available ? std::min(wanted, available - s->first) : 0;
    return true;
}

} // namespace

bool CDRKRun::ComputeScaledChannel(int channel)
{
    RunComputedSamples s;
    if (!PrepareRunComputed(*m_owner, channel, m_start, m_duration, &s))
        return false;
    // A divisor of 0 gives 0 samples rather than infinities.
    const float divisor = s.source->params[0];
    // Samples outside the run's range keep their values.
    for (uint32_t k = s.first; k < s.first + s.count; ++k)
        s.out[k] = divisor != 0.0f ? s.in[k] / divisor : 0.0f;
    return true;
}

bool CDRKRun::ComputeShaftSpeedChannel(int channel)
{
    RunComputedSamples s;
    const DRK_RUN* record = GetRecord();
    if (record == nullptr || !PrepareRunComputed(*m_owner, channel, m_start, m_duration, &s))
        return false;
    // A tooth number of 0 is replaced independently at each end: drive 0 and driven 40 give a
    // smaller of 18 and a larger of 40.
    int minT = std::min(int32_t{record->driveNumber}, int32_t{record->drivenNumber});
    int maxT = std::max(int32_t{record->driveNumber}, int32_t{record->drivenNumber});
    if (minT == 0)
        minT = MIN_TEETH_DEFAULT;
    if (maxT == 0)
        maxT = MAX_TEETH_DEFAULT;
    const float wheel = record->wheelCirc == 0.0f ? WHEEL_CIRC_DEFAULT_MM : record->wheelCirc;
    // The circumference is truncated to whole units before use.
    const int w = static_cast<int>(wheel);
    const float u = theApp.m_unitSystem.m_metresPerSecondPerSpeedUnit;
    for (uint32_t k = s.first; k < s.first + s.count; ++k) {
        // Wheel 1524, source 1000, teeth 18 and 80 and u 1 give 1524·(1000/60000·18) = 457.2, then
        // 457.2/80 = 5.715 in speed units. A u of 0 writes 0.
        const float wheelSpeed = static_cast<float>(w) * (s.in[k] / 60000.0f * static_cast<float>(minT));
        s.out[k] = u != 0.0f ? (1.0f / u) * wheelSpeed / static_cast<float>(maxT) : 0.0f;
    }
    return true;
}

bool CDRKRun::ComputeAccelerationChannel(int channel)
{
    RunComputedSamples s;
    const DRK_RUN* record = GetRecord();
    if (record == nullptr || !PrepareRunComputed(*m_owner, channel, m_start, m_duration, &s))
        return false;
    // Returning here keeps the write of out[first] from landing past the samples when the run
    // holds none.
    if (s.count == 0)
        return true;
    const int minT = std::min(int32_t{record->driveNumber}, int32_t{record->drivenNumber});
    const int maxT = std::max(int32_t{record->driveNumber}, int32_t{record->drivenNumber});
    const int w = static_cast<int>(record->wheelCirc);
    // Without teeth on the larger gear there is no ratio: the channel holds 0.
    const double denominator = static_cast<double>(s.period) * maxT;
    // With period 10, wheel 1524 and teeth 18 and 80: 1524·18/60 = 457.2, times 0.101973 is 46.62,
    // and over 800 that gives f ≈ 0.0583, so a rise of 10 between two source samples gives 0.583.
    // A tooth or wheel value of 0 makes f 0.
    const double f = denominator != 0.0 ? w * (minT * MINUTES_PER_SECOND) * G_PER_METRE_PER_SECOND2 / denominator : 0.0;
    // The first sample has no predecessor in the run, so it is 0.
    s.out[s.first] = 0.0f;
    for (uint32_t k = s.first + 1; k < s.first + s.count; ++k)
        s.out[k] = static_cast<float>(f * (s.in[k] - s.in[k - 1]));
    // Smooths only the run's range, after the differences are taken.
    m_owner->MovingAverage(s.out + s.first, s.count, 1);
    return true;
}

void CDRKRun::SetShiftTime(int32_t milliseconds, int32_t tenThousandths)
{
    // Both units are written as given, with no check that they agree; without a record nothing is
    // written.
    if (DRK_RUN* record = GetRecord()) {
        record->shiftRpmTime = milliseconds;
        record->timeNewShiftRpmTime = tenThousandths;
    }
}

void CDRKRun::SetOneToOneTime(int32_t milliseconds, int32_t tenThousandths)
{
    if (DRK_RUN* record = GetRecord()) {
        record->rpm121Time = milliseconds;
        record->timeNewRpm121Time = tenThousandths;
    }
}

// ---- ET reference

BOOL CDRKRun::SaveAsEtReference(int raceDistance)
{
    const DRK_RUN* record = GetRecord();
    const int speed = m_owner->GetSpeedMeasureIndex();
    const float* samples = m_owner->GetFloatSamples(speed);
    const DRK_MEASURE* speedRecord = m_owner->GetMeasureRecord(speed);
    // The distance array must exist, so ComputePerformance has to run first.
    if (record == nullptr || samples == nullptr || speedRecord == nullptr || m_distance.empty())
        return FALSE;
    const int16_t period = m_owner->GetMeasureRuntime(speed)->periodMs;
    if (period <= 0)
        return FALSE;
    uint64_t lapsTime = 0;
    // Sums the durations of the laps from the first lap of the run's range up to, but not
    // including, its last lap.
    for (int lap = m_firstLap; lap < m_lastLap; ++lap) {
        if (const DRK_LAP* lapRecord = m_owner->GetLapRecord(lap))
            lapsTime += lapRecord->duration;
    }
    // The run's first speed sample in the file; a run starting past the channel's end saves
    // nothing.
    const uint32_t first = m_start / static_cast<uint32_t>(period);
    if (first >= speedRecord->sampleCount)
        return FALSE;
    // Never more than the run's distances or the speed samples from the run's first one on.
    const uint64_t count = std::min<uint64_t>({lapsTime / static_cast<uint64_t>(period), m_distance.size(),
                                               uint64_t{speedRecord->sampleCount} - first});
    // Distances start at the run's first lap and speeds at the matching file sample, so row k of
    // both belongs to the same instant.
    return m_etPrediction.SaveRunAsReference(m_distance.data(), samples + first, static_cast<unsigned>(count),
                                             raceDistance, StoredTextToString(record->runName),
                                             StoredTextToString(m_owner->GetDescription().testName));
}
