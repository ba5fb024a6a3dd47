// The program's main frame on a private X server, started in this process, with the real pointer
// moved on the server: the Run Manager toolbar's button the pointer rests on is raised and shows
// its tip, and both go when the pointer leaves the main window for the desktop or for another
// program's window, but not when the tip comes to lie under the pointer.

#include "platform/ui/CToolBar.h"
#include "tests/app/ui/MainFrameOnX.h"

namespace {

using namespace trov::test;
using namespace std::chrono_literals;

class ToolbarPointerOnX : public MainFrameOnX
{
protected:
    CToolBar& RunManagerBar() const { return m_frame->m_wndRunManagerBar; }
    // The Import button on the screen.
    CRect ImportButton() const
    {
        CRect r;
        RunManagerBar().GetItemRect(RunManagerBar().CommandToIndex(ID_TEST_IMPORT), &r);
        RunManagerBar().ClientToScreen(&r);
        return r;
    }
    // The framework's tip, shown by the program and on the server.
    bool TipShown() const { return ShownOnServer(platform::ui::FrameworkToolTip()); }
    // Whether the server shows the button raised: light on its top edge, shadow on its bottom
    // edge, both read near its left end, where a tip under the pointer at its middle leaves it seen.
    bool Raised() const
    {
        const CRect r = ImportButton();
        XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), r.left, r.top, r.Width(), r.Height(), AllPlanes, ZPixmap);
        const bool raised = (XGetPixel(image, 4, 0) & 0xFFFFFF) == XPixelOf(::GetSysColor(COLOR_BTNHIGHLIGHT)) &&
                            (XGetPixel(image, 4, r.Height() - 1) & 0xFFFFFF) == XPixelOf(::GetSysColor(COLOR_BTNSHADOW));
        XDestroyImage(image);
        return raised;
    }
};

TEST_F(ToolbarPointerOnX, TipAndRaisedButtonGoWhenThePointerLeavesTheMainWindow)
{
    RawClient other(server.Name());
    ASSERT_NE(other.x, nullptr);
    // Another program's window over the main frame's lower right, where no window of ours is on top.
    Window cover = XCreateSimpleWindow(other.x, DefaultRootWindow(other.x), 500, 400, 200, 150, 0, 0, 0x2060A0);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(other.x, cover, CWOverrideRedirect, &attributes);
    XMapRaised(other.x, cover);
    XSync(other.x, False);

    struct Case {
        const char* name;
        POINT to;
    } cases[] = {
        {"desktop", {900, 700}},
        {"other_program", {600, 475}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect button = ImportButton();
        PointerTo(button.CenterPoint());
        ASSERT_TRUE(WaitFor([&] { PumpFor(50ms); return TipShown(); }, 3s)) << "no tip on the button";
        EXPECT_TRUE(Raised());
        Picture(std::string("toolbar_x11_resting_then_") + c.name + ".png");

        // The tip comes to lie under the pointer: the pointer is still over the program.
        HWND tip = platform::ui::FrameworkToolTip();
        ::SetWindowPos(tip, HWND_TOP, button.CenterPoint().x - 4, button.CenterPoint().y - 4, 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE);
        PumpFor(600ms);
        EXPECT_TRUE(TipShown()) << "the tip went when it came under the pointer";
        EXPECT_TRUE(Raised());
        Picture(std::string("toolbar_x11_tip_under_pointer_then_") + c.name + ".png");

        PointerTo(c.to);
        PumpFor(1000ms);  // nothing comes back late either
        EXPECT_FALSE(TipShown());
        EXPECT_FALSE(Raised());
        Picture(std::string("toolbar_x11_left_for_") + c.name + ".png");
    }
}

}  // namespace
