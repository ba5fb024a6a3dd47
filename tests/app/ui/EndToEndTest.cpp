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
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

    // A program home that the logger's download program has handed the named demo files to:
    // they lie in its DATA folder and the first start imports them.
    void PrepareHome(const std::vector<std::string>& files)
    {
        m_programHome = m_root / "trov";
        const std::string season = m_root / "season", demo = m_programHome + "/DATA/Demo";
        WriteDemoSeason(season);
        std::filesystem::create_directories(demo);
        std::string list = "[GENERAL]\r\nNFILES=" + std::to_string(files.size()) + "\r\n";
        for (size_t i = 0; i < files.size(); ++i) {
            for (const auto& entry : std::filesystem::directory_iterator(season))
                if (entry.path().stem() == std::filesystem::path(files[i]).stem())
                    std::filesystem::copy_file(entry.path(), demo + "/" + entry.path().filename().string());
            char number[24];
            std::snprintf(number, sizeof number, "%04zu", i + 1);
            list += std::string("PATH_") + number + "=Demo/\r\nNAME_" + number + "=" + files[i] + "\r\n";
        }
        std::ofstream(m_programHome + "/FileToAdd.kjs", std::ios::binary) << list;
    }
    // Starts the program on the prepared home, answers the first start's preferences and waits
    // until the run manager lists the imported runs.
    Window StartOnPreparedHome(int runs)
    {
        Start({"TROV_HOME=" + m_programHome});
        Answer("Preferences", "Return");
        Window main = MainWindow();
        if (main)
            WaitForPicture(main, [&](const Shot& s) { return RunRows(s) >= runs; }, 60s);
        return main;
    }
    // Pixels of the first channel's colour (red) in the graph area, right of the panels.
    static int TracePixels(const Shot& shot)
    {
        int red = 0;
        for (int y = shot.height / 5; y < shot.height * 3 / 4; ++y)
            for (int x = shot.width * 3 / 10; x < shot.width; ++x) {
                unsigned long p = shot.At(x, y);
                red += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
            }
        return red;
    }
    int RunRows(const Shot& shot) const
    {
        return TextLines(shot, shot.width / 4, shot.width / 2, MenuBand(shot).bottom + 60);
    }

    // The measures list's rows, top to bottom: the centre and colour of each channel's colour
    // swatch, in a column of the list left of the values. The swatches are the longest series of
    // small coloured boxes at one row pitch in that column (the panel's title bar above is not one).
    struct ChannelRow {
        int y = 0;
        unsigned long colour = 0;
    };
    static std::vector<ChannelRow> ChannelRows(const Shot& shot)
    {
        constexpr int kSwatchColumn = 121;
        constexpr unsigned long kFace = 0xD4D0C8, kListBack = 0xFFFFFF, kPanelHeader = 0x0A246A;
        std::vector<ChannelRow> boxes;
        int top = -1;
        for (int y = MenuBand(shot).bottom; y < shot.height * 6 / 10; ++y) {
            const unsigned long p = shot.At(kSwatchColumn, y);
            const bool box = p != kFace && p != kListBack && Shot::Sum(p) < 3 * 0xC0;
            if (box && top < 0)
                top = y;
            if (!box && top >= 0) {
                if (y - top >= 6 && y - top <= 16 && shot.At(kSwatchColumn, (top + y) / 2) != kPanelHeader)
                    boxes.push_back({(top + y) / 2, shot.At(kSwatchColumn, (top + y) / 2)});
                top = -1;
            }
        }
        size_t bestFirst = 0, bestCount = 0;
        for (size_t first = 0; first < boxes.size(); ++first) {
            size_t count = 1;
            while (first + count < boxes.size() && first + 1 < boxes.size() &&
                   boxes[first + count].y - boxes[first + count - 1].y == boxes[first + 1].y - boxes[first].y)
                ++count;
            if (count > bestCount)
                bestFirst = first, bestCount = count;
        }
        return {boxes.begin() + static_cast<long>(bestFirst), boxes.begin() + static_cast<long>(bestFirst + bestCount)};
    }
    // Pixels of one colour in the graph area, right of the panels.
    static int GraphPixels(const Shot& shot, unsigned long colour)
    {
        int count = 0;
        for (int y = MenuBand(shot).bottom + 80; y < shot.height * 3 / 4; ++y)
            for (int x = shot.width * 3 / 10; x < shot.width; ++x)
                count += shot.At(x, y) == colour;
        return count;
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
    Shot shot = WaitForPicture(main, [&](const Shot& s) { return RunRows(s) >= 24; }, 60s);
    Save(main, "trov_e2e_first_start.png");
    EXPECT_GE(RunRows(shot), 24);
    EXPECT_EQ(Count("TAB_PROVE"), 12);
    EXPECT_EQ(Count("TAB_RUN"), 24);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(EndToEnd, ALoadedRunShowsItsAnalysisViewThatFollowsTheViewCommands)
{
    PrepareHome({"Junior_1.drk", "FullScale_1.drk"});
    Window main = StartOnPreparedHome(4);
    ASSERT_NE(main, 0u);
    ChooseMenu("Data", "Load");
    Shot view = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; }, 60s);
    view = Settled(main);
    Save(main, "trov_e2e_loaded.png");
    EXPECT_GT(TracePixels(view), 300) << "the engine-speed trace of the time graph";
    EXPECT_GT(view.CountDark(0, view.height / 2, view.width / 4, view.height), 3000) << "the time slip and the weather";
    // The receiver log beside the file was merged on the load: a track file, and GPS channels
    // in the run file.
    EXPECT_TRUE(std::filesystem::exists(m_programHome + "/DATA/Demo/FullScale_1.gpk"));
    EXPECT_NE(ReadWholeFile(m_programHome + "/DATA/Demo/FullScale_1.drk").find("GPS_Speed"), std::string::npos);

    // Each step changes what the graph shows.
    auto changes = [&](const std::string& what, const std::function<void()>& step) {
        Shot before = Settled(main);
        step();
        Shot after = Settled(main, 20s);
        Save(main, "trov_e2e_" + what + ".png");
        EXPECT_NE(before.pixels, after.pixels) << what;
        return after;
    };
    changes("cursor", [&] { SendClick(m_x, main, {view.width * 4 / 5, view.height / 2}); });
    changes("window", [&] { ChooseMenu("View", "2 seconds window"); });
    changes("scroll", [&] { SendClick(m_x, main, {view.width - 58, view.height - 78}); });
    changes("xy", [&] { ChooseMenu("Options", "XY"); });
    changes("histogram", [&] { ChooseMenu("Options", "Histo"); });
    changes("time", [&] { ChooseMenu("Options", "Time"); });

    // A run of the other file, loaded from the run manager's tab, joins the first.
    const int tabs = MenuBand(view).bottom + 53;
    SendClick(m_x, main, {50, tabs});
    Settled(main);
    SendClick(m_x, main, {view.width / 3, tabs + 92});
    ChooseMenu("Data", "Load");
    Settled(main, 30s);
    SendClick(m_x, main, {240, tabs});  // the analysis view's tab
    Shot overlaid = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; });
    Save(main, "trov_e2e_overlaid.png");
    EXPECT_GT(TracePixels(overlaid), 300);
    EXPECT_EQ(Exit(), 0);
}

// The menu, the view commands and the receiver log's channels where they meet in the analysis
// view: a grayed item chosen by keys closes its menu and the program goes on; Zoom In and Out
// step between the standard windows (the first start's 12 s is none of them and does not zoom);
// the merged GPS channels are listed and can be drawn.
TEST_F(EndToEnd, AnalysisViewMenusZoomAndTheMergedGpsChannels)
{
    PrepareHome({"FullScale_1.drk"});
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    ChooseMenu("Data", "Load");
    Shot view = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; }, 60s);
    view = Settled(main);

    // Importing is the run manager's: grayed here, and Enter on it only closes the menu.
    ChooseMenu("Data", "Import test file");
    EXPECT_EQ(ViewableTopLevels(m_x), std::vector<Window>{main}) << "a menu or dialog stayed open";

    ChooseMenu("View", "10 seconds window");
    view = Settled(main, 20s);
    for (const char* zoom : {"Zoom In", "Zoom Out"}) {
        ChooseMenu("View", zoom);
        Shot after = Settled(main, 20s);
        EXPECT_NE(after.pixels, view.pixels) << zoom << " changed nothing";
        view = std::move(after);
    }

    // The logged channels and then the seven GPS channels of the receiver log, each with its
    // swatch; a click on the name of GPS_Speed (the eighth) shows its trace in its colour.
    std::vector<ChannelRow> rows = ChannelRows(view);
    ASSERT_EQ(rows.size(), 14u) << "channels listed";
    const ChannelRow gpsSpeed = rows[7];
    const int before = GraphPixels(view, gpsSpeed.colour);
    SendClick(m_x, main, {72, gpsSpeed.y});
    Shot shown = WaitForPicture(main, [&](const Shot& s) { return GraphPixels(s, gpsSpeed.colour) > before + 300; });
    Save(main, "trov_e2e_gps_channel.png");
    EXPECT_GT(GraphPixels(shown, gpsSpeed.colour), before + 300) << "the GPS_Speed trace";
    EXPECT_EQ(Exit(), 0);
}

}  // namespace
}  // namespace trov::test
