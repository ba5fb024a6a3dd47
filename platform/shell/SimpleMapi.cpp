/*
 * Emulates the Simple MAPI calls over xdg-email. LoadLibrary hands out a fixed module value only
 * when xdg-email is in PATH, and GetProcAddress maps the five call names onto the functions here.
 * MAPILogon gives the single session value, and MAPISendMail turns a message into one xdg-email
 * command and waits for it. MAPIResolveName returns one calloc'd block that MAPIFreeBuffer
 * releases.
 */
#include "platform/shell/SimpleMapi.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/shell/internal/Spawn.h"

namespace {

// The one module handle; any non-null value serves, it is never dereferenced.
HMODULE MapiModule() { return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x4D415049)); }

// This is the only session handed out. MAPILogoff accepts no other value, while MAPISendMail
// ignores its session argument.
constexpr LHANDLE kSession = 1;

// The address wins over the display name, and a leading "SMTP:" in any case is dropped: "smtp:a@x"
// gives "a@x".
std::string AddressOf(const MapiRecipDesc& r)
{
    std::string address = r.lpszAddress && *r.lpszAddress ? r.lpszAddress : (r.lpszName ? r.lpszName : "");
    if (strncasecmp(address.c_str(), "SMTP:", 5) == 0)
        address.erase(0, 5);
    return address;
}

bool IsFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A resolved recipient: the descriptor and its texts in one block, freed by MAPIFreeBuffer.
struct ResolvedRecipient {
    MapiRecipDesc desc;
    // Although declared as one byte, the text runs on past the struct into the rest of the
    // calloc'd block.
    char text[1];
};

}  // namespace

// Logon only checks that xdg-email is in PATH; profile, password and flags are ignored.
ULONG MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE session)
{
    if (!session)
        return MAPI_E_FAILURE;
    if (platform::shell::FindInPath("xdg-email").empty())
        return MAPI_E_LOGIN_FAILURE;
    *session = kSession;
    return SUCCESS_SUCCESS;
}

ULONG MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG)
{
    return session == kSession ? SUCCESS_SUCCESS : MAPI_E_INVALID_SESSION;
}

ULONG MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS, ULONG)
{
    if (!message)
        return MAPI_E_FAILURE;
    std::string tool = platform::shell::FindInPath("xdg-email");
    if (tool.empty())
        return MAPI_E_FAILURE;
    std::vector<std::string> argv{tool};
    std::vector<std::string> to;
    // A null recipient array means no recipients, whatever the count. The first empty or dash-led
    // address aborts the whole send.
    for (ULONG i = 0; i < message->nRecipCount && message->lpRecips; ++i) {
        const MapiRecipDesc& r = message->lpRecips[i];
        std::string address = AddressOf(r);
        if (address.empty())
            return MAPI_E_UNKNOWN_RECIPIENT;
        // Options are never taken for addresses: an address starting with '-' is refused.
        if (address[0] == '-')
            return MAPI_E_UNKNOWN_RECIPIENT;
        if (r.ulRecipClass == MAPI_CC)
            argv.insert(argv.end(), {"--cc", address});
        else if (r.ulRecipClass == MAPI_BCC)
            argv.insert(argv.end(), {"--bcc", address});
        else
            to.push_back(address);
    }
    if (message->lpszSubject && *message->lpszSubject)
        argv.insert(argv.end(), {"--subject", message->lpszSubject});
    if (message->lpszNoteText && *message->lpszNoteText)
        argv.insert(argv.end(), {"--body", message->lpszNoteText});
    // Each attachment must be a regular file; the first one that is not stops the send before
    // xdg-email runs.
    for (ULONG i = 0; i < message->nFileCount && message->lpFiles; ++i) {
        const MapiFileDesc& f = message->lpFiles[i];
        std::string path = f.lpszPathName ? platform::core::NormalizeSeparators(f.lpszPathName) : std::string();
        if (!IsFile(path))
            return MAPI_E_ATTACHMENT_NOT_FOUND;
        argv.insert(argv.end(), {"--attach", path});
    }
    // To addresses come last, after every option: one CC, a subject and one To give tool --cc c@x
    // --subject S a@x.
    argv.insert(argv.end(), to.begin(), to.end());
    return platform::shell::RunAndWait(argv) == 0 ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

ULONG MAPIResolveName(LHANDLE, ULONG_PTR, LPSTR name, FLAGS, ULONG, lpMapiRecipDesc* recip)
{
    if (!name || !*name || !recip)
        return MAPI_E_UNKNOWN_RECIPIENT;
    size_t length = std::strlen(name);
    // Name and address: two copies of the text after the descriptor.
    auto* block = static_cast<ResolvedRecipient*>(std::calloc(1, sizeof(ResolvedRecipient) + 2 * length + 1));
    if (!block)
        return MAPI_E_INSUFFICIENT_MEMORY;
    char* nameCopy = block->text;
    char* addressCopy = block->text + length + 1;
    std::memcpy(nameCopy, name, length);
    std::memcpy(addressCopy, name, length);
    block->desc.ulRecipClass = MAPI_TO;
    block->desc.lpszName = nameCopy;
    block->desc.lpszAddress = addressCopy;
    *recip = &block->desc;
    return SUCCESS_SUCCESS;
}

ULONG MAPIFreeBuffer(LPVOID buffer)
{
    // The descriptor is the block's first member, so its address is the block's.
    std::free(buffer);
    return SUCCESS_SUCCESS;
}

HMODULE LoadLibrary(LPCSTR name)
{
    if (!name || strcasecmp(name, "MAPI32.DLL") != 0)
        return nullptr;
    return platform::shell::FindInPath("xdg-email").empty() ? nullptr : MapiModule();
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (module != MapiModule() || !name)
        return nullptr;
    struct Entry {
        const char* name;
        FARPROC proc;
    };
    static const Entry entries[] = {
        {"MAPILogon", reinterpret_cast<FARPROC>(&MAPILogon)},
        {"MAPILogoff", reinterpret_cast<FARPROC>(&MAPILogoff)},
        {"MAPISendMail", reinterpret_cast<FARPROC>(&MAPISendMail)},
        {"MAPIResolveName", reinterpret_cast<FARPROC>(&MAPIResolveName)},
        {"MAPIFreeBuffer", reinterpret_cast<FARPROC>(&MAPIFreeBuffer)},
    };
    // Names must match exactly, case included; an unknown name or another module gives null.
    for (const Entry& e : entries)
        if (std::strcmp(e.name, name) == 0)
            return e.proc;
    return nullptr;
}

// Nothing is released; TRUE answers only for the module that LoadLibrary gave.
BOOL FreeLibrary(HMODULE module) { return module == MapiModule(); }
