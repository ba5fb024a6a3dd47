#include "platform/core/FileCalls.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemErrors.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace platform::core;
using trov::test::TempFolder;

TEST(FileCalls, ArmedCallFailsWithItsErrorAndOnlyThatOne)
{
    TempFolder folder;
    folder.WriteFile("a", "abc");
    const std::string path = folder / "a";
    {
        FileFaultScope fault(2, EIO, FILE_CALL_READ); // opens are not counted
        const int fd = fileio::Open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        char c;
        EXPECT_EQ(fileio::Read(fd, &c, 1), 1);
        errno = 0;
        EXPECT_EQ(fileio::Read(fd, &c, 1), -1);
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(fileio::Read(fd, &c, 1), 1);
        EXPECT_EQ(c, 'b'); // the failed call did not run
        close(fd);
        EXPECT_TRUE(FileFaultFired());
        EXPECT_EQ(FileCallsCounted(), 3u);
    }
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)); // disarmed: not counted
    EXPECT_EQ(FileCallsCounted(), 3u);
}

// Only names of our own form: other programs' files of the shape ".name.abcdef" are not ours.
TEST(FileCalls, SaveTemporaryNames)
{
    EXPECT_TRUE(IsSaveTemporaryName(".run.drk.trov-tmp-Ab3xZ9"));
    EXPECT_TRUE(IsSaveTemporaryName(".TrovMain.ini.trov-tmp-000000"));
    for (const char* name : {".run.drk.Ab3xZ9", ".bashrc.backup", ".notes.draft1", "run.drk.trov-tmp-Ab3xZ9",
                             "..trov-tmp-Ab3xZ9", ".run.drk.trov-tmp-Ab3x-9", ".run.drk.trov-tmp-Ab3xZ", ".trov-tmp-Ab3xZ9",
                             ".run.drk.trov-tmp-Ab3xZ9.bak"})
        EXPECT_FALSE(IsSaveTemporaryName(name)) << name;
}

// A file system's refusals: every call of a kind, or the Nth of each kind, each kind counted on its
// own; they hold beside a numbered fault and end with their scope.
TEST(FileCalls, RefusalsFailEveryCallOfAKindOrTheNthOfEach)
{
    TempFolder folder;
    folder.WriteFile("a", "abc");
    const std::string path = folder / "a";
    // The links refused with EPERM out of `count` tried.
    const auto refusedLinks = [&](int count) {
        int refused = 0;
        for (int i = 0; i < count; ++i) {
            const std::string link = folder / ("l" + std::to_string(i));
            errno = 0;
            refused += fileio::Link(path.c_str(), link.c_str()) != 0 && errno == EPERM;
            unlink(link.c_str());
        }
        return refused;
    };
    const std::string b = folder / "b";
    {
        FileRefusalScope refused({{FILE_CALL_LINK, EPERM}, {FILE_CALL_NOREPLACE_RENAME, EINVAL, 2}});
        EXPECT_EQ(refusedLinks(3), 3);
        EXPECT_EQ(fileio::RenameNoReplace(path.c_str(), b.c_str()), 0);
        EXPECT_EQ(fileio::RenameNoReplace(b.c_str(), path.c_str()), -1);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(fileio::RenameNoReplace(b.c_str(), path.c_str()), 0);
        // A numbered fault comes and goes; the refusals stay.
        ArmFileFault(1, EIO, FILE_CALL_RENAME);
        EXPECT_EQ(fileio::Rename(path.c_str(), b.c_str()), -1);
        EXPECT_EQ(errno, EIO);
        DisarmFileFault();
        EXPECT_EQ(refusedLinks(1), 1);
        EXPECT_EQ(FileCallsTried(FILE_CALL_LINK), 4u);
        EXPECT_EQ(FileCallsTried(FILE_CALL_RENAME), 4u);
    }
    EXPECT_EQ(refusedLinks(1), 0);
    EXPECT_EQ(folder.ReadFile("a"), "abc");
}

// The two ways a file is saved, walked with a failure at each call: the target is the old file or
// the whole new one, and nothing is left beside it.
TEST(FileCalls, EveryFailedCallOfAnAtomicWriteOrCopyKeepsTheOldFile)
{
    TempFolder folder;
    const std::string target = folder / "target", source = folder / "source";
    const std::string newBytes(200000, 'n');
    auto restore = [&] {
        folder.WriteFile("target", "old");
        folder.WriteFile("source", newBytes);
    };
    auto check = [&](unsigned n, bool result) {
        const std::string now = folder.ReadFile("target");
        EXPECT_TRUE(now == "old" || (result && now == newBytes)) << "call " << n;
        EXPECT_FALSE(result) << "call " << n;
        EXPECT_TRUE(trov::test::SaveTemporariesIn(folder.Path()).empty()) << "call " << n;
    };
    const unsigned writes = trov::test::WalkFileFaults(
        EIO, [&] { return WriteFileAtomically(target, newBytes); }, check, restore);
    EXPECT_EQ(folder.ReadFile("target"), newBytes);
    // The copies of the export (overwriting a chosen file, or into a new folder) and of the import
    // (into the data folder, never overwriting): the reason is the last error.
    const unsigned copies = trov::test::WalkFileFaults(
        EIO,
        [&] { return CopyFile(source.c_str(), target.c_str(), FALSE) != FALSE; },
        [&](unsigned n, bool result) {
            check(n, result);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(EIO)) << "call " << n;
        },
        restore);
    EXPECT_EQ(folder.ReadFile("target"), newBytes);
    const std::string fresh = folder / "fresh";
    const unsigned newCopies = trov::test::WalkFileFaults(
        EIO, [&] { return CopyFile(source.c_str(), fresh.c_str(), TRUE) != FALSE; },
        [&](unsigned n, bool result) {
            EXPECT_FALSE(result) << "call " << n;
            EXPECT_FALSE(folder.Exists("fresh")) << "call " << n;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(EIO)) << "call " << n;
            EXPECT_TRUE(trov::test::SaveTemporariesIn(folder.Path()).empty()) << "call " << n;
        },
        [&] { std::remove(fresh.c_str()); });
    EXPECT_EQ(folder.ReadFile("fresh"), newBytes);
    EXPECT_GE(writes, 5u); // open, write, fchmod, fsync, rename
    EXPECT_GE(copies, 6u);
    EXPECT_GE(newCopies, 6u);
    std::printf("atomic write: %u, copy over a file: %u, copy to a new file: %u injected failures\n", writes, copies,
                newCopies);
}

TEST(FileCalls, AKillAtAnyCallOfAnAtomicWriteLeavesTheOldOrTheNewFile)
{
    TempFolder folder;
    const std::string target = folder / "target";
    const std::string newBytes(100000, 'n');
    const unsigned kills = trov::test::WalkFileKills(
        [&] { WriteFileAtomically(target, newBytes); },
        [&](unsigned n) {
            const std::string now = folder.ReadFile("target");
            EXPECT_TRUE(now == "old" || now == newBytes) << "call " << n;
        },
        [&] { EXPECT_EQ(folder.ReadFile("target"), newBytes); }, [&] { folder.WriteFile("target", "old"); });
    EXPECT_GE(kills, 5u);
}

} // namespace
