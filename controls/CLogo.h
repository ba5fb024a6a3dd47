#pragma once
// The clickable logo at the right end of the main frame's top dock bar: it shows a picture file
// scaled to fit (black without one), hides while a docked toolbar reaches over it, shows the
// hand cursor under the mouse and tells the main window of a click with WM_ON_LOGO_CLICK.

#include <memory>

#include "controls/CImmagine.h"
#include "platform/ui/CWnd.h"

class CLogo : public CWnd
{
public:
    CLogo() = default;
    ~CLogo() override = default;

    // Replaces the picture with the one of path; repaints nothing by itself.
    void SetPicture(const char* path);
    // Keeps the logo at the dock bar's right end, hidden while a docked bar overlaps it.
    virtual void RepositionInDockBar();
    // The parent when it is a dock bar, else NULL.
    virtual CWnd* GetDockBar();

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);

    std::unique_ptr<CImmagine> m_picture;  // NULL until SetPicture
    CRect m_rectClient;                    // the client rectangle of the last paint

    DECLARE_MESSAGE_MAP()
};
