/*
 * Provides the runtime-class records of the list box and combo box and their CString text getters.
 * Both getters go through one helper that first asks the control for an item's length, then copies
 * the text into a buffer of exactly that size plus a terminator.
 */
#include <string>

#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/CListBox.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {
// Reads an item's text through its length and text messages.
template <typename Wnd>
CString ItemText(const Wnd& wnd, UINT lengthMessage, UINT textMessage, int index)
{
    LRESULT length = wnd.SendMessage(lengthMessage, index);
    // A negative length is the control's error answer, for example for an index past the end, so
    // an empty string comes back without sending the text message.
    if (length < 0)
        return CString();
    // One extra byte holds the terminator, so a 5-character item gets a 6-byte buffer.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    wnd.SendMessage(textMessage, index, reinterpret_cast<LPARAM>(text.data()));
    return CString(text.c_str());
}
}  // namespace

void CListBox::GetText(int index, CString& text) const { text = ItemText(*this, LB_GETTEXTLEN, LB_GETTEXT, index); }

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const
{
    // Both coordinates travel as 16-bit words in lParam. The low word of the result is the item
    // index and the high word the outside flag.
    LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
    outside = HIWORD(r);
    return LOWORD(r);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    text = ItemText(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}
