/*
 * Builds the program's paths from the program home and supplies file, folder, text and
 * error-report helpers used across the program. The path builders start from GetExeFolder and pass
 * through FolderWithName, which may create the folder before the name is added; the data builders
 * go through GetDataFolderCreated. The tree copy and tree delete walk folders with CFileFind and
 * skip symbolic links, which IsSymbolicLink detects with lstat. The folder browser and the
 * file-handler lookup are function pointers that stay null until the window layer sets them, and
 * the functions using them return empty until then. Error reports build their text first and then
 * show it through the platform's message call.
 */
#include "app/CQORGestioneUtility.h"

#include "app/ProgramGlobals.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"

#include <cctype>
#include <cmath>
#include <sys/stat.h>

namespace {

constexpr UINT kWarningBox = 0x00000030; // a warning icon and an OK button

// Both stay null until SetFolderBrowser and SetFileHandlerLookup run; BrowseForFolder and
// GetDrkHandlerFolder check for null before calling.
trov::app::FolderBrowser g_folderBrowser = nullptr;
trov::app::FileHandlerLookup g_fileHandlerLookup = nullptr;

CString Text(LPCTSTR text)
{
    // A null text counts as empty, so the helpers below accept null names and paths.
    return CString(text ? text : "");
}

// folder, created when missing; then "/" + name when name is not empty.
CString FolderWithName(const CString& folder, bool create, LPCTSTR name)
{
    if (create && !DirectoryExists(folder))
        CreateDirectory(folder);
    CString path = folder;
    // A name of null or "" adds nothing, so GetColorsFolder() gives the folder itself with no
    // trailing '/'.
    if (name && *name)
        path += CString("/") + name;
    return path;
}


CString ProgramSubFolder(const char* folderName, bool create, LPCTSTR name)
{
    // No separator is put between the program folder and folderName, so each folder-name constant
    // must begin with its own '/'.
    return FolderWithName(GetExeFolder() + folderName, create, name);
}

} // namespace

namespace trov::app {
void SetFolderBrowser(FolderBrowser browser) { g_folderBrowser = browser; }
void SetFileHandlerLookup(FileHandlerLookup lookup) { g_fileHandlerLookup = lookup; }
} // namespace trov::app

CString GetExeFolder()
{
    return CString(platform::core::ProgramHome());
}

CString GetPathInExeFolder(LPCTSTR name)
{
    // Unlike GetExeFolderPath, this always adds the '/': an empty name gives the program folder
    // followed by '/'.
    return GetExeFolder() + "/" + Text(name);
}

CString GetExeFolderPath(LPCTSTR name)
{
    return FolderWithName(GetExeFolder(), false, name);
}

CString GetExeFileTitle()
{
    CString title;
    // Only the name part is kept: "/opt/app/viewer.bin" gives "viewer".
    SplitPath(CString(platform::core::ProgramFilePath()), nullptr, nullptr, &title, nullptr);
    return title;
}

CString GetDataFolder(LPCTSTR sub)
{
    CString folder = GetDataFolderCreated();
    // DATA is created by GetDataFolderCreated before the sub folder, so the sub folder's parent
    // exists when it is made.
    if (sub && *sub)
        folder = FolderWithName(folder + "/" + sub, true, nullptr);
    return folder;
}

CString MakeDataFilePath(LPCTSTR sub, LPCTSTR name)
{
    return FolderWithName(GetDataFolder(sub), false, name ? name : "");
}

CString GetColorsFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_COLORS, true, name); }
CString GetEngineAnalysisFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_ENGINEANALYSIS, true, name); }
CString GetSplitReportFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_SPLITREPORT, true, name); }
CString GetXyFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_XY, true, name); }
CString GetChanReportFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_CHANREPORT, true, name); }
CString GetProfilesFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_PROFILES, true, name); }
CString GetTracksFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_TRACKS, true, name); }
CString GetDashboardFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_DASHBOARD, true, name); }
CString GetCarSetupFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_CARSETUP, true, name); }
CString GetTimeCompareFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_TIMECOMPARE, true, name); }
CString GetSuspAnalysisFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_SUSP_ANALYSIS, true, name); }
CString GetContactUsFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_CONTACT_US, true, name); }
CString GetTrackReportFolder(LPCTSTR name) { return ProgramSubFolder(FOLDER_TRACKREPORT, true, name); }
CString GetPicturesPath(LPCTSTR name) { return ProgramSubFolder(FOLDER_PICTURES, false, name); }
CString GetAcrobatReaderPath(LPCTSTR name) { return ProgramSubFolder(FOLDER_ACROBATREADER, false, name); }
CString GetHelpPath(LPCTSTR name) { return ProgramSubFolder(FOLDER_HELP, false, name); }

CString GetProductsPath(LPCTSTR sub, LPCTSTR name)
{
    // Nothing is created here, and sub is added even when it is empty.
    return FolderWithName(GetExeFolder() + FOLDER_QOR_PRODUCTS + "/" + Text(sub), false, name);
}

CString GetDatabaseFolder()
{
    return ProgramSubFolder(FOLDER_DATABASE, true, nullptr);
}

CString GetDataFolderCreated()
{
    return ProgramSubFolder(FOLDER_DATA, true, nullptr);
}

CString GetLanguagesFolder()
{
    // The trailing '/' lets callers append a file name directly.
    return ProgramSubFolder(FOLDER_LANGUAGES, true, nullptr) + "/";
}

BOOL CreateFolderPath(LPCTSTR path)
{
    CString full = Text(path);
    if (full.IsEmpty())
        return FALSE;
    // Each folder along the way, from the first separator on; the root ("" before a leading '/')
    // always exists.
    for (int at = full.Find('/'); at >= 0; at = full.Find('/', at + 1)) {
        CString prefix = full.Left(at);
        if (prefix.IsEmpty() || DirectoryExists(prefix))
            continue;
        if (!CreateDirectory(prefix))
            return FALSE;
    }
    // The last component is made here because the loop stops only at separators: for "/runs/a/b"
    // the loop makes "/runs" and "/runs/a", and this line makes "/runs/a/b".
    if (!DirectoryExists(full))
        CreateDirectory(full);
    // Checked again, so a create that failed gives FALSE.
    return DirectoryExists(full);
}

BOOL DeleteFolderTree(LPCTSTR path)
{
    if (!DirectoryExists(path))
        return FALSE;
    CFileFind find;
    // FindNextFile moves to each entry before it is read, and more says whether another follows,
    // so the last entry is still handled.
    BOOL more = find.FindFile(CString(path) + "/*.*");
    while (more) {
        more = find.FindNextFile();
        // The "." and ".." entries would lead back into the folder itself or its parent.
        if (find.IsDots())
            continue;
        // A link to a folder goes to DeleteFile and is not descended into.
        if (find.IsDirectory() && !IsSymbolicLink(find.GetFilePath()))
            DeleteFolderTree(find.GetFilePath());
        else if (!DeleteFile(find.GetFilePath()))
            return FALSE;
    }
    // The search is closed first; RemoveDirectory succeeds only on an emptied folder.
    find.Close();
    return RemoveDirectory(path);
}

void CopyFolderTree(LPCTSTR source, LPCTSTR target, BOOL failIfExists)
{
    if (!DirectoryExists(source))
        return;
    // No copy into the folder itself or below it (compared without case, as the folder names of
    // the program are).
    CString from = Text(source), to = Text(target);
    from.TrimRight('/');
    to.TrimRight('/');
    from.MakeLower();
    to.MakeLower();
    // For from "/a/b": a target of "/A/B/" trims and lowers to "/a/b", which is equal, and
    // "/a/b/c" begins with "/a/b/", so both are skipped, while "/a/bc" is copied.
    if (to == from || to.Left(from.GetLength() + 1) == from + "/")
        return;
    // The whole target path is created first; if that fails, nothing is copied.
    if (!CreateFolderPath(target))
        return;
    CFileFind find;
    BOOL more = find.FindFile(CString(source) + "/*.*");
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots())
            continue;
        CString destination = CString(target) + "/" + find.GetFileName();
        // Links to folders are skipped; links to files go to CopyFile.
        if (find.IsDirectory() && IsSymbolicLink(find.GetFilePath()))
            continue;
        if (find.IsDirectory())
            CopyFolderTree(find.GetFilePath(), destination, FALSE);
        else
            CopyFile(find.GetFilePath(), destination, failIfExists);
    }
}

void SplitPath(LPCTSTR path, CString* drive, CString* folder, CString* name, CString* extension)
{
    CString rest = Text(path);
    CString driveText, folderText, nameText, extensionText;
    // A drive is taken only for a letter followed by ':': "C:/runs/lap.01.drk" gives "C:",
    // "/runs/", "lap.01" and ".drk", because only the last dot counts.
    if (rest.GetLength() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        driveText = rest.Left(2);
        rest = rest.Mid(2);
    }
    // Only '/' separates here; with no '/' ReverseFind gives -1, so the folder is Left(0), which
    // is empty, and the whole rest becomes the name.
    int slash = rest.ReverseFind('/');
    folderText = rest.Left(slash + 1);
    rest = rest.Mid(slash + 1);
    // A leading dot counts too: ".profile" gives an empty name and the extension ".profile".
    int dot = rest.ReverseFind('.');
    if (dot >= 0) {
        extensionText = rest.Mid(dot);
        rest = rest.Left(dot);
    }
    nameText = rest;
    if (drive)
        *drive = driveText;
    if (folder)
        *folder = folderText;
    if (name)
        *name = nameText;
    if (extension)
        *extension = extensionText;
}

void SplitPathParts(LPCTSTR path, CString& drive, CString& folder, CString& name, CString& extension)
{
    SplitPath(path, &drive, &folder, &name, &extension);
}

CString GetFolderOfPath(LPCTSTR path)
{
    CString drive, folder;
    SplitPath(path, &drive, &folder, nullptr, nullptr);
    // Drive and folder together, ending with the separator: "C:/runs/lap.drk" gives "C:/runs/".
    return drive + folder;
}

CString GetFileTitleOfPath(LPCTSTR path)
{
    CString name;
    SplitPath(path, nullptr, nullptr, &name, nullptr);
    return name;
}

CString GetDrkHandlerFolder()
{
    if (!g_fileHandlerLookup)
        return CString();
    CString program = g_fileHandlerLookup(".drk");
    program.Trim();
    int slash = program.ReverseFind('/');
    // "/opt/viewer/bin/viewer" gives "/opt/viewer/bin"; a handler path with no '/' gives empty, as
    // if no handler were known.
    return slash < 0 ? CString() : program.Left(slash);
}

CString BrowseForFolder(CWnd* owner, LPCTSTR title)
{
    if (!g_folderBrowser)
        return CString();
    CString folder = g_folderBrowser(owner, title);
    // One trailing separator goes; the root folder keeps its only one.
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

BOOL FileExists(LPCTSTR path)
{
    DWORD attributes = GetFileAttributes(path);
    // INVALID_FILE_ATTRIBUTES covers a missing path, and a folder also answers FALSE.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsSameFile(LPCTSTR a, LPCTSTR b)
{
    struct stat first, second;
    // stat follows links, so a link and its target count as one file.
    if (a && b && stat(a, &first) == 0 && stat(b, &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // The fallback compares exactly and is case-sensitive; two null paths count as the same.
    return Text(a) == Text(b);
}

BOOL DirectoryExists(LPCTSTR path)
{
    CString folder = Text(path);
    // The length check keeps a lone "/" as the root rather than an empty path; '\' is also taken
    // as a separator here, though SplitPath knows only '/'.
    if (folder.GetLength() > 1 && (folder[folder.GetLength() - 1] == '/' || folder[folder.GetLength() - 1] == '\\'))
        folder = folder.Left(folder.GetLength() - 1);
    DWORD attributes = GetFileAttributes(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL HasNoApostrophe(LPCTSTR text)
{
    return Text(text).Find('\'') < 0;
}

BOOL IsValidFileName(LPCTSTR text)
{
    // The dot is rejected too, so a name with an extension fails; a null or empty text passes.
    return Text(text).FindOneOf("\\/:*?\"<>|.") < 0;
}

BOOL RemoveForbiddenNameChars(CString& text)
{
    int removed = 0;
    for (const char* c = "\\*/,;':?!^\"><+-%&|"; *c; ++c)
        removed += text.Remove(*c);
    return removed > 0;
}

int ReplaceControlChars(char* buffer, int length, char ch)
{
    int replaced = 0;
    for (int i = 0; buffer && i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(buffer[i]);
        // Zero bytes and bytes from 32 up are kept; a null buffer or a length of 0 replaces
        // nothing.
        if (c >= 1 && c <= 31) {
            buffer[i] = ch;
            ++replaced;
        }
    }
    return replaced;
}

int ReplaceControlCharsInText(CString& text, char ch)
{
    int length = text.GetLength();
    if (length >= 1024)
        return 0;
    int replaced = ReplaceControlChars(text.GetBuffer(length), length, ch);
    // The length is passed back, so the text keeps its length.
    text.ReleaseBuffer(length);
    return replaced;
}

float RoundToDecimalsByCode(float* value, int code)
{
    double factor;
    switch (code) {
    case 0: factor = 1; break;
    case 1: factor = 10; break;
    case 2: factor = 100; break;
    case 4: factor = 10000; break;
    case 5: factor = 100000; break;
    case 6: factor = 1000000; break;
    // Code 3 has no case of its own and falls to the default, which also gives 1000.
    default: factor = 1000; break;
    }
    // 2.345 with code 2 scales to about 234.5; adding 0.5 and truncating gives 235, and 235 / 100
    // gives 2.35. -2.345 goes the other way to -2.35.
    double scaled = static_cast<double>(*value) * factor;
    *value = static_cast<float>(std::trunc(scaled >= 0 ? scaled + 0.5 : scaled - 0.5)) /
             static_cast<float>(factor);
    return *value;
}

BOOL ClearFileAttributes(LPCTSTR path)
{
    if (!FileExists(path))
        return FALSE;
    // Only the read-only attribute exists here, and changing it leaves the file's times alone.
    return SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
}

int32_t* ByteSumChecksum(const BYTE* data, uint32_t length, int32_t* sum)
{
    // With length 0 the data is never read.
    if (length == 0) {
        *sum = 0;
        return nullptr;
    }
    uint32_t total = 0;
    for (uint32_t i = 0; i < length; ++i)
        total += data[i];
    *sum = static_cast<int32_t>(total);
    return sum;
}

namespace {

const char* FileCauseText(int cause)
{
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred.",
        "The file could not be located.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer.",
        "There was a hardware error.",
        "SHARE.EXE was not loaded, or a shared region was locked.",
        "There was an attempt to lock a region that was already locked.",
        "The disk is full.",
        "The end of file was reached.",
    };
    // Indexed by the file exception's cause code; a cause outside 0..14 gives empty text.
    return cause >= 0 && cause < 15 ? texts[cause] : "";
}

// Whether the exception's class, or one of its bases, has that name; by name, because several of
// these classes belong to layers above this one.
bool IsKindOfName(const CException* e, const char* className)
{
    // Walks from the object's own runtime class up the base chain until a class has no base.
    for (CRuntimeClass* c = e->GetRuntimeClass(); c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (CString(c->m_lpszClassName) == className)
            return true;
    return false;
}

} // namespace

CString FileExceptionReportText(LPCTSTR message, const CFileException* e, LPCTSTR function)
{
    // The layout is the message, a blank line, the cause text, then the function line and the file
    // line; with a null exception the cause and file stay empty, but their lines remain.
    CString text = Text(message) + "\n\n" + (e ? FileCauseText(e->m_cause) : "") + "\n" + "QOR Function: " +
                   Text(function) + "\n" + "QOR File: " + (e ? e->m_strFileName : CString());
    return text;
}

CString ExceptionReportText(LPCTSTR message, const CException* e, LPCTSTR function)
{
    struct Kind {
        const char* className;
        const char* text;
    };
    static const Kind kinds[] = {
        {"CArchiveException", "System Archive exception"},
        {"CFileException", "System File exception"},
        {"COleException", "System Ole exception"},
        {"COleDispatchException", "System Ole Dispatch exception"},
        {"CMemoryException", "System Memory exception"},
        {"CNotSupportedException", "System Not Supported exception"},
        {"CResourceException", "System Resource exception"},
        {"CUserException", "System User exception"},
    };
    CString kind, extra;
    if (!e) {
        kind = "Unidentified system exception";
    } else {
        for (const Kind& k : kinds) {
            // A class that derives from a listed one without being listed itself takes its base's
            // text; a class matching none leaves the kind empty, and the Error line is left out.
            if (IsKindOfName(e, k.className)) {
                kind = k.text;
                break;
            }
        }
        if (const CFileException* file = dynamic_cast<const CFileException*>(e))
            extra = "File: " + file->m_strFileName;
    }
    CString text = Text(message) + "\n\n";
    if (!kind.IsEmpty())
        text += "Error: " + kind + "\n";
    if (e) {
        char cause[256] = "";
        // At most sizeof cause bytes are written; the empty initialiser keeps the Cause line valid
        // if nothing is written.
        e->GetErrorMessage(cause, sizeof cause);
        text += CString("Cause: ") + cause + "\n";
    }
    text += "QOR Function: " + Text(function);
    if (!extra.IsEmpty())
        text += "\n" + extra;
    return text;
}

void ReportFileException(LPCTSTR message, const CFileException* e, LPCTSTR function)
{
    platform::core::ReportMessage(FileExceptionReportText(message, e, function), kWarningBox);
}

void ReportException(LPCTSTR message, const CException* e, LPCTSTR function)
{
    platform::core::ReportMessage(ExceptionReportText(message, e, function), kWarningBox);
}

// A symbolic link is never followed by the tree operations: deleting through one would remove
// files outside the tree, and copying through one can loop forever.
BOOL IsSymbolicLink(LPCTSTR path)
{
    struct stat st;
    // lstat describes the link itself, not its target; a null path or a failed lstat answers
    // FALSE.
    return path && lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}
