#pragma once
// The run navigator strip under an analysis view's graph: every shown run drawn whole with the
// view's shown measures as thin traces, and over it one rectangle per run marking the part the
// graphs show (the run's time window) with the cursor line inside it. Dragging a rectangle moves
// that run's window; in cursor mode a click or drag moves the cursor. Two shown runs split the
// strip into two bands, the first run above. The traces are drawn once into a cache; the
// rectangles are drawn over a copy of it at every paint.

#include "platform/Afx.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/CWnd.h"

#include <cstdint>

class CDRKRun;
class CStoredMeas;
class CVelloranDoc;
class ViewSetProfile;

class CWndRunHistory : public CWnd
{
    DECLARE_DYNAMIC(CWndRunHistory)

public:
    CWndRunHistory(int view, ViewSetProfile* profile, CVelloranDoc* doc);
    ~CWndRunHistory() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Drops the cached traces; the next paint draws them anew.
    void ResetCache();
    void SetCursorMode(BOOL on);
    bool HasCache() const { return m_dcCache.GetSafeHdc() != nullptr; }

    // The start button and a double click: the first run's window to 0 with one shown run, else
    // each run's window to half a second before its start (0 when the start is not above that).
    static void GoToRunStarts(CVelloranDoc* doc);
    // The band of shown run r in the client rectangle c for n shown runs.
    static CRect BandOf(const CRect& c, int r, int n);
    // The window rectangle of a run in its band; empty for a run of duration 0.
    static CRect WindowRect(const CRect& band, const CRect& client, uint32_t duration, uint32_t start,
                            uint32_t window);

    // A copy of the view's Tied flag, written by the view.
    BYTE m_bTied = 0;

    const CRect& GetWindowRect1() const { return m_rcWindow1; }
    const CRect& GetWindowRect2() const { return m_rcWindow2; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void DrawTraces(CDC* dc, const CRect& client);
    void DrawRunTrace(CDC* dc, CRect band, int r, int n);
    // The y of a value in the band, clamped to it; the scale is the stored measure's.
    static int ValueToY(float v, const CStoredMeas* meas, const CRect& band);
    void DrawOverlay(CDC* dc, const CRect& client);
    void ShowMouseCursor(const CRect& client);
    void SetCursorFromPoint(CPoint point);
    void DragRun(int r, CPoint point, CRect& window);

    int32_t m_nView;
    ViewSetProfile* m_pProfile;  // the document's, not owned
    CVelloranDoc* m_pDoc;        // not owned
    CDC m_dcCache;
    CBitmap m_bmpCache;
    BYTE m_bCursorMode = 0;
    BYTE m_bDragRun1 = 0;
    BYTE m_bDragRun2 = 0;
    CRect m_rcWindow1;
    CRect m_rcWindow2;
    CRect m_rcDragLast;
    int32_t m_nGrabOffset = 0;
};
