/*
 * Implements the list view members that send a filled record rather than bare arguments. Each
 * member builds an LVITEM, LVCOLUMN or LVHITTESTINFO on the stack, with a mask naming the fields
 * the control should read, and sends it. Reading text grows a buffer until the result fits.
 * Walking the selection encodes the row as a POSITION. The header is handed out as a wrapper that
 * a static map keeps per header window.
 */
#include "platform/ui/controls/CListCtrl.h"

#include <map>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace {

// A header without a permanent object gets a wrapper that lives as long as its window.
CHeaderCtrl* HeaderWrapper(HWND header)
{
    if (!header)
        return nullptr;
    // A header window that already has a permanent wrapper gets that object, so callers see the
    // same wrapper the rest of the program uses.
    if (CWnd* permanent = CWnd::FromHandlePermanent(header))
        return static_cast<CHeaderCtrl*>(permanent);
    static std::map<HWND, std::unique_ptr<CHeaderCtrl>> wrappers;
    for (auto it = wrappers.begin(); it != wrappers.end();)
        it = ::IsWindow(it->first) ? std::next(it) : (it->second->m_hWnd = nullptr, wrappers.erase(it));
    // operator[] adds an empty slot for a handle seen for the first time, and the block below
    // fills it.
    auto& w = wrappers[header];
    if (!w) {
        struct Borrowed : CHeaderCtrl {
            // Clearing the handle here means the base class destructor runs with no window
            // attached.
            ~Borrowed() override { m_hWnd = nullptr; }
        };
        w = std::make_unique<Borrowed>();
        w->m_hWnd = header;
    }
    return w.get();
}

}  // namespace

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return CWnd::OnChildNotify(message, wParam, lParam, result) || Reflect(*this, message, lParam);
}

// The base class handles the notification first, and only what it declines goes on to the
// owner-draw Reflect.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return CWnd::OnChildNotify(message, wParam, lParam, result) || Reflect(*this, message, lParam);
}

int CListCtrl::InsertItem(int index, LPCSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int index, LPCSTR text, int image)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image, LPARAM lParam)
{
    // Fields in LVITEM order are mask, row, sub-item 0, state, state mask, text, text size 0,
    // image, lParam and indent 0. The control reads only those the mask names.
    LVITEM item{mask, index, 0, state, stateMask, const_cast<LPSTR>(text), 0, image, lParam, 0};
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask,
                        LPARAM lParam)
{
    LVITEM item{mask, index, subItem, state, stateMask, const_cast<LPSTR>(text), 0, image, lParam, 0};
    return SetItem(&item);
}

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCSTR text, int image, UINT state, UINT stateMask,
                        LPARAM lParam, int indent)
{
    LVITEM item{mask, index, subItem, state, stateMask, const_cast<LPSTR>(text), 0, image, lParam, indent};
    return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCSTR text)
{
    // LVM_SETITEMTEXT takes the row in wParam and the sub-item from the record.
    LVITEM item{LVIF_TEXT, index, subItem, 0, 0, const_cast<LPSTR>(text), 0, 0, 0, 0};
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, index, reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetItemText(int index, int subItem, LPSTR buffer, int length) const
{
    // The control copies at most length - 1 characters plus a terminator and returns the number
    // copied.
    LVITEM item{LVIF_TEXT, index, subItem, 0, 0, buffer, length, 0, 0, 0};
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, index, reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    // Grows the buffer until the text fits.
    for (int size = 256;; size *= 4) {
        std::vector<char> buffer(static_cast<size_t>(size));
        int n = GetItemText(index, subItem, buffer.data(), size);
        // A count below size - 1 means the whole text fit. Sizes run 256, 1024 and so on up to 1
        // << 24, and the first size past that, 1 << 26, is returned as read, so there are at most
        // ten tries. For a 300-character text, 256 gives 255, which is not below 255, and 1024
        // then gives 300.
        if (n < size - 1 || size > (1 << 24))
            return CString(buffer.data());
    }
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    // Only LVIF_PARAM is in the mask, so the row's text, image and state stay untouched.
    return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEM item{LVIF_PARAM, index, 0, 0, 0, nullptr, 0, 0, 0, 0};
    GetItem(&item);
    // lParam starts at 0 and the result of GetItem is not checked, so 0 comes back whenever the
    // control fills nothing in.
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEM item{LVIF_STATE, index, 0, state, mask, nullptr, 0, 0, 0, 0};
    return SetItemState(index, &item);
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // Searching from -1 finds the first selected row, and adding 1 turns "none" (-1) into NULL and
    // row 0 into 1.
    return reinterpret_cast<POSITION>(static_cast<intptr_t>(GetNextItem(-1, LVNI_SELECTED) + 1));
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    // Call only while pos is non-NULL. With pos 4 this returns row 3, and pos becomes the next
    // selected row after 3 plus 1, or NULL when there is none.
    int index = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    pos = reinterpret_cast<POSITION>(static_cast<intptr_t>(GetNextItem(index, LVNI_SELECTED) + 1));
    return index;
}

BOOL CListCtrl::SetCheck(int index, BOOL check)
{
    // State image 2 marks a checked row and 1 an unchecked one, the same values GetCheck reads
    // back.
    return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width, int subItem)
{
    LVCOLUMN info{LVCF_TEXT | LVCF_FMT, format, width, const_cast<LPSTR>(heading), 0, subItem, 0, 0};
    // Leaving width or sub-item at -1 keeps its mask bit clear, so the control applies its own
    // default for that field.
    if (width != -1)
        info.mask |= LVCF_WIDTH;
    if (subItem != -1)
        info.mask |= LVCF_SUBITEM;
    return InsertColumn(column, &info);
}

BOOL CListCtrl::GetColumnOrderArray(int* order, int count) const
{
    // A count of -1 means every header column, or 0 when the list has no header.
    if (count == -1)
        count = GetHeaderCtrl() ? GetHeaderCtrl()->GetItemCount() : 0;
    return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNORDERARRAY, count, reinterpret_cast<LPARAM>(order)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const { return HeaderWrapper(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))); }

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const
{
    if (!rect)
        return FALSE;
    // LVM_GETITEMRECT reads the portion code from left before it writes the rectangle there. A
    // null rect returns FALSE without sending.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const
{
    // The message reads the portion code from left and the sub-item from top, then overwrites both
    // with the result.
    rect.left = code;
    rect.top = subItem;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, index, reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect))));
}

int CListCtrl::HitTest(CPoint pt, UINT* flags) const
{
    // Fields are point, flags 0, item -1 and sub-item 0. flags is copied out only when the caller
    // passes a place for it.
    LVHITTESTINFO info{pt, 0, -1, 0};
    int index = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return index;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which)
{
    // Passes the new list's handle, or null to detach the list, and returns the previous list's
    // handle wrapped by FromHandle.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CListCtrl::GetImageList(int which) const
{
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, which)));
}
