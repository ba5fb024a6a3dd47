// The seven GPS channels of a run file: the time base the GPS track is resampled onto, replacing
// the GPS channels by the resampled ones, and the lap times the GPS processing starts from.

#include "runfile/CDRK.h"

#include "channels/CConversioneSensori.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t GPS_RATE_HZ = 10;
constexpr float PI_F = 3.1415927f;
constexpr float HALF_PI_F = 1.5707964f;
constexpr float TWO_PI_F = 6.2831855f;
constexpr BYTE PACKED_DESCRIPTOR = 0x0B;
constexpr BYTE LAP_KIND_TIMED = 1;
constexpr BYTE LAP_KIND_MARK = 8;

// How one GPS channel is described and how its values are stored as raw counts:
// raw = integer part of scale x (value + shift), after clamping the value to [low, high].
struct GpsChannelLayout
{
    const char* name;
    float plotMin;
    float plotMax;
    uint16_t descriptor; // low 12 bits: displayed unit; high 4 bits: decimals
    uint16_t sensorCode;
    float low;
    float high;
    float scale;
    float shift;
};

const GpsChannelLayout GPS_LAYOUT[GPS_CHANNEL_COUNT] = {
    {"GPS_Speed", 0.0f, 320.0f, 4297, 3001, 0.0f, 880.0f, 36.0f, 0.0f},
    {"GPS_Nsat", 0.0f, 16.0f, 800, 600, 0.0f, 20.0f, 1.0f, 0.0f},
    {"GPS_LatAcc", -2.5f, 2.5f, 8597, 3003, -100.0f, 100.0f, 160.0f, 100.0f},
    {"GPS_LonAcc", -2.5f, 2.5f, 8597, 3004, -100.0f, 100.0f, 160.0f, 100.0f},
    {"GPS_Slope", -20.0f, 20.0f, 8793, 3005, -HALF_PI_F, HALF_PI_F, 10000.0f, HALF_PI_F},
    {"GPS_Heading", -1.0f, 181.0f, 4697, 3006, -PI_F, PI_F, 5000.0f, PI_F},
    {"GPS_Gyro", -90.0f, 90.0f, 5197, 3007, -TWO_PI_F, TWO_PI_F, 2500.0f, TWO_PI_F},
};

const char* const GPS_SPEED_NAME = "GPS_Speed";

// Files of versions 500 to 599 keep the logger data or only two logged channels, so they cannot
// store the samples of added channels: they are left without GPS channels.
bool CanHoldGpsChannels(int version) { return version < DRK_VERSION_500 || version >= DRK_VERSION_600; }

DRK_MEASURE MakeGpsRecord(int key, uint16_t rateCode, uint32_t sampleCount)
{
    const GpsChannelLayout& layout = GPS_LAYOUT[key];
    DRK_MEASURE record{};
    std::strncpy(record.name, layout.name, sizeof(record.name) - 1);
    record.unit[0] = PACKED_DESCRIPTOR;
    std::memcpy(record.unit + 1, &layout.descriptor, sizeof(layout.descriptor));
    record.recordFlag = 1;
    record.mathFlag = 1;
    record.origin = DRK_ORIGIN_GPS;
    record.loggerValue42 = 0;
    record.alarmFlags = 0;
    record.userFilter = 0;
    record.sensorCode = layout.sensorCode;
    record.category = key == GPS_KEY_SPEED ? DRK_CATEGORY_SPEED : 0;
    record.rateCode = rateCode;
    record.sampleCount = sampleCount;
    record.plotMin = layout.plotMin;
    record.plotMax = layout.plotMax;
    record.gain = 1.0f;
    record.offset = 0.0f;
    record.madeBySystem = 1;
    record.loggerChannel = static_cast<BYTE>(key);
    record.originMark = DRK_MARK_GPS;
    record.shown = 0;
    return record;
}

// Clamps every value into the channel's range (written back into the array) and stores its count.
void EncodeGpsSamples(int key, float* values, uint16_t* raw, uint32_t count)
{
    const GpsChannelLayout& layout = GPS_LAYOUT[key];
    for (uint32_t i = 0; i < count; ++i) {
        // A value that is not a number has no place in the range; it is stored as the lowest.
        const float value = std::isnan(values[i]) ? layout.low : std::clamp(values[i], layout.low, layout.high);
        values[i] = value;
        raw[i] = static_cast<uint16_t>(static_cast<int32_t>(layout.scale * (value + layout.shift)));
    }
}

} // namespace

void CDRK::GetGpsSyncRequest(GPS_TIMEBASE* out)
{
    if (out == nullptr)
        return;
    uint32_t count = 0;
    const int physical = GetLoggedMeasureCount();
    for (int c = 0; c < physical; ++c) {
        const int hz = RateFrequency(m_measureRecords[c]);
        if (hz > 0)
            count = std::max(count, static_cast<uint32_t>(uint64_t{m_measureRecords[c].sampleCount} * GPS_RATE_HZ / hz));
    }
    out->rate = GPS_RATE_HZ;
    out->count = count;
    out->syncValue = m_fileInfo.gpsSyncValue;
}

void CDRK::RemoveGpsMeasures()
{
    if (m_header.floatSize == 0 || m_header.rawSize == 0 || !CanHoldGpsChannels(m_header.version))
        return;
    const int channels = GetMeasureCount();
    const int physical = GetLoggedMeasureCount();
    const int gps = static_cast<int>(std::count_if(m_measureRecords.begin(), m_measureRecords.begin() + channels,
                                                   [](const DRK_MEASURE& m) { return m.origin == DRK_ORIGIN_GPS; }));
    // Layouts below version 500 have no file info to store the GPS count in: their GPS channels
    // are counted by their origin.
    const int stored = m_header.version < DRK_VERSION_500 ? gps : m_fileInfo.gpsChannelCount;
    if (gps != stored || gps > physical)
        return;

    // The GPS channels are the last physical ones.
    const int firstGps = physical - gps;
    const int speed = m_header.speedChannel;
    EraseChannels(firstGps, gps);
    m_header.channelCount = static_cast<int16_t>(channels - gps);
    m_header.loggedCount = static_cast<int16_t>(firstGps);
    m_header.floatSize = static_cast<uint32_t>(std::min<uint64_t>(4 * SampleTotal(0, channels - gps), UINT32_MAX));
    m_header.rawSize = static_cast<uint32_t>(std::min<uint64_t>(2 * SampleTotal(0, firstGps), UINT32_MAX));
    m_fileInfo.gpsChannelCount = 0;
    m_fileInfo.gpsSyncValue = 0;
    BindSamplePointers(TRUE, TRUE);
    m_header.fileLength = ComputeFileLength();

    // The speed channel stays the same channel: a math speed channel moves down with the math
    // channels; when GPS_Speed was the speed channel, the first channel of the speed category takes over.
    if (speed >= physical)
        m_header.speedChannel = static_cast<int16_t>(speed - gps);
    else if (speed >= firstGps)
        FallBackToFirstSpeedChannel();
    for (int c = 0; c < GetMeasureCount(); ++c)
        ComputeMeasure(c, 0);
    m_modified = 1;
    RebuildChannelObjects();
}

bool CDRK::AddGpsMeasures(const GPS_TIMEBASE* timeBase, GPS_CHANNEL_MAP* channels)
{
    if (timeBase == nullptr || channels == nullptr || m_header.floatSize == 0 || m_header.rawSize == 0)
        return false;
    if (!CanHoldGpsChannels(m_header.version))
        return false;
    const uint32_t n = timeBase->count;
    // Every channel must be there with a sample for each point of the time base.
    for (int key = 0; key < GPS_CHANNEL_COUNT; ++key) {
        const auto found = channels->find(key);
        if (found == channels->end() || found->second.size() < n)
            return false;
    }
    SHORT rateCode = -1;
    SHORT period = 0;
    if (!SamplingHzToCode(static_cast<SHORT>(timeBase->rate), &rateCode) || !SamplingCodeToPeriod(rateCode, &period) ||
        period <= 0)
        return false;

    const int physical = GetLoggedMeasureCount();
    const int channelCount = GetMeasureCount();
    const uint64_t physicalTotal = SampleTotal(0, physical);
    const uint64_t rawCount = physicalTotal + uint64_t{GPS_CHANNEL_COUNT} * n;
    const uint64_t floatCount = SampleTotal(0, channelCount) + uint64_t{GPS_CHANNEL_COUNT} * n;
    if (2 * rawCount > UINT32_MAX || 4 * floatCount > UINT32_MAX)
        return false;

    // Everything is built aside first, so that running out of memory changes nothing.
    std::vector<DRK_MEASURE> records;
    std::vector<DRK_MEASURE_EXT> extRecords;
    std::vector<DRK_MEASURE_RT> runtime;
    SampleBuffer<uint16_t> raw;
    SampleBuffer<float> floats;
    try {
        records.assign(m_measureRecords.begin(), m_measureRecords.begin() + channelCount);
        extRecords = m_measureExtRecords;
        extRecords.resize(channelCount, DRK_MEASURE_EXT{});
        runtime = m_measureRuntime;
        runtime.resize(channelCount, DRK_MEASURE_RT{});
        records.insert(records.begin() + physical, GPS_CHANNEL_COUNT, DRK_MEASURE{});
        extRecords.insert(extRecords.begin() + physical, GPS_CHANNEL_COUNT, DRK_MEASURE_EXT{});
        runtime.insert(runtime.begin() + physical, GPS_CHANNEL_COUNT, DRK_MEASURE_RT{});
        raw.assign(rawCount);
        floats.assign(floatCount);
        m_rawPointers.reserve(physical + GPS_CHANNEL_COUNT);
        m_floatPointers.reserve(channelCount + GPS_CHANNEL_COUNT);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::copy_n(m_rawSamples.begin(), std::min<uint64_t>(m_rawSamples.size(), physicalTotal), raw.begin());
    for (int key = 0; key < GPS_CHANNEL_COUNT; ++key) {
        records[physical + key] = MakeGpsRecord(key, static_cast<uint16_t>(rateCode), n);
        runtime[physical + key].periodMs = period;
        runtime[physical + key].frequencyHz = static_cast<int16_t>(1000 / period);
        EncodeGpsSamples(key, (*channels)[key].data(), raw.data() + physicalTotal + static_cast<uint64_t>(key) * n, n);
    }

    m_measureRecords.swap(records);
    m_measureExtRecords.swap(extRecords);
    m_measureRuntime.swap(runtime);
    m_rawSamples.swap(raw);
    m_floatSamples.swap(floats);
    m_rawPointers.assign(physical + GPS_CHANNEL_COUNT, nullptr);
    m_floatPointers.assign(channelCount + GPS_CHANNEL_COUNT, nullptr);
    m_header.rawSize = static_cast<uint32_t>(2 * rawCount);
    m_header.floatSize = static_cast<uint32_t>(4 * floatCount);
    m_header.loggedCount = static_cast<int16_t>(physical + GPS_CHANNEL_COUNT);
    m_header.channelCount = static_cast<int16_t>(channelCount + GPS_CHANNEL_COUNT);
    m_fileInfo.gpsChannelCount = GPS_CHANNEL_COUNT;
    m_fileInfo.gpsSyncValue = timeBase->syncValue;
    BindSamplePointers(TRUE, TRUE);
    m_header.fileLength = ComputeFileLength();

    // A math speed channel moves up with the math channels and stays the speed channel; otherwise
    // GPS_Speed becomes the speed channel.
    if (m_header.speedChannel >= physical)
        m_header.speedChannel = static_cast<int16_t>(m_header.speedChannel + GPS_CHANNEL_COUNT);
    for (int c = 0; c < GetMeasureCount(); ++c) {
        if (m_header.speedChannel < GetLoggedMeasureCount() &&
            std::strncmp(m_measureRecords[c].name, GPS_SPEED_NAME, sizeof(m_measureRecords[c].name)) == 0)
            m_header.speedChannel = static_cast<int16_t>(c);
        ComputeMeasure(c, 0);
    }
    BuildDistanceTable();
    m_modified = 1;
    RebuildChannelObjects();
    int saveResult = DRK_ALL_OK;
    SaveAnalysis(&saveResult, -1);
    return true;
}

void CDRK::GetLapMarkTimes(CList<int, int>& marks)
{
    const int laps = GetLapRecordCount();
    for (int i = 0; i < laps; ++i) {
        const DRK_LAP& lap = m_lapRecords[i];
        if (lap.kind == LAP_KIND_TIMED || lap.kind == LAP_KIND_MARK)
            marks.AddTail(static_cast<int>(lap.start + lap.duration));
    }
}

void CDRK::GetRunStartTimes(std::vector<int>& startTimes)
{
    startTimes.push_back(0);
    const int laps = GetLapRecordCount();
    uint32_t elapsed = 0;
    for (int i = 0; i < laps; ++i) {
        elapsed += m_lapRecords[i].duration;
        if (i + 1 < laps && m_lapRecords[i].runId != m_lapRecords[i + 1].runId)
            startTimes.push_back(static_cast<int>(elapsed));
    }
}
