/*
 * Serialises a RunFileContent into run file bytes in one of three layouts chosen by version.
 * MakeHeader, MakeMeasure, MakeOldMeasure and MakeLaps turn the content into record structs.
 * Versions below 500 write them back to back followed by samples; 500 to 599 add file info and
 * extension records and put samples and logger data on alignment boundaries; from 600 on each
 * record group is wrapped in a block header carrying a byte sum. Records are appended as their
 * in-memory bytes, so the output follows the layouts of the DRK_ structs. SampleRunFile gives
 * small content for any version.
 */
#include "tests/support/RunFileWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace trov::test {

namespace {

// Both tables are indexed by rate code, giving the sample period in ms and the rate in Hz; codes 2
// and 3 are the 10 Hz and 20 Hz that SampleRunFile uses.
const uint32_t RATE_PERIOD_MS[] = {1000, 500, 100, 50, 20, 10, 5, 2, 1, 200, 32000, 250, 125};
const uint32_t RATE_HZ[] = {1, 2, 10, 20, 50, 100, 200, 500, 1000, 5, 0, 4, 8};

// Codes past the tables fall back to the values of code 10: a 32000 ms period and 0 Hz.
uint32_t PeriodOf(uint16_t rateCode) { return rateCode < 13 ? RATE_PERIOD_MS[rateCode] : 32000; }
uint32_t HzOf(uint16_t rateCode) { return rateCode < 13 ? RATE_HZ[rateCode] : 0; }

// Old files store float samples and the short channel record.
bool IsOldVersion(int version) { return version < DRK_VERSION_400; }

// Copies at most N bytes and zero-fills the rest; a text of N characters or more fills the field
// with no terminating zero.
template <size_t N>
void PutText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

template <size_t N>
void PutBytes(BYTE (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Appends the object's bytes in memory order, padding included, so the file holds exactly the
// struct's representation.
template <class T>
void Append(std::vector<uint8_t>& bytes, const T& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// Raw samples go out two bytes each, low byte first, e.g. 0x1234 as 34 12.
void AppendSamples(std::vector<uint8_t>& bytes, const std::vector<uint16_t>& samples)
{
    for (uint16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>(s >> 8));
    }
}

// Only grows: a vector already at or past size is left as it is.
void PadTo(std::vector<uint8_t>& bytes, size_t size) { bytes.resize(std::max(bytes.size(), size), 0); }

// The first multiple of 65536 strictly above the position.
size_t NextBoundaryAbove(size_t position) { return (position / DRK_V550_ALIGNMENT + 1) * DRK_V550_ALIGNMENT; }

// Sample count in the file: old versions count floats; newer ones count raw samples, except math
// channels, which hold none and use mathSampleCount.
uint32_t SampleCountOf(const RunFileChannel& c, int version)
{
    if (IsOldVersion(version))
        return static_cast<uint32_t>(c.floatSamples.size());
    return c.math ? c.mathSampleCount : static_cast<uint32_t>(c.rawSamples.size());
}

DRK_HEADER MakeHeader(const RunFileContent& content)
{
    DRK_HEADER h{};
    h.signature = DRK_SIGNATURE;
    h.version = static_cast<uint16_t>(content.version);
    PutText(h.testDate, content.testDate);
    uint32_t logged = 0;
    uint32_t longest = 0;
    uint32_t rawSamples = 0;
    uint32_t allSamples = 0;
    for (const RunFileChannel& c : content.channels) {
        const uint32_t count = SampleCountOf(c, content.version);
        // The run length is the longest channel's count times its period; in SampleRunFile, speed
        // has 30 samples at 100 ms and RPM 60 at 50 ms, so totalDuration is 3000.
        longest = std::max(longest, count * PeriodOf(c.rateCode));
        allSamples += count;
        if (!c.math) {
            ++logged;
            rawSamples += count;
        }
    }
    h.totalDuration = longest;
    // Every channel, math included, counts in floatSize at 4 bytes a sample, while rawSize counts
    // logged channels at 2 bytes and is zero in old versions; the version 400 sample has 150
    // samples, giving 600 float bytes, and 90 raw samples, giving 180.
    h.floatSize = 4 * allSamples;
    h.rawSize = IsOldVersion(content.version) ? 0 : 2 * rawSamples;
    h.channelCount = static_cast<int16_t>(content.channels.size());
    h.lapCount = static_cast<int16_t>(content.laps.size());
    // Old files count every channel as logged; they are rewritten with their channels so.
    h.loggedCount = static_cast<int16_t>(IsOldVersion(content.version) ? content.channels.size() : logged);
    h.mathCount = static_cast<int16_t>(h.channelCount - h.loggedCount);
    for (const RunFileLap& lap : content.laps)
        h.lapDurationSum += lap.duration;
    h.speedChannel = content.speedChannel;
    h.loggerFamily = content.loggerFamily;
    h.bestLapTime = 0xFFFFFFFF;
    return h;
}

DRK_MEASURE MakeMeasure(const RunFileChannel& c, int index, int version)
{
    DRK_MEASURE m{};
    PutText(m.name, c.name);
    PutBytes(m.unit, c.unit);
    m.recordFlag = 1;
    m.mathFlag = c.math ? 1 : 0;
    // Math channels get the math sensor code, logger channel 0 and the math origin mark; logged
    // channels take their position in content.channels as logger channel, cut to a byte.
    m.sensorCode = c.math ? DRK_SENSOR_CODE_MATH : c.sensorCode;
    m.category = c.category;
    m.rateCode = c.rateCode;
    m.sampleCount = SampleCountOf(c, version);
    std::memcpy(m.params, c.params, sizeof(m.params));
    m.plotMin = c.plotMin;
    m.plotMax = c.plotMax;
    m.gain = 1.0f;
    PutText(m.formula, c.formula);
    m.mathKind = c.mathKind;
    m.madeBySystem = 1;
    m.loggerChannel = c.math ? 0 : static_cast<BYTE>(index);
    m.originMark = c.math ? DRK_MARK_MATH : 0;
    return m;
}

DRK_OLD_MEASURE MakeOldMeasure(const RunFileChannel& c)
{
    DRK_OLD_MEASURE m{};
    PutText(m.name, c.name);
    PutBytes(m.unit, c.unit);
    m.recordFlag = 1;
    m.sensorCode = c.sensorCode;
    // The old record stores the rate code one lower than the content does, so 2 is written as 1.
    m.rateCode = static_cast<uint16_t>(c.rateCode - 1);
    m.plotMin = c.plotMin;
    m.plotMax = c.plotMax;
    std::memcpy(m.params, c.params, sizeof(m.params));
    return m;
}

std::vector<DRK_LAP> MakeLaps(const RunFileContent& content)
{
    // Lap tallies use the summed rate of logged channels only: 10 Hz + 20 Hz gives 30, so a 1000
    // ms lap tallies 30 samples.
    uint32_t loggedHz = 0;
    for (const RunFileChannel& c : content.channels) {
        if (!c.math)
            loggedHz += HzOf(c.rateCode);
    }
    std::vector<DRK_LAP> laps;
    std::map<int16_t, int16_t> lapsInRun;
    // Laps follow one another with no gap: starts are the running sum of durations, 0, 1000 and
    // 2500 for the sample laps.
    uint32_t start = 0;
    for (const RunFileLap& lap : content.laps) {
        DRK_LAP l{};
        l.start = start;
        l.duration = lap.duration;
        // A zero lap number becomes the next number within the lap's run, counted from 1 per
        // runId, so the sample laps in runs 1, 1 and 2 become 1, 2 and 1; an explicit number does
        // not advance the count.
        l.lapNumber = lap.lapNumber != 0 ? lap.lapNumber : ++lapsInRun[lap.runId];
        // Widened to 64 bits so duration × Hz cannot overflow before the division.
        l.sampleTally = static_cast<uint32_t>(uint64_t{lap.duration} * loggedHz / 1000);
        l.kind = lap.kind;
        l.runId = lap.runId;
        l.included = lap.included;
        // time2 falls back to the lap duration when left at zero.
        l.time2 = lap.time2 != 0 ? lap.time2 : lap.duration;
        // The split slots sit unaligned in the packed record: copy bytes, never bind a reference to them.
        size_t splitCount = std::min<size_t>(lap.splits.size(), sizeof(l.splits) / sizeof(uint32_t));
        if (splitCount > 0)
            std::memcpy(l.splits, lap.splits.data(), splitCount * sizeof(uint32_t));
        laps.push_back(l);
        start += lap.duration;
    }
    return laps;
}

// Versions below 500: header, description, channel records, lap records, then the samples (floats
// of every channel in versions 100 to 320, raw samples of the logged channels from 400 on).
std::vector<uint8_t> BuildWithoutFileInfo(const RunFileContent& content, DRK_HEADER header)
{
    const bool old = IsOldVersion(content.version);
    const size_t channelRecord = old ? sizeof(DRK_OLD_MEASURE) : sizeof(DRK_MEASURE);
    // The length is the fixed part, the channel and lap records, and the sample bytes: floatSize
    // for old files, rawSize for newer ones.
    header.fileLength = DRK_FIXED_SIZE_V400 +
                        static_cast<uint32_t>(channelRecord * content.channels.size() + sizeof(DRK_LAP) * content.laps.size()) +
                        (old ? header.floatSize : header.rawSize);
    std::vector<uint8_t> bytes;
    Append(bytes, header);
    Append(bytes, content.description);
    for (size_t i = 0; i < content.channels.size(); ++i) {
        if (old)
            Append(bytes, MakeOldMeasure(content.channels[i]));
        else
            Append(bytes, MakeMeasure(content.channels[i], static_cast<int>(i), content.version));
    }
    for (const DRK_LAP& lap : MakeLaps(content))
        Append(bytes, lap);
    // Samples follow channel by channel in channel order; the sample math channel has no raw
    // samples, so it adds nothing.
    for (const RunFileChannel& c : content.channels) {
        if (!old) {
            AppendSamples(bytes, c.rawSamples);
            continue;
        }
        for (float value : c.floatSamples)
            Append(bytes, value);
    }
    return bytes;
}

std::vector<uint8_t> BuildV550(const RunFileContent& content, DRK_HEADER header)
{
    // The records, then the samples of logged channels 0 and 1 each on its own 64 KB boundary,
    // then the logger data on the next boundary.
    std::vector<uint8_t> bytes;
    // Header and file info are appended now as placeholders and copied over the front at the end,
    // once dataOffset and fileLength are known; the copy must follow every append, since an append
    // may move the buffer.
    DRK_FILE_INFO info{};
    info.bestLap2Time = 0xFFFFFFFF;
    Append(bytes, header);
    Append(bytes, info);
    Append(bytes, content.description);
    Append(bytes, DRK_DESCRIPTION_EXT{});
    for (size_t i = 0; i < content.channels.size(); ++i) {
        Append(bytes, MakeMeasure(content.channels[i], static_cast<int>(i), content.version));
        Append(bytes, DRK_MEASURE_EXT{});
    }
    for (const DRK_LAP& lap : MakeLaps(content)) {
        Append(bytes, lap);
        Append(bytes, DRK_LAP_INFO{});
    }
    // Example: if the records end at byte 3000, channel 0 starts at 65536; with 60 bytes of
    // samples channel 1 starts at 131072 and the logger data at 196608. A vector ending exactly on
    // a boundary still moves to the next one.
    for (size_t i = 0; i < 2 && i < content.channels.size(); ++i) {
        PadTo(bytes, NextBoundaryAbove(bytes.size()));
        AppendSamples(bytes, content.channels[i].rawSamples);
    }
    PadTo(bytes, NextBoundaryAbove(bytes.size()));
    info.dataOffset = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), content.loggerData.begin(), content.loggerData.end());
    header.fileLength = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), &info, sizeof(info));
    return bytes;
}

// Appends one block: its header with the byte sum of the payload records, then the records.
void AppendBlock(std::vector<uint8_t>& bytes, uint16_t tag, std::initializer_list<std::pair<const void*, size_t>> records)
{
    // The sum covers the payload records only, not the block header; every block is stamped with
    // DRK_VERSION_600.
    DRK_BLOCK_HEADER block{};
    block.tag = tag;
    block.version = DRK_VERSION_600;
    for (const auto& [data, size] : records)
        block.byteSum += ByteSum(data, size);
    Append(bytes, block);
    for (const auto& [data, size] : records) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
}

// The pair points at the argument itself, so the record must live until AppendBlock has copied it;
// the named locals below do.
template <class T>
std::pair<const void*, size_t> Record(const T& record)
{
    return {&record, sizeof(T)};
}

std::vector<uint8_t> BuildV600(const RunFileContent& content, DRK_HEADER header)
{
    // The length is worked out up front from the block size constants because the header goes into
    // the first block, whose byte sum is taken as it is appended; changing the header afterwards
    // would no longer match that sum.
    header.fileLength = DRK_FIXED_SIZE_V600 +
                        static_cast<uint32_t>(DRK_V600_BLOCK_MM * content.channels.size() +
                                              DRK_V600_BLOCK_GG * content.laps.size() +
                                              (sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_RUN)) * content.runs.size() +
                                              DRK_V600_BLOCK_CC * content.ccRecords.size()) +
                        header.rawSize;
    DRK_FILE_INFO info{};
    info.runCount = static_cast<uint16_t>(content.runs.size());
    info.ccCount = static_cast<uint16_t>(content.ccRecords.size());
    info.bestLap2Time = 0xFFFFFFFF;
    DRK_DEVICE device{};
    device.modelCode = content.deviceModel;
    const DRK_DESCRIPTION_EXT descriptionExt{};

    std::vector<uint8_t> bytes;
    AppendBlock(bytes, DRK_TAG_RD, {Record(header), Record(info)});
    AppendBlock(bytes, DRK_TAG_PP, {Record(content.description), Record(descriptionExt)});
    AppendBlock(bytes, DRK_TAG_II, {Record(device)});
    for (size_t i = 0; i < content.channels.size(); ++i) {
        const DRK_MEASURE measure = MakeMeasure(content.channels[i], static_cast<int>(i), content.version);
        const DRK_MEASURE_EXT ext{};
        AppendBlock(bytes, DRK_TAG_MM, {Record(measure), Record(ext)});
    }
    for (const DRK_LAP& lap : MakeLaps(content)) {
        const DRK_LAP_INFO info2{};
        AppendBlock(bytes, DRK_TAG_GG, {Record(lap), Record(info2)});
    }
    for (const DRK_RUN& run : content.runs)
        AppendBlock(bytes, DRK_TAG_RR, {Record(run)});
    for (const DRK_CC& cc : content.ccRecords)
        AppendBlock(bytes, DRK_TAG_CC, {Record(cc)});
    // Raw samples of all channels follow the last block, with no block header of their own.
    for (const RunFileChannel& c : content.channels)
        AppendSamples(bytes, c.rawSamples);
    return bytes;
}

} // namespace

// Plain unsigned byte sum, wrapping modulo 2^32.
uint32_t ByteSum(const void* data, size_t size)
{
    uint32_t sum = 0;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        sum += p[i];
    return sum;
}

std::vector<uint8_t> BuildRunFile(const RunFileContent& content)
{
    const DRK_HEADER header = MakeHeader(content);
    // Below 500 the flat layout, 500 to 599 the aligned layout with file info, from 600 on the
    // block layout.
    if (content.version < DRK_VERSION_500)
        return BuildWithoutFileInfo(content, header);
    if (content.version < DRK_VERSION_600)
        return BuildV550(content, header);
    return BuildV600(content, header);
}

// Two logged channels of 3 s each, a math channel from DRK_VERSION_400 on, three laps over runs 1
// and 2, run and CC records from 600 on, and 8 bytes of logger data only for 500 to 599, the one
// layout that writes it.
RunFileContent SampleRunFile(int version)
{
    RunFileContent content;
    content.version = version;
    PutText(content.description.vehicle, "Dragster");
    PutText(content.description.track, "Strip");
    PutText(content.description.driver, "Driver");
    PutText(content.description.testName, "Test day");

    RunFileChannel speed;
    speed.name = "Speed";
    speed.sensorCode = 1;
    speed.category = DRK_CATEGORY_SPEED;
    speed.rateCode = 2; // 10 Hz
    RunFileChannel rpm;
    rpm.name = "RPM";
    rpm.sensorCode = 0;
    rpm.rateCode = 3; // 20 Hz
    for (uint16_t i = 0; i < 30; ++i) {
        speed.rawSamples.push_back(static_cast<uint16_t>(100 + i * 7));
        // Both raw and float samples are filled so one content serves old and new versions.
        speed.floatSamples.push_back(static_cast<float>(i) * 1.5f);
    }
    for (uint16_t i = 0; i < 60; ++i) {
        rpm.rawSamples.push_back(static_cast<uint16_t>(2000 + i * 13));
        rpm.floatSamples.push_back(static_cast<float>(i) * 100.0f);
    }
    content.channels = {speed, rpm};
    if (!IsOldVersion(version)) {
        RunFileChannel power;
        power.name = "Power";
        power.math = true;
        power.unit = "kW";
        power.formula = "RPM*2";
        power.rateCode = 3;
        // A math channel carries no samples; its count comes from mathSampleCount, here matching
        // RPM's 60.
        power.mathSampleCount = 60;
        content.channels.push_back(power);
    }
    content.speedChannel = 0;
    content.laps = {{.duration = 1000, .runId = 1}, {.duration = 1500, .runId = 1}, {.duration = 500, .runId = 2}};
    if (version >= DRK_VERSION_600) {
        DRK_RUN first{};
        first.runId = 1;
        PutText(first.runName, "First pass");
        first.time0060 = 987;
        DRK_RUN second{};
        second.runId = 2;
        PutText(second.runName, "Second pass");
        content.runs = {first, second};
        DRK_CC cc{};
        std::fill(std::begin(cc.data), std::end(cc.data), BYTE{0xCC});
        content.ccRecords = {cc};
        content.deviceModel = 1234;
    }
    if (version >= DRK_VERSION_500 && version < DRK_VERSION_600)
        content.loggerData = {1, 2, 3, 4, 5, 6, 7, 8};
    return content;
}

} // namespace trov::test
