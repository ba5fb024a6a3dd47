/*
 * Checks how the program home is chosen from the environment, and how paths are joined, split and
 * given forward slashes. HOME is fixed, so the last fallback is a known folder, and each loop pass
 * sets both variables in its own scope.
 */
#include "platform/core/Paths.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>


namespace {

using trov::test::ScopedEnv;

TEST(ProgramHome, ChoosesTrovHomeThenXdgThenHome)
{
    struct Case {
        const char* trovHome;
        const char* xdgDataHome;
        const char* expected;
    };
    // The order is as follows. A non-empty TROV_HOME wins, with its trailing slashes dropped, and
    // an empty one counts as unset. XDG_DATA_HOME plus "/trov" is used only when it is absolute.
    // Otherwise the home is HOME/.local/share/trov.
    const Case cases[] = {
        {"/tmp/h1", "/x", "/tmp/h1"},
        {"/tmp/h2///", nullptr, "/tmp/h2"},
        {"", "/data", "/data/trov"},
        {nullptr, "/data/", "/data/trov"},
        {nullptr, "relative", "/home/u/.local/share/trov"},
        {nullptr, nullptr, "/home/u/.local/share/trov"},
    };
    ScopedEnv home("HOME", "/home/u");
    for (const Case& c : cases) {
        ScopedEnv trov("TROV_HOME", c.trovHome);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(platform::core::ProgramHome(), c.expected)
            << "TROV_HOME=" << (c.trovHome ? c.trovHome : "(unset)")
            << " XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

TEST(ProgramHome, ProgramFileAndBareNamesLiveInTheHome)
{
    ScopedEnv trov("TROV_HOME", "/tmp/home");
    EXPECT_EQ(platform::core::ProgramFilePath(),
              "/tmp/home/" + platform::core::NameOfPath(platform::core::ExecutablePath()));
    EXPECT_EQ(platform::core::ResolveInProgramHome("TrovMain.ini"), "/tmp/home/TrovMain.ini");
    // A name that is already a path is not put in the home; only its backslashes become slashes.
    EXPECT_EQ(platform::core::ResolveInProgramHome("C:\\QOR\\a.ini"), "C:/QOR/a.ini");
}

TEST(Paths, JoinSplitAndNormalise)
{
    using namespace platform::core;
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(NormalizeSeparators("DATA\\x\\y.drk"), "DATA/x/y.drk");
    EXPECT_EQ(FolderOfPath("/a/b/c.drk"), "/a/b");
    EXPECT_EQ(NameOfPath("/a/b/c.drk"), "c.drk");
    EXPECT_EQ(FolderOfPath("c.drk"), "");
    EXPECT_EQ(NameOfPath("c.drk"), "c.drk");
}

} // namespace
