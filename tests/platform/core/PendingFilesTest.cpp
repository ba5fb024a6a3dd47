// The records in the program home of the files of ours made outside it, and what the start does
// with them: only a file that is still the one made goes, whatever else lies there.

#include "platform/core/CopyFilesTogether.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/PendingFiles.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

using namespace platform::core;
using trov::test::TempFolder;
namespace fs = std::filesystem;

class PendingFiles : public ::testing::Test
{
protected:
    // The records the home holds.
    size_t Records() const
    {
        std::error_code error;
        size_t count = 0;
        for (fs::directory_iterator it(m_home / ".trov-pending", error), end; !error && it != end; it.increment(error))
            ++count;
        return count;
    }
    // Records a temporary of ours at the path, makes it with the bytes and records its identity, as
    // a save does before it writes.
    void MakeRecorded(const std::string& path, const std::string& bytes = "cut short")
    {
        ASSERT_EQ(RecordTemporary(path), PendingRecord::RECORDED);
        WriteFile(path, bytes);
        struct stat made;
        ASSERT_EQ(lstat(path.c_str(), &made), 0);
        IdentifyTemporary(path, made.st_dev, made.st_ino);
    }
    // The start's rules for import copies, with a catalogue that names by text only.
    ImportCopyRules Rules(const std::function<bool(const std::string&)>& isCatalogued) const
    {
        return {m_home / "DATA", [](const std::string& copy) { return copy.substr(0, copy.size() - 3) + "bak"; },
                isCatalogued, [](dev_t, ino_t) { return false; }};
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    TempFolder m_home;
    trov::test::ScopedEnv m_env{"TROV_HOME", m_home.Path().c_str()};
    TempFolder m_outside;
};

// Each state a stop can leave a recorded temporary in, and the files of others of the same shape.
TEST_F(PendingFiles, TheStartRemovesARecordedTemporaryOnlyWhileItIsTheFileMade)
{
    const struct {
        const char* what;
        const char* name;
        std::function<void(const std::string& path)> plant;
        bool removed;
    } cases[] = {
        {"made and written", ".run.drk.trov-tmp-Ab3xZ9", [&](const std::string& p) { MakeRecorded(p); }, true},
        {"made an instant before the stop, empty",
         ".run.bak.trov-tmp-Ab3xZ9",
         [&](const std::string& p) {
             ASSERT_EQ(RecordTemporary(p), PendingRecord::RECORDED);
             WriteFile(p, "");
         },
         true},
        {"never made: a file of another's there, with bytes",
         ".run.bak.trov-tmp-Cd4yW8",
         [&](const std::string& p) {
             ASSERT_EQ(RecordTemporary(p), PendingRecord::RECORDED);
             WriteFile(p, "another's");
         },
         false},
        {"replaced by another file",
         ".run.drk.trov-tmp-Ef5vU7",
         [&](const std::string& p) {
             MakeRecorded(p);
             WriteFile(p + "-new", "another's");
             fs::rename(p + "-new", p);
         },
         false},
        {"a link in its place, to the file made",
         ".run.drk.trov-tmp-Gh6tS6",
         [&](const std::string& p) {
             MakeRecorded(p);
             fs::rename(p, m_outside / "moved");
             fs::create_symlink(m_outside / "moved", p);
         },
         false},
        {"a name not of our form", "run.drk.trov-tmp-Ij7rQ5", [&](const std::string& p) { MakeRecorded(p); }, false},
        {"not recorded", ".run.drk.trov-tmp-Kl8pO4", [&](const std::string& p) { WriteFile(p, "cut short"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_outside / c.name;
        c.plant(path);
        RemoveTemporariesCutShort();
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.removed);
        EXPECT_EQ(Records(), 0u);
    }
    EXPECT_EQ(m_outside.ReadFile("moved"), "cut short");
    // A record that is not one (damaged, cut) goes, and nothing with it.
    m_home.WriteFile(".trov-pending/temporary-0123456789abcdef", "TROVPEND");
    RemoveTemporariesCutShort();
    EXPECT_EQ(Records(), 0u);
    EXPECT_TRUE(m_outside.Exists(".run.drk.trov-tmp-Kl8pO4"));
}

// The copies that imports make in the data folder: one that became a test stays, one that did not
// goes with the backup its open took and the folder made for it, once it is still the copy made.
TEST_F(PendingFiles, TheStartRemovesAnImportCopyThatDidNotBecomeATest)
{
    const std::string folder = m_home / "DATA/000001", copy = folder + "/run.drk", backup = folder + "/run.bak";
    const auto makeCopy = [&] {
        fs::create_directories(folder);
        WriteFile(copy, "copied");
        struct stat made;
        ASSERT_EQ(lstat(copy.c_str(), &made), 0);
        IdentifyImportCopy(copy, made.st_dev, made.st_ino);
    };
    const struct {
        const char* what;
        std::function<void()> plant;
        bool catalogued;
        std::vector<std::string> left;
    } cases[] = {
        {"copied, opened, not catalogued", [&] { makeCopy(); WriteFile(backup, "copied"); }, false, {}},
        {"catalogued", [&] { makeCopy(); WriteFile(backup, "copied"); }, true, {copy, backup}},
        // Nothing tells whose a file at the backup's name is once the copy is gone.
        {"removed but for its backup", [&] { makeCopy(); WriteFile(backup, "copied"); fs::remove(copy); }, false,
         {backup}},
        {"copied, a file of another's at the backup's name",
         [&] { makeCopy(); WriteFile(backup, "another's"); }, false, {backup}},
        {"never copied: a file of another's there", [&] { fs::create_directories(folder); WriteFile(copy, "another's"); },
         false, {copy}},
        {"replaced by another file",
         [&] {
             makeCopy();
             WriteFile(copy + "-new", "another's");
             fs::rename(copy + "-new", copy);
         },
         false, {copy}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RecordImportCopy(copy, backup, folder), PendingRecord::RECORDED);
        c.plant();
        std::vector<std::string> asked;
        RemoveImportCopiesCutShort(Rules([&](const std::string& path) {
            asked.push_back(path);
            return c.catalogued;
        }));
        EXPECT_EQ(asked, std::vector<std::string>{copy});
        std::vector<std::string> left;
        for (const std::string& path : {copy, backup})
            if (fs::exists(path))
                left.push_back(path);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(fs::exists(folder), !c.left.empty());
        EXPECT_EQ(Records(), 0u);
        fs::remove_all(folder);
    }
}

// A save's copy of the file as it was and an export's dated folder, left by a stop: each goes while
// it is the entry made (a folder only while empty); one of the racer's under that name stays.
TEST_F(PendingFiles, TheStartRemovesAFileOrFolderMadeForAnOperationOnlyWhileItIsTheOneMade)
{
    const auto makeFile = [](const std::string& p) { WriteFile(p, "the file as it was"); };
    const auto makeFolder = [](const std::string& p) { fs::create_directory(p); };
    // The entry made moved away, and a link to it where it was.
    const auto linkToMoved = [](const std::string& p) {
        fs::rename(p, p + "-moved");
        fs::create_symlink(p + "-moved", p);
    };
    const struct {
        const char* what;
        MadeEntry entry;
        std::function<void(const std::string& path)> make;  // the entry made, then identified
        std::function<void(const std::string& path)> after; // what happens to it before the start
        bool removed;
    } cases[] = {
        {"a copy", MadeEntry::FILE, makeFile, {}, true},
        {"a copy the racer replaced with a file of that name", MadeEntry::FILE, makeFile,
         [](const std::string& p) {
             WriteFile(p + "-new", "the racer's");
             fs::rename(p + "-new", p);
         },
         false},
        {"a copy never identified", MadeEntry::FILE, {}, makeFile, false},
        {"an empty folder", MadeEntry::FOLDER, makeFolder, {}, true},
        {"a folder the racer put a file into", MadeEntry::FOLDER, makeFolder,
         [](const std::string& p) { WriteFile(p + "/notes.txt", "the racer's"); }, false},
        {"a folder the racer made again under that name", MadeEntry::FOLDER, makeFolder,
         [](const std::string& p) {
             fs::create_directory(p + "-new");
             fs::remove(p);
             fs::rename(p + "-new", p);
         },
         false},
        {"a folder record naming a file", MadeEntry::FOLDER, makeFile, {}, false},
        {"a link in place of the copy, to the copy made", MadeEntry::FILE, makeFile, linkToMoved, false},
        {"a link in place of the folder, to the folder made", MadeEntry::FOLDER, makeFolder, linkToMoved, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_outside / "made";
        ASSERT_EQ(RecordMade(c.entry, path), PendingRecord::RECORDED);
        if (c.make) {
            c.make(path);
            struct stat made;
            ASSERT_EQ(lstat(path.c_str(), &made), 0);
            // A folder record naming a file: the file's identity under the other kind of record.
            IdentifyMade(c.entry, path, made.st_dev, made.st_ino);
        }
        if (c.after)
            c.after(path);
        RemoveMadeCutShort();
        // Through a link: both the link and what it leads to are there.
        EXPECT_EQ(fs::exists(path), !c.removed);
        EXPECT_EQ(Records(), 0u);
        fs::remove_all(path);
        fs::remove_all(path + "-moved");
    }
}

// An import copy of ours that goes, with what lies beside it or what its record names besides it:
// a backup that is not the import's own (a link, a catalogued file, one of another name), a file of
// the racer's in the folder made for it, a folder that is not the copy's own. Each of them stays.
TEST_F(PendingFiles, TheStartTakesNothingOfTheRacersWithAnImportCopy)
{
    const std::string data = m_home / "DATA", folder = data + "/000001";
    const std::string copy = folder + "/run.drk", backup = folder + "/run.bak";
    const std::string racers = m_outside / "racers.drk", notes = folder + "/notes.txt";
    const std::string emptyFolder = m_outside / "empty", inData = data + "/run.drk";
    struct stat catalogued{}; // the catalogued file's identity, when one is planted
    const struct {
        const char* what;
        std::string copy, recordedBackup, recordedFolder;
        std::function<void()> plant; // once the copy is made
        std::vector<std::string> kept, gone;
    } cases[] = {
        {"a link at the backup's name, to a file of the same bytes", copy, backup, folder,
         [&] {
             WriteFile(racers, "copied");
             fs::create_symlink(racers, backup);
         },
         {backup, racers, folder}, {copy}},
        {"at the backup's name a catalogued file of the same bytes, spelt otherwise", copy, backup, folder,
         [&] {
             WriteFile(backup, "copied");
             ASSERT_EQ(lstat(backup.c_str(), &catalogued), 0);
         },
         {backup, folder}, {copy}},
        {"a record naming a backup elsewhere, of the same bytes", copy, m_outside / "run.bak", folder,
         [&] { WriteFile(m_outside / "run.bak", "copied"); }, {m_outside / "run.bak"}, {copy, folder}},
        {"a file of the racer's in the folder made for the copy", copy, backup, folder,
         [&] {
             WriteFile(backup, "copied");
             WriteFile(notes, "the racer's");
         },
         {notes, folder}, {copy, backup}},
        {"a record naming the data folder as the folder made", inData, data + "/run.bak", data, {}, {data},
         {inData}},
        {"a record naming an empty folder of the racer's as the folder made", copy, backup, emptyFolder,
         [&] { fs::create_directory(emptyFolder); }, {emptyFolder, folder}, {copy}},
        {"a link in the copy's place, to the copy made", copy, backup, folder,
         [&] {
             fs::rename(copy, racers);
             fs::create_symlink(racers, copy);
         },
         {copy, racers}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        catalogued = {};
        ASSERT_EQ(RecordImportCopy(c.copy, c.recordedBackup, c.recordedFolder), PendingRecord::RECORDED);
        fs::create_directories(FolderOfPath(c.copy));
        WriteFile(c.copy, "copied");
        struct stat made;
        ASSERT_EQ(lstat(c.copy.c_str(), &made), 0);
        IdentifyImportCopy(c.copy, made.st_dev, made.st_ino);
        if (c.plant)
            c.plant();
        ImportCopyRules rules = Rules([](const std::string&) { return false; });
        rules.isCataloguedFile = [&](dev_t device, ino_t inode) {
            return catalogued.st_nlink != 0 && device == catalogued.st_dev && inode == catalogued.st_ino;
        };
        RemoveImportCopiesCutShort(rules);
        for (const std::string& path : c.kept)
            EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
        for (const std::string& path : c.gone)
            EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
        if (fs::exists(racers)) {
            EXPECT_EQ(m_outside.ReadFile("racers.drk"), "copied");
        }
        EXPECT_EQ(Records(), 0u);
        fs::remove_all(data);
        for (const auto& entry : fs::directory_iterator(m_outside.Path()))
            fs::remove_all(entry.path());
    }
}

// A pipe put where a record goes is not waited on: the file is made without its record.
TEST_F(PendingFiles, APipeWhereARecordGoesIsNotWaitedOn)
{
    const std::string copy = m_outside / "QOR_AnalysisDrk.bak";
    ASSERT_EQ(RecordMade(MadeEntry::FILE, copy), PendingRecord::RECORDED);
    const std::string record = fs::directory_iterator(m_home / ".trov-pending")->path();
    ForgetMade(MadeEntry::FILE, copy);
    ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
    auto recorded = std::async(std::launch::async, [&] {
        const PendingRecord result = RecordMade(MadeEntry::FILE, copy);
        IdentifyMade(MadeEntry::FILE, copy, 1, 2);
        return result;
    });
    while (recorded.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "waited on the pipe";
        close(open(record.c_str(), O_RDONLY | O_NONBLOCK)); // lets it go
    }
    EXPECT_EQ(recorded.get(), PendingRecord::NOT_RECORDED);
}

// A stick that is not plugged in at the start: its record waits, and the start after removes it.
TEST_F(PendingFiles, ARecordWhoseFolderIsAwayWaitsForAStartThatFindsIt)
{
    fs::create_directories(m_outside / "stick");
    const std::string path = m_outside / "stick/.run.bak.trov-tmp-Ab3xZ9";
    MakeRecorded(path);
    fs::rename(m_outside / "stick", m_outside / "unplugged");
    RemoveTemporariesCutShort();
    EXPECT_EQ(Records(), 1u);
    fs::rename(m_outside / "unplugged", m_outside / "stick");
    RemoveTemporariesCutShort();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Records(), 0u);
}

// Temporaries inside the home are the home sweep's; each made outside has its own record while it
// waits, also when several are made at once on several threads, and loses it once placed or removed.
TEST_F(PendingFiles, EachTemporaryOutsideTheHomeIsRecordedUntilPlacedOrRemoved)
{
    EXPECT_EQ(RecordTemporary(m_home / "DATA/.run.drk.trov-tmp-Ab3xZ9"), PendingRecord::NOT_RECORDED);
    std::vector<FileCopy> copies;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "run" + std::to_string(i);
        m_outside.WriteFile(name + ".drk", "run " + std::to_string(i));
        copies.push_back({CString(m_outside / (name + ".drk")), CString(m_outside / (name + ".bak"))});
    }
    const std::vector<std::string> temporaries = CopyToTemporariesTogether(copies);
    EXPECT_EQ(Records(), copies.size());
    for (size_t i = 0; i < temporaries.size(); ++i) {
        ASSERT_FALSE(temporaries[i].empty());
        if (i % 2 == 0)
            EXPECT_TRUE(PlaceWithoutReplacing(temporaries[i], copies[i].target.str()));
        else
            EXPECT_TRUE(RemoveTemporary(temporaries[i]));
    }
    EXPECT_EQ(Records(), 0u);
    EXPECT_EQ(m_outside.ReadFile("run4.bak"), "run 4");
    // Saves and copies that end as they should leave no record either.
    ASSERT_TRUE(WriteFileAtomically(m_outside / "run.ini", "saved"));
    ASSERT_TRUE(CopyFile((m_outside / "run0.drk").c_str(), (m_outside / "copy.drk").c_str(), TRUE));
    EXPECT_EQ(Records(), 0u);
}

// A home that cannot hold the records (here a file stands where their folder goes): saves and
// copies outside it work as before and leave nothing behind.
TEST_F(PendingFiles, SavesWorkWhereNoRecordCanBeWritten)
{
    m_home.WriteFile(".trov-pending", "a file of the user's");
    EXPECT_EQ(RecordTemporary(m_outside / ".run.drk.trov-tmp-Ab3xZ9"), PendingRecord::NOT_RECORDED);
    ASSERT_TRUE(WriteFileAtomically(m_outside / "run.ini", "saved"));
    m_outside.WriteFile("run.drk", "run");
    ASSERT_TRUE(CopyFile((m_outside / "run.drk").c_str(), (m_outside / "copy.drk").c_str(), TRUE));
    EXPECT_EQ(m_outside.ReadFile("run.ini"), "saved");
    EXPECT_EQ(m_outside.ReadFile("copy.drk"), "run");
    EXPECT_TRUE(trov::test::SaveTemporariesIn(m_outside.Path()).empty());
    EXPECT_EQ(m_home.ReadFile(".trov-pending"), "a file of the user's");
}

} // namespace
