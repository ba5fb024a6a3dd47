/*
 * Sets up one headless test: it installs its display and modal script and a fresh window registry.
 * It turns test actions into queued input followed by a pump of the message loop, and steps timers
 * on the fake clock. At its end it reports leftover windows and unmet expectations before tearing
 * the globals down. Every input method queues first and pumps once, so whatever a call sets off
 * has run by the time it returns.
 */
#include "platform/display/TestSession.h"

#include <cctype>
#include <cstdio>
#include <string>

#include <cairo.h>

#include "platform/display/internal/DragOverlay.h"
#include "platform/gdi/ImageList.h"
#include "platform/ui/Dialogs.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Timers.h"
#include "platform/ui/internal/WindowRecord.h"

// Defined by test programs (tests/support/gtest), which turn a session's failures into test failures.
extern "C" __attribute__((weak)) void TrovReportTestFailure(const char* failure);

namespace platform::headless {

namespace {
// A handler that never validates would repaint for ever: a test stops instead of hanging.
constexpr int kMaxMessagesPerPump = 100000;

void ReportFailure(const std::string& failure)
{
    // A weak symbol left undefined is null, so programs without the hook get their failures on
    // stderr.
    if (TrovReportTestFailure)
        TrovReportTestFailure(failure.c_str());
    else
        std::fprintf(stderr, "test session: %s\n", failure.c_str());
}
}  // namespace

void TestSession::ClickItem(HWND dialog, int id)
{
    ui::ClickDialogItem(dialog, id);
    Pump();
}

TestSession::TestSession()
{
    ui::ResetWindowRegistry();
    ui::SetDisplay(&m_display);
    ui::SetModalObserver(&m_script);
}

TestSession::~TestSession()
{
    // Failures and the leftover count are taken before any window is destroyed, so the report
    // counts what the test left behind.
    std::vector<std::string> failures = m_script.Failures();
    std::vector<HWND> left = RemainingWindows();
    if (!left.empty())
        failures.push_back(std::to_string(left.size()) + " window(s) left at the end of the test");
    for (const std::string& failure : failures)
        ReportFailure(failure);
    for (HWND hwnd : left)
        DestroyWindow(hwnd);
    ImageList_EndDrag();  // a drag image left over must not show in the next test
    // The observer and display are unset before the registry is reset and temporary objects are
    // deleted, the reverse of the constructor's order.
    ui::SetModalObserver(nullptr);
    ui::SetDisplay(nullptr);
    ui::ResetWindowRegistry();
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    gdi::DeleteTemporaryObjects();
}

std::vector<HWND> TestSession::RemainingWindows() const
{
    std::vector<HWND> tops;
    // This is a copy, so callers may destroy windows while walking it.
    for (HWND hwnd : ui::Registry().topLevels)
        tops.push_back(hwnd);
    return tops;
}

ui::Image TestSession::Capture(HWND top) const
{
    ui::Image image = ui::CaptureWindow(top);
    display::ComposeDragImage(top, image);
    return image;
}

bool TestSession::SavePng(HWND top, const char* path) const
{
    POINT unused;
    // Without a drag image on screen, the window's own saver does the work; otherwise the composed
    // capture is written.
    if (!display::DragImageOnScreen(unused))
        return ui::SaveWindowPng(top, path);
    ui::Image image = Capture(top);
    if (image.pixels.empty() || !path)
        return false;
    // RGB24 rows are exactly four bytes a pixel, as the capture's are.
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                             CAIRO_FORMAT_RGB24, image.width, image.height,
                                                             image.width * 4);
    bool saved = cairo_surface_write_to_png(s, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return saved;
}

void TestSession::Dispatch(MSG& msg)
{
    CWinApp* app = AfxGetApp();
    // A message that the application's PreTranslateMessage consumes is neither translated nor
    // dispatched.
    if (app && app->PreTranslateMessage(&msg))
        return;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

void TestSession::Pump()
{
    MSG msg;
    // At most kMaxMessagesPerPump messages are handled per pump, so a handler that keeps posting
    // or repainting ends the pump rather than hanging the test run.
    for (int i = 0; i < kMaxMessagesPerPump && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            continue;  // the program's loop is not running: nothing to end
        Dispatch(msg);
    }
    if (CWinApp* app = AfxGetApp()) {
        // OnIdle runs with counts 0, 1, 2 and onward for as long as it asks for more.
        for (LONG count = 0; app->OnIdle(count); ++count) {
        }
    } else {
        // With no application object, the temporary maps and GDI objects are freed here instead.
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        gdi::DeleteTemporaryObjects();
    }
    // Damage is presented last, after the idle work, once per pump.
    ui::PresentDamage();
}

void TestSession::Advance(uint32_t ms)
{
    // Example: Advance(100) with a timer due in 30 ms and every 50 ms after that stops the clock
    // at 30, then at 80, pumping each time, then moves it to 100 for a last pump. A timer that is
    // already due pumps without moving the clock.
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

namespace {
POINT ToScreen(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    return client;
}
}  // namespace

void TestSession::MouseMove(HWND hwnd, POINT client, ui::Modifiers mods)
{
    ui::QueueMouseMove(ToScreen(hwnd, client), mods);
    Pump();
}

void TestSession::MouseDown(HWND hwnd, POINT client, Button button, ui::Modifiers mods)
{
    POINT screen = ToScreen(hwnd, client);
    // The pointer is moved to the point before the press; MouseUp releases at its point with no
    // move.
    ui::QueueMouseMove(screen, mods);
    ui::QueueMouseButton(screen, button, true, mods);
    Pump();
}

void TestSession::MouseUp(HWND hwnd, POINT client, Button button)
{
    ui::QueueMouseButton(ToScreen(hwnd, client), button, false);
    Pump();
}

void TestSession::Click(HWND hwnd, POINT client)
{
    POINT screen = ToScreen(hwnd, client);
    ui::QueueMouseMove(screen);
    ui::QueueMouseButton(screen, Button::Left, true);
    ui::QueueMouseButton(screen, Button::Left, false);
    Pump();
}

void TestSession::DoubleClick(HWND hwnd, POINT client)
{
    Click(hwnd, client);
    Click(hwnd, client);
}

void TestSession::Wheel(HWND hwnd, POINT client, int notches)
{
    ui::QueueWheel(ToScreen(hwnd, client), notches);
    Pump();
}

void TestSession::Key(UINT vk, ui::Modifiers mods)
{
    ui::QueueKey(vk, true, {}, mods);
    ui::QueueKey(vk, false, {}, mods);
    Pump();
}

void TestSession::Keys(std::initializer_list<UINT> vks)
{
    for (UINT vk : vks) {
        ui::QueueKey(vk, true, {}, {});
        ui::QueueKey(vk, false, {}, {});
    }
    Pump();
}

void TestSession::Type(std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte: é as 0xC3 0xA9 gives 2. A sequence cut short at the
        // end yields only the bytes that remain.
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::string character(utf8.substr(i, length));
        // Letters and digits have their own virtual keys; other characters come as text only.
        UINT vk = c < 0x80 && std::isalnum(c) ? static_cast<UINT>(std::toupper(c)) : 0;
        // Only the press carries the text; the release carries none.
        ui::QueueKey(vk, true, character);
        ui::QueueKey(vk, false);
        i += length;
    }
    Pump();
}

TestSession::ExternalDragResult TestSession::ExternalDrag(const std::vector<POINT>& screen, bool drop,
                                                         ui::DragOffer offer)
{
    ExternalDragResult result;
    for (POINT p : screen) {
        result.overEffects.push_back(ui::DragOver(p, offer));
        Pump();
    }
    // With no points, or with drop false, the drag leaves and dropEffect stays DROPEFFECT_NONE.
    if (drop && !screen.empty())
        result.dropEffect = ui::Drop(screen.back(), offer);
    else
        ui::DragLeave();
    Pump();
    return result;
}

void TestSession::ActivateApp(bool active)
{
    // The message is sent directly to each top-level, then one pump handles whatever the handlers
    // posted.
    for (HWND hwnd : RemainingWindows())
        SendMessage(hwnd, WM_ACTIVATEAPP, active, 0);
    Pump();
}

}  // namespace platform::headless
