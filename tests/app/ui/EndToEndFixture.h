#pragma once
// The whole program on its own X server with a fresh home each time, as the end-to-end tests drive
// it: the demo season handed to its first start, the run manager's rows and the analysis view read
// from its pixels, its message boxes answered, its catalogue read through the sqlite3 client.

#include "runfile/CDRK.h"
#include "tests/app/ui/ProgramDriver.h"
#include "tests/support/PdfPages.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TestDbBuilder.h"
#include "tools/demoseason/DemoSeason.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace trov::test {

inline constexpr const char* kProgramTitle = "Trov";  // message boxes carry the program's name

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
    // Lines of dark text in a band of the main window.
    int TextLines(const Shot& shot, int left, int right, int top, int bottom) const
    {
        int lines = 0;
        bool inLine = false;
        for (int y = top; y < bottom; ++y) {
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
        for (const std::string& file : files)
            for (const auto& entry : std::filesystem::directory_iterator(season))
                if (entry.path().stem() == std::filesystem::path(file).stem())
                    std::filesystem::copy_file(entry.path(), demo + "/" + entry.path().filename().string());
        ListForFirstStart("Demo", files);
    }
    // The named files of a folder of DATA, listed for the first start to import as the logger's
    // download program lists what it hands over.
    void ListForFirstStart(const std::string& folder, const std::vector<std::string>& files)
    {
        std::string list = "[GENERAL]\r\nNFILES=" + std::to_string(files.size()) + "\r\n";
        for (size_t i = 0; i < files.size(); ++i) {
            char number[24];
            std::snprintf(number, sizeof number, "%04zu", i + 1);
            list += std::string("PATH_") + number + "=" + folder + "/\r\nNAME_" + number + "=" + files[i] + "\r\n";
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
    // The run grid's rows: its lines of text between its header and its scroll bar.
    int RunRows(const Shot& shot) const
    {
        return TextLines(shot, shot.width / 4, shot.width / 2, MenuBand(shot).bottom + 90, shot.height - 34);
    }

    // The run records of a run file as they lie on disk, read by the data core.
    static std::vector<DRK_RUN> RunRecords(const std::string& path)
    {
        CDRK file(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        file.SetFilePath(path.c_str());
        std::vector<DRK_RUN> runs;
        DRK_RUN record;
        while (file.ReadRunRecord(&record, static_cast<int>(runs.size())) >= 0)
            runs.push_back(record);
        return runs;
    }
    // Replaces the text of the focused edit of a dialog by typing over it.
    void TypeOver(Window dialog, const std::string& text)
    {
        SendKey(m_x, dialog, "Home");
        SendKey(m_x, dialog, "End", {"Shift"});
        TypeText(m_x, dialog, text);
    }
    // The pixels of a rectangle of a picture, row after row.
    static std::vector<unsigned long> Pixels(const Shot& shot, int left, int top, int right, int bottom)
    {
        std::vector<unsigned long> pixels;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels.push_back(shot.At(x, y));
        return pixels;
    }
    // Loads the run manager's selected run and waits until its analysis view has drawn.
    Shot LoadSelectedRun(Window main)
    {
        ChooseMenu("Data", "Load");
        WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; }, 60s);
        return Settled(main);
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
    // The program's message box: its text as shown, then the answer's key (Return: the focused
    // button, OK or Yes).
    void AnswerMessage(const std::string& text, const std::string& picture, const std::string& keysym = "Return")
    {
        Window box = WaitForWindow(kProgramTitle);
        ASSERT_NE(box, 0u) << "no message \"" << text << "\"";
        const Shot shot = Settled(box);
        Save(shot, picture);
        EXPECT_TRUE(ShowsMessage(shot, text)) << "the message box does not say \"" << text << "\" (" << picture << ")";
        SendKey(m_x, box, keysym);
        ASSERT_TRUE(WaitUntilGone(box)) << "the message box stayed after " << keysym;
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

}  // namespace trov::test
