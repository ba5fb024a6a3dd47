/*
 * Computes the box's place and size once per row in SetUp, then draws the frame in the caller's
 * pen and brush and the sign strokes around its centre. SetUp must run before any drawing, since
 * every method reads the stored device context and geometry.
 */
#include "controls/TreeSignBox.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"

void TreeSignBox::SetUp(int cx, int cy, CDC* dc, int indent, const CRect& bounds)
{
    m_dc = dc;
    m_width = cx / 2 + 3;
    m_height = cy / 2 + 3;
    // This is the middle of the image column for the item's level: with cx 16, indent 2 and left
    // 0, the centre is 32 - 8 = 24.
    m_centerX = indent * cx - cx / 2 + bounds.left;
    // The same line the tree lines run on: the middle of the image's place in the row.
    m_centerY = bounds.top + (bounds.bottom - cy - bounds.top) / 2 + cx / 2;
    m_left = m_centerX - m_width / 2;
    m_top = m_rectTop = m_centerY - m_height / 2;
}

void TreeSignBox::Draw(CPen& boxPen, CBrush& boxBrush) const
{
    CPen* oldPen = m_dc->SelectObject(&boxPen);
    CBrush* oldBrush = m_dc->SelectObject(&boxBrush);
    m_dc->Rectangle(m_left, m_top, m_left + m_width, m_top + m_height);
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}

void TreeSignBox::DrawPlus() const
{
    m_dc->MoveTo(m_centerX, m_centerY - 2);
    m_dc->LineTo(m_centerX, m_centerY + 3);
    DrawMinus();
}

void TreeSignBox::DrawMinus() const
{
    m_dc->MoveTo(m_centerX - 2, m_centerY);
    m_dc->LineTo(m_centerX + 3, m_centerY);
}
