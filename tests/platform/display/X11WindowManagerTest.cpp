// What the window manager learns of each window, read back from the X server as it reads it, and
// the maximised state shared with a window manager: a window shown maximised is made at its normal
// placement, so that the manager's restore gives that back, and the manager's own maximise and
// restore reach IsZoomed without a request going back to it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/display/X11Display.h"
#include "platform/ui/CWnd.h"
#include "tests/platform/display/MinSizedWindow.h"
#include "tests/platform/display/X11Screen.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"
#include "tests/platform/display/X11StandInWindowManager.h"

namespace {

// The window manager functions of the Motif hints: resize, move, minimise, maximise, close.
constexpr unsigned long kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;

class WindowManagerScreen : public X11Screen {
protected:
    WindowManagerScreen() : X11Screen("640x480x24") {}
    void SetUp() override
    {
        X11Screen::SetUp();
        x = display ? static_cast<::Display*>(display->Connection()) : nullptr;
    }
    Atom AtomNamed(const char* name) const { return XInternAtom(x, name, False); }
    CRect ServerGeometry(Window window) const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(x, window, &a);
        return CRect(a.x, a.y, a.x + a.width, a.y + a.height);
    }
    // Our loop and the window manager answer each other until neither has more to say.
    void Settle(StandInWindowManager& wm)
    {
        for (int i = 0; i < 3; ++i) {
            PumpUntilIdle(*display);
            wm.Process();
        }
        PumpUntilIdle(*display);
        DispatchPending();
    }

    ::Display* x = nullptr;
};

TEST_F(WindowManagerScreen, EveryManagedWindowSaysWhoItIsAndWhatTheWindowManagerMayDoToIt)
{
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    const struct {
        const char* kind;
        DWORD style;
        unsigned long functions;  // 0: not managed, so nothing to say
        bool fixedSize;
    } cases[] = {
        {"main window", WS_OVERLAPPEDWINDOW, kMove | kClose | kResize | kMinimize | kMaximize, false},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, kMove | kClose, true},
        {"resizable dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, kMove | kClose | kResize, false},
        {"minimisable box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, kMove | kClose | kMinimize, true},
        {"popup", WS_POPUP, 0, false},
    };
    Window leader = 0;
    std::vector<Window> ours;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        MinSized wnd;
        ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", c.kind, c.style | WS_VISIBLE, 30, 40, 200, 120, nullptr, nullptr));
        PumpUntilIdle(*display);
        const Window window = display->XWindowOf(wnd.m_hWnd);
        ASSERT_NE(window, 0u);
        ours.push_back(window);

        Property wmClass = ReadProperty(x, window, XA_WM_CLASS);
        Property wmHints = ReadProperty(x, window, XA_WM_HINTS);
        Property pid = ReadProperty(x, window, AtomNamed("_NET_WM_PID"));
        Property motif = ReadProperty(x, window, AtomNamed("_MOTIF_WM_HINTS"));
        if (!c.functions) {
            EXPECT_EQ(wmClass.type, static_cast<Atom>(None)) << "an override-redirect window is no window manager's";
            EXPECT_EQ(wmHints.type, static_cast<Atom>(None));
            EXPECT_EQ(motif.type, static_cast<Atom>(None));
            wnd.DestroyWindow();
            continue;
        }
        EXPECT_EQ(std::string(wmClass.bytes.begin(), wmClass.bytes.end()), std::string("trov\0Trov\0", 10));
        EXPECT_EQ(pid.longs, (std::vector<unsigned long>{static_cast<unsigned long>(getpid())}));
        Property machine = ReadProperty(x, window, XA_WM_CLIENT_MACHINE);
        EXPECT_EQ(std::string(machine.bytes.begin(), machine.bytes.end()), host);

        // Input wanted, and the one window group of the program.
        ASSERT_EQ(wmHints.longs.size(), 9u);
        const unsigned long inputHint = 1, groupHint = 64;
        EXPECT_EQ(wmHints.longs[0] & (inputHint | groupHint), inputHint | groupHint);
        EXPECT_EQ(wmHints.longs[1], 1u);
        if (!leader)
            leader = wmHints.longs[8];
        EXPECT_EQ(wmHints.longs[8], leader);

        // What the window allows, listed, never as the "all" bit that turns the list into refusals.
        EXPECT_EQ(motif.type, AtomNamed("_MOTIF_WM_HINTS"));
        EXPECT_EQ(motif.longs, (std::vector<unsigned long>{1, c.functions, 0, 0, 0}));

        // A window without a thick frame keeps its size; a resizable one its smallest size.
        XSizeHints sizes{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(x, window, &sizes, &supplied));
        if (c.fixedSize) {
            EXPECT_EQ(sizes.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
            EXPECT_EQ(CSize(sizes.min_width, sizes.min_height), CSize(200, 120));
            EXPECT_EQ(CSize(sizes.max_width, sizes.max_height), CSize(200, 120));
        } else {
            EXPECT_EQ(sizes.flags & (PMinSize | PMaxSize), PMinSize);
            EXPECT_EQ(CSize(sizes.min_width, sizes.min_height), CSize(120, 80));
        }
        wnd.DestroyWindow();
    }
    // The leader is a window of ours that never shows, not any of the windows it leads: a box shown
    // before the main window, or one that outlives it, is still in the group.
    ASSERT_NE(leader, 0u);
    EXPECT_EQ(std::count(ours.begin(), ours.end(), leader), 0);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(x, leader, &attributes));
    EXPECT_EQ(attributes.map_state, IsUnmapped);
    Property leaderPid = ReadProperty(x, leader, AtomNamed("_NET_WM_PID"));
    EXPECT_EQ(leaderPid.longs, (std::vector<unsigned long>{static_cast<unsigned long>(getpid())}));
}

// A window manager grants a resize only within the size limits it was given: each new size of a
// window without a thick frame must reach it before the resize does.
TEST_F(WindowManagerScreen, AWindowOfFixedSizeTakesEachSizeTheProgramGivesItUnderAWindowManager)
{
    StandInWindowManager wm(server.Name(), {0, 0, 640, 480});
    ASSERT_TRUE(wm.Running());
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, "AfxWnd", "Weather", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 30, 200,
                                120, nullptr, nullptr));
    Settle(wm);
    const Window window = display->XWindowOf(dialog.m_hWnd);
    ASSERT_NE(window, 0u);
    for (CSize size : {CSize(260, 150), CSize(150, 90)}) {
        dialog.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle(wm);
        EXPECT_EQ(ServerGeometry(window).Size(), size);
        CRect r;
        dialog.GetWindowRect(&r);
        EXPECT_EQ(r.Size(), size) << "the window manager sent no other size back";
        XSizeHints sizes{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(x, window, &sizes, &supplied));
        EXPECT_EQ(CSize(sizes.max_width, sizes.max_height), size);
    }
    dialog.DestroyWindow();
}

// With no window manager the program maximises by itself and covers the screen. Under one, a
// window shown maximised is made at its normal placement with the maximised state set before it
// maps, so the manager's restore gives that placement back; the manager's maximise and restore
// reach IsZoomed whichever it tells first, the state or the geometry, and nothing is asked back.
TEST_F(WindowManagerScreen, AWindowShownMaximisedRestoresToItsNormalPlacementUnderAWindowManager)
{
    const CRect normal(60, 50, 460, 350), screen(0, 0, 640, 480), workArea(0, 20, 640, 480);
    {
        CWnd alone;
        ASSERT_TRUE(alone.CreateEx(0, "AfxWnd", "alone", WS_OVERLAPPEDWINDOW, normal.left, normal.top, normal.Width(),
                                   normal.Height(), nullptr, nullptr));
        alone.ShowWindow(SW_SHOWMAXIMIZED);
        PumpUntilIdle(*display);
        EXPECT_EQ(ServerGeometry(display->XWindowOf(alone.m_hWnd)), screen) << "no window manager";
        // Its state property is its own from then on, and stays as it was shown: no one answers
        // the request to change it.
        alone.ShowWindow(SW_RESTORE);
        PumpUntilIdle(*display);
        PumpUntilIdle(*display);
        EXPECT_FALSE(alone.IsZoomed());
        EXPECT_EQ(ServerGeometry(display->XWindowOf(alone.m_hWnd)), normal);
        alone.DestroyWindow();
    }
    const Atom vert = AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT"), horz = AtomNamed("_NET_WM_STATE_MAXIMIZED_HORZ");
    for (bool stateFirst : {true, false}) {
        SCOPED_TRACE(stateFirst ? "the manager tells the state first" : "the manager tells the geometry first");
        StandInWindowManager wm(server.Name(), workArea);
        ASSERT_TRUE(wm.Running());
        CWnd frame;
        ASSERT_TRUE(frame.CreateEx(0, "AfxWnd", "frame", WS_OVERLAPPEDWINDOW, normal.left, normal.top, normal.Width(),
                                   normal.Height(), nullptr, nullptr));
        frame.ShowWindow(SW_SHOWMAXIMIZED);
        Settle(wm);
        const Window window = display->XWindowOf(frame.m_hWnd);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(CRect(wm.MappedAt(window)), normal);
        EXPECT_EQ(wm.StatesAtMap(window), (std::vector<Atom>{vert, horz}));
        CRect r;
        frame.GetWindowRect(&r);
        EXPECT_EQ(r, workArea) << "the manager's maximised geometry";
        EXPECT_TRUE(frame.IsZoomed());

        wm.Restore(window, stateFirst);
        Settle(wm);
        EXPECT_FALSE(frame.IsZoomed());
        frame.GetWindowRect(&r);
        EXPECT_EQ(r, normal);
        CRect onScreen;
        onScreen.IntersectRect(&r, &screen);
        EXPECT_EQ(onScreen, r) << "wholly on the screen";
        EXPECT_LT(r.Width() * r.Height(), screen.Width() * screen.Height());

        wm.Maximize(window, stateFirst);
        Settle(wm);
        EXPECT_TRUE(frame.IsZoomed());
        frame.GetWindowRect(&r);
        EXPECT_EQ(r, workArea);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ASSERT_TRUE(frame.GetWindowPlacement(&placement));
        EXPECT_EQ(CRect(placement.rcNormalPosition), normal) << "kept from before the manager's maximise";
        EXPECT_EQ(wm.StateRequests(window), 0) << "what the manager did was not asked back";

        // The program's own restore and maximise ask the manager, and come to the same places.
        frame.ShowWindow(SW_RESTORE);
        Settle(wm);
        EXPECT_GT(wm.StateRequests(window), 0);
        EXPECT_FALSE(frame.IsZoomed());
        frame.GetWindowRect(&r);
        EXPECT_EQ(r, normal);
        EXPECT_EQ(ServerGeometry(window), normal);
        frame.ShowWindow(SW_MAXIMIZE);
        Settle(wm);
        EXPECT_TRUE(frame.IsZoomed());
        frame.GetWindowRect(&r);
        EXPECT_EQ(r, workArea);
        wm.Restore(window, stateFirst);
        Settle(wm);
        frame.GetWindowRect(&r);
        EXPECT_EQ(r, normal);
        frame.DestroyWindow();
    }
}

}  // namespace
