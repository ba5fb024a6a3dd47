// The channel set of a run file: computing a channel's samples and adding or changing the math
// channels that definitions and logger models call for.

#include "runfile/CDRK.h"

#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"
#include "channels/CFiltri.h"
#include "channels/MathRecords.h"
#include "runfile/StoredText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The bit that turns the user filter off. The passes mask lets the low five bits count up to 31
// passes, but FinishMeasureValues runs the filter only for 1 to 10 passes.
constexpr uint16_t FILTER_OFF = 0x0400;
constexpr uint16_t FILTER_PASSES_MASK = 0x001F;
constexpr int MAX_FILTER_PASSES = 10;

constexpr uint16_t SOURCE_SENSOR_CODE = 77; // shaft speed
constexpr uint16_t ENGINE_SENSOR_CODE = 0;
// Gearing and wheel size used when the file has no run record, or when the run record holds zero
// in that field.
constexpr int32_t DEFAULT_SMALL_GEAR = 18;
constexpr int32_t DEFAULT_LARGE_GEAR = 80;
constexpr float DEFAULT_WHEEL_MM = 1524.0f;
constexpr double LINEAR_G_FACTOR = 0.1019731760025;
// The converter's format for a channel it knows nothing about.
const char* const DEFAULT_VALUE_FORMAT = "%.2f";

// Sensor codes whose samples get one more FIR13 pass when processing is on, after any user passes.
bool SmoothedOnceByCode(uint16_t code)
{
    switch (code) {
    case 10: case 78: case 79: case 198: case 405: case 42: return true;
    default: return false;
    }
}

// Sensor codes that get a moving average instead of the extra pass. The average needs a valid
// period.
bool AveragedByCode(uint16_t code) { return code == 91 || code == 92 || code == 95 || code == 96; }

// Returns 0 when the code is unknown or maps to a period that is not positive. Callers read 0 as
// an invalid rate.
int16_t PeriodOfCode(uint16_t code)
{
    SHORT period = 0;
    return SamplingCodeToPeriod(static_cast<SHORT>(code), &period) && period > 0 ? period : 0;
}

// Copies the smaller of the two sizes and adds no terminator. Bytes of the target past the copied
// length keep what they held.
template <size_t N>
void CopyField(char (&to)[N], const char* from, size_t size)
{
    std::memcpy(to, from, std::min(N, size));
}

// The fields a math channel takes from its definition, when added and when changed.
void CopyDefinition(DRK_MEASURE& record, const MATH_CHANNEL_DEF& definition)
{
    CopyField(record.name, definition.Name, sizeof(definition.Name));
    std::memcpy(record.unit, definition.Unit, sizeof(record.unit));
    record.userFilter = static_cast<uint16_t>(definition.Filter);
    record.category = static_cast<uint16_t>(definition.CatSensor);
    record.plotMin = definition.Zero;
    record.plotMax = definition.Span;
    CopyField(record.formula, definition.Formula, sizeof(definition.Formula));
    // The definition's reserved bytes hold the math definition block followed directly by the
    // last-value bytes. Both are split out in that order.
    std::memcpy(record.mathDefinition, definition.Reserved, sizeof(record.mathDefinition));
    std::memcpy(&record.mathLastValue, definition.Reserved + sizeof(record.mathDefinition),
                sizeof(record.mathLastValue));
}

} // namespace

// Out-of-range indexes give 0 and touch nothing. Logged channels are converted from their raw
// samples. All other channels are math channels, evaluated from their formula.
BYTE CDRK::ComputeMeasure(int channel, int rawFlag)
{
    if (channel < 0 || channel >= GetMeasureCount())
        return 0;
    if (channel < GetLoggedMeasureCount())
        return ComputeLoggedMeasure(channel, rawFlag, PrepareLoggedConversion(channel));
    // A failed math evaluation leaves zeros rather than stale samples. The zeros still pass
    // through gain, offset and filtering below.
    const BYTE ok = ComputeMathChannelSamples(channel) ? 1 : 0;
    if (!ok) {
        if (float* samples = GetFloatSamples(channel))
            std::fill_n(samples, m_measureRecords[channel].sampleCount, 0.0f);
    }
    FinishMeasureValues(channel);
    return ok;
}

BYTE CDRK::ComputeLoggedMeasure(int channel, int rawFlag, const CHANNEL_CONVERSION& conversion)
{
    const BYTE ok = ConvertLoggedChannel(channel, rawFlag, conversion) ? 1 : 0;
    FinishMeasureValues(channel);
    return ok;
}

// Order matters: de-stepping works on unscaled samples, then gain and offset apply, then the user
// filter passes, then the sensor-specific smoothing.
void CDRK::FinishMeasureValues(int channel)
{
    float* samples = GetFloatSamples(channel);
    if (samples == nullptr)
        return;
    const DRK_MEASURE& record = m_measureRecords[channel];
    const uint32_t count = record.sampleCount;
    const int16_t period = PeriodOfCode(record.rateCode);
    if (m_processingOn && record.category == DRK_CATEGORY_SPEED)
        DeStep(samples, count, period);

    const float gain = record.gain;
    const float offset = record.offset;
    for (uint32_t i = 0; i < count; ++i)
        samples[i] = gain * samples[i] + offset;

    CFiltri filters;
    const uint16_t filterBits = record.userFilter;
    const int passes = filterBits & FILTER_PASSES_MASK;
    // For example, filter bits 0x0003 give three passes, 0x0403 give none because the off bit is
    // set, and 0x000F gives none because 15 passes exceed the limit.
    if ((filterBits & FILTER_OFF) == 0 && passes >= 1 && passes <= MAX_FILTER_PASSES) {
        for (int p = 0; p < passes; ++p)
            filters.SmoothFir13(samples, count);
    }
    if (m_processingOn) {
        if (SmoothedOnceByCode(record.sensorCode))
            filters.SmoothFir13(samples, count);
        else if (AveragedByCode(record.sensorCode) && period > 0)
            filters.MovingAverage(samples, count, static_cast<uint32_t>(1000 / period / 3));
    }
}

// Returns 1 on success and 0 without changing anything on failure. A math channel is only added
// once both sample buffers exist and the definition's frequency code maps to a valid period.
int CDRK::AddMathMeasure(MATH_CHANNEL_DEF definition, int predefined, int mathKind)
{
    if (m_header.floatSize == 0 || m_header.rawSize == 0)
        return 0;
    const int16_t period = PeriodOfCode(static_cast<uint16_t>(definition.Frequency));
    if (period <= 0)
        return 0;
    // Zero-initialised so every field not set below starts at 0.
    DRK_MEASURE record{};
    CopyDefinition(record, definition);
    record.recordFlag = 1;
    record.mathFlag = 1;
    record.origin = predefined ? DRK_ORIGIN_PREDEFINED_MATH : DRK_ORIGIN_MATH;
    record.loggerValue42 = 0;
    record.sensorCode = DRK_SENSOR_CODE_MATH;
    record.rateCode = static_cast<uint16_t>(definition.Frequency);
    // The sample count follows the channel's own rate in Hz, not the rate of the logged channels.
    record.sampleCount = GetSampleCountAtRate(static_cast<int16_t>(1000 / period));
    record.gain = 1.0f;
    record.offset = 0.0f;
    record.madeBySystem = 1;
    record.loggerChannel = 0;
    record.originMark = DRK_MARK_MATH;
    record.mathKind = static_cast<int16_t>(mathKind);
    record.shown = 0;
    DRK_MEASURE_RT runtime{};
    runtime.periodMs = period;
    runtime.frequencyHz = static_cast<int16_t>(1000 / period);

    // Sizes are in bytes, four per float sample, and are checked in 64 bits so the 32-bit header
    // field cannot wrap. For example, 4000 bytes plus 500 samples gives 6000 bytes, a buffer of
    // 1500 floats.
    const uint64_t newFloatSize = uint64_t{m_header.floatSize} + 4 * uint64_t{record.sampleCount};
    if (newFloatSize > UINT32_MAX)
        return 0;
    try {
        // Grow every array first, so that running out of memory changes nothing.
        SampleBuffer<float> floats(newFloatSize / sizeof(float));
        std::copy_n(m_floatSamples.begin(), std::min(m_floatSamples.size(), floats.size()), floats.begin());
        // After the reserves, the push_backs do not reallocate. The swap comes last, so an
        // allocation failure leaves records, pointers and samples as they were.
        m_measureRecords.reserve(m_measureRecords.size() + 1);
        m_measureExtRecords.reserve(m_measureExtRecords.size() + 1);
        m_measureRuntime.reserve(m_measureRuntime.size() + 1);
        m_floatPointers.reserve(m_floatPointers.size() + 1);
        m_measureRecords.push_back(record);
        m_measureExtRecords.push_back(DRK_MEASURE_EXT{});
        m_measureRuntime.push_back(runtime);
        m_floatPointers.push_back(nullptr);
        m_floatSamples.swap(floats);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // Header counts and sizes change only after every array has grown.
    m_header.mathCount = static_cast<int16_t>(m_header.mathCount + 1);
    m_header.channelCount = static_cast<int16_t>(m_header.channelCount + 1);
    m_header.floatSize = static_cast<uint32_t>(newFloatSize);
    // The float buffer was replaced and a channel was added, so every sample pointer must be bound
    // again before the channel is computed.
    BindSamplePointers(FALSE, TRUE);
    m_header.fileLength = ComputeFileLength();
    FinishMathChannelChange(GetMeasureCount() - 1, definition.SpdRef);
    return 1;
}

// An index at or past the end adds a new, non-predefined math channel. Editing an existing one
// clears its parameters and math kind.
int CDRK::SetMathMeasure(MATH_CHANNEL_DEF definition, int channel)
{
    if (channel >= GetMeasureCount())
        return AddMathMeasure(definition, 0, 0);
    if (channel < 0)
        return 0;
    DRK_MEASURE& record = m_measureRecords[channel];
    CopyDefinition(record, definition);
    std::memset(record.params, 0, sizeof(record.params));
    std::memset(record.params2, 0, sizeof(record.params2));
    record.mathKind = 0;

    const uint16_t frequency = static_cast<uint16_t>(definition.Frequency);
    const int16_t period = PeriodOfCode(frequency);
    // The sample storage is resized only when the rate code changes to one with a valid period.
    // Otherwise the channel keeps its old rate and count.
    if (frequency != record.rateCode && period > 0) {
        const uint32_t newCount = GetSampleCountAtRate(static_cast<int16_t>(1000 / period));
        const int64_t newFloatSize =
            int64_t{m_header.floatSize} + 4 * (int64_t{newCount} - int64_t{record.sampleCount});
        if (newFloatSize < 0 || newFloatSize > UINT32_MAX)
            return 0;
        try {
            // The new buffer starts without the old samples. That is why every logged channel is
            // converted again below, and every math channel in FinishMathChannelChange.
            SampleBuffer<float> floats(static_cast<size_t>(newFloatSize) / sizeof(float));
            m_floatSamples.swap(floats);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        record.rateCode = frequency;
        record.sampleCount = newCount;
        m_measureRuntime[channel].periodMs = period;
        m_measureRuntime[channel].frequencyHz = static_cast<int16_t>(1000 / period);
        m_header.floatSize = static_cast<uint32_t>(newFloatSize);
        m_header.fileLength = ComputeFileLength();
        m_modified = 1;
        BindSamplePointers(FALSE, TRUE);
        for (int c = 0; c < GetLoggedMeasureCount(); ++c)
            ComputeMeasure(c, 0);
    }
    FinishMathChannelChange(channel, definition.SpdRef);
    return 1;
}

void CDRK::FinishMathChannelChange(int channel, int32_t speedReference)
{
    // A nonzero speed reference makes this channel the speed channel if it is in the speed
    // category. Otherwise the first speed-category channel found from the start becomes the speed
    // channel, and the distance table is rebuilt from it.
    if (speedReference != 0) {
        const bool isSpeed = m_measureRecords[channel].category == DRK_CATEGORY_SPEED;
        m_header.speedChannel = static_cast<int16_t>(isSpeed ? channel : FindNextSpeedCategoryChannel(-1));
        BuildDistanceTable();
    }
    // Math channels are recomputed in index order, after the speed channel and distance table are
    // settled.
    for (int c = GetLoggedMeasureCount(); c < GetMeasureCount(); ++c)
        ComputeMeasure(c, 0);
    m_modified = 1;
    RebuildChannelObjects();
}

// Sums the sample counts of channels first to last-1, clamped to the records that exist.
// EraseChannels uses these sums as sample offsets.
uint64_t CDRK::SampleTotal(int first, int last) const
{
    uint64_t total = 0;
    for (int c = std::max(first, 0); c < last && c < static_cast<int>(m_measureRecords.size()); ++c)
        total += m_measureRecords[c].sampleCount;
    return total;
}

void CDRK::EraseChannels(int first, int count)
{
    const int channels = static_cast<int>(m_measureRecords.size());
    // The range is clipped to the existing channels, and an empty or negative start does nothing.
    // For example, first 2 and count 5 with 4 channels erases channels 2 and 3.
    const int last = std::min(first + count, channels);
    if (first < 0 || first >= last)
        return;
    // The samples move with the records, so that every later channel keeps its own samples.
    const auto eraseSamples = [](auto& buffer, uint64_t from, uint64_t length) {
        from = std::min<uint64_t>(from, buffer.size());
        length = std::min<uint64_t>(length, buffer.size() - from);
        if (length == 0)
            return;
        buffer.erase(buffer.begin() + static_cast<ptrdiff_t>(from), buffer.begin() + static_cast<ptrdiff_t>(from + length));
    };
    eraseSamples(m_floatSamples, SampleTotal(0, first), SampleTotal(first, last));
    // Only the channels that have raw pointers own raw samples, so the raw range is cut at that
    // count.
    const int logged = static_cast<int>(m_rawPointers.size());
    if (first < logged)
        eraseSamples(m_rawSamples, SampleTotal(0, first), SampleTotal(first, std::min(last, logged)));

    // Each parallel array is cut over the same index range, clipped to its own length, so shorter
    // arrays such as the raw pointers lose only what they hold.
    const auto eraseRange = [first, last](auto& records) {
        const int end = std::min(last, static_cast<int>(records.size()));
        if (first < end)
            records.erase(records.begin() + first, records.begin() + end);
    };
    eraseRange(m_measureRecords);
    eraseRange(m_measureExtRecords);
    eraseRange(m_measureRuntime);
    eraseRange(m_floatPointers);
    eraseRange(m_rawPointers);
}

void CDRK::FallBackToFirstSpeedChannel()
{
    m_header.speedChannel = static_cast<int16_t>(FindNextSpeedCategoryChannel(-1));
    BuildDistanceTable();
}

// Returns -1 for an index out of range and 0 after removal. The record is copied before erasing,
// because its counts and origin are needed after the array has moved.
int CDRK::RemoveMeasure(int channel)
{
    if (channel < 0 || channel >= GetMeasureCount())
        return -1;
    const DRK_MEASURE removed = m_measureRecords[channel];
    const bool physical = channel < GetLoggedMeasureCount();
    EraseChannels(channel, 1);
    m_header.channelCount = static_cast<int16_t>(m_header.channelCount - 1);
    const uint32_t floatBytes = m_header.floatSize;
    const uint32_t rawBytes = m_header.rawSize;
    const uint32_t removedCount = removed.sampleCount;
    // The subtraction is clamped, so the size never wraps below zero. For example, 1000 bytes
    // minus 300 samples times 4 = 1200 gives 0.
    m_header.floatSize = floatBytes - std::min(floatBytes, 4 * removedCount);
    // A removed physical channel takes its raw samples and its place among the physical channels
    // with it; a GPS channel also leaves the GPS count, which the GPS merge checks.
    if (physical) {
        m_header.loggedCount = static_cast<int16_t>(m_header.loggedCount - 1);
        // Raw samples take two bytes each.
        m_header.rawSize = rawBytes - std::min(rawBytes, 2 * removedCount);
        if (removed.origin == DRK_ORIGIN_GPS && m_fileInfo.gpsChannelCount > 0)
            --m_fileInfo.gpsChannelCount;
    } else {
        m_header.mathCount = static_cast<int16_t>(m_header.mathCount - 1);
    }
    BindSamplePointers(TRUE, TRUE);

    const int speed = m_header.speedChannel;
    // A removal below the speed channel shifts it down by one. For example, with speed channel 5,
    // removing channel 2 makes it 4. The distance table is rebuilt from that channel only if it is
    // still speed-category.
    if (channel < speed) {
        m_header.speedChannel = static_cast<int16_t>(speed - 1);
        if (IsSpeedCategoryIndex(speed - 1))
            BuildDistanceTable();
        else
            FallBackToFirstSpeedChannel();
    } else if (channel == speed) {
        FallBackToFirstSpeedChannel();
    }
    for (int c = GetLoggedMeasureCount(); c < GetMeasureCount(); ++c)
        ComputeMeasure(c, 0);
    m_header.fileLength = ComputeFileLength();
    m_modified = 1;
    RebuildChannelObjects();
    return 0;
}

// The stored unit bytes need not end with a NUL: the converter gets them terminated.
CString CDRK::GetMeasureFormat(int channel)
{
    const DRK_MEASURE* record = GetMeasureRecord(channel);
    // Without a record or a converter, the fixed two-decimal format is used.
    if (record == nullptr || m_converter == nullptr)
        return DEFAULT_VALUE_FORMAT;
    char unit[sizeof(record->unit) + 1] = {};
    std::memcpy(unit, record->unit, sizeof(record->unit));
    return m_converter->GetValueFormat(unit, static_cast<SHORT>(record->sensorCode));
}

CString CDRK::GetMeasureUnitText(int channel)
{
    // Gives an empty string before the file is opened, for a bad index, or without a converter.
    if (!m_opened || channel < 0 || channel >= GetMeasureCount() || m_converter == nullptr)
        return CString();
    return UnitTextOfRecord(*m_converter, m_measureRecords[channel]);
}

CString CDRK::UnitTextOfRecord(const CConversioneSensori& converter, const DRK_MEASURE& record)
{
    char unit[sizeof(record.unit) + 1] = {};
    std::memcpy(unit, record.unit, sizeof(record.unit));
    return converter.GetUnitText(unit, static_cast<SHORT>(record.sensorCode));
}

// Type picks the predefined channel: 1 Speed, 2 CVT, 3 Drive, 4 Linear, 5 SpeedCalc. Any other
// type, or a missing source channel, does nothing. Types 2 and 3 also need an engine channel.
void CDRK::AddPredefinedMathChannel(int type, int compute)
{
    int source = -1;
    int engine = -1;
    // The first channel with each sensor code is taken. Later channels with the same code are
    // ignored.
    for (int c = 0; c < GetMeasureCount(); ++c) {
        if (source < 0 && m_measureRecords[c].sensorCode == SOURCE_SENSOR_CODE)
            source = c;
        if (engine < 0 && m_measureRecords[c].sensorCode == ENGINE_SENSOR_CODE)
            engine = c;
    }
    if (source < 0)
        return;
    const bool hasSpeedNamed = FindMeasure("Speed") >= 0;
    int32_t smallGear = DEFAULT_SMALL_GEAR;
    int32_t largeGear = DEFAULT_LARGE_GEAR;
    float wheel = DEFAULT_WHEEL_MM;
    if (!m_runRecords.empty()) {
        int32_t a = 0;
        int32_t b = 0;
        // The first run record holds two 32-bit gear counts at bytes 2 and 6 and a float wheel
        // size at byte 10. They are read by memcpy, so alignment does not matter. The smaller gear
        // count becomes the small gear, whatever order they are stored in.
        std::memcpy(&a, reinterpret_cast<const BYTE*>(&m_runRecords[0]) + 2, sizeof(a));
        std::memcpy(&b, reinterpret_cast<const BYTE*>(&m_runRecords[0]) + 6, sizeof(b));
        std::memcpy(&wheel, reinterpret_cast<const BYTE*>(&m_runRecords[0]) + 10, sizeof(wheel));
        smallGear = std::min(a, b);
        largeGear = std::max(a, b);
        if (smallGear == 0)
            smallGear = DEFAULT_SMALL_GEAR;
        if (largeGear == 0)
            largeGear = DEFAULT_LARGE_GEAR;
        if (wheel == 0.0f)
            wheel = DEFAULT_WHEEL_MM;
    }
    const UnitSystem* units = m_converter != nullptr ? m_converter->GetUnitSystem() : nullptr;
    const CString speedUnit = units != nullptr ? units->m_speedUnit : CString("km/h");
    // Without a unit system, speed is in km/h, at 1/3.6 metres per second per unit.
    const float speedFactor = units != nullptr ? units->m_metresPerSecondPerSpeedUnit : 1.0f / 3.6f;

    MATH_CHANNEL_DEF d{};
    d.Insert = 1;
    d.Correct = 0;
    d.SpdRef = 1;
    d.QOR = 1;
    d.Filter = 0;
    d.Frequency = static_cast<int16_t>(m_measureRecords[source].rateCode);
    const CString sourceName = StoredTextToString(m_measureRecords[source].name);
    const CString engineName = engine >= 0 ? StoredTextToString(m_measureRecords[engine].name) : CString();
    // These parameters belong to the source channel's record, so the defaults set below change the
    // source channel itself.
    float* params = m_measureRecords[source].params;
    CString name;
    CString unit;
    CString formula;
    switch (type) {
    case 1:
        // An existing channel named Speed, logged or math, stops type 1 entirely. Its formula is
        // not refreshed.
        if (hasSpeedNamed)
            return;
        name = "Speed";
        unit = speedUnit;
        d.Zero = 0.0f;
        d.Span = 85.0f;
        d.CatSensor = DRK_CATEGORY_SPEED;
        // With the defaults, the formula multiplies by 18, 1524 and 3.6000, then divides by 80.
        formula.Format("(%s / 60000) * %d * %d * %.4f / %d", sourceName.GetString(), smallGear,
                       static_cast<int>(wheel), 1.0 / speedFactor, largeGear);
        if (params[1] == 0.0f)
            params[1] = 4.0f;
        break;
    case 2:
        if (engine < 0)
            return;
        name = "CVT";
        d.Zero = 0.0f;
        d.Span = 6.0f;
        d.CatSensor = 1;
        formula.Format("%s / %s", engineName.GetString(), sourceName.GetString());
        break;
    case 3:
        if (engine < 0)
            return;
        name = "Drive";
        unit = "%";
        d.Zero = 0.0f;
        d.Span = 130.0f;
        d.CatSensor = 1;
        formula.Format("(1 - ((%s - %s) / %s)) * 100", engineName.GetString(), sourceName.GetString(),
                       engineName.GetString());
        break;
    case 4:
        name = "Linear";
        unit = "g";
        d.Zero = -1.0f;
        d.Span = 3.0f;
        d.CatSensor = 1;
        formula.Format("(deriv((((%s / 60000) * %d) * %d) / %d) * %.4f)", sourceName.GetString(), smallGear,
                       static_cast<int>(wheel), largeGear, LINEAR_G_FACTOR);
        break;
    case 5:
        name = "SpeedCalc";
        unit = speedUnit;
        d.Zero = 0.0f;
        d.Span = 200.0f;
        d.CatSensor = DRK_CATEGORY_SPEED;
        // A divisor above 1000 is replaced by 40 before it goes into the formula.
        if (params[0] > 1000.0f)
            params[0] = 40.0f;
        formula.Format("%s / %.4f", sourceName.GetString(), static_cast<double>(params[0]));
        break;
    default:
        return;
    }
    // The definition was zero-initialised and each copy leaves its last byte alone, so every field
    // stays NUL-terminated.
    std::strncpy(d.Name, name.GetString(), sizeof(d.Name) - 1);
    std::strncpy(d.Unit, unit.GetString(), sizeof(d.Unit) - 1);
    std::strncpy(d.Formula, formula.GetString(), sizeof(d.Formula) - 1);

    int channel = -1;
    // Only math channels are searched, with names compared without case.
    for (int c = GetLoggedMeasureCount(); c < GetMeasureCount() && channel < 0; ++c) {
        if (StoredTextToString(m_measureRecords[c].name).CompareNoCase(name) == 0)
            channel = c;
    }
    // A predefined channel that already exists gets only its formula replaced. Its other fields
    // stay as they are.
    if (channel >= 0) {
        std::memset(m_measureRecords[channel].formula, 0, sizeof(m_measureRecords[channel].formula));
        std::memcpy(m_measureRecords[channel].formula, d.Formula, sizeof(d.Formula));
    } else if (AddMathMeasure(d, 1, type) == 1) {
        channel = GetMeasureCount() - 1;
    }
    if (compute == 1 && channel >= 0)
        ComputeMeasure(channel, 0);
}
