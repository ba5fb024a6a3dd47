#pragma once
// One running instance per user and program home: a named lock file held with flock in the user's
// folder /tmp/trov-<uid> (mode 0700), keyed by the name and the home's identity (device and
// inode), so any path to one home finds the same lock, and a user's programs on two different
// homes run side by side. When that folder cannot be used (another user made it, it is no
// folder) or the lock there can be neither taken nor tested, the lock is held in the program
// home itself. The holder listens on a UNIX socket
// beside it and answers only peers of its own user. A later instance sends one line, the name of
// a registered message and the file of its command line; the holder sends that message to its
// main window and answers whether the window replied with the message's own number, bringing the
// window to the front, restored, with the window the user must answer (an open message box) above it.

#include <string>

namespace platform::shell {

class InstanceLock {
public:
    // name: the mutex name of the program (any text; it is hashed into the file names).
    // runtimeFolder: where the lock is looked for first.
    explicit InstanceLock(const std::string& name, const std::string& runtimeFolder = RuntimeFolder());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process holds the lock (it then answers probes through the loop's waits).
    bool IsFirst() const { return m_lockFd >= 0 && m_first; }
    // True when the lock could be neither taken nor found held, in either place.
    bool Failed() const { return m_lockFd < 0; }
    // Why, when Failed(): each place tried, "path: reason", one a line.
    const std::string& FailureText() const { return m_failure; }
    // The lock file in use (empty when Failed()).
    const std::string& LockPath() const { return m_lockPath; }

    // From a later instance: asks the holder; true when its main window answered the message
    // with the message's own number within timeoutMs.
    bool ProbeFirst(const std::string& messageName, const std::string& file, int timeoutMs = 200) const;

    // The folder holding the lock and socket files.
    static std::string RuntimeFolder();
    // The program home's device and inode ("dev:ino"); the home is made when missing.
    static std::string HomeIdentity();

private:
    // Opens base + ".lock" and takes it, or finds it held; false (and why, in m_failure) when
    // it can be neither.
    bool TakeOrFind(const std::string& base);
    void Listen();
    void AnswerOne();

    std::string m_lockPath;
    std::string m_socketPath;
    std::string m_failure;
    int m_lockFd = -1;
    int m_listenFd = -1;
    bool m_first = false;
};

}  // namespace platform::shell
