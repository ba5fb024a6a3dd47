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

void DisabledOwner::GiveBack()
{
    if (!m_disabled)
        return;
    m_disabled = false;
    if (!IsWindow(m_owner))
        return;
    EnableWindow(m_owner, TRUE);
    SetActiveWindow(m_owner);
    if (m_focus && IsWindow(m_focus) && (m_focus == m_owner || IsChild(m_owner, m_focus)) &&
        IsWindowVisible(m_focus) && IsWindowEnabled(m_focus))
        SetFocus(m_focus);
}

}  // namespace platform::ui
