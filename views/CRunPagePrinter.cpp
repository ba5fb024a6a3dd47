/*
 * Lays out and draws printed run pages. ComputePageLayout splits a page into header, body and
 * footer. PrintPage draws the title and two logos and, on run pages, up to two run blocks;
 * PrintHeader draws a band with a picture and two centred texts. For each block, PrintPage fills a
 * PRINT_RUN_INFO and calls PrintRunInfo, which writes the lines downward with LineWriter, sets the
 * channel table beside them and returns the frame that PrintPage outlines and shadows. Offsets
 * into a page are subtracted from its top, so y grows upward.
 */
#include "views/CRunPagePrinter.h"

#include "app/CQORGestioneUtility.h"
#include "controls/CImmagine.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/core/CTime.h"
#include "runfile/CDRKRun.h"
#include "runfile/StoredText.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF SHADOW_GREY = RGB(0x6E, 0x6E, 0x6E);
constexpr int FRAME_PEN_WIDTH = 5;
constexpr int TAB_STOP_CHARS = 8;  // expanded tabs stop every 8 average character widths
// A championship field that was never written holds this byte.
constexpr unsigned char CHAMPIONSHIP_FILLER = 0xCC;

// Vehicle types that have the shift and 1:1 readings.
constexpr int VEHICLE_JUNIOR_DRAGSTER = 0;
constexpr int VEHICLE_SNOWMOBILE = 2;

// The logo places of the page header, relative to its top corners (0.01 mm).
constexpr int LOGO_INSET = 200;
// Logo rectangles reach from the inset out to these distances: right from the left edge for the
// left logo, left from the right edge for the right logo, and down from the top for both.
constexpr int LEFT_LOGO_RIGHT = 2450;
constexpr int LEFT_LOGO_BOTTOM = 1325;
constexpr int RIGHT_LOGO_LEFT = 5540;
constexpr int RIGHT_LOGO_BOTTOM = 1355;

void MakeArial(CFont& font, int height, int weight)
{
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

// The left column of a run block: a line rectangle that steps down by one line height before
// each line, a blank line being a step with nothing drawn.
class LineWriter
{
public:
    LineWriter(CDC* dc, const CRect& start, int lineHeight) : m_dc(dc), m_rect(start), m_lineHeight(lineHeight) {}
    // Steps down one line height; since y grows upward here, going down is a negative offset.
    void Blank() { m_rect.OffsetRect(0, -m_lineHeight); }
    void Print(const CString& text)
    {
        Blank();
        CRect rect = m_rect;
        m_dc->DrawText(text, &rect, DT_LEFT | DT_EXPANDTABS);
    }
    // A row of tab-terminated cells, cell i at i columns of the given width from the left edge.
    void PrintCells(const CString& row, int columnWidth)
    {
        Blank();
        int i = 0;
        for (const CString& cell : Cells(row)) {
            CRect rect = m_rect;
            // Cell i starts i column widths right of the line's left edge; for example, with 540
            // per column the third cell starts at 1080.
            rect.left += i++ * columnWidth;
            m_dc->DrawText(cell, &rect, DT_LEFT);
        }
    }
    static std::vector<CString> Cells(const CString& row)
    {
        std::vector<CString> cells;
        int from = 0;
        // Each tab ends a cell, so "a\t\tb" gives "a", "" and "b", "a\tb\t" gives just "a" and
        // "b", and an empty row gives no cells.
        for (int tab = row.Find('\t'); tab >= 0; from = tab + 1, tab = row.Find('\t', from))
            cells.push_back(row.Mid(from, tab - from));
        if (from < row.GetLength())
            cells.push_back(row.Mid(from));
        return cells;
    }
    const CRect& Rect() const { return m_rect; }

private:
    CDC* m_dc;
    CRect m_rect;
    int m_lineHeight;
};

// The rows of the channel table that stand beside the left column, by race length: the names on
// the blank line before "React.", then the values on the lines of their marks.
std::vector<int> TableRows(int raceLengthType)
{
    using R = PRINT_LINES;
    // Each list has NAMES first, then START for the React. line, then one mark for each time slip
    // line that PrintRunInfo prints for that length, in the same order; for example, 150 metres
    // prints only React. and 150m, so it takes START and AT_660FT.
    switch (raceLengthType) {
    case RACE_LENGTH_EIGHTH_MILE: return {R::NAMES, R::AT_START, R::AT_60FT, R::AT_330FT, R::AT_660FT};
    case RACE_LENGTH_QUARTER_MILE:
        return {R::NAMES, R::AT_START, R::AT_60FT, R::AT_330FT, R::AT_660FT, R::AT_1000FT, R::AT_1320FT};
    case RACE_LENGTH_330_FEET: return {R::NAMES, R::AT_START, R::AT_60FT, R::AT_330FT};
    case RACE_LENGTH_500_FEET: return {R::NAMES, R::AT_START, R::AT_60FT, R::AT_660FT};
    case RACE_LENGTH_150_METRES: return {R::NAMES, R::AT_START, R::AT_660FT};
    default: return {};
    }
}

} // namespace

// ---- texts of the run file

CString CRunPagePrinter::TestText(const char (&field)[40]) { return StoredTextToString(field); }

CString CRunPagePrinter::ChampionshipText(const DRK_DESCRIPTION_EXT* championship)
{
    // A null championship, or one whose first byte is CHAMPIONSHIP_FILLER, prints as an empty
    // text.
    if (championship == nullptr || static_cast<unsigned char>(championship->championship[0]) == CHAMPIONSHIP_FILLER)
        return CString();
    return StoredTextToString(championship->championship);
}

// ---- layout and frame

void CRunPagePrinter::ComputePageLayout(CRect page, CRect& header, CRect& body, CRect& footer, BOOL shortHeader)
{
    const int height = page.bottom - page.top;
    const int width = page.right - page.left;
    const int left = page.left + width / 50;
    const int right = page.right - width / 50;
    header.left = body.left = footer.left = left;
    header.right = body.right = footer.right = right;
    header.top = page.top + height / 60;
    // For example, a page 21000 wide and 29700 high gets side margins of 420 and a header from 495
    // down to 2351 when short, or to 9776 otherwise. The body then ends at 24750 and the footer at
    // 29205.
    header.bottom = header.top + (shortHeader ? height / 16 : static_cast<int>(height / 3.2));
    body.top = header.bottom + 1;
    body.bottom = page.bottom - height / 6;
    footer.top = body.bottom + 1;
    footer.bottom = page.bottom - height / 60;
}

void CRunPagePrinter::DrawFrame(CDC* dc, int left, int top, int right, int bottom)
{
    if (dc == nullptr)
        return;
    CPen pen(PS_SOLID, FRAME_PEN_WIDTH, BLACK);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(left, top);
    dc->LineTo(right, top);
    dc->LineTo(right, bottom);
    dc->LineTo(left, bottom);
    dc->LineTo(left, top);
    dc->SelectObject(oldPen);
}

void CRunPagePrinter::DrawPicture(CDC* dc, const CString& file, const CRect& target, bool keepAspect)
{
    // Nothing is drawn for an empty file name or on a device without RC_BITBLT.
    if (file.IsEmpty() || (dc->GetDeviceCaps(RASTERCAPS) & RC_BITBLT) == 0)
        return;
    // The settings name pictures either by full path or by a name beside the program.
    const CString path = file.Find('/') < 0 ? GetPathInExeFolder(file) : file;
    CImmagine picture;
    if (!picture.LoadFromFile(path))
        return;
    if (keepAspect)
        picture.RenderKeepAspect(dc, target);
    else
        picture.Render(dc, target);
}

// ---- page header

CRect CRunPagePrinter::PrintPage(PRINT_PAGE page, int raceLengthType, BOOL report)
{
    // The result starts as the whole page; only the run blocks can change its bottom.
    CRect result(page.left, page.top, page.right, page.bottom);
    CDC* dc = page.dc;
    if (dc == nullptr)
        return result;
    const int L = page.left, T = page.top, R = page.right, B = page.bottom;

    // A report header uses text a seventh of the page height tall, a run page a fortieth; the
    // large font is twice that height.
    const int fontHeight = report ? (B - T) / 7 : (B - T) / 40;
    CFont normal, semibold, large;
    MakeArial(normal, fontHeight, FW_NORMAL);
    MakeArial(semibold, fontHeight, FW_SEMIBOLD);
    MakeArial(large, 2 * fontHeight, FW_SEMIBOLD);
    CPen pen(PS_SOLID, FRAME_PEN_WIDTH, BLACK);
    CFont* oldFont = dc->SelectObject(&large);
    CPen* oldPen = dc->SelectObject(&pen);

    CString title;
    title.Format("%s - %s", page.titleFirst.GetString(), page.titleSecond.GetString());
    const int titleHeight = dc->GetTextExtent(title).cy;
    // The title row starts a twentieth of the page height below the top; for example, T 0 and B
    // -27000 give titleTop -1350.
    const int titleTop = T + (B - T) / 20;
    // The title spans the space between the two logos and extends one title line downward.
    CRect titleRect(L + LEFT_LOGO_RIGHT, titleTop, R - RIGHT_LOGO_LEFT, titleTop - titleHeight);
    dc->DrawText(title, &titleRect, DT_CENTER);

    DrawPicture(dc, page.leftLogo, CRect(L + LOGO_INSET, T - LOGO_INSET, L + LEFT_LOGO_RIGHT, T - LEFT_LOGO_BOTTOM),
                false);
    DrawPicture(dc, page.rightLogo,
                CRect(R - RIGHT_LOGO_LEFT, T - LOGO_INSET, R - LOGO_INSET, T - RIGHT_LOGO_BOTTOM), false);

    // Run blocks appear only on run pages, one per half of the width, each starting a fortieth of
    // the width into its half.
    if (!report) {
        const int width = R - L;
        struct Block
        {
            int left, right;
            const CString& testName;
            const DRK_RUN* run;
            const DRK_DESCRIPTION* texts;
            const DRK_DESCRIPTION_EXT* championship;
            const PRINT_LINES& lines;
        };
        const Block blocks[] = {
            {L + width / 40, L + width / 2 - 1, page.testName1, page.run1, page.testTexts1, page.championship1,
             page.lines1},
            {L + width / 2 + width / 40, R, page.testName2, page.run2, page.testTexts2, page.championship2,
             page.lines2},
        };
        for (const Block& block : blocks) {
            if (block.run == nullptr)
                continue;
            PRINT_RUN_INFO info;
            // PlaceRecord receives the DC and this rectangle, which spans the block's half at the
            // title's row.
            PlaceRecord(info, dc, CRect(block.left, titleTop, block.right, titleTop - titleHeight));
            info.testName = block.testName;
            info.run = block.run;
            info.testTexts = block.texts;
            info.championship = block.championship;
            info.normalFont = &normal;
            info.semiboldFont = &semibold;
            info.lines = block.lines;
            CRect frame;
            PrintRunInfo(info, raceLengthType, page.vehicleType, frame);

            DrawFrame(dc, frame.left, frame.top, frame.right, frame.bottom);
            // The shadow is a fortieth of the frame's width and runs along the bottom and right
            // edges, offset right and down by its own size; for example, a 4000-wide frame gets a
            // 100-unit shadow.
            const int shadow = (frame.right - frame.left) / 40;
            dc->FillSolidRect(CRect(frame.left + shadow, frame.bottom, frame.right + shadow, frame.bottom - shadow),
                              SHADOW_GREY);
            dc->FillSolidRect(CRect(frame.right, frame.top - shadow, frame.right + shadow, frame.bottom - shadow),
                              SHADOW_GREY);
            // The result keeps the smallest of its bottom and each frame's bottom less two shadow
            // widths.
            if (frame.bottom - 2 * shadow < result.bottom)
                result.bottom = frame.bottom - 2 * shadow;
        }
    }

    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    return result;
}

// ---- run block

void CRunPagePrinter::PrintRunInfo(PRINT_RUN_INFO info, int raceLengthType, int vehicleType, CRect& frame)
{
    CDC* dc = info.dc;
    if (dc == nullptr || info.run == nullptr)
        return;
    const DRK_RUN& run = *info.run;
    const int L = info.left, T = info.top, R = info.right, B = info.bottom;
    const int width = R - L;

    dc->SetBkColor(WHITE);
    CFont* oldFont = dc->SelectObject(info.semiboldFont);
    CString text;
    // The run id prints as its low 16 bits, so it is never negative.
    text.Format("Run %d - %s (%s)", static_cast<uint16_t>(run.runId), TestText(run.runName).GetString(),
                info.testName.GetString());
    const int c = dc->GetTextExtent(text).cy;
    CRect titleRect(L, T, R, B);
    // The title goes four and a half lines below the block's top; for example, a 300-unit line
    // puts it 1350 lower.
    titleRect.OffsetRect(0, -9 * c / 2);
    CRect drawn = titleRect;
    dc->DrawText(text, &drawn, DT_LEFT);
    frame = titleRect;

    CRect firstLine = titleRect;
    firstLine.left += width / 40;
    CRect column(L + width / 3, T, R, B);
    dc->SelectObject(info.normalFont);
    // The line step is the text height plus a 240th of the block width; for example, 300 and a
    // 9600-wide block give 340.
    const int h = c + width / 240;
    LineWriter left(dc, firstLine, h);

    // Test data.
    left.Blank();
    left.Print("Championship\t" + ChampionshipText(info.championship));
    // The frame's top sits half a line above the championship line, so the title stays outside the
    // frame.
    frame.top = left.Rect().top + c / 2;
    const DRK_DESCRIPTION empty{};
    // With no test texts, a value-initialised description is used so the three labels still print.
    const DRK_DESCRIPTION& texts = info.testTexts != nullptr ? *info.testTexts : empty;
    left.Print("Track\t\t" + TestText(texts.track));
    left.Print("Vehicle\t\t" + TestText(texts.vehicle));
    left.Print("Driver\t\t" + TestText(texts.driver));
    // CTime::Format uses strftime codes: weekday, month number, day and two-digit year, then a
    // 12-hour clock with AM or PM.
    left.Print("Date/Time\t" + CTime(run.dateTime).Format("%a %m %d %y - %I:%M %p"));
    frame.right = R - width / 5;
    left.Print(CString("Lane\t\t") + (run.lane == 0 ? "Left" : "Right"));
    FormatLabelledTime(text, run.timeNewDialIn, "Dial-in\t\t");
    left.Print(text);
    // The table's first row goes one line below this one (its writer steps before each row).
    column.top = left.Rect().top;
    column.bottom = left.Rect().bottom;

    // Time slip.
    left.Blank();
    FormatLabelledTime(text, run.timeNewReaction, "React.\t");
    left.Print(text);
    // mark prints a single time; split also passes the previous mark's time to
    // FormatLabelledTimeWithSegment.
    auto mark = [&](int time, const char* label) {
        FormatLabelledTime(text, time, label);
        left.Print(text);
    };
    auto split = [&](int time, int previous, const char* label) {
        FormatLabelledTimeWithSegment(text, time, previous, label);
        left.Print(text);
    };
    switch (raceLengthType) {
    case RACE_LENGTH_EIGHTH_MILE:
        mark(run.timeNew0060, "60'\t");
        split(run.timeNew0330, run.timeNew0060, "330'\t");
        split(run.timeNew0660, run.timeNew0330, "1/8th\t");
        break;
    case RACE_LENGTH_QUARTER_MILE:
        mark(run.timeNew0060, "60'\t");
        split(run.timeNew0330, run.timeNew0060, "330'\t");
        split(run.timeNew0660, run.timeNew0330, "660'\t");
        split(run.timeNew1000, run.timeNew0660, "1000'\t");
        split(run.timeNew1320, run.timeNew1000, "1320'\t");
        break;
    case RACE_LENGTH_330_FEET:
        mark(run.timeNew0060, "60'\t");
        split(run.timeNew0330, run.timeNew0060, "330'\t");
        break;
    case RACE_LENGTH_500_FEET:
        mark(run.timeNew0060, "60'\t");
        // On 500-foot and 150-metre races, the finish time is read from the 660-foot field and
        // printed under the race's own label.
        split(run.timeNew0660, run.timeNew0060, "500'\t");
        break;
    // A 150-metre slip has no 60-foot line, so React. is followed directly by the finish.
    case RACE_LENGTH_150_METRES: split(run.timeNew0660, run.timeNew0060, "150m\t"); break;
    default: break;
    }

    // Speeds that were measured.
    left.Blank();
    auto speed = [&](float value, const char* label) {
        // Only speeds above zero print, so an unmeasured speed leaves no line.
        if (value > 0.0f) {
            FormatLabelledSpeed(text, value, label);
            left.Print(text);
        }
    };
    switch (raceLengthType) {
    case RACE_LENGTH_EIGHTH_MILE:
        speed(run.speed0330, "330\t");
        speed(run.speed0660, "1/8th\t");
        break;
    case RACE_LENGTH_QUARTER_MILE:
        speed(run.speed0330, "330\t");
        speed(run.speed0660, "660\t");
        speed(run.speed1320, "1/4th\t");
        break;
    case RACE_LENGTH_330_FEET: speed(run.speed0330, "330\t"); break;
    case RACE_LENGTH_500_FEET: speed(run.speed0660, "500\t"); break;
    case RACE_LENGTH_150_METRES: speed(run.speed0660, "150\t"); break;
    default: break;
    }

    // Engine readings.
    left.Blank();
    if (run.timeNewCarReaction != 0) {
        FormatLabelledCarReaction(text, static_cast<unsigned int>(run.timeNewCarReaction), "Car Reaction Time: ",
                                  " [s]");
        left.Print(text);
    }
    if (vehicleType == VEHICLE_JUNIOR_DRAGSTER || vehicleType == VEHICLE_SNOWMOBILE) {
        auto reading = [&](int32_t time, const char* format, float value, float distance) {
            // A reading prints only when its time is nonzero; value and distance are promoted to
            // double for Format's variadic arguments.
            if (time != 0) {
                text.Format(format, static_cast<double>(value), static_cast<double>(distance));
                left.Print(text);
            }
        };
        reading(run.timeNewShiftRpmTime, "Shift RPM  -  value %.0f [rpm]  distance %.3f [ft]", run.shiftRpmValue,
                run.shiftRpmDistance);
        reading(run.timeNewRpm121Time, "Rpm / Shaft 1:1  -  value %.0f [rpm]  distance %.3f [ft]", run.rpm121Value,
                run.rpm121Distance);
    }
    // The frame closes at the bottom of the last printed line and extends an 80th of the width to
    // the left of the block.
    frame.bottom = left.Rect().bottom;
    frame.left = L - width / 80;

    // The channel table beside the lines of its marks, in columns a tab stop wide, or wider where
    // a cell needs it: expanded tabs would push the names after a long name off their values.
    LineWriter table(dc, column, h);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    // Each column starts at eight average character widths and grows to the widest cell plus two
    // spaces. For example, 50-unit characters give 400, and a 500-wide cell with a 40-wide gap
    // makes every column 540.
    int columnWidth = TAB_STOP_CHARS * metrics.tmAveCharWidth;
    const int gap = dc->GetTextExtent("  ").cx;
    for (int row : TableRows(raceLengthType))
        for (const CString& cell : LineWriter::Cells(info.lines.rows[row]))
            columnWidth = std::max(columnWidth, static_cast<int>(dc->GetTextExtent(cell).cx) + gap);
    for (int row : TableRows(raceLengthType))
        table.PrintCells(info.lines.rows[row], columnWidth);

    dc->SelectObject(oldFont);
}

// ---- footer band

void CRunPagePrinter::PrintHeader(PRINT_HEADER header)
{
    CDC* dc = header.dc;
    if (dc == nullptr)
        return;
    const int L = header.left, T = header.top, R = header.right, B = header.bottom;
    const int width = R - L;
    // Margin m is a fortieth of the band's width; g, a twentieth of its height, is the normal text
    // height, and the first text uses twice that.
    const int m = width / 40;
    const int g = (B - T) / 20;

    CFont normal, semibold;
    MakeArial(normal, g, FW_NORMAL);
    MakeArial(semibold, 2 * g, FW_SEMIBOLD);
    CBrush brush(WHITE);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->SetTextColor(BLACK);
    dc->SetBkColor(WHITE);

    // The text columns start a third of the band's width from the page's x = 0, not from the band.
    CFont* oldFont = dc->SelectObject(&semibold);
    // The first text is centred in a one-margin strip just below the top; the second fills the
    // rest of the band down to one margin above its bottom.
    CRect nameRect(width / 3 + m, T - m, R - m, T - 2 * m);
    dc->DrawText(header.firstText, &nameRect, DT_CENTER | DT_VCENTER);
    dc->SelectObject(&normal);
    CRect infoRect(width / 3 + m, T - 3 * m, R - m, B + m);
    dc->DrawText(header.secondText, &infoRect, DT_CENTER | DT_VCENTER);

    // The picture fills the band's left third, inset by a margin, keeping its proportions.
    DrawPicture(dc, header.pictureFile, CRect(L + m, T - m, L + width / 3, B + m), true);

    dc->SelectObject(oldFont);
    dc->SelectObject(oldBrush);
}
