/*
 * Provides the shell's folder picker as a dialog of the layer. SHBrowseForFolder starts in $HOME,
 * or in "/" when that is not a folder. It lists the subfolders of the current folder, and a double
 * click goes down into one or up through "..". The chosen path comes back in a malloc'd ITEMIDLIST
 * that holds it as a terminated string. SHGetPathFromIDList copies the path out, and CoTaskMemFree
 * or the shell allocator frees the list. BrowseForFolderDialog runs this sequence for the program
 * and reads the path straight from the list.
 */
#include "platform/ui/FolderBrowser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/CommonDialogLoop.h"
#include "platform/ui/Dialogs.h"

// Allocated as the path's length plus one in SHBrowseForFolder, so `path` holds the whole string
// though it is declared with one char.
struct ITEMIDLIST {
    char path[1];  // the path, terminated; allocated to its length
};

namespace {

constexpr int IDD_LAYER_FOLDER = 0x7101, IDC_LAYER_NAME = 0x7110, IDC_LAYER_LIST = 0x7111, IDC_LAYER_FOLDER = 0x7113;
constexpr UINT IDS_LAYER_FOLDER_MISSING = 0x7122;

bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributes(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// For example, "/home/a" gives "/home", while "/home" (slash at 0) and a path with no slash give
// "/".
std::string Parent(const std::string& folder)
{
    size_t slash = folder.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : folder.substr(0, slash);
}

// Child("/", "etc") gives "/etc", not "//etc".
std::string Child(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Puts the folder in the name item, then refills the list with its subfolders sorted by name. ".."
// goes first except at the root, and files and dot entries are skipped.
void ShowFolder(HWND dialog, const std::string& folder)
{
    SetDlgItemText(dialog, IDC_LAYER_NAME, folder.c_str());
    SendDlgItemMessage(dialog, IDC_LAYER_LIST, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> names;
    CFileFind find;
    // FindNextFile is called before each entry is read. Its FALSE still leaves the last entry
    // readable, so that entry is listed before the loop ends.
    for (BOOL more = find.FindFile(Child(folder, "*").c_str()); more;) {
        more = find.FindNextFile();
        if (find.IsDirectory() && !find.IsDots())
            names.push_back(find.GetFileName().GetString());
    }
    std::sort(names.begin(), names.end());
    if (folder != "/")
        names.insert(names.begin(), "..");
    for (const std::string& name : names)
        SendDlgItemMessage(dialog, IDC_LAYER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

}  // namespace

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info)
{
    if (!info)
        return nullptr;
    std::string chosen;
    const char* home = std::getenv("HOME");
    std::string folder = home && IsFolder(home) ? home : "/";
    platform::ui::CommonDialogRun run;
    run.kind = platform::ui::ModalKind::FolderDialog;
    run.templateId = IDD_LAYER_FOLDER;
    // The callbacks capture by reference. They run inside RunCommonDialog, before these locals go
    // away.
    run.init = [&](HWND dialog) {
        SetDlgItemText(dialog, IDC_LAYER_FOLDER, info->lpszTitle ? info->lpszTitle : "");
        ShowFolder(dialog, folder);
    };
    run.accept = [&](HWND dialog, const platform::ui::ShownModal* shown) {
        // The path comes from shown's first chosen path when shown is non-null, and from the name
        // item otherwise.
        std::string path = shown ? (shown->chosenPaths.empty() ? "" : shown->chosenPaths[0])
                                 : platform::ui::DialogItemText(dialog, IDC_LAYER_NAME);
        // Trailing slashes are dropped except for the root: "/home/a//" becomes "/home/a".
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        // Only an absolute path to an existing folder is accepted. Anything else gets a warning
        // and answers false.
        if (path.empty() || path[0] != '/' || !IsFolder(path)) {
            MessageBox(dialog, platform::ui::LayerString(IDS_LAYER_FOLDER_MISSING, path).c_str(), nullptr,
                       MB_OK | MB_ICONWARNING);
            return false;
        }
        chosen = path;
        return true;
    };
    run.command = [&](HWND dialog, int id, int code) {
        if (id != IDC_LAYER_LIST || code != static_cast<int>(LBN_DBLCLK))
            return;
        // LB_GETCURSEL is negative when nothing is selected, and that case is caught below.
        int index = static_cast<int>(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0));
        int length = static_cast<int>(SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
        if (index < 0 || length <= 0)
            return;
        // The extra byte takes the terminator LB_GETTEXT writes, and the string is then trimmed to
        // the text.
        std::string name(static_cast<size_t>(length) + 1, '\0');
        SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
        name.resize(static_cast<size_t>(length));
        // `folder` follows the navigation, so the next double click and ShowFolder's name item
        // both start from it.
        folder = name == ".." ? Parent(folder) : Child(folder, name);
        ShowFolder(dialog, folder);
    };
    if (platform::ui::RunCommonDialog(info->hwndOwner, run) != IDOK)
        return nullptr;
    if (info->pszDisplayName) {
        // The last path component, or "/" for the root, is cut to MAX_PATH - 1 chars and always
        // terminated.
        std::string name = chosen == "/" ? "/" : chosen.substr(chosen.find_last_of('/') + 1);
        std::strncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
        info->pszDisplayName[MAX_PATH - 1] = '\0';
    }
    // Allocated with malloc, so CoTaskMemFree (std::free) is the matching release.
    auto* list = static_cast<ITEMIDLIST*>(std::malloc(chosen.size() + 1));
    if (!list)
        return nullptr;
    std::memcpy(list->path, chosen.c_str(), chosen.size() + 1);
    return list;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path)
{
    // Paths of MAX_PATH chars or more are refused, since the caller's buffer is MAX_PATH bytes.
    if (!list || !path || std::strlen(list->path) >= static_cast<size_t>(MAX_PATH))
        return FALSE;
    std::strcpy(path, list->path);
    return TRUE;
}

void CoTaskMemFree(void* block) { std::free(block); }

HRESULT SHGetMalloc(IMalloc** allocator)
{
    // One static allocator is shared, and its Release does nothing, so it is never destroyed.
    static IMalloc shell;
    if (!allocator)
        return E_FAIL;
    *allocator = &shell;
    return S_OK;
}

namespace platform::ui {

CString BrowseForFolderDialog(CWnd* owner, LPCTSTR title)
{
    char name[MAX_PATH] = {};
    BROWSEINFO info{owner ? owner->GetSafeHwnd() : nullptr, nullptr, name, title, BIF_RETURNONLYFSDIRS, nullptr, 0, 0};
    LPITEMIDLIST list = SHBrowseForFolder(&info);
    if (!list)
        return CString();
    // Our own item list holds the whole path: no MAX_PATH limit here.
    CString path(list->path);
    CoTaskMemFree(list);
    return path;
}

}  // namespace platform::ui
