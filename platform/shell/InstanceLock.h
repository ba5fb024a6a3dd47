#pragma once
// One running instance per user and program home. What decides is a lock file in the program home
// itself, held with flock for the program's whole life: every path to one home reaches that one
// file, a user's programs on two different homes run side by side, and nothing that happens to
// /tmp lets a second program run beside the first. A start that takes the lock still finds the
// home held when the holder's socket answers it: the holder's lock file may have been removed.
// Only when both the lock file and the holder's socket are removed can a second program run.
//
// The holder listens on a UNIX socket in the user's folder /tmp/trov-<uid> (mode 0700), named by
// the mutex name and the home's identity (device and inode): a short path, so that any home works.
// When that folder cannot be used (another user made it, it is no folder), the socket is made
// beside the lock in the home instead. The holder answers only peers of its own user. A later
// instance sends one line, the name of a registered message and the file of its command line; the
// holder sends that message to its main window and answers whether the window replied with the
// message's own number, bringing the window to the front, restored, with the window the user must
// answer (an open message box) above it.

#include <string>

namespace platform::shell {

class InstanceLock {
public:
    // What a later instance's probe of the holder came to.
    enum class Probe {
        Answered,     // the holder's main window answered with the message's own number
        NotAnswered,  // the holder was reached; its main window did not answer so in time
        Unreachable,  // no socket of the holder could be reached
    };

    // name: the mutex name of the program (any text; it is hashed into the file names).
    // runtimeFolder: where the socket is made and looked for first.
    explicit InstanceLock(const std::string& name, const std::string& runtimeFolder = RuntimeFolder());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds the lock (it then answers probes through the loop's waits).
    bool IsFirst() const { return m_lockFd >= 0 && m_first; }
    // True when the lock in the home could be neither taken nor found held.
    bool Failed() const { return m_lockFd < 0; }
    // Why, when Failed(): "path: reason".
    const std::string& FailureText() const { return m_failure; }
    // The lock file in use (empty when Failed()).
    const std::string& LockPath() const { return m_lockPath; }
    // The socket the holder listens on; empty in a later instance and when none could be made.
    const std::string& SocketPath() const { return m_socketPath; }

    // From a later instance: asks the holder, waiting timeoutMs at most for its answer. When the
    // holder cannot be reached, whyUnreachable (when given) gets each place tried, "path: reason",
    // one a line.
    Probe ProbeFirst(const std::string& messageName, const std::string& file, std::string* whyUnreachable = nullptr,
                     int timeoutMs = 200) const;

    // The folder of the sockets.
    static std::string RuntimeFolder();
    // The program home's device and inode ("dev:ino"); the home is made when missing.
    static std::string HomeIdentity();

private:
    // Opens the lock file and takes it, or finds it held; false (and why, in m_failure) when it
    // can be neither.
    bool TakeOrFind(const std::string& lockPath);
    void Listen();
    bool ListenOn(const std::string& socketPath);
    // A connection to the holder's socket, or -1 with each place tried and why in reasons.
    int ConnectToHolder(std::string& reasons) const;
    // Whether a holder's socket takes a connection, in either place.
    bool HolderListens() const;
    void AnswerOne();

    std::string m_lockPath;
    std::string m_runtimeSocket;   // empty when the runtime folder cannot be used
    std::string m_runtimeProblem;  // why not, then
    std::string m_homeSocket;
    std::string m_socketPath;
    std::string m_failure;
    int m_lockFd = -1;
    int m_listenFd = -1;
    bool m_first = false;
};

}  // namespace platform::shell
