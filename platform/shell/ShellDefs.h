/*
 * Supplies the type aliases, the module handle type and the numeric codes that the shell shims
 * share: ShellExecute error results, system error numbers, special-folder ids and the two
 * folder-type flags that SHGetFolderPath takes.
 */
#pragma once
// Types and constants of the desktop-service calls, values as publicly documented.

#include "platform/ui/FolderBrowser.h"
#include "platform/ui/WindowMessages.h"

using LPDWORD = DWORD*;
using SIZE_T = size_t;
using FARPROC = void (*)();
TROV_DECLARE_HANDLE(HMODULE);

constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr int SE_ERR_FNF = 2, SE_ERR_PNF = 3, SE_ERR_ACCESSDENIED = 5, SE_ERR_NOASSOC = 31;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2, ERROR_ACCESS_DENIED = 5, ERROR_ALREADY_EXISTS = 183;

constexpr int CSIDL_DESKTOP = 0x0000, CSIDL_PERSONAL = 0x0005, CSIDL_APPDATA = 0x001A,
              CSIDL_LOCAL_APPDATA = 0x001C, CSIDL_COMMON_APPDATA = 0x0023, CSIDL_WINDOWS = 0x0024,
              CSIDL_PROGRAM_FILES = 0x0026, CSIDL_PROGRAM_FILES_COMMON = 0x002B;
constexpr DWORD SHGFP_TYPE_CURRENT = 0, SHGFP_TYPE_DEFAULT = 1;
