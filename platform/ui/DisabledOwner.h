#pragma once
// The owner of a modal box or dialog: disabled while it runs, then given back as the user left
// it, enabled and active, with the keyboard on the control that had it.

#include "platform/ui/WindowApi.h"

namespace platform::ui {

class DisabledOwner {
public:
    // Disables owner unless it is already disabled (then it is left alone throughout).
    explicit DisabledOwner(HWND owner);
    ~DisabledOwner() { GiveBack(); }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

    // Enables and activates the owner again and returns the focus to its control that had it,
    // when that control still exists, shows and is enabled. Once; the destructor calls it too.
    void GiveBack();

private:
    HWND m_owner = nullptr;
    HWND m_focus = nullptr;
    bool m_disabled = false;
};

}  // namespace platform::ui
