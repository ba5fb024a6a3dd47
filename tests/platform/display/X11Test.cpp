// A real window on Xvfb: it draws a known picture, the X server's copy is read back and checked.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/display/X11Display.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CToolBar.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWnd.h"

// Xlib's macros (None, Bool, ...) come last, after every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

class XServer {
public:
    XServer()
    {
        for (int n = 90 + getpid() % 50; n < 200 && !m_pid; ++n) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            struct stat st;
            if (stat(socket.c_str(), &st) == 0 || access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0)
                continue;
            m_name = ":" + std::to_string(n);
            pid_t pid = fork();
            if (pid == 0) {
                execlp("Xvfb", "Xvfb", m_name.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            m_pid = pid;
            for (int i = 0; i < 100 && stat(socket.c_str(), &st) != 0; ++i)
                usleep(50000);
        }
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const char* Name() const { return m_name.c_str(); }

private:
    pid_t m_pid = 0;
    std::string m_name;
};

class KnownPicture : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(0, 0, r.right / 2, r.bottom, RGB(255, 0, 0));
        dc.FillSolidRect(r.right / 2, 0, r.right - r.right / 2, r.bottom, RGB(0, 0, 255));
        dc.MoveTo(0, 10);
        dc.LineTo(r.right, 10);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KnownPicture, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class GreenView : public CView {
    DECLARE_DYNCREATE(GreenView)
public:
    void OnDraw(CDC* dc) override
    {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(&r, RGB(0, 160, 0));
    }
};
IMPLEMENT_DYNCREATE(GreenView, CView)

class AppFrame : public CFrameWnd {
public:
    std::vector<BOOL> activations;

protected:
    afx_msg void OnActivateApp(BOOL active, DWORD) { activations.push_back(active); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(AppFrame, CFrameWnd)
ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

unsigned long XPixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

void PumpUntilIdle()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    platform::ui::PresentDamage();
}

}  // namespace

TEST(X11Display, AWindowShowsWhatItPainted)
{
    XServer server;
    auto display = platform::x11::X11Display::Open(server.Name());
    if (!display)
        GTEST_SKIP() << "no X server could be started";
    platform::ui::ResetWindowRegistry();
    platform::ui::SetDisplay(display.get());
    {
        KnownPicture wnd;
        ASSERT_TRUE(wnd.CreateEx(0, "AfxWnd", "known", WS_POPUP | WS_VISIBLE, 20, 30, 100, 60, nullptr, nullptr));
        PumpUntilIdle();
        auto* x = static_cast<::Display*>(display->Connection());
        XSync(x, False);
        display->ProcessEvents();  // the first Expose answers from the backing surface
        XSync(x, False);
        Window window = display->XWindowOf(wnd.m_hWnd);
        ASSERT_NE(window, 0u);
        XImage* image = XGetImage(x, window, 0, 0, 100, 60, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(XGetPixel(image, 10, 40), 0xFF0000u);
        EXPECT_EQ(XGetPixel(image, 90, 40), 0x0000FFu);
        EXPECT_EQ(XGetPixel(image, 50, 10), 0x000000u);
        XDestroyImage(image);
        wnd.DestroyWindow();
        EXPECT_EQ(display->XWindowOf(wnd.m_hWnd), 0u);
    }
    platform::ui::SetDisplay(nullptr);
    platform::ui::ResetWindowRegistry();
}

TEST(X11Display, AFrameWithItsToolbarAndViewShowsForReal)
{
    XServer server;
    auto display = platform::x11::X11Display::Open(server.Name());
    if (!display)
        GTEST_SKIP() << "no X server could be started";
    platform::ui::ResetWindowRegistry();
    platform::ui::SetDisplay(display.get());
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(GreenView);
        auto* frame = new AppFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "frame", WS_POPUP, CRect(10, 10, 250, 170), nullptr, nullptr, 0, &context));
        CToolBar bar;
        ASSERT_TRUE(bar.CreateEx(frame));
        static const UINT ids[] = {ID_APP_ABOUT};
        bar.SetButtons(ids, 1);
        bar.SetButtonText(0, "About");
        frame->RecalcLayout();
        frame->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        auto* x = static_cast<::Display*>(display->Connection());
        XSync(x, False);
        display->ProcessEvents();
        XSync(x, False);
        Window window = display->XWindowOf(frame->m_hWnd);
        ASSERT_NE(window, 0u);
        CRect barRect;
        bar.GetWindowRect(&barRect);
        frame->ScreenToClient(&barRect);
        XImage* image = XGetImage(x, window, 0, 0, 240, 160, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        EXPECT_GT(barRect.Height(), 20);
        EXPECT_EQ(XGetPixel(image, 200, barRect.top + 4), XPixelOf(GetSysColor(COLOR_BTNFACE)));  // the bar
        EXPECT_EQ(XGetPixel(image, 120, 120), XPixelOf(RGB(0, 160, 0)));                          // the view
        XDestroyImage(image);

        // The display's focus coming to our window, then going to the root: the application is
        // activated once and deactivated once.
        XSetInputFocus(x, window, RevertToNone, CurrentTime);
        XSync(x, False);
        display->ProcessEvents();
        XSetInputFocus(x, PointerRoot, RevertToNone, CurrentTime);
        XSync(x, False);
        display->ProcessEvents();
        EXPECT_EQ(frame->activations, (std::vector<BOOL>{TRUE, FALSE}));
        frame->DestroyWindow();
    }
    platform::ui::SetDisplay(nullptr);
    platform::ui::ResetWindowRegistry();
}
