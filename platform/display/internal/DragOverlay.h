#pragma once
// Where the drag image of an image list shows: on an overlay above the windows, never in their
// pixels. Both displays place it the same way; headless composes it into captures.

#include "platform/ui/Painting.h"

namespace platform::display {

// The screen position of the drag image's top-left corner; false when no drag image shows.
bool DragImageOnScreen(POINT& at);
// Blends the drag image over a capture of top (a copy: the window's own pixels stay untouched).
void ComposeDragImage(HWND top, ui::Image& image);

}  // namespace platform::display
