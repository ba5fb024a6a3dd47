#include "platform/display/TestSession.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Timers.h"
#include "platform/ui/internal/WindowRecord.h"

namespace platform::headless {

namespace {
// A handler that never validates would repaint for ever: a test stops instead of hanging.
constexpr int kMaxMessagesPerPump = 100000;
}  // namespace

TestSession::TestSession()
{
    ui::ResetWindowRegistry();
    ui::SetDisplay(&m_display);
}

TestSession::~TestSession()
{
    for (HWND hwnd : RemainingWindows())
        DestroyWindow(hwnd);
    ui::SetDisplay(nullptr);
    ui::ResetWindowRegistry();
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    gdi::DeleteTemporaryObjects();
}

std::vector<HWND> TestSession::RemainingWindows() const
{
    std::vector<HWND> tops;
    for (HWND hwnd : ui::Registry().topLevels)
        tops.push_back(hwnd);
    return tops;
}

void TestSession::Dispatch(MSG& msg)
{
    CWinApp* app = AfxGetApp();
    if (app && app->PreTranslateMessage(&msg))
        return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

void TestSession::Pump()
{
    MSG msg;
    for (int i = 0; i < kMaxMessagesPerPump && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            continue;  // the program's loop is not running: nothing to end
        Dispatch(msg);
    }
    if (CWinApp* app = AfxGetApp()) {
        for (LONG count = 0; app->OnIdle(count); ++count) {
        }
    } else {
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        gdi::DeleteTemporaryObjects();
    }
    ui::PresentDamage();
}

void TestSession::Advance(uint32_t ms)
{
    uint64_t target = core::MonotonicMilliseconds() + ms;
    uint64_t due;
    while (ui::NextTimerDue(due) && due <= target) {
        uint64_t now = core::MonotonicMilliseconds();
        if (due > now)
            m_clock.Advance(due - now);
        Pump();
    }
    uint64_t now = core::MonotonicMilliseconds();
    if (target > now)
        m_clock.Advance(target - now);
    Pump();
}

}  // namespace platform::headless
