// The "Static" procedure: text, frames, rectangles, icons and bitmaps by style; with SS_NOTIFY a
// click tells the parent (STN_CLICKED, STN_DBLCLK).

#include <algorithm>

#include "platform/gdi/Icon.h"
#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

namespace {

struct StaticState : ControlState {
    // The control never destroys this handle; STM_SETIMAGE and STM_SETICON hand the previous one
    // back to the caller.
    HANDLE image = nullptr;  // HICON or HBITMAP, by style
};

void PaintImage(HDC dc, DWORD style, HANDLE image, const RECT& client)
{
    if (!image)
        return;
    bool center = style & SS_CENTERIMAGE;
    if ((style & SS_TYPEMASK) == SS_ICON) {
        SIZE size = gdi::IconSize(static_cast<HICON>(image));
        // Centering uses client.right and client.bottom as the width and height, so it assumes the
        // client origin is 0,0. A 32x32 icon in a 100x50 client lands at (34, 9).
        int x = center ? (client.right - size.cx) / 2 : 0, y = center ? (client.bottom - size.cy) / 2 : 0;
        DrawIcon(dc, x, y, static_cast<HICON>(image));
        return;
    }
    BITMAP bm{};
    // A handle that GetObject cannot read as a bitmap draws nothing.
    if (!GetObject(image, sizeof bm, &bm))
        return;
    HDC mem = CreateCompatibleDC(dc);
    // The bitmap is selected into a memory DC for the blit, and the DC's old object is put back
    // before the DC is deleted.
    HGDIOBJ old = SelectObject(mem, image);
    int x = center ? (client.right - bm.bmWidth) / 2 : 0, y = center ? (client.bottom - bm.bmHeight) / 2 : 0;
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

}  // namespace

// Paints a static of any style but owner-drawn.
void PaintStatic(HDC dc, DWORD style, const char* text, HANDLE image, const RECT& client, HBRUSH background, bool enabled)
{
    RECT r = client;
    DWORD type = style & SS_TYPEMASK;
    switch (type) {
    // The rectangle, frame and etched types draw only their shape and return before the background
    // fill and the text.
    case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); return;
    default: break;
    }
    // A null brush leaves whatever is already there unpainted.
    if (background)
        FillRect(dc, &r, background);
    if (type == SS_ICON || type == SS_BITMAP) {
        PaintImage(dc, style, image, client);
        return;
    }
    UINT format = DT_EXPANDTABS;
    if (type == SS_CENTER)
        format |= DT_CENTER | DT_WORDBREAK;
    else if (type == SS_RIGHT)
        format |= DT_RIGHT | DT_WORDBREAK;
    else if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE)
        format |= DT_LEFT | DT_SINGLELINE;
    else
        format |= DT_LEFT | DT_WORDBREAK;
    // SS_CENTERIMAGE turns any text style into one vertically centered line.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_ENDELLIPSIS)
        format |= DT_END_ELLIPSIS;
    SetBkMode(dc, TRANSPARENT);
    // Disabled text is drawn in the gray text colour. Enabled text keeps the DC's current colour.
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(dc, text, -1, &r, format);
}

namespace {

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The state is attached on WM_NCCREATE. Any message before that finds no state and falls
        // to DefWindowProc.
        SetState(hwnd, std::make_shared<StaticState>());
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    auto* s = StateOf<StaticState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    // Messages shared by all controls are handled first and never reach the switch below.
    if (HandleCommonMessage(hwnd, message, wParam, lParam, result))
        return result;
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    switch (message) {
    case WM_PAINT:
        PaintControl(hwnd, [&](HDC dc, const RECT&) {
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH brush = ControlColors(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
            // With WS_EX_TRANSPARENT the background is not filled at all.
            if (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT)
                brush = nullptr;
            if ((style & SS_TYPEMASK) == SS_OWNERDRAW) {
                // An owner-drawn static gets the whole client area and draws nothing itself; the
                // parent paints it through WM_DRAWITEM.
                DRAWITEMSTRUCT dis{ODT_STATIC, static_cast<UINT>(GetDlgCtrlID(hwnd)), 0, ODA_DRAWENTIRE, 0, hwnd, dc, client, 0};
                SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
                return;
            }
            char text[1024];
            // Text longer than the 1023 characters that fit in the buffer is cut off when painted.
            GetWindowText(hwnd, text, sizeof text);
            PaintStatic(dc, style, text, s->image, client, brush, IsWindowEnabled(hwnd));
        });
        return 0;
    case WM_NCCALCSIZE:
        // SS_SUNKEN draws a sunken edge in the frame.
        if (style & SS_SUNKEN)
            if (auto* r = reinterpret_cast<RECT*>(lParam))
                InflateRect(r, -1, -1);
        // The client area shrinks by one pixel on each side to leave room for the edge drawn in
        // WM_NCPAINT.
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCPAINT:
        DefWindowProc(hwnd, message, wParam, lParam);
        if (style & SS_SUNKEN) {
            HDC dc = GetWindowDC(hwnd);
            RECT r;
            GetWindowRect(hwnd, &r);
            // The window rectangle is moved to the origin because the window DC counts from the
            // window's top-left corner.
            OffsetRect(&r, -r.left, -r.top);
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
            ReleaseDC(hwnd, dc);
        }
        return 0;
    case WM_SETTEXT:
        DefWindowProc(hwnd, message, wParam, lParam);
        // The new text is stored by DefWindowProc first, then the whole control is repainted with
        // its background erased.
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY)
            SendCommand(hwnd, message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // A label that does not notify lets the mouse through to what lies beneath it.
        return (style & SS_NOTIFY) ? DefWindowProc(hwnd, message, wParam, lParam) : HTTRANSPARENT;
    case STM_SETIMAGE:
    case STM_SETICON: {
        HANDLE old = s->image;
        // STM_SETICON takes the handle from wParam, and STM_SETIMAGE takes it from lParam.
        s->image = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->image);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterStaticClass() { RegisterBuiltInClass(WC_STATIC, &StaticProc, 0); }

}  // namespace platform::ui
