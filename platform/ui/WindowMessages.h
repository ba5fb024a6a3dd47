/*
 * Declares what messages are made of: message and command numbers, constants for showing,
 * positioning, window fields and hit tests, the records passed with messages, and helpers that
 * pack and unpack their parameters.
 */
#pragma once
// Window messages, their records and the constants of the window calls (values as publicly
// documented), plus the framework's private message numbers.

#include "platform/core/Geometry.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/ui/WindowStyles.h"

// HMENU also carries a child's id through CreateWindowEx's menuOrId argument.
TROV_DECLARE_HANDLE(HMENU);
TROV_DECLARE_HANDLE(HINSTANCE);
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// WM_USER and WM_APP are bases for private ranges: private messages are numbered WM_USER + n or
// WM_APP + n.
constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
               WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A,
               WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E,
               WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014,
               WM_SYSCOLORCHANGE = 0x0015, WM_SHOWWINDOW = 0x0018, WM_ACTIVATEAPP = 0x001C,
               WM_SETCURSOR = 0x0020, WM_MOUSEACTIVATE = 0x0021, WM_GETMINMAXINFO = 0x0024,
               WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031,
               WM_WINDOWPOSCHANGING = 0x0046, WM_WINDOWPOSCHANGED = 0x0047, WM_NOTIFY = 0x004E,
               WM_GETICON = 0x007F, WM_SETICON = 0x0080, WM_NCCREATE = 0x0081, WM_NCDESTROY = 0x0082,
               WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084, WM_NCPAINT = 0x0085, WM_NCACTIVATE = 0x0086,
               WM_NCMOUSEMOVE = 0x00A0, WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2,
               WM_NCLBUTTONDBLCLK = 0x00A3, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
               WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106, WM_INITDIALOG = 0x0110,
               WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114,
               WM_VSCROLL = 0x0115, WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117,
               WM_CTLCOLORMSGBOX = 0x0132, WM_CTLCOLOREDIT = 0x0133, WM_CTLCOLORLISTBOX = 0x0134,
               WM_CTLCOLORBTN = 0x0135, WM_CTLCOLORDLG = 0x0136, WM_CTLCOLORSCROLLBAR = 0x0137,
               WM_CTLCOLORSTATIC = 0x0138, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201,
               WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204,
               WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207,
               WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209, WM_MOUSEWHEEL = 0x020A,
               WM_PARENTNOTIFY = 0x0210, WM_CAPTURECHANGED = 0x0215, WM_MDICREATE = 0x0220,
               WM_MDIDESTROY = 0x0221, WM_MDIACTIVATE = 0x0222, WM_MDIRESTORE = 0x0223, WM_MDINEXT = 0x0224,
               WM_MDIMAXIMIZE = 0x0225, WM_MDIGETACTIVE = 0x0229, WM_MOUSELEAVE = 0x02A3, WM_USER = 0x0400,
               WM_APP = 0x8000;
// The framework's own: idle command-UI updates, and notifications reflected back to the child
// that sent them (message + WM_REFLECT_BASE).
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363, WM_REFLECT_BASE = 0xBC00;

// WM_SYSCOMMAND: the menu bar asked for from the keyboard (lParam: the character, 0 for none).
constexpr WPARAM SC_KEYMENU = 0xF100;

// BN_CLICKED travels in the high word of WM_COMMAND's wParam.
constexpr UINT BN_CLICKED = 0;
// CN_UPDATE_COMMAND_UI is (UINT)-1, all bits set, which keeps it apart from CN_COMMAND's 0.
constexpr UINT CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = 0xFFFFFFFF;

// SW_NORMAL and SW_MAXIMIZE are aliases that share the values of SW_SHOWNORMAL and
// SW_SHOWMAXIMIZED.
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
              SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6, SW_SHOWNA = 8,
              SW_RESTORE = 9;
constexpr WPARAM ICON_SMALL = 0, ICON_BIG = 1;  // WM_SETICON, WM_GETICON
// These are bits that combine with |: SWP_NOMOVE | SWP_NOZORDER is 0x0006, leaving only the size
// to change.
constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
               SWP_NOACTIVATE = 0x0010, SWP_FRAMECHANGED = 0x0020, SWP_SHOWWINDOW = 0x0040,
               SWP_HIDEWINDOW = 0x0080, SWP_NOOWNERZORDER = 0x0200;
// These pseudo handles are the integers 0 and 1, not windows, so HWND_TOP equals a null HWND.
#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
// GW_OWNER is the relation OutsidePressTarget follows to find a menu's owner.
constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5;
// The negative indexes select built-in window fields; each GWL_ and GWLP_ spelling of a field
// shares one value.
constexpr int GWL_WNDPROC = -4, GWLP_WNDPROC = -4, GWLP_HWNDPARENT = -8, GWL_ID = -12, GWLP_ID = -12,
              GWL_STYLE = -16, GWL_EXSTYLE = -20, GWL_USERDATA = -21, GWLP_USERDATA = -21;
constexpr UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008;
constexpr UINT SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;
// HTERROR and HTTRANSPARENT are negative, so a hit-test result must be held in a signed int.
constexpr int HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2, HTSYSMENU = 3,
              HTMENU = 5, HTHSCROLL = 6, HTVSCROLL = 7, HTBORDER = 18;
// The cast yields INT_MIN (-2147483648), a sentinel outside any real coordinate or size.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// The record that GetMessage and PeekMessage fill and DispatchMessage reads, in the same shape
// that CurrentMessage returns.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// The fields run cy, cx, y, x, the reverse of CreateWindowEx's x, y, width and height; keep this
// layout.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// flags holds SWP_ bits, and hwndInsertAfter may be HWND_TOP or HWND_BOTTOM rather than a window.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// These POINTs are used as sizes: x is the width and y the height.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;  // top-levels: screen; children: the parent's client area
};

// WM_NOTIFY records begin with this header, so lParam can first be read as LPNMHDR to learn the
// sender and code.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Sent with WM_MEASUREITEM; the owner fills in itemWidth and itemHeight.
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// Returns the raw unsigned word; cast it to short to get the sign, so 0xFF88 gives -120.
constexpr WORD GET_WHEEL_DELTA_WPARAM(WPARAM w) { return HIWORD(w); }
// Sign-extends through SHORT so that positions left of or above the origin stay negative: a low
// word of 0xFFFE gives -2, not 65534.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))); }
// MAKELPARAM(10, 20) packs 10 low and 20 high into 0x0014000A, which GET_X_LPARAM and GET_Y_LPARAM
// unpack again.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
