// Writing the analysis back into the run file, in the file's own version. The new content goes to a
// temporary file in the run file's own folder and is renamed over it, so that the file on disk is
// always either the old one or the whole new one.

#include "runfile/CDRK.h"

#include "platform/core/FileSystem.h"

#include <algorithm>
#include <string>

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
    CopyFile(path, copy, FALSE);
    if (upgrade == 400) {
        UpgradeTo450(path);
        UpgradeTo600(path);
    } else if (upgrade == 600) {
        UpgradeTo600(path);
    }
    const int version = m_header.version;
    BOOL written = FALSE;
    if (version < DRK_VERSION_500)
        written = WriteRunFileV4(path, result);
    else if (version < DRK_VERSION_550)
        written = WriteRunFileV500(path, result);
    else if (version < DRK_VERSION_600)
        written = WriteRunFileV550(path, result);
    else
        written = WriteRunFileV600Blocks(path, result);
    if (written)
        DeleteFile(copy);
    return written;
}

BOOL CDRK::WriteRunFileV4(const CString& path, int* result)
{
    FindBestRunTimes();
    std::string bytes;
    const size_t rawBytes = m_header.rawSize;
    try {
        bytes.reserve(DRK_FIXED_SIZE_V400 + m_measureRecords.size() * sizeof(DRK_MEASURE) +
                      m_lapRecords.size() * sizeof(DRK_LAP) + rawBytes);
        Append(bytes, m_header);
        Append(bytes, m_description);
        AppendAll(bytes, m_measureRecords);
        AppendAll(bytes, m_lapRecords);
        const size_t held = std::min(rawBytes, m_rawSamples.size() * sizeof(uint16_t));
        bytes.append(reinterpret_cast<const char*>(m_rawSamples.data()), held);
        bytes.append(rawBytes - held, '\0');
    } catch (const std::bad_alloc&) {
        *result = DRK_ERROR_WRITING;
        return FALSE;
    }
    if (!platform::core::WriteFileAtomically(path.GetString(), bytes)) {
        *result = DRK_ERROR_WRITING;
        return FALSE;
    }
    return TRUE;
}

int CDRK::UpgradeTo450(const CString& /*path*/)
{
    m_header.version = DRK_VERSION_450;
    return 1;
}
