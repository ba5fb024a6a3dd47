/*
 * Paints the weather panel from the record of the first shown run. OnPaint fills the client white,
 * then draws the sky picture in an 80-pixel column below the top band, the wind rose and wind
 * lines in that 80-pixel top band, and the temperature, humidity and pressure to the right of the
 * picture. While no run is shown, or the run has no record, only the white fill is drawn. The sky
 * picture stays in m_pPicture and is read again only when its path changes or its last load
 * failed. The label-and-value lines go through LabelLinesFormat, which picks a DrawText tab stop
 * that puts every value on one column. The caption strip paints and handles clicks in the
 * non-client area, and a double click in the client opens the first shown run's weather editor.
 */
#include "views/CWndWeather.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "controls/CImmagine.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/CPaintDC.h"
#include "runfile/CDRKRun.h"
#include "runfile/DrkRun.h"
#include "views/CInTimeView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CWndWeather, CWnd)

BEGIN_MESSAGE_MAP(CWndWeather, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDBLCLK()
ON_WM_NCPAINT()
ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF WHITE = 0xFFFFFF;
constexpr COLORREF ARROW_RED = 0x0000FF;
constexpr double PI = 3.14159265358979323846;
// Outer radius of the wind rose; the rose's centre sits this far in from the left and top of the
// wind band.
constexpr int ROSE_RADIUS = 40;
// Ticks run from this radius out to ROSE_RADIUS.
constexpr int TICK_INNER = 36;
constexpr int METRIC_RACE_LENGTH = 4;  // 150 m
// DrawText's default tab interval in average character widths; LabelLinesFormat tries only
// intervals below it.
constexpr int DEFAULT_TAB_CHARS = 8;

void CreateShellFont(CFont& font, int height)
{
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
}

// The width of each line's label (the text before its tabs) and how many tabs follow it.
struct LabelTabs
{
    int width;
    int tabs;
};

std::vector<LabelTabs> MeasureLabels(CDC* dc, const std::string& lines)
{
    std::vector<LabelTabs> labels;
    // Going up to and including size() lets the last line be read without a trailing newline, and
    // a line with no tab adds nothing. For example, "Speed\t\t5" gives the width of "Speed" and 2
    // tabs.
    for (size_t start = 0; start <= lines.size();) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string line = lines.substr(start, end - start);
        if (const size_t tab = line.find('\t'); tab != std::string::npos) {
            // Tabs at the end of a line count up to its end.
            const size_t value = std::min(line.find_first_not_of('\t', tab), line.size());
            labels.push_back({dc->GetTextExtent(line.substr(0, tab).c_str()).cx, static_cast<int>(value - tab)});
        }
        start = end + 1;
    }
    return labels;
}

// DrawText's format for lines of "label, tabs, value": tabs expanded at the smallest interval, in
// average character widths, at which every value starts on one column at least a space past its
// label. At the default interval of eight average widths the labels of our face pass the first
// stop, their values land a whole interval further out, and a narrow left column cuts them.
UINT LabelLinesFormat(CDC* dc, const CString& lines)
{
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int space = dc->GetTextExtent(" ").cx;
    const std::vector<LabelTabs> labels = MeasureLabels(dc, lines.GetString());
    // Tries intervals of 1 to 7 average widths; a face that reports a zero average width keeps the
    // default expansion.
    for (int chars = 1; chars < DEFAULT_TAB_CHARS && tm.tmAveCharWidth > 0; ++chars) {
        const int interval = chars * tm.tmAveCharWidth;
        int column = -1;
        bool aligned = true;
        for (const LabelTabs& label : labels) {
            // The first stop past the label is at (width / interval + 1) × interval, and each
            // further tab adds one interval. Example: with an average width of 6 and a space of 3,
            // labels 40 wide with 2 tabs and 60 wide with 1 tab land on 48 and 66 at one width,
            // then on 60 and 72 at two widths. At three widths both land on 72, so 3 is returned.
            const int start = (label.width / interval + label.tabs) * interval;
            // Once false, aligned stays false for this interval; each label is compared with the
            // one before it, so all of them must share one column.
            aligned = aligned && start - label.width >= space && (column < 0 || start == column);
            column = start;
        }
        if (aligned)
            return DT_EXPANDTABS | DT_TABSTOP | static_cast<UINT>(chars << 8);
    }
    return DT_EXPANDTABS;
}

} // namespace

CWndWeather::CWndWeather(CVelloranDoc* doc) :
    m_pCaption(std::make_unique<CInTimeView>(1, 0)), m_pPicture(std::make_unique<CImmagine>()), m_pDoc(doc)
{
}

CWndWeather::~CWndWeather() = default;

BOOL CWndWeather::PreCreateWindow(CREATESTRUCT& cs)
{
    // Replaces any extended style the creator asked for.
    cs.dwExStyle = WS_EX_TOOLWINDOW;
    return CWnd::PreCreateWindow(cs);
}

bool CWndWeather::IsCollapsed() const { return m_pCaption->IsCollapsed(); }

int CWndWeather::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_pCaption->SetCaption("Weather");
    return 0;
}

void CWndWeather::OnNcPaint()
{
    // Default paints the standard non-client area first, and the caption strip then draws over it.
    Default();
    m_pCaption->NcPaint(this);
}

void CWndWeather::OnNcLButtonDown(UINT, CPoint point) { m_pCaption->NcLButtonDown(this, point); }

void CWndWeather::OnLButtonDblClk(UINT, CPoint)
{
    if (m_pDoc->GetShownRunCount() > 0)
        m_pDoc->EditWeatherCondition(m_pDoc->GetShownRun(0), -1);
}

void CWndWeather::OnPaint()
{
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, WHITE);
    if (m_pDoc->GetShownRunCount() == 0)
        return;
    const DRK_RUN* record = m_pDoc->GetShownRun(0)->GetRecord();
    if (record == nullptr)
        return;
    // The picture column is 80 pixels wide and starts just below the 80-pixel wind band.
    DrawPicture(&dc, CRect(c.left, c.top + 81, c.left + 80, c.bottom), record->weatherCondition);
    DrawWind(&dc, CRect(c.left, c.top, c.right, c.top + 80), *record);
    // DrawWind fills its whole band white, and this area starts inside that band at top + 41, so
    // the temperature must be drawn after the wind.
    DrawTemperature(&dc, CRect(c.left + 81, c.top + 41, c.right, c.bottom), *record);
}

void CWndWeather::DrawPicture(CDC* dc, const CRect& area, BYTE skyCode)
{
    const CString path = GetPathInExeFolder(GetWeatherPictureName(skyCode));
    // A failed load is tried again at the next paint; a loaded picture only when its file changes.
    if (path != m_strPictureName || m_bPictureLoaded != 1) {
        m_bPictureLoaded = m_pPicture->LoadFromFile(path) ? 1 : 0;
        m_strPictureName = path;
        // Counts reads from the file, not paints.
        ++m_nPictureLoads;
    }
    m_pPicture->RenderKeepAspect(dc, area);
}

void CWndWeather::ArrowPolygon(int cx, int cy, int degrees, POINT points[7])
{
    constexpr int w = 3;
    constexpr int l = ROSE_RADIUS - 7;
    const POINT shape[7] = {{0, l}, {-3 * w, l - 3 * w}, {-w, l - 3 * w}, {-w, -l}, {w, -l}, {w, l - 3 * w}, {3 * w, l - 3 * w}};
    // Rotating by minus the direction turns the head, which points up at 0, clockwise: at 90 the
    // head (0, 33) maps to (cx + 33, cy). Screen y is flipped when each point is written.
    const float b = static_cast<float>(-degrees * PI / 180.0);
    const double cosB = std::cos(b), sinB = std::sin(b);
    for (int i = 0; i < 7; ++i) {
        const double x = shape[i].x, y = shape[i].y;
        points[i].x = cx + static_cast<int>(std::trunc(x * cosB - y * sinB));
        points[i].y = cy - static_cast<int>(std::trunc(x * sinB + y * cosB));
    }
}

void CWndWeather::DrawWind(CDC* dc, const CRect& area, const DRK_RUN& record)
{
    dc->FillSolidRect(&area, WHITE);
    const int cx = area.left + ROSE_RADIUS, cy = area.top + ROSE_RADIUS;
    CPen tickPen(PS_SOLID, 1, 0);
    CGdiObject* oldPen = dc->SelectObject(&tickPen);
    for (int degrees = 0; degrees < 360; degrees += 45) {
        const double a = degrees * PI / 180.0;
        // Eight ticks, one every 45 degrees.
        dc->MoveTo(cx + static_cast<int>(std::trunc(TICK_INNER * std::cos(a))), cy + static_cast<int>(std::trunc(TICK_INNER * std::sin(a))));
        dc->LineTo(cx + static_cast<int>(std::trunc(ROSE_RADIUS * std::cos(a))), cy + static_cast<int>(std::trunc(ROSE_RADIUS * std::sin(a))));
    }
    dc->SelectObject(oldPen);

    POINT arrow[7];
    ArrowPolygon(cx, cy, record.windDirection, arrow);
    CBrush red(ARROW_RED);
    CGdiObject* oldBrush = dc->SelectObject(&red);
    oldPen = dc->SelectStockObject(NULL_PEN);
    const int oldFill = dc->SetPolyFillMode(WINDING);
    dc->Polygon(arrow, 7);
    dc->SetPolyFillMode(oldFill);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);

    CString speed, altitude;
    FormatWindSpeed(speed, record.windSpeed);
    FormatCorrectedAltitude(altitude, record.correctedAltitude);
    CFont font;
    CreateShellFont(font, 14);
    CGdiObject* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The text starts 83 pixels in, just right of the rose's 80-pixel square.
    CRect text(area.left + 83, area.top, area.right, area.top + 80);
    // "Speed" gets two tabs and "Dens.Alt." one, so LabelLinesFormat can find an interval where
    // both values meet on one column.
    const CString lines = "Speed\t\t" + speed + "\n" + "Dens.Alt.\t" + altitude;
    dc->DrawText(lines, &text, LabelLinesFormat(dc, lines));
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CWndWeather::DrawTemperature(CDC* dc, const CRect& area, const DRK_RUN& record)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont large, small;
    CreateShellFont(large, 60);
    CreateShellFont(small, 14);
    // The record holds the values as the racer typed them, in the units of the race length; the
    // unit text beside the temperature is the only thing that follows the race length.
    CString temperature, humidity, pressure;
    FormatTempAir(temperature, record.tempAir);
    FormatHumidity(humidity, record.humidity);
    FormatPressure(pressure, record.pressure);

    CGdiObject* oldFont = dc->SelectObject(&large);
    // The temperature box starts 10 pixels above the area and ends 20 pixels short of its right
    // side, which leaves the last 19 pixels for the unit text.
    CRect big(area.left, area.top - 10, area.right - 20, area.bottom);
    dc->DrawText(temperature, &big, DT_RIGHT);
    dc->SelectObject(&small);
    CRect unit(area.right - 19, area.top, area.right, area.bottom);
    // Only race length type 4 shows Celsius.
    dc->DrawText(theApp.GetRaceLengthType() == METRIC_RACE_LENGTH ? "\u00B0C" : "\u00B0F", &unit, 0);
    CRect linesArea(area.left, area.top + 50, area.right, area.bottom);
    const CString lines = "Humidity\t" + humidity + "\n" + "Pressure\t" + pressure;
    dc->DrawText(lines, &linesArea, LabelLinesFormat(dc, lines));
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}
