#pragma once
// Puts a COXTabWorkspace over an MDI frame's client area: subclasses the frame's MDI client, lays
// the strip over the whole client area and the MDI client inside the strip's page area, and tells
// the strip of children created, activated and destroyed.

#include "controls/COXTabWorkspace.h"

class COXTabClientWnd : public CWnd {
    DECLARE_DYNAMIC(COXTabClientWnd)
    friend class COXTabWorkspace;

public:
    COXTabClientWnd() = default;
    // Gives a still living MDI client back to its frame instead of destroying it with this object.
    ~COXTabClientWnd() override;

    // FALSE when already attached, when frame is no MDI frame, or when the client cannot be
    // subclassed or the strip made (a half-made attachment is undone).
    BOOL Attach(CMDIFrameWnd* frame, DWORD tabStyle = TCS_HOTTRACK);
    BOOL Detach();

    COXTabWorkspace* GetTabCtrl() { return IsAttached() ? &m_tab : nullptr; }
    BOOL IsAttached() const { return m_frame != nullptr; }
    CMDIFrameWnd* GetMDIFrame() const { return m_frame; }

    void LockTabChange() { m_tab.LockTabChange(); }
    void UnlockTabChange() { m_tab.UnlockTabChange(); }

    // The frame's layout gives the area left for the client: the strip takes it whole and the
    // client its page area.
    void CalcWindowRect(LPRECT clientRect, UINT adjustType = adjustBorder) override;

protected:
    afx_msg LRESULT OnMDICreate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMDIDestroy(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    void RequestRefresh();
    RECT LayOutVerticalButtons(HDWP& batch, RECT area);

    COXTabWorkspace m_tab;
    CMDIFrameWnd* m_frame = nullptr;
    BOOL m_forceRecalc = FALSE;
};
