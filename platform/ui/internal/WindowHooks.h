#pragma once
// How the parts of the window layer call each other inside the registry.

#include "platform/ui/internal/WindowRecord.h"

namespace platform::ui {

// Binding of permanent objects (CWnd.cpp).
void BindPendingObject(WindowRecord& w);
void TakePendingObject();
// The object the next created window binds to (dialogs made by the dialog manager, MDI
// children made by the MDI client).
void SetPendingObject(CWnd* wnd);
void UnbindObject(WindowRecord& w);
void RegisterFrameworkClasses();

// Painting, focus and capture follow the tree (Painting.cpp).
void WindowShown(HWND hwnd);
void WindowHidden(HWND hwnd);
void WindowMoving(HWND hwnd, UINT flags);
void WindowMoved(HWND hwnd, UINT flags);
void WindowDisabled(HWND hwnd);
void WindowDestroyed(HWND hwnd);
void FrameChanged(HWND hwnd);
LRESULT DefaultPaintAndInput(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam);

// Input (Input.cpp).
bool NextInputMessage(MSG& msg, HWND filter, bool remove);
void InputWindowGone(HWND hwnd);
// A window is being hidden: besides what InputWindowGone does, the window that tracks the pointer
// in it, or in one of its descendants, gets its WM_MOUSELEAVE (unless it is being destroyed).
void InputWindowHidden(HWND hwnd);
void TranslateKeyText(const MSG& msg);
void ResetInput();
// Whether the key message being handled is the release of an Alt pressed with no other key or
// click before it (the menu bar's key); asking answers once.
bool TakeAltReleasedAlone();
// An Alt press a menu loop took for itself: its release selects nothing.
void ForgetAltPress();

// What the message loop gets besides posted messages: input, paints, timers (in that order).
bool NextGeneratedMessage(MSG& msg, HWND filter, bool remove);
// Presents the damage, then waits for input, a wait handle or the next due timer; false when
// nothing can come any more (a display that cannot wait, and no timer due).
bool WaitForMessages();

RECT NonClientInsets(DWORD style, DWORD exStyle);
// The screen's defaults as the window's WM_GETMINMAXINFO handler leaves them.
MINMAXINFO QueryMinMaxInfo(HWND hwnd);

// Default processing of a top-level's menu bar (Menus.cpp); true when it handled the message.
bool MenuBarDefault(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Built-in controls and non-client scroll bars (controls/).
void RegisterControlClasses();
void DrawNonClientScrollBars(WindowRecord& w, HDC windowDC);
LRESULT NonClientScrollInput(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
void FilterToolTipMessage(CWnd* wnd, MSG* msg);
// A destroyed window's handle may be given to a new window: it must not inherit the tooltips.
void ToolTipWindowGone(HWND hwnd);
// The window a mouse message is made for (null when the pointer is over none of ours): a tip
// whose tool lies outside it goes.
void ToolTipPointerOver(HWND target);
// A window is being hidden: a tip whose tool lies in it goes.
void ToolTipWindowHidden(HWND hwnd);
void ResetToolTips();
// Every tooltip control hears them too, as one that a window creates and feeds itself must: its tip
// goes when the pointer is no longer on its tool, or when its tool's window or one holding it is
// hidden.
void ToolTipControlsPointerOver(HWND target, POINT screen);
void ToolTipControlsWindowHidden(HWND hwnd);
// A key was pressed: every tip goes, as the data under a resting pointer may change with it.
void ToolTipControlsKeyPressed();

}  // namespace platform::ui
