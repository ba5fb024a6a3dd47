#include "platform/shell/InstanceLock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/FileCalls.h"
#include "platform/core/Paths.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Modal.h"
#include "platform/ui/WaitHandles.h"

namespace platform::shell {

namespace {

constexpr size_t kLongestLine = 4096;

// FNV-1a: a stable short name for any mutex text.
std::string HashName(const std::string& name)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// The folder must be ours, a real folder and closed to others; it is made when missing. Why not,
// when it cannot be used.
bool EnsurePrivateFolder(const std::string& folder, std::string& problem)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        problem = "not a folder of this user";
        return false;
    }
    if ((st.st_mode & 0077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

// The lock file, made when missing, or -1 and why. A home we may not write to (a read-only mount,
// a folder not ours) still has its lock decide when the file is there: flock takes a descriptor
// opened only to read as well (non-blocking, so that a pipe in its place cannot stop the start).
int OpenLockFile(const std::string& lockPath, std::string& why)
{
    int fd = core::fileio::Open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        return fd;
    const int writeError = errno;
    why = std::strerror(writeError);
    if (writeError != EROFS && writeError != EACCES)
        return -1;
    return core::fileio::Open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

// One more "path: reason" line of why a lock or socket could not be had.
void AddReason(std::string& reasons, const std::string& path, const std::string& reason)
{
    reasons += (reasons.empty() ? "" : "\n") + path + ": " + reason;
}

bool FillAddress(sockaddr_un& address, const std::string& path)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// Reads one line (without its '\n') within the time left; false on time-out, error or overlong.
bool ReadLine(int fd, std::string& line, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    line.clear();
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[256];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        line.append(buffer, static_cast<size_t>(n));
        if (size_t newline = line.find('\n'); newline != std::string::npos) {
            line.resize(newline);
            return true;
        }
        if (line.size() > kLongestLine)
            return false;
    }
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool PeerIsSameUser(int fd)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

// A connection to the socket at path, or -1 with one more "path: reason" line in reasons.
int ConnectTo(const std::string& path, std::string& reasons)
{
    sockaddr_un address;
    if (!FillAddress(address, path)) {
        AddReason(reasons, path, "the path is too long for a socket");
        return -1;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        AddReason(reasons, path, std::strerror(errno));
        return -1;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        AddReason(reasons, path, std::strerror(errno));
        close(fd);
        return -1;
    }
    if (!PeerIsSameUser(fd)) {
        AddReason(reasons, path, "answered by another user");
        close(fd);
        return -1;
    }
    return fd;
}

// The holder's answer to one probe: the message to the main window, which comes to the front with
// the window the user must answer above it and active, so that an open question stays in sight.
bool AskMainWindow(const std::string& messageName)
{
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    if (!main || !::IsWindow(main->m_hWnd) || messageName.empty())
        return false;
    UINT id = RegisterWindowMessage(messageName.c_str());
    if (id == 0 || static_cast<UINT>(::SendMessage(main->m_hWnd, id, 0, 0)) != id)
        return false;
    if (::IsWindow(main->m_hWnd)) {
        // Restored from the task bar, shown when hidden: a maximised window stays maximised.
        if (::IsIconic(main->m_hWnd))
            ::ShowWindow(main->m_hWnd, SW_RESTORE);
        else if (!::IsWindowVisible(main->m_hWnd))
            ::ShowWindow(main->m_hWnd, SW_SHOW);
        // Its owned windows come along, above it.
        ::SetWindowPos(main->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (::IsWindow(main->m_hWnd))
            ::SetActiveWindow(ui::WindowToAnswer(main->m_hWnd));
    }
    return true;
}

}  // namespace

std::string InstanceLock::RuntimeFolder()
{
    // Not the session's runtime folder: a start in another session of the user (another
    // XDG_RUNTIME_DIR) must still reach the program that runs in the first.
    return "/tmp/trov-" + std::to_string(getuid());
}

std::string InstanceLock::HomeIdentity()
{
    const std::string home = platform::core::ProgramHome();
    std::error_code ignored;
    std::filesystem::create_directories(home, ignored); // the lock comes before the home's setup
    struct stat st {};
    if (stat(home.c_str(), &st) != 0)
        return home;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The home's lock decides: a runtime folder that a cleaner removes, or that is usable for one start
// and not for the next, changes where the socket is, never who runs. A lock file removed while its
// holder runs (hidden files tidied away, a backup of the home restored) leaves the holder locking a
// file the home no longer names; its socket still answers, and then the home is held all the same.
// A socket left by a holder that died refuses the connection and holds no one back.
InstanceLock::InstanceLock(const std::string& name, const std::string& runtimeFolder)
{
    const std::string home = platform::core::ProgramHome();
    const std::string key = HashName(name + "\n" + HomeIdentity());
    const std::string homeBase = platform::core::JoinPath(home, ".trov-instance-" + HashName(name));
    if (!TakeOrFind(homeBase + ".lock"))
        return;
    m_homeSocket = homeBase + ".sock";
    std::string problem;
    if (EnsurePrivateFolder(runtimeFolder, problem))
        m_runtimeSocket = runtimeFolder + "/instance-" + key + ".sock";
    else
        AddReason(m_runtimeProblem, runtimeFolder, problem);
    if (m_first && HolderListens())
        m_first = false;
    if (m_first)
        Listen();
}

bool InstanceLock::TakeOrFind(const std::string& lockPath)
{
    std::string why;
    int fd = OpenLockFile(lockPath, why);
    if (fd < 0) {
        AddReason(m_failure, lockPath, why);
        return false;
    }
    bool first = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!first && errno != EWOULDBLOCK) {
        // Neither taken nor held by another: a file system without locks.
        AddReason(m_failure, lockPath, std::strerror(errno));
        close(fd);
        return false;
    }
    m_lockFd = fd;
    m_first = first;
    m_lockPath = lockPath;
    return true;
}

bool InstanceLock::HolderListens() const
{
    std::string ignored;
    int fd = ConnectToHolder(ignored);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

InstanceLock::~InstanceLock()
{
    if (m_listenFd >= 0) {
        ui::RemoveWaitHandle(m_listenFd);
        close(m_listenFd);
        unlink(m_socketPath.c_str());
    }
    if (m_lockFd >= 0)
        close(m_lockFd);  // releases the lock
}

void InstanceLock::Listen()
{
    // Beside the lock only when the runtime folder cannot hold the socket.
    for (const std::string* place : {&m_runtimeSocket, &m_homeSocket})
        if (!place->empty() && ListenOn(*place))
            return;
}

bool InstanceLock::ListenOn(const std::string& socketPath)
{
    sockaddr_un address;
    if (!FillAddress(address, socketPath))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    unlink(socketPath.c_str());  // left by a holder that died; we hold the lock now
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return false;
    }
    chmod(socketPath.c_str(), 0600);
    m_listenFd = fd;
    m_socketPath = socketPath;
    ui::AddWaitHandle(fd, [this] { AnswerOne(); });
    return true;
}

void InstanceLock::AnswerOne()
{
    int peer = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return;
    std::string line;
    if (PeerIsSameUser(peer) && ReadLine(peer, line, 200)) {
        std::string messageName = line.substr(0, line.find('\t'));
        WriteAll(peer, AskMainWindow(messageName) ? "1\n" : "0\n");
    }
    close(peer);
}

int InstanceLock::ConnectToHolder(std::string& reasons) const
{
    if (m_runtimeSocket.empty()) {
        reasons = m_runtimeProblem;
    } else {
        if (int fd = ConnectTo(m_runtimeSocket, reasons); fd >= 0)
            return fd;
        // A holder that listens beside its lock started while the runtime folder could not be
        // used; when there is no socket there either, the runtime folder's reason is the one.
        struct stat st {};
        if (lstat(m_homeSocket.c_str(), &st) != 0 && errno == ENOENT)
            return -1;
    }
    return ConnectTo(m_homeSocket, reasons);
}

InstanceLock::Probe InstanceLock::ProbeFirst(const std::string& messageName, const std::string& file,
                                             std::string* whyUnreachable, int timeoutMs) const
{
    if (m_first || m_lockFd < 0 || messageName.find_first_of("\t\n") != std::string::npos)
        return Probe::NotAnswered;
    std::string reasons;
    int fd = ConnectToHolder(reasons);
    if (fd < 0) {
        if (whyUnreachable)
            *whyUnreachable = reasons;
        return Probe::Unreachable;
    }
    std::string clean = file;
    for (char& c : clean)
        if (c == '\n' || c == '\t')
            c = ' ';
    std::string answer;
    bool answered = WriteAll(fd, messageName + "\t" + clean + "\n") && ReadLine(fd, answer, timeoutMs) && answer == "1";
    close(fd);
    return answered ? Probe::Answered : Probe::NotAnswered;
}

}  // namespace platform::shell
