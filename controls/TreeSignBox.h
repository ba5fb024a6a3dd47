#pragma once
// The plus/minus box of one tree-grid row: its geometry from the grid's image size, the row's
// level and bounds; drawn in the grid's box pen and brush, hit-tested by the mouse handling.

#include "platform/gdi/CDC.h"

class TreeSignBox
{
public:
    // cx, cy: the grid's image size; indent: the item's level; bounds: the row's bounds.
    void SetUp(int cx, int cy, CDC* dc, int indent, const CRect& bounds);
    void Draw(CPen& boxPen, CBrush& boxBrush) const;
    // In the sign pen, selected by the caller.
    void DrawPlus() const;
    void DrawMinus() const;
    BOOL HitTest(CPoint point) const { return GetRect().PtInRect(point); }
    CRect GetRect() const { return CRect(m_left, m_rectTop, m_left + m_width, m_rectTop + m_height); }
    int GetCenterX() const { return m_centerX; }

private:
    CDC* m_dc = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_centerX = 0;
    int m_top = 0;
    int m_rectTop = 0;
    int m_left = 0;
    int m_centerY = 0;
};
