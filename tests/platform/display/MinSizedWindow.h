#pragma once
// A window with a smallest size of its own, as WM_GETMINMAXINFO tells it.

#include "platform/ui/CWnd.h"

// A resizable window that may not be made smaller than 120 x 80.
class MinSized : public CWnd {
protected:
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi) { mmi->ptMinTrackSize = {120, 80}; }
    DECLARE_MESSAGE_MAP()
};
