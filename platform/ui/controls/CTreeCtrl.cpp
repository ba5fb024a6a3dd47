/*
 * Implements the tree view members that fill a TVITEM or TVINSERTSTRUCT. Each sets TVIF_HANDLE
 * with the item's handle so the control knows which item is meant, and the mask names the fields
 * that count. Text is read into a buffer that doubles until it fits.
 */
#include "platform/ui/controls/CTreeCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM lParam, HTREEITEM parent, HTREEITEM after)
{
    // The parent and insert-after handles come first, then the TVITEM: mask, handle null, state,
    // state mask, text, text size 0, image, selected image, children 0 and lParam.
    TVINSERTSTRUCT insert{parent, after, TVITEM{mask, nullptr, state, stateMask, const_cast<LPSTR>(text), 0, image,
                                                selectedImage, 0, lParam}};
    return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // The length is not asked for: the buffer grows until the text fits with room to spare.
    for (int size = 256;; size *= 2) {
        std::vector<char> buffer(static_cast<size_t>(size), '\0');
        TVITEM tv{TVIF_TEXT | TVIF_HANDLE, item, 0, 0, buffer.data(), size, 0, 0, 0, 0};
        // A failed get, for example for a bad handle, returns an empty string.
        if (!GetItem(&tv))
            return CString();
        // Text shorter than size - 1 surely fit, while exactly size - 1 may have been cut. A
        // 255-character text at 256 therefore retries at 512, where 255 < 511.
        if (static_cast<int>(std::strlen(buffer.data())) < size - 1)
            return CString(buffer.data());
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCSTR text)
{
    TVITEM tv{TVIF_TEXT | TVIF_HANDLE, item, 0, 0, const_cast<LPSTR>(text), 0, 0, 0, 0, 0};
    return SetItem(&tv);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEM tv{TVIF_PARAM | TVIF_HANDLE, item, 0, 0, nullptr, 0, 0, 0, 0, 0};
    // Returns 0 when GetItem fails, the same as a stored 0.
    return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEM tv{TVIF_PARAM | TVIF_HANDLE, item, 0, 0, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(data)};
    return SetItem(&tv);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask)
{
    // Only the bits in stateMask change.
    TVITEM tv{TVIF_STATE | TVIF_HANDLE, item, state, stateMask, nullptr, 0, 0, 0, 0, 0};
    return SetItem(&tv);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const
{
    // Fields are point, flags 0 and item null.
    TVHITTESTINFO info{pt, 0, nullptr};
    HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}
