/*
 * Wraps a tooltip window and its tools. Each tool call fills a TOOLINFO through FillInToolInfo,
 * which names the tool either by the window's handle or by window plus id, then adds the text or
 * rectangle and sends it. Create makes a popup of zero size owned by the parent.
 */
#include "platform/ui/controls/CToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // A zero rectangle, the parent as owner and no menu or id; the control sizes and places
    // itself.
    return CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr,
                    nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* wnd, UINT_PTR toolId) const
{
    // Zeroing first leaves rect, flags and text empty unless the caller sets them afterwards.
    ti = TOOLINFO{};
    ti.cbSize = sizeof(TOOLINFO);
    HWND hwnd = wnd ? wnd->m_hWnd : nullptr;
    // Id 0 makes the whole window the tool, named by its own handle under its parent with
    // TTF_IDISHWND. Any other id names a tool inside wnd.
    if (toolId == 0) {
        ti.hwnd = ::GetParent(hwnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
    } else {
        ti.hwnd = hwnd;
        ti.uId = toolId;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT toolRect, UINT_PTR toolId)
{
    if (!wnd)
        return FALSE;
    TOOLINFO ti;
    FillInToolInfo(ti, wnd, toolId);
    // Without toolRect the rectangle stays zeroed.
    if (toolRect)
        ti.rect = *toolRect;
    ti.lpszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId)
{
    TOOLINFO ti;
    FillInToolInfo(ti, wnd, toolId);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR toolId)
{
    TOOLINFO ti;
    FillInToolInfo(ti, wnd, toolId);
    ti.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect)
{
    // A null rectangle returns without sending anything.
    if (!rect)
        return;
    TOOLINFO ti;
    FillInToolInfo(ti, wnd, toolId);
    ti.rect = *rect;
    SendMessage(TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
}
