/*
 * Holds one channel's display settings and moves them to and from markup. The constructors chain:
 * the default one fills the ten colour bands, the preset one then sets the run colours and clears
 * both axis flags, and the markup ones read a stored element over those values. ReadXml and
 * WriteXml handle the same children in the same order, so a written element reads back; bAvailable
 * is never written or read.
 */
#include "views/CStoredMeas.h"

#include "controls/IMarkup.h"
#include "views/ValueFormat.h"

#include <iterator>

namespace {

// The starting colour of each band; the default constructor gives each band one of these with 1 as
// its second argument.
constexpr COLORREF DEFAULT_BANDS[CStoredMeas::BAND_COUNT] = {
    0xFF0000, 0xFF5500, 0xFFAA00, 0xAAFF00, 0x55FF00, 0x00FF55, 0x00FFAA, 0x00AAFF, 0x0055FF, 0x0000FF};

// Indexed by a channel's position in its run file; PresetColour falls back to the first entry.
constexpr COLORREF PRESETS[] = {0x0000FF, 0x008000, 0xFF0000, 0x407D80, 0x800040, 0x808080, 0xC08080, 0x808000};

// Passed as the lower and upper limits of every float read.
constexpr float SCALE_LIMIT = 1.0e30f;

// Turns the markup's bool into the 0/1 byte the fields hold; the value given to GetBool is false.
void ReadFlag(IMarkup* markup, BYTE& field, const char* name)
{
    bool value = false;
    markup->GetBool(value, name, false);
    field = value ? 1 : 0;
}

} // namespace

CStoredMeas::CStoredMeas()
{
    for (int b = 0; b < BAND_COUNT; ++b)
        Bands[b] = CBand3D(DEFAULT_BANDS[b], 1);
}

CStoredMeas::CStoredMeas(int preset) : CStoredMeas()
{
    // Overrides the members' defaults of 1, so a preset measure starts with neither axis flag set.
    axOvlpd = 0;
    axMixed = 0;
    colore0 = colore1 = PresetColour(preset);
}

CStoredMeas::CStoredMeas(int preset, IMarkup* markup) : CStoredMeas(preset)
{
    ReadXml(markup);
}

CStoredMeas::CStoredMeas(IMarkup* markup) : CStoredMeas(0)
{
    // Black, not the preset's colour, is the default when a colour element is missing.
    colore0 = colore1 = 0x000000;
    ReadXml(markup);
}

COLORREF CStoredMeas::PresetColour(int preset)
{
    const int count = static_cast<int>(std::size(PRESETS));
    // A negative or too-large position, such as 8 or -1, gets PRESETS[0].
    return preset >= 0 && preset < count ? PRESETS[preset] : PRESETS[0];
}

// Each read passes the field's current value or a fixed default, so a missing child leaves that
// default in place.
void CStoredMeas::ReadXml(IMarkup* markup)
{
    markup->GetString(nome, "nome", "");
    markup->GetFloat(iniz, "iniz", 0.0f, -SCALE_LIMIT, SCALE_LIMIT);
    markup->GetFloat(fine, "fine", 0.0f, -SCALE_LIMIT, SCALE_LIMIT);
    ReadFlag(markup, bProgress, "bProgress");
    ReadFlag(markup, b_al_min, "b_al_min");
    ReadFlag(markup, b_al_max, "b_al_max");
    markup->GetFloat(al_min, "al_min", 0.0f, -SCALE_LIMIT, SCALE_LIMIT);
    markup->GetFloat(al_max, "al_max", 0.0f, -SCALE_LIMIT, SCALE_LIMIT);
    ReadFlag(markup, shown, "shown");
    ReadFlag(markup, axOvlpd, "axOvlpd");
    ReadFlag(markup, axMixed, "axMixed");
    // nMixed is read with 0 and MIXED_GROUPS as its bounds.
    markup->GetInt(nMixed, "nMixed", 0, 0, MIXED_GROUPS);
    markup->GetColor(colore0, "colore0", colore0);
    markup->GetColor(colore1, "colore1", colore1);
    CString format;
    markup->GetString(format, "fmt", DEFAULT_MEASURE_FORMAT);
    // The stored format is not used directly: CheckedValueFormat decides what fmt becomes.
    fmt = CheckedValueFormat(format);
    for (CBand3D& band : Bands) {
        // Each band asks for a Band3D element; when none is found the band keeps its value from
        // the constructor.
        if (markup->FindElement("Band3D")) {
            markup->IntoElement();
            band.ReadXml(markup);
            markup->OutOfElement();
        }
    }
}

void CStoredMeas::WriteXml(IMarkup* markup) const
{
    markup->AddString("nome", nome.GetString());
    markup->AddFloat("iniz", iniz);
    markup->AddFloat("fine", fine);
    markup->AddBool("bProgress", bProgress != 0);
    markup->AddBool("b_al_min", b_al_min != 0);
    markup->AddBool("b_al_max", b_al_max != 0);
    markup->AddFloat("al_min", al_min);
    markup->AddFloat("al_max", al_max);
    markup->AddBool("shown", shown != 0);
    markup->AddBool("axOvlpd", axOvlpd != 0);
    markup->AddBool("axMixed", axMixed != 0);
    markup->AddInt("nMixed", nMixed);
    markup->AddColor("colore0", colore0);
    markup->AddColor("colore1", colore1);
    markup->AddString("fmt", fmt.GetString());
    for (const CBand3D& band : Bands) {
        markup->AddElement("Band3D");
        markup->IntoElement();
        band.WriteXml(markup);
        markup->OutOfElement();
    }
}
