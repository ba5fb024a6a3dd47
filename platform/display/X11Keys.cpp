/*
 * Turns X keysyms into the layer's virtual-key codes. VirtualKeyOfKeysym tries letters, digits and
 * function keys by range, then the keypad and punctuation tables, then a switch of the remaining
 * named keys. Each table answers 0 when it has no entry, and that 0 becomes the result for an
 * unknown keysym. KeysymForKey chooses between a key's unshifted keysym and its looked-up one.
 */
#include "platform/display/X11Keys.h"

#include <X11/keysym.h>

#include "platform/ui/Input.h"

namespace platform::x11 {

namespace {

constexpr unsigned long kNoSymbol = 0;  // X's NoSymbol

// Keypad digits are found by offset (XK_KP_7 gives VK_NUMPAD0 + 7, VK_NUMPAD7) and the rest by
// name; 0 for anything else lets the caller's if fall through.
UINT KeypadKey(unsigned long sym)
{
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<UINT>(VK_NUMPAD0 + (sym - XK_KP_0));
    switch (sym) {
    // NumLock off: the keypad moves the caret.
    case XK_KP_Home: return VK_HOME;
    case XK_KP_End: return VK_END;
    case XK_KP_Up: return VK_UP;
    case XK_KP_Down: return VK_DOWN;
    case XK_KP_Left: return VK_LEFT;
    case XK_KP_Right: return VK_RIGHT;
    case XK_KP_Prior: return VK_PRIOR;
    case XK_KP_Next: return VK_NEXT;
    case XK_KP_Begin: return VK_CLEAR;
    case XK_KP_Insert: return VK_INSERT;
    case XK_KP_Delete: return VK_DELETE;
    // The same with NumLock on or off.
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Separator: return VK_SEPARATOR;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_KP_Enter: return VK_RETURN;
    case XK_KP_Space: return VK_SPACE;
    case XK_KP_Tab: return VK_TAB;
    default: return 0;
    }
}

// Punctuation by its place on a US keyboard.
UINT PunctuationKey(unsigned long sym)
{
    switch (sym) {
    // Only unshifted symbols are listed, so a shifted one such as a colon has no entry and yields
    // 0.
    case XK_semicolon: return VK_OEM_1;
    case XK_equal: return VK_OEM_PLUS;
    case XK_comma: return VK_OEM_COMMA;
    case XK_minus: return VK_OEM_MINUS;
    case XK_period: return VK_OEM_PERIOD;
    case XK_slash: return VK_OEM_2;
    case XK_grave: return VK_OEM_3;
    case XK_bracketleft: return VK_OEM_4;
    case XK_backslash: return VK_OEM_5;
    case XK_bracketright: return VK_OEM_6;
    case XK_apostrophe: return VK_OEM_7;
    case XK_less: return VK_OEM_102;  // the extra key left of Z on 102-key boards
    default: return 0;
    }
}

}  // namespace

UINT VirtualKeyOfKeysym(unsigned long sym)
{
    // A lower-case letter becomes the upper-case ASCII code, which is the letter's virtual key:
    // XK_c (0x63) gives 0x63 - 0x61 + 'A' = 'C'.
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<UINT>(sym - XK_a + 'A');
    // Upper-case letter and digit keysyms already equal their ASCII codes, and so their virtual
    // keys.
    if ((sym >= XK_A && sym <= XK_Z) || (sym >= XK_0 && sym <= XK_9))
        return static_cast<UINT>(sym);
    // Function keys go by offset: XK_F5 gives VK_F1 + 4.
    if (sym >= XK_F1 && sym <= XK_F24)
        return static_cast<UINT>(VK_F1 + (sym - XK_F1));
    if (UINT vk = KeypadKey(sym))
        return vk;
    if (UINT vk = PunctuationKey(sym))
        return vk;
    switch (sym) {
    case XK_Return: return VK_RETURN;
    case XK_Escape: return VK_ESCAPE;
    case XK_Tab:
    // The keysym Shift+Tab yields names the same Tab key.
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_BackSpace: return VK_BACK;
    case XK_space: return VK_SPACE;
    case XK_Left: return VK_LEFT;
    case XK_Right: return VK_RIGHT;
    case XK_Up: return VK_UP;
    case XK_Down: return VK_DOWN;
    case XK_Home: return VK_HOME;
    case XK_End: return VK_END;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_Delete: return VK_DELETE;
    case XK_Insert: return VK_INSERT;
    case XK_Clear: return VK_CLEAR;
    case XK_Pause: return VK_PAUSE;
    case XK_Break: return VK_CANCEL;
    case XK_Print:
    case XK_Sys_Req: return VK_SNAPSHOT;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_Menu: return VK_APPS;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Shift_L: return VK_LSHIFT;
    case XK_Shift_R: return VK_RSHIFT;
    case XK_Control_L: return VK_LCONTROL;
    case XK_Control_R: return VK_RCONTROL;
    // Alt and Meta are both the menu key of their side.
    case XK_Alt_L:
    case XK_Meta_L: return VK_LMENU;
    case XK_Alt_R:
    case XK_Meta_R: return VK_RMENU;
    default: return 0;
    }
}

unsigned long KeysymForKey(unsigned long unshifted, unsigned long lookedUp)
{
    // On the keypad the looked-up keysym is taken, so NumLock decides: unshifted XK_KP_Home with
    // looked-up XK_KP_7 gives XK_KP_7. Elsewhere the unshifted one wins (XK_1 over XK_exclam),
    // unless the key has none.
    bool keypad = unshifted >= XK_KP_Space && unshifted <= XK_KP_Equal;
    if ((keypad || unshifted == kNoSymbol) && lookedUp != kNoSymbol)
        return lookedUp;
    return unshifted;
}

}  // namespace platform::x11
