// The run grid's operations on whole run files: import, export, removal and e-mail, on real files,
// a real test database and the drive types of a scripted mount table.

#include "tests/testdb/ui/RunGridFixture.h"

#include "app/CQORGestioneUtility.h"
#include "app/ProgramHomeSetup.h"
#include "platform/core/DriveType.h"
#include "platform/core/FileCalls.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PendingFiles.h"
#include "platform/db/CDatabase.h"
#include "platform/ui/FolderBrowser.h"
#include "runfile/CDRK.h"
#include "runfile/StoredText.h"
#include "tests/platform/shell/RecordingLauncher.h"
#include "tests/support/FatImageMount.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDbBuilder.h"
#include "tests/testdb/ui/CatalogueLock.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

namespace {

using namespace trov::test;
namespace fs = std::filesystem;

// The mount table the drive types are read from: the home's "USB" and "USB2" folders are a
// removable stick, "CD" a CD-ROM, everything else the root disk.
std::string g_mounts;
std::string Mounts()
{
    return g_mounts;
}

class RunFiles : public RunGridTest
{
protected:
    RunFiles()
    {
        g_mounts = "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n";
        for (const char* stick : {"USB", "USB2"})
            g_mounts += "2 1 8:17 / " + (m_home / stick) + " rw - vfat /dev/sdb1 rw\n";
        g_mounts += "3 1 11:0 / " + (m_home / "CD") + " ro - iso9660 /dev/sr0 ro\n";
        platform::core::SetMountTableSource(Mounts, [](const std::string& device) { return device == "8:17"; });
        // As the program does at start: the folder browser is the window layer's dialog.
        trov::app::SetFolderBrowser(&platform::ui::BrowseForFolderDialog);
        for (const char* folder : {"FIXED", "USB", "USB2", "CD", "OUT", "A", "B", "M", "R", "C", "x.drk", "x.bak"})
            fs::create_directories(m_home / folder);
    }
    ~RunFiles() override
    {
        platform::core::SetMountTableSource(nullptr, nullptr);
        trov::app::SetFolderBrowser(nullptr);
    }

    std::string Write(const std::string& name, const std::string& testName = "From logger")
    {
        m_home.Folder().WriteFile(name, AsText(BuildRunFile(TestRunFile({{.id = 1}}, testName))));
        return m_home / name;
    }
    // Answers the properties dialog with a test name.
    void ExpectProperties(const std::string& name)
    {
        m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [name](platform::ui::DialogDriver& d) {
            d.SetText(IDC_TEST_NAME, name);
            d.Ok();
        });
    }
    // The file dialog comes first: call this before the expectations of the files.
    void ChooseFiles(const std::vector<std::string>& paths) { m_session.Script().ExpectFileDialog().Choose(paths); }
    void Import() { m_grid->ImportRunFiles(); }
    // Everything under the data folder, sorted, with its size.
    std::vector<std::string> DataFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_home / "DATA"))
            files.push_back(entry.path().string() +
                            (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : std::string("/")));
        std::sort(files.begin(), files.end());
        return files;
    }
    // The script's failures, joined; empty when every modal loop was answered as expected.
    std::string Failures()
    {
        std::string text;
        for (const std::string& failure : m_session.Script().TakeFailures())
            text += failure + "\n";
        return text;
    }
};

TEST_F(RunFiles, ImportInsertsTheTestThenWritesItsTextsIntoTheFile)
{
    const std::string path = Write("FIXED/day.drk");
    ChooseFiles({path});
    ExpectProperties("Sunday");
    Import();
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT NOME_PROVA, PATH_FILE, NOME_FILE, IS_IMPORTATO, CODICE_TIPOPROVA, NUMERO_GIRI_PROVA FROM "
                  "TAB_PROVE"),
              "Sunday|" + (m_home / "FIXED/") + "|day.drk|1|0|1");
    // The file's driver went into its name table.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PILOTI WHERE NOME_PILOTA = 'Driver'"), "1");
    CDRK file(nullptr, nullptr, 8);
    int result = 0;
    ASSERT_TRUE(file.OpenRunFile(path.c_str(), 0, 0, 0, &result, 4, 0, 0));
    EXPECT_EQ(StoredTextToString(file.GetDescription().testName), "Sunday");
    EXPECT_EQ(StoredTextToString(file.GetDescription().driver), "Driver");
    CString folder;
    theApp.ReadDefaultTrackFolder(folder);
    EXPECT_EQ(folder, CString((m_home / "FIXED").c_str()));
    // The grid refilled and built the run rows from the file.
    EXPECT_EQ(m_grid->GetItemCount(), 1);

    ChooseFiles({path});
    m_session.Script().ExpectMessageBox("This test is already in the database.");
    Import();
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE"), "1");
}

TEST_F(RunFiles, RefusalsGoOnWithTheNextFile)
{
    const std::string quoted = Write("FIXED/o'neil.drk");
    // A file older than version 600 opens, but is not taken.
    m_home.Folder().WriteFile("FIXED/old.drk", AsText(BuildRunFile(SampleRunFile(550))));
    const std::string cancelled = Write("FIXED/cancelled.drk");
    const std::string good = Write("FIXED/good.drk");
    ChooseFiles({quoted, m_home / "FIXED/old.drk", cancelled, good});
    m_session.Script().ExpectMessageBox("can NOT use ' ' ' character.");
    m_session.Script().ExpectMessageBox("Impossible to open the file.");
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [](platform::ui::DialogDriver& d) { d.Cancel(); });
    ExpectProperties("Good");
    Import();
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT NOME_FILE FROM TAB_PROVE"), "good.drk");

    // Cancel in the file dialog still refills the grid.
    const int test = AddTest("Late", "/data/late.drk");
    AddRun(test, 1, "Late run");
    m_session.Script().ExpectFileDialog().Cancel();
    m_grid->ImportRunFiles();
    EXPECT_EQ(m_grid->GetItemCount(), 2);
}

// The first backups of the files opened where they lie: each holds its file as it came to its open
// (the second one is changed while the first is imported), and a file refused before its open gets
// none.
TEST_F(RunFiles, ImportedFilesKeepTheirFirstBackupsAsTheyCame)
{
    const std::string first = Write("FIXED/été 1.drk", "Première");
    const std::string second = Write("FIXED/été 2.drk", "Deuxième");
    const std::string quoted = Write("FIXED/o'neil.drk");
    const std::string known = Write("FIXED/known.drk");
    // With its run row, so that the refill does not open it to build one.
    AddRun(AddTest("Known", known.c_str()), 1, "Known run");
    const std::string firstBytes = m_home.Folder().ReadFile("FIXED/été 1.drk");
    const std::string secondBytes(AsText(BuildRunFile(TestRunFile({{.id = 1}}, "Changed meanwhile"))));
    ChooseFiles({first, quoted, known, second});
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [&](platform::ui::DialogDriver& d) {
        m_home.Folder().WriteFile("FIXED/été 2.drk", secondBytes);
        d.SetText(IDC_TEST_NAME, "Sunday");
        d.Ok();
    });
    m_session.Script().ExpectMessageBox("can NOT use ' ' ' character.");
    m_session.Script().ExpectMessageBox("This test is already in the database.");
    ExpectProperties("Monday");
    Import();
    EXPECT_EQ(Failures(), "");
    EXPECT_TRUE(m_home.Folder().ReadFile("FIXED/été 1.bak") == firstBytes);
    EXPECT_TRUE(m_home.Folder().ReadFile("FIXED/été 2.bak") == secondBytes);
    EXPECT_FALSE(m_home.Folder().ReadFile("FIXED/été 2.drk") == secondBytes); // it took its texts
    EXPECT_FALSE(fs::exists(m_home / "FIXED/o'neil.bak"));
    EXPECT_FALSE(fs::exists(m_home / "FIXED/known.bak"));
}

TEST_F(RunFiles, FilesOfARemovableDriveAreCopiedIntoNumberedDataFoldersOnce)
{
    const std::string first = Write("USB/run.drk");
    const std::string second = Write("USB2/run.drk", "Another day");
    for (const std::string& path : {first, second}) {
        ChooseFiles({path});
        ExpectProperties("Copied");
        Import();
    }
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT PATH_FILE || NOME_FILE FROM TAB_PROVE ORDER BY CODICE_PROVA"),
              (m_home / "DATA/run.drk") + "\n" + (m_home / "DATA/000001/run.drk"));
    // The copies took the texts; the sticks' files are as they were.
    EXPECT_TRUE(m_home.Folder().ReadFile("USB/run.drk") == AsText(BuildRunFile(TestRunFile({{.id = 1}}, "From logger"))));

    // The same stick files again: their copies are found, nothing is copied.
    const std::vector<std::string> before = DataFiles();
    for (const std::string& path : {first, second}) {
        ChooseFiles({path});
        m_session.Script().ExpectMessageBox("This test is already in the database.");
        Import();
    }
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(DataFiles(), before);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE"), "2");
}

TEST_F(RunFiles, ARemovableDriveImportThatIsRefusedCancelledOrFailsLeavesNoCopy)
{
    m_home.Folder().WriteFile("USB/old.drk", AsText(BuildRunFile(SampleRunFile(550))));
    m_home.Folder().WriteFile("USB/damaged.drk", "not a run file");
    const std::string stick = Write("USB/run.drk");
    // A file of that name in DATA already: the copies go to a numbered folder made for them.
    Write("DATA/run.drk", "Catalogued elsewhere");
    const std::vector<std::string> before = DataFiles();
    ChooseFiles({m_home / "USB/old.drk", m_home / "USB/damaged.drk", stick});
    m_session.Script().ExpectMessageBox("Impossible to open the file.");
    // Named as chosen: the copy in DATA goes again with the refusal.
    m_session.Script().ExpectMessageBox("(" + (m_home / "USB/damaged.drk") + ")");
    m_session.Script().ExpectMessageBox("Impossible to open the file.");
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [](platform::ui::DialogDriver& d) { d.Cancel(); });
    Import();
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(DataFiles(), before);

    // A failure at each file call of the import in turn (reads, flushes and mode changes aside:
    // they fail the same steps as the opens and writes): a copy stays only as a catalogued test.
    using namespace platform::core;
    constexpr unsigned kSteps = FILE_CALL_OPEN | FILE_CALL_WRITE | FILE_CALL_RENAME | FILE_CALL_LINK | FILE_CALL_COPY |
                                FILE_CALL_UNLINK;
    unsigned n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        Sql("DELETE FROM TAB_PROVE");
        Sql("DELETE FROM TAB_RUN");
        fs::remove_all(m_home / "DATA/000001");
        ChooseFiles({stick});
        ExpectProperties("Walked");
        {
            platform::core::FileFaultScope fault(n, ENOSPC, kSteps);
            Import();
            if (!platform::core::FileFaultFired())
                break;
        }
        m_session.Script().TakeFailures();  // whatever each failure showed
        if (Sql("SELECT COUNT(*) FROM TAB_PROVE") == "1")
            EXPECT_TRUE(fs::exists(Sql("SELECT PATH_FILE || NOME_FILE FROM TAB_PROVE")));
        else
            EXPECT_EQ(DataFiles(), before);
    }
    EXPECT_GT(n, 10u);
}

// A refused import removes what it made and nothing else: the copy goes to a folder where both
// its ".drk" and ".bak" names are free without case, as the catalogue compares names, so that a
// backup already there (of a catalogued file, or a file of the user's) is never taken for its own.
TEST_F(RunFiles, ACancelledImportFromAStickRemovesOnlyWhatItMade)
{
    const std::string stick = Write("USB/run.drk", "From the stick");
    const struct {
        const char* what;
        std::vector<const char*> files;  // in DATA
        bool catalogued;  // the first file is a test
    } cases[] = {
        {"a catalogued file of the name in capitals, with its first backup", {"run.DRK", "run.bak"}, true},
        {"a backup of that name left by an earlier file", {"run.bak"}, false},
        {"a user's file of the backup's name in capitals", {"RUN.BAK"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_home / "DATA");
        fs::create_directories(m_home / "DATA");
        Sql("DELETE FROM TAB_PROVE");
        for (const char* name : c.files)
            m_home.Folder().WriteFile(std::string("DATA/") + name, std::string("kept ") + name);
        if (c.catalogued)
            AddRun(AddTest("Catalogued", (m_home / "DATA/" + c.files[0]).c_str()), 1, "Catalogued run");
        const std::vector<std::string> before = DataFiles();
        ChooseFiles({stick});
        m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [](platform::ui::DialogDriver& d) { d.Cancel(); });
        Import();
        EXPECT_EQ(Failures(), "");
        EXPECT_EQ(DataFiles(), before);
        for (const char* name : c.files)
            EXPECT_EQ(m_home.Folder().ReadFile(std::string("DATA/") + name), std::string("kept ") + name);
    }
    // Taken, the copy lies where its names were free, beside the catalogued one.
    ChooseFiles({stick});
    ExpectProperties("Second");
    Import();
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT PATH_FILE || NOME_FILE FROM TAB_PROVE"), m_home / "DATA/000001/run.drk");
    EXPECT_EQ(m_home.Folder().ReadFile("DATA/RUN.BAK"), "kept RUN.BAK");
}

// The calls after which what is on disk may differ: a kill at a read or a flush leaves what a kill
// at the next of these does.
constexpr unsigned CHANGES_ON_DISK =
    platform::core::FILE_CALL_ANY & ~(platform::core::FILE_CALL_READ | platform::core::FILE_CALL_FSYNC);

// What a kill leaves of an import, an export or a save outside the program home (on the fixed
// disk where the files lie, a stick, an export folder), and what the next start makes of it.
class WhatStopsLeave : public RunFiles
{
protected:
    WhatStopsLeave()
    {
        for (const std::string& folder : {m_fixed, m_stick, m_out})
            fs::create_directories(folder);
        g_mounts += "4 1 8:17 / " + m_stick + " rw - vfat /dev/sdb1 rw\n";
    }
    static void WriteFileAt(const std::string& path, std::string_view bytes)
    {
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadFileAt(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The user's files, written anew: the folders hold nothing else.
    void PlantUsersFiles()
    {
        for (const std::string& folder : {m_fixed, m_stick, m_out, m_home / "DATA"}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        for (const auto& [path, bytes] : m_users)
            WriteFileAt(path, bytes);
    }
    // The start's sweeps, as it runs them.
    void Start()
    {
        SweepSaveTemporaries();
        SweepImportCopies(Db()->GetRSDbProve());
    }
    // The run files the tests table names.
    std::set<std::string> Catalogued()
    {
        std::set<std::string> paths;
        std::istringstream rows(Sql("SELECT PATH_FILE || NOME_FILE FROM TAB_PROVE"));
        for (std::string path; std::getline(rows, path);)
            paths.insert(path);
        return paths;
    }
    // No temporary of ours anywhere (in the folders of the test and the one given) and no record
    // left; every file of the user's as it was.
    void ExpectNothingOfOursLeft(const std::string& alsoIn = std::string())
    {
        for (const std::string& root : {m_outside.Path(), m_home.Path(), alsoIn.empty() ? m_outside.Path() : alsoIn})
            for (const auto& entry : fs::recursive_directory_iterator(root))
                if (platform::core::IsSaveTemporaryName(entry.path().filename().string()))
                    EXPECT_TRUE(m_users.count(entry.path().string())) << entry.path();
        EXPECT_TRUE(!fs::exists(m_home / ".trov-pending") || fs::is_empty(m_home / ".trov-pending"));
        for (const auto& [path, bytes] : m_users)
            EXPECT_TRUE(fs::exists(path) && ReadFileAt(path) == bytes) << path;
    }
    // Every run file in DATA is a test's, every backup a test's file's, every folder holds some.
    void ExpectOnlyTestsInData(const std::set<std::string>& catalogued)
    {
        for (const auto& entry : fs::recursive_directory_iterator(m_home / "DATA")) {
            const std::string path = entry.path().string(), name = entry.path().filename().string();
            if (entry.is_directory())
                EXPECT_FALSE(fs::is_empty(path)) << path;
            else if (!m_users.count(path))
                EXPECT_TRUE(catalogued.count(name.ends_with(".bak") ? path.substr(0, path.size() - 3) + "drk" : path))
                    << path;
        }
    }

    TempFolder m_outside;
    const std::string m_fixed = m_outside / "fixed", m_stick = m_outside / "stick", m_out = m_outside / "out";
    std::map<std::string, std::string> m_users;
};

// A kill at any file call of the imports of three files, two opened where they lie on the fixed disk
// and one copied in from a stick (into a numbered folder: DATA holds a test of its name): the next
// start leaves no temporary of ours, no copy in DATA that is not a test, and every file of the
// user's as it was, those named like ours included.
TEST_F(WhatStopsLeave, AnImportKilledAtAnyCallLeavesNothingOfOursAfterTheNextStart)
{
    const std::string bytes(AsText(BuildRunFile(TestRunFile({{.id = 1}}, "From logger"))));
    const std::vector<std::string> chosen = {m_fixed + "/run.drk", m_fixed + "/day.drk", m_stick + "/stick.drk"};
    m_users = {
        {m_fixed + "/run.bak", "the user's backup"},
        {m_fixed + "/.run.drk.bak.trov-tmp-abc123", "named like ours"},
        {m_stick + "/.stick.drk.trov-tmp-Zz9Zz9", "named like ours"},
        {m_home / "DATA/stick.drk", std::string(AsText(BuildRunFile(TestRunFile({{.id = 1}}, "Another day"))))},
        {m_home / "DATA/.notes.draft1", "the user's notes"},
    };
    const auto prepare = [&] {
        Sql("DELETE FROM TAB_RUN; DELETE FROM TAB_PROVE;");
        PlantUsersFiles();
        for (const std::string& path : chosen)
            WriteFileAt(path, bytes);
        AddRun(AddTest("Catalogued", (m_home / "DATA/stick.drk").c_str()), 1, "Catalogued run");
    };
    const auto check = [&](unsigned n) {
        SCOPED_TRACE("call " + std::to_string(n));
        Start();
        ExpectNothingOfOursLeft();
        const std::set<std::string> catalogued = Catalogued();
        ExpectOnlyTestsInData(catalogued);
        for (const char* name : {"run.drk", "day.drk"})
            if (!catalogued.count(m_fixed + "/" + name))
                EXPECT_TRUE(ReadFileAt(m_fixed + "/" + name) == bytes) << name;
        if (fs::exists(m_fixed + "/day.bak"))
            EXPECT_TRUE(ReadFileAt(m_fixed + "/day.bak") == bytes);
        EXPECT_TRUE(ReadFileAt(m_stick + "/stick.drk") == bytes);
    };
    const unsigned kills = WalkFileKills(
        [&] {
            // A connection of its own: SQLite's are not to be shared with a forked process.
            m_grid.reset();
            CString error;
            theApp.OpenTestDatabase(error);
            CXSuperGridCtrlProveRun grid(nullptr, m_doc);
            grid.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 880, 300), m_main, 1452);
            // The file dialog chooses in one folder: the fixed disk's files, then the stick's.
            for (const std::vector<std::string>& files : {std::vector(chosen.begin(), chosen.begin() + 2),
                                                          std::vector(chosen.begin() + 2, chosen.end())}) {
                ChooseFiles(files);
                for (size_t i = 0; i < files.size(); ++i)
                    ExpectProperties("Sunday");
                grid.ImportRunFiles();
            }
        },
        check,
        [&] {
            check(0);
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE"), "4");
            EXPECT_TRUE(fs::exists(m_home / "DATA/000001/stick.drk"));
        },
        prepare, CHANGES_ON_DISK);
    EXPECT_GT(kills, 30u);
    std::printf("import of three files: %u kills\n", kills);
}

// The racer's case: the program is killed while the properties dialog of a stick's file is open.
// Its copy and first backup in DATA, and the numbered folder made for them, go at the next start.
TEST_F(WhatStopsLeave, AStickImportKilledWithItsDialogOpenLeavesNoCopyAfterTheNextStart)
{
    const std::string stick = m_stick + "/stick.drk";
    m_users = {{m_home / "DATA/stick.drk", std::string(AsText(BuildRunFile(TestRunFile({{.id = 1}}, "Another day"))))}};
    PlantUsersFiles();
    WriteFileAt(stick, AsText(BuildRunFile(TestRunFile({{.id = 1}}, "From logger"))));
    AddRun(AddTest("Catalogued", (m_home / "DATA/stick.drk").c_str()), 1, "Catalogued run");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        m_grid.reset();
        CString error;
        theApp.OpenTestDatabase(error); // a connection of its own
        CXSuperGridCtrlProveRun grid(nullptr, m_doc);
        grid.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 880, 300), m_main, 1452);
        ChooseFiles({stick});
        m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [](platform::ui::DialogDriver&) { raise(SIGKILL); });
        grid.ImportRunFiles();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(m_home / "DATA/000001/stick.drk"));
    ASSERT_TRUE(fs::exists(m_home / "DATA/000001/stick.bak"));
    Start();
    EXPECT_FALSE(fs::exists(m_home / "DATA/000001"));
    ExpectNothingOfOursLeft();
}

// A stop between the catalogue's taking of a stick's copy and the dropping of its record: the next
// start keeps the copy, whatever spelling of the program home the catalogue holds it under.
TEST_F(WhatStopsLeave, ACataloguedCopyStaysUnderEverySpellingOfTheHome)
{
    for (const std::string home : {m_home.Path(), m_home.Path() + "/.", m_home.Path() + "//"}) {
        SCOPED_TRACE(home);
        trov::test::ScopedEnv spelling("TROV_HOME", home.c_str());
        Sql("DELETE FROM TAB_RUN; DELETE FROM TAB_PROVE;");
        PlantUsersFiles();
        const std::string stick = m_stick + "/stick.drk";
        WriteFileAt(stick, AsText(BuildRunFile(TestRunFile({{.id = 1}}, "From logger"))));
        ChooseFiles({stick});
        ExpectProperties("Sunday");
        m_grid->ImportRunFiles();
        const std::set<std::string> catalogued = Catalogued();
        ASSERT_EQ(catalogued.size(), 1u);
        const std::string copy = *catalogued.begin();
        struct stat made;
        ASSERT_EQ(stat(copy.c_str(), &made), 0) << copy;
        const std::string backup = copy.substr(0, copy.size() - 3) + "bak";
        platform::core::RecordImportCopy(copy, backup, std::string());
        platform::core::IdentifyImportCopy(copy, made.st_dev, made.st_ino);
        Start();
        EXPECT_TRUE(fs::exists(copy)) << copy;
        EXPECT_TRUE(!fs::exists(m_home / ".trov-pending") || fs::is_empty(m_home / ".trov-pending"));
    }
}

// An export killed at any file call, of several files into a dated folder or of one file under
// the name chosen, also onto a real FAT stick: the next start removes the temporaries it left and
// the dated folder it made while that is empty, and nothing of the user's.
TEST_F(WhatStopsLeave, AnExportKilledAtAnyCallLeavesNothingOfOursAfterTheNextStart)
{
    for (const char* name : {"A/one.drk", "B/two.drk"})
        AddRun(AddTest(name, Write(name, name).c_str()), 1, name);
    m_grid->FillRunList();
    FatImageMount fat;
    using namespace platform::core;
    const struct {
        const char* what;
        std::string out;
        std::vector<int> rows;
        std::vector<FileCallRefusal> refusals;
    } cases[] = {
        {"several files", m_out, {0, 1}, {}},
        {"several files, where neither the rename that refuses a target nor links exist",
         m_out, {0, 1}, {{FILE_CALL_NOREPLACE_RENAME, EINVAL}, {FILE_CALL_LINK, EPERM}}},
        {"one file", m_out, {0}, {}},
        {"several files onto a FAT stick", fat.IsMounted() ? fat / "out" : std::string(), {0, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.out.empty()) {
            std::printf("not tried: %s (%s)\n", c.what, fat.SkipReason().c_str());
            continue;
        }
        m_users = {{c.out + "/.other.drk.trov-tmp-Ab3xZ9", "named like ours"}, {c.out + "/other.drk", "the user's"}};
        // An empty folder of the racer's, named as ours are.
        const std::string usersFolder = c.out + "/QOR_2001_02_03_04_05_06";
        // No empty folder is left but the racer's.
        const auto expectNoEmptyFolderOfOurs = [&] {
            for (const auto& entry : fs::recursive_directory_iterator(c.out)) {
                if (entry.is_directory() && entry.path() != usersFolder) {
                    EXPECT_FALSE(fs::is_empty(entry.path())) << entry.path();
                }
            }
            EXPECT_TRUE(fs::is_directory(usersFolder));
        };
        const unsigned kills = WalkFileKills(
            [&] {
                for (const FileCallRefusal& refusal : c.refusals)
                    RefuseFileCalls(refusal);
                SelectRows(c.rows);
                if (c.rows.size() > 1) {
                    m_session.Script().ExpectFolderDialog().Choose(c.out);
                    m_session.Script().ExpectMessageBox("Selected tests were saved into a subfolder named");
                } else {
                    m_session.Script().ExpectFileDialog().Choose(c.out + "/one.drk");
                }
                m_grid->ExportSelectedTests();
            },
            [&](unsigned n) {
                SCOPED_TRACE("call " + std::to_string(n));
                Start();
                ExpectNothingOfOursLeft(c.out);
                expectNoEmptyFolderOfOurs();
            },
            [&] {
                ExpectNothingOfOursLeft(c.out);
                expectNoEmptyFolderOfOurs();
                EXPECT_EQ(std::distance(fs::recursive_directory_iterator(c.out), fs::recursive_directory_iterator()),
                          static_cast<long>(m_users.size() + 1 + c.rows.size() + (c.rows.size() > 1 ? 1 : 0)));
            },
            [&] {
                fs::remove_all(c.out);
                fs::create_directories(usersFolder);
                for (const auto& [path, bytes] : m_users)
                    WriteFileAt(path, bytes);
            },
            CHANGES_ON_DISK);
        EXPECT_GT(kills, 3u);
        fs::remove_all(c.out);
    }
}

// A folder that an import or an export made goes again when nothing of its operation is left in
// it, but only while empty: a file the racer put into it meanwhile (here while the properties
// dialog or the copy's error is on screen) keeps it, now and at the next start.
TEST_F(WhatStopsLeave, AFileTheRacerPutsIntoAFolderOfOursKeepsIt)
{
    m_users = {{m_home / "DATA/stick.drk", std::string(AsText(BuildRunFile(TestRunFile({{.id = 1}}, "Another day"))))}};
    PlantUsersFiles();
    AddRun(AddTest("Catalogued", (m_home / "DATA/stick.drk").c_str()), 1, "Catalogued run");
    const std::string stick = m_stick + "/stick.drk", made = m_home / "DATA/000001";
    WriteFileAt(stick, AsText(BuildRunFile(TestRunFile({{.id = 1}}, "From logger"))));
    m_users[made + "/notes.txt"] = "the racer's";
    ChooseFiles({stick});
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [&](platform::ui::DialogDriver& d) {
        WriteFileAt(made + "/notes.txt", "the racer's");
        d.Cancel();
    });
    m_grid->ImportRunFiles();
    EXPECT_EQ(Failures(), "");
    EXPECT_FALSE(fs::exists(made + "/stick.drk"));
    EXPECT_FALSE(fs::exists(made + "/stick.bak"));
    Start();
    ExpectNothingOfOursLeft();

    Sql("DELETE FROM TAB_RUN; DELETE FROM TAB_PROVE;");
    for (const char* name : {"A/one.drk", "B/two.drk"})
        AddRun(AddTest(name, Write(name, name).c_str()), 1, name);
    m_grid->FillRunList();
    m_session.Clock().SetWallSeconds(1765800000);
    const std::string dated = m_out + "/" + std::string(CTime(1765800000).Format("QOR_%Y_%m_%d_%H_%M_%S"));
    m_users[dated + "/notes.txt"] = "the racer's";
    SelectRows({0, 1});
    m_session.Script().ExpectFolderDialog().Choose(m_out);
    m_session.Script().ExpectMessageBox("could not be copied").Do([&](platform::ui::DialogDriver&) {
        WriteFileAt(dated + "/notes.txt", "the racer's");
        m_session.Key(VK_RETURN);
    });
    m_session.Script().ExpectMessageBox("could not be copied");
    {
        using namespace platform::core;
        FileRefusalScope fullDisk({{FILE_CALL_COPY | FILE_CALL_WRITE, ENOSPC}});
        m_grid->ExportSelectedTests();
    }
    EXPECT_EQ(Failures(), "");
    Start();
    ExpectNothingOfOursLeft(m_out);
    EXPECT_EQ(std::distance(fs::directory_iterator(dated), fs::directory_iterator()), 1);
}

// A failure at any file call of an export over a file the racer chose to replace: that file holds
// its earlier bytes or the whole copy, and nothing of ours is left beside it, then or after the
// next start.
TEST_F(WhatStopsLeave, AnExportOverAFileFailingAtAnyCallLeavesThatFileWhole)
{
    AddRun(AddTest("One", Write("A/one.drk", "One").c_str()), 1, "One");
    m_grid->FillRunList();
    const std::string chosen = m_out + "/one.drk", copied = m_home.Folder().ReadFile("A/one.drk");
    m_users = {{m_out + "/other.drk", "the racer's"}};
    const auto prepare = [&] {
        PlantUsersFiles();
        WriteFileAt(chosen, "an older export");
    };
    const unsigned failures = WalkFileFaults(
        EIO,
        [&] {
            SelectRows({0});
            m_session.Script().ExpectFileDialog().Choose(chosen);
            m_session.Script().ExpectMessageBox("one.drk already exists").Answer(IDYES);
            m_grid->ExportSelectedTests();
            return true;
        },
        [&](unsigned n, bool) {
            SCOPED_TRACE("call " + std::to_string(n));
            m_session.Script().TakeFailures(); // whatever each failure showed
            const std::string now = ReadFileAt(chosen);
            EXPECT_TRUE(now == "an older export" || now == copied);
            Start();
            ExpectNothingOfOursLeft(m_out);
            EXPECT_EQ(ReadFileAt(chosen), now);
        },
        prepare);
    EXPECT_EQ(Failures(), "");
    EXPECT_TRUE(ReadFileAt(chosen) == copied);
    EXPECT_GT(failures, 3u);
}

// The files opened where they lie are touched only at their own turn: the second file of an import
// stopped at the first keeps its read-only bit and gets no first backup.
TEST_F(RunFiles, AFullDatabaseStopsTheImportAtTheFirstFileWithOneMessage)
{
    const std::string first = Write("FIXED/first.drk"), second = Write("FIXED/second.drk");
    for (const std::string& path : {first, second})
        chmod(path.c_str(), 0444);
    const std::string stick = Write("USB/stick.drk");
    FillTestDatabase(*dynamic_cast<CDatabase*>(Db()));
    const std::string tests = Sql("SELECT COUNT(*) FROM TAB_PROVE");
    const std::vector<std::string> data = DataFiles();
    const auto full = [](const std::string& path) {
        return "The test database could not be changed for the file '" + path + "'.\ndatabase or disk is full";
    };
    ChooseFiles({first, second});
    ExpectProperties("Full");
    m_session.Script().ExpectMessageBox(full(first));
    Import();
    EXPECT_EQ(Failures(), "") << "the second file is not tried";
    EXPECT_EQ(GetFileAttributes(second.c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(fs::exists(m_home / "FIXED/second.bak"));
    EXPECT_TRUE(SaveTemporariesIn(m_home / "FIXED").empty());
    chmod(second.c_str(), 0644);
    // From a stick: its copy goes again.
    ChooseFiles({stick});
    ExpectProperties("Full");
    m_session.Script().ExpectMessageBox(full(stick));
    Import();
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE"), tests);
    EXPECT_EQ(DataFiles(), data);
}

TEST_F(RunFiles, FailedSaveOfTheTextsKeepsTheRowAndTheFileWhole)
{
    const std::string path = Write("FIXED/locked.drk");
    const std::string before = m_home.Folder().ReadFile("FIXED/locked.drk");
    ChooseFiles({path});
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [path](platform::ui::DialogDriver& d) {
        chmod(path.c_str(), 0444);
        d.SetText(IDC_TEST_NAME, "Locked");
        d.Ok();
    });
    m_session.Script().ExpectMessageBox("");
    Import();
    chmod(path.c_str(), 0644);
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT NOME_PROVA FROM TAB_PROVE"), "Locked");
    EXPECT_TRUE(m_home.Folder().ReadFile("FIXED/locked.drk") == before);
}

TEST_F(RunFiles, ExportOfOneFileGoesWhereTheSaveDialogSays)
{
    const std::string path = Write("FIXED/one.drk");
    const int test = AddTest("One", path.c_str());
    AddRun(test, 1, "A");
    AddRun(test, 2, "B");
    m_grid->FillRunList();
    SelectRows({0, 1});
    fs::create_directories(m_home / "OUT");
    m_session.Script().ExpectFileDialog().Choose(m_home / "OUT/copy.drk");
    m_grid->ExportSelectedTests();
    EXPECT_TRUE(m_home.Folder().ReadFile("OUT/copy.drk") == m_home.Folder().ReadFile("FIXED/one.drk"));

    fs::create_directories(m_home / "CD");
    m_session.Script().ExpectFileDialog().Choose(m_home / "CD/copy.drk");
    m_session.Script().ExpectMessageBox("Impossible to save on this media.");
    m_grid->ExportSelectedTests();
    EXPECT_EQ(Failures(), "");
    EXPECT_FALSE(fs::exists(m_home / "CD/copy.drk"));
}

TEST_F(RunFiles, ExportOfSeveralFilesFillsADatedFolderAndNeverReplacesAFile)
{
    for (const char* name : {"A/run.drk", "B/run.drk", "B/other.drk"}) {
        const std::string path = Write(name, name);
        AddRun(AddTest(name, path.c_str()), 1, name);
    }
    m_grid->FillRunList();
    SelectRows({0, 1, 2});
    m_session.Clock().SetWallSeconds(1765800000);
    const std::string folder = std::string(CTime(1765800000).Format("QOR_%Y_%m_%d_%H_%M_%S").GetString());
    fs::create_directories(m_home / "OUT");
    m_session.Script().ExpectFolderDialog().Choose(m_home / "OUT");
    // The second file of that name is refused, by name; no success follows a failure.
    m_session.Script().ExpectMessageBox("The file '" + (m_home / "A/run.drk") + "' could not be copied to '" +
                                        (m_home / ("OUT/" + folder + "/run.drk")) + "'.\nFile exists");
    m_grid->ExportSelectedTests();
    EXPECT_EQ(Failures(), "");
    EXPECT_TRUE(m_home.Folder().ReadFile("OUT/" + folder + "/other.drk") == m_home.Folder().ReadFile("B/other.drk"));
    // Two tests of one name (the newest listed first): the first copy stays, whole.
    EXPECT_TRUE(m_home.Folder().ReadFile("OUT/" + folder + "/run.drk") == m_home.Folder().ReadFile("B/run.drk"));
    ASSERT_TRUE(fs::exists(m_home / ("OUT/" + folder)));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_home / ("OUT/" + folder)), fs::directory_iterator()), 2);

    fs::create_directories(m_home / "CD");
    m_session.Script().ExpectFolderDialog().Choose(m_home / "CD");
    m_session.Script().ExpectMessageBox("Impossible to save on this media.");
    m_grid->ExportSelectedTests();
    EXPECT_EQ(Failures(), "");
}

// Each file system's way of placing a copy without replacing a file is taken, whatever it does
// with the mode of a new file, and each copy arrives whole; a copy that fails is named, and leaves
// nothing under its name. When every copy failed, the folder made for them goes again.
TEST_F(RunFiles, ExportWhereRenamesLinksOrModesAreRefusedCopiesEveryFileAndAFailedCopyIsNamed)
{
    using namespace platform::core;
    for (const char* name : {"A/one.drk", "B/two.drk"})
        AddRun(AddTest(name, Write(name, name).c_str()), 1, name);
    m_grid->FillRunList();
    const FileCallRefusal noRenameAt{FILE_CALL_NOREPLACE_RENAME, EINVAL}, fullDisk{FILE_CALL_COPY | FILE_CALL_WRITE, ENOSPC};
    const struct {
        const char* what;
        std::vector<FileCallRefusal> refusals;
        unsigned links;  // hard links tried
        std::vector<const char*> failed;  // the files whose copies fail, newest first
    } cases[] = {
        {"no rename that refuses a target", {noRenameAt}, 2, {}},
        {"a FAT or exFAT stick through FUSE", {noRenameAt, {FILE_CALL_LINK, EPERM}, {FILE_CALL_FCHMOD, ENOSYS}}, 2, {}},
        {"the kernel's FAT or exFAT", {{FILE_CALL_FCHMOD, EPERM}}, 0, {}},
        {"modes unsupported", {{FILE_CALL_FCHMOD, EOPNOTSUPP}}, 0, {}},
        {"modes refused as invalid", {{FILE_CALL_FCHMOD, EINVAL}}, 0, {}},
        {"links unsupported", {{FILE_CALL_NOREPLACE_RENAME, EOPNOTSUPP}, {FILE_CALL_LINK, EOPNOTSUPP}}, 2, {}},
        {"the disk fills", {{fullDisk.calls, ENOSPC, 1}}, 0, {"B/two.drk"}},
        {"the disk is full", {fullDisk}, 0, {"B/two.drk", "A/one.drk"}},
    };
    int64_t stamp = 1765800000;
    const auto folderAt = [this](int64_t seconds) {
        return m_home / ("OUT/" + std::string(CTime(seconds).Format("QOR_%Y_%m_%d_%H_%M_%S")));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_session.Clock().SetWallSeconds(++stamp);
        const std::string folder = folderAt(stamp);
        // A user's empty folder of the same form beside it stays, whatever happens.
        fs::create_directories(folderAt(stamp + 1000));
        SelectRows({0, 1});
        m_session.Script().ExpectFolderDialog().Choose(m_home / "OUT");
        for (const char* failed : c.failed)
            m_session.Script().ExpectMessageBox("The file '" + (m_home / failed) + "' could not be copied to '" +
                                                folder + "/" + fs::path(failed).filename().string() + "'.\n" +
                                                strerror(ENOSPC));
        if (c.failed.empty())
            m_session.Script().ExpectMessageBox("Selected tests were saved into a subfolder named");
        {
            FileRefusalScope refused(c.refusals);
            m_grid->ExportSelectedTests();
            EXPECT_EQ(FileCallsTried(FILE_CALL_LINK), c.links);
            if (!c.failed.empty())
                EXPECT_GT(FileCallsTried(FILE_CALL_COPY), 0u);
        }
        EXPECT_EQ(Failures(), "");
        for (const char* name : {"A/one.drk", "B/two.drk"}) {
            const std::string copy = folder + "/" + fs::path(name).filename().string();
            if (std::find(c.failed.begin(), c.failed.end(), std::string_view(name)) != c.failed.end())
                EXPECT_FALSE(fs::exists(copy));
            else
                EXPECT_TRUE(m_home.Folder().ReadFile(fs::relative(copy, m_home.Path()).string()) == m_home.Folder().ReadFile(name))
                    << copy;
        }
        EXPECT_EQ(fs::exists(folder), c.failed.size() < 2);
        EXPECT_TRUE(fs::exists(folderAt(stamp + 1000)));
        if (fs::exists(folder))
            EXPECT_TRUE(SaveTemporariesIn(folder).empty());
    }
    // A folder of that name that was there already is not the export's: it stays.
    m_session.Clock().SetWallSeconds(stamp + 1000);
    SelectRows({0, 1});
    m_session.Script().ExpectFolderDialog().Choose(m_home / "OUT");
    m_session.Script().ExpectMessageBox("could not be created");
    {
        FileRefusalScope refused({fullDisk});
        m_grid->ExportSelectedTests();
    }
    EXPECT_EQ(Failures(), "");
    EXPECT_TRUE(fs::exists(folderAt(stamp + 1000)));
}

// The same on a real FAT file system: the several files into their dated folder, and one file
// over a file of the stick, arrive byte for byte.
TEST_F(RunFiles, ExportOnAFatStickCopiesEveryFileByteForByte)
{
    FatImageMount stick;
    if (!stick.IsMounted())
        GTEST_SKIP() << stick.SkipReason();
    for (const char* name : {"A/one.drk", "B/two.drk"})
        AddRun(AddTest(name, Write(name, name).c_str()), 1, name);
    m_grid->FillRunList();
    const auto onStick = [](const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(platform::core::ReadWholeFile(path, bytes)) << path;
        return bytes;
    };
    m_session.Clock().SetWallSeconds(1765800000);
    const std::string folder = stick / std::string(CTime(1765800000).Format("QOR_%Y_%m_%d_%H_%M_%S"));
    SelectRows({0, 1});
    m_session.Script().ExpectFolderDialog().Choose(stick.Path());
    m_session.Script().ExpectMessageBox("Selected tests were saved into a subfolder named");
    m_grid->ExportSelectedTests();
    EXPECT_EQ(Failures(), "");
    EXPECT_TRUE(onStick(folder + "/one.drk") == m_home.Folder().ReadFile("A/one.drk"));
    EXPECT_TRUE(onStick(folder + "/two.drk") == m_home.Folder().ReadFile("B/two.drk"));
    EXPECT_TRUE(SaveTemporariesIn(folder).empty());

    ASSERT_TRUE(std::ofstream(stick / "one.drk") << "an older export");
    SelectRows({1});
    m_session.Script().ExpectFileDialog().Choose(stick / "one.drk");
    m_session.Script().ExpectMessageBox("one.drk already exists").Answer(IDYES);
    m_grid->ExportSelectedTests();
    EXPECT_EQ(Failures(), "");
    EXPECT_TRUE(onStick(stick / "one.drk") == m_home.Folder().ReadFile("A/one.drk"));
    EXPECT_TRUE(SaveTemporariesIn(stick.Path()).empty());
}

// The permission bits of a file.
mode_t ModeOf(const std::string& path)
{
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Run files taken from a stick or handed out by an export are data files: no execute bits, whatever
// mode the stick reports (0700 through FUSE), also from a real FAT stick. A file imported where it
// lies keeps its mode through the import's save, as any save in place does.
TEST_F(RunFiles, CopiesOfRunFilesInAndOutGetADataFilesMode)
{
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t dataFile = 0666 & ~mask;
    FatImageMount fat;
    if (fat.IsMounted())
        g_mounts += "5 1 8:17 / " + fat.Path() + " rw - vfat /dev/sdb1 rw\n";
    else
        std::printf("not tried: the import from a FAT stick (%s)\n", fat.SkipReason().c_str());
    const std::string own = Write("FIXED/own.drk");
    chmod(own.c_str(), 0700);
    const std::string fromStick = Write("USB/exec.drk");
    chmod(fromStick.c_str(), 0700);
    const struct {
        std::string chosen, catalogued;
        mode_t mode;
    } imports[] = {
        {fromStick, m_home / "DATA/exec.drk", dataFile},
        {own, own, 0700},
        {fat.IsMounted() ? fat / "fat.drk" : std::string(), m_home / "DATA/fat.drk", dataFile},
    };
    for (const auto& i : imports) {
        if (i.chosen.empty())
            continue;
        SCOPED_TRACE(i.chosen);
        if (!fs::exists(i.chosen)) {
            ASSERT_TRUE(std::ofstream(i.chosen, std::ios::binary) << AsText(BuildRunFile(TestRunFile({{.id = 1}}))));
        }
        std::printf("%s: mode %04o\n", i.chosen.c_str(), static_cast<unsigned>(ModeOf(i.chosen)));
        ChooseFiles({i.chosen});
        ExpectProperties("Imported");
        Import();
        EXPECT_EQ(Failures(), "");
        EXPECT_EQ(ModeOf(i.catalogued), i.mode);
    }

    // Out: both files of the fixed disk, as several files and as one; a read-only file's copy stays
    // read-only, as the copy of a file always was.
    const std::string other = Write("FIXED/other.drk");
    chmod(other.c_str(), 0500);
    AddRun(AddTest("Other", other.c_str()), 1, "Other run");
    m_grid->FillRunList();
    m_session.Clock().SetWallSeconds(1765800000);
    const std::string folder = m_home / std::string(CTime(1765800000).Format("OUT/QOR_%Y_%m_%d_%H_%M_%S"));
    std::vector<int> rows; // own.drk's, then other.drk's
    for (const char* name : {"own.drk", "other.drk"})
        for (int row = 0; row < m_grid->GetItemCount(); ++row)
            if (m_grid->GetItemText(row, 7) == name)
                rows.push_back(row);
    ASSERT_EQ(rows.size(), 2u);
    SelectRows(rows);
    m_session.Script().ExpectFolderDialog().Choose(m_home / "OUT");
    m_session.Script().ExpectMessageBox("Selected tests were saved into a subfolder named");
    m_grid->ExportSelectedTests();
    SelectRows({rows[0]});
    m_session.Script().ExpectFileDialog().Choose(m_home / "OUT/one.drk");
    m_grid->ExportSelectedTests();
    EXPECT_EQ(Failures(), "");
    for (const std::string& copy : {folder + "/own.drk", m_home / "OUT/one.drk"})
        EXPECT_EQ(ModeOf(copy), dataFile) << copy;
    EXPECT_EQ(ModeOf(folder + "/other.drk"), dataFile & ~0222);
}

class Removal : public RunFiles
{
protected:
    // A test of the file with one run row, the only row of the grid, selected.
    void SelectOnlyTestOf(const std::string& path)
    {
        AddRun(AddTest("Doomed", path.c_str()), 1, "Doomed run");
        m_grid->SetShowHidden(TRUE);
        SelectRows({0});
    }
    // message: a part of the one message box expected after the dialog.
    void Remove(bool fromDisk, const std::string& message = "")
    {
        m_session.Script().ExpectDialog(IDD_REMOVE_DRK_FILE, [fromDisk](platform::ui::DialogDriver& d) {
            d.SetCheck(IDC_REMOVE_FROM_DISK, fromDisk ? 1 : 0);
            d.Ok();
        });
        if (!message.empty())
            m_session.Script().ExpectMessageBox(message);
        m_grid->RemoveSelectedTests(TRUE);
        EXPECT_EQ(Failures(), "");
    }
};

TEST_F(Removal, FromDiskTakesTheRunFileAndItsCompanionsOnly)
{
    for (const char* name : {"R/run.drk", "R/run.bak", "R/run.gpk", "R/run.imd", "R/run.dat", "R/run.rrk",
                             "R/run.txt", "R/other.bak"})
        m_home.Folder().WriteFile(name, "x");
    SelectOnlyTestOf(m_home / "R/run.drk");
    Remove(true);
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM TAB_PROVE) || ' ' || (SELECT COUNT(*) FROM TAB_RUN)"), "0 0");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_home / "R"))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.bak", "run.txt"}));
    EXPECT_EQ(m_grid->GetItemCount(), 0);
}

TEST_F(Removal, WithoutDiskEveryFileStays)
{
    m_home.Folder().WriteFile("R/run.drk", "x");
    SelectOnlyTestOf(m_home / "R/run.drk");
    Remove(false);
    EXPECT_TRUE(fs::exists(m_home / "R/run.drk"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE"), "0");

    // A run file already gone is reported by its result alone.
    EXPECT_EQ(m_grid->DeleteRunFiles(CString((m_home / "R/").c_str()), "missing.drk"), -1);
    EXPECT_TRUE(m_session.Shown().size() == 1u);
}

TEST_F(Removal, CompanionsAreFoundOnlyBesideALowerCaseRunFileInItsOwnFolder)
{
    for (const char* name : {"C/RUN.DRK", "C/RUN.bak", "x.drk/run.drk", "x.drk/run.bak", "x.bak/run.bak"})
        m_home.Folder().WriteFile(name, "x");
    EXPECT_EQ(m_grid->DeleteRunFiles(CString((m_home / "C/").c_str()), "RUN.DRK"), 0);
    EXPECT_FALSE(fs::exists(m_home / "C/RUN.DRK"));
    EXPECT_TRUE(fs::exists(m_home / "C/RUN.bak"));
    EXPECT_EQ(m_grid->DeleteRunFiles(CString((m_home / "x.drk/").c_str()), "run.drk"), 0);
    EXPECT_FALSE(fs::exists(m_home / "x.drk/run.drk"));
    EXPECT_FALSE(fs::exists(m_home / "x.drk/run.bak"));
    EXPECT_TRUE(fs::exists(m_home / "x.bak/run.bak"));
}

TEST_F(Removal, FailedDeletionIsReportedAndTheRowsStayDeleted)
{
    m_home.Folder().WriteFile("R/run.drk", "x");
    m_home.Folder().WriteFile("R/run.gpk", "x");
    ASSERT_EQ(chmod((m_home / "R/run.gpk").c_str(), 0444), 0);
    SelectOnlyTestOf(m_home / "R/run.drk");
    Remove(true, "Problems found while deleting file from hard disk. Please check your data folder. (" +
                     (m_home / "R/run.gpk") + ")");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE"), "0");
    EXPECT_FALSE(fs::exists(m_home / "R/run.drk"));
}

TEST_F(Removal, ATestWhoseFileIsLoadedIsRefusedWhicheverOfItsRunsIsSelected)
{
    const CString path = WriteRunFile("two runs.drk", TestRunFile({{.id = 1}, {.id = 2, .start = 2000}}));
    const int test = AddTest("Loaded", path);
    AddRun(test, 1, "One");
    AddRun(test, 2, "Two");
    // Both runs load with the file; run 2 is unloaded again, so its row is offered for removal.
    m_doc->LoadDrkFile(path, 1, FALSE, TRUE);
    m_doc->UnloadDrkFile(m_doc->FindOpenFile(m_home.Path().c_str() + CString("/DATA/"), "two runs.drk", 2), 2);
    ASSERT_EQ(m_doc->GetOpenRunCount(), 1);
    m_grid->FillRunList();
    ASSERT_EQ(m_grid->GetItemCount(), 2);
    SelectRows({IconOfRow(0) == CXSuperGridCtrlProveRun::ICON_SHOWN ? 0 : 1});
    ASSERT_TRUE(m_grid->CanLoadSelection());
    m_session.Script().ExpectMessageBox("The test file '" + std::string(path.GetString()) +
                                        "' is loaded. Unload its runs before removing the test.");
    m_grid->RemoveSelectedTests(TRUE);
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM TAB_PROVE) || ' ' || (SELECT COUNT(*) FROM TAB_RUN)"), "1 2");
    EXPECT_TRUE(fs::exists(path.GetString()));
}

TEST_F(Removal, DatabaseErrorRollsBackAndDeletesNoFile)
{
    m_home.Folder().WriteFile("R/run.drk", "x");
    SelectOnlyTestOf(m_home / "R/run.drk");
    Sql("CREATE TRIGGER keep_tests BEFORE DELETE ON TAB_PROVE BEGIN SELECT RAISE(ABORT, 'tests are kept'); END");
    Remove(true, "The test database could not be changed for the file '" + (m_home / "R/run.drk") +
                     "'.\ntests are kept");
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM TAB_PROVE) || ' ' || (SELECT COUNT(*) FROM TAB_RUN)"), "1 1");
    EXPECT_TRUE(fs::exists(m_home / "R/run.drk"));
}

// A grid whose next refill begins with the catalogue locked by another program.
class GridLockedAtRefill : public CXSuperGridCtrlProveRun
{
public:
    using CXSuperGridCtrlProveRun::CXSuperGridCtrlProveRun;
    BOOL FillRunList() override
    {
        if (lockAtNextRefill)
            std::exchange(lockAtNextRefill, nullptr)();
        return CXSuperGridCtrlProveRun::FillRunList();
    }
    std::function<void()> lockAtNextRefill;
};

class LockedAtRefill : public Removal
{
protected:
    LockedAtRefill()
    {
        auto grid = std::make_unique<GridLockedAtRefill>(nullptr, m_doc);
        m_locking = grid.get();
        UseGrid(std::move(grid));
    }
    // The catalogue is locked as the grid's next refill begins, until the lock is reset.
    void LockAtNextRefill()
    {
        m_locking->lockAtNextRefill = [this] { m_lock.emplace(m_home / "DATABASE/DrkTest_DB_200run.db"); };
    }

    GridLockedAtRefill* m_locking = nullptr;
    std::optional<CatalogueLock> m_lock;
};

// The catalogue locked once a removal or a properties edit is done, as the grid refills: the
// change stays made, the open's message tells why the grid was not refilled, and the grid keeps
// its rows.
TEST_F(LockedAtRefill, AGridOperationsRefillIsToldAndTheRowsStay)
{
    const std::string message = CatalogueLock::Message(m_home.Path());
    const struct {
        const char* what;
        std::function<void()> operation;
        const char* after;  // SQL and its result once the lock is gone
        const char* expected;
    } cases[] = {
        {"removal", [&] { Remove(false, message); }, "SELECT COUNT(*) FROM TAB_PROVE", "0"},
        {"properties edit",
         [&] {
             m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [](platform::ui::DialogDriver& d) {
                 d.SetText(IDC_TEST_NAME, "New name");
                 d.Ok();
             });
             m_session.Script().ExpectMessageBox(message);
             EXPECT_FALSE(m_grid->EditTestProperties()) << "the selection tree is not refilled";
             EXPECT_EQ(Failures(), "");
         },
         "SELECT NOME_PROVA FROM TAB_PROVE", "New name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sql("DELETE FROM TAB_PROVE");
        Sql("DELETE FROM TAB_RUN");
        SelectOnlyTestOf(Write("R/run.drk"));
        const std::vector<std::string> rows = Rows();
        LockAtNextRefill();
        c.operation();
        EXPECT_TRUE(m_lock.has_value()) << "the refill was reached";
        m_lock.reset();
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Sql(c.after), c.expected);
    }
}

TEST_F(RunFiles, MailGoesToSupportWithTheFilesOrFallsBackToAMailtoLink)
{
    RecordingLauncher launcher;
    const std::string path = Write("M/run.drk");
    m_home.Folder().WriteFile("M/run.dat", "d");
    m_home.Folder().WriteFile("M/run.imd", "i");
    AddRun(AddTest("Mail", path.c_str()), 1, "Mailed");
    m_grid->FillRunList();
    SelectRows({0});
    m_grid->SendSelectedByMail(TRUE);
    const std::string subject = "File '" + path + "' is being sent.";
    // The mail program's body lists the files over several lines: the call is read whole.
    std::string call;
    for (const std::string& line : launcher.Calls(1))
        call += line + "\n";
    EXPECT_EQ(call.rfind("xdg-email|--cc|support@trov.example|--subject|" + subject + "|", 0), 0u) << call;
    for (const std::string& attached : {path, m_home / "M/run.dat", m_home / "M/run.imd"})
        EXPECT_NE(call.find("|--attach|" + attached + "|"), std::string::npos) << attached;
    EXPECT_NE(call.find("|support@trov.example\n"), std::string::npos) << call;
    const size_t mailLines = launcher.Calls().size();

    launcher.InstallPlain("xdg-email", "exit 1");
    m_grid->SendSelectedByMail(FALSE);
    const std::vector<std::string> calls = launcher.Calls(mailLines + 1);
    ASSERT_EQ(calls.size(), mailLines + 1);
    const std::string& link = calls.back();
    EXPECT_EQ(link.rfind("xdg-open|mailto:support@trov.example?", 0), 0u) << link;
    EXPECT_NE(link.find("Please%20attach%20files"), std::string::npos) << link;
    EXPECT_NE(link.find("run.drk"), std::string::npos) << link;
}

} // namespace
