/*
 * Paints a caption toolbar into a panel's non-client area and turns clicks on it into messages to
 * the panel's parent. NcPaint draws the buttons and stores their screen rectangles. NcLButtonDown
 * then hit-tests those rectangles, so a click is recognised only after a paint.
 */
#include "views/CInTimeView.h"

#include "app/ProgramGlobals.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CWnd.h"

CInTimeView::CInTimeView(BYTE hasCollapseButton, BYTE startsCollapsed) :
    m_bCollapsed(startsCollapsed), m_bHasCollapseButton(hasCollapseButton)
{
}

void CInTimeView::DrawChevron(CDC* dc, const CRect& button, bool pointsDown)
{
    const int y1 = pointsDown ? button.top + 3 : button.bottom - 6;
    const int y2 = pointsDown ? button.bottom - 6 : button.top + 3;
    const int middle = (button.left + button.right) / 2;
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    // Three polylines one pixel apart give the chevron a thickness of three pixels.
    for (int k = 0; k < 3; ++k) {
        const POINT points[] = {{button.left + 2, y1 + k}, {middle, y2 + k}, {button.right - 3, y1 + k}};
        dc->Polyline(points, 3);
    }
    dc->SelectObject(oldPen);
}

void CInTimeView::DrawDots(CDC* dc, const CRect& button)
{
    const int m = (button.left + button.right) / 2;
    const int b = button.bottom;
    dc->Rectangle(m - 5, b - 6, m - 3, b - 4);
    dc->Rectangle(m - 1, b - 6, m + 1, b - 4);
    dc->Rectangle(m + 3, b - 6, m + 5, b - 4);
}

void CInTimeView::NcPaint(CWnd* panel)
{
    if (panel->GetParent() == nullptr)
        return;
    // Setting the same text again would repaint the caption and come back here.
    CString current;
    panel->GetWindowText(current);
    if (current != m_strCaption)
        panel->SetWindowText(m_strCaption);

    CRect window, client;
    panel->GetWindowRect(&window);
    panel->GetClientRect(&client);
    panel->ClientToScreen(&client);
    const int w = window.Width();
    // Caption height runs from the window's top edge to the client area's top, both in screen
    // coordinates, so it includes the border.
    const int h = client.top - window.top;

    // Square buttons sit at the caption's right end, in window coordinates; for example, w 400 and
    // h 24 give collapse (377,4,397,22) and settings (353,4,373,22).
    CRect collapse(w - h + 1, 4, w - 3, h - 2);
    CRect settings(w - 2 * h + 1, 4, w - h - 3, h - 2);
    CDC* dc = panel->GetWindowDC();
    // Without a window DC, the rectangles from the last paint stay as they were.
    if (dc == nullptr)
        return;
    if (m_bHasCollapseButton) {
        dc->FillSolidRect(&collapse, GetSysColor(COLOR_BTNFACE));
        dc->DrawEdge(&collapse, EDGE_RAISED, BF_RECT);
        DrawChevron(dc, collapse, m_bCollapsed != 0);
    }
    dc->FillSolidRect(&settings, GetSysColor(COLOR_BTNFACE));
    dc->DrawEdge(&settings, EDGE_RAISED, BF_RECT);
    DrawDots(dc, settings);
    panel->ReleaseDC(dc);

    // Moves both rectangles to screen coordinates, the same ones NcLButtonDown receives.
    collapse.OffsetRect(window.left, window.top);
    settings.OffsetRect(window.left, window.top);
    m_rcCollapseButton = collapse;
    m_rcSettingsButton = settings;
}

void CInTimeView::NcLButtonDown(CWnd* panel, CPoint point)
{
    if (m_bHasCollapseButton && m_rcCollapseButton.PtInRect(point)) {
        CWnd* parent = panel->GetParent();
        if (parent == nullptr)
            return;
        // The state flips before the message is sent, so the parent already sees the new
        // IsCollapsed value while it lays the panel out.
        m_bCollapsed = m_bCollapsed ? 0 : 1;
        parent->SendMessage(WM_MOD_DIMENSIONI, reinterpret_cast<WPARAM>(panel), 0);
    }
    if (m_rcSettingsButton.PtInRect(point))
        NotifySettings(panel);
}

void CInTimeView::NotifySettings(CWnd* panel)
{
    if (CWnd* parent = panel->GetParent())
        parent->SendMessage(WM_IMPOSTAZIONE, reinterpret_cast<WPARAM>(panel), 0);
}
