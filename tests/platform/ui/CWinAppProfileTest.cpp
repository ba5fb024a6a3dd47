/*
 * Checks that a CWinApp registers itself as the current application, and that its profile calls
 * use an ini file only once m_pszProfileName names one.
 */
#include "platform/ui/CWinApp.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(CWinAppProfile, ReadsAndWritesTheProfileFile)
{
    trov::test::TempFolder folder;
    CWinApp app("Test");
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_STREQ(AfxGetAppName(), "Test");

    // Without a profile file, reads give the default and writes fail.
    EXPECT_EQ(app.GetProfileString("S", "k", "none"), "none"); // no profile file yet
    EXPECT_FALSE(app.WriteProfileString("S", "k", "v"));

    std::string path = folder / "TrovMain.ini";
    // m_pszProfileName points into path, so path must stay alive while the app reads and writes.
    app.m_pszProfileName = path.c_str();
    EXPECT_TRUE(app.WriteProfileInt("ETprediction", "Count", -3));
    std::string longValue(1000, 'x');
    EXPECT_TRUE(app.WriteProfileString("ETprediction", "Reference", longValue.c_str()));
    // Section and key names match regardless of case, and -3 survives the round trip through the
    // unsigned return.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("etprediction", "count", 0)), -3);
    EXPECT_EQ(app.GetProfileString("ETprediction", "Reference", "Default"), longValue.c_str());
    EXPECT_EQ(app.GetProfileString("ETprediction", "Missing", "Default"), "Default");
}

} // namespace
