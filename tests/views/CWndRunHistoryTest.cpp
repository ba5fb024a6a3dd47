// The run navigator in a real analysis view: bands and window rectangles, the overlay's pixels,
// dragging (edges, Tied), cursor mode and the double click.

#include "tests/views/AnalysisViewFixture.h"

#include "platform/ui/CMDIFrameWnd.h"
#include "views/CView_Time.h"
#include "views/CWndRunHistory.h"
#include "views/ViewSetProfile.h"

namespace {

using namespace trov::test;

TEST(RunHistoryGeometry, BandsAndWindowRectangles)
{
    // With a height of 101, two bands take rows 0..49 and 51..100, leaving row 50 as the gap
    // between them.
    const CRect client(0, 0, 300, 101);
    EXPECT_EQ(CWndRunHistory::BandOf(client, 0, 1), client);
    EXPECT_EQ(CWndRunHistory::BandOf(client, 0, 2), CRect(0, 0, 300, 50));
    EXPECT_EQ(CWndRunHistory::BandOf(client, 1, 2), CRect(0, 51, 300, 101));

    struct Case
    {
        uint32_t duration, start, window;
        CRect expected;
    };
    // A window maps onto the width by start and length over the duration. For example, 5000..7000
    // of 10000 over 300 px gives x 150..210. Ends past the strip are held at x 299.
    const Case cases[] = {
        {10000, 0, 2000, CRect(0, 0, 60, 101)},
        {10000, 5000, 2000, CRect(150, 0, 210, 101)},
        {10000, 9000, 2000, CRect(270, 0, 299, 101)},    // the right edge clipped
        {1000, 0, 12000, CRect(0, 0, 299, 101)},         // a window longer than the run
        {0, 0, 2000, CRect()},                           // a run of no duration has none
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWndRunHistory::WindowRect(client, client, c.duration, c.start, c.window), c.expected) << c.start;
}

class RunHistory : public AnalysisViewTest
{
protected:
    void SetUp() override
    {
        // The navigator and its client rect come from the loaded analysis view; each test re-reads
        // the rect if the layout changes.
        LoadRuns();
        m_nav = View()->GetRunHistory();
        m_nav->GetClientRect(&m_client);
    }
    // x of a run's window start in the strip.
    int Left(const CRect& window) const { return window.left; }
    // A press, one move and a release, apart in time from the last press.
    void Drag(CPoint from, CPoint to)
    {
        // Time is advanced between presses so that a drag's press does not pair with the previous
        // one into a double click, which would move the windows to the run starts.
        m_session.Advance(600);
        m_session.MouseDown(m_nav->m_hWnd, from);
        m_session.MouseMove(m_nav->m_hWnd, to, {});
        m_session.MouseUp(m_nav->m_hWnd, to);
    }

    CWndRunHistory* m_nav = nullptr;
    CRect m_client;
};

TEST_F(RunHistory, TwoBandsLeaveTheMiddleRowInTheBackground)
{
    m_doc->ShowTwoRuns(Run(1), Run(3), TRUE);
    m_session.Pump();
    m_nav->GetClientRect(&m_client);
    // With a height of 128, the middle row is 64. The first band ends on row 63, and the second
    // band's window starts on row 65.
    ASSERT_EQ(m_client.Height(), 128);
    const int middle = m_client.Height() / 2;
    const COLORREF background = Profiles().ViewColours[0].Background;
    EXPECT_EQ(PixelAt(*m_nav, CPoint(m_client.Width() - 3, middle)), background);
    EXPECT_NE(PixelAt(*m_nav, CPoint(m_client.Width() - 3, middle - 1)), background);  // the first band's edge
    EXPECT_EQ(m_nav->GetWindowRect2().top, middle + 1);
}

TEST_F(RunHistory, DraggingMovesTheWindowInsideTheStripOnly)
{
    Profiles().TimeWindow = 2000;
    m_doc->ShowOneRun(Run(3), TRUE);  // 30 s
    m_doc->SetTimeWindow(2000, TRUE);
    m_doc->SetRunWindowStart(6000, 0, TRUE);
    m_session.Pump();
    const CRect window = m_nav->GetWindowRect1();
    ASSERT_FALSE(window.IsRectEmpty());
    const int grab = window.left + 5;
    Drag(CPoint(grab, 20), CPoint(grab + 20, 20));
    // The drag distance is mapped back over the whole strip. With a 300-px strip, a window at x 60
    // dragged 20 px gives 80 × 30000 / 300 = 8000 ms.
    const int expected = (window.left + 20) * 30000 / m_client.Width();
    EXPECT_EQ(static_cast<int>(m_doc->GetRunWindowStart(0)), expected);
    // Past either edge the start stays.
    const uint32_t before = m_doc->GetRunWindowStart(0);
    // A drag whose end lies beyond the strip leaves the start where it was, rather than holding it
    // at the edge.
    Drag(CPoint(m_nav->GetWindowRect1().left + 5, 20), CPoint(-400, 20));
    EXPECT_EQ(m_doc->GetRunWindowStart(0), before);
    Drag(CPoint(m_nav->GetWindowRect1().left + 5, 20), CPoint(m_client.right + 400, 20));
    EXPECT_EQ(m_doc->GetRunWindowStart(0), before);
}

TEST_F(RunHistory, TiedDragMovesTheOtherRunAlike)
{
    Profiles().TimeWindow = 2000;
    m_doc->ShowTwoRuns(Run(1), Run(3), TRUE);
    m_doc->SetTimeWindow(2000, TRUE);
    m_doc->SetRunWindowStart(1000, 0, FALSE);
    m_doc->SetRunWindowStart(3000, 1, TRUE);
    m_doc->SetTied(TRUE, TRUE);
    m_session.Pump();
    const CRect second = m_nav->GetWindowRect2();
    const int from = second.left + 5;
    // One second of the 30 s run in pixels, plus one, so that the drag moves the window by more
    // than 800 ms.
    const int pixelsPerSecond = m_client.Width() * 1000 / 30000 + 1;
    Drag(CPoint(from, second.top + 10), CPoint(from + pixelsPerSecond, second.top + 10));
    const int moved = static_cast<int>(m_doc->GetRunWindowStart(1)) - 3000;
    EXPECT_GT(moved, 800);
    // While tied, the first run's start moves by the same number of milliseconds as the dragged
    // second run.
    EXPECT_EQ(static_cast<int>(m_doc->GetRunWindowStart(0)) - 1000, moved);

    // Untied, the first run stays.
    m_doc->SetTied(FALSE, TRUE);
    const uint32_t first = m_doc->GetRunWindowStart(0);
    const CRect again = m_nav->GetWindowRect2();
    Drag(CPoint(again.left + 5, again.top + 10), CPoint(again.left + 5 + pixelsPerSecond, again.top + 10));
    EXPECT_EQ(m_doc->GetRunWindowStart(0), first);
}

TEST_F(RunHistory, CursorModeSetsTheCursorAndNarrowsTheHand)
{
    Profiles().TimeWindow = 12000;
    m_doc->ShowOneRun(Run(3), TRUE);
    m_doc->SetTimeWindow(12000, TRUE);
    m_doc->SetRunWindowStart(0, 0, TRUE);
    // The cursor-mode button switches the strip's clicks from moving the window to placing the
    // cursor.
    m_session.Click(View()->GetDlgItem(CView_Time::IDC_CURSOR_MODE)->m_hWnd, CPoint(5, 5));
    m_session.Pump();
    const CRect window = m_nav->GetWindowRect1();
    const CPoint point(window.left + window.Width() / 4, 30);
    m_session.Click(m_nav->m_hWnd, point);
    EXPECT_NEAR(Profiles().Cursor, 0.25f, 0.01f);
    // The hand shows near the cursor line only.
    const int cursorX = window.left + 2 + static_cast<int>((window.Width() - 4) * Profiles().Cursor);
    m_session.MouseMove(m_nav->m_hWnd, CPoint(cursorX + 4, 30));
    EXPECT_EQ(platform::ui::CursorId(m_session.CurrentCursor()), reinterpret_cast<UINT_PTR>(IDC_HAND));
    m_session.MouseMove(m_nav->m_hWnd, CPoint(cursorX + 30, 30));
    EXPECT_EQ(platform::ui::CursorId(m_session.CurrentCursor()), reinterpret_cast<UINT_PTR>(IDC_ARROW));
}

TEST_F(RunHistory, DoubleClickGoesToTheRunStarts)
{
    Profiles().TimeWindow = 2000;
    m_doc->ShowTwoRuns(Run(1), Run(2), TRUE);
    m_doc->SetTimeWindow(2000, TRUE);
    m_doc->SetRunWindowStart(5000, 0, FALSE);
    m_doc->SetRunWindowStart(5000, 1, TRUE);
    m_session.DoubleClick(m_nav->m_hWnd, CPoint(3, 3));
    // Both expectations fit each run's start less 500 ms, held at 0: 300 gives 0 and 2600 gives
    // 2100.
    EXPECT_EQ(m_doc->GetRunWindowStart(0), 0u);     // starts at 300 ms
    EXPECT_EQ(m_doc->GetRunWindowStart(1), 2100u);  // starts at 2600 ms
}

} // namespace
