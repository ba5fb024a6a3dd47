/*
 * Lays out docked control bars in rows along one edge of a frame. m_arrBars holds the bars with
 * NULL separators, and m_offsets holds each bar's requested position along its row. DockControlBar
 * reparents a bar, picks its row from a screen rectangle, and inserts it in offset order.
 * RemoveControlBar keeps the separator structure intact. RecalcRows moves every visible bar in two
 * passes per row, first measuring and then placing. CalcFixedLayout reports the total thickness of
 * the rows to the frame's layout, and OnSize lays the rows out again.
 */
#include "platform/ui/CDockBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // Loops start at index 1 and RemoveControlBar reads m_arrBars[i - 1], so the leading NULL must
    // always exist.
    m_arrBars.RemoveAll();
    m_arrBars.Add(nullptr);
    return CreateBar(parent, style, id);
}

int& CDockBar::OffsetOf(CControlBar* bar)
{
    // Linear search; a bar asked about for the first time gets offset 0.
    for (Placement& p : m_offsets)
        if (p.bar == bar)
            return p.offset;
    // push_back may reallocate, so a reference returned earlier becomes invalid; each caller uses
    // the result at once.
    m_offsets.push_back({bar, 0});
    return m_offsets.back().offset;
}

int CDockBar::GetDockedCount() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        count += m_arrBars[i] != nullptr;
    return count;
}

void CDockBar::DockControlBar(CControlBar* bar, LPCRECT rect)
{
    // A null bar, a bar without a window, or the dock bar itself is ignored.
    if (!bar || !bar->m_hWnd || bar == this)
        return;
    // A bar docked elsewhere, including here, is taken out first, so it is listed only once.
    if (bar->m_pDockBar)
        bar->m_pDockBar->RemoveControlBar(bar);
    ::SetParent(bar->m_hWnd, m_hWnd);
    bar->m_pDockBar = this;
    // The bar takes this dock bar's edge alignment and keeps its other style bits.
    bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY);

    // Rows as index ranges of m_arrBars, with the top (or left) of each in this bar's client space.
    CPoint place(0, 0);
    if (rect) {
        place = CPoint(rect->left, rect->top);
        ScreenToClient(&place);
    }
    int along = Horizontal() ? place.x : place.y;
    int across = Horizontal() ? place.y : place.x;
    // Negative positions clamp to 0, the start of the row.
    OffsetOf(bar) = std::max(0, along);

    INT_PTR insertAt = -1;
    if (rect) {
        int rowStart = 0;
        for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
            auto* docked = static_cast<CControlBar*>(m_arrBars[i]);
            if (docked) {
                CRect r;
                docked->GetWindowRect(&r);
                ScreenToClient(&r);
                int low = Horizontal() ? r.top : r.left, high = Horizontal() ? r.bottom : r.right;
                // The first docked bar whose extent across contains the drop point decides the
                // row.
                if (across >= low && across < high) {
                    // This row: insert in order of position.
                    INT_PTR j = i;
                    // Skips the row's bars with offsets up to along. With offsets 0 and 100 and
                    // along 50, j stops at the second bar; past the last bar it stops at the row's
                    // closing NULL, so the new bar ends the row.
                    while (m_arrBars[j] && OffsetOf(static_cast<CControlBar*>(m_arrBars[j])) <= along)
                        ++j;
                    insertAt = j;
                    break;
                }
            } else {
                rowStart = static_cast<int>(i);
            }
        }
        (void)rowStart;
    }
    if (insertAt < 0) {
        // No rect, or no row under the point: a new row with just this bar and its closing NULL.
        m_arrBars.Add(bar);
        m_arrBars.Add(nullptr);
    } else {
        m_arrBars.InsertAt(insertAt, bar);
    }
    RecalcRows();
}

void CDockBar::RemoveControlBar(CControlBar* bar)
{
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
        if (m_arrBars[i] != bar)
            continue;
        // Removal shifts the entries, so index i now holds what followed the bar.
        m_arrBars.RemoveAt(i);
        // A row left empty loses its closing NULL.
        if (m_arrBars[i - 1] == nullptr && i < m_arrBars.GetSize() && m_arrBars[i] == nullptr)
            m_arrBars.RemoveAt(i);
        break;
    }
    m_offsets.erase(std::remove_if(m_offsets.begin(), m_offsets.end(), [bar](const Placement& p) { return p.bar == bar; }),
                    m_offsets.end());
    if (bar->m_pDockBar == this)
        bar->m_pDockBar = nullptr;
    // Without a window, for example during teardown, nothing is laid out.
    if (m_hWnd)
        RecalcRows();
}

CSize CDockBar::CalcFixedLayout(BOOL, BOOL horizontal)
{
    int total = 0, row = 0;
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
        auto* bar = static_cast<CControlBar*>(m_arrBars[i]);
        if (!bar) {
            // A NULL closes a row, which adds its thickness; a row of hidden bars adds 0.
            total += row;
            row = 0;
            continue;
        }
        if (!bar->IsVisible())
            continue;
        CSize size = bar->CalcFixedLayout(FALSE, horizontal);
        row = std::max(row, static_cast<int>(horizontal ? size.cy : size.cx));
    }
    // A visible window of its own that is no docked bar (a frame's logo at the row's end) is never
    // cut by the bar's edge.
    total = std::max(total, ThickestOtherChild(horizontal));
    // The total thickness of all rows is across the edge; the length is the same constant for
    // either orientation.
    return horizontal ? CSize(32767, total) : CSize(total, 32767);
}

int CDockBar::ThickestOtherChild(bool horizontal) const
{
    int thickest = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        bool docked = false;
        // Each child is checked against every docked entry, so the cost grows with children times
        // bars.
        for (INT_PTR i = 0; i < m_arrBars.GetSize() && !docked; ++i)
            docked = m_arrBars[i] && static_cast<CWnd*>(m_arrBars[i])->m_hWnd == child;
        if (docked || !::IsWindowVisible(child))
            continue;
        RECT r;
        ::GetWindowRect(child, &r);
        thickest = std::max(thickest, static_cast<int>(horizontal ? r.bottom - r.top : r.right - r.left));
    }
    return thickest;
}

void CDockBar::RecalcRows()
{
    bool horizontal = Horizontal();
    int across = 0;
    INT_PTR rowStart = 1;
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
        if (m_arrBars[i])
            continue;
        // One row: [rowStart, i). Its thickness is its thickest visible bar.
        int thickness = 0;
        for (INT_PTR j = rowStart; j < i; ++j) {
            auto* bar = static_cast<CControlBar*>(m_arrBars[j]);
            if (!bar->IsVisible())
                continue;
            CSize size = bar->CalcFixedLayout(FALSE, horizontal);
            thickness = std::max(thickness, static_cast<int>(horizontal ? size.cy : size.cx));
        }
        int next = 0;
        for (INT_PTR j = rowStart; j < i; ++j) {
            auto* bar = static_cast<CControlBar*>(m_arrBars[j]);
            if (!bar->IsVisible())
                continue;
            CSize size = bar->CalcFixedLayout(FALSE, horizontal);
            // Offsets 0 and 30 with a first bar 50 long put the second bar at 50.
            int at = std::max(OffsetOf(bar), next);  // never over the bar before it
            if (horizontal)
                bar->MoveWindow(at, across, size.cx, thickness);
            else
                bar->MoveWindow(across, at, thickness, size.cy);
            next = at + static_cast<int>(horizontal ? size.cx : size.cy);
        }
        // The next row starts right after this one; a row of hidden bars takes no space.
        across += thickness;
        rowStart = i + 1;
    }
}

void CDockBar::OnSize(UINT type, int cx, int cy)
{
    CControlBar::OnSize(type, cx, cy);
    // A new size may change the placement, so every bar is placed again.
    RecalcRows();
}
