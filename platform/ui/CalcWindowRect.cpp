/*
 * Grows a client rectangle outward by the frame insets of the window's current styles; other
 * adjust types or a null rectangle leave it unchanged.
 */
#include "platform/ui/CWnd.h"
#include "platform/ui/internal/WindowHooks.h"

void CWnd::CalcWindowRect(LPRECT clientRect, UINT adjustType)
{
    if (adjustType != adjustOutside || !clientRect)
        return;
    RECT insets = platform::ui::NonClientInsets(GetStyle(), GetExStyle());
    clientRect->left -= insets.left;
    clientRect->top -= insets.top;
    clientRect->right += insets.right;
    clientRect->bottom += insets.bottom;
}
