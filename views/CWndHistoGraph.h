#pragma once
// The histogram graph of an analysis view: for every shown channel of its view slot and every
// shown run, the distribution of the channel's values over the visible part of the run, one
// horizontal bar per value bin plus one below and one at or above the channel's scale. Bars are
// seconds or percent, and with the view's colour channel on each bar is split into the colour
// channel's bands. Tiled (a strip per channel), overlapped (one plot) or mixed (a strip per axis
// group).
//
// The picture is drawn once into a cache bitmap of the client size; every paint copies it through
// an off-screen context and draws the cursor overlay on top. A tooltip shows the value of the bar
// under the mouse. The same drawing pass prints the graph on a page.

#include "platform/Afx.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/CWnd.h"
#include "views/GraphPainting.h"
#include "platform/ui/controls/CToolTipCtrl.h"

#include <cstdint>
#include <vector>

class CDRKMisura;
class CIstogramma;
class CStoredMeas;
class CVelloranDoc;
class ViewSetProfile;

class CWndHistoGraph : public CWnd
{
    DECLARE_DYNAMIC(CWndHistoGraph)

public:
    // One drawn bar: where it stands and its value (seconds or percent).
    struct Bar
    {
        CRect rect;
        float value = 0.0f;
    };

    // One drawn channel area of one run, for the cursor overlay and the tooltip. The bars are
    // this window's own copy from its last screen pass (below range, the bins, above range), since
    // the channel's histogram is shared by every view of the run.
    struct ProCursore
    {
        const CStoredMeas* pMeas = nullptr;
        CDRKMisura* pCursorChannel = nullptr;  // the channel in the run's first segment
        RECT rcArea{};
        int32_t nRun = 0;
        CString strText;
        std::vector<Bar> bars;
    };

    CWndHistoGraph(int view, ViewSetProfile* profile, CVelloranDoc* doc);
    ~CWndHistoGraph() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CWnd* GetWindow() { return this; }

    // Copies the view's histogram settings and drops the cache.
    void LoadSettings();
    // Drops the cached picture and the records; the next paint draws anew.
    void ResetCache();
    // The drawing pass, on the screen cache or on a printer context.
    void Draw(CDC* pDC, CRect* rect) { DrawGraph(pDC, rect); }
    void DrawGraph(CDC* pDC, CRect* rect);

    // The bar scale: the next multiple of 5 above the largest bar.
    static float AxisMaxOf(float scaleMax);
    // The printf format of an axis label for a scale of the given span.
    static const char* SpanFormat(double span);
    // The overlay text of a record with the channel's value v at the cursor, and the bar it chooses
    // (0 below range, 1..bins the bins, bins + 1 above range).
    static CString OverlayText(const CString& name, const CString& valueText, float v, const CStoredMeas& meas,
                               int bins, const std::vector<Bar>& bars, int histoType, int* chosen);

    // What the last screen pass left, for the tests.
    const CArray<ProCursore, const ProCursore&>& GetCursorRecords() const { return m_arrCursors; }
    const CRect& GetPlotRect() const { return m_rcPlot; }
    float GetScaleMax() const { return m_fScaleMax; }
    CToolTipCtrl& GetToolTip() { return m_ToolTip; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    // ---- the pass and its layouts
    void TakeColours(bool printing);
    void CheckColourChannel();
    void ComputeHistograms();
    void DrawTiled(CDC* dc);
    void DrawOverlapped(CDC* dc);
    void DrawMixed(CDC* dc);
    // The plot area and its fill; false without a shown run.
    bool BeginLayout(CDC* dc, int leftAxes, int rightAxes);
    void EndLayout(CDC* dc, CGdiObject* oldFont);
    int AxisWidth(CDC* dc) const;
    void DrawValueAxis(CDC* dc);
    void DrawBinAxis(CDC* dc, const CRect& column, const CStoredMeas* m, bool leftSide, bool grid);
    // The axes of a list of own-axis measures between top and bottom.
    void DrawAxes(CDC* dc, const CList<const CStoredMeas*, const CStoredMeas*>& measures, int top, int bottom);
    void DrawBars(CDC* dc, const CRect& area, int nRun, const CStoredMeas* m, int slot, int div);
    // A bar split into the colour channel's bands by the share of each band in the row.
    void DrawSplitBar(CDC* dc, const CRect& bar, const CIstogramma* sub);
    // The first-segment channel of a shown run that draws a measure; null when it draws none.
    CDRKMisura* BarChannel(int nRun, const CStoredMeas* m) const;
    float BarValue(const CIstogramma& histogram, int row) const;

    // ---- overlay and mouse
    void DrawCursor(CDC* dc);
    CString TipTextAt(CPoint pt) const;

    CArray<ProCursore, const ProCursore&> m_arrCursors;
    int32_t m_nLineHeight = 2;
    int32_t m_nView;
    ViewSetProfile* m_pProfile;  // the document's, not owned
    CVelloranDoc* m_pDoc;        // not owned
    COLORREF m_crBackground = 0;
    COLORREF m_crGrid = 0;
    COLORREF m_crCursor = 0;
    int32_t m_nBeans = 10;
    int32_t m_nBands3D = 0;
    int32_t m_nHistoType = 0;
    CRect m_rcDraw;
    CRect m_rcPlot;
    CPen m_penGrid;
    GraphPainting::LabelFont m_labelFont;
    int32_t m_bPenCreated = 0;
    CToolTipCtrl m_ToolTip;
    CDC m_dcCache;
    CBitmap m_bmpCache;
    float m_fScaleMax = 0.0f;
};
