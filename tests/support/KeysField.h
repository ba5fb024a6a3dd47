#pragma once
// A child window that takes the focus, as a view does, and notes the keys it gets.

#include <vector>

#include "platform/ui/CWnd.h"

namespace trov::test {

class KeysField : public CWnd {
public:
    std::vector<UINT> keys;  // of WM_KEYDOWN, in turn

protected:
    afx_msg void OnKeyDown(UINT vk, UINT, UINT);
    DECLARE_MESSAGE_MAP()
};

}  // namespace trov::test
