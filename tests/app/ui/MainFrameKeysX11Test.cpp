// The program's main frame on a private X server, driven by keys sent through the server with the
// modifier states the server gives (a key carries the modifiers from before it): with a run
// selected in the run manager's grid, F10 then Down, Alt alone then Down, and Alt+F open the File
// menu, and the focus stays in the grid; with a run loaded, Ctrl+F6 brings the next tab.

#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/Modal.h"
#include "testdb/ui/CViewFormPrincipale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/app/ui/MainFrameOnX.h"

#include <functional>

#include <X11/keysym.h>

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
        menus.push_back({shown.buttons.empty() ? "" : shown.buttons.front(), onServer});
        if (!pictureName.empty())
            m_picture(pictureName);
        SendKeySym(m_x, m_main, XK_Escape, 0);  // the menu closes, its title stays selected
        SendKeySym(m_x, m_main, XK_Escape, 0);  // the bar is left
        return false;
    }
    void ModalEnded(const platform::ui::ShownModal&) override {}

    std::vector<Menu> menus;
    std::string pictureName;  // the picture taken of the next menu, when not empty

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
    // The first run clicked in the grid.
    trov::test::SendClick(m_x, MainWindow(), InMainWindow(*Grid(), CPoint(60, 26)));
    PumpFor(300ms);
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

}  // namespace
