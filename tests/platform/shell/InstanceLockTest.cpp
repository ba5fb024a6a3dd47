#include "platform/shell/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "tests/platform/shell/SecondInstance.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using platform::shell::InstanceLock;
using trov::test::kProbe;
using trov::test::NoButton;
using trov::test::ProbedMainWindow;
using trov::test::ScopedEnv;
using trov::test::ServeUntilExit;
using trov::test::StartSecondInstance;
using trov::test::TempFolder;

namespace {

// A first instance: a session and an application whose main window answers the probes.
class FirstInstance : public ::testing::Test {
protected:
    ~FirstInstance() override
    {
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    void MakeMainWindow(DWORD style, int width, int height)
    {
        ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", style, 0, 0, width, height, nullptr, nullptr));
        app.m_pMainWnd = &main;
    }

    platform::headless::TestSession session;
    CWinApp app{"InstanceTest"};
    ProbedMainWindow main;
};

}  // namespace

TEST_F(FirstInstance, SecondProcessReachesTheFirstInstancesMainWindow)
{
    TempFolder runtime;
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().c_str());
    MakeMainWindow(WS_OVERLAPPEDWINDOW, 300, 200);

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
TEST_F(FirstInstance, AnUnusableRuntimeFolderLeavesTheLockInTheProgramHome)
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
    MakeMainWindow(WS_OVERLAPPEDWINDOW, 300, 200);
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

// A second start while the first instance asks a question: the main window comes to the front with
// the question above it and active, above a window of ours that covered both, and the user's click
// on the question lands there.
TEST_F(FirstInstance, ASecondStartBringsTheOpenQuestionForwardWhereItTakesAClick)
{
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    MakeMainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1920, 1080);
    InstanceLock first("Trov-open-question");
    ASSERT_TRUE(first.IsFirst());

    CWnd cover;
    session.Script().ExpectMessageBox("Discard the changes").Do([&](platform::ui::DialogDriver& driver) {
        HWND box = driver.Window();
        ASSERT_TRUE(cover.CreateEx(0, "AfxWnd", "Cover", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr));
        session.Pump();
        ASSERT_EQ(GetTopWindow(nullptr), cover.m_hWnd);

        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-open-question")), 0);
        HWND order[] = {box, main.m_hWnd, cover.m_hWnd};
        for (HWND hwnd = GetTopWindow(nullptr); HWND expected : order) {
            EXPECT_EQ(hwnd, expected);
            hwnd = GetWindow(hwnd, GW_HWNDNEXT);
        }
        EXPECT_EQ(GetActiveWindow(), box);
        session.Click(box, NoButton(box));
    });
    EXPECT_EQ(MessageBox(main.m_hWnd, "Discard the changes and close the file?", "Trov", MB_YESNO | MB_ICONQUESTION), IDNO);
    cover.DestroyWindow();
}
