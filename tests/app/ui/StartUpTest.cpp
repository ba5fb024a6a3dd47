/*
 * Runs the application object inside the test process on a headless session, not as a separate
 * program. Each test writes a TrovMain.ini into a temporary program home, calls
 * theApp.InitInstance and pumps the session's messages. It then inspects the frame, its menus and
 * toolbars, the settings file, and the dialogs and message boxes the session's script answered.
 * Every dialog, file dialog, popup menu or message box must be queued on the script before the
 * call that raises it. The fixture's destructor ends the program, clears the command-line
 * arguments and closes both databases, so the global theApp starts bare for the next test.
 */
#include "app/CVelloranApp.h"
#include "app/ui/ApplicationWindows.h"
#include "app/ProgramGlobals.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CVelloranDoc.h"

#include "platform/core/PendingFiles.h"
#include "platform/core/PrivateProfile.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CMDIChildWnd.h"
#include "resources/ids.h"
#include "tests/platform/shell/RecordingLauncher.h"
#include "tests/support/ProgramEnd.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"
#include "tests/app/ui/DocumentFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

namespace {

class StartUpTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the runtime folder exists before ScopedEnv reads
    // its path here. ScopedEnv sets XDG_RUNTIME_DIR for the fixture's lifetime.
    StartUpTest() : m_runtime("XDG_RUNTIME_DIR", m_runtimeFolder.Path().c_str())
    {
        // The folder is made private to its owner, as a user's runtime folder is.
        chmod(m_runtimeFolder.Path().c_str(), 0700);
        InstallApplicationWindows();
    }
    ~StartUpTest() override
    {
        // Runs even when a test stopped at a failed assertion, so a half-started program never
        // leaks into the next test through theApp.
        EndProgram();
        theApp.SetCommandLineArguments({});
        theApp.CloseSensorDatabase();
        theApp.CloseTestDatabase();
    }
    // What the end of the message loop does: the windows go, then the exit processing.
    void EndProgram()
    {
        // Ends the program as the message loop's end would. The pump then delivers the messages
        // posted while the windows were destroyed.
        trov::test::EndProgramInProcess();
        m_session.Pump();
    }
    void Settings(const std::string& text) { m_home.Folder().WriteFile("TrovMain.ini", text); }
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }
    int TimesAnalysis() const
    {
        // A default of -1 tells a missing key apart from any count the program wrote.
        return static_cast<int>(GetPrivateProfileInt("General", "N_TimesAnalysis", -1, (m_home / "TrovMain.ini").c_str()));
    }

    trov::test::TempProgramHome m_home;
    trov::test::TempFolder m_runtimeFolder;
    trov::test::ScopedEnv m_runtime;
    platform::headless::TestSession m_session;
};

TEST_F(StartUpTest, MainWindowShowsMenuToolbarsAndVersion)
{
    // Both configurable instruments are off, so the checks below expect no Configuration command
    // anywhere.
    Settings("[General]\r\nN_TimesAnalysis=1\r\n[Instruments]\r\nusing_orx_vk=0\r\nusing_ulm4_vk=0\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Trov 1.01.00");
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_NE(theApp.GetMathEngine(), nullptr);

    // Neither configurable instrument: no Configuration button, and none in the File menu.
    EXPECT_EQ(frame->m_wndToolBar.GetCount(), 1);
    EXPECT_TRUE(frame->m_wndToolBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndTimePlotBar.IsWindowVisible());
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuItemCount(), 6u);
    // WM_INITMENU lets the frame adjust the menu before it shows, as on a real open. The scan
    // afterwards sees the menu a user would see.
    frame->SendMessage(WM_INITMENU, reinterpret_cast<WPARAM>(menu->GetSafeHmenu()));
    CMenu* file = menu->GetSubMenu(0);
    for (UINT i = 0; i < file->GetMenuItemCount(); ++i)
        EXPECT_NE(file->GetMenuItemID(static_cast<int>(i)), static_cast<UINT>(ID_CONFIGURATION));

    // The time-plot bar is hidden at start and only appears on request. It then docks in the same
    // row as the main toolbar, while the run manager's bar stays hidden.
    frame->ShowTimePlotBar();
    m_session.Pump();
    EXPECT_TRUE(frame->m_wndTimePlotBar.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndRunManagerBar.IsWindowVisible());
    CRect plot, main;
    frame->m_wndTimePlotBar.GetWindowRect(&plot);
    frame->m_wndToolBar.GetWindowRect(&main);
    EXPECT_EQ(plot.top, main.top);  // docked in the main toolbar's row

    // The frame answers the size query with its minimum tracking size of 650 × 480.
    MINMAXINFO limits{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 650);
    EXPECT_EQ(limits.ptMinTrackSize.y, 480);
    trov::test::SavePngWhenAsked(m_session, frame->GetSafeHwnd(), "trov_main_window");
}

TEST_F(StartUpTest, CommandLineSizesTheWindowOrKeepsItMaximised)
{
    // An argument with a width and height in its numeric form sizes the window at the screen's
    // corner. One whose parts are not numbers leaves it maximised.
    struct Case {
        const char* argument;
        bool sized;
    } cases[] = {{"QORmanuali_800_600", true}, {"QORmanuali_wide_tall", false}};
    for (const Case& c : cases) {
        Settings("[General]\r\nN_TimesAnalysis=1\r\n");
        // The arguments are read by InitInstance. The fixture's destructor clears them again.
        theApp.SetCommandLineArguments({c.argument});
        ASSERT_TRUE(theApp.InitInstance()) << c.argument;
        m_session.Pump();
        CRect rect;
        Frame()->GetWindowRect(&rect);
        if (c.sized) {
            EXPECT_EQ(rect.left, 0);
            EXPECT_EQ(rect.top, 0);
            EXPECT_EQ(rect.Width(), 800);
            EXPECT_EQ(rect.Height(), 600);
        } else {
            EXPECT_TRUE(Frame()->IsZoomed()) << c.argument;
        }
        // Each case ends its program, so the next InitInstance builds the frame anew.
        EndProgram();
    }
}

TEST_F(StartUpTest, FirstRunAsksPreferencesBeforeTheWindowAndExitCounts)
{
    // With no settings file written, this start is a first run. The callback records whether the
    // main frame was already visible while Preferences was open.
    bool frameShownDuringPreferences = true;
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [&](platform::ui::DialogDriver&) {
        frameShownDuringPreferences = theApp.m_pMainWnd && theApp.m_pMainWnd->IsWindowVisible();
    }).Answer(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_nFirstRun, 1);
    EXPECT_FALSE(frameShownDuringPreferences);
    // A first run asks for Preferences without the restart message a later change of vehicle would
    // bring.
    for (const auto& shown : m_session.Shown())
        EXPECT_EQ(shown.text.find("restarted"), std::string::npos);
    EndProgram();
    EXPECT_EQ(TimesAnalysis(), 1);

    // At 32000 the count is not raised on exit, unlike the first run's count, which ended at 1.
    Settings("[General]\r\nN_TimesAnalysis=32000\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_nFirstRun, 0);
    EndProgram();
    EXPECT_EQ(TimesAnalysis(), 32000);
}

// A crash report left by a fault writes the settings file at start: the first run is known before.
TEST_F(StartUpTest, ALeftoverCrashReportDoesNotHideTheFirstRun)
{
    // A leftover crash report makes the start write the settings file. The first run must still be
    // recognised from the state before that write.
    m_home.Folder().WriteFile("000000_Error.loe", "report");
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [](platform::ui::DialogDriver&) {}).Answer(IDOK);
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_nFirstRun, 1);
    // The crash report is counted in the settings the start wrote.
    EXPECT_EQ(GetPrivateProfileInt("Bug_Trace", "ErrorNumber", -1, (m_home / "TrovMain.ini").c_str()), 1u);
}

// Saves cut short by a kill leave their temporaries: the start removes those of our own form in
// the program home and its folders, and nothing else; beside the run files elsewhere they wait for
// their own file's next save.
TEST_F(StartUpTest, TheStartSweepsTheTemporariesOfSavesCutShort)
{
    // This folder stands outside the home but is named as the default track folder, so run files
    // may sit in it.
    trov::test::TempFolder runs;
    Settings("[General]\r\nN_TimesAnalysis=3\r\nDefault Track Folder=" + runs.Path() + "\r\n");
    std::filesystem::create_directories(m_home / "DATA/Track");
    std::filesystem::create_directories(m_home / "UserSettings");
    // Swept names are hidden, end in ".trov-tmp-" plus six characters, and lie in the home or a
    // folder under it.
    const char* swept[] = {".TrovMain.ini.trov-tmp-Ab12Cd", "DATA/Track/.run.drk.trov-tmp-x9Y8z7",
                           "UserSettings/.Generic.ini.trov-tmp-000aaa"};
    for (const char* name : swept)
        m_home.Folder().WriteFile(name, "partial");
    // Each kept name misses part of that form: no leading dot, no marker, or a marker of another
    // shape.
    const char* kept[] = {"QOR_AnalysisDrk.bak", "DATA/Track/run.bak", "DATA/.hidden", "DATA/.run.drk.12345",
                          "DATA/run.drk.ABCDEF", "DATA/Track/.run.drk.x9Y8z7", "DATA/.notes.draft1"};
    for (const char* name : kept)
        m_home.Folder().WriteFile(name, "user's");
    // A temporary of the right form beside run files outside the home stays. It is left for that
    // file's next save to deal with.
    runs.WriteFile(".run.drk.trov-tmp-QwErTy", "partial");
    // Of our form but no file of ours: a link, to a file or to a folder of the racer's outside the
    // home (not followed), and a folder.
    runs.WriteFile("race.drk", "the racer's race");
    // Names of the swept form that are symlinks, and a symlinked folder, are left alone, and
    // neither they nor what they point at are followed.
    const char* links[] = {"DATA/.race.drk.trov-tmp-Lk1Lk1", "DATA/Linked", "DATA/.Linked.trov-tmp-Lk2Lk2"};
    std::filesystem::create_symlink(runs / "race.drk", m_home / links[0]);
    std::filesystem::create_directory_symlink(runs.Path(), m_home / links[1]);
    std::filesystem::create_directory_symlink(runs.Path(), m_home / links[2]);
    // A folder with a temporary's name is not a file of a save, so it stays.
    std::filesystem::create_directories(m_home / "DATA/.Track.trov-tmp-Fo1Fo1");
    // The sweep happens during the start, before it returns.
    ASSERT_TRUE(theApp.InitInstance());
    for (const char* name : swept)
        EXPECT_FALSE(m_home.Folder().Exists(name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(m_home.Folder().Exists(name)) << name;
    for (const char* name : links)
        EXPECT_TRUE(std::filesystem::is_symlink(m_home / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(m_home / "DATA/.Track.trov-tmp-Fo1Fo1"));
    EXPECT_TRUE(runs.Exists(".run.drk.trov-tmp-QwErTy"));
    EXPECT_EQ(runs.ReadFile("race.drk"), "the racer's race");
}

// What stopped saves and imports left where that sweep does not look, as the home's records name
// it: a save's temporary beside a file elsewhere, and copies of a stick's files in DATA. The start
// removes each that is still the file made and did not become a test, with the backup and the
// folder its import made; a copy that became a test stays, and each record goes.
TEST_F(StartUpTest, TheStartRemovesWhatStoppedSavesAndImportsLeftAsTheHomeRecordsIt)
{
    using namespace platform::core;
    trov::test::TempFolder runs;
    Settings("[General]\r\nN_TimesAnalysis=3\r\n");
    // Writes the file, then takes its device and inode with lstat, which does not follow links.
    // These are given to the identify call, so the record carries the identity of the very file
    // made.
    const auto made = [](const std::string& path, const std::string& bytes, auto identify) {
        std::ofstream(path, std::ios::binary) << bytes;
        struct stat status;
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        identify(path, status.st_dev, status.st_ino);
    };
    const std::string temporary = runs / ".run.drk.trov-tmp-Ab12Cd";
    ASSERT_EQ(RecordTemporary(temporary), PendingRecord::RECORDED);
    made(temporary, "cut short", IdentifyTemporary);
    runs.WriteFile(".run.drk.trov-tmp-QwErTy", "the user's");

    const std::string bytes(trov::test::AsText(trov::test::BuildRunFile(trov::test::SampleRunFile(600))));
    const std::string catalogued = m_home / "DATA/kept.drk", folder = m_home / "DATA/000001";
    std::filesystem::create_directories(folder);
    for (const std::string& copy : {catalogued, folder + "/run.drk"}) {
        // The backup is the copy's name with "drk" replaced by "bak": ".../000001/run.drk" gives
        // ".../000001/run.bak". Only the folder copy names its import folder. The catalogued copy
        // passes an empty folder.
        ASSERT_EQ(RecordImportCopy(copy, copy.substr(0, copy.size() - 3) + "bak", copy == catalogued ? "" : folder),
                  PendingRecord::RECORDED);
        made(copy, bytes, IdentifyImportCopy);
    }
    // The folder copy's backup exists with the same bytes, so its removal along with the copy and
    // folder can be seen.
    m_home.Folder().WriteFile("DATA/000001/run.bak", bytes);
    // Cataloguing kept.drk as test 'Kept' makes that copy one that became a test, so it must stay.
    trov::test::SqliteClientQuery(m_home / "DATABASE/DrkTest_DB_200run.db",
                                  "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES (1, 'Kept', 'kept.drk', '" +
                                      m_home.Path() + "/DATA/');");

    // The records are acted on during the start. Afterwards the recorded temporary and the import
    // folder are gone, the unrecorded temporary and the catalogued copy stay, and the records
    // folder is empty.
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_FALSE(runs.Exists(".run.drk.trov-tmp-Ab12Cd"));
    EXPECT_EQ(runs.ReadFile(".run.drk.trov-tmp-QwErTy"), "the user's");
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(m_home.Folder().Exists("DATA/kept.drk")); // the run manager has since written its run texts
    EXPECT_TRUE(std::filesystem::is_empty(m_home / ".trov-pending"));
}

// Records that name the racer's files, as a damaged or foreign record may: the start acts on none
// of them and returns, also when a record is a named pipe.
TEST_F(StartUpTest, TheStartActsOnNoRacersFileWhateverARecordNames)
{
    using namespace platform::core;
    trov::test::TempFolder runs;
    Settings("[General]\r\nN_TimesAnalysis=3\r\n");
    std::filesystem::create_directories(m_home / "DATA/Demo");
    const std::map<std::string, std::string> racers = {
        {runs / "Final.drk", "the racer's final"},
        {runs / "race.drk", "the racer's race"},
        {m_home / "DATA/Demo/run.drk", "the racer's run"},
        {m_home / "DATA/Demo/run.bak", "the racer's run"},
        {m_home / "DATA/Demo/day.bak", "the racer's day"},
    };
    for (const auto& [path, bytes] : racers)
        std::ofstream(path, std::ios::binary) << bytes;
    // Each record: the copy it names, its backup, and the file whose identity it carries.
    std::string climbing = m_home / "DATA/";
    // Thirty-two "../" steps climb far above the data folder. Appending the racer's absolute path
    // without its leading slash points the copy at that file.
    for (int i = 0; i < 32; ++i)
        climbing += "../";
    const struct {
        const char* what;
        std::string copy, backup, identity;
    } records[] = {
        {"a copy gone, a backup elsewhere", m_home / "DATA/000001/run.drk", runs / "Final.drk", runs / "Final.drk"},
        {"a copy gone, a backup of the open's form", m_home / "DATA/Demo/day.drk", m_home / "DATA/Demo/day.bak",
         m_home / "DATA/Demo/day.bak"},
        {"a copy that climbs out of the data folder", climbing + (runs / "race.drk").substr(1), "", runs / "race.drk"},
        {"a catalogued run file spelt otherwise", m_home / "DATA/Demo/./run.drk", m_home / "DATA/Demo/./run.bak",
         m_home / "DATA/Demo/run.drk"},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.what);
        // Each record is made through the program's own recording calls. Only the identity it
        // carries is taken from a racer's file, through stat, which follows links.
        ASSERT_EQ(RecordImportCopy(r.copy, r.backup, ""), PendingRecord::RECORDED);
        struct stat status;
        ASSERT_EQ(stat(r.identity.c_str(), &status), 0);
        IdentifyImportCopy(r.copy, status.st_dev, status.st_ino);
    }
    trov::test::SqliteClientQuery(m_home / "DATABASE/DrkTest_DB_200run.db",
                                  "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES (1, 'Demo', 'run.drk', '" +
                                      m_home.Path() + "/DATA/Demo/');");
    // FIFOs named as records would be. Reading one blocks until a writer appears.
    const std::vector<std::string> pipes = {m_home / ".trov-pending/import-copy-0123456789abcdef",
                                            m_home / ".trov-pending/temporary-0123456789abcdef",
                                            m_home / ".trov-pending/made-file-0123456789abcdef"};
    for (const std::string& pipe : pipes)
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << pipe;

    // A start that waits on a pipe is let go after a while, and fails.
    std::atomic<bool> returned = false, blocked = false;
    // Waits up to 200 × 50 ms, 10 seconds, for the start to return. After that it keeps trying to
    // open each pipe for writing without blocking. Such an open succeeds only while a reader holds
    // the pipe open, so success means the start is stuck reading it. The open also lets that read
    // go on.
    std::thread watchdog([&] {
        for (int tick = 0; tick < 200 && !returned; ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!returned) {
            for (const std::string& pipe : pipes)
                if (const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                    blocked = true;
                    close(fd);
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const BOOL started = theApp.InitInstance();
    returned = true;
    watchdog.join();
    ASSERT_TRUE(started);
    // The start returned by itself, without the watchdog ever finding a reader blocked on a pipe.
    EXPECT_FALSE(blocked);
    for (const auto& [path, bytes] : racers) {
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes) << path;
    }
    // The records go; the pipes, which are none, stay.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_home / ".trov-pending"))
        left.push_back(entry.path().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = pipes;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

TEST_F(StartUpTest, DatabaseThatCannotOpenEndsStartUpWithItsText)
{
    // Each case puts text that is no database where one database file is expected. The start shows
    // the message beginning with that text and fails.
    struct Case {
        const char* file;
        const char* message;
        bool sensorOpened;
    } cases[] = {
        {"DATABASE/DrkTest_DB_200run.db", "ERROR opening QOR Test Database '", false},
        {"DATABASE/Configs_20800QOR.db", "ERROR opening QOR Sensor Database '", false},
    };
    // Each case has its own fresh home, so the broken file of one case does not affect the next.
    for (const Case& c : cases) {
        trov::test::TempProgramHome home;
        home.Folder().WriteFile("TrovMain.ini", "[General]\r\nN_TimesAnalysis=1\r\n");
        home.Folder().WriteFile(c.file, "this is no database");
        m_session.Script().ExpectMessageBox(c.message).Answer(IDOK);
        // The start fails before any main window is made, and the sensor database is not left
        // open.
        EXPECT_FALSE(theApp.InitInstance()) << c.file;
        EXPECT_EQ(theApp.GetSensorDatabase() != nullptr, c.sensorOpened) << c.file;
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        // ExitInstance is called directly because no message loop ran.
        theApp.ExitInstance();
    }
}

TEST_F(StartUpTest, FrameCommandsReachTheDesktopOrSayWhyNot)
{
    Settings("[General]\r\nN_TimesAnalysis=1\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    const std::string manual = m_home / "HELP/KV-770_1_eng.pdf";
    const std::string contact = m_home / "CONTACT_US/contact_us.htm";
    ASSERT_TRUE(std::ifstream(manual).good()) << "the home setup installs the user guide";
    // A program of the home that logs its start.
    const std::string started = m_home / "started.log";
    auto installProgram = [&](const char* name) {
        std::string path = m_home / name;
        std::ofstream(path) << "#!/bin/sh\necho " << name << " >> '" << started << "'\n";
        chmod(path.c_str(), 0755);
    };

    // Each case runs one frame command with a given default handler recorded, and expects either a
    // launched call, a message, or neither.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* handler;        // the desktop's default handler; "" for none
        std::string launched;       // the desktop tool's logged call; "" for none
        const char* message;        // part of the message shown; nullptr for none
        int answer;
    } cases[] = {
        {"download without its program", [&] { frame->SendMessage(WM_COMMAND, ID_DOWNLOAD); }, "viewer.desktop", "",
         "Cannot find file Download.exe", IDOK},
        {"configuration without its program", [&] { frame->SendMessage(WM_COMMAND, ID_CONFIGURATION); },
         "viewer.desktop", "", "Cannot find file Skirra.exe", IDOK},
        {"contact page", [&] { frame->SendMessage(WM_COMMAND, ID_CONTACT_US); }, "viewer.desktop",
         "xdg-open|" + contact, nullptr, 0},
        {"contact page without a browser", [&] { frame->SendMessage(WM_COMMAND, ID_CONTACT_US); }, "", "",
         "unable to locate your default internet browser.\nPlease open file '", IDOK},
        {"logo click", [&] { frame->SendMessage(WM_ON_LOGO_CLICK); }, "viewer.desktop",
         std::string("xdg-open|") + MAKER_WEB_SITE, nullptr, 0},
        {"logo click without a browser", [&] { frame->SendMessage(WM_ON_LOGO_CLICK); }, "", "",
         "Please visit website 'www.trov.example'", IDOK},
        {"manual", [&] { frame->SendMessage(WM_COMMAND, ID_HELP_MANUAL); }, "viewer.desktop", "xdg-open|" + manual,
         nullptr, 0},
        {"manual without a reader", [&] { frame->SendMessage(WM_COMMAND, ID_HELP_MANUAL); }, "", "",
         "unable to find a PDF reader", IDNO},
    };
    for (const Case& c : cases) {
        // The launcher records the desktop-tool calls made while it lives. An empty handler means
        // no default handler is present.
        RecordingLauncher launcher(c.handler);
        size_t shownBefore = m_session.Shown().size();
        if (c.message)
            m_session.Script().ExpectMessageBox(c.message).Answer(c.answer);
        c.act();
        m_session.Pump();
        EXPECT_EQ(m_session.Shown().size(), shownBefore + (c.message ? 1 : 0)) << c.what;
        // When no call is expected, any recorded call is shown in the failure, so the wrong launch
        // is named.
        std::vector<std::string> calls = launcher.Calls(c.launched.empty() ? 0 : 1);
        if (c.launched.empty())
            EXPECT_TRUE(calls.empty()) << c.what << ": " << (calls.empty() ? "" : calls[0]);
        else
            EXPECT_EQ(calls, std::vector<std::string>{c.launched}) << c.what;
    }

    // The programs of the home start when they are there.
    installProgram("Download.exe");
    // Download.exe now exists in the home as a shell script that appends its name to started.log.
    frame->SendMessage(WM_COMMAND, ID_DOWNLOAD);
    std::string line;
    // Polls up to 500 × 10 ms, 5 seconds, because the script runs on its own and the log only
    // fills once it has run.
    for (int i = 0; i < 500 && line.empty(); ++i) {
        std::ifstream(started) >> line;
        usleep(10000);
    }
    EXPECT_EQ(line, "Download.exe");

    // Without a manual, the manuals finder is offered.
    std::remove(manual.c_str());
    // With the manual removed, the Help command offers the finder. Answering yes opens the Find
    // manuals dialog, which is closed with OK.
    m_session.Script().ExpectMessageBox("No QOR help files are installed, would you like to install manuals now?")
        .Answer(IDYES);
    m_session.Script().ExpectDialog(IDD_FIND_MANUALS, [](platform::ui::DialogDriver& d) { d.Ok(); });
    frame->SendMessage(WM_COMMAND, ID_HELP_MANUAL);
}

// File > Printer setup is enabled and runs the print-setup dialog; the run manager's tab reads
// "Run manager", the title its frame gives itself.
TEST_F(StartUpTest, PrinterSetupRunsAndTheRunManagerKeepsItsTitle)
{
    Settings("[General]\r\nN_TimesAnalysis=1\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    // WM_INITMENUPOPUP lets the frame's update handlers set each item's state, as when the File
    // menu drops down.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), 0);
    EXPECT_EQ(file->GetMenuState(ID_FILE_PRINT_SETUP, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
    m_session.Script().ExpectPrintDialog().Answer(IDOK);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    m_session.Pump();
    ASSERT_FALSE(m_session.Shown().empty());
    EXPECT_EQ(m_session.Shown().back().caption, "Print Setup");

    CString title;
    frame->MDIGetActive()->GetWindowText(title);
    EXPECT_EQ(title, "Run manager");
}

TEST_F(StartUpTest, DropDownButtonsOpenTheirMenuAndCloseWaitsForThePreview)
{
    Settings("[General]\r\nN_TimesAnalysis=1\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    CMainFrame* frame = Frame();
    struct Case {
        CToolBar* bar;
        UINT button;
        const char* firstItem;
        size_t items;
    } cases[] = {
        {&frame->m_wndTimePlotBar, ID_ZOOM_IN, "2 seconds window", 7},
        {&frame->m_wndTimePlotBar, ID_CHANGE_GRAPH_TYPE, "Overlapped", 3},
        {&frame->m_wndTimePlotBar, ID_CHANGE_PLOT_TYPE, "Time", 5},  // and a separator
        {&frame->m_wndRunManagerBar, ID_HIDE_UNHIDE_RUN, "Show Hidden Runs", 1},
    };
    // Each case queues a popup menu answered with its first item. It then sends the drop-down
    // notification a toolbar sends when its arrow is clicked. The shown menu's items are checked
    // afterwards.
    for (const Case& c : cases) {
        m_session.Script().ExpectPopupMenu().Answer(0);
        NMTOOLBAR notice{};
        notice.hdr.hwndFrom = c.bar->GetSafeHwnd();
        notice.hdr.idFrom = AFX_IDW_TOOLBAR;
        notice.hdr.code = TBN_DROPDOWN;
        notice.iItem = static_cast<int>(c.button);
        frame->SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&notice));
        ASSERT_FALSE(m_session.Shown().empty());
        const std::vector<std::string>& items = m_session.Shown().back().buttons;
        ASSERT_FALSE(items.empty()) << c.firstItem;
        EXPECT_EQ(items.front(), c.firstItem);
        EXPECT_EQ(items.size(), c.items) << c.firstItem;
    }

    CVelloranDoc* doc = frame->GetDocument();
    ASSERT_NE(doc, nullptr);
    // While a preview is counted, closing is refused with a message and the frame stays.
    doc->m_nPrintPreviewCount = 1;
    m_session.Script().ExpectMessageBox("It's impossible to close the application while a view is print previewing.")
        .Answer(IDOK);
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    // The count is set back so that the fixture's ending can close the frame.
    doc->m_nPrintPreviewCount = 0;
}

TEST_F(StartUpTest, PreferencesWriteTheSettingsAndSayWhenARestartIsNeeded)
{
    // Each case changes one thing in Preferences and checks the settings written, whether a
    // restart was asked for, and what the running program took from it.
    struct Case {
        const char* what;
        std::function<void(platform::ui::DialogDriver&)> change;
        bool ok;
        bool restartMessage;
        const char* length;   // [Run] Length written, nullptr: untouched
        const char* vehicle;  // [Vehicle] Type written
        const char* orx;      // [Instruments] using_orx_vk written
        bool metric;
    } cases[] = {
        {"vehicle type", [](auto& d) { d.Click(IDC_VEHICLE_FULL_SCALE); }, true, true, "0", "1", "1", false},
        {"an instrument", [](auto& d) { d.Click(IDC_INSTRUMENT_ORX); }, true, true, "0", "0", "0", false},
        {"race length only", [](auto& d) { d.Click(IDC_RUN_LENGTH_150M); }, true, false, "4", "0", "1", true},
        {"team only", [](auto& d) { d.SetText(IDC_TEAM_NAME, "Blue Team"); }, true, false, "0", "0", "1", false},
        {"cancelled", [](auto& d) { d.Click(IDC_VEHICLE_SCOOTER); }, false, false, nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // Each case starts again from a count of 5, so the start asks for no first-run
        // Preferences.
        Settings("[General]\r\nN_TimesAnalysis=5\r\n");
        ASSERT_TRUE(theApp.InitInstance()) << c.what;
        m_session.Pump();
        m_session.Script().ExpectDialog(IDD_PREFERENCES, [&](platform::ui::DialogDriver& d) {
            c.change(d);
            if (c.ok)
                d.Ok();
            else
                d.Cancel();
        });
        // Only a change of vehicle type or of instruments brings the restart box. It is answered
        // after the dialog closes.
        if (c.restartMessage)
            m_session.Script().ExpectMessageBox("New vehicle settings will not be available until the software is restarted.")
                .Answer(IDOK);
        size_t shownBefore = m_session.Shown().size();
        Frame()->SendMessage(WM_COMMAND, ID_PREFERENCES);
        // One shown item is the dialog itself. A restart box adds a second.
        EXPECT_EQ(m_session.Shown().size(), shownBefore + (c.restartMessage ? 2 : 1)) << c.what;
        std::string ini = (m_home / "TrovMain.ini");
        auto read = [&](const char* section, const char* key) {
            char value[64] = {};
            GetPrivateProfileString(section, key, "missing", value, sizeof value, ini.c_str());
            return std::string(value);
        };
        EXPECT_EQ(read("Run", "Length"), c.length ? c.length : "missing") << c.what;
        EXPECT_EQ(read("Vehicle", "Type"), c.vehicle ? c.vehicle : "missing") << c.what;
        EXPECT_EQ(read("Instruments", "using_orx_vk"), c.orx ? c.orx : "missing") << c.what;
        if (c.ok) {
            // An OK writes the team name. Unless the case set one, the default prompt text is
            // written.
            EXPECT_EQ(read("TeamName", "Name"), std::string(c.what) == "team only" ? "Blue Team"
                                                   : "To insert your name here use menu File->preferences.")
                << c.what;
        }
        // The run length and unit system take effect at once. The vehicle type stays 0 until the
        // next start.
        EXPECT_EQ(theApp.GetRaceLengthType(), c.length ? std::atoi(c.length) : 0) << c.what;
        EXPECT_EQ(theApp.m_unitSystem.m_imperial, c.metric ? 0 : 1) << c.what;
        EXPECT_EQ(theApp.GetVehicleType(), 0) << c.what << ": the program keeps its type until the next start";
        EndProgram();
    }
}

// Before the restart, Preferences start from the type the first OK chose, not from this session's
// type: a second OK that only renames the team keeps that choice, and asks for no restart again.
TEST_F(StartUpTest, ASecondPreferencesOkKeepsTheVehicleTypeTheFirstChose)
{
    // The session runs type 3. The first OK chooses full scale, written as 1, and asks for a
    // restart.
    Settings("[General]\r\nN_TimesAnalysis=5\r\n[Vehicle]\r\nType=3\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    // The dialog is queued before the command that opens it, and the restart box after it, in the
    // order they appear.
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [](platform::ui::DialogDriver& d) {
        d.Click(IDC_VEHICLE_FULL_SCALE);
        d.Ok();
    });
    m_session.Script().ExpectMessageBox("New vehicle settings will not be available until the software is restarted.")
        .Answer(IDOK);
    Frame()->SendMessage(WM_COMMAND, ID_PREFERENCES);

    int shownFullScale = -1, shownScooter = -1;
    // The second dialog is seeded from the type the first OK wrote, not from the session's type 3.
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [&](platform::ui::DialogDriver& d) {
        shownFullScale = d.Check(IDC_VEHICLE_FULL_SCALE);
        shownScooter = d.Check(IDC_VEHICLE_SCOOTER);
        trov::test::SavePngWhenAsked(m_session, d.Window(), "trov_preferences_second");
        d.SetText(IDC_TEAM_NAME, "Blue Team");
        d.Ok();
    });
    const size_t shownBefore = m_session.Shown().size();
    Frame()->SendMessage(WM_COMMAND, ID_PREFERENCES);
    EXPECT_EQ(m_session.Shown().size(), shownBefore + 1); // the dialog, no restart box
    EXPECT_EQ(shownFullScale, BST_CHECKED);
    EXPECT_EQ(shownScooter, BST_UNCHECKED);
    const std::string ini = m_home / "TrovMain.ini";
    EXPECT_EQ(GetPrivateProfileInt("Vehicle", "Type", -1, ini.c_str()), 1u);
    char name[64] = {};
    GetPrivateProfileString("TeamName", "Name", "", name, sizeof name, ini.c_str());
    EXPECT_STREQ(name, "Blue Team");
    EXPECT_EQ(theApp.GetVehicleType(), 3) << "the program keeps its type until the next start";

    // Going back to the type this session runs needs no restart.
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [](platform::ui::DialogDriver& d) {
        d.Click(IDC_VEHICLE_SCOOTER);
        d.Ok();
    });
    const size_t shownBeforeThird = m_session.Shown().size();
    Frame()->SendMessage(WM_COMMAND, ID_PREFERENCES);
    EXPECT_EQ(m_session.Shown().size(), shownBeforeThird + 1); // the dialog, no restart box
    // Choosing scooter writes type 3 again. That is the session's own type, so no restart is asked
    // for.
    EXPECT_EQ(GetPrivateProfileInt("Vehicle", "Type", -1, ini.c_str()), 3u);
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// What stops a file handed over at activation is told, never dropped: a test database that cannot
// be read gives its open's message, the list stays, and the next activation opens the file.
TEST_F(StartUpTest, AHandOverStoppedByTheTestDatabaseIsToldAndOpensAtTheNextActivation)
{
    Settings("[General]\r\nN_TimesAnalysis=1\r\n");
    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    const std::string data = m_home / "DATA/", database = m_home / "DATABASE/DrkTest_DB_200run.db";
    std::filesystem::create_directories(data);
    m_home.Folder().WriteFile("DATA/handed.drk", trov::test::AsText(trov::test::BuildRunFile(trov::test::TestRunFile({{}}))));
    // The test table is renamed away, so the test database's open fails with no such table.
    trov::test::SqliteClientQuery(database, "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) "
                                            "VALUES (1, 'Test', 'handed.drk', '" + data + "');"
                                            "ALTER TABLE TAB_PROVE RENAME TO TAB_PROVE_AWAY;");
    // The hand-over list names one run file, by folder and name.
    m_home.Folder().WriteFile("FileToOpen.kjs", "[GENERAL]\r\nNFILES=1\r\nPATH_0001=" + data + "\r\nNAME_0001=handed.drk\r\n");

    // The message carries the database's name, its folder, the return code and the error text.
    m_session.Script()
        .ExpectMessageBox("ERROR opening QOR Test Database 'DrkTest_DB_200run.db'\nin folder '" + m_home.Path() +
                          "/DATABASE'.\n\nReturn code: -1\nno such table: TAB_PROVE")
        .Answer(IDOK);
    // Activation reads the hand-over list. The failed open is told, but the list is kept and
    // nothing is loaded.
    m_session.ActivateApp(true);
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_TRUE(m_home.Folder().Exists("FileToOpen.kjs"));
    EXPECT_EQ(frame->GetDocument()->GetLoadedFileCount(), 0);

    // With the table back, a new activation must follow a deactivation before the list is read
    // again. The file then loads and the list is removed.
    trov::test::SqliteClientQuery(database, "ALTER TABLE TAB_PROVE_AWAY RENAME TO TAB_PROVE;");
    m_session.ActivateApp(false);
    m_session.ActivateApp(true);
    EXPECT_EQ(frame->GetDocument()->GetLoadedFileCount(), 1);
    EXPECT_FALSE(m_home.Folder().Exists("FileToOpen.kjs"));
    // Only the one error message was shown in the whole test.
    EXPECT_EQ(m_session.Shown().size(), 1u);
}

// The team information is multi-line: its lines stay one setting, read back whole at the next
// start, and lines in it that look like settings change none.
TEST_F(StartUpTest, MultiLineTeamInformationStaysOneSetting)
{
    // The text contains a section header and a key, and after OK it must stay one value.
    const char* info = "Blue Team\r\n[General]\r\nN_TimesAnalysis=999\r\n";
    m_session.Script().ExpectDialog(IDD_PREFERENCES, [&](platform::ui::DialogDriver& d) {
        d.SetText(IDC_TEAM_INFO, info);
        d.Ok();
    });
    ASSERT_TRUE(theApp.InitInstance());  // the first start asks the preferences
    EndProgram();
    // The count is 1, the first run's own count, not the 999 written inside the team text.
    EXPECT_EQ(TimesAnalysis(), 1);

    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    CString read;
    theApp.ReadTeamInfo(read);
    EXPECT_EQ(read, info);
}

// Settings saved by an editor with CR line ends are the racer's settings, not a first start's.
TEST_F(StartUpTest, SettingsWithCarriageReturnLineEndsKeepCounting)
{
    // The team's name as a Windows editor stores it: Windows-1252 bytes.
    Settings("[General]\rN_TimesAnalysis=7\r[Run]\rLength=2\r[TeamName]\rName=\xC9quipe Bl\xF6 \x96 31\xB0\r");
    // Lines end in CR alone. The file still reads as settings, so the count 7, the length 2 and
    // the name are found.
    ASSERT_TRUE(theApp.InitInstance());
    m_session.Pump();
    EXPECT_TRUE(m_session.Shown().empty());  // the preferences of a first start are not asked
    CString team;
    theApp.ReadTeamName(team);
    // The Windows-1252 bytes are read as the characters they stand for in that code page.
    EXPECT_EQ(team, "\u00C9quipe Bl\u00F6 \u2013 31\u00B0");
    EndProgram();
    // The count goes from 7 to 8, as for any later start.
    EXPECT_EQ(TimesAnalysis(), 8);
    EXPECT_EQ(theApp.m_nRaceLengthType, 2);
    const std::string ini = m_home.Folder().ReadFile("TrovMain.ini");
    // Rewriting the file keeps one [General] section rather than adding a second one.
    EXPECT_EQ(ini.find("[General]"), ini.rfind("[General]")) << ini;
    // The name is written back as the same Windows-1252 bytes, now between CRLF line ends.
    EXPECT_NE(ini.find("\r\nName=\xC9quipe Bl\xF6 \x96 31\xB0\r\n"), std::string::npos) << ini;
}

} // namespace
