// The message box: icon, wrapped text and the MB_ buttons, drawn by the layer in a modal loop.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/DisabledOwner.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/internal/Mnemonic.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

namespace {

// The observer that RunModalLoop and MessageBox report to. When it is set, it gets ModalReady the
// first time the loop's queue runs empty, and ModalEnded after the box is destroyed.
// SetModalObserver replaces it, and a null value turns both calls off.
ModalObserver* g_observer = nullptr;

// Pixel sizes that Layout uses to place the icon, the wrapped text and the button row, and that
// Paint uses to draw the icon circle.
constexpr int kMargin = 12, kButtonWidth = 75, kButtonHeight = 23, kGap = 6, kIcon = 32, kMaxTextWidth = 400;

// One push button of the box. Its rect is left empty by ButtonsOf and filled by Layout. Paint
// draws it there and WM_LBUTTONUP hit-tests it there.
struct BoxButton {
    int id;
    const char* label;
    RECT rect;
};

// Lives on MessageBox's stack. Its address sits in GWLP_USERDATA only between creation and just
// before DestroyWindow, so StateOf returns null outside that span and every handler checks for it.
struct BoxState {
    std::string text;
    UINT type = 0;
    std::vector<BoxButton> buttons;
    int focusIndex = 0;  // the button Return presses: the default one first, moved by Tab and the arrows
    int cancelId = 0;  // 0: Escape and closing do nothing (Abort/Retry/Ignore, Yes/No)
    RECT textRect{};
    bool ended = false;
    int result = 0;
};

// Picks the row by the MB_TYPEMASK bits, left to right as drawn; any unlisted value gets a lone
// OK. A '&' in a label marks the letter PressMnemonic matches and that Paint underlines.
std::vector<BoxButton> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort", {}}, {IDRETRY, "&Retry", {}}, {IDIGNORE, "&Ignore", {}}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes", {}}, {IDNO, "&No", {}}, {IDCANCEL, "Cancel", {}}};
    case MB_YESNO: return {{IDYES, "&Yes", {}}, {IDNO, "&No", {}}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry", {}}, {IDCANCEL, "Cancel", {}}};
    default: return {{IDOK, "OK", {}}};
    }
}

// Cancel wins wherever it is present. Otherwise a single button doubles as cancel, so MB_OK gives
// IDOK. Otherwise the result is 0, so MB_YESNO and MB_ABORTRETRYIGNORE give 0.
int CancelIdOf(const std::vector<BoxButton>& buttons)
{
    for (const BoxButton& b : buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    return buttons.size() == 1 ? buttons[0].id : 0;
}

// Null before MessageBox stores the state and after it clears it, e.g. for messages sent during
// CreateWindowEx.
BoxState* StateOf(HWND box) { return reinterpret_cast<BoxState*>(GetWindowLongPtr(box, GWLP_USERDATA)); }

// Only the first result counts, so later clicks or keys are ignored. Setting ended is what stops
// RunModalLoop, which holds a reference to this flag.
void End(HWND box, int result)
{
    if (BoxState* s = StateOf(box); s && !s->ended) {
        s->ended = true;
        s->result = result;
    }
}

// To the next button (step 1) or the one before (-1), round the row.
void MoveFocus(HWND box, BoxState& s, int step)
{
    // ButtonsOf never returns an empty row, so count is at least 1 and the modulo is defined.
    const int count = static_cast<int>(s.buttons.size());
    // Adding count keeps the left side non-negative, since % of a negative number stays negative.
    // With 3 buttons at index 0 and step -1: (0 - 1 + 3) % 3 = 2, the last button.
    s.focusIndex = (s.focusIndex + step + count) % count;
    // No erase is asked for, because Paint fills the whole client area itself.
    InvalidateRect(box, nullptr, FALSE);
}

// A typed letter that a button's label underlines presses that button.
bool PressMnemonic(HWND box, const BoxState& s, WPARAM character)
{
    // Only ASCII characters are looked up; anything from 0x80 up presses nothing.
    if (character >= 0x80)
        return false;
    // The typed character is lowercased before it is compared with each label's mnemonic.
    const char key = static_cast<char>(std::tolower(static_cast<int>(character)));
    for (const BoxButton& b : s.buttons)
        if (MnemonicOf(b.label) == key) {
            End(box, b.id);
            return true;
        }
    return false;
}

// The keys of a box: Tab (Shift+Tab back) and the arrows move between the buttons, Return
// presses the focused one, Escape is the box's cancel where it has one.
void OnKey(HWND box, BoxState& s, WPARAM key)
{
    switch (key) {
    // GetKeyState is negative while Shift is held, which reverses the step.
    case VK_TAB: MoveFocus(box, s, GetKeyState(VK_SHIFT) < 0 ? -1 : 1); break;
    case VK_RIGHT:
    case VK_DOWN: MoveFocus(box, s, 1); break;
    case VK_LEFT:
    case VK_UP: MoveFocus(box, s, -1); break;
    // focusIndex stays in range: MessageBox clamps it at the start and MoveFocus wraps it.
    case VK_RETURN: End(box, s.buttons[static_cast<size_t>(s.focusIndex)].id); break;
    case VK_ESCAPE:
        // Boxes without a cancel button ignore Escape, so the user must pick a button.
        if (s.cancelId)
            End(box, s.cancelId);
        break;
    default: break;
    }
}

// The colour of the icon circle for the masked MB_ICON bits. Error is red, question and
// information are blue, and every other value is amber.
COLORREF IconColor(UINT icon)
{
    switch (icon) {
    case MB_ICONERROR: return RGB(192, 0, 0);
    case MB_ICONQUESTION:
    case MB_ICONINFORMATION: return RGB(0, 64, 192);
    default: return RGB(224, 176, 0);
    }
}

void Paint(HWND box, BoxState& s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(box, &ps);
    RECT client;
    GetClientRect(box, &client);
    // Covers the whole client area. This is why MoveFocus can invalidate without asking for an
    // erase.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // The icon is drawn only when the type carries MB_ICON bits: a filled circle kIcon wide at the
    // margin, with a white glyph centred in it.
    if (UINT icon = s.type & MB_ICONMASK) {
        HBRUSH brush = CreateSolidBrush(IconColor(icon));
        // The brush is selected out again before DeleteObject, so a brush still selected into the
        // DC is never deleted.
        HGDIOBJ old = SelectObject(dc, brush);
        SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, kMargin, kMargin, kMargin + kIcon, kMargin + kIcon);
        SelectObject(dc, old);
        DeleteObject(brush);
        RECT mark{kMargin, kMargin, kMargin + kIcon, kMargin + kIcon};
        SetTextColor(dc, RGB(255, 255, 255));
        const char* glyph = icon == MB_ICONERROR ? "X" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONINFORMATION ? "i" : "!";
        DrawText(dc, glyph, -1, &mark, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text = s.textRect;
    // Uses the same flags as Layout's DT_CALCRECT pass, so the text breaks at the same words
    // inside textRect.
    DrawText(dc, s.text.c_str(), -1, &text, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    // The focused button looks like the default one, as a dialog's push buttons do, and has the
    // focus frame.
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        RECT r = s.buttons[i].rect;
        const bool focused = static_cast<int>(i) == s.focusIndex;
        // The focused button gets a 1-pixel frame, and its face is drawn one pixel inside that
        // frame.
        if (focused) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&r, -1, -1);
        }
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
        // Unlike the message text, this call has no DT_NOPREFIX, so a label's '&' underlines the
        // next letter instead of being shown.
        DrawText(dc, s.buttons[i].label, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (focused) {
            // The dotted focus rectangle sits 3 pixels inside the button face.
            InflateRect(&r, -3, -3);
            DrawFocusRect(dc, &r);
        }
    }
    EndPaint(box, &ps);
}

// Paint falls through to DefWindowProc while there is no state. Mouse, key and close messages
// return 0 whether or not state exists.
LRESULT BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    BoxState* s = StateOf(box);
    switch (message) {
    case WM_PAINT:
        if (s) {
            Paint(box, *s);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (s) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // A button is pressed when the release point is inside it; where the press began is
            // not checked.
            for (const BoxButton& b : s->buttons)
                if (PtInRect(&b.rect, p))
                    End(box, b.id);
        }
        return 0;
    case WM_KEYDOWN:
        if (s)
            OnKey(box, *s, wParam);
        return 0;
    case WM_CHAR:
        if (s)
            PressMnemonic(box, *s, wParam);
        return 0;
    // Alt+letter presses a button when its mnemonic matches. Otherwise the message goes to
    // DefWindowProc.
    case WM_SYSCHAR:
        if (s && PressMnemonic(box, *s, wParam))
            return 0;
        break;
    // Returning 0 without DefWindowProc keeps the window alive. The loop then ends on the result,
    // and MessageBox destroys the box itself.
    case WM_CLOSE:
        if (s && s->cancelId)
            End(box, s->cancelId);
        return 0;
    default:
        break;
    }
    return DefWindowProc(box, message, wParam, lParam);
}

// Registers the class once per process. A later call finds it through GetClassInfo and returns.
void EnsureBoxClass()
{
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, "TrovMessageBox", &wc))
        return;
    wc.lpfnWndProc = &BoxProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "TrovMessageBox";
    RegisterClass(&wc);
}

// Lays the box out: text wrapped beside the icon, buttons centred below.
SIZE Layout(BoxState& s)
{
    // This DC exists only to measure the text in the same font Paint uses.
    HDC measure = CreateCompatibleDC(nullptr);
    SelectObject(measure, GetStockObject(DEFAULT_GUI_FONT));
    RECT text{0, 0, kMaxTextWidth, 0};
    // DT_CALCRECT wraps at kMaxTextWidth and sets right and bottom to the text's real extent,
    // which may be narrower than 400.
    DrawText(measure, s.text.c_str(), -1, &text, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    DeleteDC(measure);
    // The text starts after the icon and a margin: 12 + 32 + 12 = 56 with an icon, 12 without.
    int left = kMargin + ((s.type & MB_ICONMASK) ? kIcon + kMargin : 0);
    // The text row is at least as tall as the icon, so one short line still clears the circle.
    int textHeight = std::max<int>(text.bottom - text.top, (s.type & MB_ICONMASK) ? kIcon : 0);
    // n buttons with a gap between each pair. Three buttons give 3 * (75 + 6) - 6 = 237.
    int buttonsWidth = static_cast<int>(s.buttons.size()) * (kButtonWidth + kGap) - kGap;
    // The box is as wide as the wider of the text row or the button row, plus margins. With
    // 100-pixel text, an icon and three buttons: max(56 + 100 + 12, 237 + 24) = 261.
    int width = std::max<int>(left + (text.right - text.left) + kMargin, buttonsWidth + 2 * kMargin);
    s.textRect = {left, kMargin, left + (text.right - text.left), kMargin + textHeight};
    int top = kMargin + textHeight + kMargin;
    // Centres the button row. In the example above, x = (261 - 237) / 2 = 12.
    int x = (width - buttonsWidth) / 2;
    for (BoxButton& b : s.buttons) {
        b.rect = {x, top, x + kButtonWidth, top + kButtonHeight};
        x += kButtonWidth + kGap;
    }
    // This is the client size; MessageBox adds the frame insets to it.
    return {width, top + kButtonHeight + kMargin};
}

}  // namespace

void SetModalObserver(ModalObserver* observer) { g_observer = observer; }
ModalObserver* CurrentModalObserver() { return g_observer; }

// Runs until the ended flag, held by reference, turns true or the window is gone. If the window is
// destroyed some other way, the loop stops without calling end. cancelResult is passed to end when
// WM_QUIT arrives or no message can come any more. filter sees each message first and swallows it
// by returning true.
void RunModalLoop(HWND window, const bool& ended, ShownModal& shown, const std::function<void(int)>& end,
                  int cancelResult, const std::function<bool(MSG&)>& filter)
{
    // Left on every way out, an exception's included.
    struct Running {
        HWND window;
        Running(HWND w, ModalKind kind) : window(w) { ModalLoopEntered(w, kind); }
        ~Running() { ModalLoopLeft(window); }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(window, shown.kind);
    bool ready = false;
    // IsWindow ends the loop when the window is destroyed without a result.
    while (!ended && IsWindow(window)) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Swallowing WM_QUIT here would leave the outer loop running, so it is posted
                // again.
                PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
                end(cancelResult);
                break;
            }
            if (filter && filter(msg))
                continue;
            CWinApp* app = AfxGetApp();
            // When the application's PreTranslateMessage returns true it has handled the message,
            // so translate and dispatch are skipped.
            if (!app || !app->PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        // ModalReady runs once, the first time the queue is empty, so the box has already been
        // shown and painted. The continue re-checks the flag and the queue, because the observer
        // may have ended the box or posted messages.
        if (!ready) {
            ready = true;
            if (g_observer)
                shown.answered = g_observer->ModalReady(shown, window, end);
            continue;
        }
        // WaitForMessages blocks until a message arrives. When it returns false, the box is
        // cancelled.
        if (!WaitForMessages()) {
            end(cancelResult);  // nothing can come any more: cancelled rather than hung
            break;
        }
    }
}

}  // namespace platform::ui

using namespace platform::ui;

// Returns the pressed button's id. It returns 0 when the window cannot be created, or when the box
// is destroyed without a result being set.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    EnsureBoxClass();
    BoxState state;
    // Null text is shown as an empty box.
    state.text = text ? text : "";
    state.type = type;
    state.buttons = ButtonsOf(type);
    state.cancelId = CancelIdOf(state.buttons);
    // The MB_DEFMASK bits shifted down give the default button's index: 0x100 gives 1. The index
    // is clamped to the last button, so MB_OK with 0x200 gives 0.
    state.focusIndex = std::min<int>(static_cast<int>((type & MB_DEFMASK) >> 8), static_cast<int>(state.buttons.size()) - 1);
    SIZE size = Layout(state);
    // The owner is a top-level window, disabled while the box runs.
    if (!owner)
        owner = GetActiveWindow();
    // Walks up from a child control to the top-level window that will be disabled.
    while (owner && (GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD))
        owner = GetParent(owner);
    // Without a caption, the application's name is used, or an empty title if there is none.
    std::string title = caption ? caption : (AfxGetAppName() ? AfxGetAppName() : "");
    RECT frame{0, 0, size.cx, size.cy};
    // The window grows by the frame's insets, so the client area matches Layout's size exactly.
    RECT insets = NonClientInsets(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME);
    frame.right += insets.left + insets.right;
    frame.bottom += insets.top + insets.bottom;
    SIZE screen = CurrentDisplay().ScreenSize();
    // The box is centred on the screen, not on its owner.
    int x = (screen.cx - frame.right) / 2, y = (screen.cy - frame.bottom) / 2;
    HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, "TrovMessageBox", title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                              x, y, frame.right, frame.bottom, owner, nullptr, nullptr, nullptr);
    if (!box)
        return 0;
    // The state is stored only after creation, so messages sent during CreateWindowEx see no
    // state.
    SetWindowLongPtr(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    // The owner stays disabled until GiveBack, which runs while the box still exists.
    DisabledOwner waiting(owner);
    ShowWindow(box, SW_SHOW);

    // A description of the box for the observer: its kind, caption, text and button labels, and
    // later its result.
    ShownModal shown;
    shown.kind = ModalKind::MessageBox;
    shown.caption = title;
    shown.text = state.text;
    for (const BoxButton& b : state.buttons)
        shown.buttons.push_back(b.label);
    // The observer receives this callback and can answer the box with any result.
    auto end = [box](int result) { End(box, result); };
    // The result on WM_QUIT or on a dead queue is the cancel id, or else the first button, so
    // Yes/No yields IDYES.
    RunModalLoop(box, state.ended, shown, end, state.cancelId ? state.cancelId : state.buttons.front().id);

    waiting.GiveBack(box);
    // The state is cleared before DestroyWindow, since it goes out of scope after return and the
    // destroy messages must not reach it.
    SetWindowLongPtr(box, GWLP_USERDATA, 0);
    DestroyWindow(box);
    shown.result = state.result;
    if (g_observer)
        g_observer->ModalEnded(shown);
    return state.result;
}

// The third argument is ignored. Passing a null caption makes the box use the application's name.
int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    return MessageBox(platform::ui::DefaultModalOwner(), text, nullptr, type);
}

// A zero type becomes MB_ICONERROR, which is an OK button with the red error icon.
int platform::ui::ReportByMessageBox(const char* message, UINT type)
{
    return AfxMessageBox(message, type ? type : MB_ICONERROR);
}
