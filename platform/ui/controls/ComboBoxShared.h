#pragma once
// What a combo box and its drop list tell each other.

#include "platform/ui/controls/ListBoxModel.h"

namespace platform::ui {

// From the drop list to its combo: the list closes; wParam TRUE when an item was chosen. In the
// framework's private message range.
constexpr UINT kDropListClosed = 0x037E;

// The items of a drop list (the combo keeps them there).
ListBoxModel* DropListModel(HWND list);

}  // namespace platform::ui
