/*
 * Builds the TCITEM record for the tab control's loose-argument InsertItem overloads and packs a
 * tab size into one message parameter.
 */
#include "platform/ui/controls/CTabCtrl.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

LONG CTabCtrl::InsertItem(int index, LPCSTR text) { return InsertItem(TCIF_TEXT, index, text, 0, 0); }

LONG CTabCtrl::InsertItem(int index, LPCSTR text, int image)
{
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, index, text, image, 0);
}

LONG CTabCtrl::InsertItem(UINT mask, int index, LPCSTR text, int image, LPARAM lParam)
{
    // Fields are mask, state 0, state mask 0, text, text size 0, image and lParam, and the mask
    // decides which of them the control reads.
    TCITEM item{mask, 0, 0, const_cast<LPSTR>(text), 0, image, lParam};
    return InsertItem(index, &item);
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    // A size of 100×24 travels as low word 100 and high word 24. The old size comes back packed
    // the same way.
    LRESULT old = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
    return CSize(LOWORD(old), HIWORD(old));
}
