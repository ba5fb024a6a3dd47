#pragma once
// A bar along an edge of a frame (toolbars, dock bars): the frame lays it out by its fixed size,
// and at idle time it asks the command route for the state of its items.

#include "platform/ui/CCmdUI.h"
#include "platform/ui/CFrameWnd.h"

class CDockBar;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    ~CControlBar() override;

    // The size the bar takes along its edge (stretched across the frame when stretch).
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Brings the items' states up to date from target's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {}
    // Whether WM_COMMAND from this bar is a command of one of its items (toolbars).
    virtual BOOL IsCommandSource() const { return FALSE; }

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    void EnableDocking(DWORD style) { m_dwDockStyle = style; }
    // Shown as far as the bar itself goes (its frame may still be hidden).
    BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }

    DWORD m_dwStyle = 0;      // CBRS_ styles
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;

protected:
    // Creates the bar as a child of parent; its frame is the parent's frame (or the parent).
    BOOL CreateBar(CWnd* parent, DWORD style, UINT id);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);
    // A tip's text is asked of the bar's frame, which knows the commands' strings.
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* notify, LRESULT* result);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    void PostNcDestroy() override;
    virtual void DrawBar(CDC& dc);

    DECLARE_MESSAGE_MAP()
};
