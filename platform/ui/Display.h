#pragma once
// Where top-level windows reach the screen. The base methods do nothing, so windows can be
// created and sent messages before any display exists; the headless and X11 displays override.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/WindowMessages.h"

namespace platform::ui {

class Display {
public:
    virtual ~Display() = default;
    virtual void TopLevelCreated(HWND) {}
    virtual void TopLevelChanged(HWND) {}  // shown, hidden, moved, sized, retitled
    virtual void TopLevelRaised(HWND) {}   // put above the other top-levels
    virtual void TopLevelDestroyed(HWND) {}
    virtual void Present(HWND, const RECT& /*damage*/) {}
    virtual void SetCursor(HCURSOR) {}
    // The window that holds the pointer now (capture or a tracking menu; null: none). While a
    // popup holds it, presses outside our windows must still reach us.
    virtual void CaptureChanged(HWND /*holder*/) {}
    // A window of top registered or revoked a drop target (HasDropTarget tells which it has now).
    virtual void DropTargetsChanged(HWND /*top*/) {}
    virtual SIZE ScreenSize() const { return {1920, 1080}; }
    // Waits for an event or until the monotonic clock reaches deadline (ms); false when nothing came.
    virtual bool Wait(uint64_t /*deadline*/) { return false; }
    // Copied text. Kept in the process here, so copy and paste work before and without a display;
    // the X11 display shares it with other programs. Empty when there is nothing to paste.
    virtual void SetClipboardText(const std::string& text) { m_clipboard = text; }
    virtual std::string GetClipboardText() { return m_clipboard; }

private:
    std::string m_clipboard;
};

// The display's own stacking of the top-levels it shows, top first, when something outside the
// program restacked them (a window manager, the user): the registry takes that order for them, so
// the pointer's input goes to the window seen under it. Top-levels not listed keep their places.
void MatchTopLevelOrder(const std::vector<HWND>& topFirst);

// The display's window manager maximised or restored a top-level (the user, through its frame):
// IsZoomed follows and the window hears its new state (WM_SIZE); the normal placement is kept for
// the program's own restore. Its geometry is the display's to tell, before or after.
void TopLevelMaximizedByDisplay(HWND hwnd, bool maximized);

// The display in use; a do-nothing one until a display is installed.
Display& CurrentDisplay();
// Installs a display (null: the do-nothing one); the caller keeps ownership.
void SetDisplay(Display* display);

}  // namespace platform::ui
