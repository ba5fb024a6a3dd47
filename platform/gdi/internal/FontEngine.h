#pragma once
// Fonts as drawn and measured: LOGFONT -> fontconfig -> Cairo scaled font, or the fake font of
// tests (cell height |height|, every advance |height| / 2), all in device pixels.

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/internal/GdiModel.h"

namespace platform::gdi {

struct FontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// Text reaches the fonts as valid UTF-8 only: a byte that starts no valid sequence is read as a
// Windows-1252 byte (Cairo would put the font, or the context drawing, into an error state that
// lasts).
class FontInstance {
public:
    virtual ~FontInstance() = default;
    const FontMetrics& Metrics() const { return m_metrics; }
    const LOGFONT& Logical() const { return m_logFont; }
    int Width(std::string_view text) const;
    // Draws at the baseline's left end; cr is in device pixels.
    void Draw(cairo_t* cr, double x, double baseline, std::string_view text) const;

protected:
    virtual int ValidWidth(const std::string& utf8) const = 0;
    virtual void DrawValid(cairo_t* cr, double x, double baseline, const std::string& utf8) const = 0;

    FontMetrics m_metrics;
    LOGFONT m_logFont{};
};

// The font selected in dc, at dc's scale.
std::shared_ptr<const FontInstance> SelectedFont(const DeviceContext& dc);
// The installed family a face name maps to.
const char* MappedFamily(const char* face);

}  // namespace platform::gdi
