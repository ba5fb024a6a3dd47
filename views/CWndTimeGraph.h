#pragma once
// The time graph of an analysis view: the shown measures of its view slot, one trace per shown run
// over the document's time window, tiled (a row per measure), overlapped (one plot) or mixed (a
// row per axis group), with value axes, the time axis in whole seconds from the launch, the
// distance zones and race markers, and the document's cursor.
//
// The whole picture is drawn once into a cache bitmap of the client size; every paint copies it
// through an off-screen context and draws the cursor overlay on top, so a cursor move redraws no
// trace. The same drawing pass prints the graph on a page.

#include "platform/Afx.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/CWnd.h"
#include "views/GraphPainting.h"

#include <cstdint>

class CDRKMisura;
struct DRK_RUN;
class CDRKRun;
class CStoredMeas;
class CVelloranDoc;
class ViewSetProfile;

class CWndTimeGraph : public CWnd
{
    DECLARE_DYNAMIC(CWndTimeGraph)

public:
    // One drawn trace, for the cursor overlay.
    struct ProCursore
    {
        const CStoredMeas* pMeas = nullptr;
        CDRKMisura* pCursorChannel = nullptr;  // the channel in the run's first segment
        RECT rcArea{};
        int32_t nRun = 0;
    };

    CWndTimeGraph(int view, ViewSetProfile* profile, CVelloranDoc* doc);
    ~CWndTimeGraph() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CWnd* GetWindow() { return this; }

    // Copies the view's time-graph settings and drops the cache.
    void LoadSettings();
    // Drops the cached picture; the next paint draws the graph anew.
    void ResetCache();
    // The drawing pass, on the screen cache or on a printer context.
    void Draw(CDC* pDC, CRect* rect);

    // What the last screen pass left, for the overlay and the tests.
    const CArray<ProCursore, const ProCursore&>& GetCursorRecords() const { return m_arrCursors; }
    const CRect& GetPlotRect() const { return m_rcPlot; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    struct Window;  // a shown run's window: start, end and length in ms

    // ---- the pass and its layouts
    void TakeColours(bool printing);
    void DrawOverlapped(CDC* dc);
    void DrawMixed(CDC* dc);
    void DrawTiled(CDC* dc);
    // The plot area, its background and, with a shown run, the time axis; false without runs.
    bool BeginLayout(CDC* dc, int leftAxes, int rightAxes);
    void CreateDrawingTools(CDC* dc);
    void DeleteDrawingTools();
    int AxisWidth(CDC* dc) const;
    void DrawTimeAxis(CDC* dc, const CRect& axis);
    void DrawValueAxis(CDC* dc, const CRect& axis, const CStoredMeas* m, bool leftSide, bool grid);
    // The axes of a list of own-axis measures between top and bottom.
    void DrawAxes(CDC* dc, const CList<const CStoredMeas*, const CStoredMeas*>& measures, int top, int bottom);
    void DrawRunMarkers(CDC* dc, const CRect& area);

    // ---- traces, zones and markers
    void DrawTrace(CDC* dc, const CRect& area, int nRun, const CStoredMeas* pMeas);
    void DrawColourChannelTrace(CDC* dc, const CRect& area, int nRun, const CStoredMeas* pMeas);
    void DrawBackground(CDC* dc, const CRect& plot, COLORREF background);
    void DrawDistanceMark(CDC* dc, int x, int y, const CString& label);
    void DrawPredictedSpeed(CDC* dc, const CRect& area);
    void DrawShiftMarker(CDC* dc, const CRect& area);
    void DrawOverMarker(CDC* dc, const CRect& area);
    void DrawCarReactionMarker(CDC* dc, const CRect& area);
    void DrawMarker(CDC* dc, const CRect& area, int64_t time, const CString& label);
    // Shift and 1:1: a distance in the label, nothing for scooters.
    void DrawEngineMarker(CDC* dc, const CRect& area, const char* format, float distance, int32_t time);
    // The run record the markers read: only with exactly one shown run.
    const DRK_RUN* MarkerRecord() const;
    Window WindowOf(int nRun) const;
    void AddCursorRecord(CDRKRun* run, int channel, const CRect& area, int nRun, const CStoredMeas* pMeas);

    // ---- cursor and mouse
    void DrawCursor(CDC* dc);
    BOOL SetCursorFromPoint(CPoint pt);

    CArray<ProCursore, const ProCursore&> m_arrCursors;
    int32_t m_nLineHeight = 2;
    int32_t m_nView;
    ViewSetProfile* m_pProfile;  // the document's, not owned
    CVelloranDoc* m_pDoc;        // not owned
    COLORREF m_crBackground = 0;
    COLORREF m_crGrid = 0;
    COLORREF m_crCursor = 0;
    COLORREF m_crExtInfo = 0;
    COLORREF m_crZone[5] = {};
    BYTE m_bShowEt = 0;
    BYTE m_bShiftRpm = 0;
    BYTE m_bRpmShaft = 0;
    BYTE m_bCarReaction = 0;
    BYTE m_bRateWithDelta = 0;
    BYTE m_bSegmentBolding = 0;
    int32_t m_nLineWidth = 3;
    int32_t m_nCursorTags = 0;
    CRect m_rcDraw;
    CRect m_rcPlot;
    CPen m_penGrid;
    GraphPainting::LabelFont m_labelFont;
    CPen m_penDash;
    CPen m_penRedDash;
    int32_t m_nMaxMixedAxes = 0;
    int32_t m_nMixedGroups = 0;
    CFont m_fontMarks;
    BOOL m_bToolsCreated = FALSE;
    CDC m_dcCache;
    CBitmap m_bmpCache;
};
