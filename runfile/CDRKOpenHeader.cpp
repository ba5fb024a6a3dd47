// The first steps of opening a run file: the first backup copy, the header and fixed blocks, and
// the checks that decide whether the file can be opened at all.

#include "runfile/CDRK.h"

#include "runfile/CDRKRuns.h"

#include "app/CQORGestioneUtility.h"
#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"
#include "platform/core/CFile.h"
#include "platform/core/FileSystem.h"
#include "runfile/CDRKGiri.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads exactly `size` bytes; a short read or a read error is a failure.
bool ReadExactly(CFile& file, void* buffer, UINT size)
{
    try {
        return file.Read(buffer, size) == size;
    } catch (CFileException* error) {
        error->Delete();
        return false;
    }
}

uint32_t SumOf(const void* data, size_t size)
{
    int32_t sum = 0;
    ByteSumChecksum(static_cast<const BYTE*>(data), static_cast<uint32_t>(size), &sum);
    return static_cast<uint32_t>(sum);
}

} // namespace

CString CDRK::BackupPathOf(const CString& path)
{
    // The last three characters are replaced, whatever they are.
    return path.GetLength() < 3 ? path + "bak" : path.Left(path.GetLength() - 3) + "bak";
}

void CDRK::ClearModel()
{
    m_runs.reset();
    DeleteChannelAndSegmentCollections();
    FreeWorkTablesA();
    FreeWorkTablesB();
    delete m_laps;
    m_laps = nullptr;
    FreeArrays();
    m_distanceTable.clear();
    m_header = DRK_HEADER{};
    m_fileInfo = DRK_FILE_INFO{};
    m_description = DRK_DESCRIPTION{};
    m_descriptionExt = DRK_DESCRIPTION_EXT{};
    m_device = DRK_DEVICE{};
    m_loadBody = 0;
    m_loggerDataSize = 0;
    m_modified = 0;
    m_droppedMathChannels = 0;
}

BOOL CDRK::OpenHeader(const CString& path, int fileType, int typeOption, int* result)
{
    SetFileType(std::clamp(fileType, 0, CFileDRK::TYPE_COUNT - 1), typeOption);
    *result = DRK_ALL_OK;
    if (m_converter != nullptr && m_converter->GetUnitSystem() != nullptr)
        m_speedFactor = m_converter->GetUnitSystem()->m_metresPerSecondPerSpeedUnit;
    ClearModel();
    // A refused file leaves nothing of itself in the model.
    auto refuse = [this, result](int code) {
        ClearModel();
        *result = code;
        return FALSE;
    };

    // The first copy of a file is kept for good; a later open never replaces it.
    CopyFile(path, BackupPathOf(path), TRUE);

    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return refuse(DRK_ERROR_OPENING_FILE);
    const ULONGLONG realLength = file.GetLength();

    // A version-600 file starts with its first block header, whose tag and version stand where
    // the older header keeps its signature and version; so one dispatch serves every version.
    if (!ReadExactly(file, &m_header, sizeof(m_header)))
        return refuse(DRK_ERROR_OPENING_FILE);
    bool blocksRead = true;
    switch (m_header.version) {
    case DRK_VERSION_100: case DRK_VERSION_200: case DRK_VERSION_320:
    case DRK_VERSION_400: case DRK_VERSION_450: case DRK_VERSION_451:
        blocksRead = ReadExactly(file, &m_description, sizeof(m_description));
        break;
    case DRK_VERSION_500: case DRK_VERSION_550:
        blocksRead = ReadExactly(file, &m_fileInfo, sizeof(m_fileInfo)) &&
                     ReadExactly(file, &m_description, sizeof(m_description)) &&
                     ReadExactly(file, &m_descriptionExt, sizeof(m_descriptionExt));
        break;
    case DRK_VERSION_600: {
        DRK_BLOCK_HEADER blocks[3]{};
        file.SeekToBegin();
        blocksRead = ReadExactly(file, &blocks[0], sizeof(DRK_BLOCK_HEADER)) &&
                     ReadExactly(file, &m_header, sizeof(m_header)) &&
                     ReadExactly(file, &m_fileInfo, sizeof(m_fileInfo)) &&
                     ReadExactly(file, &blocks[1], sizeof(DRK_BLOCK_HEADER)) &&
                     ReadExactly(file, &m_description, sizeof(m_description)) &&
                     ReadExactly(file, &m_descriptionExt, sizeof(m_descriptionExt)) &&
                     ReadExactly(file, &blocks[2], sizeof(DRK_BLOCK_HEADER)) &&
                     ReadExactly(file, &m_device, sizeof(m_device));
        if (!blocksRead)
            break;
        const bool sumsMatch =
            blocks[0].byteSum == SumOf(&m_header, sizeof(m_header)) + SumOf(&m_fileInfo, sizeof(m_fileInfo)) &&
            blocks[1].byteSum == SumOf(&m_description, sizeof(m_description)) +
                                     SumOf(&m_descriptionExt, sizeof(m_descriptionExt)) &&
            blocks[2].byteSum == SumOf(&m_device, sizeof(m_device));
        if (!sumsMatch)
            return refuse(DRK_CHECKSUM_ERROR);
        break;
    }
    default:
        return refuse(DRK_UNKNOWN_VERSION);
    }
    // A file too short for its own fixed blocks cannot be read at all.
    if (!blocksRead)
        return refuse(m_header.version < DRK_VERSION_600 ? DRK_WRONG_LENGTH : DRK_ERROR_OPENING_FILE);

    const int version = m_header.version;
    if (m_header.signature != DRK_SIGNATURE)
        *result = DRK_UNKNOWN_SIGNATURE;
    else if (version < DRK_VERSION_600 && m_header.fileLength != realLength)
        *result = DRK_WRONG_LENGTH;
    else if ((GetFileAttributes(path) & FILE_ATTRIBUTE_READONLY) != 0)
        *result = DRK_READONLY;
    else if (m_header.lapCount <= 0)
        *result = DRK_NO_LAPS;
    else if (version < DRK_VERSION_600 && m_header.channelCount <= 0)
        *result = DRK_NO_MEASURES;
    else if (version >= DRK_VERSION_600 && m_fileInfo.runCount == 0)
        *result = DRK_NO_RUNS;
    else if (m_header.channelCount > 0 &&
             ((version > DRK_VERSION_320 && m_header.rawSize == 0) || m_header.floatSize == 0))
        *result = DRK_NO_LAPS; // the file keeps no samples for its channels
    if (*result != DRK_ALL_OK)
        return refuse(*result);

    SetFilePath(path);
    return TRUE;
}
