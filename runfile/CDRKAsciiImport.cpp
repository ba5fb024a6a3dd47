// Turning a text export of another data-acquisition system into a run file: one lap, one run and
// one channel per data column or data block, with the samples encoded back to raw counts so that
// the new file behaves like a logged one. The run file is written beside the text file, under a
// name of its own: the text file is never overwritten.

#include "runfile/CDRK.h"

#include "app/CQORGestioneUtility.h"
#include "channels/CConversioneSensori.h"
#include "platform/core/CTime.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The first line, cut to MOST_FIRST_LINE characters, must equal this marker exactly for
// ReadDataSetExport to be chosen.
const char* const DATA_SET_MARKER = "PiToolboxASCIIDataSet";
const char* const CHANNEL_BLOCK_MARKER = "{ChannelBlock}";
// A first line that contains this text anywhere is refused with DRK_IMPORT_GENERIC before
// ReadGenericTable could read it.
const char* const REFUSED_FORMAT_MARKER = "MoTeC";
// The generic-table column whose first two samples set the sampling period; the match is exact and
// case-sensitive.
const char* const TIME_COLUMN = "Time";

// The first line is cut to this length before the markers are compared with it.
constexpr size_t MOST_FIRST_LINE = 4095;
// ParseNumber reads only this many leading characters of a field.
constexpr size_t MOST_FIELD = 64;
// The period given to every generic-table channel when no column is named TIME_COLUMN.
constexpr int16_t UNTIMED_PERIOD_MS = 100;
// The start values are chosen so that the first AddSample replaces both; a channel that gets no
// samples keeps them, with minimum above maximum.
constexpr float NO_MINIMUM = 1e30f;
constexpr float NO_MAXIMUM = -1e30f;

// What an imported channel's records are made from.
constexpr uint16_t IMPORTED_SENSOR_CODE = 999;
constexpr uint16_t IMPORTED_CATEGORY = 8;
constexpr int32_t IMPORTED_ORIGIN = 3;
constexpr BYTE IMPORTED_MARK = 0xFE;
constexpr BYTE NO_LOGGER_CHANNEL = 0xFF;
constexpr BYTE NO_LOGGER_FAMILY = 0xFF;

// One parsed channel before it becomes a measure record. Its minimum and maximum become the plot
// range, params[0] and params[1], and the range of the linear raw encoding.
struct IMPORTED_CHANNEL
{
    std::string name;           // stored bytes, as the text file has them
    std::string unit;
    // Milliseconds between samples; 0 when they could not be derived or do not fit an int16 (see
    // PeriodOrZero).
    int16_t periodMs = 0;
    std::vector<float> samples;
    float minimum = NO_MINIMUM;
    float maximum = NO_MAXIMUM;
};

// The parsed file. duration, in ms, is period × sample count, clamped to UINT32_MAX, taken from
// the longest channel in a data-set export. It becomes the header's total and best-lap time and
// the single lap's duration.
struct IMPORTED_DATA
{
    std::vector<IMPORTED_CHANNEL> channels;
    uint32_t duration = 0;
};

// The text's lines, without their line ends.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // A text that ends in '\n' yields no empty last line, because the loop stops when start
    // reaches the end. For example "a\r\nb\n" gives "a" and "b", and empty text gives no lines.
    // The views point into text, so text must outlive them.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

// There is always at least one field: n separators give n+1 fields. An empty line gives one empty
// field, and "a\tb\t" gives "a", "b" and "".
std::vector<std::string_view> SplitFields(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(separator, start);
        if (end == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

// A decimal number with the given decimal separator; what does not read as a finite number is 0.
float ParseNumber(std::string_view field, char decimalSeparator)
{
    std::string text(field.substr(0, MOST_FIELD));
    // With ',' as separator, "3,25" becomes "3.25" and parses to 3.25. A field with no number
    // gives 0 from strtof, and infinity or NaN is turned into 0 below.
    std::replace(text.begin(), text.end(), decimalSeparator, '.');
    const float value = std::strtof(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

// True when the line reads as a number: optional spaces or tabs, an optional sign, an optional ','
// and then a digit. So "-,5" counts, while "" and "x1" do not. This test ends a block's data
// lines.
bool BeginsWithNumber(std::string_view line)
{
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        ++i;
    if (i < line.size() && line[i] == ',')
        ++i;
    return i < line.size() && line[i] >= '0' && line[i] <= '9';
}

// Whole milliseconds of a time in seconds with a comma: seconds x 1000 plus the first three
// fraction digits.
int64_t ParseMilliseconds(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        negative = field[i++] == '-';
    int64_t seconds = 0;
    // Digits stop being added once seconds reaches INT32_MAX, which keeps seconds × 1000 inside
    // int64.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9' && seconds < INT32_MAX; ++i)
        seconds = seconds * 10 + (field[i] - '0');
    int64_t fraction = 0;
    int digits = 0;
    // Only the first three fraction digits count, truncated and not rounded. Missing digits are
    // padded with zeros: "12,3456" gives 12345 and "1,5" gives 1500. A field with no digits gives
    // 0.
    if (i < field.size() && field[i] == ',') {
        for (++i; digits < 3 && i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits)
            fraction = fraction * 10 + (field[i] - '0');
    }
    for (; digits < 3; ++digits)
        fraction *= 10;
    const int64_t ms = seconds * 1000 + fraction;
    return negative ? -ms : ms;
}

void AddSample(IMPORTED_CHANNEL& channel, float value)
{
    channel.samples.push_back(value);
    channel.minimum = std::min(channel.minimum, value);
    channel.maximum = std::max(channel.maximum, value);
}

// A step that is negative, zero or above 32767 ms gives 0. Time stamps "0,000" and "0,010" give
// 10.
int16_t PeriodOrZero(int64_t periodMs)
{
    return periodMs > 0 && periodMs <= INT16_MAX ? static_cast<int16_t>(periodMs) : 0;
}

// The data-set export: after its first line, blocks of "{ChannelBlock}", a header line and
// tab-separated data lines (time first, comma decimals); each block one channel.
int ReadDataSetExport(const std::vector<std::string_view>& lines, IMPORTED_DATA& data)
{
    // Line indices: the header follows the block marker and the data follows the header.
    struct Block
    {
        size_t headerLine;
        size_t columns;
        size_t firstData;
        size_t dataLines;
    };
    std::vector<Block> blocks;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] != CHANNEL_BLOCK_MARKER)
            continue;
        Block block{i + 1, 0, i + 2, 0};
        if (block.headerLine < lines.size())
            block.columns = lines[block.headerLine].empty() ? 0 : SplitFields(lines[block.headerLine], '\t').size();
        // Data lines are the run of consecutive lines that begin with a number; the first line
        // that does not ends the block.
        while (block.firstData + block.dataLines < lines.size() && BeginsWithNumber(lines[block.firstData + block.dataLines]))
            ++block.dataLines;
        blocks.push_back(block);
        // The line that ends a block's data is skipped with it, so it cannot open the next block.
        i = block.firstData + block.dataLines;
    }
    // Each block is one channel, so fewer than two blocks is refused.
    if (blocks.size() < 2)
        return DRK_IMPORT_TOO_FEW_MEASURES;
    size_t columns = 0;
    size_t totalSamples = 0;
    for (const Block& block : blocks) {
        // columns becomes the widest header, and totalSamples the data lines of all blocks.
        columns = std::max(columns, block.columns);
        totalSamples += block.dataLines;
    }
    if (totalSamples < 2)
        return DRK_IMPORT_TOO_FEW_SAMPLES;
    // Only reached when every header line is empty or missing.
    if (columns == 0)
        return DRK_IMPORT_NO_TIME_OR_DISTANCE;

    for (const Block& block : blocks) {
        IMPORTED_CHANNEL channel;
        if (block.headerLine < lines.size() && block.columns > 0)
            channel.name = std::string(SplitFields(lines[block.headerLine], '\t').back());
        // The period comes from the first two time stamps. A block with fewer than two data lines
        // keeps period 0.
        if (block.dataLines >= 2) {
            const auto firstTime = ParseMilliseconds(SplitFields(lines[block.firstData], '\t').front());
            const auto secondTime = ParseMilliseconds(SplitFields(lines[block.firstData + 1], '\t').front());
            channel.periodMs = PeriodOrZero(secondTime - firstTime);
        }
        // Of the fields a line holds (at most as many as the widest block), the last is the sample.
        for (size_t l = 0; l < block.dataLines; ++l) {
            const std::vector<std::string_view> fields = SplitFields(lines[block.firstData + l], '\t');
            // The index is min(fields, columns) - 1, which stays in range because columns ≥ 1 and
            // a line has at least one field. For example, with header "Time\tSpeed" (2 columns),
            // the line "0,010\t55,5" gives fields[1], which is 55.5; a line with three fields also
            // reads its second.
            AddSample(channel, ParseNumber(fields[std::min(fields.size(), columns) - 1], ','));
        }
        // Period 10 with 500 samples gives 5000 ms; duration keeps the largest such value over all
        // blocks, and a negative period counts as 0.
        data.duration = std::max<uint32_t>(
            data.duration, static_cast<uint32_t>(std::min<uint64_t>(uint64_t(std::max<int16_t>(channel.periodMs, 0)) *
                                                                        channel.samples.size(),
                                                                    UINT32_MAX)));
        data.channels.push_back(std::move(channel));
    }
    return DRK_ALL_OK;
}

// The generic table: names, units, then one line of point-decimal values per sample.
int ReadGenericTable(const std::vector<std::string_view>& lines, IMPORTED_DATA& data)
{
    // Values use '.' decimals, so ',' can act as the separator when the first line has no '|'.
    const char separator = lines[0].find('|') != std::string_view::npos ? '|' : ',';
    const std::vector<std::string_view> names = SplitFields(lines[0], separator);
    if (names.size() < 2)
        return DRK_IMPORT_TOO_FEW_MEASURES;
    const size_t dataLines = lines.size() > 2 ? lines.size() - 2 : 0;
    if (dataLines < 2)
        return DRK_IMPORT_TOO_FEW_SAMPLES;
    const std::vector<std::string_view> units = SplitFields(lines[1], separator);
    // There is one channel per name. Channels beyond the units line's fields keep an empty unit.
    data.channels.resize(names.size());
    for (size_t c = 0; c < names.size(); ++c) {
        data.channels[c].name = std::string(names[c]);
        if (c < units.size())
            data.channels[c].unit = std::string(units[c]);
    }
    for (size_t l = 2; l < lines.size(); ++l) {
        const std::vector<std::string_view> fields = SplitFields(lines[l], separator);
        for (size_t c = 0; c < names.size(); ++c)
            AddSample(data.channels[c], c < fields.size() ? ParseNumber(fields[c], '.') : 0.0f);
    }
    int16_t period = UNTIMED_PERIOD_MS;
    for (size_t c = 0; c < names.size(); ++c) {
        if (names[c] == TIME_COLUMN) {
            const std::vector<float>& time = data.channels[c].samples;
            // time[1] exists because dataLines ≥ 2 was checked. Times 0.0 and 0.02 give a step of
            // 20.0 and a period of 20. A step below 0.5, including a negative one, gives 0. When
            // several columns are named Time, the last one wins.
            const double step = (double(time[1]) - double(time[0])) * 1000.0;
            period = step >= 0.5 && step < INT16_MAX ? static_cast<int16_t>(std::floor(step + 0.5)) : 0;
        }
    }
    // All generic-table channels share one period.
    for (IMPORTED_CHANNEL& channel : data.channels)
        channel.periodMs = period;
    data.duration = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(std::max<int16_t>(period, 0)) * dataLines, UINT32_MAX));
    return DRK_ALL_OK;
}

// The whole field is zeroed first, then at most min(text size, most, N-1) bytes are copied, so the
// field always ends with a zero byte. The bytes are copied as they are, with no conversion.
template <size_t N>
void CopyStored(char (&field)[N], std::string_view text, size_t most)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min({text.size(), most, N - 1}));
}

template <size_t N>
void CopyStored(BYTE (&field)[N], std::string_view text, size_t most)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min({text.size(), most, N - 1}));
}

// Writes value at a byte offset with memcpy, so the offset needs no alignment.
template <typename T>
void PutAt(void* record, size_t offset, T value)
{
    std::memcpy(static_cast<BYTE*>(record) + offset, &value, sizeof(T));
}

// The input's path with the extension "drk"; a number goes before the extension while that name
// is taken, so that neither the input nor another file is ever overwritten.
CString NewRunFilePath(const CString& input)
{
    const std::string path = input.GetString();
    // Only '/' is taken as a directory separator.
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // The extension is cut only when the last dot comes after the last slash. "/tmp/lap.txt" gives
    // stem "/tmp/lap", while "/d/a.b/log" keeps the whole path.
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
    CString candidate = CString((stem + ".drk").c_str());
    // The candidates tried are "/tmp/lap.drk", then "/tmp/lap_1.drk", "/tmp/lap_2.drk" and so on
    // until a name neither exists nor equals the input.
    for (int number = 1; FileExists(candidate) || candidate == input; ++number)
        candidate = CString((stem + "_" + std::to_string(number) + ".drk").c_str());
    return candidate;
}

} // namespace

BOOL CDRK::ImportAsciiFile(const CString& path, const CString& dataSetName, int* result)
{
    // A null result is pointed at a local, so every later *result write is valid.
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    *result = DRK_ALL_OK;
    auto fail = [result](int code) {
        *result = code;
        return FALSE;
    };

    std::string text;
    if (!platform::core::ReadWholeFile(path.GetString(), text))
        return fail(DRK_IMPORT_ERROR_OPENING_FILE);
    // The path and the cleared model are set before parsing, so any failure after this leaves an
    // empty model under the new path.
    SetFilePath(NewRunFilePath(path));
    ClearModel();
    std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty())
        return fail(DRK_IMPORT_EMPTY);
    // lines[0] is cut here, so both marker tests and the generic reader's names see at most
    // MOST_FIRST_LINE characters.
    lines[0] = lines[0].substr(0, MOST_FIRST_LINE);

    IMPORTED_DATA data;
    int code = DRK_ALL_OK;
    try {
        if (lines[0] == DATA_SET_MARKER)
            code = ReadDataSetExport(lines, data);
        else if (lines[0].find(REFUSED_FORMAT_MARKER) != std::string_view::npos)
            code = DRK_IMPORT_GENERIC; // a format that is recognised and not read: a failure of its own
        else
            code = ReadGenericTable(lines, data);
    } catch (const std::bad_alloc&) {
        code = DRK_GENERIC_ERROR;
    }
    if (code != DRK_ALL_OK)
        return fail(code);

    // The model, cleared above, becomes a version-600 file in memory.
    uint64_t allSamples = 0;
    for (const IMPORTED_CHANNEL& channel : data.channels)
        allSamples += channel.samples.size();
    // The float area takes 4 bytes per sample and must fit a uint32: 1.2e9 samples would need
    // 4.8e9 bytes and are refused. The channel count must fit the header's int16.
    if (4 * allSamples > UINT32_MAX || data.channels.size() > INT16_MAX)
        return fail(DRK_GENERIC_ERROR);
    const CTime now = CTime::GetCurrentTime();
    const int16_t channels = static_cast<int16_t>(data.channels.size());

    DRK_HEADER& h = m_header;
    h.signature = DRK_SIGNATURE;
    h.version = DRK_VERSION_600;
    const std::string storedName = platform::core::Utf8ToCp1252(dataSetName.GetString());
    // The stored name is at most 35 bytes of the CP-1252 data-set name plus ".drk".
    CopyStored(h.reserved4, storedName.substr(0, std::min<size_t>(storedName.size(), 35)) + ".drk",
               sizeof(h.reserved4) - 1);
    CopyStored(h.testDate, now.Format("%d-%m-%y %H:%M:%S").GetString(), sizeof(h.testDate) - 1);
    // Float samples take 4 bytes each and raw samples 2.
    h.floatSize = static_cast<uint32_t>(4 * allSamples);
    h.rawSize = static_cast<uint32_t>(2 * allSamples);
    h.totalDuration = data.duration;
    // With a single lap, the best lap is the whole duration.
    h.bestLapTime = data.duration;
    h.channelCount = channels;
    h.loggedCount = channels;
    h.lapCount = 1;
    h.mathCount = 0;
    h.speedChannel = -1;
    h.loggerFamily = NO_LOGGER_FAMILY;
    h.bestLapNumber = 1;
    h.bestLapRunId = 1;

    m_fileInfo.runCount = 1;
    m_fileInfo.ccCount = 0;
    m_fileInfo.loggerDetail16 = 0;
    m_fileInfo.previousVersion = DRK_VERSION_600;
    m_fileInfo.bestLap2Number = 1;
    m_fileInfo.bestLap2RunId = 1;
    m_fileInfo.bestLap2Time = data.duration;
    CopyStored(m_description.testName, storedName, 39);

    // Called after the header's counts and sizes above are filled in.
    if (!AllocateArrays(TRUE, TRUE))
        return fail(DRK_GENERIC_ERROR);
    for (int16_t c = 0; c < channels; ++c) {
        const IMPORTED_CHANNEL& channel = data.channels[static_cast<size_t>(c)];
        DRK_MEASURE& m = m_measureRecords[static_cast<size_t>(c)];
        // The name keeps at most 19 bytes and the unit at most 9.
        CopyStored(m.name, channel.name, 19);
        CopyStored(m.unit, channel.unit, 9);
        m.recordFlag = 1;
        m.origin = IMPORTED_ORIGIN;
        m.sensorCode = IMPORTED_SENSOR_CODE;
        m.category = IMPORTED_CATEGORY;
        SHORT rateCode = -1;
        if (!SamplingPeriodToCode(channel.periodMs, &rateCode))
            return fail(DRK_IMPORT_FREQUENCY); // the header and the records built so far stay
        m.rateCode = static_cast<uint16_t>(rateCode);
        m.sampleCount = static_cast<uint32_t>(channel.samples.size());
        m.plotMin = channel.minimum;
        m.plotMax = channel.maximum;
        // params[0] and params[1] hold the same range that EncodeLinear uses below.
        m.params[0] = channel.minimum;
        m.params[1] = channel.maximum;
        m.gain = 1.0f;
        m.offset = 0.0f;
        m.madeBySystem = 1;
        m.loggerChannel = NO_LOGGER_CHANNEL;
        m.originMark = IMPORTED_MARK;
        m.mathKind = 0;
        // Only the first channel is shown.
        m.shown = c == 0 ? 1 : 0;
        m_measureRuntime[static_cast<size_t>(c)].periodMs = channel.periodMs;
        // Integer division: a period of 3 ms gives 333 Hz.
        m_measureRuntime[static_cast<size_t>(c)].frequencyHz = static_cast<int16_t>(1000 / channel.periodMs);
    }
    // Binds the sample pointers that GetFloatSamples and GetRawSamples return below.
    BindSamplePointers(TRUE, TRUE);
    for (int16_t c = 0; c < channels; ++c) {
        const IMPORTED_CHANNEL& channel = data.channels[static_cast<size_t>(c)];
        const DWORD count = static_cast<DWORD>(channel.samples.size());
        float* floats = GetFloatSamples(c);
        uint16_t* raw = GetRawSamples(c);
        // Channels without samples, or without a buffer, are left as allocated.
        if (count == 0 || floats == nullptr || raw == nullptr)
            continue;
        std::copy(channel.samples.begin(), channel.samples.end(), floats);
        // Each raw count is encoded linearly between the channel's minimum and maximum, so the
        // file holds counts the way a logged one does.
        CConversioneSensori::EncodeLinear(floats, raw, count, channel.minimum, channel.maximum);
    }

    DRK_LAP& lap = m_lapRecords[0];
    lap.start = 0;
    lap.duration = data.duration;
    lap.lapNumber = 1;
    lap.sampleTally = static_cast<uint32_t>(allSamples);
    lap.kind = 1;
    lap.runId = 1;
    lap.included = 1;
    lap.zeroWhenNoDuration = 1;
    lap.time2 = data.duration;
    // Writes an int32 value 1 at byte offset 100 of the first lap-info record.
    PutAt<int32_t>(&m_lapInfoRecords[0], 100, 1);

    DRK_RUN& run = m_runRecords[0];
    run.runId = 1;
    run.driveNumber = 10;
    run.drivenNumber = 100;
    run.wheelCirc = 1000.0f;
    run.wheelPulseNumber = 1;
    // The file type and type option go in as int16 values at byte offsets 15 and 17 of the run
    // record.
    PutAt<int16_t>(&run, 15, GetFileType());
    PutAt<int16_t>(&run, 17, static_cast<int16_t>(GetTypeOption()));
    run.dateTime = now.GetTime();
    run.vehicleWeight = 200.0f;

    // The model is marked as read, with its body loaded and opened, and its file length is
    // computed from the filled model before SaveAnalysis writes it.
    m_headerRead = 1;
    m_loadBody = 1;
    m_opened = 1;
    m_header.fileLength = ComputeFileLength();
    return SaveAnalysis(result, 0);
}
