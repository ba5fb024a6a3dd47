// The histogram graph as a window: its tooltip, the cursor overlay over the cached picture, the
// menu, a printed page and the picture itself.

#include "platform/gdi/Recorder.h"
#include "platform/ui/Painting.h"
#include "runfile/CDRKMisura.h"
#include "tests/support/TempFolder.h"
#include "tests/views/GraphPassSupport.h"
#include "tests/views/TimeGraphFixture.h"
#include "views/CWndHistoGraph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace trov::test {
namespace {

class CWndHistoGraphWindowTest : public TimeGraphFixture
{
protected:
    CWndHistoGraphWindowTest()
    {
        // Ten bins over Temp's 0..100 scale, so each bin spans 10 units; the comment at the end of
        // the constructor relies on this for one second per bin.
        m_profile->NBeans[0] = 10;
        m_profile->HistoType[0] = 0;
        m_profile->Placement[0] = 0;
        // RPM is hidden so that Temp is the only channel the histogram plots, and its cursor
        // record is record 0.
        Show("RPM", 0, 20000).shown = 0;
        Show("Temp", 0, 100).fmt = "%.0f";
        ShowFirstRun();
        m_doc.SetTimeWindow(10000, FALSE);  // 2..12 s: one second of Temp in each bin
    }
    ~CWndHistoGraphWindowTest() override
    {
        // The window is destroyed before the object is deleted, because the frame is its parent
        // and would otherwise still refer to it.
        if (m_histo != nullptr) {
            m_histo->DestroyWindow();
            delete m_histo;
        }
    }

    // The frame is 40 px wider and 60 px taller than the histogram, leaving room for its caption.
    // The pump lets the first paint run, which fills the cursor records and plot rect that the
    // tests read.
    void CreateHistoWindow(int w = 800, int h = 400)
    {
        m_frame.CreateEx(0, "AfxWnd", "Histogram", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 50, 50, w + 40, h + 60,
                         nullptr, nullptr);
        m_histo = new CWndHistoGraph(0, m_profile, &m_doc);
        m_histo->Create(nullptr, "", 0, CRect(0, 0, w, h), &m_frame, 1785);
        m_histo->LoadSettings();
        m_session.Pump();
    }

    std::vector<RecordedOp> Repaint()
    {
        // The recorder is cleared so that the returned ops come from this paint alone.
        // Invalidate(FALSE) skips the erase, so only the cached picture plus the overlay are
        // recorded.
        platform::gdi::Recorder& paints = m_session.RecordPaints(m_histo->GetSafeHwnd());
        paints.Clear();
        m_histo->Invalidate(FALSE);
        m_session.Pump();
        return paints.Ops();
    }

    std::string TipText()
    {
        // The tool is looked up by the frame's handle and the histogram's handle as its id.
        // TTM_GETTEXT copies the current text into this zeroed buffer.
        char buffer[80] = {};
        TOOLINFO info{};
        info.cbSize = sizeof info;
        info.hwnd = m_frame.GetSafeHwnd();
        info.uId = reinterpret_cast<UINT_PTR>(m_histo->GetSafeHwnd());
        info.lpszText = buffer;
        m_histo->GetToolTip().SendMessage(TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&info));
        return buffer;
    }

    std::string TipAt(POINT pt)
    {
        m_session.MouseMove(m_histo->GetSafeHwnd(), pt);
        return TipText();
    }

    // The overlay's box texts of a paint.
    static std::vector<std::string> Overlay(const std::vector<RecordedOp>& ops)
    {
        std::vector<std::string> texts;
        for (const RecordedOp& op : Named(ops, "DrawText"))
            texts.push_back(op.text);
        return texts;
    }

    CWndHistoGraph* m_histo = nullptr;
};

TEST_F(CWndHistoGraphWindowTest, TheTooltipShowsTheBarUnderTheMouse)
{
    CreateHistoWindow();
    EXPECT_EQ(m_histo->GetToolTip().GetToolCount(), 1);
    // Before any mouse move, the tool still has its initial text.
    EXPECT_EQ(TipText(), "ToolTip");
    const CWndHistoGraph::ProCursore& record = m_histo->GetCursorRecords()[0];
    // Index 3 is the 20..30 bar, so bar indices run one ahead of the bin's lower bound divided by
    // 10.
    const CRect bar = record.bars[3].rect;  // Temp 20..30: one second
    EXPECT_EQ(TipAt(bar.CenterPoint()), "1.000 [s]");
    // At the plot's right edge at this bar's height, no bar lies under the mouse, and the text is
    // empty.
    EXPECT_EQ(TipAt(CPoint(m_histo->GetPlotRect().right - 3, bar.CenterPoint().y)), "");

    // Type 1 reports a share of the window instead of seconds: 1 s of the 10 s window is 10.0 %.
    m_profile->HistoType[0] = 1;
    m_histo->LoadSettings();
    m_session.Pump();
    EXPECT_EQ(TipAt(m_histo->GetCursorRecords()[0].bars[3].rect.CenterPoint()), "10.0 [%]");
}

TEST_F(CWndHistoGraphWindowTest, TheOverlayNamesTheCursorsBinAndOutlinesItsBar)
{
    m_doc.SetCursorPosition(0.5f, FALSE);  // 7 s: Temp 70
    CreateHistoWindow();
    const std::vector<RecordedOp> ops = Repaint();
    const CWndHistoGraph::ProCursore& record = m_histo->GetCursorRecords()[0];
    // The overlay's single text joins the channel name, the cursor's value, the bin's range and
    // that bin's time.
    const std::string expected = "Temp " + record.pCursorChannel->GetCursorText().str() + " (70 to 80 1.000 [s] )";
    EXPECT_EQ(Overlay(ops), std::vector<std::string>{expected});
    const CRect chosen = record.bars[8].rect;
    // The chosen bar is outlined with a 3-wide pen; one of its LineTo calls ends at the bar's top
    // right corner.
    EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [&](const RecordedOp& op) {
        return op.name == "LineTo" && op.state.penWidth == 3 && op.args == std::vector<LONG>{chosen.right, chosen.top};
    }));
}

TEST_F(CWndHistoGraphWindowTest, APrintedPageLeavesTheOverlayAndTooltipOnTheScreensBars)
{
    m_doc.SetCursorPosition(0.5f, FALSE);
    CreateHistoWindow();
    const std::vector<RecordedOp> before = Repaint();
    // The point is taken before printing so that the tooltip can be checked against the screen's
    // geometry afterwards.
    const CPoint onBar = m_histo->GetCursorRecords()[0].bars[3].rect.CenterPoint();

    TempFolder folder;
    const std::vector<GreyPage> pages = PrintedPage(*m_histo, folder.Path(), "Histogram.pdf");
    ASSERT_EQ(pages.size(), 1u);
    const GreyPage& grey = pages[0];
    // Millimetres are turned into page pixels at 50 per inch: 25.4 mm gives 50 px and 8 mm gives
    // 15 px.
    const auto px = [&](double mm) { return static_cast<int>(mm / 25.4 * 50); };
    EXPECT_GT(grey.Mean(px(2), px(2), px(8), px(8)), 250.0);  // the margin stays white
    // The bars fill part of the plot in the channel's colour: dark enough to see in grey.
    int dark = 0;
    // The area spans 250 mm across and 168 mm down, which places the plot on a landscape page. It
    // counts pixels darker than 200.
    for (int y = px(12); y < px(180); ++y)
        for (int x = px(25); x < px(275); ++x)
            dark += grey.At(x, y) < 200 ? 1 : 0;
    EXPECT_GT(dark, 500);

    // After printing, the repaint must give the same overlay text at the same place, so the page
    // pass did not replace the screen's bar rects.
    const std::vector<RecordedOp> after = Repaint();
    EXPECT_EQ(Overlay(after), Overlay(before));
    EXPECT_EQ(Named(after, "DrawText")[0].args, Named(before, "DrawText")[0].args);
    EXPECT_EQ(TipAt(onBar), "1.000 [s]");
}

TEST_F(CWndHistoGraphWindowTest, ARightClickInThePlotOpensTheMenu)
{
    CreateHistoWindow();
    const HWND hwnd = m_histo->GetSafeHwnd();
    const CRect plot = m_histo->GetPlotRect();
    // Three pixels below the plot is still inside the window but outside the plot. A right-click
    // there shows no menu.
    const CPoint below(plot.CenterPoint().x, plot.bottom + 3);
    m_session.MouseDown(hwnd, below, platform::headless::TestSession::Button::Right);
    m_session.MouseUp(hwnd, below, platform::headless::TestSession::Button::Right);
    EXPECT_TRUE(m_session.Shown().empty());

    // The script answers the next popup menu with this command id so that the test does not block
    // on it.
    m_session.Script().ExpectPopupMenu().Answer(32783);
    m_session.MouseDown(hwnd, plot.CenterPoint(), platform::headless::TestSession::Button::Right);
    m_session.MouseUp(hwnd, plot.CenterPoint(), platform::headless::TestSession::Button::Right);
    ASSERT_EQ(m_session.Shown().size(), 1u);
    EXPECT_EQ(m_session.Shown()[0].buttons,
              (std::vector<std::string>{"Modify test channels", "&Print", "Overlapped graphs", "Mixed graphs",
                                        "Tiled graphs", "Plot settings", "Color Settings"}));
}

TEST_F(CWndHistoGraphWindowTest, ASplitBarShowsEachBandsShareInItsColour)
{
    // RPM becomes the plotted channel and Temp the colour channel, split into 10 bands.
    m_profile->FindStoredMeas(0, "Temp")->shown = 0;
    m_profile->FindStoredMeas(0, "RPM")->shown = 1;
    m_profile->SetMeasure3D(0, "Temp");
    m_profile->b3D[0] = 1;
    m_profile->NBands3D[0] = 10;
    m_profile->ViewColours[0].Cursor = 0xFFFFFF;  // no outline over the segments' pixels
    m_doc.SetCursorPosition(0.5f, FALSE);
    CreateHistoWindow(900, 420);
    // The picture is saved only when the variable is set, so that it can be inspected.
    if (const char* out = std::getenv("TROV_PNG_DIR"))
        m_session.SavePng(m_frame.GetSafeHwnd(), (std::string(out) + "/Histogram.png").c_str());

    // The histogram's client origin is moved to screen coordinates and then made relative to the
    // frame's top left, which is where the captured image starts.
    POINT origin{0, 0};
    m_histo->ClientToScreen(&origin);
    CRect frame;
    m_frame.GetWindowRect(&frame);
    const platform::ui::Image picture = m_session.Capture(m_frame.GetSafeHwnd());
    // RPM 2000..4000 (row 2) was read while Temp was 20 and then 30: two halves, bands 2 and 3.
    const CRect bar = m_histo->GetCursorRecords()[0].bars[2].rect;
    const int y = bar.CenterPoint().y + origin.y - frame.top;
    const int x = bar.left + origin.x - frame.left;
    const CStoredMeas& temp = m_profile->Measure3D1[0];
    // A quarter and three quarters of the way across the bar fall in its first and second halves.
    EXPECT_EQ(picture.At(x + bar.Width() / 4, y), temp.Bands[2].GetColor());
    EXPECT_EQ(picture.At(x + 3 * bar.Width() / 4, y), temp.Bands[3].GetColor());
}

} // namespace
} // namespace trov::test
