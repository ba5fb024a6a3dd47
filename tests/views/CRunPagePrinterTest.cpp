// The page printer on a recording DC in MM_HIMETRIC with the fake font: page layout, the run
// blocks with their frames, shadows and line positions per race length and vehicle type, the
// report page, the footer band, and pictures only on devices that copy bitmaps.

#include "views/CRunPagePrinter.h"

#include "platform/core/CTime.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/RecordingDC.h"
#include "runfile/CDRKRun.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace trov::test {
namespace {

using platform::gdi::RecordedOp;
using platform::gdi::RecordingDC;

// Checks CRunPagePrinter against what a RecordingDC records: DrawText, MoveTo, LineTo,
// FillSolidRect and DrawPicture calls with their arguments and the font and pen state at each
// call. The PagePrinter fixture sets MM_HIMETRIC, converts a pixel page to logical units, takes
// the header band from ComputePageLayout and fills a PRINT_PAGE that points at fixture-owned run,
// description and championship data. Each test rebuilds the expected positions from the header
// corners with the same truncating integer divisions. LinesOf turns a text's top into a line
// number below the run title. Prepare must run on a DC before Page or Header, because DPtoLP
// depends on the map mode.
struct PageCase
{
    CRect page;
    BOOL shortHeader;
    CRect header, body, footer;
};

// In every case only the header bottom and body top depend on shortHeader. Each band starts one
// unit above the previous band's bottom, for example header bottom -9216 and body top -9215.
TEST(PagePrinterLayout, SplitsThePageWithTruncatingDivisions)
{
    // y grows upwards: heights are negative and every division truncates towards zero.
    const PageCase cases[] = {
        {{0, 0, 20000, -28000}, FALSE, {400, -466, 19600, -9216}, {400, -9215, 19600, -23334}, {400, -23333, 19600, -27534}},
        {{0, 0, 20000, -28000}, TRUE, {400, -466, 19600, -2216}, {400, -2215, 19600, -23334}, {400, -23333, 19600, -27534}},
        {{100, -50, 19940, -28110}, FALSE, {496, -517, 19544, -9285}, {496, -9284, 19544, -23434}, {496, -23433, 19544, -27643}},
        {{100, -50, 19940, -28110}, TRUE, {496, -517, 19544, -2270}, {496, -2269, 19544, -23434}, {496, -23433, 19544, -27643}},
    };
    CRunPagePrinter printer;
    for (const PageCase& c : cases) {
        CRect header, body, footer;
        printer.ComputePageLayout(c.page, header, body, footer, c.shortHeader);
        // The page's left edge and the header flag are streamed because two cases share left 0 and
        // differ only in shortHeader.
        EXPECT_EQ(header, c.header) << c.page.left << " short " << c.shortHeader;
        EXPECT_EQ(body, c.body) << c.page.left << " short " << c.shortHeader;
        EXPECT_EQ(footer, c.footer) << c.page.left << " short " << c.shortHeader;
    }
}

// One drawn text with its rectangle.
struct Text
{
    std::string text;
    CRect rect;
    UINT format = 0;
    LONG fontHeight = 0;
    LONG fontWeight = 0;
};

// Zeroes the whole field, then copies min(N, strlen) bytes. A shorter text is zero-padded, but a
// text of N or more characters leaves the field with no terminating zero.
template <size_t N>
void Put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

class PagePrinter : public ::testing::Test
{
protected:
    // Only m_dc is prepared here; tests that build their own RecordingDC call Prepare on it.
    PagePrinter() { Prepare(m_dc); }

    // An A4 page at 96 dpi in 0.01 mm.
    static void Prepare(CDC& dc)
    {
        // MM_HIMETRIC makes y grow upwards, so every logical top is greater than its bottom and
        // every height computed as bottom minus top is negative.
        dc.SetMapMode(MM_HIMETRIC);
    }
    CRect Page(CDC& dc) const
    {
        // These are the same 794 x 1123 pixels the fixture's RecordingDC is built with; DPtoLP
        // converts them with the DC's current map mode.
        CRect page(0, 0, 794, 1123);
        dc.DPtoLP(&page);
        return page;
    }
    // Uses m_printer's layout for whichever DC is passed and returns only the header band, which
    // is where the run blocks are drawn.
    CRect Header(CDC& dc, BOOL shortHeader = FALSE)
    {
        CRect header, body, footer;
        m_printer.ComputePageLayout(Page(dc), header, body, footer, shortHeader);
        return header;
    }

    // A run with every figure set: a 1/4-mile time slip, speeds, car reaction, shift and 1:1.
    static DRK_RUN FullRun(int16_t id)
    {
        // Times are in ten-thousandths of a second in the expected lines: 72000 prints as "7.2000"
        // and 512 as "0.0512". The bracketed figure is the split from the previous mark: 34500 -
        // 9800 = 24700 gives "[2.4700]".
        DRK_RUN run{};
        run.runId = id;
        Put(run.runName, "Final");
        run.timeNewDialIn = 72000;
        run.timeNewReaction = 512;
        run.timeNew0060 = 9800;
        run.timeNew0330 = 34500;
        run.timeNew0660 = 52100;
        run.timeNew1000 = 66000;
        run.timeNew1320 = 78400;
        run.speed0330 = 98.5f;
        run.speed0660 = 121.25f;
        run.speed1320 = 140.0f;
        // Lane 1 prints as "Right".
        run.lane = 1;
        // Expected to print as "Sat 05 16 09 - 02:05 PM".
        run.dateTime = CTime(2009, 5, 16, 14, 5, 0).GetTime();
        // 1234 prints with three decimals as "0.123 [s]".
        run.timeNewCarReaction = 1234;
        run.timeNewShiftRpmTime = 21000;
        // The shift value prints rounded down to whole rpm ("8123"), and the distance prints with
        // three decimals ("250.500").
        run.shiftRpmValue = 8123.4f;
        run.shiftRpmDistance = 250.5f;
        run.timeNewRpm121Time = 41000;
        run.rpm121Value = 7000.0f;
        run.rpm121Distance = 600.25f;
        return run;
    }
    static DRK_DESCRIPTION Texts()
    {
        DRK_DESCRIPTION texts{};
        Put(texts.vehicle, "Blue Comet");
        Put(texts.track, "Lakeside");
        Put(texts.driver, "Ann Lee");
        Put(texts.testName, "Test day");
        return texts;
    }
    static DRK_DESCRIPTION_EXT Championship()
    {
        DRK_DESCRIPTION_EXT championship{};
        Put(championship.championship, "Spring Cup");
        return championship;
    }
    static PRINT_LINES Lines()
    {
        PRINT_LINES lines;
        // Every row ends in a tab, yet the right column records "row0" and so on without it, so
        // each cell is drawn as its own text.
        for (int row = 0; row < PRINT_LINES::ROW_COUNT; ++row)
            lines.rows[row].Format("row%d\t", row);
        return lines;
    }

    PRINT_PAGE OnePage(CDC& dc, CRect header)
    {
        // The page holds pointers to m_run1, m_texts and m_championship, so a test that changes
        // those members before printing changes what is drawn.
        PRINT_PAGE page;
        PlaceRecord(page, &dc, header);
        page.titleFirst = "Trov";
        page.titleSecond = "Run Summary";
        page.testName1 = "Test day";
        page.run1 = &m_run1;
        page.testTexts1 = &m_texts;
        page.championship1 = &m_championship;
        page.lines1 = Lines();
        return page;
    }

    std::vector<Text> Texts(const RecordingDC& dc) const
    {
        std::vector<Text> texts;
        // GetRecorder is reached through a const_cast. Ops come back in drawing order, with args 0
        // to 3 as the rectangle and arg 4 as the DrawText format.
        for (const RecordedOp& op : const_cast<RecordingDC&>(dc).GetRecorder().Named("DrawText"))
            texts.push_back({op.text, CRect(op.args[0], op.args[1], op.args[2], op.args[3]), UINT(op.args[4]),
                             op.state.fontHeight, op.state.fontWeight});
        return texts;
    }
    // The height the DC measures for a text in an Arial font of that height.
    int TextHeight(CDC& dc, int fontHeight)
    {
        // Builds the same semibold Arial the expectations assume and measures "X". The old font is
        // selected back so the DC's state is unchanged for the printer.
        CFont font;
        font.CreateFont(fontHeight, 0, 0, 0, FW_SEMIBOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        CFont* old = dc.SelectObject(&font);
        const int height = dc.GetTextExtent("X").cy;
        dc.SelectObject(old);
        return height;
    }

    TempProgramHome m_home;
    // Sized to match Page, so the DC's device size and the converted page agree.
    RecordingDC m_dc{{.width = 794, .height = 1123}};
    CRunPagePrinter m_printer;
    // The two runs differ only in id, so their block titles read "Run 7" and "Run 8".
    DRK_RUN m_run1 = FullRun(7);
    DRK_RUN m_run2 = FullRun(8);
    DRK_DESCRIPTION m_texts = Texts();
    DRK_DESCRIPTION_EXT m_championship = Championship();
};

// The left and right columns of one run block, as (line number below the run title, text).
struct BlockLines
{
    std::vector<std::pair<int, std::string>> left, right;
};

struct BlockGeometry
{
    // c is the measured character height and h the line pitch; titleTop and titleBottom bound the
    // page title.
    int blockLeft, blockRight, titleTop, titleBottom, c, h;
};

BlockLines LinesOf(const std::vector<Text>& texts, const BlockGeometry& g)
{
    BlockLines lines;
    const int width = g.blockRight - g.blockLeft;
    const int runTitleTop = g.titleTop - 9 * g.c / 2;
    for (const Text& t : texts) {
        // This drops the page title and the run title, which start at blockLeft itself, along with
        // any other text.
        if (t.rect.left != g.blockLeft + width / 40 && t.rect.left != g.blockLeft + width / 3)
            continue;
        const int drop = runTitleTop - t.rect.top;
        EXPECT_EQ(drop % g.h, 0) << t.text;
        EXPECT_EQ(t.rect.top - t.rect.bottom, g.titleTop - g.titleBottom) << t.text;
        (t.rect.left == g.blockLeft + width / 40 ? lines.left : lines.right).emplace_back(drop / g.h, t.text);
    }
    return lines;
}

TEST_F(PagePrinter, OneRunBlockOnTheLeftHalfWithFrameShadowAndLines)
{
    const CRect header = Header(m_dc);
    const CRect result = m_printer.PrintPage(OnePage(m_dc, header), RACE_LENGTH_QUARTER_MILE, FALSE);

    const int L = header.left, T = header.top, R = header.right, B = header.bottom;
    // The font unit is a fortieth of the header's height; the page title uses twice that.
    const int f = (B - T) / 40;
    const int titleHeight = TextHeight(m_dc, 2 * f);
    // The title sits a twentieth of the header height below the header top.
    const int titleTop = T + (B - T) / 20;
    const std::vector<Text> texts = Texts(m_dc);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Trov - Run Summary");
    // The title spans the gap between the left logo slot, ending at L + 2450, and the right logo
    // slot, starting at R - 5540; the picture test checks the same slot edges.
    EXPECT_EQ(texts[0].rect, CRect(L + 2450, titleTop, R - 5540, titleTop - titleHeight));
    EXPECT_EQ(texts[0].format, UINT(DT_CENTER));
    EXPECT_EQ(texts[0].fontHeight, 2 * f);
    EXPECT_EQ(texts[0].fontWeight, FW_SEMIBOLD);

    // The block: the left half of the header, one title line high; the run title 4.5 lines lower.
    const int blockLeft = L + (R - L) / 40, blockRight = L + (R - L) / 2 - 1, width = blockRight - blockLeft;
    const int c = TextHeight(m_dc, f);
    // The line pitch is one character plus a 240th of the block width.
    const int h = c + width / 240;
    EXPECT_EQ(texts[1].text, "Run 7 - Final (Test day)");
    EXPECT_EQ(texts[1].rect, CRect(blockLeft, titleTop - 9 * c / 2, blockRight, titleTop - titleHeight - 9 * c / 2));
    EXPECT_EQ(texts[1].format, UINT(DT_LEFT));
    EXPECT_EQ(texts[1].fontWeight, FW_SEMIBOLD);

    const BlockLines lines = LinesOf(texts, {blockLeft, blockRight, titleTop, titleTop - titleHeight, c, h});
    const std::vector<std::pair<int, std::string>> left = {
        {2, "Championship\tSpring Cup"},
        {3, "Track\t\tLakeside"},
        {4, "Vehicle\t\tBlue Comet"},
        {5, "Driver\t\tAnn Lee"},
        {6, "Date/Time\tSat 05 16 09 - 02:05 PM"},
        {7, "Lane\t\tRight"},
        {8, "Dial-in\t\t7.2000"},
        {10, "React.\t0.0512"},
        {11, "60'\t0.9800"},
        {12, "330'\t3.4500 [2.4700]"},
        {13, "660'\t5.2100 [1.7600]"},
        {14, "1000'\t6.6000 [1.3900]"},
        {15, "1320'\t7.8400 [1.2400]"},
        {17, "330\t98.50"},
        {18, "660\t121.25"},
        {19, "1/4th\t140.00"},
        {21, "Car Reaction Time: 0.123 [s]"},
        {22, "Shift RPM  -  value 8123 [rpm]  distance 250.500 [ft]"},
        {23, "Rpm / Shaft 1:1  -  value 7000 [rpm]  distance 600.250 [ft]"},
    };
    EXPECT_EQ(lines.left, left);
    const std::vector<std::pair<int, std::string>> right = {{9, "row0"},  {10, "row1"}, {11, "row2"},
                                                            {12, "row3"}, {13, "row4"}, {14, "row5"},
                                                            {15, "row6"}};
    EXPECT_EQ(lines.right, right);
    // Only the left column is checked for DT_EXPANDTABS, which lines up the values after "\t\t".
    for (const Text& t : texts)
        if (t.rect.left == blockLeft + width / 40)
            EXPECT_EQ(t.format, UINT(DT_LEFT | DT_EXPANDTABS)) << t.text;

    // The frame: from half a character above "Championship" to the last line's bottom, from
    // W/80 left of the block to W/5 short of its right; a 5-unit black pen.
    const int runTitleBottom = titleTop - titleHeight - 9 * c / 2;
    const CRect frame(blockLeft - width / 80, titleTop - 9 * c / 2 - 2 * h + c / 2, blockRight - width / 5,
                      runTitleBottom - 23 * h);
    const std::vector<RecordedOp> moves = m_dc.GetRecorder().Named("MoveTo");
    const std::vector<RecordedOp> lineTos = m_dc.GetRecorder().Named("LineTo");
    // One MoveTo and four LineTo calls form a single closed outline, drawn clockwise from the
    // top-left corner.
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lineTos.size(), 4u);
    EXPECT_EQ(moves[0].args, (std::vector<LONG>{frame.left, frame.top}));
    const std::vector<std::vector<LONG>> corners = {
        {frame.right, frame.top}, {frame.right, frame.bottom}, {frame.left, frame.bottom}, {frame.left, frame.top}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lineTos[i].args, corners[i]);
        EXPECT_EQ(lineTos[i].state.penWidth, 5);
        EXPECT_EQ(lineTos[i].state.penColor, RGB(0, 0, 0));
    }

    // The shadow below and right of the frame, then the result lowered below it.
    const int s = frame.Width() / 40;
    const std::vector<RecordedOp> fills = m_dc.GetRecorder().Named("FillSolidRect");
    ASSERT_EQ(fills.size(), 2u);
    // One strip runs under the frame, shifted right by s; the other runs down its right side from
    // s below the top, so the two strips overlap at the corner.
    EXPECT_EQ(fills[0].args,
              (std::vector<LONG>{frame.left + s, frame.bottom, frame.right + s, frame.bottom - s, 0x6E6E6E}));
    EXPECT_EQ(fills[1].args,
              (std::vector<LONG>{frame.right, frame.top - s, frame.right + s, frame.bottom - s, 0x6E6E6E}));
    // In y-up units min picks the lower edge, so the returned rectangle is only ever extended
    // downwards, to 2s below the frame, and never raised above the header bottom.
    EXPECT_EQ(result, CRect(L, T, R, std::min(B, frame.bottom - 2 * s)));
}

TEST_F(PagePrinter, SecondRunStandsOnTheRightHalfUpToTheHeadersEdge)
{
    const CRect header = Header(m_dc);
    PRINT_PAGE page = OnePage(m_dc, header);
    page.testName2 = "Day two";
    page.run2 = &m_run2;
    page.testTexts2 = &m_texts;
    page.championship2 = &m_championship;
    // The race length does not change where the two block titles stand.
    m_printer.PrintPage(page, RACE_LENGTH_EIGHTH_MILE, FALSE);

    const int L = header.left, R = header.right;
    std::vector<Text> titles;
    for (const Text& t : Texts(m_dc))
        if (t.text.rfind("Run ", 0) == 0)
            titles.push_back(t);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text, "Run 7 - Final (Test day)");
    EXPECT_EQ(titles[0].rect.left, L + (R - L) / 40);
    EXPECT_EQ(titles[0].rect.right, L + (R - L) / 2 - 1);
    EXPECT_EQ(titles[1].text, "Run 8 - Final (Day two)");
    // The second block starts a fortieth of the width past the middle and ends at R itself, with
    // no one-unit gap.
    EXPECT_EQ(titles[1].rect.left, L + (R - L) / 2 + (R - L) / 40);
    EXPECT_EQ(titles[1].rect.right, R);
    // Each block draws its own frame and its own two shadow strips.
    EXPECT_EQ(m_dc.GetRecorder().Named("MoveTo").size(), 2u);  // two frames
    EXPECT_EQ(m_dc.GetRecorder().Named("FillSolidRect").size(), 4u);
}

struct RaceCase
{
    int raceLength;
    int vehicleType;
    bool zeroSpeeds;
    std::vector<std::pair<int, std::string>> leftFromReact;  // lines 10 on, labels up to their tab
    std::vector<std::pair<int, std::string>> right;
};

// A line's label: up to its tab, or its first word when it has none.
std::string Label(const std::string& text)
{
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? text.substr(0, text.find(' ')) : text.substr(0, tab);
}

TEST_F(PagePrinter, LinesAndChannelRowsFollowRaceLengthAndVehicle)
{
    // The shorter races drop the later timing marks and rename the finish line, as "1/8th", "500'"
    // or "150m". Whether the Shift and Rpm lines appear differs from case to case, and the right
    // column can skip rows, for example row0, row1, row2, row4.
    const RaceCase cases[] = {
        {RACE_LENGTH_EIGHTH_MILE, 1, false,
         {{10, "React."}, {11, "60'"}, {12, "330'"}, {13, "1/8th"}, {15, "330"}, {16, "1/8th"}, {18, "Car"}},
         {{9, "row0"}, {10, "row1"}, {11, "row2"}, {12, "row3"}, {13, "row4"}}},
        {RACE_LENGTH_330_FEET, 2, false,
         {{10, "React."}, {11, "60'"}, {12, "330'"}, {14, "330"}, {16, "Car"}, {17, "Shift"}, {18, "Rpm"}},
         {{9, "row0"}, {10, "row1"}, {11, "row2"}, {12, "row3"}}},
        {RACE_LENGTH_500_FEET, 3, false,
         {{10, "React."}, {11, "60'"}, {12, "500'"}, {14, "500"}, {16, "Car"}},
         {{9, "row0"}, {10, "row1"}, {11, "row2"}, {12, "row4"}}},
        // 150 m: only the finish, its values on the "150m" line; zero speeds are left out.
        {RACE_LENGTH_150_METRES, 0, true,
         {{10, "React."}, {11, "150m"}, {14, "Car"}, {15, "Shift"}, {16, "Rpm"}},
         {{9, "row0"}, {10, "row1"}, {11, "row4"}}},
        {RACE_LENGTH_150_METRES, 0, false,
         {{10, "React."}, {11, "150m"}, {13, "150"}, {15, "Car"}, {16, "Shift"}, {17, "Rpm"}},
         {{9, "row0"}, {10, "row1"}, {11, "row4"}}},
    };
    for (const RaceCase& rc : cases) {
        // A fresh DC per case keeps recordings from piling up, while m_printer is shared across
        // all cases.
        RecordingDC dc({.width = 794, .height = 1123});
        Prepare(dc);
        const CRect header = Header(dc);
        PRINT_PAGE page = OnePage(dc, header);
        page.vehicleType = rc.vehicleType;
        if (rc.zeroSpeeds)
            m_run1.speed0330 = m_run1.speed0660 = m_run1.speed1320 = 0;
        m_printer.PrintPage(page, rc.raceLength, FALSE);

        const int L = header.left, T = header.top, R = header.right, B = header.bottom;
        const int f = (B - T) / 40, c = TextHeight(dc, f), titleHeight = TextHeight(dc, 2 * f);
        const int blockLeft = L + (R - L) / 40, blockRight = L + (R - L) / 2 - 1;
        const int titleTop = T + (B - T) / 20;
        const BlockLines lines =
            LinesOf(Texts(dc), {blockLeft, blockRight, titleTop, titleTop - titleHeight, c, c + (blockRight - blockLeft) / 240});
        std::vector<std::pair<int, std::string>> left;
        for (const auto& [line, text] : lines.left)
            if (line >= 10)
                left.emplace_back(line, Label(text));
        EXPECT_EQ(left, rc.leftFromReact) << "race length " << rc.raceLength;
        EXPECT_EQ(lines.right, rc.right) << "race length " << rc.raceLength;
        m_run1 = FullRun(7);
    }
}

// Every channel name stands over its own values, also after a name longer than a tab stop.
TEST_F(PagePrinter, ChannelTableKeepsEachNameOverItsValues)
{
    Prepare(m_dc);
    PRINT_PAGE page = OnePage(m_dc, Header(m_dc));
    // "Throttle position" is longer than one tab stop, so a plain tab expansion would push the
    // later names out of line with their values.
    page.lines1.rows[PRINT_LINES::NAMES] = "Throttle position\tRPM\tSpeed\t";
    for (int row = PRINT_LINES::AT_START; row < PRINT_LINES::ROW_COUNT; ++row)
        page.lines1.rows[row] = "12.5\t6742\t154\t";
    m_printer.PrintPage(page, RACE_LENGTH_QUARTER_MILE, FALSE);
    // The same value text appears in every row, so a column is aligned only when its value's set
    // of left edges equals the one-element set of its name.
    std::map<std::string, std::set<int>> lefts;
    for (const Text& t : Texts(m_dc))
        lefts[t.text].insert(t.rect.left);
    for (const auto& [name, value] : {std::pair{"Throttle position", "12.5"}, {"RPM", "6742"}, {"Speed", "154"}}) {
        ASSERT_EQ(lefts[name].size(), 1u) << name;
        EXPECT_EQ(lefts[value], lefts[name]) << name << " over " << value;
    }
    // The columns also keep their left-to-right order.
    EXPECT_LT(*lefts["Throttle position"].begin(), *lefts["RPM"].begin());
    EXPECT_LT(*lefts["RPM"].begin(), *lefts["Speed"].begin());
}

TEST_F(PagePrinter, BlocksThatFitLeaveTheHeaderAlone)
{
    // A header far taller than its block keeps its bottom; a short one is lowered below the shadow.
    RecordingDC tall({.width = 794, .height = 4000});
    Prepare(tall);
    CRect page(0, 0, 794, 4000);
    tall.DPtoLP(&page);
    CRect header, body, footer;
    m_printer.ComputePageLayout(page, header, body, footer, FALSE);
    // The block and its shadow end above the header bottom, so the rectangle is returned
    // unchanged.
    EXPECT_EQ(m_printer.PrintPage(OnePage(tall, header), RACE_LENGTH_QUARTER_MILE, FALSE), header);

    const CRect shortHeader = Header(m_dc, TRUE);
    EXPECT_LT(m_printer.PrintPage(OnePage(m_dc, shortHeader), RACE_LENGTH_QUARTER_MILE, FALSE).bottom, shortHeader.bottom);

    // Without a DC nothing is drawn and the rectangle comes back as it was.
    PRINT_PAGE none = OnePage(m_dc, shortHeader);
    // The other fields stay set, so only the missing DC causes the early return.
    none.dc = nullptr;
    EXPECT_EQ(m_printer.PrintPage(none, RACE_LENGTH_QUARTER_MILE, FALSE), shortHeader);
}

TEST_F(PagePrinter, ReportPageHasOnlyItsTitleInALargerFont)
{
    const CRect header = Header(m_dc, TRUE);
    PRINT_PAGE page = OnePage(m_dc, header);
    page.titleSecond = "Run Report";
    EXPECT_EQ(m_printer.PrintPage(page, RACE_LENGTH_QUARTER_MILE, TRUE), header);

    const std::vector<Text> texts = Texts(m_dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Trov - Run Report");
    EXPECT_EQ(texts[0].fontHeight, 2 * ((header.bottom - header.top) / 7));
    EXPECT_TRUE(m_dc.GetRecorder().Named("MoveTo").empty());
    EXPECT_TRUE(m_dc.GetRecorder().Named("FillSolidRect").empty());
}

TEST_F(PagePrinter, FooterBandPutsTheTeamBesideItsLogo)
{
    CRect page = Page(m_dc), header, body, footer;
    m_printer.ComputePageLayout(page, header, body, footer, FALSE);
    PRINT_HEADER band;
    PlaceRecord(band, &m_dc, footer);
    band.firstText = "Red Arrows Racing";
    band.secondText = "Garage 4";
    m_printer.PrintHeader(band);

    const int L = footer.left, T = footer.top, R = footer.right, B = footer.bottom;
    // m is a fortieth of the band width and g a twentieth of its height; the first text is 2g high
    // and the second g high.
    const int width = R - L, m = width / 40, g = (B - T) / 20;
    const std::vector<Text> texts = Texts(m_dc);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Red Arrows Racing");
    // The first text runs from m to 2m below the band top, and the second text from 3m below the
    // top to m above the bottom.
    EXPECT_EQ(texts[0].rect, CRect(width / 3 + m, T - m, R - m, T - 2 * m));
    EXPECT_EQ(texts[0].fontHeight, 2 * g);
    EXPECT_EQ(texts[0].fontWeight, FW_SEMIBOLD);
    EXPECT_EQ(texts[1].text, "Garage 4");
    EXPECT_EQ(texts[1].rect, CRect(width / 3 + m, T - 3 * m, R - m, B + m));
    EXPECT_EQ(texts[1].fontHeight, g);
    for (const Text& t : texts)
        EXPECT_EQ(t.format, UINT(DT_CENTER | DT_VCENTER));
}

TEST_F(PagePrinter, PicturesOnlyOnDevicesThatCopyBitmaps)
{
    // A 40 x 20 picture beside the program and one elsewhere by full path.
    {
        RecordingDC picture({.width = 40, .height = 20, .tee = true});
        picture.FillSolidRect(CRect(0, 0, 40, 20), RGB(200, 0, 0));
        ASSERT_TRUE(platform::gdi::SaveDCAsPng(picture.m_hDC, (m_home / "Left.png").c_str()));
        // The left logo is later named by file name only; the team picture is named by its full
        // path.
        ASSERT_TRUE(platform::gdi::SaveDCAsPng(picture.m_hDC, (m_home / "HELP/Team.png").c_str()));
    }
    auto print = [&](RecordingDC& dc) {
        Prepare(dc);
        CRect page = Page(dc), header, body, footer;
        m_printer.ComputePageLayout(page, header, body, footer, FALSE);
        PRINT_PAGE p = OnePage(dc, header);
        p.leftLogo = "Left.png";
        p.rightLogo = CString((m_home / "HELP/Team.png").c_str());
        m_printer.PrintPage(p, RACE_LENGTH_QUARTER_MILE, FALSE);
        PRINT_HEADER band;
        PlaceRecord(band, &dc, footer);
        band.pictureFile = p.rightLogo;
        m_printer.PrintHeader(band);
        return std::make_pair(header, footer);
    };

    const auto [header, footer] = print(m_dc);
    const std::vector<RecordedOp> pictures = m_dc.GetRecorder().Named("DrawPicture");
    // Three pictures are expected: the left and right header logos, then the footer band's logo.
    ASSERT_EQ(pictures.size(), 3u);
    const int L = header.left, T = header.top, R = header.right;
    auto place = [](const RecordedOp& op) { return CRect(op.args[0], op.args[1], op.args[2], op.args[3]); };
    // Both header logos are inset 200 units from the header's top corners.
    EXPECT_EQ(place(pictures[0]), CRect(L + 200, T - 200, L + 2450, T - 1325));
    EXPECT_EQ(place(pictures[1]), CRect(R - 5540, T - 200, R - 200, T - 1355));
    // The team's logo keeps its aspect, centred in the band's left third.
    const int m = footer.Width() / 40;
    const CRect room(footer.left + m, footer.top - m, footer.left + footer.Width() / 3, footer.bottom + m);
    const CRect logo = place(pictures[2]);
    EXPECT_NEAR(logo.CenterPoint().x, room.CenterPoint().x, 2);
    EXPECT_NEAR(logo.CenterPoint().y, room.CenterPoint().y, 2);
    // The 40 x 20 source gives a 2:1 aspect; the height is negated because y grows upwards.
    EXPECT_NEAR(double(logo.Width()) / -logo.Height(), 2.0, 0.01);

    // A plotter: no pictures, every text and frame still there. A missing file draws nothing.
    RecordingDC plotter({.width = 794, .height = 1123, .bitBlt = false});
    print(plotter);
    EXPECT_TRUE(plotter.GetRecorder().Named("DrawPicture").empty());
    EXPECT_EQ(Texts(plotter).size(), Texts(m_dc).size());
    EXPECT_EQ(plotter.GetRecorder().Named("LineTo").size(), 4u);

    RecordingDC missing({.width = 794, .height = 1123});
    Prepare(missing);
    PRINT_PAGE p = OnePage(missing, Header(missing));
    // A file name that does not exist is skipped without affecting the rest of the page.
    p.leftLogo = "Nowhere.png";
    m_printer.PrintPage(p, RACE_LENGTH_QUARTER_MILE, FALSE);
    EXPECT_TRUE(missing.GetRecorder().Named("DrawPicture").empty());
}

TEST_F(PagePrinter, FixedTextsStayInTheirFieldsAndReadAsWindows1252)
{
    // Fields filled to their last byte run straight into the next field; 0xE9 is "é".
    std::memset(m_texts.vehicle, 'V', sizeof m_texts.vehicle);
    std::memset(m_texts.track, 'T', sizeof m_texts.track);
    std::memset(m_run1.runName, 'N', sizeof m_run1.runName);
    Put(m_texts.driver, "Ren\xE9");
    // The championship line still appears, with nothing after its tab.
    m_championship.championship[0] = static_cast<char>(0xCC);  // never written
    m_printer.PrintPage(OnePage(m_dc, Header(m_dc)), RACE_LENGTH_QUARTER_MILE, FALSE);

    std::vector<std::string> texts;
    for (const Text& t : Texts(m_dc))
        texts.push_back(t.text);
    auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(has("Run 7 - " + std::string(40, 'N') + " (Test day)"));
    EXPECT_TRUE(has("Vehicle\t\t" + std::string(40, 'V')));
    EXPECT_TRUE(has("Track\t\t" + std::string(40, 'T')));
    // The Windows-1252 byte 0xE9 arrives in the recorded text as the two UTF-8 bytes C3 A9.
    EXPECT_TRUE(has("Driver\t\tRen\xC3\xA9"));
    EXPECT_TRUE(has("Championship\t"));
}

} // namespace
} // namespace trov::test
