#pragma once
// A push button that repeats its click while held: a short press clicks once on release; a held
// press clicks after 200 ms and then every 100 ms while the button shows pushed, and not again on
// release. Each click reaches the parent as WM_COMMAND/BN_CLICKED, then WM_XBUTTON_CLICCATO.

#include "platform/ui/controls/CButton.h"

class CXButton : public CButton
{
    DECLARE_DYNAMIC(CXButton)
public:
    CXButton() = default;
    ~CXButton() override = default;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);

    // Sends one click to the parent.
    void NotifyClick();

    int m_nRepeatCount = 0;  // clicks the timer sent during this press
    BOOL m_bPressed = FALSE; // a press began here and is not released yet

    DECLARE_MESSAGE_MAP()
};
