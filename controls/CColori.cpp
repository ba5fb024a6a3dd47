/*
 * Integer RGB-HLS conversion on the 0..240 scale, where each division is rounded to nearest by
 * adding half the divisor first. Lighten converts a colour to HLS, raises only the lightness and
 * converts back. PickColor hands off to the dialog runner that SetColorDialogRunner stores in one
 * file-wide pointer.
 */
#include "controls/CColori.h"

#include <algorithm>

namespace {
CColori::ColorDialogRunner g_colorDialogRunner = nullptr;

// Hue arithmetic runs on signed values: hue +/- 80 leaves the scale before it is wrapped back.
int WrapHue(int hue)
{
    if (hue < 0)
        hue += CColori::HLS_MAX;
    // A hue of exactly HLS_MAX is kept as it is.
    if (hue > CColori::HLS_MAX)
        hue -= CColori::HLS_MAX;
    return hue;
}
} // namespace

void CColori::RgbToHls(COLORREF color, WORD* hue, WORD* lightness, WORD* saturation)
{
    const int r = GetRValue(color);
    const int g = GetGValue(color);
    const int b = GetBValue(color);
    const int maxc = std::max({r, g, b});
    const int minc = std::min({r, g, b});
    const int sum = maxc + minc;

    // Pure red RGB(255,0,0): the sum 255 gives lightness (61200 + 255) / 510 = 120 and saturation
    // (255 * 240 + 127) / 255 = 240. gDelta and bDelta are both 40, so hue = 40 - 40 = 0.
    const int l = (sum * HLS_MAX + RGB_MAX) / (2 * RGB_MAX);
    int h = UNDEFINED_HUE;
    int s = 0;
    if (maxc != minc) {
        const int d = maxc - minc;
        // Saturation divides by the sum below mid lightness and by the sum's distance to 2 *
        // RGB_MAX above it, so both dark and light colours can reach 240.
        if (l <= HLS_MAX / 2)
            s = (d * HLS_MAX + sum / 2) / sum;
        else
            s = (d * HLS_MAX + (2 * RGB_MAX - sum) / 2) / (2 * RGB_MAX - sum);

        const int rDelta = ((maxc - r) * (HLS_MAX / 6) + d / 2) / d;
        const int gDelta = ((maxc - g) * (HLS_MAX / 6) + d / 2) / d;
        const int bDelta = ((maxc - b) * (HLS_MAX / 6) + d / 2) / d;
        if (r == maxc)
            h = bDelta - gDelta;
        else if (g == maxc)
            h = rDelta - bDelta + HLS_MAX / 3;
        else
            h = gDelta - rDelta + 2 * HLS_MAX / 3;
        h = WrapHue(h);
    }
    *hue = static_cast<WORD>(h);
    *lightness = static_cast<WORD>(l);
    *saturation = static_cast<WORD>(s);
}

WORD CColori::HueToRgb(WORD magic1, WORD magic2, WORD hue)
{
    const int a = magic1;
    const int b = magic2;
    const int h = WrapHue(hue);
    int value = a;
    // The hue curve rises over 0..40, stays flat at magic2 up to 120, falls back to magic1 at 160
    // and is magic1 for the rest.
    if (h < HLS_MAX / 6)
        value = a + ((b - a) * h + HLS_MAX / 12) / (HLS_MAX / 6);
    else if (h < HLS_MAX / 2)
        value = b;
    else if (h < HLS_MAX * 2 / 3)
        value = a + ((b - a) * (HLS_MAX * 2 / 3 - h) + HLS_MAX / 12) / (HLS_MAX / 6);
    return static_cast<WORD>(value);
}

COLORREF CColori::HlsToRgb(WORD hue, WORD lightness, WORD saturation)
{
    const int l = lightness;
    const int s = saturation;
    if (s == 0) {
        const int grey = l * RGB_MAX / HLS_MAX;
        return RGB(grey, grey, grey);
    }
    // For red again (L 120, S 240): m2 = (120 * 480 + 120) / 240 = 240 and m1 = 0. Red takes hue
    // 80, giving 240 and then 255; green takes hue 0, giving 0; blue takes hue -80, wrapped to
    // 160, giving 0.
    const int m2 = l <= HLS_MAX / 2 ? (l * (HLS_MAX + s) + HLS_MAX / 2) / HLS_MAX
                                    : l + s - (l * s + HLS_MAX / 2) / HLS_MAX;
    const int m1 = 2 * l - m2;
    auto component = [&](int h) {
        const int v = HueToRgb(static_cast<WORD>(m1), static_cast<WORD>(m2), static_cast<WORD>(WrapHue(h)));
        return (v * RGB_MAX + HLS_MAX / 2) / HLS_MAX;
    };
    return RGB(component(hue + HLS_MAX / 3), component(hue), component(hue - HLS_MAX / 3));
}

COLORREF CColori::Lighten(COLORREF color, int step, BOOL halve)
{
    WORD hue = 0;
    WORD lightness = 0;
    WORD saturation = 0;
    RgbToHls(color, &hue, &lightness, &saturation);

    auto fits = [&](int s) { return lightness < static_cast<WORD>(HLS_MAX - s); };
    // When no step fits, the lightness goes straight to HLS_MAX, which is white.
    int newLightness = HLS_MAX;
    if (fits(step)) {
        newLightness = lightness + step;
    } else if (halve) {
        // Halving tries step/2, step/4 and step/8. With lightness 200 and step 60, the full step
        // fails (200 < 180 is false), then 30 fits (200 < 210) and gives 230; without halve the
        // same call gives white.
        int halved = step;
        for (int i = 0; i < 3; ++i) {
            halved /= 2;
            if (fits(halved)) {
                newLightness = lightness + halved;
                break;
            }
        }
    }
    // A step outside 0..240 would pass the unsigned test and leave the scale: keep it on the scale.
    newLightness = std::clamp(newLightness, 0, HLS_MAX);
    return HlsToRgb(hue, static_cast<WORD>(newLightness), saturation);
}

COLORREF CColori::PickColor(COLORREF initial)
{
    COLORREF chosen = initial;
    // With no runner installed, or when the runner returns FALSE, the caller gets initial back.
    if (g_colorDialogRunner && g_colorDialogRunner(initial, &chosen))
        return chosen;
    return initial;
}

void CColori::SetColorDialogRunner(ColorDialogRunner runner)
{
    g_colorDialogRunner = runner;
}
