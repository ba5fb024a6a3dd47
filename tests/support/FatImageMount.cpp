#include "tests/support/FatImageMount.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace trov::test {

namespace {

// A mount or unmount that takes longer than this is given up, so that no test waits for ever on
// a FUSE daemon.
constexpr auto TOOL_TIME = std::chrono::seconds(20);
// 2 MB: a FAT12 file system, made and mounted in a moment.
constexpr const char* IMAGE_KILOBYTES = "2048";

// The full path of a program on PATH or in the system folders (mkfs.fat lives in /usr/sbin, which
// a user's PATH may not hold); empty when there is none.
std::string FindProgram(const std::string& name)
{
    std::string folders = std::getenv("PATH") ? std::getenv("PATH") : "";
    folders += ":/usr/sbin:/sbin:/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string path = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(path.c_str(), X_OK) == 0)
            return path;
        start = end + 1;
    }
    return std::string();
}

// Runs a program with its arguments and its output thrown away; true when it ended with status 0
// in time. One that takes too long is killed.
bool RunInTime(std::vector<std::string> arguments)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + TOOL_TIME;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Whether another file system is mounted on the folder than on its parent.
bool IsMountPoint(const std::string& folder, const std::string& parent)
{
    struct stat inside, outside;
    return stat(folder.c_str(), &inside) == 0 && stat(parent.c_str(), &outside) == 0 && inside.st_dev != outside.st_dev;
}

} // namespace

FatImageMount::FatImageMount() : m_mountPoint(m_folder / "stick")
{
    m_mounted = Mount();
}

FatImageMount::~FatImageMount()
{
    if (m_mounted)
        Unmount();
}

std::string FatImageMount::operator/(std::string_view name) const
{
    return m_mountPoint + "/" + std::string(name);
}

bool FatImageMount::Mount()
{
    const std::string fusefat = FindProgram("fusefat"), mkfs = FindProgram("mkfs.fat");
    if (access("/dev/fuse", R_OK | W_OK) != 0)
        m_skipReason = "/dev/fuse is missing or not open to this user: no FAT image can be mounted";
    else if (fusefat.empty())
        m_skipReason = "fusefat is not installed (Debian package fusefat)";
    else if (mkfs.empty())
        m_skipReason = "mkfs.fat is not installed (Debian package dosfstools)";
    if (!m_skipReason.empty())
        return false;
    const std::string image = m_folder / "stick.img";
    if (!RunInTime({mkfs, "-C", image, IMAGE_KILOBYTES})) {
        m_skipReason = "mkfs.fat could not make a FAT image in " + m_folder.Path();
        return false;
    }
    mkdir(m_mountPoint.c_str(), 0700);
    // fusefat returns once the file system is mounted, leaving its daemon to serve it.
    const bool started = RunInTime({fusefat, "-o", "rw+", image, m_mountPoint});
    if (started && IsMountPoint(m_mountPoint, m_folder.Path()))
        return true;
    Unmount();
    m_skipReason = "fusefat could not mount a FAT image on " + m_mountPoint;
    return false;
}

void FatImageMount::Unmount()
{
    // A lazy unmount: a file still open on the stick cannot keep the test waiting.
    for (const char* tool : {"fusermount", "fusermount3"}) {
        const std::string path = FindProgram(tool);
        if (!path.empty() && RunInTime({path, "-u", "-z", m_mountPoint}))
            return;
    }
    umount2(m_mountPoint.c_str(), MNT_DETACH);
}

} // namespace trov::test
