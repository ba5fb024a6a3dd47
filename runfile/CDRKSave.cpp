// Writing the analysis back into the run file, in the file's own version. The new content goes to a
// temporary file in the run file's own folder and is renamed over it, so that the file on disk is
// always either the old one or the whole new one.

#include "runfile/CDRK.h"

#include "app/CQORGestioneUtility.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PendingFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

namespace {

const char* const SAVE_COPY_NAME = "QOR_AnalysisDrk.bak";

template <class T>
void Append(std::string& bytes, const T& record)
{
    bytes.append(reinterpret_cast<const char*>(&record), sizeof(T));
}

template <class T>
void AppendAll(std::string& bytes, const std::vector<T>& records)
{
    bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T));
}

uint32_t SumOf(const void* data, size_t size)
{
    int32_t sum = 0;
    ByteSumChecksum(static_cast<const BYTE*>(data), static_cast<uint32_t>(size), &sum);
    return static_cast<uint32_t>(sum);
}

// A version-600 block: its header with the payload's byte sum, then the payload.
template <class First, class Second = First>
void AppendBlock(std::string& bytes, uint16_t tag, const First& first, const Second* second = nullptr)
{
    DRK_BLOCK_HEADER block{};
    block.tag = tag;
    block.version = DRK_VERSION_600;
    block.byteSum = SumOf(&first, sizeof(First)) + (second != nullptr ? SumOf(second, sizeof(Second)) : 0);
    Append(bytes, block);
    Append(bytes, first);
    if (second != nullptr)
        Append(bytes, *second);
}

// The bytes of the file from the position to its end; false when the file cannot be read.
bool ReadFileTail(const CString& path, uint64_t position, std::string& tail)
{
    if (!platform::core::ReadWholeFile(path.GetString(), tail))
        return false;
    tail.erase(0, std::min<uint64_t>(position, tail.size()));
    return true;
}

// The error number behind a writer's result: what the failed call left in errno, or a shortage
// of memory when nothing was called.
int SaveErrorOf(BOOL written)
{
    return written ? 0 : errno != 0 ? errno : ENOMEM;
}

// A read-only file is not replaced: the rename would get round the attribute that protects it.
BOOL WriteOrFail(const CString& path, std::initializer_list<std::string_view> parts, int* result)
{
    const DWORD attributes = GetFileAttributes(path);
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (!readOnly && platform::core::WriteFileAtomically(path.GetString(), parts))
        return TRUE;
    if (readOnly)
        errno = EACCES;
    *result = DRK_ERROR_WRITING;
    return FALSE;
}

BOOL WriteOrFail(const CString& path, const std::string& bytes, int* result)
{
    return WriteOrFail(path, {std::string_view(bytes)}, result);
}

// The records, then the raw samples straight from the model's buffer (zeros for any the model
// does not hold), so that the samples are not copied once more for the write.
BOOL WriteWithRawSamples(const CString& path, const std::string& records, const SampleBuffer<uint16_t>& raw,
                         size_t rawBytes, int* result)
{
    const size_t held = std::min(rawBytes, raw.size() * sizeof(uint16_t));
    std::string missing;
    try {
        missing.assign(rawBytes - held, '\0');
    } catch (const std::bad_alloc&) {
        *result = DRK_ERROR_WRITING;
        return FALSE;
    }
    const std::string_view samples(reinterpret_cast<const char*>(raw.data()), held);
    return WriteOrFail(path, {records, samples, missing}, result);
}

// The copy of the file as it was that lies beside it while a save writes (replacing any file of
// that name): recorded before it is made and known by its device and inode once made, so that the
// next start removes one that a stop, or a save that failed, left. An earlier copy of ours, known
// by its record, goes first whatever its mode: one that a refused save of a read-only file left is
// read-only too, and the new copy could not replace it. While it cannot go, it keeps its record and
// this save makes no copy, which could take that name only from under the record.
void MakeSaveCopy(const CString& path, const CString& copy)
{
    using platform::core::MadeEntry;
    if (!platform::core::RemoveMade(MadeEntry::FILE, copy.str()))
        return;
    platform::core::RecordMade(MadeEntry::FILE, copy.str());
    const bool made = platform::core::CopyFileAs(
        path.str(), copy.str(), false, platform::core::CopiedMode::SOURCE, [&](dev_t device, ino_t inode) {
            platform::core::IdentifyMade(MadeEntry::FILE, copy.str(), device, inode);
        });
    if (!made)
        platform::core::ForgetMade(MadeEntry::FILE, copy.str());
}

// Once the save wrote the file: the copy goes, known for ours by its record whatever its mode, and
// its record once it is gone. Where the home holds no record, a copy that may be deleted goes by
// its name, as a file of that name always went.
void RemoveSaveCopy(const CString& copy)
{
    if (platform::core::RemoveMade(platform::core::MadeEntry::FILE, copy.str()))
        DeleteFile(copy);
}

} // namespace

BOOL CDRK::SaveAnalysis(int* result, int upgrade)
{
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    *result = DRK_ALL_OK;
    const CString path = GetFilePath();
    if (m_loadBody == 0)
        return SaveFixedBlocks(result);

    const CString copy = m_folder + SAVE_COPY_NAME;
    MakeSaveCopy(path, copy);
    if (upgrade == 400) {
        UpgradeTo450(path);
        UpgradeTo600(path);
    } else if (upgrade == 600) {
        UpgradeTo600(path);
    }
    const int version = m_header.version;
    BOOL written = FALSE;
    errno = 0;
    if (version < DRK_VERSION_500)
        written = WriteRunFileV4(path, result);
    else if (version < DRK_VERSION_550)
        written = WriteRunFileV500(path, result);
    else if (version < DRK_VERSION_600)
        written = WriteRunFileV550(path, result);
    else
        written = WriteRunFileV600Blocks(path, result);
    m_saveError = SaveErrorOf(written);
    if (written)
        RemoveSaveCopy(copy);
    return written;
}

BOOL CDRK::WriteRunFileV4(const CString& path, int* result)
{
    FindBestRunTimes();
    std::string bytes;
    try {
        Append(bytes, m_header);
        Append(bytes, m_description);
        AppendAll(bytes, m_measureRecords);
        AppendAll(bytes, m_lapRecords);
    } catch (const std::bad_alloc&) {
        *result = DRK_ERROR_WRITING;
        return FALSE;
    }
    return WriteWithRawSamples(path, bytes, m_rawSamples, m_header.rawSize, result);
}

int CDRK::UpgradeTo450(const CString& /*path*/)
{
    m_header.version = DRK_VERSION_450;
    return 1;
}

void CDRK::AppendLoggerLayoutRecords(std::string& bytes) const
{
    Append(bytes, m_header);
    Append(bytes, m_fileInfo);
    Append(bytes, m_description);
    Append(bytes, m_descriptionExt);
    for (size_t c = 0; c < m_measureRecords.size(); ++c) {
        Append(bytes, m_measureRecords[c]);
        Append(bytes, c < m_measureExtRecords.size() ? m_measureExtRecords[c] : DRK_MEASURE_EXT{});
    }
    for (size_t l = 0; l < m_lapRecords.size(); ++l) {
        Append(bytes, m_lapRecords[l]);
        Append(bytes, l < m_lapInfoRecords.size() ? m_lapInfoRecords[l] : DRK_LAP_INFO{});
    }
}

BOOL CDRK::WriteLoggerLayout(const CString& path, BOOL withTwoChannels, int* result)
{
    // The logger data behind the records is kept as it stands in the file.
    std::string loggerData;
    if (!ReadFileTail(path, m_fileInfo.dataOffset, loggerData)) {
        *result = DRK_ERROR_WRITING;
        return FALSE;
    }
    FindBestRunTimes();
    const LoggerLayout layout = ComputeLoggerLayout(withTwoChannels);
    std::string bytes;
    try {
        AppendLoggerLayoutRecords(bytes);
        for (int c = 0; c < layout.sampleAreas; ++c) {
            bytes.resize(layout.sampleAreaAt[c], '\0');
            const size_t size = size_t{m_measureRecords[c].sampleCount} * sizeof(uint16_t);
            if (m_rawPointers.size() > size_t(c) && m_rawPointers[c] != nullptr)
                bytes.append(reinterpret_cast<const char*>(m_rawPointers[c]), size);
            else
                bytes.append(size, '\0');
        }
        bytes.resize(layout.dataOffset, '\0');
        m_fileInfo.dataOffset = static_cast<uint32_t>(layout.dataOffset);
        // The stored length is the length written, so that the next open accepts the file.
        m_header.fileLength = static_cast<uint32_t>(std::min<uint64_t>(bytes.size() + loggerData.size(), UINT32_MAX));
        std::memcpy(bytes.data(), &m_header, sizeof(m_header));
        std::memcpy(bytes.data() + sizeof(DRK_HEADER), &m_fileInfo, sizeof(m_fileInfo));
    } catch (const std::bad_alloc&) {
        *result = DRK_ERROR_WRITING;
        return FALSE;
    }
    return WriteOrFail(path, {bytes, loggerData}, result);
}

BOOL CDRK::WriteRunFileV500(const CString& path, int* result)
{
    return WriteLoggerLayout(path, FALSE, result);
}

BOOL CDRK::WriteRunFileV550(const CString& path, int* result)
{
    return WriteLoggerLayout(path, TRUE, result);
}

BOOL CDRK::WriteRunFileV600Blocks(const CString& path, int* result)
{
    FindBestRunTimes();
    std::string bytes;
    try {
        AppendBlock(bytes, DRK_TAG_RD, m_header, &m_fileInfo);
        AppendBlock(bytes, DRK_TAG_PP, m_description, &m_descriptionExt);
        AppendBlock(bytes, DRK_TAG_II, m_device);
        for (size_t c = 0; c < m_measureRecords.size(); ++c) {
            const DRK_MEASURE_EXT ext = c < m_measureExtRecords.size() ? m_measureExtRecords[c] : DRK_MEASURE_EXT{};
            AppendBlock(bytes, DRK_TAG_MM, m_measureRecords[c], &ext);
        }
        for (size_t l = 0; l < m_lapRecords.size(); ++l) {
            const DRK_LAP_INFO info = l < m_lapInfoRecords.size() ? m_lapInfoRecords[l] : DRK_LAP_INFO{};
            AppendBlock(bytes, DRK_TAG_GG, m_lapRecords[l], &info);
        }
        for (const DRK_RUN& run : m_runRecords)
            AppendBlock(bytes, DRK_TAG_RR, run);
        for (const DRK_CC& cc : m_ccRecords)
            AppendBlock(bytes, DRK_TAG_CC, cc);
    } catch (const std::bad_alloc&) {
        *result = DRK_ERROR_WRITING;
        return FALSE;
    }
    return WriteWithRawSamples(path, bytes, m_rawSamples, m_header.rawSize, result);
}

BOOL CDRK::SaveFixedBlocks(int* result)
{
    const CString path = GetFilePath();
    const CString copy = m_folder + SAVE_COPY_NAME;
    MakeSaveCopy(path, copy);
    const int version = m_header.version;
    const uint64_t fixedSize = version < DRK_VERSION_500   ? DRK_FIXED_SIZE_V400
                               : version < DRK_VERSION_600 ? DRK_FIXED_SIZE_V500
                                                           : DRK_FIXED_SIZE_V600;
    std::string rest;
    errno = 0;
    if (!ReadFileTail(path, fixedSize, rest)) {
        m_saveError = SaveErrorOf(FALSE);
        *result = DRK_ERROR_WRITING;
        return FALSE;
    }
    std::string bytes;
    if (version < DRK_VERSION_500) {
        Append(bytes, m_header);
        Append(bytes, m_description);
    } else if (version < DRK_VERSION_600) {
        Append(bytes, m_header);
        Append(bytes, m_fileInfo);
        Append(bytes, m_description);
        Append(bytes, m_descriptionExt);
    } else {
        AppendBlock(bytes, DRK_TAG_RD, m_header, &m_fileInfo);
        AppendBlock(bytes, DRK_TAG_PP, m_description, &m_descriptionExt);
        AppendBlock(bytes, DRK_TAG_II, m_device);
    }
    bytes += rest;
    const BOOL written = WriteOrFail(path, bytes, result);
    m_saveError = SaveErrorOf(written);
    if (!written)
        return FALSE;
    RemoveSaveCopy(copy);
    return TRUE;
}

int CDRK::UpgradeTo600(const CString& /*path*/)
{
    if (m_header.version == DRK_VERSION_600)
        return 1;
    m_fileInfo.previousVersion = static_cast<int16_t>(m_header.version);
    m_fileInfo.ccCount = 0;
    m_ccRecords.clear();
    m_header.version = DRK_VERSION_600;
    m_measureExtRecords.resize(m_measureRecords.size(), DRK_MEASURE_EXT{});
    m_lapInfoRecords.resize(m_lapRecords.size(), DRK_LAP_INFO{});
    // Run records and summaries for every run of the laps that has none yet.
    SyncRunRecords();
    m_fileInfo.runCount = static_cast<uint16_t>(m_runRecords.size());
    m_header.fileLength = static_cast<uint32_t>(
        (sizeof(DRK_BLOCK_HEADER) + sizeof(DRK_RUN)) * m_runRecords.size() + DRK_V600_BLOCK_GG * m_lapRecords.size() +
        DRK_V600_BLOCK_MM * m_measureRecords.size() + m_header.rawSize + DRK_FIXED_SIZE_V600);
    return 1;
}

BOOL CDRK::WriteRunFileV600(const CString& namePrefix, int* result)
{
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    *result = DRK_ALL_OK;
    const int runs = GetRunRecordCount();
    const int laps = GetLapRecordCount();
    const int channels = GetMeasureCount();
    const int logged = GetLoggedMeasureCount();
    for (int r = 0; r < runs; ++r) {
        CString path;
        path.Format("%s%03d", namePrefix.GetString(), r);
        const int16_t runId = m_runRecords[r].runId;
        int firstLap = -1;
        int lastLap = -1;
        for (int l = 0; l < laps; ++l) {
            if (m_lapRecords[l].runId != runId)
                continue;
            if (firstLap < 0)
                firstLap = l;
            lastLap = l;
        }
        if (firstLap < 0)
            continue;
        const uint32_t runStart = m_lapRecords[firstLap].start;
        const uint32_t runEnd = m_lapRecords[lastLap].start + m_lapRecords[lastLap].duration;
        const uint32_t duration = runEnd - runStart;

        // Each channel's samples of the run, never past the samples it holds.
        std::vector<uint32_t> firstSample(channels, 0);
        std::vector<uint32_t> sampleCount(channels, 0);
        uint64_t floatTotal = 0;
        uint64_t rawTotal = 0;
        for (int c = 0; c < channels; ++c) {
            const int16_t period = RatePeriod(m_measureRecords[c]);
            if (period <= 0)
                continue;
            const uint32_t held = m_measureRecords[c].sampleCount;
            firstSample[c] = std::min(runStart / static_cast<uint32_t>(period), held);
            sampleCount[c] = std::min(runEnd / static_cast<uint32_t>(period), held) - firstSample[c];
            floatTotal += sampleCount[c];
            if (c < logged)
                rawTotal += sampleCount[c];
        }

        const DRK_HEADER savedHeader = m_header;
        const DRK_FILE_INFO savedFileInfo = m_fileInfo;
        const int lapCount = lastLap - firstLap + 1;
        m_header.recordingDuration = duration;
        m_header.lapDurationSum = duration;
        m_header.totalDuration = duration;
        m_header.lapCount = static_cast<int16_t>(lapCount);
        m_fileInfo.runCount = 1;
        m_header.floatSize = static_cast<uint32_t>(std::min<uint64_t>(4 * floatTotal, UINT32_MAX));
        m_header.rawSize = static_cast<uint32_t>(std::min<uint64_t>(2 * rawTotal, UINT32_MAX));
        m_header.fileLength = static_cast<uint32_t>(std::min<uint64_t>(
            32 * (33 * uint64_t(channels) + 3 * uint64_t{m_fileInfo.ccCount} + 129 + 9 * uint64_t(lapCount) + 71) +
                m_header.rawSize,
            UINT32_MAX));
        std::string bytes;
        bool built = true;
        try {
            AppendBlock(bytes, DRK_TAG_RD, m_header, &m_fileInfo);
            AppendBlock(bytes, DRK_TAG_PP, m_description, &m_descriptionExt);
            AppendBlock(bytes, DRK_TAG_II, m_device);
            for (int c = 0; c < channels; ++c) {
                DRK_MEASURE measure = m_measureRecords[c];
                measure.sampleCount = sampleCount[c];
                const DRK_MEASURE_EXT ext = c < static_cast<int>(m_measureExtRecords.size()) ? m_measureExtRecords[c]
                                                                                              : DRK_MEASURE_EXT{};
                AppendBlock(bytes, DRK_TAG_MM, measure, &ext);
            }
            for (int l = firstLap; l <= lastLap; ++l) {
                DRK_LAP lap = m_lapRecords[l];
                lap.start -= runStart;
                const DRK_LAP_INFO info = l < static_cast<int>(m_lapInfoRecords.size()) ? m_lapInfoRecords[l] : DRK_LAP_INFO{};
                AppendBlock(bytes, DRK_TAG_GG, lap, &info);
            }
            AppendBlock(bytes, DRK_TAG_RR, m_runRecords[r]);
            for (const DRK_CC& cc : m_ccRecords)
                AppendBlock(bytes, DRK_TAG_CC, cc);
            for (int c = 0; c < logged; ++c) {
                const uint16_t* samples = GetRawSamples(c);
                if (samples != nullptr)
                    bytes.append(reinterpret_cast<const char*>(samples + firstSample[c]), sampleCount[c] * sizeof(uint16_t));
                else
                    bytes.append(sampleCount[c] * sizeof(uint16_t), '\0');
            }
        } catch (const std::bad_alloc&) {
            built = false;
        }
        m_header = savedHeader;
        m_fileInfo = savedFileInfo;
        if (!built) {
            *result = DRK_ERROR_WRITING;
            return FALSE;
        }
        if (!WriteOrFail(path, bytes, result))
            return FALSE;
    }
    return TRUE;
}
