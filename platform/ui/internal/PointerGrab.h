#pragma once
// Who holds the pointer: the capture window, else the innermost popup menu being tracked. The
// display is told whenever the holder changes, so that it can keep the pointer to our windows
// while a popup is open (a click elsewhere must reach us to close it).

#include "platform/ui/WindowApi.h"

namespace platform::ui {

// Marks a popup menu level as tracking for as long as it lives (Menus.cpp).
class MenuTracking {
public:
    explicit MenuTracking(HWND popup);
    ~MenuTracking();
    MenuTracking(const MenuTracking&) = delete;
    MenuTracking& operator=(const MenuTracking&) = delete;

private:
    HWND m_popup;
};

// Where a button press that lands on no window of ours goes when nothing has capture: the owner
// of the menu being tracked, whose loop closes the menu on a press outside it; null otherwise.
HWND OutsidePressTarget();
// Tells the display the holder when it changed (Input.cpp calls it when capture moves).
void PointerHolderChanged();

}  // namespace platform::ui
