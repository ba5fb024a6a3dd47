#pragma once
// One colour band of a stored measure: the colour that values in the band take when the measure is
// a view's colour channel, and whether the band is drawn at all.

#include "platform/core/Types.h"

class IMarkup;

class CBand3D
{
public:
    CBand3D() = default;
    CBand3D(COLORREF colour, BYTE used) : m_colore(colour), m_usata(used) {}

    COLORREF GetColor() const { return m_colore; }
    void SetColor(COLORREF colour) { m_colore = colour; }
    bool IsUsed() const { return m_usata != 0; }
    void SetUsed(bool used) { m_usata = used ? 1 : 0; }

    // The two children of a Band3D element; the caller has entered it. A missing element keeps
    // the band's value.
    void ReadXml(IMarkup* markup);
    void WriteXml(IMarkup* markup) const;

    COLORREF m_colore = 0x0000FF;
    BYTE m_usata = 1;
};
