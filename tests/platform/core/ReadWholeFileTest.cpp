#include "platform/core/FileSystem.h"
#include "platform/core/PrivateProfile.h"
#include "tests/support/PipeRelease.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace {

using trov::test::IsPipe;
using trov::test::MakePipeAt;
using trov::test::PipeRelease;
using trov::test::TempFolder;

// A file read whole is read only when it is a regular file, reached through a link or not, and
// nothing else put in its place holds the read: a named pipe's open would wait for a writer.
TEST(ReadWholeFile, ReadsRegularFilesOnlyAndNeverWaits)
{
    TempFolder folder;
    folder.WriteFile("file.txt", "held");
    struct Case {
        const char* what;
        std::function<std::string()> make; // the path read
        bool read;
        int error;
    } cases[] = {
        {"a named pipe", [&] { return MakePipeAt(folder / "pipe.txt") ? folder / "pipe.txt" : ""; }, false,
         platform::core::NOT_A_REGULAR_FILE},
        {"a device", [] { return std::string("/dev/null"); }, false, platform::core::NOT_A_REGULAR_FILE},
        {"a folder", [&] { return folder.Path(); }, false, EISDIR},
        {"nothing", [&] { return folder / "missing.txt"; }, false, ENOENT},
        {"a link to a file", [&] { return symlink("file.txt", (folder / "link.txt").c_str()) == 0 ? folder / "link.txt" : ""; },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        ASSERT_FALSE(path.empty());
        std::string bytes = "before";
        PipeRelease release({folder / "pipe.txt"});
        errno = 0;
        EXPECT_EQ(platform::core::ReadWholeFile(path, bytes), c.read);
        const int error = errno;
        EXPECT_FALSE(release.LetGo()) << "the read waited";
        if (c.read)
            EXPECT_EQ(bytes, "held");
        else
            EXPECT_EQ(error, c.error) << std::strerror(error);
    }
    EXPECT_TRUE(IsPipe(folder / "pipe.txt"));
}

// A settings file that is a pipe gives the defaults, like any settings file that cannot be read,
// and is never written over.
TEST(ReadWholeFile, ASettingsPipeGivesTheDefaultsAndStays)
{
    TempFolder folder;
    const std::string path = folder / "settings.ini";
    ASSERT_TRUE(MakePipeAt(path));
    PipeRelease release({path});
    EXPECT_EQ(GetPrivateProfileInt("General", "N_TimesAnalysis", 7, path.c_str()), 7u);
    EXPECT_FALSE(WritePrivateProfileString("General", "N_TimesAnalysis", "8", path.c_str()));
    EXPECT_FALSE(release.LetGo()) << "the settings' read waited";
    EXPECT_TRUE(IsPipe(path));
}

} // namespace
