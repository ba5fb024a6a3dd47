#include "runfile/LoggerDownload.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Setup area.
constexpr size_t SETUP_SIZE = 0x10000;
constexpr size_t MAIN_CHANNELS = 24;
constexpr size_t EXTRA_CHANNELS = 64;
constexpr size_t CHANNEL_MATH_KIND = 24;
constexpr size_t CHANNEL_SAMPLING_CODE = 48;
constexpr size_t SPEED_CHANNEL_BYTE = 76;
constexpr size_t FIRMWARE_OFFSET = 192;
constexpr size_t SCAN_LIST_OFFSET = 200;
constexpr size_t COMMON_SCAN_LIST_SIZE = 5000;
constexpr size_t EXTENDED_SCAN_LIST_SIZE = 2000;
constexpr size_t CONFIG_OFFSET = 6144;
constexpr size_t EXTRA_CONFIG_OFFSET = 2208;
constexpr size_t CONFIG_SIZE = 60;
constexpr size_t EXTRA_TABLE_OFFSET = 7696;
constexpr size_t OLD_LAP_DURATIONS_OFFSET = 8192;
constexpr size_t OLD_LAP_DURATIONS = 255;
constexpr size_t MODEL_CODE_OFFSET = 0x8004;
constexpr size_t MODEL_VALUE_10 = 0x8010;
constexpr size_t MODEL_VALUE_18 = 0x8018;
constexpr uint32_t OLD_LAYOUT_FIRMWARE = 0x10300;
constexpr size_t OLD_DATA_START = 0x6000;
constexpr size_t DATA_START = 0x10000;
constexpr BYTE UNUSED_SAMPLING_CODE = 10;
constexpr int FIRST_EXTRA_CHANNEL = 32;

// Data stream.
constexpr uint16_t ERASED_WORD = 0xFFFF;
constexpr size_t ERASED_LOOKAHEAD = 4096;
constexpr size_t ERASED_RUN_END = 256;
constexpr BYTE CYCLE_OR_LAP_END = 0x90;
constexpr BYTE RECORD_END = 0xD0;
constexpr BYTE SKIPPED_GROUP = 0xD1;
constexpr size_t SKIPPED_GROUP_WORDS = 3;
constexpr BYTE LAP_INFORMATION = 0xD2;
constexpr BYTE MARK_KIND_A = 14;
constexpr BYTE MARK_KIND_B = 15;
constexpr BYTE FINAL_LAP_KIND = 10;
constexpr uint16_t MOST_LAP_BAD_RECORDS = 32000;
constexpr uint32_t IMPLAUSIBLE_DURATION_MS = 500;

// Built file.
constexpr uint32_t HEADER_FIRMWARE = 0x215050;
constexpr size_t RECORD_UNIT = 256;
constexpr size_t FIXED_UNITS = DRK_FIXED_SIZE_V500 / RECORD_UNIT;
constexpr size_t CHANNEL_UNITS = (sizeof(DRK_MEASURE) + sizeof(DRK_MEASURE_EXT)) / RECORD_UNIT;
static_assert((sizeof(DRK_LAP) + sizeof(DRK_LAP_INFO)) == RECORD_UNIT);
static_assert(CHANNEL_UNITS * RECORD_UNIT == sizeof(DRK_MEASURE) + sizeof(DRK_MEASURE_EXT));
constexpr size_t DOWNLOAD_ALIGNMENT = 65536;

#pragma pack(push, 1)
// One channel configuration of the setup area.
struct CHANNEL_CONFIG
{
    char name[20];
    BYTE unit[10];
    uint16_t sensorCode;
    float rangeLow;
    float rangeHigh;
    float params[5];
};
#pragma pack(pop)
static_assert(sizeof(CHANNEL_CONFIG) == CONFIG_SIZE);

// The first 64 KB of the download; bytes past a short download's end read as 0.
class SetupArea
{
public:
    explicit SetupArea(std::span<const BYTE> download) : m_bytes(SETUP_SIZE, 0)
    {
        std::copy_n(download.begin(), std::min(download.size(), SETUP_SIZE), m_bytes.begin());
    }
    BYTE Byte(size_t offset) const { return m_bytes[offset]; }
    uint16_t Word(size_t offset) const { return Read<uint16_t>(offset); }
    uint32_t Dword(size_t offset) const { return Read<uint32_t>(offset); }
    uint32_t BigEndianDword(size_t offset) const
    {
        return uint32_t{m_bytes[offset]} << 24 | uint32_t{m_bytes[offset + 1]} << 16 |
               uint32_t{m_bytes[offset + 2]} << 8 | m_bytes[offset + 3];
    }
    template <typename T>
    T Read(size_t offset) const
    {
        T value;
        std::memcpy(&value, &m_bytes[offset], sizeof(T));
        return value;
    }

private:
    std::vector<BYTE> m_bytes;
};

bool IsExtendedLayout(uint32_t modelCode)
{
    return modelCode == 37 || modelCode == 38 || modelCode == 42 || modelCode == 49 || modelCode == 50;
}

// Entries of the scan list the converter uses. The list cannot be longer than the layout keeps:
// the extended layout's 2000 entries are followed by other tables, so a family asking for more
// entries gets the 2000.
size_t UsedScanLength(const SetupArea& setup, BYTE family, size_t listSize)
{
    size_t length = 4000;
    if (family == 5 || family == 9 || family == 10)
        length = 500;
    else if (family == 7)
        length = 1000;
    else
        for (size_t i = 4000; i < listSize; ++i)
            if (setup.Byte(SCAN_LIST_OFFSET + i) < MAIN_CHANNELS)
                length = 5000;
    return std::min(length, listSize);
}

bool CountsAsSample(BYTE entry, BYTE family)
{
    return entry < MAIN_CHANNELS || (family == 7 && entry >= FIRST_EXTRA_CHANNEL && entry <= 249);
}

bool NamesChannel(BYTE entry)
{
    return entry < MAIN_CHANNELS || (entry >= FIRST_EXTRA_CHANNEL && entry <= 127);
}

BYTE ByteSum(uint16_t word)
{
    return static_cast<BYTE>((word & 0xFF) + (word >> 8));
}

DRK_MEASURE MakeMeasure(const SetupArea& setup, size_t configOffset, BYTE category, BYTE samplingCode,
                        BYTE mathKind, int channelNumber)
{
    const auto config = setup.Read<CHANNEL_CONFIG>(configOffset);
    DRK_MEASURE measure{};
    std::memcpy(measure.name, config.name, sizeof(measure.name));
    std::memcpy(measure.unit, config.unit, sizeof(measure.unit));
    measure.recordFlag = 1;
    measure.sensorCode = config.sensorCode;
    measure.category = category;
    measure.rateCode = samplingCode;
    measure.plotMin = config.rangeLow;
    measure.plotMax = config.rangeHigh;
    std::copy(std::begin(config.params), std::end(config.params), measure.params);
    measure.gain = 1.0f;
    measure.offset = 0.0f;
    measure.loggerChannel = static_cast<BYTE>(channelNumber);
    measure.mathKind = mathKind;
    return measure;
}

// Time the samples of a lap span: from the middle of the first scan to the middle of the last.
float SampleTime(uint32_t samples, uint32_t samplesPerSecond)
{
    if (samples < 2 || samplesPerSecond == 0)
        return 0.0f;
    return ((static_cast<float>(samples) - 1.5f) / static_cast<float>(samplesPerSecond)) * 1000.0f;
}

class StreamDecoder
{
public:
    StreamDecoder(LOGGER_DOWNLOAD& out, std::vector<uint16_t> words, std::vector<BYTE> scanSlots,
                  const std::vector<int>& recordOfChannel, uint32_t samplesPerSecond, std::vector<DRK_LAP> prefilled)
        : m_out(out), m_words(std::move(words)), m_slots(std::move(scanSlots)), m_recordOfChannel(recordOfChannel),
          m_samplesPerSecond(samplesPerSecond), m_prefilled(std::move(prefilled))
    {
        m_lap = NextLap();
    }

    void Run()
    {
        while (m_next < m_words.size()) {
            if (!DecodeOne())
                break;
        }
        // A download whose last lap was never closed gets a final lap over the remaining samples;
        // so does one that ends on a mark with samples after the last lap end (they would belong
        // to no lap) and one with no lap at all.
        if (!m_lastWasLapItem || m_lapSamples > 0 || m_out.laps.empty())
            AddFinalLap();
    }

    uint32_t TotalSamples() const { return m_totalSamples; }
    uint32_t LapsOfKind3() const { return m_lapsOfKind3; }
    uint32_t LapsOfKind4() const { return m_lapsOfKind4; }

private:
    // False when the data end.
    bool DecodeOne()
    {
        const size_t at = m_next;
        uint16_t word = m_words[m_next++];
        if (word == ERASED_WORD) {
            if (ErasedMemoryEndsData(at))
                return false;
            // The checksum sees the word as it is decoded, 0.
            word = m_words[at];
        }
        const BYTE high = static_cast<BYTE>(word >> 8);
        const BYTE low = static_cast<BYTE>(word & 0xFF);
        m_lastWasLapItem = false;
        // The sum covers every word since the previous checked record, cycle starts, lap ends and
        // skipped groups included; only the word that carries the checksum is left out.
        if (high == CYCLE_OR_LAP_END) {
            m_checksum += ByteSum(word);
            if (low == 0) {
                EndRecord(m_position != 0);
                m_position = 0;
            } else {
                EndLapByMarker(low);
            }
        } else if (high == RECORD_END) {
            EndRecord(low != m_checksum || m_position != 0);
            m_checksum = 0;
        } else if (high == SKIPPED_GROUP) {
            // A group cut off by the end of the download ends the data.
            if (m_words.size() - m_next < SKIPPED_GROUP_WORDS)
                return false;
            m_checksum += ByteSum(word);
            for (size_t i = 0; i < SKIPPED_GROUP_WORDS; ++i)
                m_checksum += ByteSum(m_words[m_next++]);
        } else if (high == LAP_INFORMATION) {
            if (m_words.size() - m_next < 5)
                return false;
            DecodeLapInformation(low);
        } else {
            m_checksum += ByteSum(word);
            DecodeSample(word);
        }
        return true;
    }

    // Erased memory ends the data when a run of 256 erased words lies among the next 4096 (words
    // past the download's end count as erased); otherwise those erased words were noise and read as 0.
    bool ErasedMemoryEndsData(size_t at)
    {
        const size_t end = std::min(m_words.size(), at + ERASED_LOOKAHEAD);
        size_t run = 0;
        for (size_t i = at; i < at + ERASED_LOOKAHEAD; ++i) {
            run = (i >= m_words.size() || m_words[i] == ERASED_WORD) ? run + 1 : 0;
            if (run >= ERASED_RUN_END)
                return true;
        }
        for (size_t i = at; i < end; ++i)
            if (m_words[i] == ERASED_WORD)
                m_words[i] = 0;
        return false;
    }

    void DecodeSample(uint16_t word)
    {
        // A scan list that names no channel gives no place to any sample: such words are dropped.
        if (m_slots.empty())
            return;
        const BYTE channel = m_slots[m_position];
        m_position = (m_position + 1) % m_slots.size();
        ++m_totalSamples;
        ++m_lapSamples;
        const int record = m_recordOfChannel[channel];
        if (record < 0)
            return;
        auto& area = m_out.samples[static_cast<size_t>(record)];
        m_recordSamples.push_back({static_cast<size_t>(record), area.size()});
        area.push_back(word);
    }

    void EndRecord(bool bad)
    {
        ++m_recordNumber;
        if (bad) {
            // Every bad record is listed and its samples cleared, however many there are.
            m_out.badRecords.push_back(m_recordNumber);
            if (m_lapBadRecords < MOST_LAP_BAD_RECORDS)
                ++m_lapBadRecords;
            for (const auto& [record, index] : m_recordSamples)
                m_out.samples[record][index] = 0;
        }
        m_recordSamples.clear();
    }

    void CountKind(BYTE kind)
    {
        if (kind == 3)
            ++m_lapsOfKind3;
        else if (kind == 4)
            ++m_lapsOfKind4;
    }

    void EndLapByMarker(BYTE kind)
    {
        m_lap.kind = kind;
        CountKind(kind);
        m_lap.sampleTally = m_lapSamples;
        m_lap.badRecords = m_lapBadRecords;
        CloseLap();
        m_lastWasLapItem = true;
    }

    void DecodeLapInformation(BYTE kind)
    {
        const uint16_t lapWord = m_words[m_next];
        const uint32_t time = m_words[m_next + 1] | uint32_t{m_words[m_next + 2]} << 16;
        const uint16_t flags = m_words[m_next + 3];
        const uint16_t tail = m_words[m_next + 4];
        BYTE sum = m_checksum + ByteSum(static_cast<uint16_t>(LAP_INFORMATION << 8 | kind));
        for (size_t i = 0; i < 4; ++i)
            sum += ByteSum(m_words[m_next + i]);
        m_next += 5;
        if ((kind >= 2 && kind <= 5) || kind == 7)
            m_position = 0;
        // The record is checked against the sum of its words, the lap information words up to
        // the fourth included, also when no sample preceded it. It ends before its lap is closed,
        // so a bad one counts with the lap that holds its samples.
        EndRecord(static_cast<BYTE>(tail & 0xFF) != sum);
        m_checksum = 0;
        m_lastWasLapItem = true;
        // With no sample since the last lap end there is no lap to describe: the record is dropped.
        if (m_lapSamples == 0)
            return;
        const bool mark = kind == MARK_KIND_A || kind == MARK_KIND_B;
        if (mark) {
            const int high = lapWord >> 12;
            // A mark whose index bits are 0 names no mark: its kind and time are dropped.
            if (high != 0) {
                const size_t index = high <= 10 ? static_cast<size_t>(high - 1) : 0;
                m_lap.markerKinds[index] = kind;
                m_lap.splits[index] = time;
            }
        } else {
            m_lap.kind = kind < MARK_KIND_A ? kind : FINAL_LAP_KIND;
            CountKind(m_lap.kind);
            m_lap.lapNumber = static_cast<int16_t>(lapWord & 0x0FFF);
            m_lap.duration = time;
        }
        m_lap.flags |= flags;
        m_lap.runId = static_cast<int16_t>(tail >> 8);
        m_lap.badRecords = m_lapBadRecords;
        if (!mark) {
            m_lap.sampleTally = m_lapSamples;
            CloseLap();
        }
    }

    void CloseLap()
    {
        const float sampleTime = SampleTime(m_lapSamples, m_samplesPerSecond);
        if (std::fabs(static_cast<double>(m_lap.duration) - sampleTime) > IMPLAUSIBLE_DURATION_MS) {
            m_lap.duration = static_cast<uint32_t>(sampleTime);
            m_lap.flags |= DRK_LAP_FLAG_SAMPLE_TIME;
        }
        m_lap.start = m_durationSum;
        m_durationSum += m_lap.duration;
        // Laps past any fixed table are kept: the lap list grows with the download.
        m_out.laps.push_back(m_lap);
        m_lap = NextLap();
        m_lapSamples = 0;
        m_lapBadRecords = 0;
    }

    void AddFinalLap()
    {
        m_lap.kind = FINAL_LAP_KIND;
        m_lap.lapNumber = m_out.laps.empty() ? 1 : static_cast<int16_t>(m_out.laps.back().lapNumber + 1);
        m_lap.duration = static_cast<uint32_t>(SampleTime(m_lapSamples, m_samplesPerSecond));
        m_lap.flags = 0;
        m_lap.badRecords = m_lapBadRecords;
        m_lap.sampleTally = m_lapSamples;
        m_lap.start = m_durationSum;
        m_out.laps.push_back(m_lap);
    }

    DRK_LAP NextLap() const
    {
        const size_t index = m_out.laps.size();
        return index < m_prefilled.size() ? m_prefilled[index] : DRK_LAP{};
    }

    LOGGER_DOWNLOAD& m_out;
    std::vector<uint16_t> m_words;
    std::vector<BYTE> m_slots;                     // the channel numbers of the scan slots that name one
    const std::vector<int>& m_recordOfChannel;     // channel number -> channel record, -1 for none
    uint32_t m_samplesPerSecond;
    std::vector<DRK_LAP> m_prefilled;              // old layout: laps known from the setup area
    size_t m_next = 0;
    size_t m_position = 0;
    BYTE m_checksum = 0;
    uint32_t m_recordNumber = 0;
    std::vector<std::pair<size_t, size_t>> m_recordSamples;   // (record, index) of the open record's samples
    DRK_LAP m_lap{};
    uint32_t m_lapSamples = 0;
    uint16_t m_lapBadRecords = 0;
    uint32_t m_totalSamples = 0;
    uint32_t m_lapsOfKind3 = 0;
    uint32_t m_lapsOfKind4 = 0;
    uint32_t m_durationSum = 0;
    bool m_lastWasLapItem = false;
};

size_t BestLapIndex(const std::vector<DRK_LAP>& laps)
{
    size_t best = laps.size();
    for (size_t i = 0; i < laps.size(); ++i)
        if (laps[i].kind == 1 && (best == laps.size() || laps[i].duration < laps[best].duration))
            best = i;
    if (best < laps.size())
        return best;
    best = 0;
    for (size_t i = 1; i < laps.size(); ++i)
        if (laps[i].duration < laps[best].duration)
            best = i;
    return best;
}

void FillHeader(LOGGER_DOWNLOAD& out, const SetupArea& setup, BYTE family, const StreamDecoder& decoder,
                uint32_t samplesPerSecond, const char* conversionDate)
{
    DRK_HEADER& header = out.header;
    header.signature = DRK_SIGNATURE;
    header.version = DRK_VERSION_500;
    std::strncpy(header.testDate, conversionDate, sizeof(header.testDate) - 1);
    uint32_t lapSum = 0;
    for (DRK_LAP& lap : out.laps) {
        lapSum += lap.duration;
        lap.included = 1;
    }
    // The sizes describe the samples the file holds, so that its reader finds exactly them.
    uint32_t written = 0;
    for (const auto& area : out.samples)
        written += static_cast<uint32_t>(area.size());
    header.totalDuration = lapSum;
    header.floatSize = 4 * written;
    header.channelCount = static_cast<int16_t>(out.measures.size());
    header.loggedCount = header.channelCount;
    header.lapCount = static_cast<int16_t>(out.laps.size());
    header.mathCount = 0;
    header.recordingDuration = static_cast<uint32_t>(SampleTime(decoder.TotalSamples(), samplesPerSecond));
    header.lapDurationSum = lapSum;
    header.speedChannel = setup.Byte(SPEED_CHANNEL_BYTE);
    header.loggerFamily = family;
    header.rawSize = 2 * written;
    const size_t best = BestLapIndex(out.laps);
    header.bestLapNumber = static_cast<int16_t>(best + 1);
    header.bestLapTime = out.laps[best].duration;
    header.bestLapRunId = out.laps[best].runId;
    header.loggerDetails[0] = static_cast<BYTE>(std::min<uint32_t>(decoder.LapsOfKind3(), 0xFF));
    header.loggerDetails[1] = static_cast<BYTE>(std::min<uint32_t>(decoder.LapsOfKind4(), 0xFF));
    header.loggerDetails[2] = setup.Byte(78);
    header.loggerDetails[3] = static_cast<BYTE>((setup.Byte(73) ? 0x01 : 0) | (setup.Byte(74) ? 0x02 : 0) |
                                                (setup.Byte(137) ? 0x04 : 0) | (setup.Byte(72) ? 0x80 : 0));
    header.loggerDetails[4] = 0xFF;
    header.loggerRevision = setup.Word(MODEL_VALUE_18);
    header.firmwareVersion = HEADER_FIRMWARE;
    header.loggerDetail = setup.Dword(MODEL_VALUE_10);

    DRK_FILE_INFO& info = out.fileInfo;
    const uint16_t detail = setup.Word(133);
    info.loggerDetail12 = detail != 0 ? detail : setup.Dword(MODEL_CODE_OFFSET);
    info.loggerDetail16 = setup.Byte(138);
    info.runCount = 1;
    info.loggerDetail20 = setup.Word(144);
}

template <typename T>
void Append(std::vector<BYTE>& bytes, const T& record)
{
    const auto* first = reinterpret_cast<const BYTE*>(&record);
    bytes.insert(bytes.end(), first, first + sizeof(T));
}

} // namespace

LOGGER_DOWNLOAD DecodeLoggerDownload(std::span<const BYTE> download, BYTE family, const char* conversionDate)
{
    LOGGER_DOWNLOAD out;
    const SetupArea setup(download);
    const bool extended = IsExtendedLayout(setup.Dword(MODEL_CODE_OFFSET));
    const bool oldLayout = setup.BigEndianDword(FIRMWARE_OFFSET) < OLD_LAYOUT_FIRMWARE;
    const size_t dataStart = oldLayout ? OLD_DATA_START : DATA_START;
    // A download that ends inside its own setup area is not a download.
    if (download.size() < dataStart) {
        out.code = LOGGER_CANNOT_OPEN;
        return out;
    }

    // Channel records: the main channels in use, then the extra channels. Extra channels exist
    // only in the extended layout (the common one keeps other data there) and only family 7
    // logs them; every extra channel with a category gets its record.
    std::vector<int> recordOfChannel(256, -1);
    for (size_t j = 0; j < MAIN_CHANNELS; ++j) {
        const BYTE category = setup.Byte(j);
        const BYTE samplingCode = setup.Byte(CHANNEL_SAMPLING_CODE + j);
        if (category == 0 || samplingCode == UNUSED_SAMPLING_CODE)
            continue;
        recordOfChannel[j] = static_cast<int>(out.measures.size());
        out.measures.push_back(MakeMeasure(setup, CONFIG_OFFSET + CONFIG_SIZE * j, category, samplingCode,
                                           setup.Byte(CHANNEL_MATH_KIND + j), static_cast<int>(j)));
    }
    if (family == 7 && extended) {
        for (size_t k = 0; k < EXTRA_CHANNELS; ++k) {
            const BYTE category = setup.Byte(EXTRA_TABLE_OFFSET + k);
            if (category == 0)
                continue;
            const int channel = FIRST_EXTRA_CHANNEL + static_cast<int>(k);
            recordOfChannel[static_cast<size_t>(channel)] = static_cast<int>(out.measures.size());
            out.measures.push_back(MakeMeasure(setup, EXTRA_CONFIG_OFFSET + CONFIG_SIZE * k, category,
                                               setup.Byte(EXTRA_TABLE_OFFSET + 128 + k),
                                               setup.Byte(EXTRA_TABLE_OFFSET + 64 + k), channel));
        }
    }
    // Channels present but all unused leave nothing to show either.
    if (out.measures.empty()) {
        out.code = LOGGER_NO_CHANNELS;
        return out;
    }
    out.samples.resize(out.measures.size());

    const size_t scanLength =
        UsedScanLength(setup, family, extended ? EXTENDED_SCAN_LIST_SIZE : COMMON_SCAN_LIST_SIZE);
    uint32_t samplesPerSecond = 0;
    std::vector<BYTE> slots;
    for (size_t i = 0; i < scanLength; ++i) {
        const BYTE entry = setup.Byte(SCAN_LIST_OFFSET + i);
        if (CountsAsSample(entry, family))
            ++samplesPerSecond;
        // The scan position walks the entries that name a channel; its 0 is the first of them.
        if (NamesChannel(entry))
            slots.push_back(entry);
    }

    // Old layout: laps 1..255 are known from the setup area and the stream's lap ends close them
    // in order. The setup area overlaps the stream there; both are read as they stand.
    std::vector<DRK_LAP> prefilled;
    if (oldLayout) {
        prefilled.resize(OLD_LAP_DURATIONS);
        for (size_t i = 0; i < OLD_LAP_DURATIONS; ++i) {
            prefilled[i].duration = setup.Dword(OLD_LAP_DURATIONS_OFFSET + 4 * i);
            prefilled[i].lapNumber = static_cast<int16_t>(i + 1);
        }
    }

    // The whole stream is decoded as one sequence: no record is split across read windows, and
    // nothing past a fixed size is cut off.
    std::vector<uint16_t> words((download.size() - dataStart) / 2);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(download[dataStart + 2 * i] | download[dataStart + 2 * i + 1] << 8);

    StreamDecoder decoder(out, std::move(words), std::move(slots), recordOfChannel, samplesPerSecond,
                          std::move(prefilled));
    decoder.Run();
    for (size_t m = 0; m < out.measures.size(); ++m)
        out.measures[m].sampleCount = static_cast<uint32_t>(out.samples[m].size());
    FillHeader(out, setup, family, decoder, samplesPerSecond, conversionDate);
    return out;
}

std::vector<BYTE> BuildAnalysisFile(const LOGGER_DOWNLOAD& decoded, std::span<const BYTE> download)
{
    DRK_HEADER header = decoded.header;
    DRK_FILE_INFO fileInfo = decoded.fileInfo;
    const size_t sampleStart = (decoded.laps.size() + CHANNEL_UNITS * decoded.measures.size() + FIXED_UNITS) * RECORD_UNIT;
    size_t sampleEnd = sampleStart;
    for (const auto& area : decoded.samples)
        sampleEnd += 2 * area.size();
    const size_t downloadOffset = (sampleEnd / DOWNLOAD_ALIGNMENT + 1) * DOWNLOAD_ALIGNMENT;
    fileInfo.dataOffset = static_cast<uint32_t>(downloadOffset);
    header.fileLength = static_cast<uint32_t>(downloadOffset + download.size());

    std::vector<BYTE> bytes;
    bytes.reserve(downloadOffset + download.size());
    Append(bytes, header);
    Append(bytes, fileInfo);
    Append(bytes, DRK_DESCRIPTION{});
    Append(bytes, DRK_DESCRIPTION_EXT{});
    for (const DRK_MEASURE& measure : decoded.measures) {
        Append(bytes, measure);
        Append(bytes, DRK_MEASURE_EXT{});
    }
    for (const DRK_LAP& lap : decoded.laps) {
        Append(bytes, lap);
        Append(bytes, DRK_LAP_INFO{});
    }
    for (const auto& area : decoded.samples)
        for (uint16_t sample : area) {
            bytes.push_back(static_cast<BYTE>(sample & 0xFF));
            bytes.push_back(static_cast<BYTE>(sample >> 8));
        }
    bytes.resize(downloadOffset, 0);
    // Only the download's own bytes follow: nothing past its end.
    bytes.insert(bytes.end(), download.begin(), download.end());
    return bytes;
}
