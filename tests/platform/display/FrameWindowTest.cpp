// Top-level windows: their size limits and their maximised place.

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/TestSession.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ResourceTable.h"

namespace {

// Limits as a main frame sets them: a smallest and largest tracking size and its own maximised place.
class Limited : public CWnd {
public:
    std::vector<UINT> sizeTypes;

protected:
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi)
    {
        mmi->ptMinTrackSize = {650, 480};
        mmi->ptMaxTrackSize = {1000, 800};
        mmi->ptMaxSize = {1200, 900};
        mmi->ptMaxPosition = {10, 20};
    }
    afx_msg void OnSize(UINT type, int, int) { sizeTypes.push_back(type); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Limited, CWnd)
ON_WM_GETMINMAXINFO()
ON_WM_SIZE()
END_MESSAGE_MAP()

constexpr int IDD_SIZED = 0x6300;

class LimitedDialog : public CDialog {
public:
    LimitedDialog()
    {
        using namespace platform::ui;
        static const DialogResource dialogs[] = {{IDD_SIZED, DS_SETFONT | WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 0, 0,
                                                  200, 150, "Sized", 0, 8, "MS Shell Dlg", nullptr, 0}};
        static const ResourceBundle bundle{"frame window test", dialogs, 1, nullptr, 0, nullptr, 0, nullptr, 0,
                                           nullptr, 0, nullptr, 0};
        ResourceTable::Register(bundle);
    }

protected:
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi) { mmi->ptMinTrackSize = {300, 200}; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LimitedDialog, CDialog)
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CSize SizeOf(const CWnd& wnd)
{
    CRect r;
    wnd.GetWindowRect(&r);
    return r.Size();
}

}  // namespace

TEST(FrameWindow, AResizableTopLevelKeepsWithinItsTrackingSizes)
{
    platform::headless::TestSession session;
    Limited frame, popup;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    EXPECT_EQ(SizeOf(frame), CSize(650, 480)) << "created below the smallest size";
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP | WS_BORDER, 0, 0, 300, 200, nullptr, nullptr));

    struct Case {
        int cx, cy;
        CSize expected;
    };
    const Case cases[] = {
        {300, 200, {650, 480}},    // below the smallest
        {700, 500, {700, 500}},    // within
        {1500, 600, {1000, 600}},  // wider than the largest
        {640, 900, {650, 800}},    // both limits at once
    };
    for (const Case& c : cases) {
        // The program's own sizing, and the display's (a user resize comes through SetWindowPos).
        frame.MoveWindow(0, 0, c.cx, c.cy);
        EXPECT_EQ(SizeOf(frame), c.expected) << c.cx << " x " << c.cy << " by MoveWindow";
        frame.MoveWindow(0, 0, 800, 600);
        ::SetWindowPos(frame.m_hWnd, nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(SizeOf(frame), c.expected) << c.cx << " x " << c.cy << " by SetWindowPos";
    }
    // A window the user cannot resize is sized as asked.
    popup.MoveWindow(0, 0, 300, 200);
    EXPECT_EQ(SizeOf(popup), CSize(300, 200));
    // A resizable dialog: the dialog procedure leaves the limits to the default processing too.
    LimitedDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SIZED));
    dialog.MoveWindow(0, 0, 100, 50);
    EXPECT_EQ(SizeOf(dialog), CSize(300, 200));

    frame.DestroyWindow();
    popup.DestroyWindow();
    dialog.DestroyWindow();
}

TEST(FrameWindow, MaximisingTakesTheMaximisedPlaceAndRestoringGivesTheOldOneBack)
{
    platform::headless::TestSession session;
    Limited frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPEDWINDOW, 50, 60, 700, 500, nullptr, nullptr));
    frame.sizeTypes.clear();

    frame.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(frame.IsWindowVisible());
    EXPECT_TRUE(frame.GetStyle() & WS_MAXIMIZE);
    CRect r;
    frame.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(10, 20, 1210, 920)) << "ptMaxSize, even beyond the largest tracking size";
    EXPECT_EQ(frame.sizeTypes, std::vector<UINT>{SIZE_MAXIMIZED});

    frame.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(frame.GetStyle() & WS_MAXIMIZE);
    frame.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(50, 60, 750, 560));
    EXPECT_EQ(frame.sizeTypes.back(), SIZE_RESTORED);

    // Created maximised: the given rectangle is where restoring goes.
    Limited born;
    ASSERT_TRUE(born.CreateEx(0, AfxRegisterWndClass(0), "born", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 30, 40, 700, 500,
                              nullptr, nullptr));
    born.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(10, 20, 1210, 920));
    born.ShowWindow(SW_SHOWNORMAL);
    born.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(30, 40, 730, 540));

    frame.DestroyWindow();
    born.DestroyWindow();
}

TEST(FrameWindow, APlacementReadBackPutsTheWindowWhereItWas)
{
    platform::headless::TestSession session;
    Limited frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPEDWINDOW, 50, 60, 700, 500, nullptr, nullptr));
    frame.ShowWindow(SW_SHOWMAXIMIZED);
    WINDOWPLACEMENT saved{};
    ASSERT_TRUE(frame.GetWindowPlacement(&saved));
    EXPECT_EQ(saved.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(CRect(saved.rcNormalPosition), CRect(50, 60, 750, 560)) << "the normal place, not the maximised one";

    // A later session: the frame is made elsewhere and given the saved placement.
    Limited again;
    ASSERT_TRUE(again.CreateEx(0, AfxRegisterWndClass(0), "again", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr));
    ASSERT_TRUE(again.SetWindowPlacement(&saved));
    EXPECT_TRUE(again.IsZoomed());
    EXPECT_TRUE(again.IsWindowVisible());
    again.ShowWindow(SW_RESTORE);
    CRect r;
    again.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(50, 60, 750, 560));

    // A normal placement moves a window that is not maximised; minimised shows it normal.
    WINDOWPLACEMENT normal = saved;
    normal.showCmd = SW_SHOWMINIMIZED;
    normal.rcNormalPosition = RECT{100, 110, 900, 710};
    ASSERT_TRUE(again.SetWindowPlacement(&normal));
    EXPECT_FALSE(again.IsZoomed());
    EXPECT_FALSE(again.IsIconic());
    again.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(100, 110, 900, 710));

    frame.DestroyWindow();
    again.DestroyWindow();
}
