/*
 * Opens targets with the desktop's xdg tools. ShellExecute picks one route per target: some URLs
 * and existing non-program files go to xdg-open, other schemes and outside executables are
 * refused, and programs in the program home start directly with split parameters. File-type
 * questions ask xdg-mime for a default desktop entry, find that entry in the XDG data folders and
 * read its Exec line. Every launch is an argument vector handed to SpawnDetached or RunAndWait.
 */
#include "platform/shell/ShellExecute.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Paths.h"
#include "platform/shell/internal/Spawn.h"

namespace platform::shell {

namespace {

// Packs a code into the handle type the calls return, so callers can compare it as a number. Every
// error code used here is 32 or below, and kSuccess (42) lies above 32.
HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code)); }

constexpr int kSuccess = 42;

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool IsOpenableUrl(const std::string& text)
{
    return StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://") ||
           StartsWithNoCase(text, "mailto:");
}

bool LooksLikeUrl(const std::string& text)
{
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2)
        return false;  // "C:" is a drive, not a scheme
    for (size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '-' && text[i] != '.')
            return false;
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string Trimmed(std::string text)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

// A program of the program home named by file: the name itself, or without its ".exe".
std::string ProgramInHome(const std::string& file)
{
    std::string home = core::ProgramHome();
    // A bare name is looked up in the home itself; a name with any slash is taken as a full path.
    std::string path = file.find('/') == std::string::npos ? core::JoinPath(home, file) : file;
    // The path must start with the home plus a slash and hold no "/../"; anything else gives no
    // program.
    if (path.compare(0, home.size() + 1, home + "/") != 0 || path.find("/../") != std::string::npos)
        return {};
    if (IsExecutableFile(path))
        return path;
    // A name with ".exe" in any case also matches the program without it: "tool.EXE" finds
    // home/tool when only that file is executable.
    if (path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".exe") == 0 &&
        IsExecutableFile(path.substr(0, path.size() - 4)))
        return path.substr(0, path.size() - 4);
    return {};
}

// Returns xdg-mime's trimmed answer, or empty when the tool is missing, exits non-zero or answers
// with more than one line.
std::string QueryMime(const std::vector<std::string>& args)
{
    std::string xdgMime = FindInPath("xdg-mime");
    if (xdgMime.empty())
        return {};
    std::vector<std::string> argv{xdgMime};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    if (RunAndWait(argv, &output) != 0)
        return {};
    output = Trimmed(output);
    return output.find('\n') == std::string::npos ? output : std::string();
}

// The default desktop entry's id for a file (empty when the desktop names none).
std::string DefaultHandlerOf(const std::string& path)
{
    // Makes two queries: the file's MIME type first, then the default desktop entry id for that
    // type. No type means no handler.
    std::string type = QueryMime({"query", "filetype", path});
    return type.empty() ? std::string() : QueryMime({"query", "default", type});
}

// The user's data folder comes first ($XDG_DATA_HOME, else ~/.local/share), then each entry of
// $XDG_DATA_DIRS or its default. A search in this order therefore finds user entries before system
// ones.
std::vector<std::string> DataFolders()
{
    std::vector<std::string> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome)
        folders.emplace_back(dataHome);
    else if (home && *home)
        folders.push_back(std::string(home) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Splits on ':'. The "<=" lets the last entry, which has no colon after it, be taken, and
    // empty entries such as the middle of "a::b" are skipped.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// The first word of a desktop entry's Exec line (quotes removed).
std::string ExecProgramOf(const std::string& entryPath)
{
    std::ifstream in(entryPath);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            // Only keys inside the [Desktop Entry] group count; any other group header stops
            // reading keys until the next header.
            inEntry = line.rfind("[Desktop Entry]", 0) == 0;
            continue;
        }
        if (!inEntry || line.rfind("Exec=", 0) != 0)
            continue;
        // Only the group's first Exec line is read, split like parameters: Exec="/opt/my app/run"
        // %f gives /opt/my app/run.
        std::vector<std::string> words = SplitParameters(line.substr(5));
        return words.empty() ? std::string() : words.front();
    }
    return {};
}

std::string DesktopEntryPath(const std::string& id)
{
    if (id.find('/') != std::string::npos || id.find("..") != std::string::npos)
        return {};
    for (const std::string& folder : DataFolders()) {
        std::string candidate = folder + "/applications/" + id;
        if (Exists(candidate))
            return candidate;
        // "vendor-name.desktop" may live as applications/vendor/name.desktop.
        std::string nested = id;
        // Each dash is tried alone as a folder separator. For "a-b-c.desktop" this tries
        // a/b-c.desktop, then a-b/c.desktop, within one data folder before moving on to the next
        // folder.
        for (size_t dash = nested.find('-'); dash != std::string::npos; dash = nested.find('-', dash + 1)) {
            std::string withFolder = nested;
            withFolder[dash] = '/';
            if (Exists(folder + "/applications/" + withFolder))
                return folder + "/applications/" + withFolder;
        }
    }
    return {};
}

}  // namespace

std::string OpenerPath() { return FindInPath("xdg-open"); }

// Walks the text once. Blanks outside quotes end a word, each '"' toggles quoting and is not kept,
// and \" adds a literal quote. So a "b c" \"d gives a, b c and "d, and a lone "" gives one empty
// argument.
std::vector<std::string> SplitParameters(const std::string& parameters)
{
    std::vector<std::string> args;
    std::string current;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        char c = parameters[i];
        if (c == '\\' && i + 1 < parameters.size() && parameters[i + 1] == '"') {
            current += '"';
            inWord = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                args.push_back(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        args.push_back(current);
    return args;
}

std::string AssociatedProgram(const std::string& extension)
{
    if (extension.empty() || extension.find('/') != std::string::npos)
        return {};
    // The desktop tells a file's type by its name and content: ask about an empty sample file.
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/trov-typeXXXXXX" +
                          (extension[0] == '.' ? extension : "." + extension);
    // Counts the characters after the last X so that mkstemps keeps the extension: ".drk" gives 4.
    int suffix = static_cast<int>(pattern.size() - pattern.rfind('X') - 1);
    int fd = mkstemps(pattern.data(), suffix);
    if (fd < 0)
        return {};
    close(fd);
    // The empty sample file exists only for this query and is unlinked right after it, before the
    // answer is checked.
    std::string id = DefaultHandlerOf(pattern);
    unlink(pattern.c_str());
    if (id.empty())
        return {};
    std::string entry = DesktopEntryPath(id);
    std::string program = entry.empty() ? std::string() : ExecProgramOf(entry);
    if (program.empty())
        return {};
    return program[0] == '/' ? (IsExecutableFile(program) ? program : std::string()) : FindInPath(program);
}

}  // namespace platform::shell

using namespace platform::shell;

HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT)
{
    // A missing or empty operation counts as "open"; any other verb (compared without case) gets
    // no association.
    if (operation && *operation && strcasecmp(operation, "open") != 0)
        return Result(SE_ERR_NOASSOC);
    if (!file || !*file)
        return Result(SE_ERR_FNF);
    std::string target = platform::core::NormalizeSeparators(Trimmed(file));
    std::string opener = OpenerPath();
    // http, https and mailto URLs go straight to the opener, before any folder join or existence
    // check.
    if (IsOpenableUrl(target))
        return Result(!opener.empty() && SpawnDetached({opener, target}) ? kSuccess : SE_ERR_NOASSOC);
    if (LooksLikeUrl(target))
        return Result(SE_ERR_ACCESSDENIED);  // other schemes could run anything
    if (directory && *directory && target[0] != '/')
        target = platform::core::JoinPath(platform::core::NormalizeSeparators(directory), target);
    // A request to run the opener, by full path or bare name, opens the parameters instead. One
    // outer pair of quotes is removed and the rest is passed as a single argument, so "\"a
    // b.txt\"" opens a b.txt.
    if (!opener.empty() && (target == opener || target == "xdg-open")) {
        std::string argument = Trimmed(parameters ? parameters : "");
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
            argument = argument.substr(1, argument.size() - 2);
        if (argument.empty())
            return Result(SE_ERR_FNF);
        argument = IsOpenableUrl(argument) ? argument : platform::core::NormalizeSeparators(argument);
        return Result(SpawnDetached({opener, argument}) ? kSuccess : SE_ERR_NOASSOC);
    }
    // Home programs get the parameters split as a command line; a failed spawn reports access
    // denied.
    if (std::string program = ProgramInHome(target); !program.empty()) {
        std::vector<std::string> argv{program};
        for (std::string& a : SplitParameters(parameters ? parameters : ""))
            argv.push_back(std::move(a));
        return Result(SpawnDetached(argv) ? kSuccess : SE_ERR_ACCESSDENIED);
    }
    // Existence is checked only after the home-program case, so "tool.exe" can still start the
    // program tool when no file named tool.exe exists.
    if (!Exists(target))
        return Result(SE_ERR_FNF);
    if (IsExecutableFile(target))
        return Result(SE_ERR_ACCESSDENIED);  // programs outside the program home never run
    return Result(!opener.empty() && SpawnDetached({opener, target}) ? kSuccess : SE_ERR_NOASSOC);
}

HINSTANCE FindExecutable(LPCSTR file, LPCSTR directory, LPSTR result)
{
    if (result)
        *result = '\0';
    if (!file || !*file)
        return Result(SE_ERR_FNF);
    std::string path = platform::core::NormalizeSeparators(file);
    if (directory && *directory && path[0] != '/')
        path = platform::core::JoinPath(platform::core::NormalizeSeparators(directory), path);
    if (!Exists(path))
        return Result(SE_ERR_FNF);
    std::string opener = OpenerPath();
    // The answer is always the opener, given only when xdg-mime names a default handler for the
    // file's type; which handler that is goes unreported.
    if (opener.empty() || DefaultHandlerOf(path).empty())
        return Result(SE_ERR_NOASSOC);
    if (result) {
        // At most 259 bytes plus the terminator are written, filling a 260-byte buffer; a longer
        // opener path is cut.
        size_t n = std::min<size_t>(opener.size(), 259);
        std::memcpy(result, opener.data(), n);
        result[n] = '\0';
    }
    return Result(kSuccess);
}
