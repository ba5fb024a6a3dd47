// The dialog manager: "#32770" windows made from templates, their controls, fonts and dialog
// units, the default button and keyboard navigation.

#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/ResourceTable.h"
#include "platform/ui/internal/Mnemonic.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

namespace {

// Per-dialog record in Dialogs(), keyed by the window, added once its window exists and erased at
// WM_NCDESTROY.
struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    // True only when CreateDialogFromTemplate made the font itself; only then is it deleted on
    // failure or destruction.
    bool ownFont = false;
    // Dialog-unit bases for MapDialogRect: x units are quarters of baseX, y units eighths of
    // baseY.
    int baseX = 0, baseY = 0;
    // Answer to DM_GETDEFID; IDOK unless a BS_DEFPUSHBUTTON item or DM_SETDEFID replaces it.
    int defaultId = IDOK;
    int resourceId = 0;
    HWND initialFocus = nullptr;  // where the focus goes once the dialog shows
};

std::map<HWND, DialogState>& Dialogs()
{
    static std::map<HWND, DialogState> dialogs;
    return dialogs;
}

// The pointer points into the map and dies with the entry at WM_NCDESTROY, so callers look it up
// again after anything that may destroy the dialog.
DialogState* StateOf(HWND dialog)
{
    auto it = Dialogs().find(dialog);
    return it == Dialogs().end() ? nullptr : &it->second;
}

// Base units from a font: x = (average width of the 52 letters + 1) / 2, y = the cell height.
SIZE BaseUnitsOf(HFONT font)
{
    // A memory DC needs no window; a null font measures with the system font.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SIZE letters{};
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32(dc, kLetters, 52, &letters);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    // Example: 52 letters 364 wide give 364 / 26 = 14, then (14 + 1) / 2 = 7, the average width
    // rounded.
    return {(letters.cx / 26 + 1) / 2, tm.tmHeight};
}

// Such dialogs are pages inside another one: they leave Enter and Escape to the outer dialog.
bool IsChildDialog(HWND dialog) { return GetWindowLongPtr(dialog, GWL_STYLE) & (WS_CHILD | DS_CONTROL); }

std::string ClassOf(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

bool IsButtonClass(HWND hwnd) { return strcasecmp(ClassOf(hwnd).c_str(), "Button") == 0; }

UINT DialogCode(HWND control, const MSG* msg)
{
    // The key's wParam and the message itself are passed so a control can claim single keys; a
    // null msg asks for its general code.
    return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// A control that can take the focus; its dialog may still be hidden (during WM_INITDIALOG).
bool Focusable(HWND hwnd)
{
    // Tests the WS_VISIBLE bit, not IsWindowVisible, since that would report false for every
    // control of a still-hidden dialog.
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(hwnd);
}

// The dialog's controls in tab order (children in creation order, inside WS_EX_CONTROLPARENT
// children too).
void CollectControls(HWND parent, std::vector<HWND>& out)
{
    // A control-parent child is itself skipped and only its own controls are listed, in place.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongPtr(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            CollectControls(child, out);
        else
            out.push_back(child);
    }
}

// The dialog's control that is or holds hwnd: the focus may sit in a control's own child (the
// edit field of a combo box).
std::vector<HWND>::const_iterator FindControl(const std::vector<HWND>& controls, HWND hwnd)
{
    // Stops at the first window that is not a child, so the walk never leaves the top-level
    // window.
    for (; hwnd; hwnd = GetParent(hwnd)) {
        auto at = std::find(controls.begin(), controls.end(), hwnd);
        if (at != controls.end())
            return at;
        if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return controls.end();
}

void CommandToDialog(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // A missing control still gets its command sent, with a null control handle.
    if (control && !IsWindowEnabled(control))
        return;  // a disabled default button does nothing
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void FocusControl(HWND dialog, HWND control)
{
    if (!control)
        return;
    SetFocus(control);
    if (DialogCode(control, nullptr) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);  // an edit reached by Tab selects its text
    (void)dialog;
}

char MnemonicOf(HWND control)
{
    char text[256] = {};
    GetWindowText(control, text, sizeof text);
    return platform::ui::MnemonicOf(std::string_view(text));
}

// Alt+letter (or the letter alone where the focus takes no characters) goes to the control whose
// text marks it: a label hands on to the control after it, a button is clicked.
bool HandleMnemonic(HWND dialog, char key)
{
    std::vector<HWND> controls;
    CollectControls(dialog, controls);
    // Compared in lower case, so Alt+Shift+letter finds the same control.
    key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!Focusable(controls[i]) || MnemonicOf(controls[i]) != key)
            continue;
        UINT code = DialogCode(controls[i], nullptr);
        // A label is known by its dialog code or its class name; it takes no focus itself.
        if ((code & DLGC_STATIC) || strcasecmp(ClassOf(controls[i]).c_str(), "Static") == 0) {
            // Hands on to the next focusable non-label control in tab order; if there is none,
            // nothing moves but the key still counts as used.
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (Focusable(controls[j]) && !(DialogCode(controls[j], nullptr) & DLGC_STATIC) &&
                    strcasecmp(ClassOf(controls[j]).c_str(), "Static") != 0) {
                    FocusControl(dialog, controls[j]);
                    break;
                }
        } else if (IsButtonClass(controls[i])) {
            // Focused before the click, so the button has the focus afterwards just as after a
            // mouse click.
            SetFocus(controls[i]);
            ClickDialogItem(dialog, GetDlgCtrlID(controls[i]));
        } else {
            FocusControl(dialog, controls[i]);
        }
        // The first matching control wins.
        return true;
    }
    return false;
}

}  // namespace

DialogTemplate DialogTemplate::FromResource(const DialogResource& r)
{
    DialogTemplate t;
    t.resourceId = r.id;
    t.style = r.style;
    t.exStyle = r.exStyle;
    t.x = r.x;
    t.y = r.y;
    t.cx = r.cx;
    t.cy = r.cy;
    // Null caption or face name become empty strings.
    t.caption = r.caption ? r.caption : "";
    t.faceName = r.faceName ? r.faceName : "";
    t.pointSize = r.pointSize;
    for (int i = 0; i < r.itemCount; ++i) {
        const DialogItemResource& ri = r.items[i];
        t.items.push_back({ri.className, ri.text, ri.style, ri.exStyle, ri.x, ri.y, ri.cx, ri.cy, ri.id});
    }
    return t;
}

namespace {

// Reads the binary template's variable parts: WORDs, UTF-16 strings and ordinals.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    // Each read checks the bounds first and leaves the cursor where it was when it fails.
    bool Word(WORD& w)
    {
        if (m_at + 2 > m_size)
            return false;
        std::memcpy(&w, m_data + m_at, 2);
        m_at += 2;
        return true;
    }
    bool Text(std::string& out)
    {
        out.clear();
        // Reads until a zero word; running out of data before it counts as failure.
        for (WORD w; Word(w);) {
            if (w == 0)
                return true;
            uint32_t c = w;
            // A high surrogate takes the next word: 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10)
            // + 0x200 = 0x1F600.
            if (w >= 0xD800 && w < 0xDC00) {
                WORD low;
                if (!Word(low))
                    return false;
                c = 0x10000 + ((w - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, c);
        }
        return false;
    }
    // A string or 0xFFFF + ordinal; ordinal set when it was one.
    bool TextOrOrdinal(std::string& out, int& ordinal)
    {
        ordinal = -1;
        WORD first;
        if (!Word(first))
            return false;
        // The word 0xFFFF marks an ordinal; out is then empty and ordinal holds the value.
        if (first == 0xFFFF) {
            WORD value;
            if (!Word(value))
                return false;
            ordinal = value;
            out.clear();
            return true;
        }
        // Steps back so Text reads the first word again as the string's first character.
        m_at -= 2;
        return Text(out);
    }
    bool Raw(void* into, size_t n)
    {
        if (m_at + n > m_size)
            return false;
        std::memcpy(into, m_data + m_at, n);
        m_at += n;
        return true;
    }
    bool Skip(size_t n) { return (m_at += n) <= m_size; }
    // Rounds the cursor up to a multiple of to: 18 with 4 becomes 20; an aligned cursor stays.
    void Align(size_t to) { m_at = (m_at + to - 1) / to * to; }

private:
    static void AppendUtf8(std::string& s, uint32_t c)
    {
        // UTF-8 by range: one byte below 0x80, two below 0x800, three below 0x10000, four above.
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    const BYTE* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Maps the class ordinals 0x80 to 0x85 to class names; any other ordinal gives null and the
// template is rejected.
const char* PredefinedClass(int atom)
{
    switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
    }
}

}  // namespace

// Parses in stream order: header, menu, window class, caption, the font when DS_SETFONT is set,
// then cdit items; false on any short or bad part, with out possibly half filled.
bool DialogTemplate::FromBinary(const DLGTEMPLATE* binary, size_t size, DialogTemplate& out)
{
    if (!binary)
        return false;
    TemplateReader r(reinterpret_cast<const BYTE*>(binary), size);
    DLGTEMPLATE header;
    if (!r.Raw(&header, sizeof header))
        return false;
    out = DialogTemplate{};
    out.style = header.style;
    out.exStyle = header.dwExtendedStyle;
    out.x = header.x;
    out.y = header.y;
    out.cx = header.cx;
    out.cy = header.cy;
    std::string menu, windowClass;
    int ordinal;
    // The menu and class are read only to step over them; their values are dropped.
    if (!r.TextOrOrdinal(menu, ordinal) || !r.TextOrOrdinal(windowClass, ordinal) || !r.Text(out.caption))
        return false;
    if (header.style & DS_SETFONT) {
        WORD points;
        if (!r.Word(points) || !r.Text(out.faceName))
            return false;
        out.pointSize = points;
    }
    for (int i = 0; i < header.cdit; ++i) {
        // Each item begins on a 4-byte boundary.
        r.Align(4);
        DLGITEMTEMPLATE item;
        if (!r.Raw(&item, sizeof item))
            return false;
        Item made{{}, {}, item.style, item.dwExtendedStyle, item.x, item.y, item.cx, item.cy,
                  static_cast<int>(static_cast<short>(item.id))};
        int atom;
        if (!r.TextOrOrdinal(made.className, atom))
            return false;
        if (atom >= 0) {
            const char* name = PredefinedClass(atom);
            if (!name)
                return false;
            made.className = name;
        }
        int textOrdinal;
        if (!r.TextOrOrdinal(made.text, textOrdinal))
            return false;
        if (textOrdinal >= 0)
            made.text = "#" + std::to_string(textOrdinal);
        WORD extra;
        // A word counts the item's creation data, which is skipped unread.
        if (!r.Word(extra) || !r.Skip(extra))
            return false;
        out.items.push_back(std::move(made));
    }
    return true;
}

HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM init, CWnd* object)
{
    DialogState state;
    state.proc = proc;
    state.resourceId = t.resourceId;
    if ((t.style & DS_SETFONT) && !t.faceName.empty()) {
        // A negative height asks for the character height in pixels at 96 per inch: 9 points give
        // -MulDiv(9, 96, 72) = -12.
        state.font = CreateFont(-MulDiv(t.pointSize, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                0, 0, 0, 0, t.faceName.c_str());
        state.ownFont = state.font != nullptr;
    }
    SIZE base = state.font ? BaseUnitsOf(state.font) : SIZE{LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};
    state.baseX = base.cx;
    state.baseY = base.cy;
    auto toPixels = [&](int x, int y, int cx, int cy) {
        // Example: x 10 with base 8 gives 10 * 8 / 4 = 20 pixels; y 8 with base 16 gives 8 * 16 /
        // 8 = 16.
        return RECT{MulDiv(x, base.cx, 4), MulDiv(y, base.cy, 8), MulDiv(x + cx, base.cx, 4), MulDiv(y + cy, base.cy, 8)};
    };

    // The template's rectangle is the client area; the frame comes around it.
    bool child = t.style & WS_CHILD;
    // Created hidden; it is shown after WM_INITDIALOG when the template asks for WS_VISIBLE.
    DWORD style = t.style & ~WS_VISIBLE;
    // DS_CONTROL adds WS_EX_CONTROLPARENT, so an outer dialog's CollectControls walks into this
    // one's controls.
    DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0) |
                    ((t.style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0);
    RECT client = toPixels(t.x, t.y, t.cx, t.cy);
    RECT insets = NonClientInsets(style, exStyle);
    int width = client.right - client.left + insets.left + insets.right;
    int height = client.bottom - client.top + insets.top + insets.bottom;
    int x = client.left, y = client.top;
    // A top-level dialog's template position counts from the parent's client origin, turned into
    // screen coordinates.
    if (!child) {
        POINT origin{0, 0};
        if (parent)
            ClientToScreen(parent, &origin);
        x += origin.x;
        y += origin.y;
        if (t.style & DS_CENTER) {
            RECT area{0, 0, CurrentDisplay().ScreenSize().cx, CurrentDisplay().ScreenSize().cy};
            if (parent && IsWindowVisible(parent))
                GetWindowRect(parent, &area);
            // DS_CENTER overrides that: an 800-wide area and a 300-wide dialog give x = (0 + 800 -
            // 300) / 2 = 250.
            x = (area.left + area.right - width) / 2;
            y = (area.top + area.bottom - height) / 2;
        }
    }
    // The pending object is set only around CreateWindowEx and taken back whatever its result.
    if (object)
        SetPendingObject(object);
    HWND dialog = CreateWindowEx(exStyle, "#32770", t.caption.c_str(), style, x, y, width, height, parent,
                                 child ? reinterpret_cast<HMENU>(static_cast<uintptr_t>(0)) : nullptr, nullptr, nullptr);
    if (object)
        TakePendingObject();
    // No Dialogs() entry exists yet, so WM_NCDESTROY could not free the font; it is freed here.
    if (!dialog) {
        if (state.ownFont)
            DeleteObject(state.font);
        return nullptr;
    }
    // Registered only now, so messages sent during CreateWindowEx find no state and get the
    // defaults.
    Dialogs()[dialog] = state;
    HFONT font = state.font;

    for (const DialogTemplate::Item& item : t.items) {
        RECT r = toPixels(item.x, item.y, item.cx, item.cy);
        // Control ids are 16-bit; IDC_STATIC (-1) stays -1.
        HMENU id = reinterpret_cast<HMENU>(static_cast<intptr_t>(static_cast<short>(item.id)));
        // WS_CHILD is forced on every item, whatever its template style.
        HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                                      item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                      id, nullptr, nullptr);
        if (!control) {
            // With DS_NOFAILCREATE a failed control is dropped; otherwise the whole dialog is
            // destroyed and WM_NCDESTROY frees its font.
            if (t.style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(dialog);
            return nullptr;
        }
        if (font)
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // When several items are default push buttons, the last one sets the default id.
        if (IsButtonClass(control) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            if (DialogState* s = StateOf(dialog))
                s->defaultId = item.id;
    }
    std::vector<HWND> controls;
    CollectControls(dialog, controls);
    HWND firstTab = nullptr;
    for (HWND c : controls)
        if ((GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP) && Focusable(c)) {
            firstTab = c;
            break;
        }
    // Kept to tell whether the proc moved the focus during WM_INITDIALOG.
    HWND focusBefore = GetFocus();
    LRESULT focusFirst = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), init);
    // The proc may have destroyed the dialog during WM_INITDIALOG.
    if (!IsWindow(dialog))
        return nullptr;
    if (DialogState* s = StateOf(dialog)) {
        HWND focus = GetFocus();
        // A nonzero WM_INITDIALOG result asks for the first tab stop; otherwise a focus the proc
        // set inside the dialog is kept, else none.
        s->initialFocus = focusFirst ? GetNextDlgTabItem(dialog, nullptr, FALSE)
                                     : (focus != focusBefore && IsChild(dialog, focus) ? focus : nullptr);
    }
    if (t.style & WS_VISIBLE)
        ShowDialog(dialog);
    return IsWindow(dialog) ? dialog : nullptr;
}

// The saved focus is applied only when the focus is not already inside the dialog.
void ShowDialog(HWND dialog)
{
    ShowWindow(dialog, SW_SHOWNORMAL);
    DialogState* s = StateOf(dialog);
    if (s && s->initialFocus && IsWindow(s->initialFocus) && !IsChild(dialog, GetFocus()))
        FocusControl(dialog, s->initialFocus);
}

int DialogTemplateId(HWND dialog)
{
    DialogState* s = StateOf(dialog);
    return s ? s->resourceId : 0;
}

void ClickDialogItem(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    WNDCLASS wc{};
    // BM_CLICK is used only when a real Button class procedure is registered; otherwise the
    // command goes straight to the dialog.
    if (control && IsButtonClass(control) && GetClassInfo(nullptr, "Button", &wc) && wc.lpfnWndProc != &::DefWindowProc)
        SendMessage(control, BM_CLICK, 0, 0);
    else
        CommandToDialog(dialog, id);
}

namespace {

LRESULT DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(dialog, message, wParam, lParam);
}

// Constructing this registers the "#32770" class; EnsureDialogClass does so only when it is not
// yet registered.
struct DialogClass {
    DialogClass()
    {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &DialogClassProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = "#32770";
        RegisterClass(&wc);
    }
};

}  // namespace

void EnsureDialogClass()
{
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, "#32770", &wc))
        DialogClass{};
}

}  // namespace platform::ui

using namespace platform::ui;

HWND CreateDialogIndirectParam(HINSTANCE, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc, LPARAM init)
{
    DialogTemplate t;
    // The caller's template lives in memory of its own making: its extent is what it says.
    if (!DialogTemplate::FromBinary(dialogTemplate, SIZE_MAX / 2, t))
        return nullptr;
    EnsureDialogClass();
    return CreateDialogFromTemplate(t, parent, proc, init, nullptr);
}

HWND CreateDialogParam(HINSTANCE, LPCSTR name, HWND parent, DLGPROC proc, LPARAM init)
{
    // The name is taken as an integer resource id; it is never looked up as text.
    const DialogResource* r = ResourceTable::FindDialog(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
    if (!r)
        return nullptr;
    EnsureDialogClass();
    return CreateDialogFromTemplate(DialogTemplate::FromResource(*r), parent, proc, init, nullptr);
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* s = StateOf(dialog);
    if (s && s->proc) {
        // The dialog's proc sees each message first; its WM_INITDIALOG result is returned
        // unchanged.
        INT_PTR handled = s->proc(dialog, message, wParam, lParam);
        if (message == WM_INITDIALOG)
            return handled;
        if (handled)
            return GetWindowLongPtr(dialog, 0);  // DWLP_MSGRESULT is not kept: handled means 0
        // Looked up again because the proc may have destroyed the dialog and erased its entry.
        s = StateOf(dialog);
    }
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_GETFONT: return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    // Closing becomes an IDCANCEL command, so it takes the Cancel path.
    case WM_CLOSE:
        CommandToDialog(dialog, IDCANCEL);
        return 0;
    // The id is in the low word and DC_HASDEFID in the high word, as VK_RETURN expects.
    case DM_GETDEFID: return s ? MAKELONG(static_cast<WORD>(s->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (s)
            s->defaultId = static_cast<int>(wParam);
        return TRUE;
    // The entry lives until WM_NCDESTROY, the last message the window gets.
    case WM_NCDESTROY:
        if (s) {
            if (s->ownFont)
                DeleteObject(s->font);
            Dialogs().erase(dialog);
        }
        return DefWindowProc(dialog, message, wParam, lParam);
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// Hides rather than destroys; a dialog with a CWnd object has its modal loop told to end with the
// result.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    // Dialogs run by CDialog end through their object's modal loop.
    if (!IsWindow(dialog))
        return FALSE;
    if (CWnd* object = CWnd::FromHandlePermanent(dialog))
        object->EndModalLoop(static_cast<int>(result));
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    // Only messages for the dialog or one of its descendants are taken.
    if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    // A control-parent child dialog (a tab page) inside another dialog shares that dialog's
    // navigation: the outer one takes its keys and walks into it.
    if ((GetWindowLongPtr(dialog, GWL_STYLE) & WS_CHILD) && (GetWindowLongPtr(dialog, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
        for (HWND up = GetParent(dialog); up; up = GetParent(up))
            if (StateOf(up))
                return FALSE;
    if (msg->message == WM_KEYDOWN) {
        UINT code = DialogCode(msg->hwnd, msg);
        // A control that wants all keys gets every key press unchanged.
        if (code & DLGC_WANTALLKEYS)
            return FALSE;
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                return FALSE;
            // Shift held moves backward.
            FocusControl(dialog, GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS)
                return FALSE;
            // Left and Up move backward within the group; a radio button reached this way is also
            // clicked, so it becomes the checked one.
            if (HWND next = GetNextDlgGroupItem(dialog, GetFocus(), msg->wParam == VK_LEFT || msg->wParam == VK_UP)) {
                SetFocus(next);
                if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON)
                    SendMessage(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        case VK_RETURN:
            // A child dialog leaves Enter and Escape to its outer dialog.
            if (IsChildDialog(dialog))
                return FALSE;
            {
                LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
                // Without DC_HASDEFID in the answer, Enter acts as IDOK.
                CommandToDialog(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
            }
            return TRUE;
        case VK_ESCAPE:
            if (IsChildDialog(dialog))
                return FALSE;
            CommandToDialog(dialog, IDCANCEL);
            return TRUE;
        default: return FALSE;
        }
    }
    // The WM_CHAR after Enter, Escape or Tab is swallowed when the control does not take
    // characters, since the key press already acted.
    if (msg->message == WM_CHAR && (msg->wParam == '\r' || msg->wParam == 27 || msg->wParam == '\t'))
        return !(DialogCode(msg->hwnd, msg) & (DLGC_WANTALLKEYS | DLGC_WANTCHARS));  // the key already acted
    if (msg->message == WM_SYSCHAR && msg->wParam < 0x80)
        return HandleMnemonic(dialog, static_cast<char>(msg->wParam));
    // A plain letter or digit works as a mnemonic only while the focus is in a control that takes
    // no typing.
    if (msg->message == WM_CHAR && msg->wParam < 0x80 && msg->hwnd != dialog &&
        !(DialogCode(msg->hwnd, msg) & (DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTALLKEYS)) &&
        std::isalnum(static_cast<int>(msg->wParam)))
        return HandleMnemonic(dialog, static_cast<char>(msg->wParam));
    return FALSE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* s = StateOf(dialog);
    if (!s || !rect)
        return FALSE;
    // Example: left 10 with baseX 7 gives MulDiv(10, 7, 4) = 18 pixels, rounded.
    rect->left = MulDiv(rect->left, s->baseX, 4);
    rect->right = MulDiv(rect->right, s->baseX, 4);
    rect->top = MulDiv(rect->top, s->baseY, 8);
    rect->bottom = MulDiv(rect->bottom, s->baseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // Measured once, on the first call, with the system font.
    static SIZE base = BaseUnitsOf(nullptr);
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy)));
}

namespace {

// The group of controls[i]: from the last WS_GROUP at or before it to before the next WS_GROUP.
std::pair<size_t, size_t> GroupAround(const std::vector<HWND>& controls, size_t i)
{
    // The first control of the list counts as a group start even without WS_GROUP.
    size_t first = i, last = i;
    while (first > 0 && !(GetWindowLongPtr(controls[first], GWL_STYLE) & WS_GROUP))
        --first;
    while (last + 1 < controls.size() && !(GetWindowLongPtr(controls[last + 1], GWL_STYLE) & WS_GROUP))
        ++last;
    return {first, last};
}

bool IsRadio(HWND control) { return (DialogCode(control, nullptr) & DLGC_RADIOBUTTON) != 0; }
bool IsChecked(HWND control) { return SendMessage(control, BM_GETCHECK, 0, 0) != BST_UNCHECKED; }

// Tab enters a group of radio buttons at its checked button only; a group with none checked
// keeps each button's own tab stop, so that it can still be reached.
bool TabPassesOver(const std::vector<HWND>& controls, size_t i)
{
    // A checked radio or a non-radio is always a stop; an unchecked radio is passed over only when
    // another radio in its group is checked.
    if (!IsRadio(controls[i]) || IsChecked(controls[i]))
        return false;
    const auto [first, last] = GroupAround(controls, i);
    for (size_t j = first; j <= last; ++j)
        if (j != i && IsRadio(controls[j]) && IsChecked(controls[j]))
            return true;
    return false;
}

}  // namespace

// The given control stays a stop even when it would be passed over, so it can be found and stepped
// from.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls;
    CollectControls(dialog, controls);
    std::vector<HWND> stops;
    for (size_t i = 0; i < controls.size(); ++i)
        if ((GetWindowLongPtr(controls[i], GWL_STYLE) & WS_TABSTOP) && Focusable(controls[i]) &&
            (controls[i] == control || !TabPassesOver(controls, i)))
            stops.push_back(controls[i]);
    if (stops.empty())
        return nullptr;
    auto at = FindControl(stops, control);
    // An unknown or null control starts at the first stop, or the last one when moving backward.
    if (at == stops.end())
        return previous ? stops.back() : stops.front();
    size_t i = static_cast<size_t>(at - stops.begin());
    // Example with 4 stops at index 0: forward gives index 1, backward (0 + 3) % 4 = 3.
    return stops[(i + (previous ? stops.size() - 1 : 1)) % stops.size()];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls;
    CollectControls(dialog, controls);
    auto at = FindControl(controls, control);
    if (at == controls.end())
        return nullptr;
    const size_t i = static_cast<size_t>(at - controls.begin());
    const auto [first, last] = GroupAround(controls, i);
    size_t n = last - first + 1;
    for (size_t k = 1; k < n; ++k) {
        // Wraps within the group: with 3 members, offset 2 and k = 1 forward give (2 + 1) % 3 = 0,
        // the first member.
        size_t j = first + (i - first + (previous ? n - k : k)) % n;
        if (Focusable(controls[j]))
            return controls[j];
    }
    // No other focusable member: the control itself is returned.
    return control;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size)
{
    return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), text, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // Signed reinterprets the bits: 0xFFFFFFFF is written as "-1".
    std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    char text[64] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    errno = 0;
    // strtoll skips leading blanks; trailing spaces are skipped next, and anything else left over
    // fails.
    long long value = std::strtoll(text, &end, 10);
    while (end && *end == ' ')
        ++end;
    // Fails on no digits or an out-of-range value: signed takes INT32_MIN to INT32_MAX, unsigned
    // refuses "-1".
    bool ok = end != text && end && !*end && errno == 0 &&
              (isSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX);
    if (translated)
        *translated = ok;
    // A failed read returns 0, which translated tells apart from a real 0.
    return ok ? static_cast<UINT>(value) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    // Every id in the range is set; a check outside the range leaves all unchecked, and missing
    // ids are skipped.
    for (int id = first; id <= last; ++id)
        CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}
