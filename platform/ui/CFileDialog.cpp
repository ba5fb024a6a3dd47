/*
 * Runs an open or save file dialog through the shared common-dialog runner and reports the choice
 * in an OPENFILENAME-style m_ofn. The constructor turns the '|' filter into NUL-separated name and
 * pattern pairs and points m_ofn at its own buffers. DoModal picks a start folder and gives the
 * runner three callbacks: init fills the controls, command handles list and type changes, and
 * accept checks the names. Fill lists the current folder. Accept checks typed or listed names
 * against the flags and writes them into lpstrFile. The accessors read m_chosen or walk that
 * buffer. Errors go to a file-wide value that every dialog shares.
 */
#include "platform/ui/CFileDialog.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/ui/CommonDialogLoop.h"
#include "platform/ui/ResourceTable.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

constexpr int IDD_LAYER_FILE = 0x7100, IDC_LAYER_NAME = 0x7110, IDC_LAYER_LIST = 0x7111, IDC_LAYER_TYPES = 0x7112,
              IDC_LAYER_FOLDER = 0x7113;
constexpr UINT IDS_LAYER_FILE_MISSING = 0x7120, IDS_LAYER_FILE_REPLACE = 0x7121;
// The own buffer's size and nMaxFile; an initial name is cut to one less, so the buffer always
// keeps a terminator.
constexpr size_t kDefaultBuffer = 260;

// Reset by every DoModal; set only when the result does not fit the caller's buffer.
DWORD g_lastError = 0;

bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributes(path.c_str());
    // A path that does not exist is neither folder nor file.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::string& path)
{
    DWORD a = GetFileAttributes(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "/a/b" gives "/a", "/x" gives "/", and a bare name gives "".
    return slash == std::string::npos ? std::string() : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "a/b.txt" gives "b.txt"; a trailing slash gives "".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name)
{
    // An absolute name ignores the folder.
    if (!name.empty() && name[0] == '/')
        return name;
    // Adds a slash only when needed, so Join("/", "a") is "/a".
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder each kind of file dialog (its title and filter) was last left in, for this run of
// the program. A dialog told nothing else opens there, else in the user's home: a program's
// current folder means nothing to its user.
std::map<std::string, std::string>& LastFolders()
{
    // The key is caption, newline and filter, and the filter's NULs are part of it.
    static std::map<std::string, std::string> folders;
    return folders;
}

std::string HomeOrRoot()
{
    std::string home = platform::core::UserHomeFolder();
    return home.empty() ? "/" : home;
}

// The names typed in the name field: one name, or several in double quotes.
std::vector<std::string> TypedNames(const std::string& text)
{
    std::vector<std::string> names;
    if (text.find('"') == std::string::npos) {
        // Without quotes the whole text, trimmed of spaces, is one name; all spaces gives none.
        size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
        if (first != std::string::npos)
            names.push_back(text.substr(first, last - first + 1));
        return names;
    }
    // Example: "\"a\" \"b\"" gives a and b. Empty quotes are skipped, and text outside quotes or
    // after an unmatched quote is ignored.
    for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
        size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            break;
        if (end > at + 1)
            names.push_back(text.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return names;
}

std::string ListEntry(HWND list, int index)
{
    int length = static_cast<int>(::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
    if (length <= 0)
        return {};
    // One extra byte holds the terminator LB_GETTEXT writes, and it is cut off afterwards.
    std::string entry(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<size_t>(length));
    return entry;
}

// Fill writes folders as "[name]", and at least one character must sit between the brackets.
bool IsFolderEntry(const std::string& entry) { return entry.size() > 2 && entry.front() == '[' && entry.back() == ']'; }

// What the name field shows for the list's selection: the one file clicked, or the selected
// files in double quotes when several are, as the name field takes several.
std::string ChosenNames(HWND list, const std::string& clicked)
{
    LRESULT count = ::SendMessage(list, LB_GETSELCOUNT, 0, 0);
    if (count < 2)
        return clicked;
    std::vector<int> selected(static_cast<size_t>(count));
    ::SendMessage(list, LB_GETSELITEMS, selected.size(), reinterpret_cast<LPARAM>(selected.data()));
    std::vector<std::string> files;
    for (int index : selected)
        if (std::string entry = ListEntry(list, index); !entry.empty() && !IsFolderEntry(entry))
            files.push_back(entry);
    // Folders are dropped; selecting a.txt, [sub] and b.txt gives "\"a.txt\" \"b.txt\"", which
    // TypedNames splits again.
    if (files.size() < 2)
        return files.empty() ? clicked : files[0];
    std::string names;
    for (const std::string& file : files)
        names += (names.empty() ? "\"" : " \"") + file + "\"";
    return names;
}

}  // namespace

DWORD CommDlgExtendedError() { return g_lastError; }

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_bOpenFileDialog(openFileDialog)
{
    m_pParentWnd = parent;
    if (filter) {
        m_filter = filter;
        // "Text|*.txt|All|*.*|" becomes the NUL-separated pairs that lpstrFilter expects.
        std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
    }
    // Two extra NULs end the list even when there is no filter, so the walks stop at once.
    m_filter.append(2, '\0');
    m_defaultExtension = defaultExtension ? defaultExtension : "";
    m_ownBuffer.assign(kDefaultBuffer, '\0');
    if (fileName)
        std::strncpy(m_ownBuffer.data(), fileName, kDefaultBuffer - 1);
    m_ofn.lStructSize = sizeof m_ofn;
    // m_ofn points into these members, so resizing them afterwards would leave it pointing at
    // freed storage.
    m_ofn.lpstrFilter = m_filter.data();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_ownBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(kDefaultBuffer);
    m_ofn.Flags = flags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
}

std::vector<std::string> CFileDialog::Patterns() const
{
    // The filter is pairs of name and patterns; the chosen pair's patterns, ';'-separated.
    std::vector<std::string> parts;
    for (const char* p = m_ofn.lpstrFilter; p && *p; p += std::strlen(p) + 1)
        parts.push_back(p);
    // nFilterIndex counts from 1, and 0 is treated as the first pair.
    size_t index = m_ofn.nFilterIndex ? m_ofn.nFilterIndex - 1 : 0;
    std::vector<std::string> patterns;
    if (index * 2 + 1 < parts.size()) {
        const std::string& list = parts[index * 2 + 1];
        // "*.txt;*.log" gives *.txt and *.log; empty pieces are skipped, and none at all means
        // "*".
        for (size_t at = 0; at <= list.size();) {
            size_t end = std::min(list.find(';', at), list.size());
            if (end > at)
                patterns.push_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    if (patterns.empty())
        patterns.push_back("*");
    return patterns;
}

void CFileDialog::Fill(HWND dialog)
{
    ::SetDlgItemText(dialog, IDC_LAYER_FOLDER, m_folder.c_str());
    ::SendDlgItemMessage(dialog, IDC_LAYER_LIST, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> folders, files;
    CFileFind find;
    std::vector<std::string> patterns = Patterns();
    for (BOOL more = find.FindFile(Join(m_folder, "*").c_str()); more;) {
        // The next entry is fetched before the current one is read, because FindNextFile must be
        // called before each entry, the first included, can be read; FALSE marks the last entry,
        // which is still processed.
        more = find.FindNextFile();
        std::string name = find.GetFileName().GetString();
        if (find.IsDots())
            continue;
        // Folders are listed whatever the filter; files must match a pattern, ignoring case.
        if (find.IsDirectory())
            folders.push_back("[" + name + "]");
        else if (std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
                     return fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
                 }))
            files.push_back(name);
    }
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    // Folders come first, with "[..]" on top, except at the root, which has no parent.
    if (m_folder != "/")
        folders.insert(folders.begin(), "[..]");
    for (const std::vector<std::string>* list : {&folders, &files})
        for (const std::string& entry : *list)
            ::SendDlgItemMessage(dialog, IDC_LAYER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

bool CFileDialog::Accept(HWND dialog, std::vector<std::string> names)
{
    if (names.empty())
        return false;
    std::vector<std::string> paths;
    for (std::string& name : names) {
        std::string path = Join(m_folder, name);
        // Only a single name navigates into a folder; the dialog stays open.
        if (names.size() == 1 && IsFolder(path)) {  // a folder typed or chosen is opened
            m_folder = path;
            Fill(dialog);
            ::SetDlgItemText(dialog, IDC_LAYER_NAME, "");
            return false;
        }
        // A default extension is added only when the name has no dot: "notes" with "txt" becomes
        // "notes.txt".
        if (m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt && NameOf(path).find('.') == std::string::npos)
            path += std::string(".") + m_ofn.lpstrDefExt;
        paths.push_back(path);
    }
    // Several names without multiselect are refused and the dialog stays open.
    if (paths.size() > 1 && !(m_ofn.Flags & OFN_ALLOWMULTISELECT))
        return false;
    for (const std::string& path : paths) {
        bool mustExist = m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST);
        // With either existence flag the folder must exist; the file must exist only for an open
        // dialog with OFN_FILEMUSTEXIST.
        bool folderMissing = (m_ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(FolderOf(path));
        if ((mustExist && !IsFile(path)) || folderMissing) {
            ::MessageBox(dialog, platform::ui::LayerString(IDS_LAYER_FILE_MISSING, path).c_str(), nullptr,
                       MB_OK | MB_ICONWARNING);
            return false;
        }
        if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && IsFile(path) &&
            ::MessageBox(dialog, platform::ui::LayerString(IDS_LAYER_FILE_REPLACE, NameOf(path)).c_str(), nullptr,
                       MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    // Several files share one folder: "folder\0name\0name\0\0".
    std::string result;
    std::string folder = FolderOf(paths[0]);
    if (paths.size() > 1) {
        result = folder + std::string(1, '\0');
        for (const std::string& path : paths) {
            // Names in different folders cannot share one folder prefix, so they are refused.
            if (FolderOf(path) != folder)
                return false;
            result += NameOf(path) + std::string(1, '\0');
        }
    } else {
        result = paths[0] + std::string(1, '\0');
    }
    result += '\0';
    m_chosen = paths;
    // m_chosen is already set, but the error makes DoModal return IDCANCEL.
    if (!m_ofn.lpstrFile || result.size() > m_ofn.nMaxFile) {
        g_lastError = FNERR_BUFFERTOOSMALL;
        return true;  // the dialog closes and reports the failure
    }
    std::memcpy(m_ofn.lpstrFile, result.data(), result.size());
    // "/home/u/a.txt" gives offset 8 and extension 10; "/home/u" with two names gives offset 8.
    m_ofn.nFileOffset = static_cast<WORD>(paths.size() > 1 ? folder.size() + 1 : paths[0].size() - NameOf(paths[0]).size());
    size_t dot = paths.size() > 1 ? std::string::npos : paths[0].rfind('.');
    m_ofn.nFileExtension = static_cast<WORD>(dot == std::string::npos || dot < m_ofn.nFileOffset ? 0 : dot + 1);
    return true;
}

INT_PTR CFileDialog::DoModal()
{
    g_lastError = 0;
    // Copied before the run because Accept overwrites the buffer.
    std::string initial = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    platform::ui::CommonDialogRun run;
    run.kind = platform::ui::ModalKind::FileDialog;
    run.templateId = IDD_LAYER_FILE;
    run.focusId = IDC_LAYER_NAME;  // the user types a name first
    run.caption = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : m_bOpenFileDialog ? "Open" : "Save As";
    const std::string purpose = run.caption + '\n' + m_filter;
    auto last = LastFolders().find(purpose);
    // Order: an explicit initial folder, the folder in the initial name, the remembered folder if
    // it still exists, then home.
    m_folder = m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir
               : initial.find('/') != std::string::npos   ? FolderOf(initial)
               : last != LastFolders().end() && IsFolder(last->second) ? last->second
                                                                        : HomeOrRoot();
    run.init = [this, initial](HWND dialog) {
        // Without multiselect the list loses extended selection.
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
            HWND list = ::GetDlgItem(dialog, IDC_LAYER_LIST);
            ::SetWindowLongPtr(list, GWL_STYLE, ::GetWindowLongPtr(list, GWL_STYLE) & ~LBS_EXTENDEDSEL);
        }
        ::SetDlgItemText(dialog, IDC_LAYER_NAME, NameOf(initial).c_str());
        std::vector<std::string> parts;
        for (const char* p = m_ofn.lpstrFilter; p && *p; p += std::strlen(p) + 1)
            parts.push_back(p);
        // Even-index parts are the filter names shown in the type box.
        for (size_t i = 0; i < parts.size(); i += 2)
            ::SendDlgItemMessage(dialog, IDC_LAYER_TYPES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parts[i].c_str()));
        ::SendDlgItemMessage(dialog, IDC_LAYER_TYPES, CB_SETCURSEL, m_ofn.nFilterIndex ? m_ofn.nFilterIndex - 1 : 0, 0);
        Fill(dialog);
    };
    run.accept = [this](HWND dialog, const platform::ui::ShownModal* shown) {
        // Paths from shownModal take precedence over the name field.
        return Accept(dialog, shown ? shown->chosenPaths : TypedNames(platform::ui::DialogItemText(dialog, IDC_LAYER_NAME)));
    };
    run.command = [this](HWND dialog, int id, int code) {
        if (id == IDC_LAYER_TYPES && code == static_cast<int>(CBN_SELCHANGE)) {
            // The combo index is 0-based and nFilterIndex is 1-based.
            m_ofn.nFilterIndex = static_cast<DWORD>(::SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0) + 1);
            Fill(dialog);
            return;
        }
        if (id != IDC_LAYER_LIST || (code != static_cast<int>(LBN_SELCHANGE) && code != static_cast<int>(LBN_DBLCLK)))
            return;
        int index = static_cast<int>(::SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0));
        std::string entry = index < 0 ? std::string() : ListEntry(::GetDlgItem(dialog, id), index);
        if (entry.empty())
            return;
        bool folder = IsFolderEntry(entry);
        std::string name = folder ? entry.substr(1, entry.size() - 2) : entry;
        // Selecting a file fills the name field; double-clicking a folder enters it, ".." going
        // up; double-clicking a file acts like OK.
        if (code == static_cast<int>(LBN_SELCHANGE) && !folder)
            ::SetDlgItemText(dialog, IDC_LAYER_NAME, ChosenNames(::GetDlgItem(dialog, id), name).c_str());
        if (code == static_cast<int>(LBN_DBLCLK) && folder) {
            m_folder = name == ".." ? FolderOf(m_folder) : Join(m_folder, name);
            Fill(dialog);
        } else if (code == static_cast<int>(LBN_DBLCLK)) {
            ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        }
    };
    int result = platform::ui::RunCommonDialog(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, run);
    // A buffer too small counts as a cancel.
    if (result != IDOK || g_lastError != 0)
        return IDCANCEL;
    // Remembered per caption and filter, for dialogs of the same kind later in this run.
    LastFolders()[purpose] = FolderOf(m_chosen[0]);
    return IDOK;
}

CString CFileDialog::GetPathName() const { return m_chosen.empty() ? CString() : CString(m_chosen[0].c_str()); }
CString CFileDialog::GetFileName() const { return NameOf(GetPathName().GetString()).c_str(); }
CString CFileDialog::GetFolderPath() const { return FolderOf(GetPathName().GetString()).c_str(); }

CString CFileDialog::GetFileExt() const
{
    std::string name = NameOf(GetPathName().GetString());
    size_t dot = name.rfind('.');
    // "a.tar.gz" gives "gz"; a name without a dot gives "".
    return dot == std::string::npos ? CString() : CString(name.substr(dot + 1).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    std::string name = NameOf(GetPathName().GetString());
    // "a.tar.gz" gives "a.tar"; without a dot rfind gives npos and the whole name is kept.
    return name.substr(0, name.rfind('.')).c_str();
}

// Positions are 1 + the offset of the next name in the buffer.
POSITION CFileDialog::GetStartPosition() const
{
    return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(1)) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& position) const
{
    size_t offset = reinterpret_cast<uintptr_t>(position) - 1;
    const char* buffer = m_ofn.lpstrFile;
    size_t folderLength = std::strlen(buffer);
    // In a single path, the character after the first terminator is the final NUL.
    bool several = buffer[folderLength + 1] != '\0';
    if (!several) {
        position = nullptr;
        return buffer;
    }
    if (offset == 0)
        offset = folderLength + 1;
    std::string path = Join(buffer, buffer + offset);
    size_t next = offset + std::strlen(buffer + offset) + 1;
    // For "/home/u\0a.txt\0b.txt\0\0", the calls give "/home/u/a.txt" and the position 15, then
    // "/home/u/b.txt" and null.
    position = buffer[next] ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(next + 1)) : nullptr;
    return path.c_str();
}
