#pragma once
// The windows a pointer leaves in the tests of windows that watch it: a top-level holding a panel
// on its left, with the window under test inside the panel, and another window on its right.

#include "platform/ui/CWnd.h"

struct LeavingLayout {
    CWnd top, panel, other;

    // The window under test lies at (10, 10) - (110, 60) of the panel.
    void Create(CWnd& window)
    {
        top.CreateEx(0, AfxRegisterWndClass(0), "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        panel.Create(AfxRegisterWndClass(0), "panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 200), &top, 1);
        window.Create(AfxRegisterWndClass(0), "window", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &panel, 2);
        other.Create(AfxRegisterWndClass(0), "other", WS_CHILD | WS_VISIBLE, CRect(150, 0, 300, 200), &top, 3);
    }
};
