#include "platform/shell/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/FileCalls.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "tests/platform/shell/SecondInstance.h"
#include "tests/support/FatImageMount.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using platform::shell::InstanceLock;
using trov::test::FatImageMount;
using trov::test::kNotAnswered;
using trov::test::kProbe;
using trov::test::kReached;
using trov::test::kUnreachable;
using trov::test::NoButton;
using trov::test::ProbedMainWindow;
using trov::test::ScopedEnv;
using trov::test::ServeUntilExit;
using trov::test::StartSecondInstance;
using trov::test::TempFolder;

namespace {

// A program home and a runtime folder of the test's own, never the machine's /tmp/trov-<uid>; the
// runtime folder is not made yet.
struct Places {
    TempFolder home, scratch;
    ScopedEnv homeEnv{"TROV_HOME", home.Path().c_str()};
    std::string runtime = scratch / "runtime";
};

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// Where a holder listens when the runtime folder cannot hold its socket: beside its lock.
std::string HomeSocketOf(const InstanceLock& lock)
{
    const std::string& lockPath = lock.LockPath();
    return lockPath.substr(0, lockPath.size() - std::string(".lock").size()) + ".sock";
}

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
    Places places;
    MakeMainWindow(WS_OVERLAPPEDWINDOW, 300, 200);

    InstanceLock first("Trov-{GUID}-host-user", places.runtime);
    ASSERT_TRUE(first.IsFirst());
    EXPECT_TRUE(StartsWith(first.LockPath(), places.home / ".trov-instance-")) << first.LockPath();
    EXPECT_TRUE(StartsWith(first.SocketPath(), places.runtime + "/instance-")) << first.SocketPath();
    EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-{GUID}-host-user", places.runtime)), kReached);
    EXPECT_EQ(main.probes, 1);
    EXPECT_TRUE(main.IsWindowVisible());  // brought to the front, restored

    main.answers = false;
    EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-{GUID}-host-user", places.runtime)), kNotAnswered);
    EXPECT_EQ(main.probes, 2);

    // Another name is another program: its process is first.
    pid_t other = fork();
    if (other == 0) {
        InstanceLock lock("Other-{GUID}", places.runtime);
        _exit(lock.IsFirst() ? 0 : 1);
    }
    EXPECT_EQ(ServeUntilExit(other), 0);
}

TEST(InstanceLock, LockIsFreedWithItsHolderAndTheFolderIsPrivate)
{
    Places places;
    std::string socket, oldLock;
    {
        InstanceLock first("Trov", places.runtime);
        EXPECT_TRUE(first.IsFirst());
        socket = first.SocketPath();
        // The lock file an older program kept beside its socket is no longer read, nor removed.
        oldLock = socket.substr(0, socket.size() - std::string(".sock").size()) + ".lock";
        std::ofstream(oldLock).put('x');
        InstanceLock again("Trov", places.runtime);  // a second open in the same process is a second instance
        EXPECT_FALSE(again.IsFirst());
        // Reached, but nobody answers: no main window.
        EXPECT_EQ(again.ProbeFirst(kProbe, "", nullptr, 50), InstanceLock::Probe::NotAnswered);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(socket)));
    InstanceLock later("Trov", places.runtime);
    EXPECT_TRUE(later.IsFirst());
    EXPECT_TRUE(std::filesystem::exists(oldLock));
    struct stat st {};
    ASSERT_EQ(stat(places.runtime.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The lock belongs to the user and the program home: another runtime folder or another path to the
// same home finds it held; another home is another program.
TEST(InstanceLock, OneProgramPerHomeWhateverTheRuntimeFolderOrPath)
{
    Places places;
    TempFolder otherHome, otherRuntime;
    InstanceLock first("Trov-home-test", places.runtime);
    ASSERT_TRUE(first.IsFirst());
    EXPECT_FALSE(InstanceLock("Trov-home-test", otherRuntime.Path()).IsFirst());
    ASSERT_EQ(symlink(places.home.Path().c_str(), (otherHome / "link").c_str()), 0);
    {
        ScopedEnv linked("TROV_HOME", (otherHome / "link").c_str());
        EXPECT_FALSE(InstanceLock("Trov-home-test", places.runtime).IsFirst());
    }
    {
        ScopedEnv another("TROV_HOME", otherHome.Path().c_str());
        EXPECT_TRUE(InstanceLock("Trov-home-test", places.runtime).IsFirst());
    }
}

// A first program that started while the runtime folder could not be used listens beside its lock
// in the home. A later start finds it there, also once the stray thing has gone and the folder can
// be made again: that start does not run beside the first.
TEST_F(FirstInstance, AFirstThatCouldNotUseTheRuntimeFolderIsFoundWhenTheFolderIsUsableAgain)
{
    // What may stand where the runtime folder should be.
    struct Stray {
        const char* what;
        std::function<bool(const std::string& runtime, const TempFolder& scratch)> make;  // false: cannot be built here
    } strays[] = {
        {"another user's folder",
         [](const std::string& runtime, const TempFolder&) {
             return mkdir(runtime.c_str(), 0700) == 0 && chown(runtime.c_str(), 65534, 65534) == 0;
         }},
        {"a file", [](const std::string& runtime, const TempFolder&) { return std::ofstream(runtime).good(); }},
        {"a link to a private folder",
         [](const std::string& runtime, const TempFolder& scratch) {
             return mkdir((scratch / "real").c_str(), 0700) == 0 && symlink((scratch / "real").c_str(), runtime.c_str()) == 0;
         }},
    };
    MakeMainWindow(WS_OVERLAPPEDWINDOW, 300, 200);
    for (const Stray& stray : strays) {
        Places places;
        if (!stray.make(places.runtime, places.scratch))
            continue;  // another user's folder needs the right to give it away
        InstanceLock first("Trov-fallback", places.runtime);
        ASSERT_TRUE(first.IsFirst()) << stray.what << ": " << first.FailureText();
        EXPECT_TRUE(StartsWith(first.LockPath(), places.home.Path() + "/")) << stray.what << ": " << first.LockPath();
        EXPECT_EQ(first.SocketPath(), HomeSocketOf(first)) << stray.what;
        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-fallback", places.runtime)), kReached) << stray.what;

        std::filesystem::remove(places.runtime);
        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-fallback", places.runtime)), kReached) << stray.what;
        EXPECT_EQ(main.probes, 2);
        main.probes = 0;
    }
}

// Whatever becomes of the runtime folder while the first program runs (a cleaner of /tmp removes
// it or its socket, a stray file takes its place), a later start finds the home's lock held and
// does not run; it cannot reach the first and says why.
TEST_F(FirstInstance, NothingDoneToTheRuntimeFolderWhileTheFirstRunsLetsASecondRun)
{
    struct Case {
        const char* what;
        std::function<void(const InstanceLock& first, const std::string& runtime)> change;
        std::function<std::string(const InstanceLock& first, const std::string& runtime)> why;
    } cases[] = {
        {"the folder removed", [](const InstanceLock&, const std::string& runtime) { std::filesystem::remove_all(runtime); },
         [](const InstanceLock& first, const std::string&) { return first.SocketPath() + ": No such file or directory"; }},
        {"its socket removed", [](const InstanceLock& first, const std::string&) { unlink(first.SocketPath().c_str()); },
         [](const InstanceLock& first, const std::string&) { return first.SocketPath() + ": No such file or directory"; }},
        {"a file in the folder's place",
         [](const InstanceLock&, const std::string& runtime) {
             std::filesystem::remove_all(runtime);
             std::ofstream(runtime).put('x');
         },
         [](const InstanceLock& first, const std::string& runtime) {
             return runtime + ": not a folder of this user\n" + HomeSocketOf(first) + ": No such file or directory";
         }},
    };
    MakeMainWindow(WS_OVERLAPPEDWINDOW, 300, 200);
    for (const Case& c : cases) {
        Places places;
        InstanceLock first("Trov-cleaned", places.runtime);
        ASSERT_TRUE(first.IsFirst());
        ASSERT_EQ(ServeUntilExit(StartSecondInstance("Trov-cleaned", places.runtime)), kReached) << c.what;

        c.change(first, places.runtime);
        const std::string whyFile = places.scratch / "why";
        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-cleaned", places.runtime, whyFile)), kUnreachable) << c.what;
        EXPECT_EQ(places.scratch.ReadFile("why"), c.why(first, places.runtime)) << c.what;
        EXPECT_TRUE(first.IsFirst());
    }
}

// The lock file removed while the first program runs (hidden files tidied away, a backup of the
// home restored): a later start makes a new file and takes its lock, yet finds the first through
// its socket, wherever the first listens, and does not run; nor does the start after it, which
// finds the new file free.
TEST_F(FirstInstance, ALockFileRemovedWhileTheFirstRunsLetsNoSecondRun)
{
    MakeMainWindow(WS_OVERLAPPEDWINDOW, 300, 200);
    for (bool runtimeUsable : {true, false}) {
        Places places;
        if (!runtimeUsable)
            places.scratch.WriteFile("runtime", "");
        InstanceLock first("Trov-removed", places.runtime);
        ASSERT_TRUE(first.IsFirst());
        ASSERT_EQ(first.SocketPath() == HomeSocketOf(first), !runtimeUsable) << first.SocketPath();
        ASSERT_EQ(unlink(first.LockPath().c_str()), 0);

        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-removed", places.runtime)), kReached) << runtimeUsable;
        EXPECT_TRUE(std::filesystem::exists(first.LockPath()));
        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-removed", places.runtime)), kReached) << runtimeUsable;
        EXPECT_EQ(main.probes, 2);
        main.probes = 0;
    }
}

// A holder killed leaves its socket behind; with its lock free, that socket refuses the next start's
// connection and holds it back in neither place: the start runs and listens where the dead one did.
TEST(InstanceLock, ASocketLeftByAHolderThatDiedHoldsNoOneBack)
{
    for (bool runtimeUsable : {true, false}) {
        Places places;
        if (!runtimeUsable)
            places.scratch.WriteFile("runtime", "");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t holder = fork();
        if (holder == 0) {
            InstanceLock lock("Trov-died", places.runtime);
            const char listening = lock.IsFirst() && !lock.SocketPath().empty() ? 'y' : 'n';
            if (write(ready[1], &listening, 1) != 1)
                _exit(1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char listening = 0;
        EXPECT_EQ(read(ready[0], &listening, 1), 1);
        close(ready[0]);
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        ASSERT_EQ(listening, 'y') << runtimeUsable;

        InstanceLock next("Trov-died", places.runtime);
        ASSERT_TRUE(next.IsFirst()) << runtimeUsable;
        EXPECT_EQ(next.SocketPath() == HomeSocketOf(next), !runtimeUsable) << next.SocketPath();
    }
}

// A home the program may not write to (a read-only mount, a folder not the user's): the lock file
// that is there still decides, taken through a descriptor opened to read, both ways; only where
// there is none does the lock fail, saying why. The holder's socket is removed, so that only the
// lock decides.
TEST(InstanceLock, OnAHomeThatCannotBeWrittenTheLockFileThereStillDecides)
{
    for (int refusal : {EROFS, EACCES}) {
        Places places;
        std::string lockPath;
        {
            InstanceLock holder("Trov-read-only", places.runtime);
            ASSERT_TRUE(holder.IsFirst());
            lockPath = holder.LockPath();
            unlink(holder.SocketPath().c_str());
            platform::core::FileRefusalScope readOnly({{platform::core::FILE_CALL_OPEN, refusal, 1}});
            InstanceLock later("Trov-read-only", places.runtime);
            EXPECT_FALSE(later.Failed()) << later.FailureText();
            EXPECT_FALSE(later.IsFirst()) << refusal;
        }
        {
            platform::core::FileRefusalScope readOnly({{platform::core::FILE_CALL_OPEN, refusal, 1}});
            InstanceLock holder("Trov-read-only", places.runtime);
            EXPECT_TRUE(holder.IsFirst()) << holder.FailureText();
            EXPECT_EQ(holder.LockPath(), lockPath);
            unlink(holder.SocketPath().c_str());
            EXPECT_FALSE(InstanceLock("Trov-read-only", places.runtime).IsFirst()) << refusal;
        }
        ASSERT_EQ(unlink(lockPath.c_str()), 0);
        platform::core::FileRefusalScope readOnly({{platform::core::FILE_CALL_OPEN, refusal, 1}});
        InstanceLock none("Trov-read-only", places.runtime);
        EXPECT_TRUE(none.Failed());
        EXPECT_EQ(none.FailureText(), lockPath + ": " + std::strerror(refusal));
    }
}

// The lock is taken on the file, never written: a file already at its name keeps its bytes, and a
// link there is not followed (the lock then fails, saying why) and what it leads to stays as it was.
TEST(InstanceLock, TheLockFileIsNeverWrittenNorFollowed)
{
    Places places;
    std::string lockPath;
    {
        InstanceLock first("Trov-kept", places.runtime);
        ASSERT_TRUE(first.IsFirst());
        lockPath = first.LockPath();
    }
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_EQ(unlink(lockPath.c_str()), 0);
    std::ofstream(lockPath, std::ios::binary) << "the racer's";
    {
        InstanceLock lock("Trov-kept", places.runtime);
        EXPECT_TRUE(lock.IsFirst()) << lock.FailureText();
    }
    EXPECT_EQ(bytesOf(lockPath), "the racer's");

    ASSERT_EQ(unlink(lockPath.c_str()), 0);
    places.scratch.WriteFile("target", "the racer's");
    std::filesystem::create_symlink(places.scratch / "target", lockPath);
    {
        InstanceLock lock("Trov-kept", places.runtime);
        EXPECT_TRUE(lock.Failed());
        EXPECT_EQ(lock.FailureText(), lockPath + ": " + std::strerror(ELOOP));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(lockPath));
    EXPECT_EQ(places.scratch.ReadFile("target"), "the racer's");
}

// A home whose path is too long for a socket name: the socket in the runtime folder serves it; when
// that folder cannot be used either, there is no socket, and a later start says why.
TEST_F(FirstInstance, AHomeTooLongForASocketName)
{
    MakeMainWindow(WS_OVERLAPPEDWINDOW, 300, 200);
    for (bool runtimeUsable : {true, false}) {
        Places places;
        const std::string home = places.home / std::string(120, 'h');
        ScopedEnv longHome("TROV_HOME", home.c_str());
        if (!runtimeUsable)
            places.scratch.WriteFile("runtime", "");
        InstanceLock first("Trov-long-home", places.runtime);
        ASSERT_TRUE(first.IsFirst()) << first.FailureText();
        const std::string whyFile = places.scratch / "why";
        const int end = ServeUntilExit(StartSecondInstance("Trov-long-home", places.runtime, whyFile));
        if (runtimeUsable) {
            EXPECT_TRUE(StartsWith(first.SocketPath(), places.runtime + "/")) << first.SocketPath();
            EXPECT_EQ(end, kReached);
            continue;
        }
        EXPECT_EQ(first.SocketPath(), "");
        EXPECT_EQ(end, kUnreachable);
        EXPECT_EQ(places.scratch.ReadFile("why"), places.runtime + ": not a folder of this user\n" + HomeSocketOf(first) +
                                                        ": the path is too long for a socket");
    }
}

// A home on a FAT stick, which keeps no Unix permissions: the lock file there decides as anywhere,
// and a second process finds the first through the socket named after that home, also once the
// lock file has gone from the stick.
TEST_F(FirstInstance, AHomeOnAFatStickHoldsTheLock)
{
    FatImageMount stick;
    if (!stick.IsMounted())
        GTEST_SKIP() << stick.SkipReason();
    TempFolder scratch;
    const std::string runtime = scratch / "runtime";
    ScopedEnv home("TROV_HOME", (stick / "Trov").c_str());
    MakeMainWindow(WS_OVERLAPPEDWINDOW, 300, 200);
    {
        InstanceLock first("Trov-stick", runtime);
        ASSERT_TRUE(first.IsFirst()) << first.FailureText();
        EXPECT_TRUE(StartsWith(first.LockPath(), stick / "Trov/.trov-instance-")) << first.LockPath();
        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-stick", runtime)), kReached);
        // Its lock file removed from the stick, the first is still found.
        ASSERT_EQ(unlink(first.LockPath().c_str()), 0);
        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-stick", runtime)), kReached);
    }
    EXPECT_TRUE(InstanceLock("Trov-stick", runtime).IsFirst());
}

// A home that cannot hold the lock: the lock says so, naming the file and why; a usable runtime
// folder does not stand in for it.
TEST(InstanceLock, AHomeThatCannotHoldTheLockIsAFailureThatSaysWhy)
{
    TempFolder scratch, runtime;
    scratch.WriteFile("file", "");
    const std::string home = scratch / "file/home";
    ScopedEnv homeEnv("TROV_HOME", home.c_str());
    InstanceLock lock("Trov-nowhere", runtime.Path());
    EXPECT_TRUE(lock.Failed());
    EXPECT_FALSE(lock.IsFirst());
    EXPECT_EQ(lock.ProbeFirst(kProbe, ""), InstanceLock::Probe::NotAnswered);
    const std::string& why = lock.FailureText();
    EXPECT_TRUE(StartsWith(why, home + "/.trov-instance-")) << why;
    EXPECT_NE(why.find(".lock: Not a directory"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

// A second start while the first instance asks a question: the main window comes to the front with
// the question above it and active, above a window of ours that covered both, and the user's click
// on the question lands there.
TEST_F(FirstInstance, ASecondStartBringsTheOpenQuestionForwardWhereItTakesAClick)
{
    Places places;
    MakeMainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 1920, 1080);
    InstanceLock first("Trov-open-question", places.runtime);
    ASSERT_TRUE(first.IsFirst());

    CWnd cover;
    session.Script().ExpectMessageBox("Discard the changes").Do([&](platform::ui::DialogDriver& driver) {
        HWND box = driver.Window();
        ASSERT_TRUE(cover.CreateEx(0, "AfxWnd", "Cover", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr));
        session.Pump();
        ASSERT_EQ(GetTopWindow(nullptr), cover.m_hWnd);

        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-open-question", places.runtime)), kReached);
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
