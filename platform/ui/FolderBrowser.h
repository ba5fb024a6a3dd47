#pragma once
// The folder browser behind SHBrowseForFolder: file-system folders only. The item list it returns
// holds the chosen path; SHGetPathFromIDList reads it, CoTaskMemFree (or the shell allocator)
// frees it.

#include "platform/core/CString.h"
#include "platform/ui/WindowApi.h"

class CWnd;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x1, BIF_DONTGOBELOWDOMAIN = 0x2, BIF_STATUSTEXT = 0x4,
               BIF_RETURNFSANCESTORS = 0x8, BIF_EDITBOX = 0x10, BIF_VALIDATE = 0x20, BIF_NEWDIALOGSTYLE = 0x40;
constexpr int MAX_PATH = 260;

struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);

struct BROWSEINFO {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPSTR pszDisplayName;  // at least MAX_PATH bytes: the chosen folder's name
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using LPBROWSEINFO = BROWSEINFO*;

// Null when cancelled.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO info);
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path);  // path: MAX_PATH bytes
void CoTaskMemFree(void* block);

// The shell's allocator, as callers of the folder browser free its result.
struct IMalloc {
    virtual void Free(void* block) { CoTaskMemFree(block); }
    virtual ULONG Release() { return 0; }
    virtual ~IMalloc() = default;
};
HRESULT SHGetMalloc(IMalloc** allocator);

namespace platform::ui {
// The folder the user picks (owner: the layer's choice when null), empty when cancelled; the
// form the program's folder-browser seam takes.
CString BrowseForFolderDialog(CWnd* owner, LPCTSTR title);
}  // namespace platform::ui
