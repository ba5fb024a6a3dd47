// Painting through the headless session: invalidation, paint order, erase, clipping, capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestSession.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CWnd.h"

using platform::headless::TestSession;

namespace {

std::vector<std::string> g_paints;

class Painter : public CWnd {
public:
    explicit Painter(COLORREF color = RGB(255, 0, 0)) : m_color(color) {}
    BOOL erased = FALSE;
    COLORREF m_color;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        erased = dc.m_ps.fErase;
        CString name;
        GetWindowText(name);
        g_paints.push_back(std::string(name));
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, m_color);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Painter, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class Painting : public ::testing::Test {
protected:
    Painting()
    {
        g_paints.clear();
        top.CreateEx(0, AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_WINDOW)), "top",
                     WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr);
        front.Create(nullptr, "front", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), &top, 1);
        back.Create(nullptr, "back", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(30, 30, 70, 70), &top, 2);
    }
    ~Painting() override { top.DestroyWindow(); }
    TestSession session;
    Painter top{RGB(0, 0, 255)}, front{RGB(0, 255, 0)}, back{RGB(255, 0, 0)};
};

}  // namespace

// The first child created is on top: "back", created second, lies below "front".
TEST_F(Painting, ShowingPaintsParentsBeforeChildrenAndLowerSiblingsFirst)
{
    session.Pump();
    EXPECT_EQ(g_paints, (std::vector<std::string>{"top", "back", "front"}));
    platform::ui::Image image = session.Capture(top.m_hWnd);
    ASSERT_EQ(image.width, 100);
    EXPECT_EQ(image.At(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(image.At(20, 20), RGB(0, 255, 0));
    EXPECT_EQ(image.At(45, 45), RGB(0, 255, 0));  // the front sibling covers the back one
    EXPECT_EQ(image.At(55, 55), RGB(255, 0, 0));
    EXPECT_EQ(image.At(69, 60), GetSysColor(COLOR_WINDOWFRAME));  // its border, drawn by the layer
    EXPECT_EQ(image.At(65, 5), RGB(0, 0, 255));
    session.Pump();
    EXPECT_EQ(g_paints.size(), 3u);  // painting validated everything
}

TEST_F(Painting, InvalidationCoversOverlappedChildrenAndErasesWhenAsked)
{
    session.Pump();
    g_paints.clear();
    RECT r{0, 0, 20, 20};
    top.InvalidateRect(&r, FALSE);
    session.Pump();
    // The parent paints over the part of "front" it overlaps, so "front" repaints too; "back" not.
    EXPECT_EQ(g_paints, (std::vector<std::string>{"top", "front"}));
    EXPECT_TRUE(top.erased);  // fErase: not erased by WM_ERASEBKGND

    g_paints.clear();
    top.ModifyStyle(0, WS_CLIPCHILDREN);
    top.InvalidateRect(nullptr, TRUE);
    session.Pump();
    EXPECT_EQ(g_paints, (std::vector<std::string>{"top"}));
    EXPECT_FALSE(top.erased);  // the class brush erased it
}

TEST_F(Painting, RedrawingAChildNowPaintsItAloneBeforeReturning)
{
    session.Pump();
    g_paints.clear();
    back.m_color = RGB(255, 255, 0);
    back.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(g_paints, (std::vector<std::string>{"back"}));  // no pump
    EXPECT_EQ(session.Capture(top.m_hWnd).At(55, 55), RGB(255, 255, 0));
}

TEST_F(Painting, RaisingAChildShowsWhatItsSiblingCoveredAndMovesNothingElse)
{
    session.Pump();
    g_paints.clear();
    ::SetWindowPos(back.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    session.Pump();
    EXPECT_EQ(g_paints, (std::vector<std::string>{"back"}));
    EXPECT_EQ(session.Capture(top.m_hWnd).At(45, 45), RGB(255, 0, 0));  // over "front" now

    g_paints.clear();
    ::SetWindowPos(back.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    session.Pump();
    EXPECT_TRUE(g_paints.empty()) << "lowering uncovers nothing of the lowered window";
}

TEST_F(Painting, PaintDCsClipToTheUpdateRegionAndRecordWhenAsked)
{
    session.Pump();
    platform::gdi::Recorder& recorder = session.RecordPaints(front.m_hWnd);
    front.m_color = RGB(9, 9, 9);
    RECT part{0, 0, 5, 5};
    front.InvalidateRect(&part, FALSE);
    session.Pump();
    platform::ui::Image image = session.Capture(top.m_hWnd);
    EXPECT_EQ(image.At(12, 12), RGB(9, 9, 9));
    EXPECT_EQ(image.At(16, 16), RGB(0, 255, 0));  // outside the update region: untouched
    ASSERT_EQ(recorder.Named("FillSolidRect").size(), 1u);
    EXPECT_EQ(recorder.Named("FillSolidRect")[0].state.clipBox.right, 5);
}

TEST_F(Painting, HidingAndMovingRepaintTheParentWhereTheChildWas)
{
    session.Pump();
    g_paints.clear();
    back.ShowWindow(SW_HIDE);
    session.Pump();
    EXPECT_EQ(g_paints, (std::vector<std::string>{"top", "front"}));
    EXPECT_EQ(session.Capture(top.m_hWnd).At(65, 65), RGB(0, 0, 255));

    g_paints.clear();
    front.MoveWindow(60, 0, 20, 20);
    session.Pump();
    EXPECT_EQ(g_paints, (std::vector<std::string>{"top", "front"}));
    platform::ui::Image image = session.Capture(top.m_hWnd);
    EXPECT_EQ(image.At(20, 20), RGB(0, 0, 255));
    EXPECT_EQ(image.At(70, 10), RGB(0, 255, 0));

    g_paints.clear();
    front.SendMessage(WM_SETREDRAW, FALSE);
    front.InvalidateRect(nullptr, TRUE);
    session.Pump();
    EXPECT_TRUE(g_paints.empty());
}

// A child brought above its siblings shows what they covered of it: it repaints with its children,
// as an MDI child does when it is activated over the others.
TEST_F(Painting, RaisingAChildRepaintsIt)
{
    Painter inner{RGB(255, 255, 0)};
    inner.Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, CRect(25, 25, 35, 35), &back, 3);
    session.Pump();
    EXPECT_EQ(session.Capture(top.m_hWnd).At(45, 45), RGB(0, 255, 0));

    g_paints.clear();
    back.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // HWND_TOP
    session.Pump();
    EXPECT_EQ(g_paints, (std::vector<std::string>{"back", "inner"}));
    platform::ui::Image image = session.Capture(top.m_hWnd);
    EXPECT_EQ(image.At(45, 45), RGB(255, 0, 0));
    EXPECT_EQ(image.At(60, 60), RGB(255, 255, 0));  // inner, at (25, 25) in back's client

    // Already on top: nothing to show anew.
    g_paints.clear();
    back.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    session.Pump();
    EXPECT_TRUE(g_paints.empty());
    inner.DestroyWindow();
}
