/*
 * The message map routes WM_KEYDOWN to OnKeyDown, which appends each key code.
 */
#include "tests/support/KeysField.h"

namespace trov::test {

BEGIN_MESSAGE_MAP(KeysField, CWnd)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void KeysField::OnKeyDown(UINT vk, UINT, UINT) { keys.push_back(vk); }

}  // namespace trov::test
