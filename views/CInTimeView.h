#pragma once
// Turns the caption bar of a docked panel into a small toolbar: the caption text, a collapse
// button with a chevron and a settings button with three dots, painted into the panel's
// non-client caption. Clicks on the buttons become registered messages to the panel's parent
// (WM_MOD_DIMENSIONI after a collapse or expand, WM_IMPOSTAZIONE for the settings button); the
// parent lays the panel out again or opens its settings. Owned by the panel, not a window itself.
//
// The panel must have WS_CAPTION, call NcPaint after the default non-client painting, pass its
// WM_NCLBUTTONDOWN points to NcLButtonDown and delete the object when it is destroyed.

#include "platform/Afx.h"
#include "platform/core/CString.h"

class CWnd;

class CInTimeView
{
public:
    CInTimeView(BYTE hasCollapseButton, BYTE startsCollapsed);
    virtual ~CInTimeView() = default;

    void SetCaption(const CString& caption) { m_strCaption = caption; }
    const CString& GetCaption() const { return m_strCaption; }
    bool IsCollapsed() const { return m_bCollapsed != 0; }

    void NcPaint(CWnd* panel);
    // point: screen coordinates, as WM_NCLBUTTONDOWN gives it.
    void NcLButtonDown(CWnd* panel, CPoint point);
    // Reports the settings button to the panel's parent as if it had been clicked.
    void NotifySettings(CWnd* panel);

    // Screen rectangles of the last paint (empty before it).
    const CRect& GetCollapseButtonRect() const { return m_rcCollapseButton; }
    const CRect& GetSettingsButtonRect() const { return m_rcSettingsButton; }

private:
    static void DrawChevron(CDC* dc, const CRect& button, bool pointsDown);
    static void DrawDots(CDC* dc, const CRect& button);

    BYTE m_bCollapsed;
    CRect m_rcCollapseButton;
    CRect m_rcSettingsButton;
    CString m_strCaption;
    BYTE m_bHasCollapseButton;
};
