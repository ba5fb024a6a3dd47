/*
 * Starts external programs straight from an argv vector with fork and execvp, and finds
 * executables along PATH. Each spawn opens a close-on-exec pipe before forking. A child whose exec
 * fails writes errno into it, while a successful exec simply closes it, so a parent that reads
 * end-of-file knows the program started. SpawnDetached adds a middle process so the program is
 * orphaned. RunAndWait can collect standard output through a second pipe before it reaps the
 * child.
 */
#include "platform/shell/internal/Spawn.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::shell {

namespace {

// The pointers borrow argv's strings, so argv must outlive the result and stay unchanged; execvp
// needs the closing nullptr.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv)
{
    std::vector<char*> pointers;
    for (const std::string& a : argv)
        pointers.push_back(const_cast<char*>(a.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Directories and files without execute permission are rejected even when they exist.
bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// In a forked child only async-signal-safe calls follow: the exec error goes to the parent
// through the close-on-exec pipe, which simply closes when the exec succeeds.
[[noreturn]] void ExecOrReport(char* const* argv, int errorPipe)
{
    execvp(argv[0], argv);
    // Saved at once, because write may change errno.
    int error = errno;
    (void)!write(errorPipe, &error, sizeof error);
    _exit(127);
}

int WaitFor(pid_t pid)
{
    int status = 0;
    // Retries when a signal interrupts the wait; a child that was killed rather than exiting gives
    // -1.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Blocks until every write end is closed: end-of-file (n == 0) means exec succeeded, while a
// received errno or a read error means it did not.
bool ExecSucceeded(int readEnd)
{
    int error = 0;
    ssize_t n;
    do
        n = read(readEnd, &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(readEnd);
    return n == 0;
}

}  // namespace

std::string FindInPath(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    // An empty PATH entry stands for the current directory; e.g. PATH "/usr/bin::/bin" tries
    // /usr/bin/name, then ./name, then /bin/name.
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The "<=" lets a trailing colon yield a last empty entry, so "/bin:" also tries ./name.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

bool SpawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    std::vector<char*> args = ArgvOf(argv);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        // The middle process starts a new session, forks the program and leaves at once, so the
        // program is adopted by init and never waits on us.
        close(pipeEnds[0]);
        setsid();
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
        }
        pid_t grandchild = fork();
        if (grandchild == 0)
            ExecOrReport(args.data(), pipeEnds[1]);
        // Exit 1 when the second fork failed, which makes WaitFor below report failure even though
        // the pipe then closes without an error.
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent's own write end must close first, or the read below would never see end-of-file.
    close(pipeEnds[1]);
    bool started = ExecSucceeded(pipeEnds[0]);
    return WaitFor(child) == 0 && started;
}

int RunAndWait(const std::vector<std::string>& argv, std::string* output)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args = ArgvOf(argv);
    int errorPipe[2];
    int outPipe[2] = {-1, -1};
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
        return -1;
    if (output && pipe2(outPipe, O_CLOEXEC) != 0) {
        close(errorPipe[0]);
        close(errorPipe[1]);
        return -1;
    }
    pid_t child = fork();
    if (child < 0) {
        for (int fd : {errorPipe[0], errorPipe[1], outPipe[0], outPipe[1]})
            if (fd >= 0)
                close(fd);
        return -1;
    }
    if (child == 0) {
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0)
            dup2(devNull, STDIN_FILENO);
        // dup2 leaves the new descriptor without close-on-exec, so standard output survives exec
        // while the original pipe end closes.
        dup2(output ? outPipe[1] : devNull, STDOUT_FILENO);
        ExecOrReport(args.data(), errorPipe[1]);
    }
    close(errorPipe[1]);
    if (output) {
        close(outPipe[1]);
        output->clear();
        char buffer[4096];
        for (;;) {
            // Reads to end-of-file before waiting, so a child that fills the pipe is never left
            // blocked; interrupted reads are retried.
            ssize_t n = read(outPipe[0], buffer, sizeof buffer);
            if (n > 0)
                output->append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
        close(outPipe[0]);
    }
    bool started = ExecSucceeded(errorPipe[0]);
    int status = WaitFor(child);
    // An exec failure yields -1 whatever the child's exit status (it exits 127).
    return started ? status : -1;
}

}  // namespace platform::shell
