#pragma once
// Real windows on an X server: one X window per visible top-level, painted from its backing
// surface; X events become the layer's raw input; copied text goes through the CLIPBOARD selection.

#include <memory>
#include <string>

#include "platform/ui/Display.h"

namespace platform::x11 {

class X11Display : public ui::Display {
public:
    // Null when the server cannot be reached.
    static std::unique_ptr<X11Display> Open(const char* name = nullptr);
    ~X11Display() override;

    void TopLevelCreated(HWND) override {}
    void TopLevelChanged(HWND hwnd) override;
    // Above every other window of the screen; a framed one also asks the window manager.
    void TopLevelRaised(HWND hwnd) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void Present(HWND hwnd, const RECT& damage) override;
    SIZE ScreenSize() const override;
    bool Wait(uint64_t deadline) override;
    void SetClipboardText(const std::string& text) override;
    // Waits at most a second for another program's answer.
    std::string GetClipboardText() override;
    void SetCursor(HCURSOR cursor) override;
    void CaptureChanged(HWND holder) override;
    void DropTargetsChanged(HWND top) override;

    // Handles the events already queued; tests call it after drawing.
    void ProcessEvents();
    // The X window of a top-level (0 when it has none).
    unsigned long XWindowOf(HWND hwnd) const;
    void* Connection() const;
    // The X cursor our windows show (0: the server's default).
    unsigned long ShownCursor() const;
    // The window that shows an image list's drag image (0 before the first drag image).
    unsigned long DragImageWindow() const;

private:
    struct Impl;
    explicit X11Display(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::x11
