/*
 * Converts a logger's download into an analysis file inside a private temporary folder, and maps
 * result codes to message texts. CreateWorkFiles must run first to set the two paths.
 * ConvertDownload reads the download file, decodes it through DecodeDownload, builds the analysis
 * bytes and writes them in one step. Each failure comes back as 0 with a code in *result. The
 * destructor and each new CreateWorkFiles remove the earlier folder.
 */
#include "runfile/CDRKvers500.h"

#include "platform/core/CTime.h"
#include "platform/core/FileSystem.h"
#include "runfile/LoggerDownload.h"

#include <filesystem>
#include <cstring>
#include <iterator>
#include <new>
#include <unistd.h>

namespace {

struct MessageText
{
    int32_t code;
    const char* key;
    const char* text;
};

// GetMessage searches this table in order.
const MessageText DOWNLOAD_MESSAGES[] = {
    {0, "MSG_ERR_OK", "All OK."},
    {1001, "MSGAPP_FILENOCHAN", "The file has no channels stored."},
    {1002, "MSGAPP_INSUFF_TRY", "Insufficient memory to perform the operation. Try to close other applications."},
    {1003, "MSG_ERR_OPENING", "Error opening the file."},
    {1004, "MSG_ENDTABLE", "Generic error in ULM4 files management."},
};

// The search stops at this code, so any unknown code gets this entry's texts.
constexpr int32_t LAST_MESSAGE_CODE = 1004;

template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    // The text is cut to N−1 characters and always terminated. A 30-byte key keeps at most 29
    // characters.
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

} // namespace

CDRK::CDRKvers500::CDRKvers500()
{
    static_assert(std::size(DOWNLOAD_MESSAGES) == MESSAGE_COUNT);
    for (int i = 0; i < MESSAGE_COUNT; ++i) {
        m_messages[i].code = DOWNLOAD_MESSAGES[i].code;
        CopyText(m_messages[i].key, DOWNLOAD_MESSAGES[i].key);
        CopyText(m_messages[i].text, DOWNLOAD_MESSAGES[i].text);
    }
}

void CDRK::CDRKvers500::GetMessage(int code, CString* text, CString* key, CString* table) const
{
    const MESSAGE_ENTRY* found = &m_messages[0];
    for (const MESSAGE_ENTRY& entry : m_messages) {
        found = &entry;
        // Code 1003 gives "Error opening the file.". Code 7 matches nothing before 1004 and gets
        // that entry.
        if (entry.code == code || entry.code == LAST_MESSAGE_CODE)
            break;
    }
    *text = found->text;
    *key = found->key;
    *table = "MSG_TABLE";
}

CDRK::CDRKvers500::~CDRKvers500()
{
    RemoveWorkFiles();
}

BOOL CDRK::CDRKvers500::CreateWorkFiles()
{
    // Any earlier folder is removed first, so each object owns at most one.
    RemoveWorkFiles();
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return FALSE;
    std::string pattern = (temporary / "trov-download-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder for the calling user only.
    // The paths are set only after it succeeds.
    if (!mkdtemp(pattern.data()))
        return FALSE;
    m_workFolder = pattern;
    m_downloadPath = m_workFolder + "/ANALYSIS.DAA";
    m_analysisPath = m_workFolder + "/ANALYSIS.DRA";
    return TRUE;
}

void CDRK::CDRKvers500::RemoveWorkFiles()
{
    // Without a folder there is nothing to remove. Unlink and rmdir failures, such as a file never
    // written, are ignored.
    if (m_workFolder.empty())
        return;
    ::unlink(m_downloadPath.c_str());
    ::unlink(m_analysisPath.c_str());
    ::rmdir(m_workFolder.c_str());
    // The paths are cleared so that a second call does nothing.
    m_workFolder.clear();
    m_downloadPath.clear();
    m_analysisPath.clear();
}

int CDRK::CDRKvers500::DecodeDownload(std::span<const BYTE> download, BYTE familyCode, LOGGER_DOWNLOAD* decoded,
                                      int* result)
{
    *result = LOGGER_OK;
    try {
        // The decoder is given the current local time as its date stamp.
        const CString date = CTime::GetCurrentTime().Format("%d-%m-%y %H:%M:%S");
        *decoded = DecodeLoggerDownload(download, familyCode, date);
    } catch (const std::bad_alloc&) {
        *result = LOGGER_NO_MEMORY;
        // Running out of memory reports LOGGER_NO_MEMORY. Any other outcome reports the decoder's
        // own code.
        return 0;
    }
    *result = decoded->code;
    return decoded->code == LOGGER_OK ? 1 : 0;
}

int CDRK::CDRKvers500::ConvertDownload(BYTE familyCode, int* result)
{
    *result = LOGGER_OK;
    try {
        // A download that cannot be read is a failure the user must see, not "All OK.".
        std::string download;
        // An empty path means CreateWorkFiles has not succeeded.
        if (m_downloadPath.empty() || !platform::core::ReadWholeFile(m_downloadPath, download)) {
            *result = LOGGER_CANNOT_OPEN;
            return 0;
        }
        const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(download.data()), download.size());
        LOGGER_DOWNLOAD decoded;
        if (!DecodeDownload(bytes, familyCode, &decoded, result))
            return 0;
        const std::vector<BYTE> analysis = BuildAnalysisFile(decoded, bytes);
        const std::string_view text(reinterpret_cast<const char*>(analysis.data()), analysis.size());
        if (!platform::core::WriteFileAtomically(m_analysisPath, text)) {
            *result = LOGGER_CANNOT_OPEN;
            return 0;
        }
    } catch (const std::bad_alloc&) {
        *result = LOGGER_NO_MEMORY;
        return 0;
    }
    return 1;
}
