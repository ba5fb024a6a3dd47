// Alt on a real X server where another client grabs Alt+F4 and Alt with the first button, as a
// window manager does to close and move windows: on the root window, or on our own window with the
// grab moved to a window of its own while the button is down. Keys, clicks and moves are made in
// the server as a keyboard and a mouse make them, so the grabs decide who gets them: after such a
// combination the next key goes to the focus, while a lone Alt still selects the menu bar, also
// when the program took and released the pointer itself while Alt was down.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timers.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/support/KeysField.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include "tests/platform/display/X11FakeInput.h"
#include "tests/platform/display/X11RawClient.h"

namespace {

using trov::test::FakeKey;
using trov::test::FakeTap;
using trov::test::Got;

// Each menu that shows, by its first item; Escape twice through the server closes it and leaves
// the bar, as a hand would.
class MenuWatch : public platform::ui::ModalObserver {
public:
    explicit MenuWatch(::Display* keyboard) : m_keyboard(keyboard) {}
    bool ModalReady(platform::ui::ShownModal& shown, HWND, const std::function<void(int)>&) override
    {
        menus.push_back(shown.buttons.empty() ? "" : shown.buttons.front());
        FakeTap(m_keyboard, XK_Escape);
        FakeTap(m_keyboard, XK_Escape);
        XSync(m_keyboard, False);
        return false;
    }
    void ModalEnded(const platform::ui::ShownModal&) override {}

    std::vector<std::string> menus;

private:
    ::Display* m_keyboard;
};

// Should the bar stay selected with no menu open, Escape comes after a while: the case fails
// rather than waits for a key forever.
::Display* g_watchdogKeyboard = nullptr;
bool g_watchdogFired = false;
void LeaveTheBar(HWND, UINT, UINT_PTR, DWORD)
{
    g_watchdogFired = true;
    FakeTap(g_watchdogKeyboard, XK_Escape);
    XSync(g_watchdogKeyboard, False);
}

// Our side: a captioned frame with a menu bar and a field that has the focus, and a popup of ours
// that may hold the pointer, as a drop list does. The other side: a client that makes the keys and
// the clicks through XTest and takes what its grabs give it, as a window manager does.
class X11AltGrab : public X11Screen {
protected:
    struct Case {
        const char* what;
        std::function<void()> alt;
        KeySym next;
        int managerGets;  // the event of the combination that the window manager takes, 0 for none
        std::vector<std::string> menus;
        std::vector<UINT> fieldKeys;
    };

    void SetUp() override
    {
        X11Screen::SetUp();
        if (!display)
            return;
        manager = std::make_unique<RawClient>(server.Name());
        ASSERT_NE(manager->x, nullptr);
        wm = manager->x;
        x = static_cast<::Display*>(display->Connection());
        ASSERT_TRUE(frame.CreateEx(0, "AfxWnd", "Runs", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, 300,
                                   200, nullptr, nullptr));
        CMenu bar, file, edit;
        bar.CreateMenu();
        file.CreatePopupMenu();
        file.AppendMenu(MF_STRING, 1, "&Open");
        edit.CreatePopupMenu();
        edit.AppendMenu(MF_STRING, 2, "&Copy");
        bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
        bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), "&Edit");
        ASSERT_TRUE(frame.SetMenu(&bar));
        bar.Detach();  // the window's menu now: it goes with the window
        ASSERT_TRUE(field.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 100), &frame, 1));
        ASSERT_TRUE(
            popup.CreateEx(0, "AfxWnd", "", WS_POPUP | WS_VISIBLE, 260, 20, 40, 20, nullptr, nullptr));
        ::SetFocus(field.m_hWnd);
        Pump();
        watch = std::make_unique<MenuWatch>(wm);
        before = platform::ui::CurrentModalObserver();
        platform::ui::SetModalObserver(watch.get());
        g_watchdogKeyboard = wm;
    }
    void TearDown() override
    {
        if (watch)
            platform::ui::SetModalObserver(before);
        popup.DestroyWindow();
        frame.DestroyWindow();
        manager.reset();
        X11Screen::TearDown();
    }

    void Pump()
    {
        XSync(wm, False);
        PumpUntilIdle(*display);
        PumpUntilIdle();
    }
    // With no window manager, the keys go to the window under the pointer; it rests in ours,
    // away from the menus.
    void PointerHome() { XTestFakeMotionEvent(wm, -1, 240, 180, CurrentTime); }
    // Alt pressed and released with nothing between.
    void LoneAlt()
    {
        FakeKey(wm, XK_Alt_L, true);
        FakeKey(wm, XK_Alt_L, false);
    }
    // The pointer held by a window of ours and let go.
    void GrabOfOurs()
    {
        ::SetCapture(popup.m_hWnd);
        ::ReleaseCapture();
    }

    void Run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            PointerHome();
            Pump();
            Got(wm, KeyPress);  // what the window manager got before is forgotten
            watch->menus.clear();
            field.keys.clear();
            g_watchdogFired = false;
            SetTimer(frame.m_hWnd, 1, 3000, LeaveTheBar);
            c.alt();
            FakeTap(wm, c.next);
            Pump();
            KillTimer(frame.m_hWnd, 1);
            if (c.managerGets) {
                EXPECT_TRUE(Got(wm, c.managerGets)) << "the window manager's grab took the combination";
            }
            EXPECT_EQ(watch->menus, c.menus);
            EXPECT_EQ(field.keys, c.fieldKeys);
            EXPECT_FALSE(g_watchdogFired) << "the bar stayed selected";
            EXPECT_EQ(::GetFocus(), field.m_hWnd);
        }
    }

    std::unique_ptr<RawClient> manager;
    ::Display* wm = nullptr;
    ::Display* x = nullptr;
    CWnd frame;
    trov::test::KeysField field;
    CWnd popup;
    std::unique_ptr<MenuWatch> watch;
    platform::ui::ModalObserver* before = nullptr;
};

}  // namespace

TEST_F(X11AltGrab, AnAltCombinationAWindowManagerTakesOnTheRootSelectsNoMenuButALoneAltDoes)
{
    const Window root = DefaultRootWindow(wm);
    XGrabKey(wm, XKeysymToKeycode(wm, XK_F4), Mod1Mask, root, True, GrabModeAsync, GrabModeAsync);
    XGrabButton(wm, Button1, Mod1Mask, root, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                GrabModeAsync, GrabModeAsync, None, None);
    XSync(wm, False);

    auto altF4 = [&] {
        FakeKey(wm, XK_Alt_L, true);
        FakeTap(wm, XK_F4);
        FakeKey(wm, XK_Alt_L, false);
    };
    auto altDrag = [&] {
        FakeKey(wm, XK_Alt_L, true);
        XTestFakeButtonEvent(wm, Button1, True, CurrentTime);
        XTestFakeMotionEvent(wm, -1, 200, 150, CurrentTime);
        XTestFakeButtonEvent(wm, Button1, False, CurrentTime);
        FakeKey(wm, XK_Alt_L, false);
    };
    // Alt's press read, then the pointer held by a window of ours and let go before its release:
    // the notice of that grab is read only after, and is ours.
    auto altAroundOurGrab = [&] {
        FakeKey(wm, XK_Alt_L, true);
        XSync(wm, False);
        XSync(x, False);
        display->ProcessEvents();
        GrabOfOurs();
        FakeKey(wm, XK_Alt_L, false);
    };
    // A grab of ours ends before the window manager's begins: that one is not ours.
    auto altDragAfterOurGrab = [&] {
        GrabOfOurs();
        Pump();
        altDrag();
    };
    Run({
        {"Alt+F4, then Down", altF4, XK_Down, KeyPress, {}, {VK_DOWN}},
        {"Alt+F4, then a title's letter", altF4, XK_f, KeyPress, {}, {'F'}},
        {"Alt+drag, then Down", altDrag, XK_Down, ButtonPress, {}, {VK_DOWN}},
        {"Alt+drag, then a title's letter", altDrag, XK_f, ButtonPress, {}, {'F'}},
        {"a lone Alt, then Down", [&] { LoneAlt(); }, XK_Down, 0, {"&Open"}, {}},
        {"Alt around a grab of ours, after a menu of ours, then Down", altAroundOurGrab, XK_Down, 0,
         {"&Open"}, {}},
        {"a grab of ours, then Alt+drag, then Down", altDragAfterOurGrab, XK_Down, ButtonPress, {},
         {VK_DOWN}},
    });
}

// As xfwm4 moves a window (trov::test::AltDragManager): a passive grab of Alt+button 1 on our own
// window, moved to a window of the manager's own at the press; the release's Enter of mode
// NotifyUngrab is the only trace our window gets.
TEST_F(X11AltGrab, AnAltClickAWindowManagerTakesOnOurWindowSelectsNoMenu)
{
    const Window ours = display->XWindowOf(frame.m_hWnd);
    ASSERT_NE(ours, 0u);
    trov::test::AltDragManager manager(wm, ours);

    // Alt's release while the button is held, or after the button, with Alt read as held once the
    // release of the manager's grab is heard.
    auto move = [&](bool altUpFirst) {
        manager.Move(200, 150, altUpFirst);
        if (altUpFirst)
            return;
        Pump();
        EXPECT_LT(::GetAsyncKeyState(VK_MENU), 0) << "Alt, still down after the grab, reads as down";
        EXPECT_LT(::GetKeyState(VK_MENU), 0) << "Alt, still down after the grab, reads as down";
        FakeKey(wm, XK_Alt_L, false);
    };
    Run({
        {"Alt+click, then Down", [&] { move(false); }, XK_Down, 0, {}, {VK_DOWN}},
        {"Alt+click, then a title's letter", [&] { move(false); }, XK_f, 0, {}, {'F'}},
        {"Alt+click let go of Alt first, then Down", [&] { move(true); }, XK_Down, 0, {}, {VK_DOWN}},
        {"a grab of ours, then Alt+click, then Down",
         [&] {
             GrabOfOurs();
             Pump();
             move(false);
         },
         XK_Down, 0, {}, {VK_DOWN}},
        {"a lone Alt, then Down", [&] { LoneAlt(); }, XK_Down, 0, {"&Open"}, {}},
    });
}
