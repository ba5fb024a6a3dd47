#pragma once
// The Simple MAPI calls, as a shim over the desktop's mail tool (xdg-email): sending opens the
// user's mail program with a filled compose window. The records keep their published layouts;
// the library is "loaded" by name so that callers written for run-time loading work unchanged.
// Without xdg-email the library does not load, and callers fall back to what they do then.

#include "platform/shell/ShellDefs.h"

using LHANDLE = ULONG_PTR;
using FLAGS = ULONG;
using LPLHANDLE = LHANDLE*;

struct MapiRecipDesc {
    ULONG ulReserved;
    ULONG ulRecipClass;
    LPSTR lpszName;
    LPSTR lpszAddress;
    ULONG ulEIDSize;
    LPVOID lpEntryID;
};
using lpMapiRecipDesc = MapiRecipDesc*;

struct MapiFileDesc {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    LPSTR lpszPathName;
    LPSTR lpszFileName;
    LPVOID lpFileType;
};
using lpMapiFileDesc = MapiFileDesc*;

struct MapiMessage {
    ULONG ulReserved;
    LPSTR lpszSubject;
    LPSTR lpszNoteText;
    LPSTR lpszMessageType;
    LPSTR lpszDateReceived;
    LPSTR lpszConversationID;
    FLAGS flFlags;
    lpMapiRecipDesc lpOriginator;
    ULONG nRecipCount;
    lpMapiRecipDesc lpRecips;
    ULONG nFileCount;
    lpMapiFileDesc lpFiles;
};
using lpMapiMessage = MapiMessage*;

constexpr ULONG MAPI_ORIG = 0, MAPI_TO = 1, MAPI_CC = 2, MAPI_BCC = 3;
constexpr FLAGS MAPI_LOGON_UI = 0x1, MAPI_NEW_SESSION = 0x2, MAPI_DIALOG = 0x8;
constexpr ULONG SUCCESS_SUCCESS = 0, MAPI_USER_ABORT = 1, MAPI_E_FAILURE = 2, MAPI_E_LOGIN_FAILURE = 3,
                MAPI_E_INSUFFICIENT_MEMORY = 5, MAPI_E_ATTACHMENT_NOT_FOUND = 11, MAPI_E_UNKNOWN_RECIPIENT = 14,
                MAPI_E_INVALID_SESSION = 19, MAPI_E_NOT_SUPPORTED = 26;

ULONG MAPILogon(ULONG_PTR uiParam, LPSTR profileName, LPSTR password, FLAGS flags, ULONG reserved,
                LPLHANDLE session);
ULONG MAPILogoff(LHANDLE session, ULONG_PTR uiParam, FLAGS flags, ULONG reserved);
// Hands the message to xdg-email: To recipients as addresses, CC and BCC with their options,
// the subject, the body and one --attach per file (each must exist). Success when the mail tool
// took it.
ULONG MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, FLAGS flags, ULONG reserved);
// The name is taken as the address: the desktop has no address book to ask.
ULONG MAPIResolveName(LHANDLE session, ULONG_PTR uiParam, LPSTR name, FLAGS flags, ULONG reserved,
                      lpMapiRecipDesc* recip);
ULONG MAPIFreeBuffer(LPVOID buffer);

// Run-time loading: "MAPI32.DLL" (any case) gives a module whose procedures are the five calls
// above; any other name gives NULL.
HMODULE LoadLibrary(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
