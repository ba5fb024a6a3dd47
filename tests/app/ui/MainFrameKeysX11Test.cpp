// The program's main frame on a private X server, driven by keys sent through the server with the
// modifier states the server gives (a key carries the modifiers from before it): with a run
// selected in the run manager's grid, F10 then Down, Alt alone then Down, and Alt+F open the File
// menu, and the focus stays in the grid; an Alt that is part of another combination, or whose keys
// another client took, opens nothing; with a run loaded, Ctrl+F6 brings the next tab, and the
// print preview shown by keys answers its own keys.

#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/Modal.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/app/ui/MainFrameOnX.h"

#include <algorithm>
#include <functional>
#include <map>

#include "tests/platform/display/X11FakeInput.h"

namespace {

using namespace trov::test;
using namespace std::chrono_literals;

// Each menu as it shows: its items, whether the server shows it; then the keys that close it and
// leave the bar, sent through the server as a hand would press them.
class MenuWatch : public platform::ui::ModalObserver
{
public:
    struct Menu {
        std::string firstItem;
        bool onServer = false;
    };

    using TakePicture = std::function<void(const std::string&)>;
    MenuWatch(platform::x11::X11Display& display, Window main, TakePicture picture) :
        m_display(display), m_x(static_cast<::Display*>(display.Connection())), m_main(main),
        m_picture(std::move(picture))
    {}
    bool ModalReady(platform::ui::ShownModal& shown, HWND window, const std::function<void(int)>&) override
    {
        platform::ui::PresentDamage();
        XSync(m_x, False);
        XWindowAttributes attributes{};
        const bool onServer = XGetWindowAttributes(m_x, m_display.XWindowOf(window), &attributes) &&
                              attributes.map_state == IsViewable;
        if (shown.kind != platform::ui::ModalKind::PopupMenu) {
            windows.push_back(shown.caption);
            if (!pictureName.empty())
                m_picture(pictureName);
            if (windowAnswer)
                windowAnswer(window);
            return false;
        }
        menus.push_back({shown.buttons.empty() ? "" : shown.buttons.front(), onServer});
        if (!pictureName.empty())
            m_picture(pictureName);
        const auto own = menuAnswers.find(menus.back().firstItem);
        for (KeySym key : own != menuAnswers.end() ? own->second : answer)
            SendKeySym(m_x, m_main, key, 0);
        return false;
    }
    void ModalEnded(const platform::ui::ShownModal&) override {}

    std::vector<Menu> menus;
    std::string pictureName;  // the picture taken of the next menu, when not empty
    // The keys a menu gets once it shows: by default it closes, its title stays selected, and the
    // second Escape leaves the bar.
    std::vector<KeySym> answer{XK_Escape, XK_Escape};
    // The keys of the menus whose first item is given, in place of answer.
    std::map<std::string, std::vector<KeySym>> menuAnswers;
    // The modal windows that show (not menus), by caption, and what closes them.
    std::vector<std::string> windows;
    std::function<void(HWND)> windowAnswer;

private:
    platform::x11::X11Display& m_display;
    ::Display* m_x;
    Window m_main;
    TakePicture m_picture;
};

class MainFrameKeysOnX : public MainFrameOnX
{
protected:
    void SetUp() override
    {
        MainFrameOnX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto picture = [this](const std::string& name) { Picture(name); };
        m_watch = std::make_unique<MenuWatch>(*display, MainWindow(), picture);
        platform::ui::SetModalObserver(m_watch.get());
    }
    void TearDown() override
    {
        platform::ui::SetModalObserver(nullptr);
        MainFrameOnX::TearDown();
    }
    Window MainWindow() const { return display->XWindowOf(m_frame->m_hWnd); }
    CXSuperGridCtrlProveRun* Grid() const { return theApp.m_pViewFormPrincipale->GetRunGrid(); }
    // A point of a window as a point of the main window, where the server takes clicks.
    POINT InMainWindow(CWnd& wnd, CPoint pt) const
    {
        wnd.ClientToScreen(&pt);
        CRect frame;
        ::GetWindowRect(m_frame->m_hWnd, &frame);
        return {pt.x - frame.left, pt.y - frame.top};
    }
    // Alt pressed and released through the server, a letter between when given: the press comes
    // without Alt in its state, the rest with it.
    void SendAlt(KeySym letter = NoSymbol)
    {
        SendKeyEvent(m_x, MainWindow(), XK_Alt_L, KeyPress, 0);
        if (letter != NoSymbol) {
            SendKeyEvent(m_x, MainWindow(), letter, KeyPress, Mod1Mask);
            SendKeyEvent(m_x, MainWindow(), letter, KeyRelease, Mod1Mask);
        }
        SendKeyEvent(m_x, MainWindow(), XK_Alt_L, KeyRelease, Mod1Mask);
        XSync(m_x, False);
    }
    // A key pressed and released through the server with the modifiers held before it.
    void SendKeyHeld(KeySym key, unsigned int held)
    {
        SendKeyEvent(m_x, MainWindow(), key, KeyPress, held);
        SendKeyEvent(m_x, MainWindow(), key, KeyRelease, held);
    }
    void ClickFirstRun()
    {
        trov::test::SendClick(m_x, MainWindow(), InMainWindow(*Grid(), CPoint(60, 26)));
        PumpFor(300ms);
    }
    CString ActiveTab() const
    {
        CString title;
        if (CMDIChildWnd* active = m_frame->MDIGetActive())
            active->GetWindowText(title);
        return title;
    }

    std::unique_ptr<MenuWatch> m_watch;
};

TEST_F(MainFrameKeysOnX, F10AndAltOpenTheFileMenuFromTheGridAndCtrlF6BringsTheNextTab)
{
    ClickFirstRun();
    ASSERT_EQ(Grid()->GetNextItem(-1, LVNI_SELECTED), 0);
    ASSERT_EQ(::GetFocus(), Grid()->m_hWnd);

    const struct {
        const char* what;
        std::function<void()> keys;
        const char* picture;
    } cases[] = {
        {"F10, then Down",
         [&] {
             SendKey(m_x, MainWindow(), "F10");
             SendKey(m_x, MainWindow(), "Down");
         },
         "menu_x11_f10_file.png"},
        {"Alt alone, then Down",
         [&] {
             SendAlt();
             SendKey(m_x, MainWindow(), "Down");
         },
         ""},
        {"Alt+F", [&] { SendAlt(XK_f); }, "menu_x11_alt_f_file.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_watch->menus.clear();
        m_watch->pictureName = c.picture;
        c.keys();
        PumpFor(500ms);
        ASSERT_EQ(m_watch->menus.size(), 1u) << "the File menu did not open";
        EXPECT_EQ(m_watch->menus[0].firstItem, "Print");
        EXPECT_TRUE(m_watch->menus[0].onServer);
        EXPECT_EQ(::GetFocus(), Grid()->m_hWnd) << "the focus stays in the grid";
    }
    // The keys after go to the grid again: Down selects the second run.
    SendKey(m_x, MainWindow(), "Down");
    PumpFor(300ms);
    EXPECT_EQ(Grid()->GetNextItem(-1, LVNI_SELECTED), 1);

    // The run loaded with Insert: its report and its analysis view come in tabs of their own.
    SendKey(m_x, MainWindow(), "Insert");
    PumpFor(1500ms);
    ASSERT_EQ(ActiveTab(), "Time View");
    SendKey(m_x, MainWindow(), "F6", {"Control"});
    PumpFor(500ms);
    EXPECT_EQ(ActiveTab(), "Test loaded");
    EXPECT_TRUE(::IsChild(m_frame->MDIGetActive()->m_hWnd, ::GetFocus())) << "the focus is in the tab";
    Picture("tabs_x11_ctrl_f6.png");
}

// The About box opened by keys through the server (Alt+F, Left, A) and closed each way it has:
// Escape, a click on OK, the window manager's close. Each time the main window is active again
// with the focus in the grid, so Down moves its selection and Alt+F opens the File menu.
TEST_F(MainFrameKeysOnX, AfterTheAboutBoxClosesTheKeysReachTheGridAgain)
{
    ClickFirstRun();
    ASSERT_EQ(Grid()->GetItemCount(), 2);
    ASSERT_EQ(::GetFocus(), Grid()->m_hWnd);
    const Atom protocols = XInternAtom(m_x, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(m_x, "WM_DELETE_WINDOW", False);
    const struct {
        const char* what;
        std::function<void(HWND)> close;
    } cases[] = {
        {"Escape", [&](HWND) { SendKeySym(m_x, MainWindow(), XK_Escape, 0); }},
        {"a click on OK",
         [&](HWND box) {
             CRect ok, frame;
             ::GetWindowRect(::GetDlgItem(box, IDOK), &ok);
             ::GetWindowRect(box, &frame);
             trov::test::SendClick(m_x, display->XWindowOf(box), {ok.CenterPoint().x - frame.left, ok.CenterPoint().y - frame.top});
         }},
        {"the window manager's close",
         [&](HWND box) {
             XEvent e{};
             e.xclient.type = ClientMessage;
             e.xclient.window = display->XWindowOf(box);
             e.xclient.message_type = protocols;
             e.xclient.format = 32;
             e.xclient.data.l[0] = static_cast<long>(deleteWindow);
             e.xclient.data.l[1] = CurrentTime;
             XSendEvent(m_x, e.xclient.window, False, NoEventMask, &e);
             XSync(m_x, False);
         }},
    };
    int selected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_watch->windows.clear();
        m_watch->menuAnswers = {{"Print", {XK_Left}}, {"KV-770 Manual  F1", {XK_a}}};
        m_watch->windowAnswer = c.close;
        SendAlt(XK_f);
        PumpFor(1000ms);
        m_watch->menuAnswers.clear();
        m_watch->windowAnswer = nullptr;
        ASSERT_EQ(m_watch->windows.size(), 1u) << "the About box did not show";
        EXPECT_EQ(::GetActiveWindow(), m_frame->m_hWnd);
        EXPECT_EQ(::GetFocus(), Grid()->m_hWnd);

        SendKeyHeld(selected == 0 ? XK_Down : XK_Up, 0);
        PumpFor(300ms);
        selected = 1 - selected;
        EXPECT_EQ(Grid()->GetNextItem(-1, LVNI_SELECTED), selected) << "the key did not reach the grid";
        m_watch->menus.clear();
        SendAlt(XK_f);
        PumpFor(500ms);
        ASSERT_EQ(m_watch->menus.size(), 1u) << "Alt+F opened no menu";
        EXPECT_EQ(m_watch->menus[0].firstItem, "Print");
    }
}

// An Alt tapped while Ctrl or Shift is held (a chord, a keyboard layout switch), or one whose
// keyboard or pointer another client took between its press and its release (a window manager's
// Alt+F4, Alt+Tab, Alt+drag, its Alt+click on our own window), selects no menu: the Down or Up
// after it moves the grid's selection. A lone Alt after them still opens the File menu.
TEST_F(MainFrameKeysOnX, AnAltOfAnotherCombinationOpensNoMenuAndTheArrowsMoveTheGrid)
{
    ClickFirstRun();
    ASSERT_EQ(Grid()->GetNextItem(-1, LVNI_SELECTED), 0);
    ASSERT_EQ(::GetFocus(), Grid()->m_hWnd);
    // With no window manager the keyboard follows the pointer: it rests over the grid.
    POINT overGrid{0, 0};
    ::ClientToScreen(Grid()->m_hWnd, &overGrid);
    PointerTo({overGrid.x + 60, overGrid.y + 60});
    RawClient other(server.Name());
    ASSERT_NE(other.x, nullptr);
    const Window root = DefaultRootWindow(other.x);
    const auto chord = [&](KeySym modifier, unsigned int mask, bool modifierLetGoFirst) {
        SendKeyEvent(m_x, MainWindow(), modifier, KeyPress, 0);
        SendKeyEvent(m_x, MainWindow(), XK_Alt_L, KeyPress, mask);
        if (modifierLetGoFirst) {
            SendKeyEvent(m_x, MainWindow(), modifier, KeyRelease, mask | Mod1Mask);
            SendKeyEvent(m_x, MainWindow(), XK_Alt_L, KeyRelease, Mod1Mask);
        } else {
            SendKeyEvent(m_x, MainWindow(), XK_Alt_L, KeyRelease, mask | Mod1Mask);
            SendKeyEvent(m_x, MainWindow(), modifier, KeyRelease, mask);
        }
    };
    // Another client holds the keyboard or the pointer for a moment while Alt is down.
    const auto takenByAnother = [&](const std::function<void()>& take, const std::function<void()>& giveBack) {
        SendKeyEvent(m_x, MainWindow(), XK_Alt_L, KeyPress, 0);
        XSync(m_x, False);
        take();
        XSync(other.x, False);
        giveBack();
        XSync(other.x, False);
        SendKeyEvent(m_x, MainWindow(), XK_Alt_L, KeyRelease, Mod1Mask);
    };
    const auto keyboardTaken = [&] {
        takenByAnother([&] { XGrabKeyboard(other.x, root, False, GrabModeAsync, GrabModeAsync, CurrentTime); },
                       [&] { XUngrabKeyboard(other.x, CurrentTime); });
    };
    const auto pointerTaken = [&] {
        takenByAnother(
            [&] {
                XGrabPointer(other.x, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync,
                             None, None, CurrentTime);
            },
            [&] { XUngrabPointer(other.x, CurrentTime); });
    };
    // A window manager that moves windows by Alt+drag with a grab on our own window, as xfwm4 does;
    // the pointer ends over the grid again.
    AltDragManager mover(other.x, MainWindow());
    const auto altClick = [&](bool altUpFirst) {
        mover.Move(overGrid.x + 80, overGrid.y + 80, altUpFirst);
        if (!altUpFirst)
            FakeKey(other.x, XK_Alt_L, false);
        XSync(other.x, False);
    };
    const struct {
        const char* what;
        std::function<void()> alt;
    } cases[] = {
        {"Ctrl held, Alt tapped", [&] { chord(XK_Control_L, ControlMask, false); }},
        {"Ctrl+Alt, Ctrl let go first", [&] { chord(XK_Control_L, ControlMask, true); }},
        {"Shift held, Alt tapped", [&] { chord(XK_Shift_L, ShiftMask, false); }},
        {"Alt while another client holds the keyboard (Alt+F4, Alt+Tab)", keyboardTaken},
        {"Alt while another client holds the pointer (Alt+drag)", pointerTaken},
        {"Alt+click that the window manager takes on our window", [&] { altClick(false); }},
        {"the same, Alt let go before the button", [&] { altClick(true); }},
    };
    // The home's two runs: Down goes to the second, Up back to the first.
    ASSERT_EQ(Grid()->GetItemCount(), 2);
    int selected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_watch->menus.clear();
        c.alt();
        SendKeyHeld(selected == 0 ? XK_Down : XK_Up, 0);
        XSync(m_x, False);
        PumpFor(500ms);
        EXPECT_TRUE(m_watch->menus.empty()) << "a menu opened";
        selected = 1 - selected;
        EXPECT_EQ(Grid()->GetNextItem(-1, LVNI_SELECTED), selected) << "the key did not reach the grid";
        EXPECT_EQ(::GetFocus(), Grid()->m_hWnd);
    }
    m_watch->menus.clear();
    SendAlt();
    SendKeyHeld(XK_Down, 0);
    PumpFor(500ms);
    ASSERT_EQ(m_watch->menus.size(), 1u) << "a lone Alt after them opens no menu";
    EXPECT_EQ(m_watch->menus[0].firstItem, "Print");
    EXPECT_EQ(Grid()->GetNextItem(-1, LVNI_SELECTED), selected);
}

// In the loaded test's report and its analysis view, File > Print preview by keys shows the
// preview with the focus; Page Down, Page Up, Alt with a button's letter and Escape come through the
// server to it, and Escape gives the view back with the focus and unlocks the tabs.
TEST_F(MainFrameKeysOnX, ThePrintPreviewShownByKeysAnswersItsKeysAndEscapeLeavesIt)
{
    ClickFirstRun();
    SendKey(m_x, MainWindow(), "Insert");
    PumpFor(1500ms);
    ASSERT_EQ(ActiveTab(), "Time View");
    COXTabWorkspace* tabs = m_frame->GetTabClient()->GetTabCtrl();
    for (const char* tab : {"Time View", "Test loaded"}) {
        SCOPED_TRACE(tab);
        for (int i = 0; i < 3 && ActiveTab() != tab; ++i) {
            SendKey(m_x, MainWindow(), "F6", {"Control"});
            PumpFor(500ms);
        }
        ASSERT_EQ(ActiveTab(), tab);
        CMDIChildWnd* child = m_frame->MDIGetActive();
        CView* view = child->GetActiveView();
        const HWND focus = ::GetFocus();
        ASSERT_TRUE(::IsChild(child->m_hWnd, focus));

        m_watch->answer = {XK_Down, XK_Return};  // File opens on Print; Print preview is next
        SendAlt(XK_f);
        PumpFor(1000ms);
        m_watch->answer = {XK_Escape, XK_Escape};
        auto* preview = dynamic_cast<CPreviewView*>(child->GetActiveView());
        ASSERT_NE(preview, nullptr) << "no preview";
        EXPECT_EQ(::GetFocus(), preview->m_hWnd) << "the preview has the focus";
        EXPECT_TRUE(tabs->IsTabChangeLocked());
        Picture(std::string("preview_x11_") + (std::string(tab) == "Time View" ? "time_view" : "test_loaded") + ".png");

        if (std::string(tab) == "Test loaded") {
            ASSERT_EQ(preview->PageCount(), 2) << "the report of the two runs: the page keys have pages to turn";
        }
        const int last = preview->PageCount() - 1;
        SendKeyHeld(XK_Next, 0);
        PumpFor(300ms);
        EXPECT_EQ(preview->CurrentPage(), std::min(1, last)) << "Page Down";
        SendKeyHeld(XK_Prior, 0);
        PumpFor(300ms);
        EXPECT_EQ(preview->CurrentPage(), 0) << "Page Up";
        SendAlt(XK_n);
        PumpFor(300ms);
        EXPECT_EQ(preview->CurrentPage(), std::min(1, last)) << "Alt+N";
        m_watch->menus.clear();
        SendAlt(XK_v);
        PumpFor(300ms);
        EXPECT_EQ(preview->CurrentPage(), 0) << "Alt+V";
        EXPECT_TRUE(m_watch->menus.empty()) << "Alt+V opened the View menu";

        SendKeyHeld(XK_Escape, 0);
        PumpFor(500ms);
        EXPECT_EQ(child->GetActiveView(), view);
        EXPECT_TRUE(view->IsWindowVisible());
        EXPECT_EQ(::GetFocus(), focus) << "the view has the focus back";
        EXPECT_FALSE(tabs->IsTabChangeLocked());
    }
}

}  // namespace
