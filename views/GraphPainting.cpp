/*
 * Draws the shared parts of the graph windows on a device context, taking coordinates from
 * PlotGeometry and colours from ViewSetProfile. The drawing functions that select a pen, font or
 * colour put the previous one back before returning. OutlineRect uses whatever pen is selected.
 * LabelFont::Begin must start each drawing pass before Select or LineHeight. The cache functions
 * keep a memory context and its bitmap as a pair: MakeCache creates both, the caller draws into
 * them, and DropCache or ReleaseCache deletes them when the window's size or contents change.
 */
#include "views/GraphPainting.h"

#include "platform/gdi/ColouredLines.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"
#include "resources/ids.h"
#include "runfile/DrkRecords.h"
#include "views/CStoredMeas.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <cstring>

namespace GraphPainting {

CString ChannelName(const DRK_MEASURE* record)
{
    if (record == nullptr)
        return CString();
    // strnlen stops at the field's size, so a name that fills the whole field is read up to its
    // last byte and never past it.
    return CString(record->name, static_cast<int>(strnlen(record->name, sizeof(record->name))));
}

void PaintValueAxis(CDC* dc, const CRect& axis, const CRect& plot, const CStoredMeas& m, bool leftSide, bool grid,
                    int lineHeight, CPen* gridPen, COLORREF colour)
{
    // Label widths come from the context's current font, so the caller selects the label font
    // first; otherwise right-aligned labels on a left axis would not end 10 units from the axis
    // line.
    const PlotGeometry::ValueAxisLayout layout = PlotGeometry::LayoutValueAxis(
        axis, leftSide, grid, m.iniz, m.fine, m.fmt, lineHeight,
        [dc](const CString& text) { return static_cast<int>(dc->GetTextExtent(text).cx); });

    // The axis line and the grid share the grid pen. gridYs is filled only for a left-side axis
    // with grid on, so a right axis draws no grid lines across the plot.
    CPen* oldPen = dc->SelectObject(gridPen);
    dc->MoveTo(layout.lineX, axis.top);
    dc->LineTo(layout.lineX, axis.bottom);
    for (int y : layout.gridYs) {
        dc->MoveTo(plot.left, y);
        dc->LineTo(plot.right, y);
    }
    // This pen is still selected until oldPen goes back at the end, which must happen before the
    // pen is destroyed at the closing brace.
    CPen pen(PS_SOLID, 0, colour);
    dc->SelectObject(&pen);
    const COLORREF oldText = dc->SetTextColor(colour);
    for (const PlotGeometry::AxisLabel& label : layout.labels) {
        dc->MoveTo(label.tickFrom, label.y);
        dc->LineTo(label.tickTo, label.y);
        dc->TextOut(label.textTopLeft.x, label.textTopLeft.y, label.text);
    }
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
}

void OutlineRect(CDC* dc, const CRect& r)
{
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.left, r.bottom);
    dc->LineTo(r.left, r.top);
}

void OpenMenuInPlot(CWnd* wnd, const CRect& plot, CPoint pt)
{
    // The plot rectangle is in logical units, so the client point is converted before the test.
    // NormalizeRect is needed because on a page y grows upwards, top is greater than bottom, and
    // PtInRect would reject every point.
    CDC* dc = wnd->GetDC();
    CPoint logical = pt;
    dc->DPtoLP(&logical);
    CRect area = plot;
    area.NormalizeRect();
    const bool inside = area.PtInRect(logical) != FALSE;
    wnd->ReleaseDC(dc);
    if (!inside)
        return;
    CPoint at = pt;
    // (-1, -1) is the keyboard's context-menu key, which gives no mouse position.
    if (pt.x == -1 && pt.y == -1) {
        at = CPoint(0, 0);
        wnd->ClientToScreen(&at);
        at.Offset(5, 5);
    } else {
        wnd->ClientToScreen(&at);
    }
    CMenu menu;
    // The popup is owned by the top-level window, so its commands go to the frame's routing and
    // not to this child window.
    if (menu.LoadMenu(IDR_TIMEVW)) {
        if (CMenu* popup = menu.GetSubMenu(0))
            popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, wnd->GetTopLevelParent());
    }
}

namespace {
// Points per drawn piece of a polyline. A trace one value per column crosses the plot's height at
// every column when the data is noisy; drawn as one line, every scanline of the plot meets
// hundreds of its edges. Pieces that share their end points cost a small part of that, and with a
// round pen of an odd width (the default 3) they draw exactly the pixels of one line.
constexpr size_t POLYLINE_PIECE = 32;
} // namespace

namespace {

constexpr int PRINTED_LABEL_HEIGHT = 282;  // 8 points in 0.01 mm

} // namespace

void LabelFont::Begin(CDC* dc)
{
    // The printing font is created on the first printing pass and kept for later ones. A screen
    // pass creates nothing.
    m_printing = dc->IsPrinting() != FALSE;
    if (m_printing && m_printed.GetSafeHandle() == nullptr)
        m_printed.CreateFont(-PRINTED_LABEL_HEIGHT, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
}

CGdiObject* LabelFont::Select(CDC* dc)
{
    if (m_printing && m_printed.GetSafeHandle() != nullptr)
        return dc->SelectObject(&m_printed);
    return dc->SelectStockObject(ANSI_VAR_FONT);
}

int LabelFont::LineHeight(CDC* dc)
{
    TEXTMETRIC metrics{};
    if (!m_printing) {
        dc->GetTextMetrics(&metrics);
        return metrics.tmHeight;
    }
    CGdiObject* old = Select(dc);
    dc->GetTextMetrics(&metrics);
    dc->SelectObject(old);
    // On paper the label font is put in the context only to measure it, so the caller's current
    // selection does not matter here.
    return -metrics.tmHeight;
}

void DrawPolyline(CDC* dc, const std::vector<POINT>& points, int width, COLORREF colour)
{
    // With fewer than two points there is no segment, and nothing is drawn.
    if (points.size() < 2)
        return;
    CPen pen(PS_INSIDEFRAME, width, colour);
    CPen* old = dc->SelectObject(&pen);
    // Each piece starts on the last point of the piece before. For 70 points the pieces are 0..32,
    // 32..64 and 64..69. For 65 points the loop stops after 32..64, because first + 1 < size fails
    // at 64 and no single-point piece is drawn.
    for (size_t first = 0; first + 1 < points.size(); first += POLYLINE_PIECE) {
        const size_t count = std::min(POLYLINE_PIECE + 1, points.size() - first);
        dc->Polyline(points.data() + first, static_cast<int>(count));
    }
    dc->SelectObject(old);
}

void ColouredLines::Add(POINT from, POINT to, COLORREF colour, bool joined)
{
    // A new line starts with `from` whenever the segment is not joined, no line exists yet, or the
    // colour changes. For example, A-B red, B-C red joined, C-D blue joined gives points A B C C
    // D, counts 3 2 and colours red blue.
    if (!joined || counts.empty() || colours.back() != colour) {
        points.push_back(from);
        counts.push_back(1);
        colours.push_back(colour);
    }
    points.push_back(to);
    ++counts.back();
}

void DrawColouredLines(CDC* dc, const ColouredLines& lines, int width)
{
    // Even widths and printing go through the piecewise DrawPolyline, one line at a time. Each
    // line's points are copied out of the shared array; first moves on by each count, and the
    // counts add up to the number of points because Add builds them together.
    if (!dc->IsPrinting() && width % 2 == 1) {
        platform::gdi::PolylinesInColours(dc->GetSafeHdc(), lines.points.data(), lines.counts.data(),
                                          lines.colours.data(), static_cast<int>(lines.counts.size()), width);
        return;
    }
    size_t first = 0;
    for (size_t i = 0; i < lines.counts.size(); ++i) {
        const size_t count = static_cast<size_t>(lines.counts[i]);
        const std::vector<POINT> line(lines.points.begin() + static_cast<std::ptrdiff_t>(first),
                                      lines.points.begin() + static_cast<std::ptrdiff_t>(first + count));
        DrawPolyline(dc, line, width, lines.colours[i]);
        first += count;
    }
}

void DrawValueBoxes(CDC* dc, const std::vector<ValueBoxEntry>& entries, const ViewSetProfile& profile, int view,
                    int runs, int lineHeight, COLORREF background)
{
    int widestValue = 0;
    int widestName = 0;
    for (const ValueBoxEntry& entry : entries) {
        widestValue = std::max(widestValue, static_cast<int>(dc->GetTextExtent(entry.value).cx));
        widestName = std::max(widestName, static_cast<int>(dc->GetTextExtent(entry.name).cx));
    }
    CGdiObject* oldFont = dc->SelectStockObject(ANSI_VAR_FONT);
    const COLORREF oldText = dc->GetTextColor();
    const COLORREF oldBack = dc->SetBkColor(background);
    const int h = lineHeight;
    const int placement = profile.Placement[view];
    // There is one placement counter per mixed group, and at least one counter even when the
    // profile reports no groups. nMixed is clamped into range, so an out-of-range group shares the
    // nearest counter.
    std::vector<int> placedInGroup(static_cast<size_t>(std::max(profile.GetMixedGroupCount(view), 1)), 0);
    for (size_t m = 0; m < entries.size(); ++m) {
        const ValueBoxEntry& entry = entries[m];
        // Run-1 entries are never boxed on their own; their value is written inside the run-0 box
        // of the same measure.
        if (entry.run != 0)
            continue;
        const CRect& area = entry.area;
        // The box is right-aligned 5 units from the area's edge. It is wide enough for the name
        // and one value column per run, and h tall.
        CRect box(area.right - widestValue * runs - widestName - 5, area.top + 5, area.right - 5, area.top + h + 4);
        int stack = -1;
        if (placement == 1) {
            stack = static_cast<int>(m);
        } else if (placement == 2) {
            const size_t group =
                static_cast<size_t>(std::clamp(entry.meas->nMixed, 0, static_cast<int>(placedInGroup.size()) - 1));
            stack = placedInGroup[group]++;
        }
        // Stacked boxes are h + 2 apart. With h = 13, box 0 spans top+5..top+17 and box 1 spans
        // top+20..top+32.
        if (stack >= 0) {
            box.top = area.top + stack * (h + 2) + 5;
            box.bottom = area.top + (stack + 1) * h + 2 * stack + 4;
        }
        dc->FillSolidRect(&box, background);
        OutlineRect(dc, box);

        dc->SetTextColor(profile.GetChannelColour(view, 0, runs, entry.meas->nome));
        constexpr UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
        CRect text = box;
        text.left += 2;
        dc->DrawText(entry.name, &text, format);
        // The name column is the widest name plus 1, and each value column is the widest value
        // plus 1.
        text.left += widestName + 1;
        dc->DrawText(entry.value, &text, format);
        if (runs > 1) {
            const auto second = std::find_if(entries.begin(), entries.end(), [&](const ValueBoxEntry& e) {
                return e.run == 1 && e.meas == entry.meas;
            });
            if (second != entries.end()) {
                text.left += widestValue + 1;
                dc->DrawText(second->value, &text, format);
            }
        }
    }
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}

bool MakeCache(CDC& cacheDC, CBitmap& cacheBitmap, CDC* paintDC, const CRect& client)
{
    // When both objects already exist, the cache is kept and the caller can copy it as it is. If
    // only one exists, it is deleted first so that the new pair matches.
    if (cacheDC.GetSafeHdc() != nullptr && cacheBitmap.GetSafeHandle() != nullptr)
        return false;
    ReleaseCache(cacheDC, cacheBitmap);
    cacheDC.CreateCompatibleDC(paintDC);
    cacheBitmap.CreateCompatibleBitmap(paintDC, client.Width(), client.Height());
    cacheDC.SelectObject(&cacheBitmap);
    return true;
}

void DropCache(CDC& cacheDC, CBitmap& cacheBitmap)
{
    // ReleaseCache alone also deletes a context or bitmap left without its partner.
    if (cacheDC.GetSafeHdc() != nullptr && cacheBitmap.GetSafeHandle() != nullptr)
        ReleaseCache(cacheDC, cacheBitmap);
}

void ReleaseCache(CDC& cacheDC, CBitmap& cacheBitmap)
{
    if (cacheDC.GetSafeHdc() != nullptr)
        cacheDC.DeleteDC();
    cacheBitmap.DeleteObject();
}

} // namespace GraphPainting
