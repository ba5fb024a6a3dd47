// The loaded-test view: the enabling and target of its run commands, its closing with the last
// run, the report's printed pages (recording DC and a real PDF) and its print preview.

#include "app/CVelloranApp.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/Printing.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CPrintDialog.h"
#include "platform/ui/FrameDefs.h"
#include "runfile/CDRK.h"
#include "runinfo/CUtilityRun.h"
#include "tests/support/PageInk.h"
#include "tests/support/PdfPages.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TempFolder.h"
#include "tests/testdb/ui/RunReportFixture.h"
#include "views/CRunPagePrinter.h"
// After the document, whose header declares some of these ids as constants.
#include "resources/ids.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace trov::test {
namespace {

class LoadedTestView : public RunReportTest
{
protected:
    bool Enabled(UINT id)
    {
        struct Recorder : CCmdUI
        {
            bool enabled = false;
            void Enable(BOOL on) override
            {
                enabled = on != FALSE;
                m_bEnableChanged = TRUE;
            }
        } ui;
        ui.m_nID = id;
        ui.DoUpdate(View(), TRUE);
        return ui.enabled;
    }
    void ClickCell(int row, int column)
    {
        CRect cell;
        Grid().GetSubItemRect(row, column, LVIR_BOUNDS, cell);
        m_session.Click(Grid().m_hWnd, CPoint(cell.left + 4, cell.CenterPoint().y));
    }
    void ActivateView()
    {
        m_main->MDIActivate(View()->GetParentFrame());
        m_session.Pump();
    }
};

constexpr UINT RUN_COMMANDS[] = {ID_VIEW_RUN_INFORMATION, ID_VIEW_RUN_PERFORMANCE, ID_VIEW_TACHOMETER, ID_VIEW_WEATHER};

TEST_F(LoadedTestView, RunCommandsActOnTheChosenRun)
{
    SetRace(1, 0);
    Load("one.drk", ReportFile({{.id = 1}}, {}, "Day one"));
    ASSERT_NE(View(), nullptr);
    ActivateView();
    SavePngWhenAsked(m_session, m_main->m_hWnd, "LoadedTestView");
    Grid().EnsureVisible(GridRowOf("Run performance", "Time car reaction") + 20, FALSE);
    m_session.Pump();
    SavePngWhenAsked(m_session, m_main->m_hWnd, "LoadedTestViewLower");
    // One run: every command, from the title column too.
    for (UINT id : RUN_COMMANDS)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(ID_GEARING_UTILITY));
    EXPECT_EQ(View()->GetChosenRun(), m_doc->GetOpenRun(0));

    // Two runs with the title column current: none.
    Load("two.drk", ReportFile({{.id = 1}}, {}, "Day two"));
    ASSERT_EQ(Grid().GetColumnCount(), 3);
    for (UINT id : RUN_COMMANDS)
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(ID_GEARING_UTILITY));

    // A click on a cell of the second run makes its column current, and edits nothing.
    const int barometer = GridRowOf("Conditions", "Barometer");
    Grid().EnsureVisible(barometer, FALSE);
    ClickCell(barometer, 2);
    EXPECT_EQ(Grid().GetCurrentColumn(), 2);
    EXPECT_EQ(::GetDlgItem(Grid().m_hWnd, CXSuperGridCtrl::IDC_EDIT_SUBITEM), nullptr);
    for (UINT id : RUN_COMMANDS)
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(View()->GetChosenRun(), m_doc->GetOpenRun(1));

    Record(1).pressure = 30.12f;
    CString pressure;
    CUtilityRun().FormatPressure(pressure, 30.12f);
    bool opened = false;
    m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [&](platform::ui::DialogDriver& d) {
        opened = true;
        EXPECT_EQ(d.Text(IDC_WC_PRESSURE), pressure.GetString());
        d.Cancel();
    });
    View()->SendMessage(WM_COMMAND, ID_VIEW_WEATHER);
    EXPECT_TRUE(opened);

    // The gear chart is the junior dragster's only.
    SetRace(1, 1);
    EXPECT_TRUE(Enabled(ID_VIEW_RUN_INFORMATION));
    EXPECT_FALSE(Enabled(ID_GEARING_UTILITY));
}

TEST_F(LoadedTestView, FollowsTheOpenRunsAndClosesWithTheLast)
{
    Load("one.drk", ReportFile({{.id = 1}}, {}, "Day one"));
    Load("two.drk", ReportFile({{.id = 1}, {.id = 2}}, {}, "Day two"));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Grid().GetRunCount(), 3);
    EXPECT_EQ(Grid().GetColumnCount(), 4);
    EXPECT_TRUE(m_doc->IsFrameOpen(LOADED_TEST_SLOT));

    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    m_session.Pump();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Grid().GetRunCount(), 2);
    EXPECT_EQ(CellsOf("General information", "Run name"), (std::vector<std::string>{"Pass 1", "Pass 2"}));

    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    m_session.Pump();
    EXPECT_EQ(View(), nullptr);
    EXPECT_FALSE(m_doc->IsFrameOpen(LOADED_TEST_SLOT));
}

// ---- printing

// A quarter-mile junior dragster report of three runs and twenty channels: 80 lines, the channel
// rows 33 to 52 named after their channel index ("C01" ...).
class PrintedReport : public LoadedTestView
{
protected:
    void LoadThreeRuns()
    {
        SetRace(1, 0);
        std::vector<PlainChannel> channels;
        for (int i = 1; i < 20; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "C%02d", i);
            channels.push_back({name, static_cast<uint16_t>(i)});
        }
        Load("three.drk", ReportFile({{.id = 1}, {.id = 2}, {.id = 3}}, channels));
        ASSERT_EQ(m_doc->GetOpenRunCount(), 3);
    }

    struct Line
    {
        std::string text;
        CRect box;
        LONG weight;
        std::string face;
        UINT format;
        LONG height;
    };
    std::vector<Line> PrintedPage(int page, const CRect& rect)
    {
        platform::gdi::RecordingDC dc;
        dc.SetMapMode(MM_HIMETRIC);
        HGDIOBJ before = dc.GetCurrentFont()->GetSafeHandle();
        Grid().PrintPage(&dc, rect, page);
        EXPECT_EQ(dc.GetCurrentFont()->GetSafeHandle(), before) << "page " << page;
        std::vector<Line> lines;
        for (const platform::gdi::RecordedOp& op : dc.GetRecorder().Named("DrawText"))
            lines.push_back({op.text, CRect(op.args[0], op.args[1], op.args[2], op.args[3]),
                             op.state.fontWeight, op.state.fontFace, static_cast<UINT>(op.args[4]),
                             op.state.fontHeight});
        return lines;
    }
    // The body of a report page on the paper in 0.01 mm, as the view lays it out; printer becomes
    // a printer DC of that paper in that mapping.
    static CRect ReportBody(CDC& printer, platform::gdi::Paper paper)
    {
        printer.Attach(platform::gdi::CreatePreviewDC(paper, false));
        printer.SetMapMode(MM_HIMETRIC);
        CRect page(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
        printer.DPtoLP(&page);
        CRect header, body, footer;
        CRunPagePrinter().ComputePageLayout(page, header, body, footer, TRUE);
        return body;
    }
    // The paper of the print setup, for printing and preview, as long as it lives.
    struct PaperChosen
    {
        explicit PaperChosen(short paper) { platform::ui::CurrentPrinterSetup() = {paper, DMORIENT_PORTRAIT}; }
        ~PaperChosen() { platform::ui::CurrentPrinterSetup() = saved; }
        const platform::ui::PrinterSetup saved = platform::ui::CurrentPrinterSetup();
    };
    // The report printed through the print dialog into a PDF in the folder; its path.
    std::string PrintToPdf(const TempFolder& folder)
    {
        const std::string output = folder / "report.pdf";
        m_session.Script().ExpectPrintDialog().Choose(output);
        View()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        return output;
    }
    // A line's text printed on paper: its width, and its font's size in points.
    static std::pair<int, double> MeasuredOnPaper(CDC& printer, const Line& line)
    {
        CFont font;
        font.CreateFont(line.height, 0, 0, 0, line.weight, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                        line.face.c_str());
        CFont* old = printer.SelectObject(&font);
        const int width = printer.GetTextExtent(CString(line.text.c_str())).cx;
        TEXTMETRIC metrics{};
        printer.GetTextMetrics(&metrics);
        printer.SelectObject(old);
        return {width, (metrics.tmHeight - metrics.tmInternalLeading) * 72.0 / 2540};
    }
    // The right edge of the title column and of each run column of a page body.
    static std::vector<int> ColumnEdges(const CRect& body)
    {
        const int width = body.Width() - 60;
        const int title = body.left + 30 + static_cast<int>(static_cast<float>(width) * 0.2f);
        const int run = static_cast<int>(static_cast<float>(width) * 0.8f / 2);
        return {title, title + run, title + 2 * run};
    }
    static const Line* Find(const std::vector<Line>& lines, const std::string& text)
    {
        for (const Line& line : lines)
            if (line.text == text)
                return &line;
        return nullptr;
    }
};

TEST_F(PrintedReport, PagesGoDownTheLinesAndAcrossTheRunPairs)
{
    LoadThreeRuns();
    int runs = 0;
    ASSERT_EQ(Grid().CountPrintRows(&runs), 80);
    EXPECT_EQ(runs, 3);

    // A page body in 0.01 mm, y growing upward: W = 17940, the title column 3588 wide from 1030,
    // the run columns 7176 wide after it; each text's box ends a quarter of a line before its
    // column's edge.
    const CRect body(1000, -2000, 19000, -26000);
    const std::vector<Line> pages[] = {PrintedPage(1, body), PrintedPage(2, body), PrintedPage(3, body),
                                       PrintedPage(4, body)};
    ASSERT_FALSE(pages[0].empty());
    const Line& first = pages[0].front();
    EXPECT_EQ(first.text, "General information");
    const int h = body.top - first.box.top;
    ASSERT_GT(h, 0);
    const int gap = h / 4;
    EXPECT_EQ(first.box, CRect(body.left + h / 2, body.top - h, body.right - gap, body.top - 2 * h));
    EXPECT_EQ(first.weight, 700);
    EXPECT_EQ(first.face, "Arial");
    EXPECT_EQ(first.format, static_cast<UINT>(DT_LEFT | DT_SINGLELINE | DT_NOPREFIX)); // clipped to its box

    // Page 1: lines 0 to 40 of runs 1 and 2; the run name is line 3.
    const Line* name = Find(pages[0], "Run name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->box, CRect(1030 + h / 2, body.top - 4 * h, 4618 - gap, body.top - 5 * h));
    EXPECT_EQ(name->weight, 100);
    const Line* pass1 = Find(pages[0], "Pass 1");
    const Line* pass2 = Find(pages[0], "Pass 2");
    ASSERT_NE(pass1, nullptr);
    ASSERT_NE(pass2, nullptr);
    EXPECT_EQ(pass1->box, CRect(4618, body.top - 4 * h, 11794 - gap, body.top - 5 * h));
    EXPECT_EQ(pass2->box, CRect(11794, body.top - 4 * h, 18970 - gap, body.top - 5 * h));
    EXPECT_EQ(Find(pages[0], "Pass 3"), nullptr);
    ASSERT_NE(Find(pages[0], "C07"), nullptr); // line 40, the last of the page
    EXPECT_EQ(Find(pages[0], "C07")->box.top, body.top - 41 * h);
    EXPECT_EQ(pages[0].back().box.top, body.top - 41 * h);
    EXPECT_EQ(Find(pages[0], "C08"), nullptr);

    // Page 2: the same lines, run 3 alone in the first run column.
    EXPECT_NE(Find(pages[1], "Run name"), nullptr);
    const Line* pass3 = Find(pages[1], "Pass 3");
    ASSERT_NE(pass3, nullptr);
    EXPECT_EQ(pass3->box.left, 4618);
    EXPECT_EQ(Find(pages[1], "Pass 1"), nullptr);
    for (const Line& line : pages[1])
        EXPECT_LT(line.box.left, 11794) << line.text;

    // Pages 3 and 4: lines 41 to 79, from the top of the page again.
    for (int page : {2, 3}) {
        ASSERT_FALSE(pages[page].empty());
        EXPECT_EQ(pages[page].front().text, "C08") << page + 1;
        EXPECT_EQ(pages[page].front().box.top, body.top - h) << page + 1;
        EXPECT_EQ(Find(pages[page], "Run name"), nullptr) << page + 1;
        ASSERT_NE(Find(pages[page], "Conditions"), nullptr) << page + 1;
        EXPECT_EQ(Find(pages[page], "Conditions")->weight, 700);
        EXPECT_EQ(pages[page].back().text, "Comments") << page + 1; // the weather's, line 78
        EXPECT_EQ(pages[page].back().box.top, body.top - (78 - 41 + 1) * h) << page + 1;
    }
}

// On A4 and on Letter every fixed row title of every vehicle type and race length fits whole in
// the title column, in a font of at least 7.5 points, and the 41 lines still fit the body.
TEST_F(PrintedReport, EveryRowTitleFitsTheTitleColumnOnA4AndLetter)
{
    Load("two.drk", ReportFile({{.id = 1}, {.id = 2}}, {}));
    for (platform::gdi::Paper paper : {platform::gdi::Paper::A4, platform::gdi::Paper::Letter}) {
        SCOPED_TRACE(paper == platform::gdi::Paper::A4 ? "A4" : "Letter");
        CDC printer;
        const CRect body = ReportBody(printer, paper);
        const int titleEdge = ColumnEdges(body)[0];
        for (int vehicle = 0; vehicle < 4; ++vehicle) {
            for (int race = 0; race < 5; ++race) {
                SetRace(race, vehicle);
                Grid().Refill();
                const int pages = (Grid().CountPrintRows(nullptr) + 40) / 41;
                for (int page = 1; page <= pages; ++page) {
                    const std::vector<Line> lines = PrintedPage(page, body);
                    ASSERT_FALSE(lines.empty());
                    EXPECT_GT(lines.back().box.bottom, body.bottom) << "the lines overrun the body";
                    for (const Line& line : lines) {
                        if (line.box.left >= titleEdge || line.weight == 700)
                            continue; // a run's cell or a section's title
                        const auto [width, points] = MeasuredOnPaper(printer, line);
                        EXPECT_LE(line.box.left + width, line.box.right) << line.text << " is cut";
                        EXPECT_LE(line.box.right, titleEdge) << line.text;
                        EXPECT_GE(points, 7.5) << line.text;
                    }
                }
            }
        }
    }
}

// A comment wider than its column is cut a little before the column's edge in both run columns,
// so that the two runs' comments never read as one line.
TEST_F(PrintedReport, ACutTextStopsShortOfItsColumnsEdge)
{
    SetRace(1, 0);
    Load("two.drk", ReportFile({{.id = 1}, {.id = 2}}, {}, "Day two"));
    // Stored as the record holds text, in Windows-1252: accented letters, a degree sign, a dash and
    // a euro sign where the column cuts, and the field filled to its last byte.
    const std::string comment = "Headwind all the way down the track at 21 \xB0" "C \x96 J\xE9r\xF4me felt the car "
                          "pull left after the eighth, lifted before the finish (\x80 9 for the fuel) ";
    for (int run : {0, 1}) {
        char* note = Record(run).runNote;
        const size_t size = sizeof Record(run).runNote;
        for (size_t i = 0; i + 1 < size; ++i)
            note[i] = comment[i % comment.size()];
        note[size - 1] = '\0';
    }
    Grid().Refill();
    const PaperChosen a4(DMPAPER_A4);
    TempFolder folder;
    const std::string output = PrintToPdf(folder);
    if (const std::string copy = PngPathWhenAsked("RunReportCutComments.pdf"); !copy.empty())
        std::filesystem::copy_file(output, copy, std::filesystem::copy_options::overwrite_existing);

    constexpr int DPI = 300;
    const std::vector<GreyPage> pages = RenderPdfPages(output, DPI);
    ASSERT_FALSE(pages.empty());
    const GreyPage& page = pages[0];
    // The comments' line and the line pitch, in pixels, from the text layer.
    const auto band = [&](const std::string& word) {
        for (const PdfWord& w : PdfWords(output))
            if (w.text == word)
                return std::pair{w.top * DPI / 72, w.bottom * DPI / 72};
        ADD_FAILURE() << word << " is not on the page";
        return std::pair{0.0, 0.0};
    };
    const auto [commentTop, commentBottom] = band("Headwind");
    const double pitch = band("Event").first - band("Date").first;
    ASSERT_GT(pitch, 0);
    CDC printer;
    const std::vector<int> edges = ColumnEdges(ReportBody(printer, platform::gdi::Paper::A4));
    const auto pixels = [&](int x) { return static_cast<int>(x * DPI / 2540.0); };
    for (int column : {1, 2}) {
        SCOPED_TRACE(column);
        const int left = pixels(edges[column - 1]), edge = pixels(edges[column]);
        int inkEnd = left;
        for (int x = left; x < edge; ++x)
            if (page.Mean(x, static_cast<int>(commentTop), x + 1, static_cast<int>(commentBottom)) < 200)
                inkEnd = x + 1;
        EXPECT_LE(inkEnd, edge - pitch / 5) << "the comment runs up to the column's edge";
        EXPECT_GT(inkEnd, edge - pitch) << "the comment is not cut";
    }
}

TEST_F(PrintedReport, PrintWritesTheReportPagesToThePdfOfThePrintDialog)
{
    SetRace(1, 0);
    Load("two.drk", ReportFile({{.id = 1}, {.id = 2}}, {}, "Day two"));
    m_doc->ShowTwoRuns(m_doc->GetOpenRun(0), m_doc->GetOpenRun(1), TRUE);
    ASSERT_EQ(m_doc->GetShownRunCount(), 2);
    TempFolder folder;
    const std::string output = folder / "report.pdf";
    m_session.Script().ExpectPrintDialog().Choose(output);
    View()->SendMessage(WM_COMMAND, ID_FILE_PRINT);

    // 61 lines: two pages of the one run pair.
    if (const char* folder = std::getenv("TROV_PNG_DIR"))
        std::filesystem::copy_file(output, std::string(folder) + "/RunReport.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    const std::vector<GreyPage> pages = RenderPdfPages(output, 30);
    ASSERT_EQ(pages.size(), 2u);
    for (const GreyPage& page : pages)
        EXPECT_LT(page.Mean(0, 0, page.width, page.height), 254.5);
    const std::string text = PdfTextLayer(output);
    for (const char* expected : {"Run Report", "General information", "Pass 1", "Pass 2", "Barometer", "Conditions"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// The body frame's left, right and bottom edges as fractions of the paper's width and height,
// read where the second page of a two-run report has nothing else: its lower body. grey(x, y)
// reads the paper, 0 black to 255 white.
template <class Grey>
std::vector<double> BodyFrameEdges(int width, int height, Grey grey)
{
    const int row = height * 7 / 10, column = width / 2;
    const auto across = [&](int from, int to) {
        return InkAlong(from, to, [&](int x) { return grey(x, row); });
    };
    const auto down = [&](int from, int to) {
        return InkAlong(from, to, [&](int y) { return grey(column, y); });
    };
    return {across(0, width / 10).centre / width, across(width * 9 / 10, width).centre / width,
            down(height * 6 / 10, height * 845 / 1000).centre / height};
}

// At 800 x 600, 1400 x 1000 and 1920 x 1080 the preview shows the report's page as it prints:
// the body frame's edges stand on the paper where the printed page has them, to a pixel.
TEST_F(PrintedReport, PreviewShowsThePageAsItPrintsAtEveryWindowSize)
{
    SetRace(1, 0);
    Load("two.drk", ReportFile({{.id = 1}, {.id = 2}}, {}, "Day two"));
    m_doc->ShowTwoRuns(m_doc->GetOpenRun(0), m_doc->GetOpenRun(1), TRUE);
    const PaperChosen a4(DMPAPER_A4);
    TempFolder folder;
    const std::vector<GreyPage> printed = RenderPdfPages(PrintToPdf(folder), 300);
    ASSERT_EQ(printed.size(), 2u);
    const GreyPage& second = printed[1];
    const std::vector<double> expected =
        BodyFrameEdges(second.width, second.height, [&](int x, int y) { return second.At(x, y); });

    ActivateView();
    CFrameWnd* frame = View()->GetParentFrame();
    for (const CSize window : {CSize(800, 600), CSize(1400, 1000), CSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << window.cx << " x " << window.cy);
        m_main->MoveWindow(0, 0, window.cx, window.cy);
        View()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
        m_session.Pump();
        auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
        ASSERT_NE(preview, nullptr);
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        m_session.Pump();
        const platform::ui::Image shot = m_session.Capture(m_main->m_hWnd);
        SavePngWhenAsked(
            m_session, m_main->m_hWnd,
            ("RunReportPreview" + std::to_string(window.cx) + "x" + std::to_string(window.cy)).c_str());

        // The paper: what is not the workspace's grey around it, through the middle of the view.
        CRect client, main;
        preview->GetClientRect(&client);
        preview->ClientToScreen(&client);
        m_main->GetWindowRect(&main);
        client.OffsetRect(-main.left, -main.top);
        const COLORREF workspace = ::GetSysColor(COLOR_APPWORKSPACE);
        const CPoint middle = client.CenterPoint();
        CRect paper(middle, middle);
        while (paper.left > client.left && shot.At(paper.left - 1, middle.y) != workspace)
            --paper.left;
        while (paper.right < client.right && shot.At(paper.right, middle.y) != workspace)
            ++paper.right;
        while (paper.top > client.top && shot.At(middle.x, paper.top - 1) != workspace)
            --paper.top;
        while (paper.bottom < client.bottom && shot.At(middle.x, paper.bottom) != workspace)
            ++paper.bottom;
        const std::vector<double> shown = BodyFrameEdges(paper.Width(), paper.Height(), [&](int x, int y) {
            const COLORREF c = shot.At(paper.left + x, paper.top + y);
            return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
        });
        const char* const edges[] = {"left", "right", "bottom"};
        for (size_t i = 0; i < expected.size(); ++i) {
            const double pixels = i == 2 ? paper.Height() : paper.Width();
            EXPECT_NEAR(shown[i] * pixels, expected[i] * pixels, 1.0)
                << "the body frame's " << edges[i] << " edge";
        }
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        m_session.Pump();
    }
}

TEST_F(PrintedReport, PreviewLocksTheTabsAndCountsUntilItCloses)
{
    SetRace(1, 0);
    Load("two.drk", ReportFile({{.id = 1}, {.id = 2}}, {}, "Day two"));
    ActivateView();
    CFrameWnd* frame = View()->GetParentFrame();
    View()->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    m_session.Pump();
    auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 2);
    EXPECT_EQ(m_doc->m_nPrintPreviewCount, 1);
    EXPECT_TRUE(m_tabClient.GetTabCtrl()->IsTabChangeLocked());
    SavePngWhenAsked(m_session, m_main->m_hWnd, "RunReportPreview");

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    m_session.Pump();
    EXPECT_EQ(preview->CurrentPage(), 1);

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    m_session.Pump();
    EXPECT_EQ(m_doc->m_nPrintPreviewCount, 0);
    EXPECT_FALSE(m_tabClient.GetTabCtrl()->IsTabChangeLocked());
    EXPECT_EQ(frame->GetActiveView(), View());
}

} // namespace
} // namespace trov::test
