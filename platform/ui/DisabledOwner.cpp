#include "platform/ui/DisabledOwner.h"

#include "platform/ui/Input.h"

namespace platform::ui {

DisabledOwner::DisabledOwner(HWND owner) : m_owner(owner)
{
    if (!owner || !IsWindowEnabled(owner))
        return;
    // Noted before disabling, which takes the focus away from the owner's controls.
    HWND focus = GetFocus();
    if (focus && (focus == owner || IsChild(owner, focus)))
        m_focus = focus;
    EnableWindow(owner, FALSE);
    m_disabled = true;
}

void DisabledOwner::GiveBack(HWND modal)
{
    // Read before the window hides: a window that hid while active (a dialog's EndDialog hides
    // it) left no window active, and that too is the modal window's activation.
    HWND active = GetActiveWindow();
    const bool modalWasActive = !active || (modal && active == modal);
    if (modal && IsWindowVisible(modal))
        SetWindowPos(modal, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_disabled)
        return;
    m_disabled = false;
    if (!IsWindow(m_owner))
        return;
    EnableWindow(m_owner, TRUE);
    if (!modalWasActive)
        return;  // the user went on in another window: it keeps the keyboard
    SetActiveWindow(m_owner);
    if (m_focus && IsWindow(m_focus) && (m_focus == m_owner || IsChild(m_owner, m_focus)) &&
        IsWindowVisible(m_focus) && IsWindowEnabled(m_focus))
        SetFocus(m_focus);
}

}  // namespace platform::ui
