// Reading single records straight from the model's file on disk, without loading the file.
// Every count and offset read from the file is checked against the file's size before use.

#include "runfile/CDRK.h"

#include "platform/core/CFile.h"

#include <cstring>
#include <limits>

namespace {

// A run file opened for reading; reads succeed only inside the file.
class FileOnDisk
{
public:
    // If the file does not open, m_size stays 0 and every ReadAt fails.
    explicit FileOnDisk(const CString& path)
    {
        if (m_file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone))
            m_size = m_file.GetLength();
    }

    bool IsOpen() const { return m_file.IsOpen(); }

    bool ReadAt(int64_t offset, void* buffer, size_t size)
    {
        // The bounds check uses the size taken at open and is done before any seek: in a 1000-byte
        // file, 16 bytes at offset 990 end at 1006 and are refused.
        if (!IsOpen() || offset < 0 || static_cast<uint64_t>(offset) + size > m_size)
            return false;
        try {
            m_file.Seek(offset, CFile::begin);
            return m_file.Read(buffer, static_cast<UINT>(size)) == size;
        } catch (CException* e) {
            e->Delete();
            return false;
        }
    }

private:
    CFile m_file;
    uint64_t m_size = 0;
};

enum class RecordKind
{
    Measure,
    MeasureExt,
    Lap,
    LapInfo,
    Run,
    Cc,
    Description,
    DescriptionExt,
    Device,
};

// The file's version and, as far as the record needs them, its record counts.
struct FileLayout
{
    // Runs and cc counts stay 0 for versions below 500, so no Run or Cc index falls inside them.
    int version = 0;
    int64_t channels = 0;
    int64_t laps = 0;
    int64_t runs = 0;
    int64_t ccRecords = 0;
};

// Versions 400 through 499 match none of the three tests; for channel and lap records they use the
// same 510-based offsets as the old layout.
bool IsOldLayout(int version) { return version < DRK_VERSION_400; }
bool IsLoggerDataLayout(int version) { return version >= DRK_VERSION_500 && version < DRK_VERSION_600; }
bool IsBlockLayout(int version) { return version >= DRK_VERSION_600; }

constexpr int64_t NO_RECORD = -1;

// Where record `index` of the kind lies in a file of this layout; NO_RECORD when the version has
// no such record or the index is outside the file's records.
int64_t RecordOffset(RecordKind kind, const FileLayout& f, int64_t a)
{
    // Only the channel, lap, run and cc kinds check the index; the description, extension and
    // device records sit at fixed offsets and ignore it.
    const int64_t m = f.channels;
    const int64_t l = f.laps;
    const int v = f.version;
    auto inside = [a](int64_t count) { return a >= 0 && a < count; };

    switch (kind) {
    case RecordKind::Measure:
        if (!inside(m) || IsOldLayout(v)) // old files keep channel records of another layout
            return NO_RECORD;
        if (IsBlockLayout(v))
            return 2304 + 1056 * a;
        return IsLoggerDataLayout(v) ? 1024 * (a + 2) : 510 + 668 * a;
    case RecordKind::MeasureExt:
        if (!inside(m) || v < DRK_VERSION_500)
            return NO_RECORD;
        return IsBlockLayout(v) ? 2972 + 1056 * a : 2716 + 1024 * a;
    case RecordKind::Lap:
        if (!inside(l))
            return NO_RECORD;
        if (IsBlockLayout(v))
            return 2304 + 1056 * m + 288 * a;
        // For a logger-data file with 10 channels, lap 1 lies at 256*(1 + 40 + 8) = 12544.
        if (IsLoggerDataLayout(v))
            return 256 * (a + 4 * m + 8);
        return 510 + (IsOldLayout(v) ? int64_t{sizeof(DRK_OLD_MEASURE)} : 668) * m + 134 * a;
    case RecordKind::LapInfo:
        if (!inside(l) || v < DRK_VERSION_500)
            return NO_RECORD;
        return IsBlockLayout(v) ? 2438 + 1056 * m + 288 * a : 2182 + 256 * (a + 4 * m);
    case RecordKind::Run:
        if (!inside(f.runs) || !IsBlockLayout(v))
            return NO_RECORD;
        return 2304 + 1056 * m + 288 * l + 4128 * a;
    case RecordKind::Cc:
        if (!inside(f.ccRecords) || !IsBlockLayout(v))
            return NO_RECORD;
        // With 2 channels, 1 run, 3 laps and index 0, the offset is 96*(22 + 43 + 9 + 24) = 9408.
        return 96 * (a + 11 * m + 43 * f.runs + 3 * l + 24);
    case RecordKind::Description:
        return IsBlockLayout(v) ? 1088 : IsLoggerDataLayout(v) ? 1024 : 150;
    case RecordKind::DescriptionExt:
        return IsBlockLayout(v) ? 1448 : IsLoggerDataLayout(v) ? 1384 : NO_RECORD;
    case RecordKind::Device:
        return IsBlockLayout(v) ? 2144 : NO_RECORD;
    }
    return NO_RECORD;
}

// A block-layout file keeps a DRK_BLOCK_HEADER in front of the DRK_HEADER, so the header is read
// again after it.
int HeaderOffset(int version) { return IsBlockLayout(version) ? sizeof(DRK_BLOCK_HEADER) : 0; }

// Reads the version from the file's first bytes and the counts from its header and file info.
bool ReadLayout(FileOnDisk& file, FileLayout* layout)
{
    DRK_HEADER header{};
    // The first read only yields the version; for block files the counts come from the second
    // read.
    if (!file.ReadAt(0, &header, sizeof(header)))
        return false;
    layout->version = header.version;
    const int headerOffset = HeaderOffset(header.version);
    if (headerOffset != 0 && !file.ReadAt(headerOffset, &header, sizeof(header)))
        return false;
    layout->channels = header.channelCount;
    layout->laps = header.lapCount;
    if (header.version >= DRK_VERSION_500) {
        DRK_FILE_INFO info{};
        // The file info follows the header directly, in both layouts that carry it.
        if (!file.ReadAt(headerOffset + sizeof(DRK_HEADER), &info, sizeof(info)))
            return false;
        layout->runs = info.runCount;
        layout->ccRecords = info.ccCount;
    }
    return true;
}

int ReadRecord(const CString& path, RecordKind kind, void* record, size_t size, int index)
{
    // The record is zeroed before and after a failure, so a caller never sees partial data. The
    // file is opened again on every call.
    std::memset(record, 0, size);
    FileOnDisk file(path);
    FileLayout layout;
    if (!file.IsOpen() || !ReadLayout(file, &layout))
        return -1;
    const int64_t offset = RecordOffset(kind, layout, index);
    // Offsets beyond the int range are refused because the offset is the return value; on success
    // it is at least 0, and on failure -1.
    if (offset == NO_RECORD || offset > std::numeric_limits<int>::max() || !file.ReadAt(offset, record, size)) {
        std::memset(record, 0, size);
        return -1;
    }
    return static_cast<int>(offset);
}

} // namespace

// Each reader returns the file offset of the record it read, or -1 with the record zeroed.
int CDRK::ReadMeasureRecord(DRK_MEASURE* record, int index) const
{
    return ReadRecord(GetFilePath(), RecordKind::Measure, record, sizeof(*record), index);
}

int CDRK::ReadMeasureExtRecord(DRK_MEASURE_EXT* record, int index) const
{
    return ReadRecord(GetFilePath(), RecordKind::MeasureExt, record, sizeof(*record), index);
}

int CDRK::ReadLapRecord(DRK_LAP* record, int index) const
{
    return ReadRecord(GetFilePath(), RecordKind::Lap, record, sizeof(*record), index);
}

int CDRK::ReadLapInfoRecord(DRK_LAP_INFO* record, int index) const
{
    return ReadRecord(GetFilePath(), RecordKind::LapInfo, record, sizeof(*record), index);
}

int CDRK::ReadRunRecord(DRK_RUN* record, int index) const
{
    return ReadRecord(GetFilePath(), RecordKind::Run, record, sizeof(*record), index);
}

int CDRK::ReadCcRecord(DRK_CC* record, int index) const
{
    return ReadRecord(GetFilePath(), RecordKind::Cc, record, sizeof(*record), index);
}

int CDRK::ReadDescription(DRK_DESCRIPTION* record) const
{
    return ReadRecord(GetFilePath(), RecordKind::Description, record, sizeof(*record), 0);
}

int CDRK::ReadDescriptionExt(DRK_DESCRIPTION_EXT* record) const
{
    return ReadRecord(GetFilePath(), RecordKind::DescriptionExt, record, sizeof(*record), 0);
}

int CDRK::ReadDevice(DRK_DEVICE* record) const
{
    return ReadRecord(GetFilePath(), RecordKind::Device, record, sizeof(*record), 0);
}

int CDRK::ReadHeaderAndFileInfo(DRK_HEADER* header, DRK_FILE_INFO* fileInfo, int* headerOffset,
                                int* fileInfoOffset) const
{
    std::memset(header, 0, sizeof(*header));
    std::memset(fileInfo, 0, sizeof(*fileInfo));
    *headerOffset = -1;
    *fileInfoOffset = -1;
    FileOnDisk file(GetFilePath());
    // No open check is needed because ReadAt fails on an unopened file.
    if (!file.ReadAt(0, header, sizeof(*header)))
        return -1;
    const int offset = HeaderOffset(header->version);
    if (offset != 0 && !file.ReadAt(offset, header, sizeof(*header))) {
        std::memset(header, 0, sizeof(*header));
        return -1;
    }
    *headerOffset = offset;
    const int infoOffset = offset + static_cast<int>(sizeof(DRK_HEADER));
    // The info is read only for version 500 and above. If that read fails, the function still
    // succeeds with the header offset, and fileInfoOffset stays -1 so the caller can tell.
    if (header->version >= DRK_VERSION_500 && file.ReadAt(infoOffset, fileInfo, sizeof(*fileInfo)))
        *fileInfoOffset = infoOffset;
    // The return value is 0 for older files and sizeof(DRK_BLOCK_HEADER) for block-layout files,
    // the same as *headerOffset.
    return offset;
}
