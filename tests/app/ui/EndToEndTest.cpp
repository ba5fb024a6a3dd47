// The whole program as a racer uses it: the real trov on its own X server with a fresh home each
// time, driven only through its windows (menus, keys, clicks, dialogs), checked by its pixels and
// by the files it writes. Every scenario ends with File > Exit and a zero exit status, which under
// AddressSanitizer also means no leak.

#include "tests/app/ui/ProgramDriver.h"
#include "tests/support/PdfPages.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TestDbBuilder.h"
#include "tools/demoseason/DemoSeason.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

    // File > Print of the active view into a PDF through the print dialog; the pages once written.
    std::vector<GreyPage> PrintToPdf(const std::string& path)
    {
        ChooseMenu("File", "Print");
        ChooseFile("Print", path);
        std::vector<GreyPage> pages;
        WaitFor([&] { return std::filesystem::exists(path) && !(pages = RenderPdfPages(path, 30)).empty(); }, 30s);
        return pages;
    }
    // Pages with something printed on them: each holds the page's frames and text.
    static int PrintedPages(const std::vector<GreyPage>& pages)
    {
        int printed = 0;
        for (const GreyPage& page : pages)
            printed += page.Mean(0, 0, page.width, page.height) < 250.0;
        return printed;
    }

    // The ways a run file reaches the program damaged: cut short, of a version no reader knows,
    // and holding no channel.
    enum class Fault { Truncated, UnknownVersion, NoChannels };
    static void Damage(const std::string& path, Fault fault)
    {
        switch (fault) {
        case Fault::Truncated:
            std::filesystem::resize_file(path, std::filesystem::file_size(path) * 6 / 10);
            break;
        case Fault::UnknownVersion: {
            // The version stands in the file's first bytes after the two-letter signature.
            std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
            const uint16_t version = 700;
            file.seekp(2);
            file.write(reinterpret_cast<const char*>(&version), sizeof version);
            break;
        }
        case Fault::NoChannels: {
            RunFileContent content = SampleRunFile(DRK_VERSION_451);
            content.channels.clear();
            const std::vector<uint8_t> bytes = BuildRunFile(content);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << AsText(bytes);
            break;
        }
        }
    }
    // The program's message box: its text as shown, then OK.
    void AnswerMessage(const std::string& text, const std::string& picture)
    {
        Window box = WaitForWindow(kProgramTitle);
        ASSERT_NE(box, 0u) << "no message \"" << text << "\"";
        const Shot shot = Settled(box);
        SavePng(shot, std::string(::testing::TempDir()) + picture);
        EXPECT_TRUE(ShowsMessage(shot, text)) << "the message box does not say \"" << text << "\" (" << picture << ")";
        SendKey(m_x, box, "Return");
        ASSERT_TRUE(WaitUntilGone(box)) << "the message box stayed";
    }
    // Selects the run grid's row (0 the top one) and loads its run.
    void LoadRow(const Shot& manager, int row)
    {
        SendClick(m_x, m_main, {manager.width / 3, MenuBand(manager).bottom + 100 + 20 * row});
        ChooseMenu("Data", "Load");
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

TEST_F(EndToEnd, TheAnalysisPageAndTheRunReportPrintToPdf)
{
    PrepareHome({"Junior_1.drk"});
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    ChooseMenu("Data", "Load");
    Shot view = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; }, 60s);
    ASSERT_GT(TracePixels(view), 300);

    // The analysis view is the active one after the load: its page, header, graph and footer.
    const std::string page = m_root / "analysis.pdf";
    std::vector<GreyPage> pages = PrintToPdf(page);
    ASSERT_EQ(pages.size(), 1u) << page;
    EXPECT_EQ(PrintedPages(pages), 1);
    std::string text = PdfTextLayer(page);
    for (const char* expected : {"Run Summary", "Morning pass", "Junior test day"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

    // The run report of the "Test loaded" tab, beside the analysis view's.
    SendClick(m_x, main, {150, MenuBand(view).bottom + 53});
    Settled(main);
    Save(main, "trov_e2e_report_view.png");
    const std::string report = m_root / "report.pdf";
    pages = PrintToPdf(report);
    EXPECT_EQ(pages.size(), 2u) << "the report of the file's two runs takes two pages of 41 lines";
    EXPECT_EQ(PrintedPages(pages), static_cast<int>(pages.size()));
    text = PdfTextLayer(report);
    for (const char* expected : {"Run Report", "Morning pass", "General information"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_EQ(Exit(), 0);
}

TEST_F(EndToEnd, DamagedRunFilesAreRefusedOnImportAndTheProgramGoesOn)
{
    PrepareHome({"Junior_1.drk"});
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    const std::string damaged = m_root / "damaged";
    std::filesystem::create_directories(damaged);
    const struct {
        const char* name;
        Fault fault;
        const char* message;
    } files[] = {
        {"Truncated.drk", Fault::Truncated, "Checksum error while reading the drk file. Impossible to open it."},
        {"Version.drk", Fault::UnknownVersion, "File has an unknown version."},
        {"NoChannels.drk", Fault::NoChannels, "It's impossible to open test as it doesn't include any measure."},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = damaged + "/" + file.name;
        std::filesystem::copy_file(m_root / "season/Junior_2.drk", path);
        Damage(path, file.fault);
        ChooseMenu("Data", "Import test file");
        ChooseFile("Open DRK file", path);
        AnswerMessage(file.message, std::string("trov_e2e_import_") + file.name + ".png");
        AnswerMessage("Impossible to open the file.", "trov_e2e_import_refused.png");
    }
    EXPECT_EQ(Count("TAB_PROVE"), 1) << "no damaged file is catalogued";

    // The catalogued run still loads.
    LoadRow(Settled(main), 0);
    Shot view = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; }, 60s);
    EXPECT_GT(TracePixels(view), 300);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(EndToEnd, CataloguedRunFilesDamagedOnDiskGiveTheirMessageOnLoad)
{
    PrepareHome({"Junior_1.drk", "Junior_2.drk", "Junior_3.drk", "Junior_4.drk"});
    Window main = StartOnPreparedHome(8);
    ASSERT_NE(main, 0u);
    // The grid lists the newest test first, two runs each: Junior_4 on rows 0 and 1.
    const std::string demo = m_programHome + "/DATA/Demo/";
    const struct {
        const char* name;
        Fault fault;
        int row;
        const char* message;
    } files[] = {
        {"Junior_4.drk", Fault::Truncated, 0, "Checksum error while reading the drk file. Impossible to open it."},
        {"Junior_3.drk", Fault::UnknownVersion, 2, "File has an unknown version."},
        {"Junior_2.drk", Fault::NoChannels, 4, "It's impossible to open test as it doesn't include any measure."},
    };
    const Shot manager = Settled(main);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        Damage(demo + file.name, file.fault);
        const std::string damaged = ReadWholeFile(demo + file.name);
        LoadRow(manager, file.row);
        AnswerMessage(file.message, std::string("trov_e2e_load_") + file.name + ".png");
        EXPECT_EQ(ReadWholeFile(demo + file.name), damaged) << "a refused file is left as it was";
    }
    EXPECT_EQ(Count("TAB_PROVE"), 4) << "the catalogue keeps the damaged tests";

    LoadRow(manager, 6);
    Shot view = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; }, 60s);
    Save(main, "trov_e2e_after_damaged.png");
    EXPECT_GT(TracePixels(view), 300) << "Junior_1 loads after the damaged ones";
    EXPECT_EQ(Exit(), 0);
}

}  // namespace
}  // namespace trov::test
