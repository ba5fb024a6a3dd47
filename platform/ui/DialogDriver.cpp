/*
 * Acts on a showing dialog the way a user would: each call changes an item and then, where a
 * user's action would, sends the dialog the WM_COMMAND notification it would get.
 */
#include "platform/ui/DialogDriver.h"

#include <strings.h>

#include "platform/ui/Modal.h"
#include "platform/ui/controls/ControlDefs.h"

namespace platform::ui {

std::string DialogDriver::Text(int id) const
{
    // A missing item reads as empty text; the buffer has room for the terminator and is then cut
    // to the copied count.
    HWND item = Item(id);
    int length = GetWindowTextLength(item);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowText(item, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
    return text;
}

void DialogDriver::Select(int id, int index) const
{
    HWND item = Item(id);
    char name[32] = {};
    GetClassName(item, name, sizeof name);
    // The class name, compared case-insensitively, picks between the combo and list box forms of
    // the selection message and of the notification.
    bool combo = strcasecmp(name, "ComboBox") == 0;
    SendMessage(item, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(m_dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(item));
}

void DialogDriver::Type(int id, const std::string& text) const
{
    SetText(id, text);
    // The text is set first, so the dialog's EN_CHANGE handler reads the new text.
    SendMessage(m_dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_CHANGE), reinterpret_cast<LPARAM>(Item(id)));
}

}  // namespace platform::ui
