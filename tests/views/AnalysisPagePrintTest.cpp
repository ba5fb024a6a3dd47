// The analysis view's printed page: on a recording DC (bands, run blocks, channel table, graph in
// the body), as the PDF File > Print writes (read back by pdftoppm), and in print preview, which
// must show the very same page.

#include "tests/views/AnalysisViewFixture.h"

#include "platform/display/TestSession.h"
#include "platform/gdi/Printing.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/ui/CPrintDialog.h"
#include "platform/ui/CView.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"
#include "views/CRunPagePrinter.h"
#include "views/CView_Time.h"
#include "views/CWndMDIChild.h"
#include "views/ViewSetProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace trov::test {
namespace {

using platform::gdi::RecordedOp;
using platform::gdi::RecordingDC;

class AnalysisPagePrint : public AnalysisViewTest
{
protected:
    AnalysisPagePrint() : m_savedRaceLength(theApp.m_nRaceLengthType) {}
    ~AnalysisPagePrint() override { theApp.m_nRaceLengthType = m_savedRaceLength; }

    static std::vector<std::string> Texts(RecordingDC& dc)
    {
        std::vector<std::string> texts;
        for (const RecordedOp& op : dc.GetRecorder().Named("DrawText"))
            texts.push_back(op.text);
        return texts;
    }

    int m_savedRaceLength;
};

// The frames a recording holds, as rectangles from their MoveTo and the LineTo round.
std::vector<CRect> Frames(RecordingDC& dc)
{
    std::vector<CRect> frames;
    const std::vector<RecordedOp>& ops = dc.GetRecorder().Ops();
    for (size_t i = 0; i + 4 < ops.size(); ++i)
        if (ops[i].name == "MoveTo" && ops[i + 1].name == "LineTo" && ops[i + 1].state.penWidth == 5 &&
            ops[i + 2].name == "LineTo")
            frames.emplace_back(ops[i].args[0], ops[i].args[1], ops[i + 2].args[0], ops[i + 2].args[1]);
    return frames;
}

TEST_F(AnalysisPagePrint, PageFramesItsBandsAroundTheRunBlockAndTheGraph)
{
    LoadRuns();
    theApp.m_nRaceLengthType = RACE_LENGTH_QUARTER_MILE;
    RecordingDC dc({.width = 794, .height = 1123});
    const CRect page = PrintOn(dc);

    CRunPagePrinter printer;
    CRect header, body, footer;
    printer.ComputePageLayout(page, header, body, footer, FALSE);
    // One block, its frame, then the header, body and footer frames; the block fits the header.
    const std::vector<CRect> frames = Frames(dc);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1], header);
    EXPECT_EQ(frames[2], body);
    EXPECT_EQ(frames[3], footer);
    EXPECT_LT(frames[0].left, header.left + header.Width() / 2);
    EXPECT_GT(frames[0].bottom, header.bottom);

    const std::vector<std::string> texts = Texts(dc);
    auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has("Trov - Run Summary"));
    EXPECT_TRUE(has("Run 1 - Pass 1 (Test day)"));
    EXPECT_TRUE(has("Speed") && has("RPM")) << "the channel table's names, cell by cell";
    EXPECT_TRUE(has("To insert your name here use menu File->preferences."));
    EXPECT_TRUE(has("To insert information here use menu File->preferences."));

    // The time graph draws between the header's last drawing and the bands' frames, inside the body.
    const std::vector<RecordedOp>& ops = dc.GetRecorder().Ops();
    const auto lastShadow = std::find_if(ops.rbegin(), ops.rend(), [](const RecordedOp& op) {
        return op.name == "FillSolidRect" && op.args[4] == 0x6E6E6E;
    });
    ASSERT_NE(lastShadow, ops.rend());
    CRect device = body;
    dc.LPtoDP(&device);
    device.NormalizeRect();
    device.InflateRect(1, 1);
    int graphOps = 0;
    // The race-distance labels stand just above the plot.
    device.top -= 12;
    for (auto it = lastShadow.base(); it != ops.end() && !(it->name == "MoveTo" && it->state.penWidth == 5); ++it) {
        ++graphOps;
        for (const POINT& p : it->device)
            EXPECT_TRUE(device.PtInRect(p) || p.x == device.right || p.y == device.bottom) << it->name;
    }
    EXPECT_GT(graphOps, 20);
}

TEST_F(AnalysisPagePrint, TwoShownRunsPrintTwoBlocksAndATallBlockPushesTheBodyDown)
{
    LoadRuns();
    m_doc->ShowTwoRuns(Run(1), Run(2), TRUE);
    ASSERT_EQ(m_doc->GetShownRunCount(), 2);
    theApp.m_nRaceLengthType = RACE_LENGTH_QUARTER_MILE;
    // A wide, low page: the blocks reach below the header.
    RecordingDC dc({.width = 2400, .height = 500});
    const CRect page = PrintOn(dc, CSize(2400, 500));

    CRunPagePrinter printer;
    CRect header, body, footer;
    printer.ComputePageLayout(page, header, body, footer, FALSE);
    const std::vector<CRect> frames = Frames(dc);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_GT(frames[1].left, header.left + header.Width() / 2);
    const int lowest = std::min(frames[0].bottom - 2 * (frames[0].Width() / 40), frames[1].bottom - 2 * (frames[1].Width() / 40));
    ASSERT_LT(lowest, header.bottom);
    EXPECT_EQ(frames[2], CRect(header.left, header.top, header.right, lowest));
    EXPECT_EQ(frames[3], CRect(body.left, lowest, body.right, body.bottom));
    EXPECT_EQ(frames[4], footer);
    const std::vector<std::string> texts = Texts(dc);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Run 2 - Pass 2 (Test day)"), texts.end());
}

TEST_F(AnalysisPagePrint, ChannelTableHoldsAtMostFourLoggedChannelsAtTheMarksOfTheRace)
{
    // Five logged channels before the math channel.
    RunFileContent content = TestRunFile({{.id = 1, .duration = 9000, .start = 300}});
    for (const char* name : {"Oil", "Water", "Boost"}) {
        RunFileChannel extra = content.channels[1];
        extra.name = name;
        content.channels.insert(content.channels.end() - 1, extra);
    }
    m_doc->LoadDrkFile(WriteRunFile("Five.drk", content), -1, FALSE, TRUE);
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    CDRKRun* run = m_doc->GetShownRun(0);
    // Every logged channel's value is one more than its sample index.
    CDRK* file = run->GetOwner();
    for (int channel = 0; channel < file->GetLoggedMeasureCount(); ++channel)
        for (uint32_t i = 0; i < file->GetMeasureRecord(channel)->sampleCount; ++i)
            file->GetFloatSamples(channel)[i] = static_cast<float>(i + 1);

    struct Case
    {
        int raceLength;
        std::vector<int> zeroRows;  // rows whose marks the race lacks
    };
    const Case cases[] = {
        {RACE_LENGTH_EIGHTH_MILE, {5, 6}},
        {RACE_LENGTH_QUARTER_MILE, {}},
        {RACE_LENGTH_330_FEET, {4, 5, 6}},
        {RACE_LENGTH_500_FEET, {3, 5, 6}},
        {RACE_LENGTH_150_METRES, {2, 3, 5, 6}},
    };
    for (const Case& c : cases) {
        PRINT_LINES lines;
        CView_Time::FillPrintLines(run, c.raceLength, lines);
        EXPECT_EQ(lines.rows[PRINT_LINES::NAMES], "Speed\tRPM\tOil\tWater\t") << c.raceLength;
        for (int row = PRINT_LINES::AT_START; row < PRINT_LINES::ROW_COUNT; ++row) {
            const bool zero = std::count(c.zeroRows.begin(), c.zeroRows.end(), row) > 0;
            int cells = 0;
            std::string cell;
            for (char ch : std::string(lines.rows[row].GetString())) {
                if (ch != '\t') {
                    cell += ch;
                    continue;
                }
                ++cells;
                EXPECT_EQ(std::stod(cell) == 0.0, zero) << c.raceLength << " row " << row << " " << cell;
                cell.clear();
            }
            EXPECT_EQ(cells, 4) << c.raceLength << " row " << row;
        }
    }
}

// A page image at its own scale, read by page points given in 0.01 mm.
struct PageImage
{
    std::function<int(int x, int y)> grey;  // 0 black .. 255 white, in pixels
    int width = 0, height = 0;
    CRect page;  // the page in 0.01 mm

    int PixelX(int x) const { return std::clamp(static_cast<int>(double(x - page.left) / page.Width() * width), 0, width - 1); }
    int PixelY(int y) const { return std::clamp(static_cast<int>(double(y - page.top) / page.Height() * height), 0, height - 1); }
    int At(int x, int y) const { return grey(PixelX(x), PixelY(y)); }
    // The darkest grey across a horizontal line at y.
    int DarkestAcross(int x, int y) const
    {
        int darkest = 255;
        for (int py = PixelY(y) - 10; py <= PixelY(y) + 10; ++py)
            darkest = std::min(darkest, grey(PixelX(x), std::clamp(py, 0, height - 1)));
        return darkest;
    }
    // The mean grey of a rectangle, every other pixel.
    double Mean(const CRect& r) const
    {
        double sum = 0;
        int count = 0;
        for (int py = PixelY(r.top); py < PixelY(r.bottom); py += 2)
            for (int px = PixelX(r.left); px < PixelX(r.right); px += 2, ++count)
                sum += grey(px, py);
        return count ? sum / count : 255;
    }
};

// What both the printed and the previewed page must show at the computed places.
void ExpectThePage(const PageImage& image, const char* what)
{
    CRunPagePrinter printer;
    CRect header, body, footer;
    printer.ComputePageLayout(image.page, header, body, footer, FALSE);
    // The three bands' frames: a dark line where computed (the preview's hairlines are fainter
    // and may sit a few pixels off), white just inside the header and footer.
    for (const CRect& band : {header, body, footer})
        EXPECT_LT(image.DarkestAcross(band.left + band.Width() / 3, band.top), 215) << what << " band " << band.top;
    EXPECT_LT(image.DarkestAcross(header.left + header.Width() / 3, header.bottom), 215) << what;
    for (const CRect& band : {header, footer})
        EXPECT_GT(image.At(band.left + band.Width() / 3, band.top - 150), 240) << what << " band " << band.top;
    // The instrument logo and the title beside it (the test's main frame is no program frame: it
    // has no logo of its own, so the left place stays empty).
    const int L = header.left, T = header.top, R = header.right, B = header.bottom;
    EXPECT_GT(image.Mean(CRect(L + 400, T - 400, L + 2250, T - 1125)), 253) << what;
    EXPECT_LT(image.Mean(CRect(R - 5340, T - 400, R - 400, T - 1155)), 230) << what;
    const int titleTop = T + (B - T) / 20;
    const double title = image.Mean(CRect(L + 2450, titleTop, R - 5540, titleTop + 2 * (B - T) / 40));
    EXPECT_LT(title, 250) << what;
    EXPECT_GT(title, 150) << what;
    // The run block: text on white inside its frame, its grey shadow.
    const CRect blockText(L + (R - L) / 20, titleTop - 2 * (B - T) / 20, L + (R - L) / 4, B + (B - T) / 4);
    const double block = image.Mean(blockText);
    EXPECT_LT(block, 250) << what;
    EXPECT_GT(block, 170) << what;
    // The body holds the graph; the footer the team's name.
    EXPECT_LT(image.Mean(CRect(body.left + 200, body.top - 200, body.right - 200, body.bottom + 200)), 252) << what;
    const int m = footer.Width() / 40;
    EXPECT_LT(image.Mean(CRect(footer.Width() / 3 + m, footer.top - m, footer.right - m, footer.top - 2 * m)), 250)
        << what;
}

// Each graph prints its axis numbers at 8 points, as the PDF's text layer shows them: the body
// of the page holds readable numbers, and none drawn a fraction of a millimetre tall.
TEST_F(AnalysisPagePrint, PrintedGraphAxisNumbersAreReadable)
{
    LoadRuns();
    theApp.m_nRaceLengthType = RACE_LENGTH_QUARTER_MILE;
    platform::ui::CurrentPrinterSetup() = {DMPAPER_A4, DMORIENT_PORTRAIT};
    CRunPagePrinter printer;
    CRect header, body, footer;
    printer.ComputePageLayout(CRect(0, 0, 21000, -29700), header, body, footer, FALSE);
    constexpr double POINTS_PER_UNIT = 72.0 / 2540.0;  // the page runs in 0.01 mm
    const std::regex number(R"(-?[0-9]+([.,][0-9]+)?)");
    // RPM shown on its own axis, against Speed in the XY graph; both with a scale to label.
    Profiles().SetMeasureScale(0, "RPM", 0.0f, 8000.0f, false, false, 0.0f, 0.0f);
    Profiles().SetMeasureScale(0, "Speed", 0.0f, 200.0f, false, false, 0.0f, 0.0f);
    Profiles().SetMeasureShown(0, "RPM", true);
    Profiles().SetMeasureX1(0, "Speed");
    TempFolder folder;
    for (UINT graph : {ID_PLOT_TIME, ID_PLOT_XY, ID_PLOT_HISTO}) {
        SCOPED_TRACE(graph);
        Command(graph);
        const std::string output = folder / ("graph" + std::to_string(graph) + ".pdf");
        m_session.Script().ExpectPrintDialog().Choose(output);
        Command(ID_FILE_PRINT);
        int readable = 0, tiny = 0;
        for (const PdfWord& word : PdfWords(output)) {
            // The time axis' labels reach the body's bottom frame line.
            const bool inBody = word.top > -body.top * POINTS_PER_UNIT && word.bottom < -body.bottom * POINTS_PER_UNIT + 1.0;
            if (!inBody || !std::regex_match(word.text, number))
                continue;
            (word.Height() >= 6.0 && word.Height() <= 14.0 ? readable : tiny) += 1;
        }
        EXPECT_GE(readable, 10) << output;
        EXPECT_EQ(tiny, 0) << output;
    }
}

TEST_F(AnalysisPagePrint, FilePrintWritesThePdfThePrintDialogNamesAndPreviewShowsTheSamePage)
{
    LoadRuns();
    theApp.m_nRaceLengthType = RACE_LENGTH_QUARTER_MILE;
    platform::ui::CurrentPrinterSetup() = {DMPAPER_A4, DMORIENT_PORTRAIT};
    TempFolder folder;
    const std::string output = folder / "page.pdf";
    m_session.Script().ExpectPrintDialog().Choose(output);
    Command(ID_FILE_PRINT);
    const std::vector<GreyPage> pages = RenderPdfPages(output, 200);
    ASSERT_EQ(pages.size(), 1u);
    const GreyPage& printed = pages[0];
    const CRect a4(0, 0, 21000, -29700);
    ExpectThePage({[&](int x, int y) { return printed.At(x, y); }, printed.width, printed.height, a4}, "printed");

    // The preview draws the same page; drawn at the same size it matches the printed one.
    Command(ID_FILE_PRINT_PREVIEW);
    m_session.Pump();
    auto* preview = dynamic_cast<CPreviewView*>(Frame()->GetActiveView());
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->PageCount(), 1);
    RecordingDC target({.width = printed.width, .height = printed.height, .tee = true, .fakeFont = false});
    ASSERT_TRUE(platform::gdi::DrawPreviewPage(preview->GetPagesDC(), 0, target.m_hDC,
                                               CRect(0, 0, printed.width, printed.height)));
    auto previewGrey = [&](int x, int y) {
        const COLORREF c = target.GetPixel(x, y);
        return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
    };

    ExpectThePage({previewGrey, printed.width, printed.height, a4}, "previewed");
    // The scaled preview may sit a few pixels off the rendered PDF: compare the bands' greys.
    CRunPagePrinter printer;
    CRect header, body, footer;
    printer.ComputePageLayout(a4, header, body, footer, FALSE);
    const PageImage printedImage{[&](int x, int y) { return printed.At(x, y); }, printed.width, printed.height, a4};
    const PageImage previewImage{previewGrey, printed.width, printed.height, a4};
    for (const CRect& band : {header, body, footer})
        EXPECT_NEAR(previewImage.Mean(band), printedImage.Mean(band), 2.0) << band.top;
    m_main->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
}

} // namespace
} // namespace trov::test
