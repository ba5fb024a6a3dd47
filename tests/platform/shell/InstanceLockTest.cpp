#include "platform/shell/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/WaitHandles.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using platform::shell::InstanceLock;
using trov::test::ScopedEnv;
using trov::test::TempFolder;

namespace {

const char* const kProbe = "TEST_PROBE-{3F2A}";
UINT g_probeMessage = RegisterWindowMessage(kProbe);

class MainWindow : public CWnd {
public:
    int probes = 0;
    bool answers = true;

protected:
    LRESULT OnProbe(WPARAM, LPARAM)
    {
        ++probes;
        return answers ? g_probeMessage : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWindow, CWnd)
ON_REGISTERED_MESSAGE(g_probeMessage, OnProbe)
END_MESSAGE_MAP()

// A second process: takes the same lock and probes the holder; its exit status is 0 when the
// holder's window answered, 1 when not, 2 when it wrongly got the lock itself.
pid_t StartSecondInstance(const std::string& name, const std::string& runtimeFolder = InstanceLock::RuntimeFolder())
{
    pid_t child = fork();
    if (child == 0) {
        InstanceLock lock(name, runtimeFolder);
        _exit(lock.IsFirst() ? 2 : lock.ProbeFirst(kProbe, "/runs/a\tb.drk") ? 0 : 1);
    }
    return child;
}

// Serves the holder's waits until the second process ends; gives its exit status.
int ServeUntilExit(pid_t child)
{
    for (int i = 0; i < 500; ++i) {
        platform::ui::PollWaitHandles(10);
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

}  // namespace

TEST(InstanceLock, SecondProcessReachesTheFirstInstancesMainWindow)
{
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
    platform::headless::TestSession session;
    CWinApp app("InstanceTest");
    MainWindow main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    app.m_pMainWnd = &main;

    InstanceLock first("Trov-{GUID}-host-user");
    ASSERT_TRUE(first.IsFirst());
    EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-{GUID}-host-user")), 0);
    EXPECT_EQ(main.probes, 1);
    EXPECT_TRUE(main.IsWindowVisible());  // brought to the front, restored

    main.answers = false;
    EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-{GUID}-host-user")), 1);
    EXPECT_EQ(main.probes, 2);

    // Another name is another program: its process is first.
    pid_t other = fork();
    if (other == 0) {
        InstanceLock lock("Other-{GUID}");
        _exit(lock.IsFirst() ? 0 : 1);
    }
    EXPECT_EQ(ServeUntilExit(other), 0);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(InstanceLock, LockIsFreedWithItsHolderAndTheFolderIsPrivate)
{
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
    {
        InstanceLock first("Trov");
        EXPECT_TRUE(first.IsFirst());
        InstanceLock again("Trov");  // a second open in the same process is a second instance
        EXPECT_FALSE(again.IsFirst());
        EXPECT_FALSE(again.ProbeFirst(kProbe, "", 50));  // nobody answers: no main window
    }
    InstanceLock later("Trov");
    EXPECT_TRUE(later.IsFirst());
    struct stat st {};
    ASSERT_EQ(stat(InstanceLock::RuntimeFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The lock belongs to the user and the program home: another runtime folder or another path to the
// same home finds it held; another home is another program.
TEST(InstanceLock, OneProgramPerHomeWhateverTheRuntimeFolderOrPath)
{
    TempFolder home, otherHome, runtime, otherRuntime;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().c_str());
    InstanceLock first("Trov-home-test");
    ASSERT_TRUE(first.IsFirst());
    {
        ScopedEnv other("XDG_RUNTIME_DIR", otherRuntime.Path().c_str());
        EXPECT_FALSE(InstanceLock("Trov-home-test").IsFirst());
    }
    ASSERT_EQ(symlink(home.Path().c_str(), (otherHome / "link").c_str()), 0);
    {
        ScopedEnv linked("TROV_HOME", (otherHome / "link").c_str());
        EXPECT_FALSE(InstanceLock("Trov-home-test").IsFirst());
    }
    {
        ScopedEnv another("TROV_HOME", otherHome.Path().c_str());
        EXPECT_TRUE(InstanceLock("Trov-home-test").IsFirst());
    }
}

// When the runtime folder cannot be used (another user made it first, or a file or a link stands
// in its place), the lock is held in the program home instead: the first process takes it there
// and a second finds it and reaches the first's main window.
TEST(InstanceLock, AnUnusableRuntimeFolderLeavesTheLockInTheProgramHome)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string& runtime, const TempFolder& scratch)> make;  // false: cannot be built here
    } cases[] = {
        {"another user's folder",
         [](const std::string& runtime, const TempFolder&) {
             return mkdir(runtime.c_str(), 0700) == 0 && chown(runtime.c_str(), 65534, 65534) == 0;
         }},
        {"a file",
         [](const std::string&, const TempFolder& scratch) {
             scratch.WriteFile("runtime", "");
             return true;
         }},
        {"a link to a private folder",
         [](const std::string& runtime, const TempFolder& scratch) {
             return mkdir((scratch / "real").c_str(), 0700) == 0 && symlink((scratch / "real").c_str(), runtime.c_str()) == 0;
         }},
    };
    platform::headless::TestSession session;
    CWinApp app("InstanceTest");
    MainWindow main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    app.m_pMainWnd = &main;
    for (const Case& c : cases) {
        TempFolder scratch, home;
        ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
        const std::string runtime = scratch / "runtime";
        if (!c.make(runtime, scratch))
            continue;  // another user's folder needs the right to give it away
        InstanceLock first("Trov-fallback", runtime);
        EXPECT_TRUE(first.IsFirst()) << c.what << ": " << first.FailureText();
        EXPECT_EQ(first.LockPath().rfind(home.Path() + "/", 0), 0u) << c.what << ": " << first.LockPath();
        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-fallback", runtime)), 0) << c.what;
    }
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// Neither place can hold a lock: the lock says so, naming each place and why.
TEST(InstanceLock, NoPlaceForTheLockIsAFailureThatSaysWhy)
{
    TempFolder scratch;
    scratch.WriteFile("file", "");
    const std::string home = scratch / "file/home";
    ScopedEnv homeEnv("TROV_HOME", home.c_str());
    InstanceLock lock("Trov-nowhere", scratch / "file");
    EXPECT_TRUE(lock.Failed());
    EXPECT_FALSE(lock.IsFirst());
    EXPECT_FALSE(lock.ProbeFirst(kProbe, "", 50));
    const std::string& why = lock.FailureText();
    EXPECT_NE(why.find(scratch / "file: not a folder of this user\n"), std::string::npos) << why;
    EXPECT_NE(why.find(home + "/.trov-instance-"), std::string::npos) << why;
    EXPECT_NE(why.find(".lock: Not a directory"), std::string::npos) << why;
}
