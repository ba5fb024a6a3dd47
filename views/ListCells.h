#pragma once
// Cell geometry and lines shared by the lists that draw every cell themselves (the measures list
// and the colour-band legend).

#include "platform/Afx.h"
#include "platform/ui/controls/CListCtrl.h"

class CDC;
class CPen;

// The cell of a row and column: the list view's sub-item rectangle, with column 0 ending where
// column 1 begins (the list view gives column 0 the whole row). FALSE for a row or column outside
// the list.
BOOL GetListCellRect(const CListCtrl& list, int row, int column, int columnCount, int area, RECT* rect);

// The row under a client point, -1 when none; column too (-1 outside the row's cells).
int HitListCell(const CListCtrl& list, CPoint point, int columnCount, int& column);

// Every cell is a tool (id row x 1000 + column + 1) over the client area, with callback text.
INT_PTR ListCellToolHitTest(const CListCtrl& list, CPoint point, int columnCount, TOOLINFO* ti);

// The grey lines along a cell's bottom and right edges.
void DrawCellGridLines(CDC* dc, CPen* pen, const CRect& rect);
