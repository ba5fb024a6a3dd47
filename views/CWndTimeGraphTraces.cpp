// What the time graph puts on the plot: one trace per measure and run, sampled once per pixel
// column (no decimation, no smoothing), or coloured by the view's colour channel; the distance
// zones between the time-slip marks with their labels; the predicted-ET line and speed; and the
// Shift, Over and car reaction markers.

#include "views/CWndTimeGraph.h"

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKTratti.h"
#include "runfile/CDRKTratto.h"
#include "runinfo/CUtilityRun.h"
#include "views/GraphPainting.h"
#include "views/PlotGeometry.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using GraphPainting::PAPER_WHITE;
using GraphPainting::PRINT_GRID;

constexpr COLORREF MARK_RED = 0x0000BE;
constexpr COLORREF PREDICTED_SPEED_RED = 0x0000FF;
constexpr int VEHICLE_SCOOTER = 3;

uint32_t ClampTime(int64_t t)
{
    // Negative times are read at 0 and times past the 32-bit range at its maximum.
    return static_cast<uint32_t>(std::clamp<int64_t>(t, 0, std::numeric_limits<uint32_t>::max()));
}

// A dash-dot pen of square ends, for the predicted speed and the race markers.
void CreateDashDotPen(CPen& pen, int width, COLORREF colour)
{
    LOGBRUSH brush{BS_SOLID, colour, 0};
    // A geometric pen keeps the dash-dot pattern at widths above one, which a cosmetic pen made
    // from a plain style does not.
    pen.CreatePen(PS_GEOMETRIC | PS_DASHDOT | PS_ENDCAP_SQUARE, width, &brush);
}

// A zone between two marks of the run (0 is the start itself), its colour and its end label.
struct Zone
{
    // Indexes into the six marks of DrawBackground: 0 is the launch and 1 to 5 are the run's
    // recorded times.
    int from;
    int to;
    // Index into m_crZone.
    int colour;
    // Written at the zone's right edge.
    const char* label;
};

std::vector<Zone> ZonesOfRace(int raceLength)
{
    // raceLength comes from theApp.GetRaceLengthType(), and any value not listed gives no zones.
    // Case 3 spans marks 1 to 3 in one zone, and case 4 spans the launch to mark 3.
    switch (raceLength) {
    case 0:
        return {{0, 1, 0, "60'"}, {1, 2, 1, "330'"}, {2, 3, 2, "1/8th"}};
    case 1:
        return {{0, 1, 0, "60'"}, {1, 2, 1, "330'"}, {2, 3, 2, "660'"}, {3, 4, 3, "1000'"}, {4, 5, 4, "1/4th"}};
    case 2:
        return {{0, 1, 0, "60'"}, {1, 2, 1, "330'"}};
    case 3:
        return {{0, 1, 0, "60'"}, {1, 3, 2, "500'"}};
    case 4:
        return {{0, 3, 2, "150m"}};
    default:
        return {};
    }
}

} // namespace

struct CWndTimeGraph::Window
{
    int64_t start = 0;
    int64_t length = 0;
    // End is exclusive, as the overlap test in DrawBackground uses it.
    int64_t End() const { return start + length; }
};

CWndTimeGraph::Window CWndTimeGraph::WindowOf(int nRun) const
{
    // Each run has its own window start from the document, and all runs share the profile's
    // TimeWindow as the length.
    return {static_cast<int64_t>(m_pDoc->GetRunWindowStart(nRun)), static_cast<int64_t>(m_pProfile->TimeWindow)};
}

void CWndTimeGraph::AddCursorRecord(CDRKRun* run, int channel, const CRect& area, int nRun, const CStoredMeas* pMeas)
{
    ProCursore record;
    record.pMeas = pMeas;
    const CDRKTratti* segments = run->GetSegments();
    const CDRKTratto* first = segments != nullptr ? segments->GetAtWrapped(0) : nullptr;
    // The record is added only when the first segment holds a measure at this channel index;
    // otherwise the trace is still drawn but gets no cursor tag or value box.
    if (first == nullptr || channel >= first->GetMeasureCount())
        return;
    record.pCursorChannel = first->GetMeasure(channel);
    record.rcArea = area;
    record.nRun = nRun;
    m_arrCursors.Add(record);
}

void CWndTimeGraph::DrawTrace(CDC* dc, const CRect& area, int nRun, const CStoredMeas* pMeas)
{
    // A nonzero b3D for this view hands the whole trace to the colour-channel drawing.
    if (m_pProfile->b3D[m_nView] != 0) {
        DrawColourChannelTrace(dc, area, nRun, pMeas);
        return;
    }
    CDRKRun* run = m_pDoc->GetShownRun(nRun);
    CDRK* file = run->GetOwner();
    const int lap = run->GetFirstLap();
    const int64_t duration = run->GetDuration();
    const Window window = WindowOf(nRun);
    // A window starting after the run's end has nothing to draw.
    if (window.start > duration)
        return;
    const int channel = file->FindMeasure(pMeas->nome);
    if (channel < 0)
        return;

    // Maps a time to a pixel row by reading the channel on the run's first lap at that time and
    // scaling the value between the measure's iniz and fine.
    const auto y = [&](int64_t t) {
        return PlotGeometry::TraceValueToY(file->GetValueAtTime(channel, lap, ClampTime(t)), pMeas->iniz, pMeas->fine,
                                           area.top, area.bottom);
    };
    std::vector<POINT> points;
    // At most one point per column from area.left to area.right, for example 401 for a
    // 400-pixel-wide area.
    points.reserve(static_cast<size_t>(std::max(area.Width(), 0)) + 1);
    // The first column is sampled at the window start itself rather than through ColumnTime.
    points.push_back({area.left, y(window.start)});
    for (int c = area.left + 1; c <= area.right; ++c) {
        const int64_t t = PlotGeometry::ColumnTime(c, window.start, window.length, area.left, area.right);
        if (t > duration)
            break;  // the trace ends with the run
        points.push_back({c, y(t)});
    }
    const COLORREF colour = m_pProfile->GetChannelColour(m_nView, nRun, m_pDoc->GetShownRunCount(), pMeas->nome);
    // Printed traces are twice the screen line width.
    GraphPainting::DrawPolyline(dc, points, dc->IsPrinting() ? 2 * m_nLineWidth : m_nLineWidth, colour);
    // Added after drawing, so m_arrCursors lists traces in drawing order and DrawCursor draws
    // their tags and boxes in that order.
    AddCursorRecord(run, channel, area, nRun, pMeas);
}

void CWndTimeGraph::DrawColourChannelTrace(CDC* dc, const CRect& area, int nRun, const CStoredMeas* pMeas)
{
    CDRKRun* run = m_pDoc->GetShownRun(nRun);
    CDRK* file = run->GetOwner();
    const int lap = run->GetFirstLap();
    const int64_t duration = run->GetDuration();
    const Window window = WindowOf(nRun);
    if (window.start > duration)
        return;
    const int channel = file->FindMeasure(pMeas->nome);
    const int colourChannel = file->FindMeasure(m_pProfile->Measure3D1[m_nView].nome);
    // Both the traced channel and the view's colour channel must exist in this run's file, or
    // nothing is drawn.
    if (channel < 0 || colourChannel < 0)
        return;

    const int width = dc->IsPrinting() ? 2 * m_nLineWidth : m_nLineWidth;
    const auto y = [&](float v) { return PlotGeometry::TraceValueToY(v, pMeas->iniz, pMeas->fine, area.top, area.bottom); };
    // Segments of one colour in a row make one line; an unused band leaves a gap.
    GraphPainting::ColouredLines lines;
    POINT previous{area.left, y(file->GetValueAtTime(channel, lap, ClampTime(window.start)))};
    bool joined = false;  // the previous segment was drawn
    for (int c = area.left + 1; c <= area.right; ++c) {
        const int64_t t = PlotGeometry::ColumnTime(c, window.start, window.length, area.left, area.right);
        if (t > duration)
            break;
        // Each segment runs from the previous column to this one and takes the band colour of the
        // colour channel's value at this column's time.
        const POINT point{c, y(file->GetValueAtTime(channel, lap, ClampTime(t)))};
        bool used = false;
        const COLORREF band = m_pProfile->GetBandColourForValue(
            m_nView, file->GetValueAtTime(colourChannel, lap, ClampTime(t)), used);
        // Example: columns whose colour values fall used, used, unused, used give two joined
        // segments, then a gap, then a new line starting at the fourth.
        if (used)
            lines.Add(previous, point, band, joined);
        joined = used;
        // previous advances even across a gap, so the next drawn segment starts at the right
        // point.
        previous = point;
    }
    GraphPainting::DrawColouredLines(dc, lines, width);
    AddCursorRecord(run, channel, area, nRun, pMeas);
}

void CWndTimeGraph::DrawBackground(CDC* dc, const CRect& plot, COLORREF background)
{
    dc->FillSolidRect(&plot, dc->IsPrinting() ? PAPER_WHITE : background);
    // Zones and labels appear only when SegmentBolding is 1 and exactly one run is shown;
    // otherwise the plot gets just the fill.
    if (m_pProfile->SegmentBolding[m_nView] != 1 || m_pDoc->GetShownRunCount() != 1)
        return;
    const DRK_RUN* record = m_pDoc->GetShownRun(0)->GetRecord();
    if (record == nullptr)
        return;
    const int64_t start = static_cast<uint32_t>(record->runStartTime);
    // Each recorded time is taken as an unsigned 32-bit offset from the launch, and a 0 counts as
    // not recorded; mark 0 is the launch itself.
    const int64_t marks[6] = {0,
                              static_cast<uint32_t>(record->time0060),
                              static_cast<uint32_t>(record->time0330),
                              static_cast<uint32_t>(record->time0660),
                              static_cast<uint32_t>(record->time1000),
                              static_cast<uint32_t>(record->time1320)};
    const Window window = WindowOf(0);
    const auto x = [&](int64_t t) { return PlotGeometry::TimeToX(t, window.start, window.length, plot.left, plot.right); };
    const int raceLength = theApp.GetRaceLengthType();

    std::vector<std::pair<int, CString>> labels;
    const auto hasLabelAt = [&](int at) {
        return std::any_of(labels.begin(), labels.end(), [at](const auto& label) { return label.first == at; });
    };
    for (const Zone& zone : ZonesOfRace(raceLength)) {
        const int64_t from = start + marks[zone.from];
        const int64_t to = start + marks[zone.to];
        // A zone needs a recorded end mark, and a recorded start mark unless it starts at the
        // launch. It must also overlap the window [start, End()).
        const bool marked = marks[zone.to] != 0 && (zone.from == 0 || marks[zone.from] != 0);
        if (!marked || !(from < window.End()) || !(window.start < to))
            continue;
        int left = x(from);
        int right = x(to);
        // A clipped edge gets no label, since its mark lies outside the window; the "0'" label is
        // used only for race lengths 0 to 3.
        if (left < plot.left)
            left = plot.left;
        else if (zone.from == 0 && raceLength >= 0 && raceLength <= 3)
            labels.emplace_back(left, "0'");
        if (right > plot.right)
            right = plot.right;
        else if (!hasLabelAt(right))
            labels.emplace_back(right, zone.label);
        dc->FillSolidRect(CRect(left, plot.top, right, plot.bottom), m_crZone[zone.colour]);
    }
    // Labels are drawn after every zone is filled, so a later zone's fill cannot cover an earlier
    // label.
    for (const auto& [at, label] : labels)
        DrawDistanceMark(dc, at, plot.top, label);

    if (m_bShowEt) {
        // The predicted ET is placed from the launch and drawn as a full-height dashed line at its
        // x.
        const int at = x(start + static_cast<uint32_t>(record->predictedEt));
        CPen* old = dc->SelectObject(&m_penRedDash);
        dc->MoveTo(at, plot.top);
        dc->LineTo(at, plot.bottom);
        dc->SelectObject(old);
    }
}

void CWndTimeGraph::DrawDistanceMark(CDC* dc, int x, int y, const CString& label)
{
    // The arrow scales with the draw height: 560 pixels gives e = 2 and f = 4, a five-point shape
    // tipped at (x, y) and rising f above it.
    const int height = m_rcDraw.bottom - m_rcDraw.top;
    const int e = height / 280;
    const int f = height / 120;
    const POINT arrow[] = {{x, y}, {x - e, y - e}, {x - e, y - f}, {x + e, y - f}, {x + e, y - e}};
    CBrush brush(MARK_RED);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const int oldFill = dc->SetPolyFillMode(WINDING);
    dc->Polygon(arrow, 5);
    dc->SetPolyFillMode(oldFill);
    dc->SelectObject(oldBrush);

    CFont* oldFont = dc->SelectObject(&m_fontMarks);
    const CSize extent = dc->GetTextExtent(label);
    if (!dc->IsPrinting()) {
        // On screen the label sits 5 pixels right of the mark, or flips to its left when it would
        // pass the plot's right edge, with its bottom at y.
        const int left = x + extent.cx + 5 > m_rcPlot.right ? x - extent.cx - 5 : x + 5;
        dc->TextOut(left, y - extent.cy, label);
    } else {
        // Printing uses a gap of 1/250 of the draw width and places the text at y + extent.cy
        // instead of y - extent.cy.
        const int g = (m_rcDraw.right - m_rcDraw.left) / 250;
        const int left = x + g + extent.cx > m_rcPlot.right ? x - extent.cx - g : x + g;
        dc->TextOut(left, y + extent.cy, label);
    }
    // The dashed line runs from the arrow tip down to the plot's bottom.
    CPen* oldPen = dc->SelectObject(&m_penDash);
    dc->MoveTo(x, y);
    dc->LineTo(x, m_rcPlot.bottom);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
}

void CWndTimeGraph::DrawPredictedSpeed(CDC* dc, const CRect& area)
{
    // Needs the ET option, exactly one shown run and a vehicle type other than VEHICLE_SCOOTER.
    if (!m_bShowEt || m_pDoc->GetShownRunCount() != 1 || theApp.GetVehicleType() == VEHICLE_SCOOTER)
        return;
    CDRKRun* run = m_pDoc->GetShownRun(0);
    CDRK* file = run->GetOwner();
    // The scale is the speed channel's own range; a file without a valid speed channel has none.
    const DRK_MEASURE* speed = file->GetMeasureRecord(file->GetSpeedMeasureIndex());
    if (speed == nullptr)
        return;
    const Window window = WindowOf(0);
    const auto y = [&](int64_t t) {
        return PlotGeometry::TraceValueToY(run->GetPredictedSpeedAtTime(ClampTime(t)), speed->plotMin,
                                           speed->plotMax, area.top, area.bottom);
    };
    std::vector<POINT> points;
    points.push_back({area.left, y(window.start)});
    // Unlike the traces, the predicted speed is sampled over every column of the area and does not
    // stop at the run's end.
    for (int c = area.left + 1; c <= area.right; ++c)
        points.push_back({c, y(PlotGeometry::ColumnTime(c, window.start, window.length, area.left, area.right))});
    CPen pen;
    // Drawn with the screen line width even on a printed page.
    CreateDashDotPen(pen, m_nLineWidth, PREDICTED_SPEED_RED);
    CPen* old = dc->SelectObject(&pen);
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    dc->SelectObject(old);
}

const DRK_RUN* CWndTimeGraph::MarkerRecord() const
{
    // Markers belong to a single run; with no run or several runs shown there is no record, so
    // every marker is skipped.
    return m_pDoc->GetShownRunCount() == 1 ? m_pDoc->GetShownRun(0)->GetRecord() : nullptr;
}

void CWndTimeGraph::DrawEngineMarker(CDC* dc, const CRect& area, const char* format, float distance, int32_t time)
{
    if (theApp.GetVehicleType() == VEHICLE_SCOOTER)
        return;
    CString label;
    label.Format(format, static_cast<double>(distance));
    // The time passes through uint32_t and is read as an unsigned time on the run's clock.
    DrawMarker(dc, area, static_cast<uint32_t>(time), label);
}

void CWndTimeGraph::DrawShiftMarker(CDC* dc, const CRect& area)
{
    if (const DRK_RUN* record = MarkerRecord(); record != nullptr && m_bShiftRpm)
        DrawEngineMarker(dc, area, "Shift [%.3f]", record->shiftRpmDistance, record->shiftRpmTime);
}

void CWndTimeGraph::DrawOverMarker(CDC* dc, const CRect& area)
{
    if (const DRK_RUN* record = MarkerRecord(); record != nullptr && m_bRpmShaft)
        DrawEngineMarker(dc, area, "Over [%.3f]", record->rpm121Distance, record->rpm121Time);
}

void CWndTimeGraph::DrawCarReactionMarker(CDC* dc, const CRect& area)
{
    const DRK_RUN* record = MarkerRecord();
    if (!m_bCarReaction || record == nullptr)
        return;
    CString label;
    CUtilityRun().FormatLabelledCarReaction(label, static_cast<unsigned>(record->timeNewCarReaction), "CRT [", "]");
    // The reaction time is counted back from the launch: a start of 5000 and a timeCarReaction of
    // 400 put the marker at 4600.
    const int64_t time = static_cast<int64_t>(static_cast<uint32_t>(record->runStartTime)) - record->timeCarReaction;
    DrawMarker(dc, area, time, label);
}

void CWndTimeGraph::DrawMarker(CDC* dc, const CRect& area, int64_t time, const CString& label)
{
    const Window window = WindowOf(0);
    if (window.length == 0)
        return;  // no window to place the marker in
    const int x = PlotGeometry::MarkerTimeToX(time, window.start, window.length, area.left, area.right);
    // A time that maps outside the area's columns draws nothing.
    if (x < area.left || x > area.right)
        return;
    CPen pen;
    CreateDashDotPen(pen, m_nLineWidth, m_crExtInfo);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(x, area.bottom);
    dc->LineTo(x, area.top);

    const COLORREF oldText = dc->SetTextColor(m_crExtInfo);
    CFont* oldFont = dc->SelectObject(&m_fontMarks);
    const CSize extent = dc->GetTextExtent(label);
    // On screen the box rests on the area's bottom edge with its top extent.cy + 4 above it; when
    // printing, the top is taken extent.cy + 4 past the bottom instead. The box starts 4 pixels
    // left of the line.
    CRect box(x - 4, dc->IsPrinting() ? area.bottom + extent.cy + 4 : area.bottom - extent.cy - 4, x + extent.cx,
              area.bottom);
    if (box.right > area.right)
        box.OffsetRect(area.right - box.right, 0);
    dc->FillSolidRect(&box, m_crBackground);
    dc->TextOut(box.left + 2, box.top + 2, label);
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
}
