// The keysym table, checked without an X server.

#include <gtest/gtest.h>

#include "platform/display/X11Keys.h"
#include "platform/ui/Input.h"

#include <X11/keysym.h>

using platform::x11::KeysymForKey;
using platform::x11::VirtualKeyOfKeysym;

TEST(X11Keys, KeysymsMapToTheVirtualKeysOfAUsKeyboard)
{
    struct Case {
        unsigned long keysym;
        UINT vk;
    };
    const Case cases[] = {
        {XK_a, 'A'}, {XK_z, 'Z'}, {XK_Q, 'Q'}, {XK_0, '0'}, {XK_9, '9'},
        {XK_F1, VK_F1}, {XK_F10, VK_F10}, {XK_F13, VK_F1 + 12}, {XK_F24, VK_F24},
        // Keypad with NumLock on, and the keys that do not depend on it.
        {XK_KP_0, VK_NUMPAD0}, {XK_KP_9, VK_NUMPAD9}, {XK_KP_Decimal, VK_DECIMAL},
        {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD}, {XK_KP_Subtract, VK_SUBTRACT},
        {XK_KP_Divide, VK_DIVIDE}, {XK_KP_Enter, VK_RETURN},
        // Keypad with NumLock off moves the caret.
        {XK_KP_Home, VK_HOME}, {XK_KP_End, VK_END}, {XK_KP_Up, VK_UP}, {XK_KP_Next, VK_NEXT},
        {XK_KP_Begin, VK_CLEAR}, {XK_KP_Insert, VK_INSERT}, {XK_KP_Delete, VK_DELETE},
        // Punctuation by its place on a US keyboard.
        {XK_semicolon, VK_OEM_1}, {XK_equal, VK_OEM_PLUS}, {XK_comma, VK_OEM_COMMA}, {XK_minus, VK_OEM_MINUS},
        {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2}, {XK_grave, VK_OEM_3}, {XK_bracketleft, VK_OEM_4},
        {XK_backslash, VK_OEM_5}, {XK_bracketright, VK_OEM_6}, {XK_apostrophe, VK_OEM_7},
        // Navigation, editing and the lock keys.
        {XK_Return, VK_RETURN}, {XK_Escape, VK_ESCAPE}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB},
        {XK_BackSpace, VK_BACK}, {XK_space, VK_SPACE}, {XK_Left, VK_LEFT}, {XK_Down, VK_DOWN},
        {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT}, {XK_Insert, VK_INSERT}, {XK_Delete, VK_DELETE},
        {XK_Pause, VK_PAUSE}, {XK_Print, VK_SNAPSHOT}, {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK},
        {XK_Scroll_Lock, VK_SCROLL}, {XK_Menu, VK_APPS}, {XK_Super_L, VK_LWIN}, {XK_Super_R, VK_RWIN},
        // Modifiers keep their side.
        {XK_Shift_L, VK_LSHIFT}, {XK_Shift_R, VK_RSHIFT}, {XK_Control_L, VK_LCONTROL},
        {XK_Control_R, VK_RCONTROL}, {XK_Alt_L, VK_LMENU}, {XK_Alt_R, VK_RMENU},
        // Keys without one: their text still types.
        {XK_eacute, 0}, {XK_exclam, 0}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOfKeysym(c.keysym), c.vk) << std::hex << "keysym 0x" << c.keysym;
}

TEST(X11Keys, TheUnshiftedKeysymNamesAKeyButTheKeypadFollowsNumLock)
{
    EXPECT_EQ(KeysymForKey(XK_1, XK_exclam), static_cast<unsigned long>(XK_1));         // Shift+1
    EXPECT_EQ(KeysymForKey(XK_a, XK_A), static_cast<unsigned long>(XK_a));
    EXPECT_EQ(KeysymForKey(XK_KP_Home, XK_KP_7), static_cast<unsigned long>(XK_KP_7));  // NumLock on
    EXPECT_EQ(KeysymForKey(XK_KP_Home, XK_KP_Home), static_cast<unsigned long>(XK_KP_Home));
    EXPECT_EQ(KeysymForKey(0, XK_eacute), static_cast<unsigned long>(XK_eacute));
}
