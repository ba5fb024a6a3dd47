#pragma once
// A drop-down combo box apart from its windows: the selection shown in the field, the
// opening and closing of the drop list with their notifications, and what the edit field of a
// CBS_DROPDOWN combo tells it.

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class ComboBoxModel {
public:
    int CurSel() const { return m_cur; }
    void SetCurSel(int index) { m_cur = index; }  // tells nobody, as documented
    bool Dropped() const { return m_dropped; }

    // CBN_DROPDOWN, before the list shows.
    void Open(ControlSink& sink);
    // The list closes: chosen says whether the user picked listSel (else the selection stays).
    void Close(bool chosen, int listSel, ControlSink& sink);
    // Keys of the closed combo: arrows, Home and End move the selection among count items.
    void Key(UINT vk, int count, ControlSink& sink);
    // A notification of the edit field (EN_*) becomes the combo's own: once the user edits the
    // text, no item is selected any more.
    void EditNotice(UINT code, ControlSink& sink);

private:
    void Notify(UINT code, ControlSink& sink);

    int m_cur = -1;
    bool m_dropped = false;
};

}  // namespace platform::ui
