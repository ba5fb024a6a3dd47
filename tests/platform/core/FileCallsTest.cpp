#include "platform/core/FileCalls.h"
#include "platform/core/FileSystem.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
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

TEST(FileCalls, SaveTemporaryNames)
{
    EXPECT_TRUE(IsSaveTemporaryName(".run.drk.Ab3xZ9"));
    EXPECT_TRUE(IsSaveTemporaryName(".TrovMain.ini.000000"));
    for (const char* name : {"run.drk.Ab3xZ9", ".drk.Ab3xZ", "..Ab3xZ9", ".run.drk.Ab3x-9", ".run.drk.bak", ".Ab3xZ9"})
        EXPECT_FALSE(IsSaveTemporaryName(name)) << name;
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
    const unsigned copies = trov::test::WalkFileFaults(
        EIO, [&] { return CopyFile(source.c_str(), target.c_str(), FALSE) != FALSE; }, check, restore);
    EXPECT_EQ(folder.ReadFile("target"), newBytes);
    EXPECT_GE(writes, 5u); // open, write, fchmod, fsync, rename
    EXPECT_GE(copies, 6u);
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
