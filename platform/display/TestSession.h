#pragma once
// One per test: a fresh window registry, the headless display and a fake clock. The test drives
// the loop with Pump and Advance and reads what windows drew. At its end the session fails the
// test by itself when windows are left or script expectations are unmet (through the test
// program's TrovReportTestFailure, when it has one).

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/ModalScript.h"
#include "platform/gdi/Recorder.h"
#include "platform/ui/DropTargets.h"
#include "platform/ui/Input.h"
#include "platform/ui/Painting.h"

namespace platform::headless {

class TestSession {
public:
    TestSession();
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    // Handles messages until no posted message, paint or due timer is left; then idles once.
    void Pump();
    // Moves the clock to each due timer in turn, pumping after each step, then to now + ms.
    void Advance(uint32_t ms);

    // Input takes the display's path (hit testing, capture, focus act as in use); each call pumps.
    // Points are in hwnd's client coordinates.
    using Button = ui::MouseButton;
    void MouseMove(HWND hwnd, POINT client, ui::Modifiers mods = {});
    void MouseDown(HWND hwnd, POINT client, Button button = Button::Left, ui::Modifiers mods = {});
    void MouseUp(HWND hwnd, POINT client, Button button = Button::Left);
    void Click(HWND hwnd, POINT client);
    void DoubleClick(HWND hwnd, POINT client);
    void Wheel(HWND hwnd, POINT client, int notches);
    void Key(UINT vk, ui::Modifiers mods = {});
    // Keys typed ahead, faster than the program answers: all are queued, then one pump takes them,
    // so a question that one key brings up gets the keys after it.
    void Keys(std::initializer_list<UINT> vks);
    void Type(std::string_view utf8);
    // Clicks a dialog's item as a user would (a button clicks itself), then pumps.
    void ClickItem(HWND dialog, int id);
    // A drag from another program over our windows: the pointer passes the screen points in turn,
    // pumping after each, then drops at the last one or leaves. Answers each point's effect and
    // the drop's (DROPEFFECT_NONE when cancelled or refused).
    struct ExternalDragResult {
        std::vector<DROPEFFECT> overEffects;
        DROPEFFECT dropEffect = DROPEFFECT_NONE;
    };
    ExternalDragResult ExternalDrag(const std::vector<POINT>& screen, bool drop, ui::DragOffer offer = {});
    // WM_ACTIVATEAPP to every top-level.
    void ActivateApp(bool active);
    HCURSOR CurrentCursor() const { return GetCursor(); }

    // Answers to modal loops, and what every loop showed.
    ModalScript& Script() { return m_script; }
    const std::vector<ui::ShownModal>& Shown() const { return m_script.Shown(); }

    core::FakeClock& Clock() { return m_clock; }
    HeadlessDisplay& Display() { return m_display; }
    gdi::Recorder& RecordPaints(HWND hwnd) { return ui::RecordPaints(hwnd); }
    // What the user sees of a top-level: its pixels with the drag image, if any, over them.
    ui::Image Capture(HWND top) const;
    bool SavePng(HWND top, const char* path) const;
    // Windows still alive; a test that leaves some has not cleaned up after itself.
    std::vector<HWND> RemainingWindows() const;

private:
    void Dispatch(MSG& msg);

    core::FakeClock m_clock;
    HeadlessDisplay m_display;
    ModalScript m_script;
};

}  // namespace platform::headless
