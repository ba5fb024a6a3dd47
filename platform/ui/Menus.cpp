// Menus over HMENU handles, popup menus as modal loops in "#32768" popup windows, the menu bar
// of top-level windows, accelerators and the string table's flat call.

#include "platform/ui/Menus.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Painting.h"
#include "platform/ui/ResourceTable.h"
#include "platform/ui/internal/Mnemonic.h"
#include "platform/ui/internal/PointerGrab.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

namespace {

struct MenuItem {
    UINT flags = 0;  // MF_ state and type bits (MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, ...)
    UINT id = 0;
    HMENU popup = nullptr;
    std::string text;
    bool isDefault = false;
};

struct MenuRecord {
    std::vector<MenuItem> items;
};

HandleTable<MenuRecord>& Menus()
{
    static HandleTable<MenuRecord> table{0x4D};
    return table;
}

MenuRecord* FindMenu(HMENU menu) { return Menus().Get(reinterpret_cast<uintptr_t>(menu)); }

HMENU NewMenu() { return reinterpret_cast<HMENU>(static_cast<uintptr_t>(Menus().Add(std::make_unique<MenuRecord>()))); }

// The item an id (searched in popups too) or a position names, and the menu holding it.
struct ItemRef {
    MenuRecord* menu = nullptr;
    size_t index = 0;
    MenuItem* item() const { return menu ? &menu->items[index] : nullptr; }
};

ItemRef FindItem(HMENU menu, UINT item, UINT flags)
{
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return {};
    if (flags & MF_BYPOSITION)
        return item < m->items.size() ? ItemRef{m, item} : ItemRef{};
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == item)
            return {m, i};
        if (it.flags & MF_POPUP)
            if (ItemRef inner = FindItem(it.popup, item, flags); inner.menu)
                return inner;
    }
    return {};
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    MenuItem item;
    item.flags = flags & ~(MF_BYPOSITION | MF_APPEND | MF_DELETE | MF_REMOVE | MF_CHANGE);
    if (flags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        item.id = static_cast<UINT>(idOrPopup);
    if (!(flags & MF_SEPARATOR) && text)
        item.text = text;
    return item;
}

void Destroy(HMENU menu)
{
    std::unique_ptr<MenuRecord> m = Menus().Remove(reinterpret_cast<uintptr_t>(menu));
    if (!m)
        return;
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP)
            Destroy(item.popup);
}

HMENU BuildMenu(const MenuItemResource* items, int count, int& at, int depth, bool popup)
{
    HMENU menu = popup ? CreatePopupMenu() : CreateMenu();
    while (at < count && items[at].depth == depth) {
        const MenuItemResource& r = items[at++];
        if (r.flags & MF_POPUP) {
            HMENU sub = BuildMenu(items, count, at, depth + 1, true);
            AppendMenu(menu, r.flags, reinterpret_cast<UINT_PTR>(sub), r.text);
        } else {
            AppendMenu(menu, r.flags, r.id, r.text);
        }
    }
    return menu;
}

// ---- drawing of items ----

// Our own TrackLevel flags: the menu bar's loop told the owner WM_INITMENU already; a deeper
// level runs inside the loop of the level that opened it; the menu belongs to a title of the bar,
// so Left and Right may move on to the neighbouring title's menu; the keyboard opened it, so its
// first item is selected.
constexpr UINT kInitMenuSent = 0x80000000, kNestedLevel = 0x40000000, kBarMenu = 0x20000000,
               kByKeyboard = 0x10000000;

constexpr int kItemHeight = 20, kSeparatorHeight = 8, kCheckWidth = 20, kArrowWidth = 16, kBarPadding = 7;

std::string LabelOf(const std::string& text) { return text.substr(0, text.find('\t')); }
std::string ShortcutOf(const std::string& text)
{
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int TextWidth(HDC dc, const std::string& text)
{
    RECT r{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

HDC MeasuringDC()
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    return dc;
}

bool Selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// ---- popup menus ----

struct PopupState {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    HWND window = nullptr;
    UINT flags = 0;
    std::vector<RECT> rects;  // per item, client coordinates
    int hot = -1;
    bool ended = false;
    UINT result = 0;          // the chosen command; 0: none
    bool cancelAll = false;   // a click outside: every open level closes
    int step = 0;             // the keyboard moves on to the bar's title on the left (-1) or right (+1)
};

// How a level ended when it chose no command.
struct LevelEnd {
    bool cancelAll = false;
    int step = 0;
};

PopupState* StateOf(HWND popup) { return reinterpret_cast<PopupState*>(GetWindowLongPtr(popup, GWLP_USERDATA)); }

UINT TrackLevel(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude, LevelEnd& end);

SIZE LayoutPopup(PopupState& s)
{
    MenuRecord* m = FindMenu(s.menu);
    HDC dc = MeasuringDC();
    int labelWidth = 0, shortcutWidth = 0;
    for (const MenuItem& item : m->items) {
        labelWidth = std::max(labelWidth, TextWidth(dc, LabelOf(item.text)));
        shortcutWidth = std::max(shortcutWidth, TextWidth(dc, ShortcutOf(item.text)));
    }
    DeleteDC(dc);
    int width = kCheckWidth + labelWidth + (shortcutWidth ? shortcutWidth + 2 * kBarPadding : 0) + kArrowWidth;
    int y = 2;
    s.rects.clear();
    for (const MenuItem& item : m->items) {
        int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
        s.rects.push_back({2, y, 2 + width, y + h});
        y += h;
    }
    return {width + 4, y + 2};
}

void PaintPopup(HWND popup, PopupState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(popup, &ps);
    RECT client;
    GetClientRect(popup, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    MenuRecord* m = FindMenu(s.menu);
    for (size_t i = 0; m && i < m->items.size() && i < s.rects.size(); ++i) {
        const MenuItem& item = m->items[i];
        RECT r = s.rects[i];
        if (item.flags & MF_SEPARATOR) {
            RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        bool hot = static_cast<int>(i) == s.hot;
        if (hot)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!Selectable(item) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        if (item.flags & MF_CHECKED) {
            RECT check{r.left, r.top, r.left + kCheckWidth, r.bottom};
            DrawText(dc, "\xE2\x9C\x93", -1, &check, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        }
        RECT text{r.left + kCheckWidth, r.top, r.right - kArrowWidth, r.bottom};
        DrawText(dc, LabelOf(item.text).c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
        DrawText(dc, ShortcutOf(item.text).c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        if (item.flags & MF_POPUP) {
            RECT arrow{r.right - kArrowWidth, r.top, r.right, r.bottom};
            DrawText(dc, ">", -1, &arrow, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        }
    }
    EndPaint(popup, &ps);
}

int ItemAt(const PopupState& s, POINT client)
{
    for (size_t i = 0; i < s.rects.size(); ++i)
        if (PtInRect(&s.rects[i], client))
            return static_cast<int>(i);
    return -1;
}

void SetHot(PopupState& s, int hot)
{
    if (s.hot != hot) {
        s.hot = hot;
        InvalidateRect(s.window, nullptr, TRUE);
    }
}

// The first (from 1) or the last (from -1) item that can be chosen: Home, End, a submenu a key opens.
void SelectOuterItem(PopupState& s, int from)
{
    MenuRecord* m = FindMenu(s.menu);
    const int n = m ? static_cast<int>(m->items.size()) : 0;
    for (int k = 0; k < n; ++k)
        if (int i = from > 0 ? k : n - 1 - k; Selectable(m->items[i])) {
            SetHot(s, i);
            return;
        }
}

// Chooses the item at index: a command ends the loop, a popup opens one level deeper (with its
// first item that can be chosen selected, when a key opened it).
void Activate(PopupState& s, int index, bool byKeyboard)
{
    MenuRecord* m = FindMenu(s.menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size()) || !Selectable(m->items[index]))
        return;
    const MenuItem item = m->items[index];
    if (!(item.flags & MF_POPUP)) {
        s.result = item.id;
        s.ended = true;
        return;
    }
    RECT r = s.rects[index];
    POINT at{r.right, r.top};
    ClientToScreen(s.window, &at);
    LevelEnd end;
    const UINT flags = (s.flags | kNestedLevel) & ~kByKeyboard;
    UINT chosen = TrackLevel(item.popup, byKeyboard ? flags | kByKeyboard : flags, at, s.owner, nullptr, end);
    if (chosen || end.cancelAll || end.step) {
        s.result = chosen;
        s.cancelAll = end.cancelAll;
        s.step = end.step;
        s.ended = true;
    }
}

void MoveHot(PopupState& s, int step)
{
    MenuRecord* m = FindMenu(s.menu);
    int n = m ? static_cast<int>(m->items.size()) : 0;
    for (int k = 1; k <= n; ++k) {
        int i = ((s.hot < 0 ? (step > 0 ? -1 : n) : s.hot) + step * k + n * 2) % n;
        if (!(m->items[i].flags & MF_SEPARATOR)) {
            SetHot(s, i);
            return;
        }
    }
}

const MenuItem* HotItem(const PopupState& s)
{
    MenuRecord* m = FindMenu(s.menu);
    return m && s.hot >= 0 && s.hot < static_cast<int>(m->items.size()) ? &m->items[s.hot] : nullptr;
}

// Keys go to the open menu, whatever window has the focus.
bool PopupKey(PopupState& s, const MSG& msg)
{
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        switch (msg.wParam) {
        case VK_ESCAPE:
            s.ended = true;
            return true;
        case VK_LEFT:
            // A submenu closes; a bar's menu gives way to the one of the title on its left.
            if ((s.flags & kBarMenu) && !(s.flags & kNestedLevel))
                s.step = -1;
            s.ended = true;
            return true;
        case VK_UP: MoveHot(s, -1); return true;
        case VK_DOWN: MoveHot(s, 1); return true;
        case VK_HOME: SelectOuterItem(s, 1); return true;
        case VK_END: SelectOuterItem(s, -1); return true;
        case VK_RETURN:
            if (const MenuItem* hot = HotItem(s); hot && !Selectable(*hot))
                s.cancelAll = s.ended = true;  // Enter on a grayed item closes the menu and chooses nothing
            else
                Activate(s, s.hot, true);
            return true;
        case VK_RIGHT:
            if (const MenuItem* hot = HotItem(s); hot && (hot->flags & MF_POPUP))
                Activate(s, s.hot, true);  // opens a submenu; a command is chosen only by Enter or a click
            else if (s.flags & kBarMenu)
                s.step = 1, s.ended = true;
            return true;
        case VK_MENU:
        case VK_F10:
            ForgetAltPress();  // the Alt that closes the menu selects nothing when it is released
            s.cancelAll = s.ended = true;
            return true;
        default:
            TranslateMessage(&msg);  // a letter comes back as its character: an item's mnemonic
            return true;
        }
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        MenuRecord* m = FindMenu(s.menu);
        char c = static_cast<char>(std::tolower(static_cast<int>(msg.wParam)));
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (MnemonicOf(m->items[i].text) == c) {
                SetHot(s, static_cast<int>(i));
                Activate(s, static_cast<int>(i), true);
                break;
            }
        return true;
    }
    return msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
}

// A press of a mouse button; on the menu bar (its non-client press).
bool IsBarPress(const MSG& msg)
{
    return msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCLBUTTONDBLCLK;
}
bool IsPress(const MSG& msg)
{
    // The second press of a double click is a press too.
    return IsBarPress(msg) || msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
           msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK;
}

bool IsPopupWindow(HWND hwnd)
{
    char name[16] = {};
    GetClassName(hwnd, name, sizeof name);
    return std::strcmp(name, "#32768") == 0;
}

LRESULT PopupProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam)
{
    PopupState* s = StateOf(popup);
    if (!s)
        return DefWindowProc(popup, message, wParam, lParam);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT: PaintPopup(popup, *s); return 0;
    case WM_MOUSEMOVE: SetHot(*s, ItemAt(*s, p)); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (message == WM_LBUTTONUP || (s->flags & TPM_RIGHTBUTTON))
            Activate(*s, ItemAt(*s, p), false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return 0;
    case WM_MOUSEACTIVATE: return 3;  // MA_NOACTIVATE: the owner stays active
    default: return DefWindowProc(popup, message, wParam, lParam);
    }
}

void EnsurePopupClass()
{
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, "#32768", &wc))
        return;
    wc.lpfnWndProc = &PopupProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32768";
    RegisterClass(&wc);
}

// The path of popups from menu down to the item of command id; false when there is none.
bool PathTo(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>& path)
{
    MenuRecord* m = FindMenu(menu);
    for (size_t i = 0; m && i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == id)
            return true;
        if (item.flags & MF_POPUP) {
            path.emplace_back(item.popup, static_cast<int>(i));
            if (PathTo(item.popup, id, path))
                return true;
            path.pop_back();
        }
    }
    return false;
}

void FillShown(ShownModal& shown, HMENU menu)
{
    shown.kind = ModalKind::PopupMenu;
    if (MenuRecord* m = FindMenu(menu))
        for (const MenuItem& item : m->items)
            if (!(item.flags & MF_SEPARATOR))
                shown.buttons.push_back(item.text);
}

// How a loop that runs inside a menu loop ended.
enum class PumpEnd {
    DONE,
    QUIT,            // a WM_QUIT, posted again for the outer loop
    NOTHING_TO_COME, // a headless run never hangs here
};

// Pumps until done: each message goes to the filter first (true: taken), the rest are translated
// and dispatched.
PumpEnd PumpInsideMenuLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& filter)
{
    while (!done()) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!WaitForMessages())
                return PumpEnd::NOTHING_TO_COME;
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return PumpEnd::QUIT;
        }
        if (!filter(msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return PumpEnd::DONE;
}

// One level of a popup menu: its window, its loop; the command chosen in it or below it.
UINT TrackLevel(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude, LevelEnd& levelEnd)
{
    // TPM_NONOTIFY: the owner hears nothing of the loop; items keep the states they have.
    bool notify = !(flags & TPM_NONOTIFY);
    if (notify && !(flags & (kNestedLevel | kInitMenuSent)))
        SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    if (notify)
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    if (!FindMenu(menu))
        return 0;
    EnsurePopupClass();
    PopupState s;
    s.menu = menu;
    s.owner = owner;
    s.flags = flags;
    SIZE size = LayoutPopup(s);
    int x = at.x, y = at.y;
    if (flags & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    SIZE screen = CurrentDisplay().ScreenSize();
    if (exclude && (flags & TPM_VERTICAL) && y < exclude->bottom && y + size.cy > exclude->top)
        y = exclude->bottom + size.cy <= screen.cy ? exclude->bottom : exclude->top - size.cy;
    x = std::clamp<int>(x, 0, std::max<int>(0, screen.cx - size.cx));
    y = std::clamp<int>(y, 0, std::max<int>(0, screen.cy - size.cy));
    HWND popup = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#32768", "", WS_POPUP, x, y, size.cx, size.cy,
                                owner, nullptr, nullptr, nullptr);
    if (!popup)
        return 0;
    s.window = popup;
    SetWindowLongPtr(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&s));
    // Opened by a key: the bar's menu selects its first item as Down would, a submenu the first
    // item that can be chosen.
    if ((flags & kByKeyboard) && (flags & kNestedLevel))
        SelectOuterItem(s, 1);
    else if (flags & kByKeyboard)
        MoveHot(s, 1);
    ShowWindow(popup, SW_SHOWNA);
    MenuTracking tracking(popup);

    ShownModal shown;
    FillShown(shown, menu);
    // A scripted choice walks down to its item as the user would, updating each popup on the way;
    // an item that is not there or not enabled cannot be chosen.
    auto end = [&s, menu, owner, notify](int id) {
        if (id == 0) {
            s.ended = true;
            return;
        }
        std::vector<std::pair<HMENU, int>> path;
        if (!PathTo(menu, static_cast<UINT>(id), path))
            return;
        for (const auto& [sub, index] : path)
            if (notify)
                SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(static_cast<WORD>(index), FALSE));
        HMENU parent = menu;
        for (const auto& [sub, index] : path) {
            MenuRecord* m = FindMenu(parent);
            if (!m || index >= static_cast<int>(m->items.size()) || !Selectable(m->items[index]))
                return;
            parent = sub;
        }
        ItemRef ref = FindItem(menu, static_cast<UINT>(id), MF_BYCOMMAND);
        if (ref.menu && Selectable(*ref.item())) {
            s.result = static_cast<UINT>(id);
            s.ended = true;
        }
    };
    auto filter = [&s, exclude](MSG& msg) {
        if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSCHAR)
            return PopupKey(s, msg);
        if (IsPress(msg) && !IsPopupWindow(msg.hwnd)) {
            s.cancelAll = s.ended = true;  // a click elsewhere closes every level and is used up,
            // but on another title of a menu bar it opens that title's menu once this one is gone
            if (IsBarPress(msg) && msg.wParam == HTMENU && !(exclude && PtInRect(exclude, msg.pt)))
                PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            return true;
        }
        return false;
    };
    bool nested = flags & kNestedLevel;
    if (nested) {
        // A deeper level is part of the same menu loop: the script answered at the top.
        if (PumpInsideMenuLoop([&] { return s.ended || !IsWindow(popup); }, filter) == PumpEnd::QUIT)
            s.cancelAll = true;
    } else {
        RunModalLoop(popup, s.ended, shown, end, 0, filter);
    }
    SetWindowLongPtr(popup, GWLP_USERDATA, 0);
    DestroyWindow(popup);
    levelEnd = {s.cancelAll, s.step};
    if (!nested) {
        shown.result = static_cast<int>(s.result);
        if (ModalObserver* observer = CurrentModalObserver())
            observer->ModalEnded(shown);
    }
    return s.result;
}

// ---- menu bar ----

int MenuBarHeight() { return GetSystemMetrics(SM_CYMENU) + 1; }

bool HasMenuBar(const WindowRecord& w) { return !(w.style & WS_CHILD) && FindMenu(w.menu); }

// The bar's rectangle in window coordinates, and each item's.
RECT BarRect(const WindowRecord& w)
{
    RECT insets = NonClientInsets(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle);
    int width = (w.window.right - w.window.left) - insets.right;
    return {insets.left, insets.top, width, insets.top + MenuBarHeight()};
}

std::vector<RECT> BarItemRects(const WindowRecord& w)
{
    std::vector<RECT> rects;
    MenuRecord* m = FindMenu(w.menu);
    if (!m)
        return rects;
    RECT bar = BarRect(w);
    HDC dc = MeasuringDC();
    int x = bar.left;
    for (const MenuItem& item : m->items) {
        int width = TextWidth(dc, LabelOf(item.text)) + 2 * kBarPadding;
        rects.push_back({x, bar.top, x + width, bar.bottom - 1});
        x += width;
    }
    DeleteDC(dc);
    return rects;
}

void PaintMenuBar(const WindowRecord& w, int hot)
{
    HDC dc = GetWindowDC(w.self);
    RECT bar = BarRect(w);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    MenuRecord* m = FindMenu(w.menu);
    std::vector<RECT> rects = BarItemRects(w);
    for (size_t i = 0; m && i < rects.size(); ++i) {
        RECT r = rects[i];
        if (static_cast<int>(i) == hot)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!Selectable(m->items[i]) ? COLOR_GRAYTEXT
                                     : static_cast<int>(i) == hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        DrawText(dc, LabelOf(m->items[i].text).c_str(), -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    ReleaseDC(w.self, dc);
}

// The title at index of the bar, when it can open.
bool TitleOpens(HMENU bar, int index)
{
    MenuRecord* m = FindMenu(bar);
    return m && index >= 0 && index < static_cast<int>(m->items.size()) && Selectable(m->items[index]);
}

// The first title that can open; -1 when none can.
int FirstTitle(HMENU bar)
{
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (TitleOpens(bar, i))
            return i;
    return -1;
}

// The next title from index in the direction of step (-1 or +1) that can open, round the bar.
int NeighbourTitle(HMENU bar, int index, int step)
{
    int n = GetMenuItemCount(bar);
    for (int k = 1; k < n; ++k)
        if (int i = ((index + step * k) % n + n) % n; TitleOpens(bar, i))
            return i;
    return index;
}

// The title whose mnemonic the character is; -1 when none that can open has it.
int TitleOfMnemonic(HMENU bar, WPARAM character)
{
    if (character == 0 || character >= 0x80)
        return -1;
    MenuRecord* m = FindMenu(bar);
    const char c = static_cast<char>(std::tolower(static_cast<int>(character)));
    for (size_t i = 0; m && i < m->items.size(); ++i)
        if (MnemonicOf(m->items[i].text) == c && TitleOpens(bar, static_cast<int>(i)))
            return static_cast<int>(i);
    return -1;
}

// The title the bar's loop has selected: drawn so whenever the bar is drawn meanwhile.
struct SelectedTitle {
    HWND bar = nullptr;
    int index = -1;
};
SelectedTitle& Selected()
{
    static SelectedTitle selected;
    return selected;
}
int SelectedTitleOf(const WindowRecord& w) { return Selected().bar == w.self ? Selected().index : -1; }

void ShowSelectedTitle(HWND hwnd, int index)
{
    Selected() = {index < 0 ? nullptr : hwnd, index};
    if (WindowRecord* w = FindWindow(hwnd))
        PaintMenuBar(*w, index);
}

// The menu of the bar's title at index, shown below it; the command chosen in it, 0 for none.
// A title that is a command itself is chosen at once. Opened from the keyboard, the menu has its
// first item selected.
UINT TrackTitle(HWND hwnd, int index, bool byKeyboard, LevelEnd& end)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !TitleOpens(w->menu, index)) {
        end.cancelAll = true;
        return 0;
    }
    MenuItem item = FindMenu(w->menu)->items[index];
    if (!(item.flags & MF_POPUP))
        return item.id;
    RECT r = BarItemRects(*w)[index];
    ShowSelectedTitle(hwnd, index);
    RECT window;
    GetWindowRect(hwnd, &window);
    OffsetRect(&r, window.left, window.top);
    UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | kInitMenuSent | kBarMenu;
    if (byKeyboard)
        flags |= kByKeyboard;
    return TrackLevel(item.popup, flags, {r.left, r.bottom}, hwnd, &r, end);
}

// The bar with a title selected and no menu open, as F10 or Alt leave it. Whatever window has
// the focus, the keys go to the bar and the focus stays where it is: Left and Right move along
// the titles, Down, Up and Return open the selected one, a title's letter opens that one; Escape,
// Alt, F10 or a click leave the bar. True when the title at index is to open.
bool SelectTitleByKeys(HWND hwnd, int& index)
{
    ShowSelectedTitle(hwnd, index);
    enum class Choice { NONE, OPEN, LEAVE } choice = Choice::NONE;
    auto keys = [&](MSG& msg) {
        const HMENU bar = GetMenu(hwnd);
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (msg.wParam) {
            case VK_LEFT:
            case VK_RIGHT:
                index = NeighbourTitle(bar, index, msg.wParam == VK_LEFT ? -1 : 1);
                ShowSelectedTitle(hwnd, index);
                break;
            case VK_DOWN:
            case VK_UP:
            case VK_RETURN: choice = Choice::OPEN; break;
            case VK_MENU:
                ForgetAltPress();  // the Alt that leaves the bar selects nothing when it is released
                choice = Choice::LEAVE;
                break;
            case VK_ESCAPE:
            case VK_F10: choice = Choice::LEAVE; break;
            default:
                TranslateMessage(&msg);  // a letter comes back as its character
                break;
            }
            return true;
        case WM_CHAR:
        case WM_SYSCHAR:
            // A letter no title has opens nothing.
            if (int title = TitleOfMnemonic(bar, msg.wParam); title >= 0) {
                index = title;
                choice = Choice::OPEN;
            }
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP: return true;
        default: break;
        }
        if (!IsPress(msg))
            return false;
        // A click leaves the bar and is used up; on a title it opens that title's menu.
        if (IsBarPress(msg) && msg.wParam == HTMENU)
            PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        choice = Choice::LEAVE;
        return true;
    };
    PumpInsideMenuLoop([&] { return choice != Choice::NONE || !IsWindow(hwnd); }, keys);
    return choice == Choice::OPEN;
}

// The menu loop of the bar from the title at index, with its menu open (a click, Alt+letter) or
// the title only selected (F10, Alt): WM_INITMENU once, then the titles' menus as the user moves
// along the bar, until a command is chosen or the bar is left. byKeyboard: the keyboard opened it;
// once the keys have moved along the bar, the menus are the keyboard's either way.
void RunMenuBar(HWND hwnd, int index, bool open, bool byKeyboard)
{
    SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(hwnd)), 0);
    if (!TitleOpens(GetMenu(hwnd), index))
        return;
    SendMessage(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    UINT chosen = 0;
    while (IsWindow(hwnd) && (open || SelectTitleByKeys(hwnd, index))) {
        LevelEnd end;
        const bool keyboardMenu = byKeyboard || !open;
        chosen = TrackTitle(hwnd, index, keyboardMenu, end);
        if (chosen || end.cancelAll)
            break;
        // Left or Right: the neighbouring title's menu; Escape, whether a click or a key opened
        // the menu: back to the title alone.
        open = end.step != 0;
        byKeyboard = true;
        if (open)
            index = NeighbourTitle(GetMenu(hwnd), index, end.step);
    }
    SendMessage(hwnd, WM_EXITMENULOOP, FALSE, 0);
    ShowSelectedTitle(hwnd, -1);
    if (chosen)
        PostMessage(hwnd, WM_COMMAND, chosen, 0);
}

}  // namespace

bool MenuBarDefault(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NCDESTROY && !(w.style & WS_CHILD) && w.menu) {
        Destroy(w.menu);  // a window's menu goes with it
        w.menu = nullptr;
        return false;
    }
    if (!HasMenuBar(w))
        return false;
    switch (message) {
    case WM_NCCALCSIZE: {
        RECT* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return false;
        RECT in = NonClientInsets(w.style, w.exStyle);
        *r = {r->left + in.left, r->top + in.top + MenuBarHeight(), r->right - in.right, r->bottom - in.bottom};
        result = 0;
        return true;
    }
    case WM_NCPAINT:
        PaintMenuBar(w, SelectedTitleOf(w));
        return false;  // the rest of the frame (scroll bars) as usual
    case WM_NCHITTEST: {
        POINT p{GET_X_LPARAM(lParam) - w.window.left, GET_Y_LPARAM(lParam) - w.window.top};
        RECT bar = BarRect(w);
        if (!PtInRect(&bar, p))
            return false;
        result = HTMENU;
        return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {  // a title pressed again soon after opens its menu all the same
        if (wParam != HTMENU)
            return false;
        POINT p{GET_X_LPARAM(lParam) - w.window.left, GET_Y_LPARAM(lParam) - w.window.top};
        std::vector<RECT> rects = BarItemRects(w);
        HWND self = w.self;
        for (size_t i = 0; i < rects.size(); ++i)
            if (PtInRect(&rects[i], p)) {
                RunMenuBar(self, static_cast<int>(i), true, false);
                break;
            }
        result = 0;
        return true;
    }
    case WM_SYSCOMMAND: {
        // The bar's keys, from this window or passed up by a child: the first title selected,
        // or the menu of the title with the mnemonic. A disabled window (the owner of a modal
        // loop) opens nothing.
        if ((wParam & 0xFFF0) != SC_KEYMENU)
            return false;
        result = 0;
        if (w.style & WS_DISABLED)
            return true;
        HWND self = w.self;
        if (lParam == 0)
            RunMenuBar(self, FirstTitle(w.menu), false, true);
        else if (int title = TitleOfMnemonic(w.menu, static_cast<WPARAM>(lParam)); title >= 0)
            RunMenuBar(self, title, true, true);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace platform::ui

using namespace platform::ui;

HMENU CreateMenu() { return NewMenu(); }
HMENU CreatePopupMenu() { return NewMenu(); }
BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

BOOL DestroyMenu(HMENU menu)
{
    if (!FindMenu(menu))
        return FALSE;
    Destroy(menu);
    return TRUE;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const MenuResource* r = ResourceTable::FindMenu(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
    if (!r)
        return nullptr;
    int at = 0;
    return BuildMenu(r->items, r->itemCount, at, 0, false);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    MenuRecord* m = FindMenu(menu);
    if (!m || ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(idOrPopup))))
        return FALSE;
    m->items.push_back(MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    MenuRecord* m = FindMenu(menu);
    if (!m || ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(idOrPopup))))
        return FALSE;
    if (!(flags & MF_BYPOSITION)) {
        ItemRef ref = FindItem(menu, position, MF_BYCOMMAND);
        if (!ref.menu)
            return AppendMenu(menu, flags, idOrPopup, text);
        ref.menu->items.insert(ref.menu->items.begin() + static_cast<long>(ref.index), MakeItem(flags, idOrPopup, text));
        return TRUE;
    }
    size_t at = std::min<size_t>(position, m->items.size());  // -1 and beyond: at the end
    m->items.insert(m->items.begin() + static_cast<long>(at), MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text)
{
    ItemRef ref = FindItem(menu, position, flags);
    if (!ref.menu)
        return FALSE;
    MenuItem& item = *ref.item();
    if ((item.flags & MF_POPUP) && (!(flags & MF_POPUP) || reinterpret_cast<HMENU>(idOrPopup) != item.popup))
        Destroy(item.popup);  // a replaced popup is destroyed, as documented
    item = MakeItem(flags, idOrPopup, text);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    ItemRef ref = FindItem(menu, position, flags);
    if (!ref.menu)
        return FALSE;
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<long>(ref.index));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    ItemRef ref = FindItem(menu, position, flags);
    if (!ref.menu)
        return FALSE;
    HMENU popup = (ref.item()->flags & MF_POPUP) ? ref.item()->popup : nullptr;
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<long>(ref.index));
    if (popup)
        Destroy(popup);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* m = FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuRecord* m = FindMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return static_cast<UINT>(-1);
    const MenuItem& item = m->items[position];
    return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuRecord* m = FindMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()) || !(m->items[position].flags & MF_POPUP))
        return nullptr;
    return m->items[position].popup;
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags)
{
    ItemRef ref = FindItem(menu, item, flags);
    if (!ref.menu)
        return 0;
    const std::string& s = ref.item()->text;
    if (!text || size <= 0)
        return static_cast<int>(s.size());
    size_t n = std::min(s.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, s.data(), n);
    text[n] = '\0';
    return static_cast<int>(n);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    ItemRef ref = FindItem(menu, item, flags);
    if (!ref.menu)
        return static_cast<UINT>(-1);
    const MenuItem& it = *ref.item();
    UINT state = it.flags & ~MF_POPUP;
    if (it.isDefault)
        state |= MF_DEFAULT;
    if (it.flags & MF_POPUP)
        state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(it.popup)) << 8);
    return state;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    ItemRef ref = FindItem(menu, item, enable);
    if (!ref.menu)
        return static_cast<UINT>(-1);
    MenuItem& it = *ref.item();
    UINT previous = it.flags & (MF_GRAYED | MF_DISABLED);
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check)
{
    ItemRef ref = FindItem(menu, item, check);
    if (!ref.menu)
        return static_cast<DWORD>(-1);
    MenuItem& it = *ref.item();
    DWORD previous = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return FALSE;
    ItemRef ref;
    if (item != static_cast<UINT>(-1)) {
        ref = FindItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
        if (ref.menu != m)
            return FALSE;
    }
    for (MenuItem& it : m->items)
        it.isDefault = false;
    if (ref.menu)
        ref.item()->isDefault = true;
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT)
{
    MenuRecord* m = FindMenu(menu);
    for (size_t i = 0; m && i < m->items.size(); ++i)
        if (m->items[i].isDefault)
            return byPosition ? static_cast<UINT>(i) : m->items[i].id;
    return static_cast<UINT>(-1);
}

HMENU GetMenu(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || (w->style & WS_CHILD) || (menu && !FindMenu(menu)))
        return FALSE;
    w->menu = menu;  // the old one is the caller's again
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !HasMenuBar(*w))
        return FALSE;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if ((w = FindWindow(hwnd)) && IsWindowVisible(hwnd))
        PaintMenuBar(*w, SelectedTitleOf(*w));
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    if (!FindMenu(menu) || !IsWindow(owner))
        return FALSE;
    LevelEnd end;
    flags &= ~(kInitMenuSent | kNestedLevel | kBarMenu | kByKeyboard);
    bool notify = !(flags & TPM_NONOTIFY);
    if (notify)
        SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    UINT chosen = TrackLevel(menu, flags, {x, y}, owner, params ? &params->rcExclude : nullptr, end);
    if (notify)
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen)
        PostMessage(owner, WM_COMMAND, chosen, 0);
    return chosen ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// ---- accelerators ----

namespace {
struct AcceleratorTable {
    std::vector<ACCEL> entries;
};
platform::HandleTable<AcceleratorTable>& Accelerators()
{
    static platform::HandleTable<AcceleratorTable> table{0x41};
    return table;
}
}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    auto table = std::make_unique<AcceleratorTable>();
    table->entries.assign(entries, entries + count);
    return reinterpret_cast<HACCEL>(static_cast<uintptr_t>(Accelerators().Add(std::move(table))));
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const AcceleratorResource* r = ResourceTable::FindAccelerators(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
    if (!r)
        return nullptr;
    std::vector<ACCEL> entries;
    for (int i = 0; i < r->entryCount; ++i)
        entries.push_back({r->entries[i].virt, r->entries[i].key, r->entries[i].command});
    return CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    return Accelerators().Remove(reinterpret_cast<uintptr_t>(table)) != nullptr;
}

int TranslateAccelerator(HWND window, HACCEL table, const MSG* msg)
{
    AcceleratorTable* t = Accelerators().Get(reinterpret_cast<uintptr_t>(table));
    if (!t || !msg || !IsWindow(window))
        return 0;
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!key && !character)
        return 0;
    BYTE mods = static_cast<BYTE>(((GetKeyState(VK_SHIFT) < 0) ? FSHIFT : 0) | ((GetKeyState(VK_CONTROL) < 0) ? FCONTROL : 0) |
                                  ((GetKeyState(VK_MENU) < 0) ? FALT : 0));
    for (const ACCEL& a : t->entries) {
        bool virt = a.fVirt & FVIRTKEY;
        if (virt != key || a.key != msg->wParam)
            continue;
        if (virt && (a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods)
            continue;
        // A disabled menu item of the same command disables its accelerator too.
        if (HMENU menu = GetMenu(window)) {
            SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            UINT state = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)))
                return 1;
        }
        SendMessage(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

// ---- strings ----

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size)
{
    const StringResource* r = ResourceTable::FindString(id);
    if (!r || !buffer || size <= 0)
        return 0;
    size_t n = std::min(std::strlen(r->text), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, r->text, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
