/*
 * Builds paths with '/' as the separator and finds the user's home, the program home and the
 * executable from the environment and the system. The string helpers work on text alone and never
 * touch the disk. ProgramHome reads the environment again on every call, and ProgramFilePath and
 * ResolveInProgramHome are built on it, so a change to the variables takes effect at the next
 * call.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace platform::core {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A lone '/' is kept so that the root does not become the empty string; "/data//" becomes "/data".
std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string NormalizeSeparators(std::string_view path)
{
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}

std::string JoinPath(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    std::string result(a);
    if (result.back() != '/')
        result += '/';
    // Leading separators of b are dropped so that they add no second one: "a/" joined with "/b"
    // gives "a/b".
    size_t skip = 0;
    while (skip < b.size() && b[skip] == '/')
        ++skip;
    result.append(b.substr(skip));
    return result;
}

std::string FolderOfPath(std::string_view path)
{
    // A path directly under the root gives an empty folder: "/x" gives "", the same as a bare
    // name.
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string NameOfPath(std::string_view path)
{
    size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string UserHomeFolder()
{
    std::string home = Environment("HOME");
    if (!home.empty())
        return home;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

std::string ProgramHome()
{
    std::string home = Environment("TROV_HOME");
    if (!home.empty())
        return WithoutTrailingSeparators(home);
    std::string data = Environment("XDG_DATA_HOME");
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (!data.empty() && data[0] == '/')
        return JoinPath(WithoutTrailingSeparators(data), "trov");
    // When HOME is unset this gives the relative ".local/share/trov", because JoinPath with an
    // empty first part returns the second part alone.
    return JoinPath(WithoutTrailingSeparators(Environment("HOME")), ".local/share/trov");
}

std::string ExecutablePath()
{
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink does not end the text with a zero byte and fills at most one byte less than the
    // buffer, so the returned length bounds the string; a failure or an empty answer gives the
    // empty path.
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return std::string();
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string ExecutableFolder()
{
    return FolderOfPath(ExecutablePath());
}

std::string ProgramFilePath()
{
    std::string name = NameOfPath(ExecutablePath());
    // Falls back to the name trov when the executable path cannot be found.
    return JoinPath(ProgramHome(), name.empty() ? std::string("trov") : name);
}

std::string ResolveInProgramHome(std::string_view path)
{
    std::string normal = NormalizeSeparators(path);
    // Only the presence of a separator decides: "notes.txt" goes into the program home, while
    // "sub/notes.txt", or "sub\notes.txt" after normalising, stays relative to the working folder.
    if (normal.find('/') == std::string::npos)
        return JoinPath(ProgramHome(), normal);
    return normal;
}

} // namespace platform::core
