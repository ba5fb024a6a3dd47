#pragma once
// A report-view list apart from its window: rows with their cells, states, images and data;
// columns in display order; the row layout and vertical scrolling by rows, horizontal by pixels;
// selection, focus and check boxes; the mouse and key state machine with its notifications.

#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class ListViewModel {
public:
    struct Column {
        int format = LVCFMT_LEFT;
        int width = 50;
        std::string text;
        int subItem = 0;
        int image = -1;
    };
    struct Row {
        std::vector<std::string> texts;  // by sub-item
        int image = -1;
        UINT state = 0;
        LPARAM lParam = 0;
        int indent = 0;
    };
    struct Metrics {
        SIZE client{0, 0};        // the client area
        int headerHeight = 0;     // rows start below it
        int rowHeight = 16;
        SIZE smallIcon{0, 0};     // of the small image list, none = {0, 0}
        SIZE stateIcon{0, 0};     // of the state image list (check boxes)
    };

    void SetStyles(DWORD style, DWORD exStyle)
    {
        m_style = style;
        m_exStyle = exStyle;
    }
    DWORD Style() const { return m_style; }
    DWORD ExStyle() const { return m_exStyle; }
    void SetMetrics(const Metrics& m);
    const Metrics& GetMetrics() const { return m_metrics; }

    // Columns
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    int InsertColumn(int index, const LVCOLUMN& column);
    bool DeleteColumn(int index);
    bool SetColumn(int index, const LVCOLUMN& column);
    bool GetColumn(int index, LVCOLUMN& column) const;
    const Column* ColumnAt(int index) const;
    bool SetColumnWidth(int index, int width);
    const std::vector<int>& ColumnOrder() const { return m_order; }
    bool SetColumnOrder(const std::vector<int>& order);
    int TotalWidth() const;
    // Left edge of a column's cell (before scrolling), following the display order.
    int ColumnLeft(int index) const;

    // Rows
    int Count() const { return static_cast<int>(m_rows.size()); }
    const Row* RowAt(int index) const { return index >= 0 && index < Count() ? &m_rows[index] : nullptr; }
    int InsertItem(const LVITEM& item, ControlSink& sink);
    bool SetItem(const LVITEM& item, ControlSink& sink);
    bool GetItem(LVITEM& item) const;
    const std::string& Text(int row, int subItem) const;
    bool DeleteItem(int index, ControlSink& sink);
    void DeleteAll(ControlSink& sink);
    // Changes states under mask, row by row (-1: every row); LVN_ITEMCHANGING may refuse a row.
    bool SetItemState(int index, UINT state, UINT mask, ControlSink& sink);
    UINT GetItemState(int index, UINT mask) const;
    int GetNextItem(int start, UINT flags) const;
    int SelectedCount() const;
    bool GetCheck(int index) const;

    // Layout
    int TopIndex() const { return m_top; }
    int CountPerPage() const;
    // Scrolls so that top is the first row shown (clamped); true when it moved.
    bool SetTopIndex(int top);
    int MaxTop() const;
    int ScrollX() const { return m_scrollX; }
    bool SetScrollX(int x);
    bool EnsureVisible(int index, bool partialOk);
    RECT ItemRect(int index, int code) const;
    // Sub-item 0's bounds are the whole row, as the list view has always answered.
    RECT SubItemRect(int index, int subItem, int code) const;
    RECT CellRect(int index, int subItem) const;  // the cell itself, sub-item 0 included
    // Rows [first, last) that meet a band of client y.
    void RowsIn(int top, int bottom, int& first, int& last) const;
    int HitTest(POINT pt, UINT& flags, int* subItem = nullptr) const;

    // Input
    void ButtonDown(POINT pt, UINT keyFlags, bool focused, ControlSink& sink);
    void MouseMove(POINT pt, ControlSink& sink);
    void ButtonUp(POINT pt, ControlSink& sink);
    void DoubleClick(POINT pt, ControlSink& sink);
    void RightClick(POINT pt, ControlSink& sink);
    void KeyDown(UINT vk, bool shift, bool control, ControlSink& sink);
    void CancelMode(ControlSink& sink);
    bool Pressed() const { return m_pressed; }

private:
    // Both answer whether every change was let through (LVN_ITEMCHANGING may refuse).
    bool SelectOnly(int index, ControlSink& sink);
    bool SelectRange(int from, int to, ControlSink& sink);
    void Focus(int index, ControlSink& sink);
    void InvalidateRow(int index, ControlSink& sink) const;
    void Toggle(int index, ControlSink& sink);
    bool OnRow(POINT pt, int index, int subItem, UINT flags) const;

    DWORD m_style = LVS_REPORT;
    DWORD m_exStyle = 0;
    Metrics m_metrics;
    std::vector<Column> m_columns;
    std::vector<int> m_order;
    std::vector<Row> m_rows;
    int m_top = 0;
    int m_scrollX = 0;
    int m_anchor = -1;
    bool m_pressed = false;
    int m_pressedItem = -1;
    int m_pressedSub = 0;
    POINT m_pressedAt{0, 0};
};

struct ListColors {
    COLORREF text, textBk, background, highlight, highlightText, grid;
};
ListColors DefaultListColors();
// Paints one cell with its text colour and background (the list's default look).
void PaintListCell(HDC dc, const ListViewModel& model, int row, int subItem, const RECT& cell, COLORREF text,
                   COLORREF background, HIMAGELIST small, HIMAGELIST state);
void PaintListGrid(HDC dc, const ListViewModel& model, const RECT& area, COLORREF color);

}  // namespace platform::ui
