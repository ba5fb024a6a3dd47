#pragma once
// The drag image of an image list on X: a small override-redirect window above everything that
// follows the drag. With an ARGB visual the cell's transparency shows as it is; without one a
// shape mask cuts the window to the cell's opaque pixels. The pointer passes through it.

#include <X11/Xlib.h>

#include "platform/gdi/ImageList.h"

namespace platform::x11 {

class X11DragImage {
public:
    explicit X11DragImage(::Display* display) : m_display(display) {}
    ~X11DragImage();
    X11DragImage(const X11DragImage&) = delete;
    X11DragImage& operator=(const X11DragImage&) = delete;

    // Shows, moves or hides the window as the drag image now is.
    void Update();
    // Repaints after an exposure of the overlay; false when the event is not for it.
    bool HandleExpose(const XEvent& e);
    // The overlay window (0 before any drag image showed).
    Window OverlayWindow() const { return m_window; }

private:
    void Create(int width, int height);
    void Paint();

    ::Display* m_display;
    Window m_window = 0;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    Colormap m_colormap = 0;
    bool m_argb = false;
    int m_width = 0, m_height = 0;
    bool m_mapped = false;
    HIMAGELIST m_drag = nullptr;  // the drag whose cell the window shows
};

}  // namespace platform::x11
