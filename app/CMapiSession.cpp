/*
 * Wraps Simple MAPI loaded at run time: the constructor loads the library and looks up its five
 * entry points, and a library missing any of them is unloaded again, so each call checks its
 * pointer first. Logon or LogonWithProfile stores a session handle that ResolveName, Send and
 * Logoff use. Each logon ends an earlier session first, and the destructor logs off before
 * unloading. MailMessage gathers recipients, text and attachments, which Send turns into MAPI
 * structures that point into the message's own strings for the length of the call.
 */
#include "app/CMapiSession.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

#include <vector>

namespace {

template <typename Proc>
Proc Entry(HMODULE module, const char* name)
{
    // GetProcAddress gives null for a missing export, which LoadMapi checks.
    return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

HWND MainWindow()
{
    CWinApp* app = AfxGetApp();
    // Null when there is no application object or no main window, so MAPI then gets no parent
    // window.
    return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}

LPSTR Text(const CString& text)
{
    // The MAPI structures take non-const char pointers; this one points into the CString's own
    // buffer, so it stays good only while that string lives unchanged.
    return const_cast<LPSTR>(text.GetString());
}

}  // namespace

void MailMessage::AddRecipients(const CString& text, int list)
{
    CMapiRecipientArray& recipients = list == 0 ? m_to : list == 1 ? m_cc : m_bcc;
    std::vector<CString> pieces;
    CString piece;
    // The loop runs one past the end with a virtual ',' so the last piece is flushed; empty pieces
    // from ",," or a trailing separator are dropped.
    for (int i = 0; i <= text.GetLength(); ++i) {
        char c = i < text.GetLength() ? text[i] : ',';
        if (c == ',' || c == ';') {
            if (!piece.IsEmpty())
                pieces.push_back(piece);
            piece.Empty();
        } else {
            piece += c;
        }
    }
    for (const CString& entry : pieces) {
        CString name, address;
        // "Ann <a@b>" gives name "Ann" after trimming and address "a@b"; a '<' with no '>' after
        // it leaves the address empty.
        int open = entry.Find('<');
        if (open >= 0) {
            name = entry.Left(open);
            int close = entry.Find('>', open + 1);
            address = close >= 0 ? entry.Mid(open + 1, close - open - 1) : CString();
        } else {
            address = entry;
        }
        name.Trim(" ");
        address.Trim(" ");
        if (name.IsEmpty())
            name = address;
        recipients.Add(CMapiRecipient(name, address));
    }
}

CMapiSession::CMapiSession()
{
    LoadMapi();
}

CMapiSession::~CMapiSession()
{
    Logoff();
    UnloadMapi();
}

void CMapiSession::LoadMapi()
{
    m_hMapi = LoadLibrary("MAPI32.DLL");
    if (!m_hMapi)
        return;
    m_logon = Entry<LogonProc>(m_hMapi, "MAPILogon");
    m_logoff = Entry<LogoffProc>(m_hMapi, "MAPILogoff");
    m_sendMail = Entry<SendMailProc>(m_hMapi, "MAPISendMail");
    m_resolveName = Entry<ResolveNameProc>(m_hMapi, "MAPIResolveName");
    m_freeBuffer = Entry<FreeBufferProc>(m_hMapi, "MAPIFreeBuffer");
    // A partial set of exports counts as no MAPI: everything is unloaded and IsMapiInstalled
    // reports FALSE.
    if (!m_logon || !m_logoff || !m_sendMail || !m_resolveName || !m_freeBuffer)
        UnloadMapi();
}

void CMapiSession::UnloadMapi()
{
    if (!m_hMapi)
        return;
    FreeLibrary(m_hMapi);
    m_hMapi = nullptr;
    m_logon = nullptr;
    m_logoff = nullptr;
    m_sendMail = nullptr;
    m_resolveName = nullptr;
    m_freeBuffer = nullptr;
}

BOOL CMapiSession::Logon()
{
    Logoff();
    if (!m_logon) {
        m_nLastError = MAPI_E_NOT_SUPPORTED;
        return FALSE;
    }
    LHANDLE session = 0;
    // No window, profile or flags are passed, so no logon dialog is asked for.
    m_nLastError = m_logon(0, nullptr, nullptr, 0, 0, &session);
    if (m_nLastError != SUCCESS_SUCCESS)
        return FALSE;
    m_hSession = session;
    return TRUE;
}

BOOL CMapiSession::LogonWithProfile(LPCTSTR profile, LPCTSTR password, CWnd* parent)
{
    Logoff();
    if (!m_logon) {
        m_nLastError = MAPI_E_NOT_SUPPORTED;
        return FALSE;
    }
    LHANDLE session = 0;
    // A named profile gets a new session without UI; otherwise the logon dialog is asked for only
    // when there is a window to own it.
    if (profile && *profile) {
        m_nLastError = m_logon(0, const_cast<LPSTR>(profile), const_cast<LPSTR>(password), MAPI_NEW_SESSION, 0, &session);
    } else {
        HWND window = parent ? parent->GetSafeHwnd() : MainWindow();
        FLAGS flags = MAPI_NEW_SESSION | (window ? MAPI_LOGON_UI : 0);
        m_nLastError = m_logon(reinterpret_cast<ULONG_PTR>(window), nullptr, nullptr, flags, 0, &session);
    }
    if (m_nLastError == SUCCESS_SUCCESS) {
        m_hSession = session;
        return TRUE;
    }
    // A cancel by the user is final; any other failure falls back to Logon, whose result and error
    // replace these.
    if (m_nLastError == MAPI_USER_ABORT)
        return FALSE;
    return Logon();
}

BOOL CMapiSession::ResolveName(const CString& name, CMapiRecipient& resolved)
{
    if (!m_resolveName)
        return FALSE;
    lpMapiRecipDesc recipient = nullptr;
    m_nLastError = m_resolveName(m_hSession, 0, Text(name), 0, 0, &recipient);
    if (m_nLastError != SUCCESS_SUCCESS || !recipient)
        return FALSE;
    resolved = CMapiRecipient(recipient->lpszName ? recipient->lpszName : "",
                              recipient->lpszAddress ? recipient->lpszAddress : "");
    m_freeBuffer(recipient);
    return TRUE;
}

BOOL CMapiSession::Send(MailMessage& message, BOOL resolve, BOOL dialog, CWnd* parent)
{
    if (!m_sendMail) {
        m_nLastError = MAPI_E_NOT_SUPPORTED;
        return FALSE;
    }
    std::vector<MapiRecipDesc> recipients;
    const std::pair<CMapiRecipientArray*, ULONG> lists[] = {
        {&message.m_to, MAPI_TO}, {&message.m_cc, MAPI_CC}, {&message.m_bcc, MAPI_BCC}};
    for (const auto& [list, recipientClass] : lists) {
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            CMapiRecipient& recipient = (*list)[i];
            CMapiRecipient resolved;
            // A resolved recipient overwrites the message's own entry, so the message keeps the
            // resolved name and address after the call; a failed resolution keeps the entry as
            // typed.
            if (resolve && ResolveName(recipient.m_strName, resolved))
                recipient = resolved;
            recipients.push_back({0, recipientClass, Text(recipient.m_strName), Text(recipient.m_strAddress), 0, nullptr});
        }
    }
    std::vector<MapiFileDesc> files;
    for (INT_PTR i = 0; i < message.m_attachments.GetSize(); ++i) {
        // Titles pair with attachments by index; an attachment without a title shows its path. The
        // all-ones position tells MAPI not to place the attachment inside the body text.
        const CString& title = message.m_attachmentTitles.GetSize() > i ? message.m_attachmentTitles[i] : message.m_attachments[i];
        files.push_back({0, 0, static_cast<ULONG>(-1), Text(message.m_attachments[i]), Text(title), nullptr});
    }
    MapiMessage mapiMessage{};
    mapiMessage.lpszSubject = Text(message.m_strSubject);
    mapiMessage.lpszNoteText = Text(message.m_strBody);
    mapiMessage.nRecipCount = static_cast<ULONG>(recipients.size());
    // Empty arrays go to MAPI as null with a count of 0.
    mapiMessage.lpRecips = recipients.empty() ? nullptr : recipients.data();
    mapiMessage.nFileCount = static_cast<ULONG>(files.size());
    mapiMessage.lpFiles = files.empty() ? nullptr : files.data();

    // Without a session, MAPI_LOGON_UI lets MAPI sign on during the send; a window is passed only
    // together with the compose dialog.
    FLAGS flags = (dialog ? MAPI_DIALOG : 0) | (IsLoggedOn() ? 0 : MAPI_LOGON_UI);
    HWND window = dialog ? (parent ? parent->GetSafeHwnd() : MainWindow()) : nullptr;
    m_nLastError = m_sendMail(m_hSession, reinterpret_cast<ULONG_PTR>(window), &mapiMessage, flags, 0);
    return m_nLastError == SUCCESS_SUCCESS;
}

BOOL CMapiSession::Logoff()
{
    if (!IsLoggedOn())
        return FALSE;
    // The handle is cleared even when MAPILogoff fails; TRUE only means that a session existed,
    // and the logoff result is left in GetLastMapiError.
    m_nLastError = m_logoff ? m_logoff(m_hSession, 0, 0, 0) : SUCCESS_SUCCESS;
    m_hSession = 0;
    return TRUE;
}
