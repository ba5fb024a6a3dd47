// Invalidation and paint order follow the window tree. Painting is not built yet: these hooks
// keep the registry's calls in one place for it.

#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

void WindowShown(HWND) {}
void WindowHidden(HWND) {}
void WindowMoving(HWND, UINT) {}
void WindowMoved(HWND, UINT) {}
void WindowDisabled(HWND) {}
void WindowDestroyed(HWND) {}
void FrameChanged(HWND) {}
LRESULT DefaultPaintAndInput(WindowRecord&, UINT, WPARAM, LPARAM) { return 0; }
bool NextGeneratedMessage(MSG&, HWND, bool) { return false; }

}  // namespace platform::ui
