#pragma once
// Colour arithmetic: RGB colours to hue, lightness and saturation on the 0..240 scale of the
// colour dialog and back, a lightening that keeps the hue, and the colour picker.

#include "platform/core/Types.h"

class CColori
{
public:
    static constexpr int HLS_MAX = 240;
    static constexpr int RGB_MAX = 255;
    // A grey has no hue; it is given two thirds of the scale.
    static constexpr WORD UNDEFINED_HUE = HLS_MAX * 2 / 3;

    // Shows the colour dialog (modal, opened in full, starting from `initial`, the owner chosen by
    // the window layer) and stores the choice in `chosen`; TRUE only when the user confirms.
    using ColorDialogRunner = BOOL (*)(COLORREF initial, COLORREF* chosen);

    CColori() = default;
    virtual ~CColori() = default;

    void RgbToHls(COLORREF color, WORD* hue, WORD* lightness, WORD* saturation);
    COLORREF HlsToRgb(WORD hue, WORD lightness, WORD saturation);
    WORD HueToRgb(WORD magic1, WORD magic2, WORD hue);
    COLORREF Lighten(COLORREF color, int step, BOOL halve);

    // The chosen colour on OK, else `initial` (also while no dialog is installed).
    static COLORREF PickColor(COLORREF initial);
    // The window layer installs its colour dialog here; tests install a script. NULL removes it.
    static void SetColorDialogRunner(ColorDialogRunner runner);
};
