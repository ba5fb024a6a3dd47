// Text output and measurement over the font engine.

#include <cmath>
#include <cstring>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/internal/Canvas.h"
#include "platform/gdi/internal/FontEngine.h"

using namespace platform::gdi;

namespace {

// Null text gives an empty view whatever the length; a negative length means the text ends at its
// NUL.
std::string_view TextOf(LPCSTR text, int length)
{
    if (!text)
        return {};
    return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
}

// Draws one run: `origin` is its top-left corner in device pixels, before rotation about
// `pivot` by the font's escapement (tenths of a degree, counter-clockwise on screen).
void DrawRun(DeviceContext& dc, Canvas& canvas, const FontInstance& font, POINT origin, POINT pivot,
             std::string_view text, int width, UINT format, const RECT* clip)
{
    if (!canvas.Drawable())
        return;
    const FontMetrics& m = font.Metrics();
    // Escapement is in tenths of a degree and cairo's y axis points down, so the angle is negated
    // to turn counter-clockwise on screen: 900 gives -pi/2.
    double angle = -font.Logical().lfEscapement * M_PI / 1800.0;
    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    if (clip) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    // The origin is taken relative to the pivot after translating there, so the run rotates about
    // the pivot rather than about its own corner.
    cairo_translate(cr, pivot.x, pivot.y);
    cairo_rotate(cr, angle);
    double x = origin.x - pivot.x, y = origin.y - pivot.y;
    // The background box covers the passed width by the font's height and is filled before the
    // glyphs, so they lie on top.
    if (dc.state.bkMode == OPAQUE) {
        SetSource(cr, dc.state.bkColor);
        cairo_rectangle(cr, x, y, width, m.height);
        cairo_fill(cr);
    }
    SetSource(cr, dc.state.textColor);
    double baseline = y + m.ascent;
    // Tab stops count from the run's start. With a 64-pixel tab, a run 30 wide moves to 64; a run
    // exactly 64 wide moves on to 128.
    if (int tab = TabWidth(format, m.aveCharWidth); tab > 0) {
        int pos = 0;
        size_t start = 0;
        while (true) {
            size_t t = text.find('\t', start);
            std::string_view run = text.substr(start, t == std::string_view::npos ? std::string_view::npos : t - start);
            font.Draw(cr, x + pos, baseline, run);
            pos += font.Width(run);
            if (t == std::string_view::npos)
                break;
            pos = (pos / tab + 1) * tab;
            start = t + 1;
        }
    } else {
        font.Draw(cr, x, baseline, text);
    }
    // Underline and strike-out are height / 14 thick, at least one pixel: a height of 28 gives 2.
    int thickness = std::max(1, m.height / 14);
    if (font.Logical().lfUnderline) {
        cairo_rectangle(cr, x, baseline + std::max(1, m.descent / 2), width, thickness);
        cairo_fill(cr);
    }
    if (font.Logical().lfStrikeOut) {
        cairo_rectangle(cr, x, baseline - m.ascent / 3, width, thickness);
        cairo_fill(cr);
    }
    // The run's box, rotated, is what it touched.
    double x1 = x, y1 = y, x2 = x + width, y2 = y + m.height;
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    cairo_restore(cr);
    // The two transformed corners alone do not bound a rotated box, so the reported area is
    // widened on every side by the box's diagonal.
    double r = std::hypot(double(width), double(m.height));
    canvas.Touch({static_cast<LONG>(std::floor(std::min(x1, x2) - r)), static_cast<LONG>(std::floor(std::min(y1, y2) - r)),
                  static_cast<LONG>(std::ceil(std::max(x1, x2) + r)), static_cast<LONG>(std::ceil(std::max(y1, y2) + r))});
}

TextMeasure MeasureOf(const FontInstance& font)
{
    TextMeasure m;
    m.width = [&font](std::string_view s) { return font.Width(s); };
    m.lineHeight = font.Metrics().height;
    m.externalLeading = font.Metrics().externalLeading;
    m.aveCharWidth = font.Metrics().aveCharWidth;
    return m;
}

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length)
{
    DeviceContext* dc = FindDC(hdc);
    // Null text is accepted only when length is 0 or negative, and then draws nothing.
    if (!dc || (!text && length > 0))
        return FALSE;
    std::string_view s = TextOf(text, length);
    UINT align = dc->state.textAlign;
    // With TA_UPDATECP the x and y arguments are ignored and the current position is used instead.
    if (align & TA_UPDATECP) {
        x = dc->state.currentPos.x;
        y = dc->state.currentPos.y;
    }
    std::shared_ptr<const FontInstance> font = SelectedFont(*dc);
    const FontMetrics& m = font->Metrics();
    int width = font->Width(s);
    // The pivot is the caller's reference point in device pixels; it is recorded before alignment
    // moves the drawing origin.
    POINT pivot = ToDevice(dc->state, {x, y});
    Record(*dc, "TextOut", {x, y}, {pivot}, std::string(s));
    POINT origin = pivot;
    // Both bits of TA_CENTER are tested before TA_RIGHT, so centred text is not taken for
    // right-aligned. A width of 100 shifts the origin left by 50 when centred, by 100 when
    // right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        origin.x -= width / 2;
    else if (align & TA_RIGHT)
        origin.x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        origin.y -= m.ascent;
    else if (align & TA_BOTTOM)
        origin.y -= m.height;
    {
        Canvas canvas(*dc);
        DrawRun(*dc, canvas, *font, origin, pivot, s, width, 0, nullptr);
    }
    // The advance is turned back into logical units. Centred text leaves the current position
    // where it is, and right-aligned text moves it left.
    if (align & TA_UPDATECP) {
        int advance = LogicalLengthX(dc->state, width);
        if ((align & TA_CENTER) != TA_CENTER)
            dc->state.currentPos.x += (align & TA_RIGHT) ? -advance : advance;
    }
    return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect)
        return 0;
    std::string_view s = TextOf(text, length);
    std::shared_ptr<const FontInstance> font = SelectedFont(*dc);
    RECT device = ToDeviceRect(dc->state, *rect);
    // Layout happens in device pixels; only the height is converted back for the result.
    TextLayout layout = LayoutText(s, device, format, MeasureOf(*font));
    int height = LogicalLengthY(dc->state, layout.height);
    const UINT flags = FlagsOf(format);
    // FlagsOf is tested here because, with DT_TABSTOP, the high byte of format holds the tab
    // interval rather than flags.
    if (flags & DT_CALCRECT) {
        // Left and top stay; right and bottom bound the text (downwards also in y-up modes).
        POINT tl{rect->left, rect->top};
        int w = LogicalLengthX(dc->state, layout.bounds.right - layout.bounds.left);
        bool yUp = MappingOf(dc->state).sy < 0;
        rect->right = tl.x + w;
        // In y-up mapping modes the bottom lies below the top on screen, so it gets a smaller
        // logical value.
        rect->bottom = yUp ? tl.y - height : tl.y + height;
        return height;
    }
    std::vector<POINT> origins;
    for (const LaidOutLine& line : layout.lines)
        origins.push_back({line.x, line.y});
    Record(*dc, "DrawText", {rect->left, rect->top, rect->right, rect->bottom, LONG(format)}, origins,
           std::string(s));
    Canvas canvas(*dc);
    // Drawing is clipped to the device rectangle unless DT_NOCLIP is set.
    const RECT* clip = (flags & DT_NOCLIP) ? nullptr : &device;
    for (const LaidOutLine& line : layout.lines) {
        POINT origin{line.x, line.y};
        DrawRun(*dc, canvas, *font, origin, origin, line.text, line.width, format, clip);
        // The mnemonic underline is one pixel high, one pixel below the baseline, and spans
        // underlineFrom to underlineTo from the line's x. It sets its own clip because DrawRun's
        // save and restore dropped it.
        if (line.underlineFrom >= 0 && canvas.Drawable()) {
            cairo_t* cr = canvas.Cairo();
            cairo_save(cr);
            if (clip) {
                cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
                cairo_clip(cr);
            }
            SetSource(cr, dc->state.textColor);
            cairo_rectangle(cr, line.x + line.underlineFrom, line.y + font->Metrics().ascent + 1,
                            line.underlineTo - line.underlineFrom, 1);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    // Under DT_VCENTER or DT_BOTTOM, the returned height includes the gap above the text.
    return height;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, LPSIZE size)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !size || (!text && length > 0))
        return FALSE;
    std::shared_ptr<const FontInstance> font = SelectedFont(*dc);
    // Width goes through the font without tab expansion; the height is the font's line height
    // whatever the text.
    size->cx = LogicalLengthX(dc->state, font->Width(TextOf(text, length)));
    size->cy = LogicalLengthY(dc->state, font->Metrics().height);
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !tm)
        return FALSE;
    std::shared_ptr<const FontInstance> font = SelectedFont(*dc);
    const FontMetrics& m = font->Metrics();
    const LOGFONT& lf = font->Logical();
    const DcState& s = dc->state;
    *tm = TEXTMETRIC{};
    tm->tmHeight = LogicalLengthY(s, m.height);
    tm->tmAscent = LogicalLengthY(s, m.ascent);
    // Descent is derived from height minus ascent, so the converted ascent and descent always add
    // up to the converted height.
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = LogicalLengthY(s, m.internalLeading);
    tm->tmExternalLeading = LogicalLengthY(s, m.externalLeading);
    tm->tmAveCharWidth = LogicalLengthX(s, m.aveCharWidth);
    tm->tmMaxCharWidth = LogicalLengthX(s, m.maxCharWidth);
    // A weight of 0 is reported as FW_NORMAL.
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = dc->dpiX;
    tm->tmDigitizedAspectY = dc->dpiY;
    tm->tmFirstChar = ' ';
    tm->tmLastChar = '~';
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmPitchAndFamily = lf.lfPitchAndFamily;
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face)
{
    DeviceContext* dc = FindDC(hdc);
    // The face comes from the font object selected in the DC, not from the font instance used for
    // drawing.
    GdiObject* font = dc ? World().objects.Get(dc->state.font) : nullptr;
    if (!font)
        return 0;
    int length = static_cast<int>(std::strlen(font->font.lfFaceName));
    // With no buffer, the result is the size needed, counting the NUL.
    if (!face)
        return length + 1;
    if (size <= 0)
        return 0;
    // Long names are cut to fit: "Arial" with size 3 copies "Ar" plus a NUL and returns 3.
    int n = std::min(length, size - 1);
    std::memcpy(face, font->font.lfFaceName, n);
    face[n] = '\0';
    return n + 1;
}
