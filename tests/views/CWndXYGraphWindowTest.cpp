// The XY graph as a window: its cached paint with the cursor crosses, the mouse readouts, the
// menu and the picture itself.

#include "platform/gdi/Recorder.h"
#include "platform/ui/Painting.h"
#include "tests/views/GraphPassSupport.h"
#include "tests/views/TimeGraphFixture.h"
#include "runfile/CDRKMisura.h"
#include "tests/support/TempFolder.h"
#include "views/CWndXYGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace trov::test {
namespace {

// Window fixture for the XY graph: Speed against RPM drawn as lines of width 2. The fixture owns a
// CWndXYGraph, which CreateXYWindow creates inside a frame.
class CWndXYGraphWindowTest : public TimeGraphFixture
{
protected:
    CWndXYGraphWindowTest()
    {
        Show("RPM", 0, 20000).fmt = "%.0f";
        // RPM is hidden, so only Speed is plotted, and both horizontal slots point at RPM.
        m_profile->FindStoredMeas(0, "RPM")->shown = 0;
        m_profile->SetMeasureX1(0, "RPM");
        m_profile->SetMeasureX2(0, "RPM");
        Show("Speed", 0, 2000).fmt = "%.1f";
        m_profile->DrawType[0] = 0;
        m_profile->LineDim[0] = 2;
    }
    // Destroys and deletes the graph only if CreateXYWindow made one.
    ~CWndXYGraphWindowTest() override
    {
        if (m_xy != nullptr) {
            m_xy->DestroyWindow();
            delete m_xy;
        }
    }

    // The frame is 40 wider and 60 taller than the graph so the graph fits in its client area
    // under the caption. The final pump lets the first paint run.
    void CreateXYWindow(int w = 800, int h = 400)
    {
        m_frame.CreateEx(0, "AfxWnd", "XY graph", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 50, 50, w + 40, h + 60,
                         nullptr, nullptr);
        m_xy = new CWndXYGraph(0, m_profile, &m_doc);
        m_xy->Create(nullptr, "", 0, CRect(0, 0, w, h), &m_frame, 1784);
        m_xy->LoadSettings();
        m_session.Pump();
    }

    // A paint from the cache, recorded.
    std::vector<RecordedOp> Repaint()
    {
        // Clearing the recorder before invalidating keeps only this paint's ops, and
        // Invalidate(FALSE) leaves the background unerased.
        platform::gdi::Recorder& paints = m_session.RecordPaints(m_xy->GetSafeHwnd());
        paints.Clear();
        m_xy->Invalidate(FALSE);
        m_session.Pump();
        return paints.Ops();
    }

    // Each drawn readout has one " ; " separator, so counting the separators counts the readouts
    // on screen.
    static std::vector<RecordedOp> Separators(const std::vector<RecordedOp>& ops)
    {
        std::vector<RecordedOp> found;
        for (const RecordedOp& op : Named(ops, "DrawText"))
            if (op.text == " ; ")
                found.push_back(op);
        return found;
    }

    CPoint PlotCentre() const { return m_xy->GetPlotRect().CenterPoint(); }

    // Owned by the fixture and null until CreateXYWindow runs.
    CWndXYGraph* m_xy = nullptr;
};

TEST_F(CWndXYGraphWindowTest, AMouseMoveOverTheOverlappedPlotGivesAReadoutPerPairStackedFromTheTopLeft)
{
    std::unique_ptr<CDRK> second = OpenRunFile("Second.drk", true);
    m_doc.ShowTwoRuns(Run(*m_file, 0), Run(*second, 0), FALSE);
    Show("Temp", 0, 100);
    Show("RPM", 0, 20000).fmt = "%.0f";  // shown too: RPM against itself
    m_profile->Placement[0] = 1;
    CreateXYWindow();
    const HWND hwnd = m_xy->GetSafeHwnd();

    const CPoint at = PlotCentre();
    m_session.MouseMove(hwnd, at);
    // Six readouts: two runs times three pairs (RPM, Speed and Temp, each against RPM).
    ASSERT_EQ(m_xy->GetReadouts().GetSize(), 6);
    const CWndXYGraph::CANALE_XY& first = m_xy->GetReadouts()[0];
    const CRect area(first.rcArea);
    // Values come from the mouse's position inside the pair's area on the 0..20000 scale, with y
    // measured up from the area's bottom.
    EXPECT_FLOAT_EQ(first.fValueX, 20000.0f * (at.x - area.left) / area.Width());
    EXPECT_EQ(first.pMeasY->nome, "RPM");
    EXPECT_FLOAT_EQ(first.fValueY, 20000.0f * (at.y - area.bottom) / (area.top - area.bottom));

    const std::vector<RecordedOp> separators = Separators(Repaint());
    ASSERT_EQ(separators.size(), 6u);
    // The line step is the gap between the first two separators and must be more than 2.
    const int step = separators[1].args[1] - separators[0].args[1];
    EXPECT_GT(step, 2);
    for (size_t i = 0; i < separators.size(); ++i) {
        // Lines stack down from 5 below the area's top. Each separator sits 5 from the area's left
        // plus the offset of the fifth readout column.
        EXPECT_EQ(separators[i].args[1], area.top + 5 + static_cast<int>(i) * step) << i;
        EXPECT_EQ(separators[i].args[0], area.left + 5 + m_xy->GetReadoutColumns()[4]);
    }

    // Leaving the window keeps them; a move inside the window but off the plot clears them.
    CRect frameClient;
    m_frame.GetClientRect(&frameClient);
    // A move over the frame, outside the graph, leaves the readouts drawn.
    m_session.MouseMove(m_frame.GetSafeHwnd(), CPoint(frameClient.right - 2, frameClient.bottom - 2));
    EXPECT_EQ(Separators(Repaint()).size(), 6u);
    // A point 3 below the plot is inside the graph window but off the plot.
    m_session.MouseMove(hwnd, CPoint(at.x, m_xy->GetPlotRect().bottom + 3));
    EXPECT_TRUE(m_xy->GetReadouts().IsEmpty());
    EXPECT_TRUE(Separators(Repaint()).empty());
}

// The cursor draws two cursor-coloured lines with pen width 3 at the cursor sample's x, plus the
// Speed name and its value as texts.
TEST_F(CWndXYGraphWindowTest, TheCursorIsACrossOnEveryPairWithItsValueBox)
{
    ShowFirstRun();
    m_doc.SetCursorPosition(0.5f, FALSE);
    CreateXYWindow();
    const std::vector<RecordedOp> ops = Repaint();
    ASSERT_EQ(m_xy->GetCursorRecords().GetSize(), 1);
    const CWndXYGraph::ProCursore& record = m_xy->GetCursorRecords()[0];
    const CRect area(record.rcArea);
    // The x of the cursor's RPM value on the 0..20000 scale, rounded to the nearest unit.
    const int x = area.left + static_cast<int>(record.pCursorChannelX->GetCursorValue() * area.Width() / 20000 + 0.5);
    const int arm = 4;  // twice the line width
    const COLORREF cursor = m_profile->ViewColours[0].Cursor;
    int arms = 0;
    for (const RecordedOp& line : Named(ops, "LineTo"))
        if (line.state.penWidth == 3 && line.state.penColor == cursor && (line.args[0] == x + arm || line.args[0] == x))
            ++arms;
    EXPECT_EQ(arms, 2);
    EXPECT_NE(FindText(ops, "Speed"), nullptr);
    EXPECT_NE(FindText(ops, record.pCursorChannelY->GetCursorText().str()), nullptr);
}

// A left click in the XY plot leaves the document's cursor at 0.25. A right click below the plot
// shows no menu, while one inside it shows the same items as the time graph's menu.
TEST_F(CWndXYGraphWindowTest, ALeftClickLeavesTheCursorAndARightClickInThePlotOpensTheMenu)
{
    ShowFirstRun();
    m_doc.SetCursorPosition(0.25f, FALSE);
    CreateXYWindow();
    const HWND hwnd = m_xy->GetSafeHwnd();
    m_session.Click(hwnd, PlotCentre());
    EXPECT_FLOAT_EQ(m_profile->Cursor, 0.25f);

    const CPoint below(PlotCentre().x, m_xy->GetPlotRect().bottom + 3);
    m_session.MouseDown(hwnd, below, platform::headless::TestSession::Button::Right);
    m_session.MouseUp(hwnd, below, platform::headless::TestSession::Button::Right);
    EXPECT_TRUE(m_session.Shown().empty());

    m_session.Script().ExpectPopupMenu().Answer(32784);
    m_session.MouseDown(hwnd, PlotCentre(), platform::headless::TestSession::Button::Right);
    m_session.MouseUp(hwnd, PlotCentre(), platform::headless::TestSession::Button::Right);
    ASSERT_EQ(m_session.Shown().size(), 1u);
    EXPECT_EQ(m_session.Shown()[0].buttons,
              (std::vector<std::string>{"Modify test channels", "&Print", "Overlapped graphs", "Mixed graphs",
                                        "Tiled graphs", "Plot settings", "Color Settings"}));
}

TEST_F(CWndXYGraphWindowTest, CirclesShowAsRingsFilledWithTheBackground)
{
    ShowFirstRun();
    m_profile->DrawType[0] = 2;
    m_profile->CirclesDim[0] = 12;
    m_profile->ViewColours[0].Background = 0xF0F0F0;
    m_profile->ViewColours[0].Grid = 0xF0F0F0;  // no grid line across the ring
    // A 10 ms window holds one sample, so exactly one ring is drawn.
    m_doc.SetTimeWindow(10, FALSE);  // one sample: one ring alone
    CreateXYWindow();
    if (const char* out = std::getenv("TROV_PNG_DIR"))
        m_session.SavePng(m_frame.GetSafeHwnd(), (std::string(out) + "/XYGraphRing.png").c_str());

    POINT origin{0, 0};
    m_xy->ClientToScreen(&origin);
    CRect frame;
    m_frame.GetWindowRect(&frame);
    const platform::ui::Image picture = m_session.Capture(m_frame.GetSafeHwnd());
    const CWndXYGraph::ProCursore& record = m_xy->GetCursorRecords()[0];
    const CRect area(record.rcArea);
    const uint32_t t = m_doc.GetRunWindowStart(0);
    const int x = area.left + static_cast<int>(t * area.Width() / 20000.0 + 0.5) + origin.x - frame.left;
    // Speed is a tenth of the time on a 0..2000 scale, measured up from the area's bottom.
    const int y = area.bottom - static_cast<int>(t / 10.0 * area.Height() / 2000.0 + 0.5) + origin.y - frame.top;
    const COLORREF speed = m_profile->GetChannelColour(0, 0, 1, "Speed");
    // Read along the diagonal: the cursor's cross marks the same sample along its axes.
    EXPECT_EQ(picture.At(x + 4, y - 4), 0xF0F0F0u);  // inside the ring
    // The point (8, 8) from the centre lies about 11.3 away, near the radius of 12, so a 3 x 3
    // neighbourhood is searched for the ring's colour.
    bool onRing = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            onRing = onRing || picture.At(x + 8 + dx, y - 8 + dy) == speed;
    EXPECT_TRUE(onRing);
    // The point (13, 13) lies about 18.4 from the centre, outside the ring.
    EXPECT_EQ(picture.At(x + 13, y - 13), 0xF0F0F0u);  // outside it
}

// With two runs, mixed placement and two pairs, there are four cursor records. The PNG is written
// only when TROV_PNG_DIR is set.
TEST_F(CWndXYGraphWindowTest, ThePictureShowsAxesPairsCursorAndReadouts)
{
    std::unique_ptr<CDRK> second = OpenRunFile("Second.drk", true);
    m_doc.ShowTwoRuns(Run(*m_file, 0), Run(*second, 0), FALSE);
    Show("Temp", 0, 100, 1).fmt = "%.0f";
    m_profile->Placement[0] = 2;
    m_doc.SetCursorPosition(0.5f, FALSE);
    CreateXYWindow(900, 420);
    // The mouse move adds readouts to the saved picture.
    m_session.MouseMove(m_xy->GetSafeHwnd(), CPoint(300, 100));
    m_session.Pump();
    if (const char* out = std::getenv("TROV_PNG_DIR"))
        m_session.SavePng(m_frame.GetSafeHwnd(), (std::string(out) + "/XYGraph.png").c_str());
    EXPECT_EQ(m_xy->GetCursorRecords().GetSize(), 4);
}

TEST_F(CWndXYGraphWindowTest, APrintedPageShowsThePairOnWhitePaperAndKeepsTheScreensRecords)
{
    ShowFirstRun();
    CreateXYWindow();
    m_session.MouseMove(m_xy->GetSafeHwnd(), PlotCentre());
    const CRect screenPlot = m_xy->GetPlotRect();
    const CRect screenArea(m_xy->GetCursorRecords()[0].rcArea);
    TempFolder folder;
    // PrintedPage prints the graph to a PDF in the temporary folder and returns its pages rendered
    // to grey.
    const std::vector<GreyPage> pages = PrintedPage(*m_xy, folder.Path(), "XYGraph.pdf");
    ASSERT_EQ(pages.size(), 1u);
    const GreyPage& grey = pages[0];
    const auto px = [&](double mm) { return static_cast<int>(mm / 25.4 * 50); };
    // px(2) = 3 and px(8) = 15 at 50 dots per inch, so this square lies in the white margin.
    EXPECT_GT(grey.Mean(px(2), px(2), px(8), px(8)), 250.0);
    // Speed climbs with RPM: a line 6 x 2 units wide across the plot.
    int dark = 0;
    for (int y = px(12); y < px(180); ++y)
        for (int x = px(25); x < px(275); ++x)
            dark += grey.At(x, y) < 160 ? 1 : 0;
    EXPECT_GT(dark, 100);
    // Printing must leave the screen's plot, its cursor area and the readout from the earlier
    // mouse move unchanged.
    EXPECT_EQ(m_xy->GetPlotRect(), screenPlot);
    EXPECT_EQ(CRect(m_xy->GetCursorRecords()[0].rcArea), screenArea);
    EXPECT_EQ(m_xy->GetReadouts().GetSize(), 1);
}

} // namespace
} // namespace trov::test
