/*
 * Opens manuals, files, folders and web pages through the desktop's file associations, and sends
 * mail either through a MAPI session or as a mailto address. A manual is chosen by a kind from 1
 * to 15, which indexes a table of name prefixes and folders; the highest version file for the
 * requested language is opened. To open a browser, the code asks which program handles an .htm
 * probe file in the program folder, then starts that program with the page. Results are small
 * codes: 0 for started, 1 when nothing or no program was found, 2 when the launch failed, plus -1
 * and 3 for manuals.
 */
#include "app/DesktopShell.h"

#include "app/CMapiSession.h"
#include "app/CQORGestioneUtility.h"
#include "platform/core/CFileFind.h"
#include "platform/shell/ShellExecute.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Modal.h"

#include <cctype>
#include <cstdio>

namespace {

enum class Folder { Help, Products, Program };

// openFolder is searched when a manual is opened, and checkFolder is used by IsManualOfKind. The
// two differ only in the products entries.
struct ManualKind {
    const char* prefix;
    Folder openFolder;
    Folder checkFolder;
};

// Kinds 1..15.
const ManualKind kManualKinds[] = {
    {"ZUR_", Folder::Help, Folder::Help},
    {"ZAD_", Folder::Help, Folder::Help},
    {"RUV_", Folder::Help, Folder::Help},
    {"QorProds_", Folder::Help, Folder::Help},
    {"QorProds_", Folder::Products, Folder::Help},
    {"Installation_", Folder::Program, Folder::Program},
    {"KV-770_", Folder::Help, Folder::Help},
    {"Kestrov_Pluma_WN_", Folder::Help, Folder::Help},
    {"KV-770_", Folder::Products, Folder::Help},
    {"InstallationD_", Folder::Program, Folder::Program},
    {"QorProds_", Folder::Products, Folder::Help},
    {"Installation_", Folder::Program, Folder::Program},
    {"Kestrov_Rova_QZ_", Folder::Help, Folder::Help},
    {"QorProds_", Folder::Products, Folder::Help},
    {"Installation_", Folder::Program, Folder::Program},
};

// Kind 1 maps to the first entry. 0, 16 and any other value outside the range give null, which
// callers turn into -1.
const ManualKind* KindOf(int kind)
{
    return kind >= 1 && kind <= 15 ? &kManualKinds[kind - 1] : nullptr;
}

CString FolderPath(Folder folder, LPCTSTR language)
{
    switch (folder) {
    case Folder::Help: return GetHelpPath();
    case Folder::Products: return GetProductsPath(language);
    default: return GetExeFolderPath();
    }
}

bool Succeeded(HINSTANCE result)
{
    // Shell calls return a value above 32 on success. Values of 32 or less are error codes.
    return reinterpret_cast<intptr_t>(result) > 32;
}

// The program the desktop opens file with, trimmed; empty when it names none.
CString ProgramFor(LPCTSTR file)
{
    char program[261] = {};
    if (!Succeeded(FindExecutable(file, nullptr, program)))
        return CString();
    CString found(program);
    return found.Trim();
}

// A value of a mailto address, percent-encoded (RFC 6068); line feeds become CR LF.
CString Encoded(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Both CR LF and a lone LF become "%0D%0A", so "a\r\nb" gives "a%0D%0Ab". A lone CR
        // becomes "%0D".
        if (c == '\r' && i + 1 < text.GetLength() && text[i + 1] == '\n')
            continue;  // written with the line feed that follows
        if (c == '\n') {
            out += "%0D%0A";
        } else if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

CString JoinedAddresses(const CStringList& list)
{
    CString joined;
    for (POSITION at = list.GetHeadPosition(); at;) {
        // Addresses are separated by ';', and each one is encoded on its own.
        if (!joined.IsEmpty())
            joined += ";";
        joined += Encoded(list.GetNext(at));
    }
    return joined;
}

}  // namespace

CString ManualPrefix(int kind)
{
    const ManualKind* entry = KindOf(kind);
    return entry ? CString(entry->prefix) : CString();
}

int OpenManual(CWnd* owner, int kind, LPCTSTR language)
{
    const ManualKind* entry = KindOf(kind);
    if (!entry)
        return -1;
    CString base = FolderPath(entry->openFolder, language) + "/" + entry->prefix;
    // The name format reads the prefix without its final '_' (as wide as that), the version and
    // the language.
    CString format;
    // For prefix "ZUR_" the format is "%3s_%d_%3s.pdf", so "ZUR_12_ENG.pdf" reads version 12. The
    // width keeps the prefix's own underscores in longer prefixes from ending the read early.
    format.Format("%%%ds_%%d_%%3s.pdf", CString(entry->prefix).GetLength() - 1);
    int highest = 0;
    CFileFind find;
    // The pattern is the prefix, anything, '_', the language, then ".pdf".
    BOOL more = find.FindFile(base + "*_" + language + ".pdf");
    while (more) {
        more = find.FindNextFile();
        char prefix[32] = {}, lang[4] = {};
        int version = 0;
        // Versions compare as numbers, so with versions 3 and 12 present, 12 is opened. Names that
        // yield no version are ignored.
        if (std::sscanf(find.GetFileName(), format, prefix, &version, lang) >= 2 && version > highest)
            highest = version;
    }
    find.Close();
    // Code 3 means no file with a version of 1 or more was found.
    if (highest < 1)
        return 3;
    CString path;
    path.Format("%s%d_%s.pdf", base.GetString(), highest, language);
    // If no program is associated with the PDF, code 1 is returned before any launch is tried.
    if (ProgramFor(path).IsEmpty())
        return 1;
    HWND window = owner ? owner->GetSafeHwnd() : nullptr;
    return Succeeded(ShellExecute(window, "open", path, nullptr, nullptr, SW_SHOWNORMAL)) ? 0 : 2;
}

int IsManualOfKind(int kind, LPCTSTR path)
{
    const ManualKind* entry = KindOf(kind);
    if (!entry)
        return -1;
    // The check uses checkFolder with an empty language and matches the folder-plus-prefix text
    // anywhere in the path.
    CString expected = FolderPath(entry->checkFolder, "") + "/" + entry->prefix;
    return CString(path).Find(expected) >= 0 ? 1 : 0;
}

int OpenInBrowser(LPCTSTR page)
{
    // The probe file exists only so the .htm association can be looked up. If missing, it is
    // created empty and then left in place.
    CString probe = GetPathInExeFolder("tmpmy.htm");
    if (!FileExists(probe))
        if (std::FILE* empty = std::fopen(probe, "wb"))
            std::fclose(empty);
    CString browser = ProgramFor(probe);
    if (browser.IsEmpty())
        return 1;
    return Succeeded(ShellExecute(nullptr, "open", browser, page, nullptr, SW_SHOWNORMAL)) ? 0 : 2;
}

int ShowContactPage()
{
    CString page = GetContactUsFolder("contact_us.htm");
    // Turns OpenInBrowser's codes into 1 for shown and 0 for failed, with a message on failure.
    switch (OpenInBrowser(page)) {
    case 0:
        return 1;
    case 1:
        AfxMessageBox("The system is unable to locate your default internet browser.\nPlease open file '" + page + "'",
                      MB_OK);
        return 0;
    default:
        AfxMessageBox("Your default internet browser is unable to open file '" + page +
                          "'\nPlease try to locate and open the file.",
                      MB_OK);
        return 0;
    }
}

int OpenFileWithShell(LPCTSTR path)
{
    if (!FileExists(path))
        return 1;
    return Succeeded(ShellExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL)) ? 0 : 2;
}

int OpenFolderWithShell(LPCTSTR path)
{
    if (!DirectoryExists(path))
        return 1;
    return Succeeded(ShellExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL)) ? 0 : 2;
}

int SendMailByMapi(CWnd* parent, const CString& to, const CString& cc, const CString& bcc, const CString& subject,
                   const CString& body, const CStringList* attachments, CString* error)
{
    try {
        MailMessage message;
        // Kinds 0, 1 and 2 carry to, cc and bcc. Empty cc and bcc lines are not added.
        message.AddRecipients(to, 0);
        if (!cc.IsEmpty())
            message.AddRecipients(cc, 1);
        if (!bcc.IsEmpty())
            message.AddRecipients(bcc, 2);
        if (!subject.IsEmpty())
            message.m_strSubject = subject;
        CString text = body;
        if (attachments) {
            CString list = "\n\n";
            // Attachments are walked from the tail, so they are listed in reverse order. The
            // listing goes at the top of the body, framed by blank lines. Each title is the part
            // of the path after the last '/'.
            for (POSITION at = attachments->GetTailPosition(); at;) {
                CString path = attachments->GetPrev(at);
                list += path + "\n";
                message.m_attachments.Add(path);
                message.m_attachmentTitles.Add(path.Mid(path.ReverseFind('/') + 1));
            }
            text = list + "\n\n" + body;
        }
        if (!text.IsEmpty())
            message.m_strBody = text;
        CMapiSession session;
        // Every failure returns 1, including exceptions that are caught here. Error text is
        // written only when error is non-null.
        if (!session.Logon()) {
            if (error)
                error->Format("Couldn't login to MAPI!, Error:%d", static_cast<int>(session.GetLastMapiError()));
            return 1;
        }
        if (!session.Send(message, FALSE, TRUE, parent)) {
            if (error)
                error->Format("Couldn't send message!\nError:%d", static_cast<int>(session.GetLastMapiError()));
            return 1;
        }
        return 0;
    } catch (CException* e) {
        e->Delete();
        return 1;
    } catch (const std::exception&) {
        return 1;
    }
}

bool BuildMailtoAddress(const CStringList* to, const CStringList* cc, const CStringList* bcc, const CString& subject,
                        const CString& body, const CStringList* names, const CString& beforeNames,
                        const CString& afterNames, CString& address)
{
    // A list that is given but empty makes the whole call fail and leaves address untouched. A
    // null list is just skipped.
    for (const CStringList* list : {to, cc, bcc, names})
        if (list && list->IsEmpty())
            return false;
    // The '?' is written even when no field follows, so only a to list gives "mailto:a@b?".
    address = "mailto:" + (to ? JoinedAddresses(*to) : CString()) + "?";
    // Each field after the first is joined with '&'.
    bool hasField = false;
    auto addField = [&](const char* name, const CString& value) {
        if (hasField)
            address += "&";
        address += CString(name) + "=" + value;
        hasField = true;
    };
    if (cc)
        addField("cc", JoinedAddresses(*cc));
    if (bcc)
        addField("bcc", JoinedAddresses(*bcc));
    if (!subject.IsEmpty())
        addField("Subject", Encoded(subject));
    CString text = body;
    if (names) {
        // Names go in reverse order, each followed by "; ". With before "For", names A and B, and
        // after "x", the text begins "For'  B; A;   'x.\n\n" and is followed by the body.
        CString prefix = beforeNames + "'  ";
        for (POSITION at = names->GetTailPosition(); at;)
            prefix += names->GetPrev(at) + "; ";
        text = prefix + "  '" + afterNames + ".\n\n" + body;
    }
    if (!text.IsEmpty())
        addField("Body", Encoded(text));
    return true;
}

bool SendMailByMailto(HWND window, const CStringList* to, const CStringList* cc, const CStringList* bcc,
                      const CString& subject, const CString& body, const CStringList* names,
                      const CString& beforeNames, const CString& afterNames)
{
    try {
        CString address;
        if (!BuildMailtoAddress(to, cc, bcc, subject, body, names, beforeNames, afterNames, address))
            return false;
        // Success means the shell call returned a value above 32. Exceptions thrown here also give
        // false.
        return Succeeded(ShellExecute(window, "open", address, nullptr, nullptr, SW_SHOWNORMAL));
    } catch (CException* e) {
        e->Delete();
        return false;
    } catch (const std::exception&) {
        return false;
    }
}
