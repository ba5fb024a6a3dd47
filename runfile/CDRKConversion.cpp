// Channel conversion steps of the run-file model: logged channels from their raw counts, math
// channels, the ambient-temperature correction of thermocouples, de-stepping, re-encoding, the
// speed channel and the distance table integrated from it.

#include "runfile/CDRK.h"

#include "app/CVelloranApp.h"
#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"
#include "channels/CMatematica.h"
#include "runfile/CDRKRuns.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int16_t NO_SPEED_CHANNEL = -1;
constexpr uint16_t SENSOR_AMBIENT_DASH = 45;  // '-'
constexpr uint16_t SENSOR_AMBIENT_K = 75;     // 'K'
constexpr int MATH_KIND_SHAFT_SPEED = 1;
constexpr int MATH_KIND_ACCELERATION = 4;
constexpr int MATH_KIND_SCALED = 5;
constexpr uint32_t TABLE_STEP_MS = 100;
// A stopped vehicle still advances by this many metres per second, so the table keeps rising.
constexpr double CREEP_SPEED = 0.001;
constexpr float TAIL_STEP = 0.001f;

bool IsThermocouple(uint16_t sensorCode) { return sensorCode >= 3 && sensorCode <= 6; }

// The processors this process may run on, which is fewer than the machine's when it is pinned: a
// thread more than that only waits its turn, and each thread started costs memory of its own.
size_t UsableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<size_t>(CPU_COUNT(&allowed));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace

int16_t CDRK::RateFrequency(const DRK_MEASURE& record)
{
    SHORT hz = 0;
    SamplingCodeToHz(static_cast<SHORT>(record.rateCode), &hz);
    return hz;
}

int16_t CDRK::RatePeriod(const DRK_MEASURE& record)
{
    SHORT period = 0;
    SamplingCodeToPeriod(static_cast<SHORT>(record.rateCode), &period);
    return period;
}

bool CDRK::IsSpeedCategoryIndex(int channel) const
{
    const DRK_MEASURE* record = GetMeasureRecord(channel);
    return channel < GetMeasureCount() && record != nullptr && record->category == DRK_CATEGORY_SPEED;
}

const UnitSystem& CDRK::GetUnitSystem() const { return theApp.m_unitSystem; }

BOOL CDRK::ConvertLoggedChannel(int channel, BOOL rawValues)
{
    if (channel < 0 || channel >= GetLoggedMeasureCount())
        return FALSE;
    return ConvertLoggedChannel(channel, rawValues, PrepareLoggedConversion(channel));
}

CHANNEL_CONVERSION CDRK::PrepareLoggedConversion(int channel) const
{
    if (m_converter == nullptr)
        return CHANNEL_CONVERSION{};
    const DRK_MEASURE& record = m_measureRecords[channel];
    return m_converter->PrepareConversion(static_cast<SHORT>(record.sensorCode),
                                          reinterpret_cast<const char*>(record.unit));
}

BOOL CDRK::ConvertLoggedChannel(int channel, BOOL rawValues, const CHANNEL_CONVERSION& conversion)
{
    DRK_MEASURE& record = m_measureRecords[channel];
    float* floats = GetFloatSamples(channel);
    const uint16_t* raw = GetRawSamples(channel);
    const uint32_t count = record.sampleCount;
    if (m_converter == nullptr) {
        if (floats != nullptr)
            std::fill(floats, floats + count, 0.0f);
        return FALSE;
    }
    m_measureRuntime[channel].periodMs = RatePeriod(record);
    m_measureRuntime[channel].frequencyHz = RateFrequency(record);
    // The pointers exist only for channels whose samples fit in their buffers.
    if (floats == nullptr || raw == nullptr)
        return FALSE;
    if (rawValues) {
        std::copy(raw, raw + count, floats);
        return TRUE;
    }
    m_converter->ConvertPrepared(conversion, record.params, raw, count, floats);
    ApplyColdJunction(channel);
    if (channel == m_header.speedChannel)
        BuildDistanceTable();
    return TRUE;
}

void CDRK::ComputeLoggedMeasures(int rawFlag)
{
    const int logged = GetLoggedMeasureCount();
    std::vector<CHANNEL_CONVERSION> conversions;
    conversions.reserve(static_cast<size_t>(logged));
    for (int c = 0; c < logged; ++c)
        conversions.push_back(PrepareLoggedConversion(c));
    // A thermocouple adds the ambient channel's values and converts that channel again into its own
    // samples as it does: the ambient channel and the thermocouples are computed in channel order,
    // one after the other. Every other channel writes only its own samples (the speed channel also
    // the distance table) and is computed on whichever thread is free.
    const int ambient = FindAmbientChannel();
    std::vector<std::vector<int>> tasks(1);
    for (int c = 0; c < logged; ++c) {
        if (ambient >= 0 && (c == ambient || IsThermocouple(m_measureRecords[c].sensorCode)))
            tasks.front().push_back(c);
        else
            tasks.push_back({c});
    }
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t t = next++; t < tasks.size(); t = next++) {
            for (int c : tasks[t])
                ComputeLoggedMeasure(c, rawFlag, conversions[static_cast<size_t>(c)]);
        }
    };
    const size_t threads = std::min(UsableProcessors(), tasks.size());
    std::vector<std::jthread> helpers;
    try {
        for (size_t t = 1; t < threads; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than hoped: the ones there are, and this one, share the work.
    }
    work();
}

BOOL CDRK::ComputeMathChannelSamples(int channel)
{
    if (channel < GetLoggedMeasureCount() || channel >= GetMeasureCount())
        return FALSE;
    const DRK_MEASURE& record = m_measureRecords[channel];
    m_measureRuntime[channel].periodMs = RatePeriod(record);
    m_measureRuntime[channel].frequencyHz = RateFrequency(record);
    BOOL result = FALSE;
    switch (record.mathKind) {
    // Computed by the runs over their own samples; before the full open has made the runs there
    // is nothing to compute these channels from.
    case MATH_KIND_SHAFT_SPEED:
        result = m_runs != nullptr && m_runs->ComputeShaftSpeedChannel(channel) ? TRUE : FALSE;
        break;
    case MATH_KIND_ACCELERATION:
        result = m_runs != nullptr && m_runs->ComputeAccelerationChannel(channel) ? TRUE : FALSE;
        break;
    case MATH_KIND_SCALED:
        result = m_runs != nullptr && m_runs->ComputeScaledChannel(channel) ? TRUE : FALSE;
        break;
    default:
        result = m_mathEngine != nullptr ? m_mathEngine->ComputeMathChannel(*this, channel) : FALSE;
        break;
    }
    if (channel == m_header.speedChannel)
        BuildDistanceTable();
    return result;
}

int CDRK::FindAmbientChannel()
{
    const int logged = GetLoggedMeasureCount();
    for (int i = 0; i < logged; ++i) {
        const uint16_t code = m_measureRecords[i].sensorCode;
        if (code == SENSOR_AMBIENT_DASH || code == SENSOR_AMBIENT_K)
            return i;
    }
    return -1;
}

void CDRK::ApplyColdJunction(int channel)
{
    const DRK_MEASURE* record = GetMeasureRecord(channel);
    if (record == nullptr || !IsThermocouple(record->sensorCode))
        return;
    const int ambient = FindAmbientChannel();
    if (ambient < 0)
        return;
    DRK_MEASURE& ambientRecord = m_measureRecords[ambient];
    float* ambientFloats = GetFloatSamples(ambient);
    const uint16_t* ambientRaw = GetRawSamples(ambient);
    float* samples = GetFloatSamples(channel);
    if (ambientFloats == nullptr || ambientRaw == nullptr || samples == nullptr)
        return;
    const UnitSystem& units = GetUnitSystem();
    const uint32_t ambientCount = ambientRecord.sampleCount;
    BYTE error = 0;
    CConversioneSensori::ConvertBySensorCode(static_cast<SHORT>(ambientRecord.sensorCode), ambientRaw, ambientFloats,
                                             ambientRecord.params, ambientCount, units.m_imperial,
                                             units.m_fahrenheit, units.m_psi, &error, ambientRecord.gain,
                                             ambientRecord.offset);
    const int64_t period = m_measureRuntime[channel].periodMs;
    const int64_t ambientPeriod = m_measureRuntime[ambient].periodMs;
    if (period <= 0 || ambientPeriod <= 0 || ambientCount == 0)
        return;
    // The ambient value is added in the thermocouple's unit: a Fahrenheit ambient loses its 32.
    const float shift = units.m_fahrenheit && IsSensorDescriptor(reinterpret_cast<const char*>(record->unit)) ? 32.0f
                                                                                                                : 0.0f;
    const uint32_t count = record->sampleCount;
    const int64_t duration = m_header.totalDuration;
    uint32_t i = 0;
    for (int64_t t = 0; t < duration && i < count; t += period, ++i) {
        const int64_t a = std::min<int64_t>(t / ambientPeriod, ambientCount - 1);
        samples[i] += ambientFloats[a] - shift;
    }
}

void CDRK::DeStep(float* samples, uint32_t count, int16_t periodMs)
{
    if (samples == nullptr || periodMs <= 0)
        return;
    const int64_t window = 2000 / periodMs; // samples in two seconds
    const int64_t n = count;
    if (n <= window)
        return;
    int64_t i = 0;
    while (i < n - window) {
        const float v = samples[i];
        if (v == 0.0f) {
            ++i;
            continue;
        }
        int64_t j = 1;
        while (j < window && samples[i + j] == v)
            ++j;
        if (j >= window) {
            // A plateau of two seconds or more is real and stays. Every later sample of it starts
            // a plateau of two seconds or more as well, up to the last two seconds before the
            // change: go there at once rather than one sample at a time, which is quadratic.
            int64_t end = i + j;
            while (end < n && samples[end] == v)
                ++end;
            i = std::max(i + 1, end - window + 1);
            continue;
        }
        const float next = samples[i + j];
        for (int64_t k = i + 1; k < i + j; ++k)
            samples[k] = v + static_cast<float>(k - i) * (next - v) / static_cast<float>(j);
        i += j;
    }
}

void CDRK::EncodeRawSamples()
{
    if (m_converter == nullptr)
        return;
    const int logged = GetLoggedMeasureCount();
    for (int c = 0; c < logged; ++c) {
        DRK_MEASURE& record = m_measureRecords[c];
        const float* floats = GetFloatSamples(c);
        uint16_t* raw = GetRawSamples(c);
        if (floats == nullptr || raw == nullptr)
            continue;
        SHORT code = static_cast<SHORT>(record.sensorCode);
        SHORT category = static_cast<SHORT>(record.category);
        m_converter->EncodeChannel(&code, &category, floats, raw, record.params, record.sampleCount);
        record.sensorCode = static_cast<uint16_t>(code);
        record.category = static_cast<uint16_t>(category);
    }
}

BOOL CDRK::FindSpeedMeasure(BOOL keep)
{
    if (keep && IsSpeedCategoryIndex(m_header.speedChannel))
        return TRUE;
    m_header.speedChannel = static_cast<int16_t>(FindNextSpeedCategoryChannel(-1));
    return m_header.speedChannel >= 0 ? TRUE : FALSE;
}

BOOL CDRK::SetSpeedMeasure(int channel)
{
    if (channel < 0 || channel >= GetMeasureCount())
        return FALSE;
    if (channel == m_header.speedChannel)
        return TRUE;
    if (m_measureRecords[channel].category != DRK_CATEGORY_SPEED)
        return FALSE;
    const int16_t previous = m_header.speedChannel;
    m_header.speedChannel = static_cast<int16_t>(channel);
    if (BuildDistanceTable())
        return TRUE;
    m_header.speedChannel = previous;
    return BuildDistanceTable();
}

int CDRK::GetValidSpeedMeasure()
{
    if (IsSpeedCategoryIndex(m_header.speedChannel))
        return m_header.speedChannel;
    return FindNextSpeedCategoryChannel(-1);
}

int16_t CDRK::GetSpeedMeasureIndex() { return m_header.speedChannel; }

BOOL CDRK::BuildDistanceTable()
{
    m_distanceTable.clear();
    const int speed = m_header.speedChannel;
    if (speed < 0 || speed >= GetMeasureCount())
        return FALSE;
    const float* samples = GetFloatSamples(speed);
    const int64_t n = m_measureRecords[speed].sampleCount;
    const int64_t period = m_measureRuntime[speed].periodMs;
    const int64_t frequency = m_measureRuntime[speed].frequencyHz;
    if (samples == nullptr || n < 2 || period <= 0 || frequency <= 0)
        return FALSE;

    const int64_t steps = n * period / TABLE_STEP_MS;
    try {
        m_distanceTable.assign(static_cast<size_t>(steps + 2), 0.0f);
    } catch (const std::bad_alloc&) {
        m_distanceTable.clear();
        return FALSE;
    }
    const int64_t size = steps + 2;
    const UnitSystem& units = GetUnitSystem();
    const double toMetresPerSecond = units.m_metresPerSecondPerSpeedUnit;
    const double lengthPerMetre = units.m_lengthUnitsPerMetre;
    const auto counted = [toMetresPerSecond](float v) { return std::max(v * toMetresPerSecond, CREEP_SPEED); };

    double distance = 0.0;
    int64_t tailStart = 0;
    if (frequency >= 10) {
        const int64_t perEntry = frequency / 10;
        int64_t entry = 1;
        for (int64_t s = 1; s < n; ++s) {
            distance += counted(samples[s]) / static_cast<double>(frequency);
            if (s % perEntry == 0 && entry < size)
                m_distanceTable[entry++] = static_cast<float>(distance * lengthPerMetre);
        }
        // Entries the samples do not reach continue the last step.
        for (int64_t extra = size - n; extra > 0 && entry < size && entry >= 2; --extra, ++entry)
            m_distanceTable[entry] = 2.0f * m_distanceTable[entry - 1] - m_distanceTable[entry - 2];
        tailStart = entry;
    } else {
        for (int64_t k = 0; k < steps; ++k) {
            const int64_t index = std::min<int64_t>(static_cast<int64_t>(TABLE_STEP_MS) * k / period, n - 1);
            distance += counted(samples[index]) / 10.0;
            m_distanceTable[k + 1] = static_cast<float>(distance * lengthPerMetre);
        }
        tailStart = steps;
    }
    const float last = static_cast<float>(distance * lengthPerMetre);
    for (int64_t k = tailStart; k < size; ++k)
        m_distanceTable[k] = last + TAIL_STEP * static_cast<float>(k - tailStart);

    BuildLapDistances(0);
    // While a file is being opened its other channels are not computed yet; the open computes the
    // runs' performance once they are.
    if (m_runs != nullptr && m_opened)
        m_runs->ComputeAllPerformance();
    return TRUE;
}

uint32_t CDRK::GetSampleCountAtRate(int16_t rateHz)
{
    uint32_t largest = 0;
    const int logged = GetLoggedMeasureCount();
    for (int c = 0; c < logged; ++c) {
        const int frequency = RateFrequency(m_measureRecords[c]);
        if (frequency <= 0)
            continue;
        const double count = static_cast<double>(rateHz) * m_measureRecords[c].sampleCount / frequency;
        // A count from a damaged record may not fit; it stays the largest one that does.
        largest = std::max(largest, static_cast<uint32_t>(std::clamp(std::floor(count + 0.5), 0.0, double{UINT32_MAX})));
    }
    return largest;
}

uint32_t CDRK::GetLongestDuration()
{
    uint64_t longest = 0;
    const int logged = GetLoggedMeasureCount();
    for (int c = 0; c < logged; ++c) {
        const int64_t period = std::max<int16_t>(RatePeriod(m_measureRecords[c]), 0);
        longest = std::max<uint64_t>(longest, static_cast<uint64_t>(period) * m_measureRecords[c].sampleCount);
    }
    return static_cast<uint32_t>(std::min<uint64_t>(longest, UINT32_MAX));
}

float CDRK::GetValueAtDistance(int channel, float distance)
{
    if (!HasDistanceTable())
        return 0.0f;
    // A distance before the start of the table reads the first sample.
    const int time = std::max(FindTimeAtDistance(&distance), 0);
    const uint32_t fileTime = static_cast<uint32_t>(time);
    return GetValueAtFileTime(&channel, &fileTime);
}

float CDRK::GetLapValueAtDistance(int channel, int lap, float distance)
{
    if (!HasDistanceTable() || lap < 0 || lap >= GetLapRecordCount() || channel < 0 || channel >= GetMeasureCount())
        return 0.0f;
    return GetValueAtTime(channel, lap, ScanTimeAtLapDistance(distance, lap));
}
