/*
 * Checks the Win32 system queries against the Linux facts behind them. GetUserName is compared
 * with the password entry. ExpandEnvironmentStrings is checked with USERDOMAIN unset and an
 * unknown variable. SHGetFolderPath is checked against XDG_CONFIG_HOME and XDG_DATA_HOME. The
 * version, processor and memory queries are checked for plausible ranges.
 */
#include "platform/shell/SystemFacts.h"

#include <cstring>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using trov::test::ScopedEnv;
using trov::test::TempFolder;

TEST(SystemFacts, UserNameAndDomainExpansion)
{
    char name[256];
    DWORD size = sizeof name;
    ASSERT_TRUE(GetUserName(name, &size));
    EXPECT_STREQ(name, getpwuid(getuid())->pw_name);
    // On success, the size counts the terminating NUL.
    EXPECT_EQ(size, std::strlen(name) + 1);
    DWORD small = 1;
    // A buffer that is too small fails and reports the size needed, which equals the success count
    // above.
    EXPECT_FALSE(GetUserName(name, &small));
    EXPECT_EQ(small, size);

    // With USERDOMAIN unset, %USERDOMAIN% expands to the host name. A variable set nowhere is left
    // as written.
    ScopedEnv domain("USERDOMAIN", nullptr);
    ScopedEnv other("TROV_TEST_VALUE", "x");
    char host[256] = {};
    // Passing one less than the buffer size keeps a NUL at the end even if the host name is
    // truncated.
    gethostname(host, sizeof host - 1);
    char expanded[512];
    DWORD length = ExpandEnvironmentStrings("%USERDOMAIN%-%TROV_TEST_VALUE%-%NOT_SET_ANYWHERE%", expanded, sizeof expanded);
    EXPECT_EQ(std::string(expanded), std::string(host) + "-x-%NOT_SET_ANYWHERE%");
    EXPECT_EQ(length, std::strlen(expanded) + 1);
}

TEST(SystemFacts, SpecialFoldersFollowXdg)
{
    TempFolder config;
    ScopedEnv env("XDG_CONFIG_HOME", config.Path().c_str());
    ScopedEnv data("XDG_DATA_HOME", (config.Path() + "/missing").c_str());
    char path[260];
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::string(path), config.Path());
    // The local data folder does not exist. Asking for the current one gives S_FALSE, while asking
    // for the default still gives S_OK with the path.
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_FALSE);
    EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_DEFAULT, path), S_OK);
    EXPECT_EQ(std::string(path), config.Path() + "/missing");
    // A folder id the layer does not handle gives E_INVALIDARG.
    EXPECT_EQ(SHGetFolderPath(nullptr, 0x7F, nullptr, SHGFP_TYPE_DEFAULT, path), E_INVALIDARG);
}

TEST(SystemFacts, MachineFacts)
{
    OSVERSIONINFO version{sizeof(OSVERSIONINFO)};
    ASSERT_TRUE(GetVersionEx(&version));
    EXPECT_GE(version.dwMajorVersion, 3u);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    MEMORYSTATUS memory;
    GlobalMemoryStatus(&memory);
    EXPECT_GT(memory.dwTotalPhys, 0u);
    EXPECT_LE(memory.dwAvailPhys, memory.dwTotalPhys);
    EXPECT_LE(memory.dwMemoryLoad, 100u);
}
