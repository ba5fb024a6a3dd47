#include "platform/core/FileCalls.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/SystemErrors.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using trov::test::TempFolder;

TEST(FileSystem, CopyWithAndWithoutOverwrite)
{
    TempFolder folder;
    folder.WriteFile("a", "new");
    folder.WriteFile("b", "old");
    std::string a = folder / "a", b = folder / "b", c = folder / "c";
    EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ(folder.ReadFile("b"), "old");
    EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), FALSE));
    EXPECT_EQ(folder.ReadFile("b"), "new");
    EXPECT_TRUE(CopyFile(a.c_str(), c.c_str(), TRUE));
    EXPECT_EQ(folder.ReadFile("c"), "new");
    EXPECT_FALSE(CopyFile((folder / "missing").c_str(), c.c_str(), FALSE));
    EXPECT_FALSE(CopyFile(folder.Path().c_str(), c.c_str(), FALSE)); // a folder is not copied

    // A read-only target stays; a read-only source gives a read-only copy.
    ASSERT_TRUE(SetFileAttributes(b.c_str(), FILE_ATTRIBUTE_READONLY));
    folder.WriteFile("a", "newer");
    EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), FALSE));
    EXPECT_EQ(folder.ReadFile("b"), "new");
    EXPECT_TRUE(CopyFile(b.c_str(), (folder / "d").c_str(), FALSE));
    EXPECT_EQ(GetFileAttributes((folder / "d").c_str()), FILE_ATTRIBUTE_READONLY);
}

// A copy that must not replace a file: where the file system has no rename that refuses a
// target, a hard link places it; where hard links are refused too (FAT and exFAT through FUSE), a
// rename once the target is seen free. Any other failure is the copy's failure, with its reason.
TEST(FileSystem, CopyThatKeepsATargetWorksWhereTheNoReplaceRenameOrLinksAreRefused)
{
    using namespace platform::core;
    const FileCallRefusal noRenameAt = {FILE_CALL_NOREPLACE_RENAME, EINVAL};
    const struct {
        const char* what;
        std::vector<FileCallRefusal> refusals;
        int error;  // 0: copied
        unsigned links;  // hard links tried
    } cases[] = {
        {"no such rename", {noRenameAt}, 0, 1},
        {"rename unknown", {{FILE_CALL_NOREPLACE_RENAME, ENOSYS}}, 0, 1},
        {"rename flags refused", {{FILE_CALL_NOREPLACE_RENAME, EOPNOTSUPP}}, 0, 1},
        {"no links", {noRenameAt, {FILE_CALL_LINK, EPERM}}, 0, 1},
        {"links unsupported", {noRenameAt, {FILE_CALL_LINK, EOPNOTSUPP}}, 0, 1},
        {"rename failed", {{FILE_CALL_NOREPLACE_RENAME, EIO}}, EIO, 0},
        {"link failed", {noRenameAt, {FILE_CALL_LINK, EIO}}, EIO, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.WriteFile("a", std::string(100000, 'r'));
        const std::string a = folder / "a", copy = folder / "copy";
        BOOL copied = FALSE;
        unsigned links = 0;
        {
            FileRefusalScope refused(c.refusals);
            copied = CopyFile(a.c_str(), copy.c_str(), TRUE);
            links = FileCallsTried(FILE_CALL_LINK);
        }
        EXPECT_EQ(copied, c.error == 0 ? TRUE : FALSE);
        EXPECT_EQ(links, c.links);
        if (c.error == 0)
            EXPECT_TRUE(folder.ReadFile("copy") == folder.ReadFile("a"));
        else
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
        EXPECT_EQ(folder.Exists("copy"), c.error == 0);
        EXPECT_TRUE(trov::test::SaveTemporariesIn(folder.Path()).empty());
    }
    // A file that is there when the rename comes stays.
    TempFolder folder;
    folder.WriteFile("copy", "user's");
    const std::string copy = folder / "copy", temporary = MakeTemporaryBeside(copy);
    ASSERT_FALSE(temporary.empty());
    FileRefusalScope refused({noRenameAt, {FILE_CALL_LINK, EPERM}});
    errno = 0;
    EXPECT_FALSE(PlaceWithoutReplacing(temporary, copy));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(folder.ReadFile("copy"), "user's");
    EXPECT_TRUE(trov::test::SaveTemporariesIn(folder.Path()).empty());
}

// On a stick that keeps no Unix permissions (FAT, exFAT) the mode of a new file is refused, as the
// FUSE drivers and the kernel's refuse it: copies and saves are made all the same, with the mode
// the file system gives. A read-only source still gives a read-only copy where the file system
// takes away the write bits alone (the kernel's vfat keeps them as the read-only attribute).
TEST(FileSystem, CopiesAndSavesWorkWhereTheFileSystemHoldsNoMode)
{
    using namespace platform::core;
    for (int error : {EPERM, ENOSYS, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(strerror(error));
        TempFolder folder;
        folder.WriteFile("a", "copied");
        folder.WriteFile("replaced", "old");
        const std::string a = folder / "a";
        {
            FileRefusalScope refused({{FILE_CALL_FCHMOD, error}});
            EXPECT_TRUE(CopyFile(a.c_str(), (folder / "new").c_str(), TRUE));
            EXPECT_TRUE(CopyFile(a.c_str(), (folder / "replaced").c_str(), FALSE));
            EXPECT_TRUE(WriteFileAtomically(folder / "saved", "saved"));
            EXPECT_EQ(FileCallsTried(FILE_CALL_FCHMOD), 3u);
        }
        EXPECT_EQ(folder.ReadFile("new"), "copied");
        EXPECT_EQ(folder.ReadFile("replaced"), "copied");
        EXPECT_EQ(folder.ReadFile("saved"), "saved");
        EXPECT_TRUE(trov::test::SaveTemporariesIn(folder.Path()).empty());
    }
    TempFolder folder;
    folder.WriteFile("locked", "read-only");
    const std::string locked = folder / "locked", copy = folder / "copy";
    ASSERT_TRUE(SetFileAttributes(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        FileRefusalScope refused({{FILE_CALL_FCHMOD, EPERM, 1}});
        EXPECT_TRUE(CopyFile(locked.c_str(), copy.c_str(), TRUE));
    }
    EXPECT_EQ(folder.ReadFile("copy"), "read-only");
    EXPECT_EQ(GetFileAttributes(copy.c_str()), FILE_ATTRIBUTE_READONLY);
}

// A kill anywhere in such a copy leaves the target's name free or holding the whole copy, never a
// part of it that looks copied.
TEST(FileSystem, AKilledCopyWhereLinksAreRefusedNeverLeavesAPartUnderTheTargetsName)
{
    using namespace platform::core;
    TempFolder folder;
    const std::string bytes(300000, 'k');
    folder.WriteFile("a", bytes);
    const std::string a = folder / "a", copy = folder / "copy";
    const unsigned kills = trov::test::WalkFileKills(
        [&] {
            RefuseFileCalls({FILE_CALL_NOREPLACE_RENAME, EINVAL});
            RefuseFileCalls({FILE_CALL_LINK, EPERM});
            CopyFile(a.c_str(), copy.c_str(), TRUE);
        },
        [&](unsigned n) { EXPECT_TRUE(!folder.Exists("copy") || folder.ReadFile("copy") == bytes) << "call " << n; },
        [&] { EXPECT_TRUE(folder.ReadFile("copy") == bytes); }, [&] { std::remove(copy.c_str()); });
    EXPECT_GT(kills, 0u);
}

// Each save or copy first removes what earlier ones of the same target cut short left beside it;
// every other file of the folder stays, whatever its name.
TEST(FileSystem, ASaveRemovesOnlyItsOwnTargetsLeftoverTemporaries)
{
    TempFolder folder;
    folder.WriteFile("run.drk", "old");
    folder.WriteFile("source", "copied");
    const char* mine[] = {".run.drk.trov-tmp-Ab3xZ9", ".run.drk.trov-tmp-000000"};
    const char* others[] = {".other.drk.trov-tmp-Ab3xZ9", ".run.drk.Ab3xZ9", ".run.drk.trov-tmp-Ab3x", ".bashrc.backup",
                            "run.drk.trov-tmp-Ab3xZ9"};
    const std::function<bool()> saves[] = {
        [&] { return platform::core::WriteFileAtomically(folder / "run.drk", "new"); },
        [&] { return CopyFile((folder / "source").c_str(), (folder / "run.drk").c_str(), FALSE) != FALSE; },
    };
    for (const auto& save : saves) {
        for (const char* name : mine)
            folder.WriteFile(name, "cut short");
        for (const char* name : others)
            folder.WriteFile(name, "kept");
        ASSERT_TRUE(save());
        for (const char* name : mine)
            EXPECT_FALSE(folder.Exists(name)) << name;
        for (const char* name : others)
            EXPECT_EQ(folder.ReadFile(name), "kept") << name;
    }
}

TEST(FileSystem, AtomicWriteOfSeveralPartsAndLargeCopy)
{
    TempFolder folder;
    const std::string target = folder / "parts";
    ASSERT_TRUE(platform::core::WriteFileAtomically(target, {"ab", "", "cd"}));
    EXPECT_EQ(folder.ReadFile("parts"), "abcd");
    // More than one buffer's worth, copied byte for byte.
    std::string large(3 << 20, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 31 % 251);
    ASSERT_TRUE(platform::core::WriteFileAtomically(target, large));
    ASSERT_TRUE(CopyFile(target.c_str(), (folder / "copy").c_str(), FALSE));
    EXPECT_TRUE(folder.ReadFile("copy") == large);
}

TEST(FileSystem, MoveDeleteAndFolders)
{
    TempFolder folder;
    folder.WriteFile("a", "1");
    folder.WriteFile("b", "2");
    std::string a = folder / "a", b = folder / "b", sub = folder / "sub";
    EXPECT_FALSE(MoveFile(a.c_str(), b.c_str())); // never replaces
    EXPECT_TRUE(MoveFile(a.c_str(), (folder / "moved").c_str()));
    EXPECT_FALSE(folder.Exists("a"));

    ASSERT_TRUE(SetFileAttributes(b.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(DeleteFile(b.c_str()));
    ASSERT_TRUE(SetFileAttributes(b.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(b.c_str()));
    EXPECT_FALSE(DeleteFile(b.c_str()));

    EXPECT_TRUE(CreateDirectory(sub.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectory(sub.c_str()));
    EXPECT_FALSE(CreateDirectory((folder / "x/y").c_str()));
    EXPECT_FALSE(DeleteFile(sub.c_str()));
    folder.WriteFile("sub/f", "");
    EXPECT_FALSE(RemoveDirectory(sub.c_str()));
    EXPECT_TRUE(DeleteFile((folder / "sub/f").c_str()));
    EXPECT_TRUE(RemoveDirectory(sub.c_str()));
}

TEST(FileSystem, MoveToAnotherFileSystem)
{
    TempFolder folder;
    struct stat here, there;
    if (stat(folder.Path().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    folder.WriteFile("a", "moved");
    std::string target = "/dev/shm/" + platform::core::NameOfPath(folder.Path()) + "-moved";
    ASSERT_TRUE(MoveFile((folder / "a").c_str(), target.c_str()));
    EXPECT_FALSE(folder.Exists("a"));
    std::string bytes;
    EXPECT_TRUE(platform::core::ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, "moved");
    EXPECT_TRUE(DeleteFile(target.c_str()));
}

TEST(FileSystem, Attributes)
{
    TempFolder folder;
    folder.WriteFile("f", "");
    EXPECT_EQ(GetFileAttributes(folder.Path().c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes((folder / "f").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes((folder / "none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributes(""), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(SetFileAttributes((folder / "none").c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST(FileSystem, WildcardsMatchWithoutCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true}, {"*.drk", "RUN1.DRK", true}, {"*.drk", "run1.drk.bak", false},
        {"run?.drk", "run1.drk", true}, {"run?.drk", "run12.drk", false}, {"*a*b", "xaayb", true},
        {"DRK*", "drk001", true}, {"*", "", true}, {"a", "ab", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::core::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

} // namespace
