#include "platform/gdi/internal/FontEngine.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <strings.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "platform/core/TextEncoding.h"

namespace platform::gdi {

namespace {

int CodePoints(std::string_view s)
{
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Default cell height of a font whose height is 0.
constexpr int kDefaultCellHeight = 16;

class FakeFont final : public FontInstance {
public:
    FakeFont(const LOGFONT& lf, int cell)
    {
        m_logFont = lf;
        m_metrics.height = cell;
        m_metrics.descent = cell / 4;
        m_metrics.ascent = cell - m_metrics.descent;
        m_metrics.externalLeading = cell / 8;
        m_metrics.aveCharWidth = m_metrics.maxCharWidth = cell / 2;
    }
protected:
    int ValidWidth(const std::string& s) const override { return CodePoints(s) * (m_metrics.height / 2); }
    // Each visible character is a solid box: exact, font-free pixels for tests.
    void DrawValid(cairo_t* cr, double x, double baseline, const std::string& s) const override
    {
        int advance = m_metrics.height / 2;
        size_t i = 0;
        while (i < s.size()) {
            size_t next = i + 1;
            while (next < s.size() && (static_cast<unsigned char>(s[next]) & 0xC0) == 0x80)
                ++next;
            if (s[i] != ' ' && s[i] != '\t' && advance > 1)
                cairo_rectangle(cr, x, baseline - m_metrics.ascent, advance - 1, m_metrics.ascent);
            x += advance;
            i = next;
        }
        cairo_fill(cr);
    }
};

// What a font file states about itself, in ems: the cell's ascender and descender (both positive)
// and the average character width; 0 where it states nothing.
struct FaceFigures {
    double ascender = 0;
    double descender = 0;
    double averageWidth = 0;
};

constexpr double kPixelNoise = 1e-6;

// The average character width as font tables stated it before their version 3: the lowercase
// letters and the space weighted by how often English text uses them (the weights add up to
// 1000). Version-3 tables average every glyph instead, which makes the metric-compatible stand-ins
// state a wider figure than the fonts they stand in for; tab stops are set from it. 0 when the
// face lacks one of the characters.
double ClassicAverageWidth(FT_Face face)
{
    static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                         56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    double sum = 0;
    for (int i = 0; i < 27; ++i) {
        const FT_UInt glyph = FT_Get_Char_Index(face, i < 26 ? 'a' + i : ' ');
        FT_Fixed advance = 0;
        if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            return 0;
        sum += static_cast<double>(advance) * kWeights[i];
    }
    return sum / 1000.0 / face->units_per_EM;
}

FaceFigures ReadFaceFigures(cairo_scaled_font_t* font)
{
    FaceFigures figures;
    FT_Face face = cairo_ft_scaled_font_lock_face(font);
    if (face == nullptr)
        return figures;
    if (face->units_per_EM > 0) {
        const double units = face->units_per_EM;
        figures.ascender = face->ascender / units;
        figures.descender = -face->descender / units;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 != nullptr && os2->version != 0xFFFF) {
            figures.averageWidth = os2->xAvgCharWidth / units;
            if (os2->version >= 3)
                if (const double classic = ClassicAverageWidth(face); classic > 0)
                    figures.averageWidth = classic;
            // The cell the system's text metrics give: the font's Windows ascent and descent.
            if (os2->usWinAscent > 0 && os2->usWinDescent > 0) {
                figures.ascender = os2->usWinAscent / units;
                figures.descender = os2->usWinDescent / units;
            }
        }
    }
    cairo_ft_scaled_font_unlock_face(font);
    return figures;
}

cairo_scaled_font_t* ScaleFace(cairo_font_face_t* face, double em);

class RealFont final : public FontInstance {
public:
    // cell: the cell height asked for (a positive LOGFONT height), 0 when the em size was asked.
    RealFont(const LOGFONT& lf, double em, int cell, cairo_font_face_t* face, cairo_scaled_font_t* font)
        : m_face(cairo_font_face_reference(face)), m_em(em), m_font(font)
    {
        m_logFont = lf;
        cairo_font_extents_t e;
        cairo_scaled_font_extents(font, &e);
        const FaceFigures figures = ReadFaceFigures(font);
        if (cell > 0 && figures.ascender > 0 && figures.descender > 0) {
            // A cell height is what the text metrics report, split as the font splits its own.
            m_metrics.height = cell;
            m_metrics.ascent = static_cast<int>(std::lround(cell * figures.ascender / (figures.ascender + figures.descender)));
            m_metrics.descent = cell - m_metrics.ascent;
        } else {
            // Hinted extents are whole pixels, but may carry rounding noise above them.
            m_metrics.ascent = static_cast<int>(std::ceil(e.ascent - kPixelNoise));
            m_metrics.descent = static_cast<int>(std::ceil(e.descent - kPixelNoise));
            m_metrics.height = m_metrics.ascent + m_metrics.descent;
        }
        m_metrics.internalLeading = std::max(0, m_metrics.height - static_cast<int>(std::lround(em)));
        m_metrics.externalLeading = std::max(0, static_cast<int>(std::lround(e.height - e.ascent - e.descent)));
        // The font's own average character width, which sets the default tab stops; the width of
        // "x" only when the font states none.
        m_metrics.aveCharWidth = figures.averageWidth > 0 ? static_cast<int>(std::lround(figures.averageWidth * em))
                                                          : Width("x");
        m_metrics.maxCharWidth = static_cast<int>(std::ceil(e.max_x_advance));
    }
    ~RealFont() override
    {
        cairo_scaled_font_destroy(m_font);
        cairo_font_face_destroy(m_face);
    }
    RealFont(const RealFont&) = delete;
    RealFont& operator=(const RealFont&) = delete;

protected:
    int ValidWidth(const std::string& text) const override
    {
        if (text.empty())
            return 0;
        cairo_text_extents_t t;
        cairo_scaled_font_text_extents(Font(), text.c_str(), &t);
        return static_cast<int>(std::lround(t.x_advance));
    }

    void DrawValid(cairo_t* cr, double x, double baseline, const std::string& text) const override
    {
        cairo_set_scaled_font(cr, Font());
        cairo_move_to(cr, x, baseline);
        // Preview pages are recordings replayed smaller, where cairo misplaces the clip of glyphs
        // further down the page: there text is kept as its outlines.
        if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_RECORDING) {
            cairo_text_path(cr, text.c_str());
            cairo_fill(cr);
        } else {
            cairo_show_text(cr, text.c_str());
        }
    }

private:
    // The scaled font, built again when an error has put it out of use: such a font measures
    // nothing and draws nothing ever after, and every text of this face and size would vanish.
    cairo_scaled_font_t* Font() const
    {
        if (cairo_scaled_font_status(m_font) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(m_font);
            m_font = ScaleFace(m_face, m_em);
        }
        return m_font;
    }

    cairo_font_face_t* m_face;
    double m_em;
    mutable cairo_scaled_font_t* m_font;
};

int FcWeight(LONG weight)
{
    if (weight <= 0)
        weight = FW_NORMAL;
    return FcWeightFromOpenType(std::min<LONG>(weight, 1000));
}

cairo_font_face_t* MatchFace(const LOGFONT& lf)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(MappedFamily(lf.lfFaceName)));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeight(lf.lfWeight));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

cairo_scaled_font_t* ScaleFace(cairo_font_face_t* face, double em)
{
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, em, em);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinted metrics: whole-pixel advances, so screen and page measure alike.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

std::shared_ptr<const FontInstance> MakeRealFont(const LOGFONT& lf, int deviceHeight)
{
    cairo_font_face_t* face = MatchFace(lf);
    if (!face)
        return nullptr;
    double em = deviceHeight < 0 ? -deviceHeight : 0;
    int cell = 0;
    if (deviceHeight >= 0) {
        // A positive height is the cell (ascent + descent): find the em size that gives it.
        cell = deviceHeight ? deviceHeight : kDefaultCellHeight;
        cairo_scaled_font_t* probe = ScaleFace(face, 100);
        cairo_font_extents_t e;
        cairo_scaled_font_extents(probe, &e);
        cairo_scaled_font_destroy(probe);
        em = cell * 100.0 / std::max(1.0, e.ascent + e.descent);
    }
    em = std::max(1.0, em);
    cairo_scaled_font_t* font = ScaleFace(face, em);
    std::shared_ptr<const FontInstance> made;
    if (cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS)
        made = std::make_shared<RealFont>(lf, em, cell, face, font);
    else
        cairo_scaled_font_destroy(font);
    cairo_font_face_destroy(face);
    return made;
}

using CacheKey = std::tuple<std::string, int, LONG, int, int, int, LONG, bool>;

}  // namespace

int FontInstance::Width(std::string_view text) const { return ValidWidth(core::ValidUtf8(text)); }

void FontInstance::Draw(cairo_t* cr, double x, double baseline, std::string_view text) const
{
    DrawValid(cr, x, baseline, core::ValidUtf8(text));
}

const char* MappedFamily(const char* face)
{
    static const struct {
        const char* face;
        const char* family;
    } kMap[] = {{"", "DejaVu Sans"},
                {"System", "DejaVu Sans"},
                {"MS Shell Dlg", "DejaVu Sans"},
                {"MS Shell Dlg 2", "DejaVu Sans"},
                {"MS Sans Serif", "DejaVu Sans"},
                {"Tahoma", "DejaVu Sans"},
                {"Arial", "Liberation Sans"},
                {"Courier New", "Liberation Mono"}};
    for (const auto& m : kMap)
        if (strcasecmp(face, m.face) == 0)
            return m.family;
    return face;
}

std::shared_ptr<const FontInstance> SelectedFont(const DeviceContext& dc)
{
    GdiObject* o = World().objects.Get(dc.state.font);
    LOGFONT lf = o ? o->font : LOGFONT{};
    // Heights are logical units; the font is built at its device size.
    int deviceHeight = lf.lfHeight == 0 ? 0 : DeviceLengthY(dc.state, std::abs(lf.lfHeight));
    if (lf.lfHeight != 0 && deviceHeight == 0)
        deviceHeight = 1;
    if (lf.lfHeight < 0)
        deviceHeight = -deviceHeight;
    static std::map<CacheKey, std::shared_ptr<const FontInstance>> cache;
    CacheKey key{std::string(lf.lfFaceName), deviceHeight, lf.lfWeight, lf.lfItalic, lf.lfUnderline,
                 lf.lfStrikeOut, lf.lfEscapement, dc.fakeFont};
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    std::shared_ptr<const FontInstance> font;
    if (!dc.fakeFont)
        font = MakeRealFont(lf, deviceHeight);
    if (!font)
        font = std::make_shared<FakeFont>(lf, deviceHeight ? std::abs(deviceHeight) : kDefaultCellHeight);
    cache[key] = font;
    return font;
}

}  // namespace platform::gdi

// Fontconfig keeps per-process caches that it never frees; leak checks of sanitized builds
// would otherwise report them in every program that draws text. So does glibc for the search path
// of a locale loaded from LOCPATH (its allocator is named argz_add_sep or __argz_add_sep, as the
// symbolizer finds it).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:argz_add_sep\n"; }
