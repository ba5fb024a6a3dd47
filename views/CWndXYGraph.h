#pragma once
// The XY graph of an analysis view: each shown measure of its view slot plotted against one
// horizontal channel per shown run, sample by sample every 10 ms over the document's time window,
// as lines, dots or circles, optionally coloured by the view's colour channel; tiled (a row per
// measure), overlapped (one plot) or mixed (a row per axis group). The cursor shows as a cross on
// every plotted pair with value boxes, and the mouse shows the coordinates under the pointer.
//
// The picture is drawn once into a cache bitmap of the client size; every paint copies it through
// an off-screen context and draws the cursor and the readouts on top. The same drawing pass prints
// the graph on a page.

#include "platform/Afx.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/CWnd.h"
#include "views/GraphPainting.h"
#include "views/PlotGeometry.h"

#include <cstdint>

class CDRKMisura;
class CStoredMeas;
class CVelloranDoc;
class ViewSetProfile;

class CWndXYGraph : public CWnd
{
    DECLARE_DYNAMIC(CWndXYGraph)

public:
    // One plotted pair, for the cursor and the readouts.
    struct ProCursore
    {
        const CStoredMeas* pMeasX = nullptr;
        const CStoredMeas* pMeasY = nullptr;
        CDRKMisura* pCursorChannelX = nullptr;  // the channels in the run's first segment
        CDRKMisura* pCursorChannelY = nullptr;
        RECT rcArea{};
        int32_t nRun = 0;
    };

    // One mouse readout: the values under the pointer in a pair's area.
    struct CANALE_XY
    {
        const CStoredMeas* pMeasX = nullptr;
        const CStoredMeas* pMeasY = nullptr;
        CDRKMisura* pCursorChannelX = nullptr;
        CDRKMisura* pCursorChannelY = nullptr;
        float fValueX = 0.0f;
        float fValueY = 0.0f;
        RECT rcArea{};
        int32_t nRun = 0;
    };

    CWndXYGraph(int view, ViewSetProfile* profile, CVelloranDoc* doc);
    ~CWndXYGraph() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CWnd* GetWindow() { return this; }

    // Copies the view's XY settings and drops the cache.
    void LoadSettings();
    // Drops the cached picture, the pair records and the readouts; the next paint draws anew.
    void ResetCache();
    // The drawing pass, on the screen cache or on a printer context.
    void Draw(CDC* pDC, CRect* rect);

    // The tick rule of the axes.
    static PlotGeometry::Ticks ComputeTicks(double a, double b, int n = 10) { return PlotGeometry::ComputeTicks(a, b, n); }

    // What the last screen pass and mouse move left, for the tests.
    const CArray<ProCursore, const ProCursore&>& GetCursorRecords() const { return m_arrCursors; }
    const CArray<CANALE_XY, const CANALE_XY&>& GetReadouts() const { return m_arrReadouts; }
    const CRect& GetPlotRect() const { return m_rcPlot; }
    const int32_t* GetReadoutColumns() const { return m_anReadoutCols; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    // ---- the pass and its layouts
    void TakeColours(bool printing);
    // A shown run's file lacks a slot's channel: the slot takes the file's first channel.
    void CheckChannels();
    void DrawOverlapped(CDC* dc);
    void DrawMixed(CDC* dc);
    void DrawTiled(CDC* dc);
    // The plot area and its fill; false without a shown run.
    bool BeginLayout(CDC* dc, int leftAxes, int rightAxes);
    void EndLayout(CDC* dc, CGdiObject* oldFont);
    void CreateGridPen(CDC* dc);
    void DeleteGridPen();
    void FillPlot(CDC* dc);
    int AxisWidth(CDC* dc) const;
    // The horizontal axes, one band per shown run, run 0's at the bottom; gridRun draws the grid.
    void DrawHorizontalAxes(CDC* dc, int gridRun);
    void DrawHorizontalAxis(CDC* dc, const CRect& band, const CStoredMeas* m, int divisions, bool grid);
    void DrawLeftAxis(CDC* dc, const CRect& axis, const CStoredMeas* m, bool grid);
    void DrawRightAxis(CDC* dc, const CRect& axis, const CStoredMeas* m);
    // The axes of a list of own-axis measures between top and bottom.
    void DrawAxes(CDC* dc, const CList<const CStoredMeas*, const CStoredMeas*>& measures, int top, int bottom);
    // The horizontal measure of a shown run: MeasureX1 for run 0, MeasureX2 for run 1.
    const CStoredMeas* HorizontalMeasure(int nRun) const;

    // ---- pairs, cursor and readouts
    struct PairSource;  // a pair's file, lap, sample times and channels
    // False when the run's window starts after its end or its file lacks a channel of the pair.
    bool FindPair(int nRun, const CStoredMeas* pMeasX, const CStoredMeas* pMeasY, PairSource& pair) const;
    void DrawPairs(CDC* dc, const CRect& area, int nRun, const CStoredMeas* pMeasX, const CStoredMeas* pMeasY);
    void DrawColourChannelPairs(CDC* dc, const CRect& area, int nRun, const CStoredMeas* pMeasX,
                                const CStoredMeas* pMeasY);
    void AddCursorRecord(int nRun, int channelX, int channelY, const CRect& area, const CStoredMeas* pMeasX,
                         const CStoredMeas* pMeasY);
    void DrawCursor(CDC* dc);
    void DrawReadouts(CDC* dc);
    void BuildReadouts(CPoint pt);

    CArray<ProCursore, const ProCursore&> m_arrCursors;
    CArray<CANALE_XY, const CANALE_XY&> m_arrReadouts;
    int32_t m_anReadoutCols[10] = {};
    int32_t m_nLineHeight = 2;
    int32_t m_nView;
    ViewSetProfile* m_pProfile;  // the document's, not owned
    CVelloranDoc* m_pDoc;        // not owned
    COLORREF m_crBackground = 0;
    COLORREF m_crGrid = 0;
    COLORREF m_crCursor = 0;
    int32_t m_nCirclesDim = 3;
    int32_t m_nLineDim = 1;
    int32_t m_nDotsDim = 2;
    int32_t m_nDrawType = 0;
    CRect m_rcDraw;
    CRect m_rcPlot;
    CPen m_penGrid;
    GraphPainting::LabelFont m_labelFont;
    int32_t m_nMaxMixedAxes = 0;
    int32_t m_nMixedGroups = 0;
    BOOL m_bToolsCreated = FALSE;
    CDC m_dcCache;
    CBitmap m_bmpCache;
};
