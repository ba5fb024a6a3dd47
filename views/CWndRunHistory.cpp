/*
 * Draws each shown run, at most two, whole across its own band as per-lap traces of the view's
 * measures, and marks on it the part the graphs show. The traces go into a cache bitmap only when
 * GraphPainting::MakeCache returns true; every paint copies the cache into a memory context and
 * draws the window rectangles and cursor lines over that copy. DrawOverlay stores the rectangles
 * it draws in m_rcWindow1 and m_rcWindow2, and the mouse handlers hit-test those stored
 * rectangles, so they reflect the last paint. A drag turns the moved rectangle's left edge back
 * into a start time for the document; in cursor mode a click sets the document's cursor fraction
 * instead.
 */
#include "views/CWndRunHistory.h"

#include "app/ui/CVelloranDoc.h"
#include "controls/CMemDC.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/CPaintDC.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRun.h"
#include "views/GraphPainting.h"
#include "views/PlotGeometry.h"
#include "views/ViewSetProfile.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CWndRunHistory, CWnd)

BEGIN_MESSAGE_MAP(CWndRunHistory, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int HAND_DISTANCE = 5;  // the hand shows strictly closer than this to a cursor line

// x of a time in a band of width w for a run of duration d; d must not be 0.
int ScaleToBand(int64_t t, int w, uint32_t d)
{
    // The product is formed in double, so w*t cannot overflow an int. Example: w=200, t=1500,
    // d=6000 gives 200*1500/6000 = 50.
    return PlotGeometry::TruncToInt(static_cast<double>(w) * static_cast<double>(t) / d);
}

} // namespace

CWndRunHistory::CWndRunHistory(int view, ViewSetProfile* profile, CVelloranDoc* doc) :
    m_nView(view), m_pProfile(profile), m_pDoc(doc)
{
}

CWndRunHistory::~CWndRunHistory()
{
    // The cache context and bitmap live as long as the window and are released here.
    GraphPainting::ReleaseCache(m_dcCache, m_bmpCache);
}

BOOL CWndRunHistory::PreCreateWindow(CREATESTRUCT& cs)
{
    // Any style bits the caller set are replaced, so the strip is always a visible child.
    cs.style = WS_CHILD | WS_VISIBLE;
    return CWnd::PreCreateWindow(cs);
}

void CWndRunHistory::ResetCache()
{
    GraphPainting::DropCache(m_dcCache, m_bmpCache);
    // ResetCache may run before the window exists, so it only invalidates when there is a handle.
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CWndRunHistory::SetCursorMode(BOOL on)
{
    // Normalises any nonzero BOOL to 1.
    m_bCursorMode = on ? 1 : 0;
    // Repaint, because the frame and cursor pens swap widths with the mode.
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

void CWndRunHistory::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The cached picture has the old client size, so it is dropped and the next paint redraws the
    // traces.
    ResetCache();
}

CRect CWndRunHistory::BandOf(const CRect& c, int r, int n)
{
    // With zero or one shown run the band is the whole client rectangle.
    if (n < 2)
        return c;
    const int middle = c.top + (c.bottom - c.top) / 2;
    // The row at middle is left as a one-pixel gap, and any r other than 0 gets the lower band.
    // Example: top 0, bottom 101 gives middle 50, so band 0 is 0..50 and band 1 is 51..101.
    return r == 0 ? CRect(c.left, c.top, c.right, middle) : CRect(c.left, middle + 1, c.right, c.bottom);
}

CRect CWndRunHistory::WindowRect(const CRect& band, const CRect& client, uint32_t duration, uint32_t start,
                                 uint32_t window)
{
    if (duration == 0)
        return CRect();
    const int w = band.Width();
    // Example: band width 400, duration 10000, start 2500 and window 5000 give left =
    // band.left+100 and right = left+200.
    int left = band.left + ScaleToBand(start, w, duration);
    int right = left + ScaleToBand(window, w, duration);
    // Edges past the client's right side are pulled to one pixel inside it, so the frame stays
    // visible.
    if (left > client.right)
        left = client.right - 1;
    if (right > client.right)
        right = client.right - 1;
    return CRect(left, band.top, right, band.bottom);
}

// ---- painting

void CWndRunHistory::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Traces are redrawn only when a fresh cache was made, so cursor moves and drags only redraw
    // the overlay.
    if (GraphPainting::MakeCache(m_dcCache, m_bmpCache, &dc, client))
        DrawTraces(&m_dcCache, client);
    CMemDC memDC(&dc);
    memDC.BitBlt(client.left, client.top, client.Width(), client.Height(), &m_dcCache, 0, 0, SRCCOPY);
    // The overlay goes onto the memory context and never into the cache.
    DrawOverlay(&memDC, client);
}

void CWndRunHistory::DrawTraces(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, m_pProfile->ViewColours[m_nView].Background);
    const int n = m_pDoc->GetShownRunCount();
    // Only the first two shown runs are drawn; n is passed so BandOf splits the strip when there
    // are two.
    for (int r = 0; r < n && r < 2; ++r)
        DrawRunTrace(dc, BandOf(client, r, n), r, n);
}

int CWndRunHistory::ValueToY(float v, const CStoredMeas* meas, const CRect& band)
{
    // The scale is negative (top minus bottom), so iniz maps to the bottom edge and fine to the
    // top; callers must skip measures with fine equal to iniz.
    const double scale = static_cast<double>(band.top - band.bottom) / (meas->fine - meas->iniz);
    const int y = band.bottom + PlotGeometry::TruncToInt((v - meas->iniz) * scale);
    // Example: band 10..110 with iniz 0 and fine 200 gives scale -0.5, so v=50 maps to y=85;
    // values outside the scale are clamped to the band edges.
    return y < band.top ? band.top : (y > band.bottom ? band.bottom : y);
}

void CWndRunHistory::DrawRunTrace(CDC* dc, CRect band, int r, int n)
{
    const bool colourChannel = m_pProfile->b3D[m_nView] != 0;
    dc->DrawEdge(&band, EDGE_RAISED, BF_RECT);
    // Traces are kept inside the raised edge drawn just above.
    band.DeflateRect(5, 3);
    CDRKRun* run = m_pDoc->GetShownRun(r);
    CDRK* file = run->GetOwner();
    const uint32_t duration = run->GetDuration();
    // A zero duration would divide by zero in ScaleToBand, and an empty lap range has nothing to
    // draw.
    if (duration == 0 || run->GetFirstLap() > run->GetLastLap())
        return;
    const int colourIndex = colourChannel ? file->FindMeasure(m_pProfile->GetMeasure3D(m_nView)->nome) : -1;
    // In colour-channel mode a file without that channel shows no traces at all.
    if (colourChannel && colourIndex < 0)
        return;

    // In colour mode each segment selects its own pen; the black pen is selected once here and the
    // original pen is restored after all laps.
    CGdiObject* oldPen = colourChannel ? dc->SelectStockObject(BLACK_PEN) : nullptr;
    const int w = band.Width();
    // Lap durations add up, so laps sit side by side in proportion to their length, and each lap's
    // x0 and x1 come from the running total; a missing lap record counts as length 0.
    int64_t elapsed = 0;
    for (int lap = run->GetFirstLap(); lap <= run->GetLastLap(); ++lap) {
        const DRK_LAP* record = file->GetLapRecord(lap);
        const uint32_t length = record != nullptr ? record->duration : 0;
        const int x0 = band.left + ScaleToBand(elapsed, w, duration);
        const int x1 = band.left + ScaleToBand(elapsed + length, w, duration);
        elapsed += length;
        const int width = x1 - x0;
        for (int i = 0; i < m_pProfile->GetStoredMeasCount(m_nView); ++i) {
            const CStoredMeas* meas = m_pProfile->GetStoredMeasAt(m_nView, i);
            const int m = file->FindMeasure(meas->nome);
            // A scale without span has no finite y: such a measure is left out.
            if (m < 0 || !meas->IsShown() || meas->fine == meas->iniz)
                continue;
            const auto valueAt = [&](int channel, int k) {
                // Maps pixel k of the lap to a time in it, in 64 bits. Example: length 2000 ms,
                // width 40 px and k=10 give t=500.
                const uint32_t t = width > 0 ? static_cast<uint32_t>(static_cast<uint64_t>(length) * k / width) : 0;
                return file->GetValueAtTime(channel, lap, t);
            };
            CPen tracePen;
            if (!colourChannel) {
                tracePen.CreatePen(PS_INSIDEFRAME, 1, m_pProfile->GetChannelColour(m_nView, r, n, meas->nome));
                // oldPen holds the pen from before this measure and is reselected after its
                // polyline.
                oldPen = dc->SelectObject(&tracePen);
            }
            dc->MoveTo(x0, ValueToY(valueAt(m, 0), meas, band));
            for (int k = 1; k < width; ++k) {
                const int y = ValueToY(valueAt(m, k), meas, band);
                if (!colourChannel) {
                    dc->LineTo(x0 + k, y);
                    continue;
                }
                bool drawn = false;
                const COLORREF colour = m_pProfile->GetBandColourForValue(m_nView, valueAt(colourIndex, k), drawn);
                // A value that GetBandColourForValue reports as not drawn moves the pen without a
                // line, leaving a gap.
                if (!drawn) {
                    dc->MoveTo(x0 + k, y);
                    continue;
                }
                CPen bandPen(PS_INSIDEFRAME, 1, colour);
                CGdiObject* previous = dc->SelectObject(&bandPen);
                dc->LineTo(x0 + k, y);
                // The temporary pen is deselected before it goes out of scope.
                dc->SelectObject(previous);
            }
            if (!colourChannel)
                dc->SelectObject(oldPen);
        }
    }
    if (colourChannel)
        dc->SelectObject(oldPen);
}

void CWndRunHistory::DrawOverlay(CDC* dc, const CRect& client)
{
    const COLORREF colour = m_pProfile->ViewColours[m_nView].Cursor;
    // The pens swap by mode: cursor mode draws a thin frame and a thick cursor line, otherwise a
    // thick frame and a thin line.
    CPen framePen(PS_SOLID, m_bCursorMode ? 1 : 3, colour);
    CPen cursorPen(PS_SOLID, m_bCursorMode ? 3 : 1, colour);
    const float c = m_pProfile->Cursor;
    const int n = m_pDoc->GetShownRunCount();
    CGdiObject* oldPen = dc->SelectObject(&framePen);
    for (int r = 0; r < n && r < 2; ++r) {
        CDRKRun* run = m_pDoc->GetShownRun(r);
        const CRect window = WindowRect(BandOf(client, r, n), client, run->GetDuration(), m_pDoc->GetRunWindowStart(r),
                                        m_pProfile->TimeWindow);
        (r == 0 ? m_rcWindow1 : m_rcWindow2) = window;
        if (window.IsRectNull())
            continue;
        dc->SelectObject(&framePen);
        const POINT frame[] = {{window.left + 2, window.top + 2},
                               {window.right - 2, window.top + 2},
                               {window.right - 2, window.bottom - 2},
                               {window.left + 2, window.bottom - 2},
                               {window.left + 2, window.top + 2}};
        dc->Polyline(frame, 5);
        dc->SelectObject(&cursorPen);
        // The cursor fraction spans the frame's inner width. Example: left 100, right 304 and
        // c=0.25 give x = 102 + 50 = 152.
        const int x = window.left + 2 + PlotGeometry::TruncToInt((window.right - window.left - 4) * static_cast<double>(c));
        dc->MoveTo(x, window.bottom - 2);
        dc->LineTo(x, window.top + 2);
    }
    // Rectangles of runs no longer shown are cleared so they can no longer be hit.
    if (n == 0)
        m_rcWindow1 = m_rcWindow2 = CRect();
    else if (n == 1)
        m_rcWindow2 = CRect();
    dc->SelectObject(oldPen);
    // Runs after the rectangles are stored, because the hit tests use them.
    ShowMouseCursor(client);
}

void CWndRunHistory::ShowMouseCursor(const CRect& client)
{
    CPoint mouse;
    ::GetCursorPos(&mouse);
    ScreenToClient(&mouse);
    if (!client.PtInRect(mouse))
        return;
    const float c = m_pProfile->Cursor;
    bool hand = false;
    for (const CRect* window : {&m_rcWindow1, &m_rcWindow2}) {
        if (window->IsRectNull() || !window->PtInRect(mouse))
            continue;
        const int x = window->left + 2 + PlotGeometry::TruncToInt((window->right - window->left - 4) * static_cast<double>(c));
        // Outside cursor mode any window shows the hand; in cursor mode only near the line.
        // Example: line at 152, mouse at 156 gives 4 < 5, so the hand shows; at 157 the arrow
        // shows.
        hand = hand || !m_bCursorMode || std::abs(mouse.x - x) < HAND_DISTANCE;
    }
    ::SetCursor(::LoadCursor(nullptr, hand ? IDC_HAND : IDC_ARROW));
}

// ---- mouse

void CWndRunHistory::SetCursorFromPoint(CPoint point)
{
    for (const CRect* window : {&m_rcWindow1, &m_rcWindow2}) {
        if (window->IsRectNull() || !window->PtInRect(point) || window->Width() == 0)
            continue;
        // The fraction uses the outer width, not the inset frame. Example: left 100, width 200 and
        // point.x 150 give 0.25.
        m_pDoc->SetCursorPosition(static_cast<float>(point.x - window->left) / static_cast<float>(window->Width()), TRUE);
    }
}

void CWndRunHistory::OnLButtonDown(UINT, CPoint point)
{
    // Capture keeps mouse moves and the button-up coming while the pointer leaves the strip.
    SetCapture();
    m_bDragRun1 = m_bDragRun2 = 0;
    if (m_bCursorMode) {
        SetCursorFromPoint(point);
        return;
    }
    if (!m_rcWindow1.IsRectNull() && m_rcWindow1.PtInRect(point)) {
        m_rcDragLast = m_rcWindow1;
        // The grab offset keeps the pointer at the same spot in the rectangle while dragging.
        m_nGrabOffset = point.x - m_rcWindow1.left;
        m_bDragRun1 = 1;
    }
    // The second window can be grabbed only while more than one run is shown.
    if (m_pDoc->GetShownRunCount() > 1 && !m_rcWindow2.IsRectNull() && m_rcWindow2.PtInRect(point)) {
        m_rcDragLast = m_rcWindow2;
        m_nGrabOffset = point.x - m_rcWindow2.left;
        m_bDragRun2 = 1;
    }
}

void CWndRunHistory::DragRun(int r, CPoint point, CRect& window)
{
    CRect client;
    GetClientRect(&client);
    CRect moved = window;
    moved.OffsetRect(point.x - m_nGrabOffset - window.left, 0);
    // Nothing happens for no real move, for a move that would leave the client, or for zero width,
    // which would divide by zero below.
    if (EqualRect(&moved, &m_rcDragLast) || moved.left < client.left || moved.right > client.right || client.Width() == 0)
        return;
    const uint32_t duration = m_pDoc->GetShownRun(r)->GetDuration();
    const int oldStart = static_cast<int>(m_pDoc->GetRunWindowStart(r));
    m_rcDragLast = moved;
    // Example: offset 100 of client width 400 for a run of 8000 ms gives start 2000; the band
    // spans the client's full width, so this inverts WindowRect.
    const int start = PlotGeometry::TruncToInt(static_cast<double>(moved.left - client.left) * duration / client.Width());
    m_pDoc->SetRunWindowStart(start, r, TRUE);
    const int other = 1 - r;
    if (m_bTied && m_pDoc->GetShownRunCount() > 1) {
        const int otherStart = static_cast<int>(m_pDoc->GetRunWindowStart(other));
        // Tied runs move together: the other run's start shifts by the same delta.
        m_pDoc->SetRunWindowStart(otherStart + start - oldStart, other, TRUE);
    }
}

void CWndRunHistory::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bCursorMode) {
        // Only the left button alone moves the cursor; holding any other key or button too leaves
        // it.
        if (flags == MK_LBUTTON)
            SetCursorFromPoint(point);
    } else {
        if (m_bDragRun1)
            DragRun(0, point, m_rcWindow1);
        if (m_bDragRun2)
            DragRun(1, point, m_rcWindow2);
    }
    // Repaints on every move, which also refreshes the mouse cursor shape through DrawOverlay.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CWndRunHistory::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    m_bDragRun1 = m_bDragRun2 = 0;
}

void CWndRunHistory::OnLButtonDblClk(UINT, CPoint)
{
    GoToRunStarts(m_pDoc);
}

void CWndRunHistory::GoToRunStarts(CVelloranDoc* doc)
{
    if (doc->GetShownRunCount() == 1) {
        doc->SetRunWindowStart(0, 0, TRUE);
        return;
    }
    for (int r = 0; r < 2 && r < doc->GetShownRunCount(); ++r) {
        const DRK_RUN* record = doc->GetShownRun(r)->GetRecord();
        const int32_t startTime = record != nullptr ? record->runStartTime : 0;
        // Example: a start of 3200 ms gives 2700; a start of 400 gives 0. With no shown runs the
        // loop does nothing.
        doc->SetRunWindowStart(startTime > 500 ? startTime - 500 : 0, r, r == 1 ? TRUE : FALSE);
    }
}
