/*
 * Keeps a combo's selected index and its open state and turns opening, closing, arrow keys and
 * edit notices into CBN_ notifications through the sink it is handed. The window procedure calls
 * it for these events and reaches windows only through that sink.
 */
#include "platform/ui/controls/ComboBoxModel.h"

#include <algorithm>

namespace platform::ui {

void ComboBoxModel::Notify(UINT code, ControlSink& sink)
{
    Notice n;
    n.code = code;
    sink.Notify(n);
}

void ComboBoxModel::Open(ControlSink& sink)
{
    if (m_dropped)
        return;
    // CBN_DROPDOWN goes out while the combo still reads as closed.
    Notify(CBN_DROPDOWN, sink);
    m_dropped = true;
    sink.Invalidate(nullptr);
}

void ComboBoxModel::Close(bool chosen, int listSel, ControlSink& sink)
{
    if (!m_dropped)
        return;
    m_dropped = false;
    sink.Invalidate(nullptr);
    // Closing without a choice, or with nothing highlighted, keeps m_cur and sends cancel, then
    // close-up.
    if (!chosen || listSel < 0) {
        Notify(CBN_SELENDCANCEL, sink);
        Notify(CBN_CLOSEUP, sink);
        return;
    }
    bool changed = listSel != m_cur;
    m_cur = listSel;
    Notify(CBN_SELENDOK, sink);
    Notify(CBN_CLOSEUP, sink);
    // CBN_SELCHANGE follows only when the committed item differs from the one before.
    if (changed)
        Notify(CBN_SELCHANGE, sink);
}

void ComboBoxModel::Key(UINT vk, int count, ControlSink& sink)
{
    if (count == 0)
        return;
    int target;
    switch (vk) {
    case 0x26: case 0x25: target = m_cur - 1; break;  // up, left
    case 0x28: case 0x27: target = m_cur + 1; break;  // down, right
    // Home and End.
    case 0x24: target = 0; break;
    case 0x23: target = count - 1; break;
    default: return;
    }
    // Example: with no selection (-1) and five items, Up gives -2, clamped to 0, so the first item
    // is selected.
    target = std::clamp(target, 0, count - 1);
    if (target == m_cur)
        return;
    m_cur = target;
    sink.Invalidate(nullptr);
    Notify(CBN_SELCHANGE, sink);
}

void ComboBoxModel::EditNotice(UINT code, ControlSink& sink)
{
    switch (code) {
    case EN_UPDATE:
        Notify(CBN_EDITUPDATE, sink);
        break;
    case EN_CHANGE:
        // Edited text names no item, so the selection is cleared before CBN_EDITCHANGE is sent.
        m_cur = -1;
        Notify(CBN_EDITCHANGE, sink);
        break;
    case EN_SETFOCUS:
        Notify(CBN_SETFOCUS, sink);
        break;
    case EN_KILLFOCUS:
        Notify(CBN_KILLFOCUS, sink);
        break;
    default:
        break;
    }
}

}  // namespace platform::ui
