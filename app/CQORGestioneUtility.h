#pragma once
// Program folders and file utilities. Everything the program keeps on disk lives in the program
// folder, which is the program home. The path builders create their folder where their comment
// says so; a failed creation is not reported and the path is returned all the same.

#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"

#include <cstdint>

class CWnd;

// The program's utility class: no data.
class CQORGestioneUtility
{
public:
    CQORGestioneUtility() = default;
    virtual ~CQORGestioneUtility() = default;
};

// Program folder and paths.
CString GetExeFolder();
CString GetPathInExeFolder(LPCTSTR name);
// The folder, then "/" + name when name is not empty.
CString GetExeFolderPath(LPCTSTR name = "");
// The program file's name without folder and extension.
CString GetExeFileTitle();
// Program folder + "/DATA" (created), then "/" + sub (created) when sub is not empty.
CString GetDataFolder(LPCTSTR sub = "");
// Program folder + "/DATA" + "/" + sub (both created) + "/" + name.
CString MakeDataFilePath(LPCTSTR sub, LPCTSTR name);

// Folder family: program folder + the folder (created unless noted), then "/" + name when not empty.
CString GetColorsFolder(LPCTSTR name = "");
CString GetEngineAnalysisFolder(LPCTSTR name = "");
CString GetSplitReportFolder(LPCTSTR name = "");
CString GetXyFolder(LPCTSTR name = "");
CString GetChanReportFolder(LPCTSTR name = "");
CString GetProfilesFolder(LPCTSTR name = "");
CString GetTracksFolder(LPCTSTR name = "");
CString GetDashboardFolder(LPCTSTR name = "");
CString GetCarSetupFolder(LPCTSTR name = "");
CString GetTimeCompareFolder(LPCTSTR name = "");
CString GetSuspAnalysisFolder(LPCTSTR name = "");
CString GetContactUsFolder(LPCTSTR name = "");
CString GetTrackReportFolder(LPCTSTR name = "");
CString GetPicturesPath(LPCTSTR name = "");      // not created
CString GetAcrobatReaderPath(LPCTSTR name = ""); // not created
CString GetHelpPath(LPCTSTR name = "");          // not created

// Program folder + "/QOR_PRODUCTS/" + sub, then "/" + name when not empty; nothing created.
CString GetProductsPath(LPCTSTR sub, LPCTSTR name = "");
CString GetDatabaseFolder();    // created
CString GetDataFolderCreated(); // program folder + "/DATA", created
CString GetLanguagesFolder();   // created, followed by "/"

// Creates every missing folder along the path; TRUE when the whole path exists at the end.
BOOL CreateFolderPath(LPCTSTR path);
// Deletes the folder with its content; stops with FALSE at a file it cannot delete.
BOOL DeleteFolderTree(LPCTSTR path);
// Copies a folder tree; nothing when the source is not a folder or the target is the source or
// lies inside it. Files inside sub-folders are always replaced; those at the top only when
// failIfExists is FALSE.
void CopyFolderTree(LPCTSTR source, LPCTSTR target, BOOL failIfExists);

// Path splitting: drive ("C:" of a path written on Windows, else empty), folder (with its final
// separator), name, extension (with its dot).
void SplitPath(LPCTSTR path, CString* drive, CString* folder, CString* name, CString* extension);
void SplitPathParts(LPCTSTR path, CString& drive, CString& folder, CString& name, CString& extension);
CString GetFolderOfPath(LPCTSTR path); // drive + folder
CString GetFileTitleOfPath(LPCTSTR path);

// The folder of the program that opens run files, or empty when none is known.
CString GetDrkHandlerFolder();
// The folder the user picks, without a trailing separator; empty when cancelled.
CString BrowseForFolder(CWnd* owner, LPCTSTR title);

// Tests and names.
BOOL FileExists(LPCTSTR path);      // an existing path that is not a folder
BOOL DirectoryExists(LPCTSTR path); // one trailing separator ignored
BOOL IsSymbolicLink(LPCTSTR path);  // the path itself is a link (not followed)
// Whether two paths name one file: the same device and inode when both exist (so "./", a doubled
// separator, a relative path or a linked folder do not make a second file), else the same text.
BOOL IsSameFile(LPCTSTR a, LPCTSTR b);
BOOL HasNoApostrophe(LPCTSTR text);
BOOL IsValidFileName(LPCTSTR text);
// Removes every one of \ * / , ; ' : ? ! ^ " > < + - % & |; TRUE when anything was removed.
BOOL RemoveForbiddenNameChars(CString& text);
// Bytes 1..31 become ch; returns how many.
int ReplaceControlChars(char* buffer, int length, char ch);
// The same on a text shorter than 1024 characters; otherwise 0 and the text unchanged.
int ReplaceControlCharsInText(CString& text, char ch);
// Half away from zero to the decimals of the code: 0 -> 1, 1 -> 10, 2 -> 100, 4 -> 10 000,
// 5 -> 100 000, 6 -> 1 000 000, any other -> 1000. Stores and returns the result.
float RoundToDecimalsByCode(float* value, int code);
// Clears read-only of a file (not a folder), times kept; TRUE when done.
BOOL ClearFileAttributes(LPCTSTR path);
// *sum = the bytes summed as 0..255 with 32-bit wrap; returns sum, or null (and *sum = 0) for an
// empty block.
int32_t* ByteSumChecksum(const BYTE* data, uint32_t length, int32_t* sum);

// Removes from an edit control's text every \ / : * ? ' " < > . one by one, each selected and
// scrolled into view before it is deleted. Works with any control offering the edit interface.
template <class TEdit>
void RemoveForbiddenCharsFromEdit(TEdit* edit)
{
    static const char forbidden[] = "\\/:*?'\"<>.";
    for (const char* c = forbidden; *c; ++c) {
        for (;;) {
            CString text;
            edit->GetWindowText(text);
            int at = text.Find(*c);
            if (at < 0)
                break;
            edit->SetSel(at, at + 1);
            edit->ReplaceSel("");
        }
    }
}

// Error reports, shown as warning message boxes; the texts are built by the two functions below.
void ReportFileException(LPCTSTR message, const CFileException* e, LPCTSTR function);
void ReportException(LPCTSTR message, const CException* e, LPCTSTR function);
CString FileExceptionReportText(LPCTSTR message, const CFileException* e, LPCTSTR function);
CString ExceptionReportText(LPCTSTR message, const CException* e, LPCTSTR function);

namespace trov::app {
// Seams the window layer and the desktop services fill; until then the folder browser answers
// "cancelled" and no run-file handler is known.
using FolderBrowser = CString (*)(CWnd* owner, LPCTSTR title);
void SetFolderBrowser(FolderBrowser browser);
// The full path of the program that opens files of the extension (".drk"), or empty.
using FileHandlerLookup = CString (*)(LPCTSTR extension);
void SetFileHandlerLookup(FileHandlerLookup lookup);
} // namespace trov::app
