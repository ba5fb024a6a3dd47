// A second start on a real X server while the first instance asks a question: the question stays
// on top of the first instance's window, in the server's stacking too, and takes the user's click.

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/shell/InstanceLock.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Modal.h"
#include "tests/platform/display/X11Screen.h"
#include "tests/platform/shell/SecondInstance.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/display/X11RawClient.h"

namespace {

using namespace trov::test;

// Runs a step inside each modal loop once its window is ready.
class InLoop : public platform::ui::ModalObserver {
public:
    std::function<void(HWND window, const std::function<void(int)>& end)> step;

    bool ModalReady(platform::ui::ShownModal&, HWND window, const std::function<void(int)>& end) override
    {
        step(window, end);
        return true;
    }
    void ModalEnded(const platform::ui::ShownModal&) override {}
};

// The viewable window of the root that shows at a screen point, as the server stacks them.
Window ShownAt(::Display* x, POINT screen)
{
    int ignoredX = 0, ignoredY = 0;
    Window child = 0;
    XTranslateCoordinates(x, DefaultRootWindow(x), DefaultRootWindow(x), screen.x, screen.y, &ignoredX, &ignoredY, &child);
    return child;
}

// The whole screen as a PNG, when the test run asks for pictures (the server's 24-bit pixels are
// stored as cairo's RGB24).
void SaveScreenWhenAsked(::Display* x, const std::string& name)
{
    const std::string path = PngPathWhenAsked(name);
    XWindowAttributes root{};
    if (path.empty() || !XGetWindowAttributes(x, DefaultRootWindow(x), &root))
        return;
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, root.width, root.height, AllPlanes, ZPixmap);
    if (!image)
        return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->data),
                                                                   CAIRO_FORMAT_RGB24, root.width, root.height,
                                                                   image->bytes_per_line);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    XDestroyImage(image);
}

class SecondStartScreen : public X11Screen {
protected:
    SecondStartScreen() : X11Screen("800x600x24") {}
};

TEST_F(SecondStartScreen, TheOpenQuestionStaysOnTopAndTakesTheClickOnIt)
{
    TempFolder home, runtime;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    CWinApp app("InstanceTest");
    ProbedMainWindow main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    app.m_pMainWnd = &main;
    platform::shell::InstanceLock first("Trov-x11-open-question", runtime.Path());
    ASSERT_TRUE(first.IsFirst());
    RawClient user(server.Name());
    ASSERT_NE(user.x, nullptr);

    InLoop inLoop;
    inLoop.step = [&](HWND box, const std::function<void(int)>& end) {
        PumpUntilIdle(*display);
        EXPECT_EQ(ServeUntilExit(StartSecondInstance("Trov-x11-open-question", runtime.Path())), kReached);
        PumpUntilIdle(*display);
        XSync(user.x, False);
        SaveScreenWhenAsked(user.x, "second_start_open_question_x11.png");

        POINT no = NoButton(box);
        POINT screen = no;
        ClientToScreen(box, &screen);
        Window shown = ShownAt(user.x, screen);
        EXPECT_EQ(shown, display->XWindowOf(box)) << "the question is what shows there";
        // The user clicks what shows under the pointer.
        RECT shownRect;
        GetWindowRect(box, &shownRect);
        if (shown == display->XWindowOf(main.m_hWnd))
            GetWindowRect(main.m_hWnd, &shownRect);
        SendClick(user.x, shown, {screen.x - shownRect.left, screen.y - shownRect.top});
        PumpUntilIdle(*display);  // takes the click in
        PumpUntilIdle();          // and handles it
        end(IDCANCEL);  // unless the click answered it
    };
    platform::ui::SetModalObserver(&inLoop);
    int answer = MessageBox(main.m_hWnd, "Discard the changes and close the file?", "Trov", MB_YESNO | MB_ICONQUESTION);
    platform::ui::SetModalObserver(nullptr);
    EXPECT_EQ(answer, IDNO);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

}  // namespace
