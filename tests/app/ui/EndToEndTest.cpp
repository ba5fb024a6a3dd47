// The whole program as a racer uses it: the real trov on its own X server with a fresh home each
// time, driven only through its windows (menus, keys, clicks, dialogs), checked by its pixels and
// by the files it writes. Every scenario ends with File > Exit and a zero exit status, which under
// AddressSanitizer also means no leak.

#include "tests/app/ui/ProgramDriver.h"
#include "tests/support/TestDbBuilder.h"
#include "tools/demoseason/DemoSeason.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace trov::test {
namespace {

constexpr const char* kProgramTitle = "Trov";  // message boxes carry the program's name

class EndToEnd : public ProgramScreen
{
protected:
    EndToEnd() { std::filesystem::create_directories(m_root / "home"); }

    // The demo season, as the start script writes it, into a folder of the test.
    void WriteDemoSeason(const std::string& folder)
    {
        std::string error;
        ASSERT_TRUE(demo::WriteDemoSeason(folder, error)) << error;
    }
    std::string Database() const { return m_programHome + "/DATABASE/DrkTest_DB_200run.db"; }
    int Count(const std::string& table) const
    {
        return std::atoi(SqliteClientQuery(Database(), "SELECT COUNT(*) FROM " + table + ";").c_str());
    }
    // Lines of dark text in a column band of the main window, below its bars.
    int TextLines(const Shot& shot, int left, int right, int top) const
    {
        int lines = 0;
        bool inLine = false;
        for (int y = top; y < shot.height; ++y) {
            bool dark = shot.CountDark(left, y, right, y + 1) > 0;
            lines += dark && !inLine;
            inLine = dark;
        }
        return lines;
    }

    TempFolder m_root;
    std::string m_programHome;
};

TEST_F(EndToEnd, FirstStartFindsTheDemoSeasonAndTheRunManagerListsIt)
{
    const std::string data = m_root / "data";
    WriteDemoSeason(data + "/Trov demo season");
    m_programHome = data + "/trov";
    Start({"HOME=" + (m_root / "home"), "XDG_DATA_HOME=" + data, "XDG_DATA_DIRS="},
          {"TROV_HOME", "XDG_CONFIG_HOME"});
    Answer("Preferences", "Return");
    Answer(kProgramTitle, "Return");  // Yes: browse for run files
    Window main = MainWindow();
    ASSERT_NE(main, 0u);
    // Every run is a row of the run grid, right of the selection tree.
    auto runRows = [&](const Shot& shot) {
        return TextLines(shot, shot.width / 4, shot.width / 2, MenuBand(shot).bottom + 60);
    };
    Shot shot = WaitForPicture(main, [&](const Shot& s) { return runRows(s) >= 24; }, 60s);
    Save(main, "trov_e2e_first_start.png");
    EXPECT_GE(runRows(shot), 24);
    EXPECT_EQ(Count("TAB_PROVE"), 12);
    EXPECT_EQ(Count("TAB_RUN"), 24);
    EXPECT_EQ(Exit(), 0);
}

}  // namespace
}  // namespace trov::test
