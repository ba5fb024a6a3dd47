// The body readers of the run-file versions. Each reads the file from its start into the model and
// returns 1, or 0 with the result code set. Every count and size read from the file is checked
// against the real file size before anything is allocated or read with it, so that a damaged file
// is refused instead of read past its end.

#include "runfile/CDRK.h"

#include "app/CQORGestioneUtility.h"
#include "channels/CConversioneSensori.h"
#include "platform/core/CFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Sizes above UINT32_MAX are refused because Read takes a UINT. A short read or a thrown file
// exception gives false, and the exception object is deleted.
bool ReadExactly(CFile& file, void* buffer, uint64_t size)
{
    if (size > UINT32_MAX)
        return false;
    try {
        return file.Read(buffer, static_cast<UINT>(size)) == size;
    } catch (CFileException* error) {
        error->Delete();
        return false;
    }
}

bool SeekTo(CFile& file, uint64_t position)
{
    try {
        file.Seek(static_cast<LONGLONG>(position), CFile::begin);
        return true;
    } catch (CFileException* error) {
        error->Delete();
        return false;
    }
}

// Two bytes per sample over the logged channels only: 1000 and 500 samples give 3000.
uint64_t LoggedSampleBytes(const CDRK& model)
{
    uint64_t bytes = 0;
    for (int c = 0; c < model.GetLoggedMeasureCount(); ++c)
        bytes += 2 * uint64_t{model.GetMeasureRecord(c)->sampleCount};
    return bytes;
}

// Counts the samples of every channel, logged or not, one float each.
uint64_t AllSampleFloats(const CDRK& model)
{
    uint64_t floats = 0;
    for (int c = 0; c < model.GetMeasureCount(); ++c)
        floats += model.GetMeasureRecord(c)->sampleCount;
    return floats;
}

uint32_t SumOf(const void* data, size_t size)
{
    int32_t sum = 0;
    ByteSumChecksum(static_cast<const BYTE*>(data), static_cast<uint32_t>(size), &sum);
    return static_cast<uint32_t>(sum);
}

// One version-600 block: its header and a payload of one or two records, with the byte sum.
template <class First, class Second = First>
bool ReadBlock(CFile& file, First* first, Second* second = nullptr)
{
    // The block header is read first and is not summed. The payload's byte sums, added as unsigned
    // values that may wrap, must equal the header's byteSum.
    DRK_BLOCK_HEADER block{};
    if (!ReadExactly(file, &block, sizeof(block)) || !ReadExactly(file, first, sizeof(First)))
        return false;
    uint32_t sum = SumOf(first, sizeof(First));
    if (second != nullptr) {
        if (!ReadExactly(file, second, sizeof(Second)))
            return false;
        sum += SumOf(second, sizeof(Second));
    }
    return block.byteSum == sum;
}

// Old rate codes above this limit are replaced by 1 in ReadBodyOld.
constexpr int OLD_RATE_CODE_LIMIT = 5;

// A reader's failure: the code goes to the caller's result.
int Refused(int* result, int code)
{
    *result = code;
    // Sets the code and returns the 0 that a body reader reports on failure.
    return 0;
}

} // namespace

// Reads the measure records in two passes. The first allocates with no samples and reads records
// so that the counts can be repaired from them. Then the sizes are checked, arrays are allocated
// with or without samples, and the records are read again. readRecords must seek on its own,
// because it is called twice.
BOOL CDRK::ReadMeasuresRepairingCounts(const std::function<bool()>& readRecords, BOOL withSamples, int readFailure,
                                       int* result, uint64_t mostRawBytes)
{
    RepairHeaderCounts();
    if (!AllocateArrays(FALSE, FALSE)) {
        *result = DRK_ERROR_OPENING_FILE;
        return FALSE;
    }
    if (!readRecords()) {
        *result = readFailure;
        return FALSE;
    }
    RepairHeaderCounts();
    // Sizes are checked before buffers are allocated for them; a float size above what the channels'
    // samples take is brought down to it, as it would only hold memory that nothing uses.
    if (withSamples && !SampleSizesFit(mostRawBytes)) {
        *result = readFailure;
        return FALSE;
    }
    // The float size is brought down to what the samples take: a header claiming 40000 bytes for
    // 5000 floats is set to 20000.
    m_header.floatSize = static_cast<uint32_t>(std::min<uint64_t>(m_header.floatSize, 4 * AllSampleFloats(*this)));
    if (!AllocateArrays(withSamples, withSamples)) {
        *result = DRK_ERROR_OPENING_FILE;
        return FALSE;
    }
    // The records are read again into the arrays of the second allocation.
    if (!readRecords()) {
        *result = readFailure;
        return FALSE;
    }
    NormaliseMeasureRecords();
    return TRUE;
}

// The header's length is set to the real file size, cut to 32 bits, and the model is marked
// modified so that a save writes the corrected value.
void CDRK::KeepRealLength(uint64_t fileLength)
{
    if (m_header.fileLength != fileLength) {
        m_header.fileLength = static_cast<uint32_t>(fileLength);
        m_modified = 1;
    }
}

BOOL CDRK::SampleSizesFit(uint64_t mostRawBytes) const
{
    // The logged samples must fit rawSize, and rawSize must fit the bytes available.
    return LoggedSampleBytes(*this) <= m_header.rawSize && m_header.rawSize <= mostRawBytes;
}

BOOL CDRK::RawSamplesFit(uint64_t position, uint64_t fileLength) const
{
    // position ≤ fileLength is tested first so the subtraction cannot wrap. The raw area must have
    // an even size, and the float area must hold every channel's samples.
    return position <= fileLength && SampleSizesFit(fileLength - position) &&
           m_header.rawSize % sizeof(uint16_t) == 0 && AllSampleFloats(*this) * sizeof(float) <= m_header.floatSize;
}

BOOL CDRK::SampleAreasFit(const LoggerLayout& layout, uint64_t fileLength) const
{
    if (!SampleSizesFit(fileLength))
        return FALSE;
    for (int c = 0; c < layout.sampleAreas; ++c) {
        const uint64_t bytes = 2 * uint64_t{m_measureRecords[c].sampleCount};
        // The area's start is compared before the subtraction, so fileLength minus start never
        // wraps.
        if (layout.sampleAreaAt[c] > fileLength || bytes > fileLength - layout.sampleAreaAt[c])
            return FALSE;
    }
    return TRUE;
}

BOOL CDRK::ReadRawSamplesAt(CFile& file, uint64_t position)
{
    const uint64_t rawSize = m_header.rawSize;
    // rawSize must fit the allocated raw buffer before it is read into it.
    if (rawSize > m_rawSamples.size() * sizeof(uint16_t) || !SeekTo(file, position) ||
        !ReadExactly(file, m_rawSamples.data(), rawSize))
        return FALSE;
    BindSamplePointers(TRUE, TRUE);
    return TRUE;
}

int CDRK::ReadBody(const CString& path, int* result)
{
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    *result = DRK_ALL_OK;
    // Known versions are read without samples. For an unknown version this returns 0 while *result
    // stays DRK_ALL_OK.
    switch (m_header.version) {
    case DRK_VERSION_100: case DRK_VERSION_200: case DRK_VERSION_320:
    case DRK_VERSION_400: case DRK_VERSION_450: case DRK_VERSION_451:
    case DRK_VERSION_500: case DRK_VERSION_550: case DRK_VERSION_600:
        return ReadBodyOfVersion(path, FALSE, result);
    default:
        return 0;
    }
}

int CDRK::CheckBody(int* result)
{
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    *result = DRK_ALL_OK;
    // Only versions 100, 200, 320 and 500 are read; any other version is judged good without
    // reading. Old files are read without samples, so ReadBodyOld does not rewrite the file. A
    // failure clears the model.
    int judged = 1;
    switch (m_header.version) {
    case DRK_VERSION_100: case DRK_VERSION_200: case DRK_VERSION_320:
        judged = ReadBodyOld(GetFilePath(), FALSE, result);
        break;
    case DRK_VERSION_500:
        judged = ReadBodyV500(GetFilePath(), TRUE, result);
        break;
    default:
        break;
    }
    if (!judged)
        ClearModel();
    return judged;
}

int CDRK::ReadBodyOfVersion(const CString& path, BOOL withSamples, int* result)
{
    switch (m_header.version) {
    case DRK_VERSION_100: case DRK_VERSION_200: case DRK_VERSION_320:
        return ReadBodyOld(path, withSamples, result);
    case DRK_VERSION_400: case DRK_VERSION_450: case DRK_VERSION_451:
        return ReadBodyV400(path, withSamples, result);
    case DRK_VERSION_500: case DRK_VERSION_550:
        return ReadBodyV500(path, withSamples, result);
    case DRK_VERSION_600:
        return ReadBodyV600(path, withSamples, result);
    default:
        return Refused(result, DRK_UNKNOWN_VERSION);
    }
}

int CDRK::ReadBodyV400(const CString& path, BOOL withSamples, int* result)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return Refused(result, DRK_ERROR_OPENING_FILE);
    const uint64_t realLength = file.GetLength();
    if (!ReadExactly(file, &m_header, sizeof(m_header)))
        return Refused(result, DRK_WRONG_LENGTH);
    KeepRealLength(realLength);
    // A negative count is taken as 0.
    const uint64_t channels = static_cast<uint64_t>(std::max(int{m_header.channelCount}, 0));
    const uint64_t laps = static_cast<uint64_t>(std::max(int{m_header.lapCount}, 0));
    // The fixed part plus the records the counts claim must fit in the file before anything is
    // allocated.
    if (!ReadExactly(file, &m_description, sizeof(m_description)) ||
        DRK_FIXED_SIZE_V400 + channels * sizeof(DRK_MEASURE) + laps * sizeof(DRK_LAP) > realLength)
        return Refused(result, DRK_WRONG_LENGTH);
    RepairHeaderCounts();
    // The number of old math channels dropped is kept, because their records still lie in the file
    // between the measures and the laps.
    m_droppedMathChannels = DropOldMathChannels(file);

    auto readChannels = [&]() {
        return SeekTo(file, DRK_FIXED_SIZE_V400) &&
               ReadExactly(file, m_measureRecords.data(), sizeof(DRK_MEASURE) * m_measureRecords.size());
    };
    if (!ReadMeasuresRepairingCounts(readChannels, withSamples, DRK_WRONG_LENGTH, result))
        return 0;

    // For example, 10 kept and 2 dropped channels put the laps 12 measure records after the fixed
    // part.
    const uint64_t lapsAt = DRK_FIXED_SIZE_V400 + sizeof(DRK_MEASURE) * (m_measureRecords.size() + m_droppedMathChannels);
    const uint64_t samplesAt = lapsAt + sizeof(DRK_LAP) * m_lapRecords.size();
    if (!SeekTo(file, lapsAt) || !ReadExactly(file, m_lapRecords.data(), sizeof(DRK_LAP) * m_lapRecords.size()))
        return Refused(result, DRK_WRONG_LENGTH);
    // These files have no run records, so every lap belongs to run 1.
    for (DRK_LAP& lap : m_lapRecords)
        lap.runId = 1;
    NormaliseLaps();
    SyncRunRecords();
    FindBestRunTimes();

    if (!RawSamplesFit(samplesAt, realLength) || (withSamples && !ReadRawSamplesAt(file, samplesAt)))
        return Refused(result, DRK_WRONG_LENGTH);
    return 1;
}

int CDRK::ReadBodyV500(const CString& path, BOOL withSamples, int* result)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return Refused(result, DRK_ERROR_OPENING_FILE);
    const uint64_t realLength = file.GetLength();
    if (!ReadExactly(file, &m_header, sizeof(m_header)) || !ReadExactly(file, &m_fileInfo, sizeof(m_fileInfo)) ||
        !ReadExactly(file, &m_description, sizeof(m_description)) ||
        !ReadExactly(file, &m_descriptionExt, sizeof(m_descriptionExt)))
        return Refused(result, DRK_WRONG_LENGTH);
    KeepRealLength(realLength);
    const uint64_t channels = static_cast<uint64_t>(std::max(int{m_header.channelCount}, 0));
    const uint64_t laps = static_cast<uint64_t>(std::max(int{m_header.lapCount}, 0));
    const uint64_t recordsEnd = DRK_FIXED_SIZE_V500 + channels * (sizeof(DRK_MEASURE) + sizeof(DRK_MEASURE_EXT)) +
                                laps * (sizeof(DRK_LAP) + sizeof(DRK_LAP_INFO));
    if (recordsEnd > realLength)
        return Refused(result, DRK_WRONG_LENGTH);
    // Version 500 keeps its samples inside the logger data (a decoded sample is one of its words).
    const uint64_t loggerDataAt = m_fileInfo.dataOffset;
    const uint64_t mostRawBytes = m_header.version == DRK_VERSION_500
                                      ? (realLength > loggerDataAt ? realLength - loggerDataAt : 0)
                                      : realLength;
    auto readChannels = [&]() {
        if (!SeekTo(file, DRK_FIXED_SIZE_V500))
            return false;
        for (size_t c = 0; c < m_measureRecords.size(); ++c) {
            if (!ReadExactly(file, &m_measureRecords[c], sizeof(DRK_MEASURE)) ||
                !ReadExactly(file, &m_measureExtRecords[c], sizeof(DRK_MEASURE_EXT)))
                return false;
        }
        return true;
    };
    if (!ReadMeasuresRepairingCounts(readChannels, withSamples, DRK_WRONG_LENGTH, result, mostRawBytes))
        return 0;
    // Lap and lap-info records alternate, continuing from where the second read of the measures
    // stopped.
    for (size_t l = 0; l < m_lapRecords.size(); ++l) {
        if (!ReadExactly(file, &m_lapRecords[l], sizeof(DRK_LAP)) ||
            !ReadExactly(file, &m_lapInfoRecords[l], sizeof(DRK_LAP_INFO)))
            return Refused(result, DRK_WRONG_LENGTH);
    }
    NormaliseLaps();
    SyncRunRecords();
    FindBestRunTimes();
    // The logger data runs from the data offset to the end; a save carries it over as it stands.
    m_loggerDataSize = static_cast<int>(std::min<uint64_t>(realLength > loggerDataAt ? realLength - loggerDataAt : 0, INT32_MAX));
    if (m_header.version == DRK_VERSION_500)
        return withSamples ? ReadSamplesFromLoggerData(file, realLength, result) : 1;

    // Version 550: the samples of logged channels 0 and 1, each in its own area behind the records;
    // the raw samples of any further logged channel stay zero.
    const LoggerLayout layout = ComputeLoggerLayout(TRUE);
    if (!SampleAreasFit(layout, realLength))
        return Refused(result, DRK_WRONG_LENGTH);
    if (!withSamples)
        return 1;
    uint64_t rawAt = 0;
    for (int c = 0; c < layout.sampleAreas; ++c) {
        const uint64_t bytes = 2 * uint64_t{m_measureRecords[c].sampleCount};
        // rawAt packs the areas one after another in m_rawSamples; each must still fit the buffer
        // before it is read.
        if (rawAt + bytes > m_rawSamples.size() * sizeof(uint16_t) || !SeekTo(file, layout.sampleAreaAt[c]) ||
            !ReadExactly(file, reinterpret_cast<BYTE*>(m_rawSamples.data()) + rawAt, bytes))
            return Refused(result, DRK_WRONG_LENGTH);
        rawAt += bytes;
    }
    BindSamplePointers(TRUE, TRUE);
    return 1;
}

int CDRK::ReadBodyV600(const CString& path, BOOL withSamples, int* result)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return Refused(result, DRK_ERROR_OPENING_FILE);
    const uint64_t realLength = file.GetLength();
    // Three blocks: header with file info, description with its extension, and the device record.
    // A short read and a wrong sum both give DRK_CHECKSUM_ERROR.
    if (!ReadBlock(file, &m_header, &m_fileInfo) || !ReadBlock(file, &m_description, &m_descriptionExt) ||
        !ReadBlock(file, &m_device))
        return Refused(result, DRK_CHECKSUM_ERROR);
    KeepRealLength(realLength);
    const uint64_t channels = static_cast<uint64_t>(std::max(int{m_header.channelCount}, 0));
    const uint64_t laps = static_cast<uint64_t>(std::max(int{m_header.lapCount}, 0));
    // Every channel, lap, run and cc record is a block of known size; runs are a block header plus
    // a DRK_RUN.
    const uint64_t recordsEnd = DRK_FIXED_SIZE_V600 + channels * DRK_V600_BLOCK_MM + laps * DRK_V600_BLOCK_GG +
                                uint64_t{m_fileInfo.runCount} * (sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_RUN)) +
                                uint64_t{m_fileInfo.ccCount} * DRK_V600_BLOCK_CC;
    // Blocks that the counts claim but the file cannot hold cannot be read whole; nothing is
    // allocated for them.
    if (recordsEnd > realLength)
        return Refused(result, DRK_CHECKSUM_ERROR);
    auto readChannels = [&]() {
        if (!SeekTo(file, DRK_FIXED_SIZE_V600))
            return false;
        for (size_t c = 0; c < m_measureRecords.size(); ++c) {
            if (!ReadBlock(file, &m_measureRecords[c], &m_measureExtRecords[c]))
                return false;
        }
        return true;
    };
    // realLength - recordsEnd cannot wrap, because recordsEnd > realLength was refused above; the
    // raw area must fit what follows the records.
    if (!ReadMeasuresRepairingCounts(readChannels, withSamples, DRK_CHECKSUM_ERROR, result, realLength - recordsEnd))
        return 0;
    for (size_t l = 0; l < m_lapRecords.size(); ++l) {
        if (!ReadBlock(file, &m_lapRecords[l], &m_lapInfoRecords[l]))
            return Refused(result, DRK_CHECKSUM_ERROR);
    }
    NormaliseLaps();
    for (DRK_RUN& run : m_runRecords) {
        if (!ReadBlock(file, &run))
            return Refused(result, DRK_CHECKSUM_ERROR);
    }
    // When the run records had to be adjusted to the laps, the model is marked for saving.
    if (SyncRunRecords())
        m_modified = 1;
    for (DRK_CC& cc : m_ccRecords) {
        if (!ReadBlock(file, &cc))
            return Refused(result, DRK_CHECKSUM_ERROR);
    }
    FindBestRunTimes();
    // The raw samples start right after the last record block.
    if (!RawSamplesFit(recordsEnd, realLength) || (withSamples && !ReadRawSamplesAt(file, recordsEnd)))
        return Refused(result, DRK_CHECKSUM_ERROR);
    return 1;
}

int CDRK::ReadBodyOld(const CString& path, BOOL withSamples, int* result)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return Refused(result, DRK_ERROR_OPENING_FILE);
    const uint64_t realLength = file.GetLength();
    if (!ReadExactly(file, &m_header, sizeof(m_header)) || !ReadExactly(file, &m_description, sizeof(m_description)))
        return Refused(result, DRK_WRONG_LENGTH);
    const size_t channels = static_cast<size_t>(std::max(int{m_header.channelCount}, 0));
    const size_t laps = static_cast<size_t>(std::max(int{m_header.lapCount}, 0));
    const uint64_t floatBytes = m_header.floatSize;
    // The float area is included here because old files keep their samples as floats right after
    // the laps.
    if (DRK_FIXED_SIZE_V400 + channels * sizeof(DRK_OLD_MEASURE) + laps * sizeof(DRK_LAP) + floatBytes > realLength)
        return Refused(result, DRK_WRONG_LENGTH);
    std::vector<DRK_OLD_MEASURE> oldMeasures;
    std::vector<DRK_LAP> oldLaps;
    std::vector<float> oldFloats;
    try {
        oldMeasures.resize(channels);
        oldLaps.resize(laps);
        oldFloats.resize(floatBytes / sizeof(float));
    } catch (const std::bad_alloc&) {
        return Refused(result, DRK_ERROR_OPENING_FILE);
    }
    if (!ReadExactly(file, oldMeasures.data(), channels * sizeof(DRK_OLD_MEASURE)) ||
        !ReadExactly(file, oldLaps.data(), laps * sizeof(DRK_LAP)) ||
        !ReadExactly(file, oldFloats.data(), oldFloats.size() * sizeof(float)))
        return Refused(result, DRK_WRONG_LENGTH);
    file.Close();

    // Each old channel holds the test's duration at its own rate; its floats follow those of the
    // channels before it.
    const uint32_t duration = m_header.totalDuration;
    std::vector<uint32_t> sampleCounts(channels);
    std::vector<int16_t> periods(channels);
    uint64_t floatsNeeded = 0;
    uint64_t loggedRaw = 0;
    // Each channel's count is duration / period: 60000 ms at 20 ms gives 3000 samples.
    for (size_t c = 0; c < channels; ++c) {
        if (oldMeasures[c].rateCode > OLD_RATE_CODE_LIMIT)
            oldMeasures[c].rateCode = 1;
        SHORT period = 0;
        // Old rate codes sit one below current ones, so +1 converts them, as m.rateCode does
        // below.
        SamplingCodeToPeriod(static_cast<SHORT>(oldMeasures[c].rateCode + 1), &period);
        // A code that gives no positive period is refused, which also keeps the divisions by the
        // period safe.
        if (period <= 0)
            return Refused(result, DRK_WRONG_LENGTH);
        periods[c] = period;
        sampleCounts[c] = duration / static_cast<uint32_t>(period);
        floatsNeeded += sampleCounts[c];
    }
    // The model keeps the logged channels, the first ones; an old file lists no others.
    const size_t logged = static_cast<size_t>(std::clamp(int{m_header.loggedCount}, 0, static_cast<int>(channels)));
    if (logged == 0)
        return Refused(result, DRK_NO_MEASURES);
    for (size_t c = 0; c < logged; ++c)
        loggedRaw += 2 * uint64_t{sampleCounts[c]};
    // floatSize becomes 2 × rawSize below, so rawSize must not exceed UINT32_MAX / 2.
    if (floatsNeeded > oldFloats.size() || loggedRaw > UINT32_MAX / 2)
        return Refused(result, DRK_WRONG_LENGTH);
    // Laps numbered from 0 are renumbered from 1.
    if (laps > 0 && oldLaps[0].lapNumber == 0) {
        for (size_t l = 0; l < laps; ++l)
            oldLaps[l].lapNumber = static_cast<int16_t>(l + 1);
    }

    // The header of the version-451 file the model becomes.
    m_header.version = DRK_VERSION_451;
    m_header.rawSize = static_cast<uint32_t>(loggedRaw);
    m_header.channelCount = static_cast<int16_t>(logged);
    m_header.loggedCount = static_cast<int16_t>(logged);
    m_header.mathCount = 0;
    // Four bytes per float against two per raw sample.
    m_header.floatSize = 2 * m_header.rawSize;
    m_header.speedChannel = -1;
    m_header.fileLength = static_cast<uint32_t>(sizeof(DRK_LAP) * laps + m_header.rawSize +
                                                sizeof(DRK_MEASURE) * logged + DRK_FIXED_SIZE_V400);
    if (!AllocateArrays(TRUE, TRUE))
        return Refused(result, DRK_ERROR_OPENING_FILE);
    for (size_t c = 0; c < logged; ++c) {
        const DRK_OLD_MEASURE& old = oldMeasures[c];
        DRK_MEASURE& m = m_measureRecords[c];
        std::memcpy(m.name, old.name, sizeof(old.name));
        std::memcpy(m.unit, old.unit, sizeof(old.unit));
        m.recordFlag = old.recordFlag;
        m.mathFlag = old.mathFlag;
        m.origin = DRK_ORIGIN_CONVERTED_LOGGED;
        m.loggerValue42 = 0;
        m.userFilter = 0;
        m.rateCode = static_cast<uint16_t>(old.rateCode + 1);
        m.sampleCount = sampleCounts[c];
        m.plotMin = old.plotMin;
        m.plotMax = old.plotMax;
        m.alarmHigh = old.alarmHigh;
        m.alarmLow = old.alarmLow;
        std::memcpy(m.params, old.params, sizeof(m.params));
        m.gain = 1.0f;
        m.offset = 0.0f;
        m.sensorCode = old.sensorCode;
        m_measureRuntime[c].periodMs = periods[c];
        m_measureRuntime[c].frequencyHz = static_cast<int16_t>(1000 / periods[c]);
    }
    BindSamplePointers(TRUE, TRUE);
    std::copy(oldLaps.begin(), oldLaps.end(), m_lapRecords.begin());
    for (DRK_LAP& lap : m_lapRecords)
        lap.time2 = lap.duration;
    // Copies at most what the new float buffer holds.
    std::copy_n(oldFloats.begin(), std::min(oldFloats.size(), m_floatSamples.size()), m_floatSamples.begin());

    FindBestRunTimes();
    // Without samples the raw buffer is still empty: written back, it would replace the file's
    // samples with zeros. The file is rewritten only by a read with samples.
    if (!withSamples)
        return 1;
    // Raw counts are encoded from the floats, and the floats are then cleared.
    EncodeRawSamples();
    std::fill(m_floatSamples.begin(), m_floatSamples.end(), 0.0f);
    // The file becomes a version-451 file at once. When that write fails the model is still whole
    // and the file stays as it was, to be rewritten by a later open; the result tells the caller.
    int writeResult = DRK_ALL_OK;
    if (!SaveAnalysis(&writeResult, -1))
        *result = writeResult;
    return 1;
}
