#pragma once
// Handing documents and mail to the desktop's programs: PDF manuals to their reader, pages to the
// default web browser, mail through Simple MAPI or, failing that, a "mailto:" address.

#include "platform/core/Collections.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/gdi/GdiDefs.h"

class CWnd;

// Manual kinds 1..15 (7: the analysis program's manual, "KV-770_<version>_<language>.pdf" in the
// HELP folder). -1 unknown kind; 3 no manual file; 1 no program for it; 2 it did not open; 0 opened.
int OpenManual(CWnd* owner, int kind, LPCTSTR language);
// -1 unknown kind; 1 when path holds the kind's folder + "/" + prefix; else 0.
int IsManualOfKind(int kind, LPCTSTR path);
// The manual file name prefix of a kind ("KV-770_" for 7); empty for an unknown kind.
CString ManualPrefix(int kind);

// 0 the browser started with the page; 1 no browser found; 2 it did not start.
int OpenInBrowser(LPCTSTR page);
// 1 when the contact page was opened; 0 after a message box.
int ShowContactPage();
// 1 not an existing file (folder); else 0 when the desktop opened it, 2 when not.
int OpenFileWithShell(LPCTSTR path);
int OpenFolderWithShell(LPCTSTR path);

// 0 when the mail program took the message; 1 otherwise (error, when given, says why).
int SendMailByMapi(CWnd* parent, const CString& to, const CString& cc, const CString& bcc, const CString& subject,
                   const CString& body, const CStringList* attachments, CString* error);
// The "mailto:" address SendMailByMailto opens; false for a given but empty list.
bool BuildMailtoAddress(const CStringList* to, const CStringList* cc, const CStringList* bcc, const CString& subject,
                        const CString& body, const CStringList* names, const CString& beforeNames,
                        const CString& afterNames, CString& address);
// true when the desktop took the address.
bool SendMailByMailto(HWND window, const CStringList* to, const CStringList* cc, const CStringList* bcc,
                      const CString& subject, const CString& body, const CStringList* names,
                      const CString& beforeNames, const CString& afterNames);
