// A run's performance: the distance at every speed sample calibrated so that it passes the
// time-slip marks at their distances, the ET prediction of the race, the engine figures at launch
// and over the race, the shift and 1:1 points, the car reaction time and the detected run start.

#include "runfile/CDRKRun.h"

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "channels/CPolyFit.h"
#include "runfile/CDRK.h"
#include "runfile/StoredText.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

namespace {

// Miles per hour to feet per second. With P ms per sample, P·v·1.466667/1000 is the number of feet
// covered in one sample at v mph.
constexpr double FEET_PER_SECOND_PER_MPH = 1.466667;
// The distance at a mark may pass its target by at most this much.
constexpr double SECTION_TOLERANCE = 0.01;
// The correction aims at the middle of the accepted band, which runs from the target to the target
// plus 0.01.
constexpr double SECTION_AIM = 0.005;
// Upper bound on calibration passes; after this many, the section ends wherever its distance
// stands.
constexpr int SECTION_PASSES = 202;
// Lowest speed, in m/s, counted by IntegrateWithoutRace, so the distance grows at least this much
// per second even when standing still.
constexpr float CREEP_SPEED = 0.001f;
// ComputeShiftPoint stops looking for the rpm peak once the distance passes this value.
constexpr float SHIFT_DISTANCE_LIMIT = 100.0f;
// Launch figures are averaged over the window from 1000 ms to 300 ms before the run start.
constexpr int64_t LAUNCH_FROM_MS = 1000;
constexpr int64_t LAUNCH_TO_MS = 300;
// The car reaction fits rpm over the 500 ms before the run start.
constexpr int64_t REACTION_WINDOW_MS = 500;
// The prediction engine leaves its output alone when it cannot predict.
constexpr int NO_PREDICTION = INT_MIN;

// Device model codes for which DetectStart reads the speed channel against SPEED_START_THRESHOLD.
constexpr uint32_t MODELS_STARTING_ON_SPEED[] = {18, 59, 60, 70, 317, 318};
// Device model codes for which DetectStart reads channel 2 against CHANNEL_2_START_THRESHOLD.
constexpr uint32_t MODELS_STARTING_ON_CHANNEL_2[] = {48, 56};
constexpr float SPEED_START_THRESHOLD = 40.0f;
constexpr float CHANNEL_2_START_THRESHOLD = 4000.0f;

// Linear search of a fixed list.
template <size_t N>
bool Contains(const uint32_t (&list)[N], uint32_t value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

} // namespace

// One calibrated stretch between two time-slip marks.
struct CDRKRun::Section
{
    double target;       // distance of the mark, feet
    // A larger divisor gives a smaller step: at 600, a distance 1.2 ft past the aim lowers the
    // factor by 0.002.
    double divisor;      // correction divisor of the factor
    int32_t markEnd;     // ms from the run start
    // Time of the previous mark; a later section spans markEnd/P − markPrevious/P samples.
    int32_t markPrevious;
    bool first;          // the 60-ft section counts one sample more
    int etRace;          // race distance handed to the ET prediction; 0 for none
    int32_t baseMark;    // the predicted ET counts from this mark
    int32_t finishMark;  // a prediction below this mark is kept
};

// What the steps of one computation share.
struct CDRKRun::PerformanceContext
{
    DRK_RUN* record = nullptr;
    int speedChannel = -1;
    int64_t period = 0;          // of the speed channel, ms
    uint32_t firstSample = 0;    // the run's first speed sample
    std::vector<float> speeds;   // speed samples from the run's first one on, 0 past the channel
    int64_t runStart = 0;        // s: ms from the start of the run's first lap
    int lap0 = -1;
    int64_t lapStart = 0;        // L: start of lap0 in the file
    int64_t lapsTime = 0;        // T: summed durations of the laps of the run id
    size_t current = 0;          // index the next section starts from
    float factor = 1.0f;         // factor of the last section run
};

// Every logged channel is checked, so the last one whose name equals any of the names wins; the
// order of the names has no effect.
int CDRKRun::FindLoggedChannel(std::initializer_list<const char*> names) const
{
    int found = -1;
    const int logged = m_owner->GetLoggedMeasureCount();
    for (int c = 0; c < logged; ++c) {
        const DRK_MEASURE* record = m_owner->GetMeasureRecord(c);
        const CString name = StoredTextToString(record->name);
        for (const char* wanted : names) {
            if (name == wanted)
                found = c;
        }
    }
    return found;
}

void CDRKRun::ComputePerformance()
{
    // Without a valid speed channel no distances are computed, and the old arrays stay.
    const int speed = m_owner->GetSpeedMeasureIndex();
    if (speed < 0 || speed >= m_owner->GetMeasureCount())
        return;
    // Without a race length the speed is simply integrated; with one, the distance is calibrated
    // to the time-slip marks.
    if (m_raceLength == RACE_LENGTH_NONE)
        IntegrateWithoutRace(speed);
    else
        IntegrateForRace(speed);
}

void CDRKRun::IntegrateWithoutRace(int speedChannel)
{
    const DRK_MEASURE_RT* runtime = m_owner->GetMeasureRuntime(speedChannel);
    const float* samples = m_owner->GetFloatSamples(speedChannel);
    const uint32_t sampleCount = m_owner->GetMeasureRecord(speedChannel)->sampleCount;
    const int64_t period = runtime->periodMs;
    const int64_t frequency = runtime->frequencyHz;
    // The period sets the indices and the frequency sets the time step, so both must be positive.
    if (period <= 0 || frequency <= 0)
        return;
    const uint64_t first = m_start / period;
    // Start 8005 ms, duration 2000 ms and period 10 give samples 800 to 1000, so 200 distances. A
    // run shorter than two periods is refused by AllocDistance.
    const uint64_t end = (uint64_t{m_start} + m_duration) / period;
    if (!AllocDistance(static_cast<uint32_t>(end - first), static_cast<float>(period)))
        return;
    const UnitSystem& units = theApp.m_unitSystem;
    const float toMetresPerSecond = units.m_metresPerSecondPerSpeedUnit;
    const float lengthPerMetre = units.m_lengthUnitsPerMetre;
    double sum = 0.0;
    // Entry 0 stays 0, and entry k holds the distance after samples first to first + k − 1. At 20
    // m/s and 100 Hz each sample adds 0.2 m, so entry 10 is 2 m before the length-unit conversion.
    for (size_t k = 1; k < m_work.size(); ++k) {
        const uint64_t index = first + k - 1;
        const float v = samples != nullptr && index < sampleCount ? samples[index] : 0.0f;
        sum += std::max(toMetresPerSecond * v, CREEP_SPEED) / static_cast<double>(frequency);
        m_work[k] = static_cast<float>(lengthPerMetre * sum);
    }
    m_distance = m_work;
}

void CDRKRun::IntegrateForRace(int speedChannel)
{
    DRK_RUN* record = GetRecord();
    if (record == nullptr)
        return;
    PerformanceContext context;
    context.record = record;
    context.speedChannel = speedChannel;
    context.period = m_owner->GetMeasureRuntime(speedChannel)->periodMs;
    const float* samples = m_owner->GetFloatSamples(speedChannel);
    const uint32_t sampleCount = m_owner->GetMeasureRecord(speedChannel)->sampleCount;
    if (context.period <= 0)
        return;
    const int64_t P = context.period;
    context.firstSample = static_cast<uint32_t>(m_start / P);
    const uint64_t end = (uint64_t{m_start} + m_duration) / P;
    if (!AllocDistance(static_cast<uint32_t>(end - context.firstSample), static_cast<float>(P)))
        return;
    // Sized to the whole speed channel, because PredictSectionEt copies the run's rows in at its
    // first sample. A failed allocation leaves the array empty, and that copy is then skipped.
    AllocPredictedSpeed(sampleCount);

    const size_t length = m_work.size();
    // The run's speeds are copied so later steps read 0 past the channel's end.
    context.speeds.assign(length, 0.0f);
    for (size_t j = 0; j < length && samples != nullptr; ++j) {
        if (context.firstSample + j < sampleCount)
            context.speeds[j] = samples[context.firstSample + j];
    }

    const int laps = m_owner->GetLapRecordCount();
    // lap0 is the first lap with the run id, and lapsTime sums every lap with that id, wherever it
    // lies.
    for (int lap = 0; lap < laps; ++lap) {
        const DRK_LAP* lapRecord = m_owner->GetLapRecord(lap);
        if (lapRecord->runId != record->runId)
            continue;
        if (context.lap0 < 0)
            context.lap0 = lap;
        context.lapsTime += lapRecord->duration;
    }
    if (context.lap0 >= 0)
        context.lapStart = m_owner->GetLapRecord(context.lap0)->start;
    context.runStart = record->runStartTime;
    // N is how many samples the run's laps cover. The first calibrated sample is the one after the
    // run start, as long as that lies inside them: a run start of 1234 ms at period 10 gives
    // sample 123, then 124.
    const int64_t N = context.lapsTime / P;
    int64_t m = context.runStart / P;
    if (m < N)
        ++m;
    context.current = static_cast<size_t>(std::clamp<int64_t>(m, 0, static_cast<int64_t>(length)));
    // Distance is 0 up to the run start.
    std::fill(m_work.begin(), m_work.begin() + static_cast<ptrdiff_t>(context.current), 0.0f);

    const int64_t s = context.runStart;
    // A run start of 800 gives a launch window of 0 to 500 ms; a start of 300 or less gives an
    // empty window and no launch figures.
    ComputeEngineFigures(context, s > LAUNCH_FROM_MS ? s - LAUNCH_FROM_MS : 0, s > LAUNCH_TO_MS ? s - LAUNCH_TO_MS : 0, true);

    const int32_t m60 = record->time0060;
    const int32_t m330 = record->time0330;
    const int32_t m660 = record->time0660;
    const int32_t m1000 = record->time1000;
    const int32_t m1320 = record->time1320;
    // A section runs only when its mark and the previous mark are both recorded and differ, so a
    // missing mark also skips the section after it.
    const auto differ = [](int32_t a, int32_t b) { return a != 0 && b != 0 && a != b; };
    int race = m_raceLength;
    // Race lengths outside the known range are handled as an eighth mile.
    if (race < RACE_LENGTH_EIGHTH_MILE || race > RACE_LENGTH_150_METRES)
        race = RACE_LENGTH_EIGHTH_MILE;

    if (m60 != 0)
        context.factor = RunSection(context, {60, 600, m60, 0, true, 0, 0, 0});
    switch (race) {
    case RACE_LENGTH_EIGHTH_MILE:
    case RACE_LENGTH_QUARTER_MILE:
    case RACE_LENGTH_330_FEET:
        if (differ(m330, m60))
            context.factor = RunSection(context, {330, 2700, m330, m60, false,
                                                  race == RACE_LENGTH_330_FEET ? 330 : 0, m60, m330});
        if (differ(m660, m330))
            context.factor = RunSection(context, {660, 3300, m660, m330, false,
                                                  race == RACE_LENGTH_EIGHTH_MILE ? 660 : 0, m60, m660});
        if (differ(m1000, m660))
            context.factor = RunSection(context, {1000, 3400, m1000, m660, false, 0, 0, 0});
        if (differ(m1320, m1000))
            context.factor = RunSection(context, {1320, 3200, m1320, m1000, false,
                                                  race == RACE_LENGTH_QUARTER_MILE ? 1320 : 0, m660, m1320});
        break;
    case RACE_LENGTH_500_FEET:
        if (differ(m660, m60))
            context.factor = RunSection(context, {500, 4400, m660, m60, false, 500, m60, m660});
        break;
    default:
        // The 150-m race keeps its target in metres over distances integrated in feet.
        if (differ(m660, m60))
            context.factor = RunSection(context, {150, 4400, m660, m60, false, 150, m60, m660});
        break;
    }

    // Samples after the last section, up to the end of the run's laps, use the last factor: at 60
    // mph, factor 0.98 and period 10, each sample adds 0.8624 ft.
    const size_t remainingEnd = static_cast<size_t>(std::clamp<int64_t>(N, 0, static_cast<int64_t>(length)));
    for (size_t j = std::max<size_t>(context.current, 1); j < remainingEnd; ++j)
        m_work[j] = static_cast<float>(m_work[j - 1] + P * (context.factor * context.speeds[j - 1] *
                                                             FEET_PER_SECOND_PER_MPH) / 1000.0);
    m_distance = m_work;

    // Maxima cover the span from the run start to the race's finish mark. The shift and 1:1 points
    // are computed, overwriting earlier values, only for the eighth-mile and 330-ft races.
    switch (race) {
    case RACE_LENGTH_EIGHTH_MILE:
        ComputeEngineFigures(context, s, s + m660, false);
        ComputeShiftPoint(context, s, s + m660, true);
        ComputeOneToOnePoint(context, s, s + m660, true);
        break;
    case RACE_LENGTH_QUARTER_MILE:
        ComputeEngineFigures(context, s, s + m1320, false);
        break;
    case RACE_LENGTH_330_FEET:
        ComputeEngineFigures(context, s, s + m330, false);
        ComputeShiftPoint(context, s, s + m330, true);
        ComputeOneToOnePoint(context, s, s + m330, true);
        break;
    default:
        ComputeEngineFigures(context, s, s + m660, false);
        break;
    }
    // Both read the run start held on entry. DetectStart may change the record's run start only
    // afterwards, and the distances above do not follow that change until the next computation.
    ComputeCarReaction(context);
    DetectStart();
}

float CDRKRun::RunSection(PerformanceContext& context, const Section& section)
{
    DRK_RUN* record = context.record;
    const int64_t P = context.period;
    const size_t i0 = context.current;
    // With period 10, a 60-ft mark at 1005 ms gives 101 samples, and a 330-ft mark at 4005 ms
    // after it gives 400 − 100 = 300.
    int64_t n = section.first ? section.markEnd / P + 1 : section.markEnd / P - section.markPrevious / P;
    // The section ends at the end of the work array at the latest.
    n = std::min<int64_t>(n, static_cast<int64_t>(m_work.size()) - static_cast<int64_t>(i0));
    const int64_t e = static_cast<int64_t>(i0) + n;
    // A section without samples, or too early to interpolate its mark, has nothing to calibrate.
    if (n <= 0 || e < 2)
        return context.factor;
    // An ET section resets the prediction to absent and starts its top speed from the section's
    // first sample.
    if (section.etRace != 0) {
        record->etPredictionPresent = 0;
        record->etMaxSpeed = context.speeds[i0];
    }
    // markTime counts from the run's first lap, like the sample times P·j. Run start 0, mark 1005
    // ms and period 10 end the section at e = 102 and place the mark halfway between entries 100
    // and 101.
    const double markTime = static_cast<double>(section.markEnd) + static_cast<double>(context.runStart);
    double k = 1.0;
    for (int pass = 0; pass < SECTION_PASSES; ++pass) {
        // Each pass re-integrates the whole section from the distance the previous section left,
        // so only this section changes.
        for (int64_t j = std::max<int64_t>(static_cast<int64_t>(i0), 1); j < e; ++j) {
            m_work[j] = static_cast<float>(m_work[j - 1] + P * (k * context.speeds[j - 1] * FEET_PER_SECOND_PER_MPH) /
                                                               1000.0);
            if (section.etRace != 0)
                record->etMaxSpeed = std::max(float{record->etMaxSpeed}, context.speeds[j]);
        }
        const double d = m_work[e - 2] + (m_work[e - 1] - m_work[e - 2]) * (markTime - double(P * (e - 2))) / double(P);
        const double over = d - section.target;
        if (over >= 0.0 && over <= SECTION_TOLERANCE)
            break;
        // With target 60, divisor 600 and d 61.2, the factor drops by (61.2 − 60.005)/600 ≈ 0.002.
        k -= (d - (section.target + SECTION_AIM)) / section.divisor;
    }
    // The next section starts here whether or not this one converged.
    context.current = static_cast<size_t>(e);
    if (section.etRace != 0)
        PredictSectionEt(context, section, static_cast<size_t>(e));
    // The caller stores this factor, and it integrates the samples after the last section.
    return static_cast<float>(k);
}

void CDRKRun::PredictSectionEt(PerformanceContext& context, const Section& section, size_t end)
{
    DRK_RUN* record = context.record;
    const size_t first = context.firstSample;
    // The predicted speeds cover the whole speed channel: the run's rows go in from its first sample.
    std::vector<float> predicted(end, 0.0f);
    int elapsed = NO_PREDICTION;
    // The engine gets the run's distances and speeds from its first sample to the section end, the
    // race distance and the sample period.
    m_etPrediction.PredictEt(m_work.data(), context.speeds.data(), static_cast<unsigned>(end), section.etRace,
                             static_cast<int>(context.period), predicted.data(), &elapsed);
    // Without a prediction the stored ET stays as it was and the run reports none.
    if (elapsed == NO_PREDICTION)
        return;
    // With first sample 800, section end 500 and 1200 predicted-speed entries, only 400 rows fit.
    if (first < m_predictedSpeed.size()) {
        const size_t room = std::min(end, m_predictedSpeed.size() - first);
        std::copy(predicted.begin(), predicted.begin() + static_cast<ptrdiff_t>(room),
                  m_predictedSpeed.begin() + static_cast<ptrdiff_t>(first));
    }
    // The engine's time counts from the section's base mark, so that mark is added; the sum is
    // clamped into 32 bits.
    const int64_t et = int64_t{elapsed} + section.baseMark;
    record->predictedEt = static_cast<int32_t>(std::clamp<int64_t>(et, INT32_MIN, INT32_MAX));
    // The comparison is unsigned, so a negative ET counts as huge and is not marked present.
    if (static_cast<uint32_t>(record->predictedEt) < static_cast<uint32_t>(section.finishMark))
        record->etPredictionPresent = 1;
}

namespace {

// Index range [from, to) of a channel of period `period` for the window [a, b) ms from lapStart,
// cut to the channel's samples.
struct SampleRange
{
    int64_t from = 0;
    int64_t to = 0;
};

// A window from 200 to 900 ms after a lap starting at 5000 ms, at period 20, gives samples 260 to
// 295. from is kept at 0 or more and to at the sample count or less; from ≥ to means the range is
// empty.
SampleRange RangeOfWindow(int64_t a, int64_t b, int64_t lapStart, int64_t period, uint32_t sampleCount)
{
    SampleRange range;
    if (period <= 0)
        return range;
    range.from = std::max<int64_t>((a + lapStart) / period, 0);
    range.to = std::min<int64_t>((b + lapStart) / period, sampleCount);
    return range;
}

} // namespace

void CDRKRun::ComputeEngineFigures(const PerformanceContext& context, int64_t from, int64_t to, bool launch)
{
    // Launch values are means over the window, written only when it holds samples; maxima are
    // never below 0. Either is written only while its field is 0.
    if (launch && from >= to)
        return;
    DRK_RUN* record = context.record;
    const struct
    {
        int channel;
        size_t offset; // of the field in the packed record, which gives no aligned pointer
    } targets[] = {
        {FindLoggedChannel({"RPM"}), launch ? offsetof(DRK_RUN, launchRpm) : offsetof(DRK_RUN, maxRpm)},
        {FindLoggedChannel({"EGT", "TEMP1"}), launch ? offsetof(DRK_RUN, launchTemp1) : offsetof(DRK_RUN, maxTemp1)},
        {FindLoggedChannel({"CHT", "TEMP2"}), launch ? offsetof(DRK_RUN, launchTemp2) : offsetof(DRK_RUN, maxTemp2)},
    };
    BYTE* bytes = reinterpret_cast<BYTE*>(record);
    for (const auto& target : targets) {
        const float* samples = m_owner->GetFloatSamples(target.channel);
        float value = 0.0f;
        // The field is read by copy. A nonzero value is kept, so repeated computations leave the
        // first result in place.
        std::memcpy(&value, bytes + target.offset, sizeof value);
        if (target.channel < 0 || samples == nullptr || value != 0.0f)
            continue;
        const SampleRange range = RangeOfWindow(from, to, context.lapStart,
                                                m_owner->GetMeasureRuntime(target.channel)->periodMs,
                                                m_owner->GetMeasureRecord(target.channel)->sampleCount);
        if (launch) {
            // An empty window leaves the launch field at 0.
            if (range.from >= range.to)
                continue;
            double sum = 0.0;
            for (int64_t i = range.from; i < range.to; ++i)
                sum += samples[i];
            value = static_cast<float>(sum / static_cast<double>(range.to - range.from));
        } else {
            // Starts at 0, so only positive samples raise it, and an empty window writes 0.
            float largest = 0.0f;
            for (int64_t i = range.from; i < range.to; ++i)
                largest = std::max(largest, samples[i]);
            value = largest;
        }
        std::memcpy(bytes + target.offset, &value, sizeof value);
    }
}

namespace {

// A time from the start of the run's first lap, never before it.
uint32_t RunTime(int64_t t) { return static_cast<uint32_t>(std::clamp<int64_t>(t, 0, UINT32_MAX)); }

} // namespace

void CDRKRun::ComputeShiftPoint(const PerformanceContext& context, int64_t from, int64_t to, bool forced)
{
    DRK_RUN* record = context.record;
    const int rpm = FindLoggedChannel({"RPM"});
    const float* samples = m_owner->GetFloatSamples(rpm);
    if (rpm < 0 || samples == nullptr)
        return;
    // Unforced, a record with both value and distance already set is kept.
    if (!forced && record->shiftRpmValue != 0.0f && record->shiftRpmDistance != 0.0f)
        return;
    const int64_t Q = m_owner->GetMeasureRuntime(rpm)->periodMs;
    const SampleRange range = RangeOfWindow(from, to, context.lapStart, Q, m_owner->GetMeasureRecord(rpm)->sampleCount);
    if (Q <= 0)
        return;
    float largest = 0.0f;
    int64_t position = range.from;
    for (int64_t i = range.from; i < range.to; ++i) {
        if (samples[i] > largest) {
            largest = samples[i];
            position = i;
        }
        // The distance test follows the comparison, so the sample that first crosses the limit can
        // still be the peak.
        if (GetDistanceAtTime(RunTime(i * Q - context.lapStart)) > SHIFT_DISTANCE_LIMIT)
            break;
    }
    // With no positive sample, the window's first sample is used with value 0. Rpm period 20, lap
    // start 5000 and a peak at sample 300 give 1000 ms, stored also as 10000 ten-thousandths.
    const int64_t time = position * Q - context.lapStart;
    record->shiftRpmValue = largest;
    record->shiftRpmDistance = GetDistanceAtTime(RunTime(time));
    record->shiftRpmTime = static_cast<int32_t>(time);
    record->timeNewShiftRpmTime = static_cast<int32_t>(10 * time);
}

void CDRKRun::ComputeOneToOnePoint(const PerformanceContext& context, int64_t from, int64_t to, bool forced)
{
    DRK_RUN* record = context.record;
    const int rpm = FindLoggedChannel({"RPM"});
    const int shaft = FindLoggedChannel({"SHAFT"});
    const float* rpmSamples = m_owner->GetFloatSamples(rpm);
    const float* shaftSamples = m_owner->GetFloatSamples(shaft);
    if (rpm < 0 || shaft < 0 || rpmSamples == nullptr || shaftSamples == nullptr)
        return;
    if (!forced && record->rpm121Value != 0.0f && record->rpm121Distance != 0.0f)
        return;
    const int64_t Qr = m_owner->GetMeasureRuntime(rpm)->periodMs;
    const int64_t Qs = m_owner->GetMeasureRuntime(shaft)->periodMs;
    if (Qr <= 0 || Qs <= 0)
        return;
    const int64_t rpmCount = m_owner->GetMeasureRecord(rpm)->sampleCount;
    const int64_t shaftCount = m_owner->GetMeasureRecord(shaft)->sampleCount;
    // Steps one ms at a time, never before the file start, and takes the first instant where the
    // rpm sample is below the shaft sample.
    for (int64_t t = std::max<int64_t>(from, -context.lapStart); t < to; ++t) {
        // At 1500 ms with lap start 5000, rpm period 20 and shaft period 10, the samples are 325
        // and 650.
        const int64_t r = (t + context.lapStart) / Qr;
        const int64_t h = (t + context.lapStart) / Qs;
        if (r >= rpmCount || h >= shaftCount)
            break;
        if (rpmSamples[r] < shaftSamples[h]) {
            // The value is read through the run file at that run time on lap0, not taken from
            // sample r.
            record->rpm121Value = m_owner->GetValueAtTime(rpm, context.lap0, RunTime(t));
            record->rpm121Distance = GetDistanceAtTime(RunTime(t));
            record->rpm121Time = static_cast<int32_t>(t);
            record->timeNewRpm121Time = static_cast<int32_t>(10 * t);
            return;
        }
    }
    // If no crossing comes before the window ends or a channel runs out, all four fields are
    // cleared, even when they held values.
    record->rpm121Value = 0.0f;
    record->rpm121Distance = 0.0f;
    record->rpm121Time = 0;
    record->timeNewRpm121Time = 0;
}

void CDRKRun::ComputeCarReaction(const PerformanceContext& context)
{
    DRK_RUN* record = context.record;
    const int rpm = FindLoggedChannel({"RPM"});
    const float* samples = m_owner->GetFloatSamples(rpm);
    // Only a zero reaction time is computed, so an existing one is kept.
    if (record->timeCarReaction != 0 || rpm < 0 || samples == nullptr)
        return;
    const int64_t Q = m_owner->GetMeasureRuntime(rpm)->periodMs;
    if (Q <= 0)
        return;
    const int64_t s = context.runStart;
    const int64_t L = context.lapStart;
    // Indices of the rpm samples from 500 ms before the run start to the run start, with the upper
    // end cut to the last sample: start 2000, lap start 5000 and period 10 give 650 to 700.
    const int64_t lo = (L + std::max<int64_t>(s - REACTION_WINDOW_MS, 0)) / Q;
    const int64_t hi = std::min<int64_t>((L + s) / Q, int64_t{m_owner->GetMeasureRecord(rpm)->sampleCount} - 1);
    if (hi < lo)
        return;
    const size_t n = static_cast<size_t>(hi - lo + 1);
    std::vector<double> x(n);
    std::vector<double> y(n);
    for (size_t i = 0; i < n; ++i) {
        // x is in ms from the start of the run's first lap, like the run start.
        x[i] = static_cast<double>((lo + static_cast<int64_t>(i)) * Q - L);
        y[i] = samples[lo + static_cast<int64_t>(i)];
    }
    double c[4] = {0.0, 0.0, 0.0, 0.0};
    std::vector<double> fitted(n);
    std::vector<double> residuals(n);
    std::vector<double> scaled(n);
    bool failed = false;
    // Fits a cubic through those samples; the lambda below reads c with c[0] as the constant term.
    CPolyFit().Fit(x.data(), y.data(), static_cast<int>(n), 3, c, fitted.data(), residuals.data(), scaled.data(),
                   &failed);
    const auto value = [&c](double at) { return c[0] + at * (c[1] + at * (c[2] + at * c[3])); };
    const int64_t xFrom = lo * Q - L;
    const int64_t xTo = hi * Q - L;
    int64_t bottom = 0;
    double lowest = value(static_cast<double>(xFrom));
    // The curve is sampled at every ms of the window, and its lowest point is taken.
    for (int64_t at = xFrom; at <= xTo; ++at) {
        const double v = value(static_cast<double>(at));
        if (v < lowest) {
            lowest = v;
            bottom = at;
        }
    }
    // The reaction is the time from the curve's lowest point to the run start: bottom 1820 and
    // start 2000 give 180 ms, or 1800 ten-thousandths.
    if (bottom < s) {
        record->timeCarReaction = static_cast<int32_t>(s - bottom);
        record->timeNewCarReaction = static_cast<int32_t>(10 * (s - bottom));
    } else {
        record->timeCarReaction = 0;
        record->timeNewCarReaction = 0;
    }
}

// Scans the channel at each sample of the run from the first lap. The start is the time of the
// sample before the last rise from 0, fixed once the channel passes the threshold.
void CDRKRun::DetectStartByChannel(int channel, float threshold)
{
    DRK_RUN* record = GetRecord();
    if (record == nullptr || channel < 0 || channel >= m_owner->GetMeasureCount())
        return;
    const int64_t Q = m_owner->GetMeasureRuntime(channel)->periodMs;
    if (Q <= 0)
        return;
    const int64_t n = m_duration / Q;
    // Cleared first; a channel that never exceeds the threshold, or runs out of samples, leaves 0.
    record->runStartTime = 0;
    bool armed = false;
    for (int64_t i = 1; i < n; ++i) {
        const float* sample = m_owner->GetSamplePointer(channel, m_firstLap, static_cast<uint32_t>(i * Q));
        if (sample == nullptr)
            break;
        const float x = *sample;
        // At period 10, samples of 0 at i 5, 2 at i 6, 0 at i 7 and 5 at i 8 move the start to 40,
        // 50, 60 and 70. A later sample above the threshold then returns with 70.
        if (x > 0.0f && !armed) {
            record->runStartTime = static_cast<int32_t>((i - 1) * Q);
            armed = true;
        }
        if (x == 0.0f) {
            record->runStartTime = static_cast<int32_t>((i - 1) * Q);
            armed = false;
        }
        if (x > threshold)
            return;
    }
    record->runStartTime = 0;
}

void CDRKRun::DetectStartBySpeed()
{
    DRK_RUN* record = GetRecord();
    const int speed = m_owner->GetSpeedMeasureIndex();
    // Runs only while no start is set, so it backs up the model-specific detection.
    if (record == nullptr || record->runStartTime != 0 || speed < 0 || speed >= m_owner->GetMeasureCount())
        return;
    const int64_t Q = m_owner->GetMeasureRuntime(speed)->periodMs;
    if (Q <= 0)
        return;
    for (int64_t i = 1; i < m_duration / Q; ++i) {
        const float* sample = m_owner->GetSamplePointer(speed, m_firstLap, static_cast<uint32_t>(i * Q));
        if (sample == nullptr)
            break;
        // The start is the time of the sample before the first positive speed.
        if (*sample > 0.0f) {
            record->runStartTime = static_cast<int32_t>((i - 1) * Q);
            return;
        }
    }
    record->runStartTime = 0;
}

void CDRKRun::DetectStart()
{
    // Models on the two lists try their own channel first. Every model then falls back to the
    // speed check, which does nothing once a start is set.
    const uint32_t model = m_owner->GetDevice().modelCode;
    if (Contains(MODELS_STARTING_ON_SPEED, model))
        DetectStartByChannel(m_owner->GetSpeedMeasureIndex(), SPEED_START_THRESHOLD);
    else if (Contains(MODELS_STARTING_ON_CHANNEL_2, model))
        DetectStartByChannel(2, CHANNEL_2_START_THRESHOLD);
    DetectStartBySpeed();
}
