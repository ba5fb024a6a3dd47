#pragma once
// The owner of a modal box or dialog: disabled while it runs; at its end enabled again and, when
// the modal window was the active one, active again with the keyboard on the control that had it.
// Every modal run of the layer and of the program ends through it.

#include "platform/ui/WindowApi.h"

namespace platform::ui {

class DisabledOwner {
public:
    // Disables owner unless it is already disabled (then it is left alone throughout).
    explicit DisabledOwner(HWND owner);
    // A run left early (an exception) ends as one whose window is gone.
    ~DisabledOwner() { GiveBack(nullptr); }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

    // The end of the run of the modal window: hides it, enables the owner again and, when the
    // modal window was the active one, activates the owner and returns the focus to its control
    // that had it, when that control still exists, shows and is enabled. Once.
    void GiveBack(HWND modal);

private:
    HWND m_owner = nullptr;
    HWND m_focus = nullptr;
    bool m_disabled = false;
};

}  // namespace platform::ui
