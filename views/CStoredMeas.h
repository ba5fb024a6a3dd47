#pragma once
// The display settings of one channel in one analysis view: scale, alarms, colours per run,
// whether and on which axis it is shown, its value format and its ten colour bands.

#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "views/CBand3D.h"

#include <array>

class IMarkup;

class CStoredMeas
{
public:
    static constexpr int BAND_COUNT = 10;
    static constexpr int MIXED_GROUPS = 6;     // groups 0..5 of the mixed placement

    CStoredMeas();
    // Colours preset by the channel's position in its run file; no own axes.
    explicit CStoredMeas(int preset);
    // Built from a stored measure element the markup has entered: the preset's colours are the
    // defaults of a missing colour element.
    CStoredMeas(int preset, IMarkup* markup);
    explicit CStoredMeas(IMarkup* markup);

    bool IsShown() const { return shown != 0 && bAvailable != 0; }
    void SetShown(bool on) { shown = on ? 1 : 0; }
    COLORREF GetRunColour(int run) const { return run % 2 == 0 ? colore0 : colore1; }
    void SetRunColour(int run, COLORREF colour) { (run % 2 == 0 ? colore0 : colore1) = colour; }

    // The children of a stored measure element, in their stored order. The value format is
    // checked when it is read.
    void ReadXml(IMarkup* markup);
    void WriteXml(IMarkup* markup) const;

    // The colour of a channel position in its run file, red for positions without one.
    static COLORREF PresetColour(int preset);

    CString nome;
    float iniz = 0.0f;
    float fine = 0.0f;
    BYTE bProgress = 0;
    BYTE b_al_min = 0;
    BYTE b_al_max = 0;
    float al_min = 0.0f;
    float al_max = 0.0f;
    COLORREF colore0 = 0x000000;
    COLORREF colore1 = 0x000000;
    BYTE bAvailable = 1;          // never saved
    BYTE shown = 0;
    BYTE axOvlpd = 1;
    BYTE axMixed = 1;
    int nMixed = 0;
    CString fmt = "%.2f";
    std::array<CBand3D, BAND_COUNT> Bands;
};
