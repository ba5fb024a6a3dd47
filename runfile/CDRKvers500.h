#pragma once
// The converter of the logger data that a version-500 run file keeps: it decodes the logger's
// download image into an analysis file. Its result codes start above 1000.

#include "runfile/CDRK.h"
#include "runfile/LoggerDownload.h"

#include <span>
#include <string>

class CDRK::CDRKvers500
{
public:
    CDRKvers500();
    // Removes the work files and their folder.
    virtual ~CDRKvers500();
    CDRKvers500(const CDRKvers500&) = delete;
    CDRKvers500& operator=(const CDRKvers500&) = delete;

    // Makes a fresh private folder under the system's temporary folder for the download
    // ("ANALYSIS.DAA") and the analysis file ("ANALYSIS.DRA"), so that conversions never share or
    // leave files; FALSE when it cannot be made. Both files go with the object.
    BOOL CreateWorkFiles();
    const std::string& GetDownloadPath() const { return m_downloadPath; }
    const std::string& GetAnalysisPath() const { return m_analysisPath; }

    // Decodes the download into the analysis file; 1 when it was built, else 0 with the code set.
    int ConvertDownload(BYTE familyCode, int* result);
    // Decodes a download held in memory; 1 with *decoded filled, else 0 with the code set.
    int DecodeDownload(std::span<const BYTE> download, BYTE familyCode, LOGGER_DOWNLOAD* decoded, int* result);
    // The texts of a code; a code not in the table gives the table's last entry.
    void GetMessage(int code, CString* text, CString* key, CString* table) const;

private:
#pragma pack(push, 1)
    struct MESSAGE_ENTRY
    {
        int32_t code;
        char key[30];
        char text[250];
    };
#pragma pack(pop)
    static_assert(sizeof(MESSAGE_ENTRY) == 284);
    static constexpr int MESSAGE_COUNT = 5;

    void RemoveWorkFiles();

    MESSAGE_ENTRY m_messages[MESSAGE_COUNT]{};
    std::string m_workFolder;
    std::string m_downloadPath;
    std::string m_analysisPath;
};
