/*
 * Reads and writes a band's colour and used flag as two named children of the markup; the used
 * byte goes through a bool, so it is always stored back as 0 or 1.
 */
#include "views/CBand3D.h"

#include "controls/IMarkup.h"

void CBand3D::ReadXml(IMarkup* markup)
{
    markup->GetColor(m_colore, "m_colore", m_colore);
    bool used = m_usata != 0;
    markup->GetBool(used, "m_usata", used);
    m_usata = used ? 1 : 0;
}

void CBand3D::WriteXml(IMarkup* markup) const
{
    markup->AddColor("m_colore", m_colore);
    markup->AddBool("m_usata", m_usata != 0);
}
