#pragma once
// X keysyms to the layer's virtual keys, as a US keyboard names them. Kept apart from the display
// so the table can be checked without an X server.

#include "platform/core/Types.h"

namespace platform::x11 {

// The virtual key of a keysym; 0 for a keysym no key of the table has (its text still types).
// Left and right modifiers keep their side (VK_LSHIFT ...); the input queue folds them.
UINT VirtualKeyOfKeysym(unsigned long keysym);

// Which keysym names a key: the unshifted one (so Shift+1 is still the '1' key), but a keypad key's
// NumLock-dependent one (KP_7 types VK_NUMPAD7, KP_Home is VK_HOME).
unsigned long KeysymForKey(unsigned long unshifted, unsigned long lookedUp);

}  // namespace platform::x11
