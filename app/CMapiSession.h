#pragma once
// One mail through the desktop's Simple MAPI: logon, send with the mail program's compose window,
// logoff. The library is loaded by name when the session is made and unloaded when it goes.

#include "platform/core/Collections.h"
#include "platform/core/CString.h"
#include "platform/shell/SimpleMapi.h"

class CWnd;

class CMapiRecipient
{
public:
    CMapiRecipient() = default;
    explicit CMapiRecipient(const CString& address) : m_strAddress(address) {}
    CMapiRecipient(const CString& name, const CString& address) : m_strAddress(address), m_strName(name) {}

    CString m_strAddress;
    CString m_strName;
};

using CMapiRecipientArray = CArray<CMapiRecipient, const CMapiRecipient&>;

class MailMessage
{
public:
    // Splits text at every ',' and ';': "Name <address>" or a bare address (its own name).
    // list: 0 To, 1 CC, 2 BCC.
    void AddRecipients(const CString& text, int list);

    CMapiRecipientArray m_to;
    CMapiRecipientArray m_cc;
    CMapiRecipientArray m_bcc;
    CString m_strSubject;
    CString m_strBody;
    CStringArray m_attachments;
    CStringArray m_attachmentTitles;
};

class CMapiSession
{
public:
    CMapiSession();
    virtual ~CMapiSession();
    CMapiSession(const CMapiSession&) = delete;
    CMapiSession& operator=(const CMapiSession&) = delete;

    void LoadMapi();
    void UnloadMapi();
    BOOL IsMapiInstalled() const { return m_hMapi != nullptr; }
    BOOL IsLoggedOn() const { return m_hSession != 0; }
    BOOL Logon();
    BOOL LogonWithProfile(LPCTSTR profile, LPCTSTR password, CWnd* parent);
    // The name as the mail system knows it; TRUE with the resolved recipient.
    BOOL ResolveName(const CString& name, CMapiRecipient& resolved);
    // resolve: names resolved first; dialog: the mail program's compose window.
    BOOL Send(MailMessage& message, BOOL resolve, BOOL dialog, CWnd* parent);
    BOOL Logoff();
    ULONG GetLastMapiError() const { return m_nLastError; }

private:
    using LogonProc = ULONG (*)(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE);
    using LogoffProc = ULONG (*)(LHANDLE, ULONG_PTR, FLAGS, ULONG);
    using SendMailProc = ULONG (*)(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG);
    using ResolveNameProc = ULONG (*)(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG, lpMapiRecipDesc*);
    using FreeBufferProc = ULONG (*)(LPVOID);

    LHANDLE m_hSession = 0;
    ULONG m_nLastError = 0;
    HMODULE m_hMapi = nullptr;
    LogonProc m_logon = nullptr;
    LogoffProc m_logoff = nullptr;
    SendMailProc m_sendMail = nullptr;
    ResolveNameProc m_resolveName = nullptr;
    FreeBufferProc m_freeBuffer = nullptr;
};
