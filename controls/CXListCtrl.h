#pragma once
// A report list that draws every cell itself and keeps, per row, one XLISTCTRL_CELL per column:
// plain text with its colours, push buttons, check boxes, progress bars and value bars. Clicks
// reach the parent as registered messages (WM_XLISTCTRL_*). The caller's value for a row lives in
// the row's first record; the list view's own item data holds the records.

#include "controls/CXHeaderCtrl.h"
#include "controls/XListCtrlCell.h"

class CXListCtrl : public CListCtrl {
public:
    explicit CXListCtrl(BYTE charSet = 0);
    ~CXListCtrl() override;

    // Creation and the header
    void PreSubclassWindow() override;
    void SubclassHeaderControl();
    int GetColumnCount() const;

    // Rows
    int InsertItem(int row, LPCSTR text);
    int InsertItemWithColors(int row, LPCSTR text, COLORREF textColor, COLORREF backgroundColor);
    int InsertItemFromStruct(const LVITEM* item);
    int InsertWholeRowItem(int row, LPCSTR text, COLORREF textColor, COLORREF backgroundColor);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    DWORD GetItemData(int row) const;
    BOOL SetItemData(int row, DWORD data);
    BOOL GetEnabled(int row) const;
    BOOL SetEnabled(int row, BOOL enabled);
    int GetCurSel() const;
    BOOL SetCurSel(int row);

    // Cells
    BOOL SetCellTextAndColors(int row, int column, LPCSTR text, COLORREF textColor, COLORREF backgroundColor,
                              COLORREF textColor2 = static_cast<COLORREF>(-1),
                              COLORREF backgroundColor2 = static_cast<COLORREF>(-1));
    BOOL SetItemText(int row, int column, LPCSTR text);
    CString GetCellText(int row, int column) const;
    CString GetCellDisplayText(int row, int column) const;
    COLORREF GetItemTextColor(int row, int column) const;
    COLORREF GetItemBkColor(int row, int column) const;
    COLORREF GetItemBarColor(int row, int column) const;
    BOOL GetBold(int row, int column) const;
    BOOL SetBold(int row, int column, BOOL bold);
    BOOL GetModified(int row, int column) const;
    BOOL SetModified(int row, int column, BOOL modified);
    BOOL SetItemImage(int row, int column, int image);
    BOOL SetItemImageFromStruct(const LVITEM* item);
    BOOL SetButtonCell(int row, int column, BOOL button, BOOL raised);
    BOOL IsButtonCell(int row, int column) const;
    BOOL IsButtonRaised(int row, int column) const;
    BOOL SetCheckbox(int row, int column, int checkState, BOOL buttonStyle = FALSE, BOOL clickable = TRUE);
    int GetCheckbox(int row, int column) const;
    int CountCheckedItems(int column) const;
    BOOL SetProgress(int row, int column, BOOL showText = TRUE, LPCSTR textFormat = nullptr,
                     COLORREF barColor = static_cast<COLORREF>(-1),
                     COLORREF backgroundColor = static_cast<COLORREF>(-1),
                     COLORREF textColor = static_cast<COLORREF>(-1));
    BOOL UpdateProgress(int row, int column, int percent);
    BOOL DeleteProgress(int row, int column);
    BOOL GetProgress(int row, int column, int* percent, BOOL* showText, CString* textFormat, COLORREF* textColor,
                     COLORREF* backgroundColor, BOOL* isProgress) const;
    BOOL SetFloatBar(int row, int column, float minimum, float maximum, BOOL valueShown = TRUE,
                     LPCSTR format = nullptr, COLORREF positiveColor = static_cast<COLORREF>(-1),
                     COLORREF negativeColor = static_cast<COLORREF>(-1),
                     COLORREF barTextColor = static_cast<COLORREF>(-1),
                     COLORREF backgroundColor = static_cast<COLORREF>(-1));
    BOOL SetFloatValue(int row, int column, float value);
    BOOL DeleteFloatBar(int row, int column);
    BOOL GetFloatBar(int row, int column, float* value, float* minimum, float* maximum, BOOL* valueShown,
                     CString* format, COLORREF* positiveColor, COLORREF* negativeColor, COLORREF* barTextColor,
                     COLORREF* backgroundColor, BOOL* isFloatBar) const;
    BOOL SetComboBox(int row, int column, BOOL combo, CStringArray* strings, int listHeight, int initialSelection);
    BOOL SetItemToolTipText(int row, int column, LPCSTR text);
    CString GetItemToolTipText(int row, int column) const;
    void DeleteAllToolTips();

    // Geometry and painting
    void InvalidateCell(int row, int column);
    BOOL GetSubItemRect(int row, int column, int code, CRect& rect) const;
    BOOL AutoSizeColumn(int column);

    // Header check boxes (0 none, 1 unchecked, 2 checked) and the header's look
    int GetHeaderCheckedState(int column) const;
    BOOL SetHeaderCheckedState(int column, int state);
    BOOL SetHeaderVerticalText(BOOL vertical);

    int GetLastClickedRow() const { return m_nLastClickedRow; }
    int GetLastClickedColumn() const { return m_nLastClickedColumn; }
    void SetLastClickedRow(int row) { m_nLastClickedRow = row; }
    void SetLastClickedColumn(int column) { m_nLastClickedColumn = column; }

    // Worksheet export and printing
    BOOL ExportToWorksheet(LPCSTR fileName, const XLISTCTRL_HEADER_CELL* headerCells, int headerCount) const;
    BOOL PrintGridPage(CDC* dc, CRect rect, int page, int fontHeight, int columnsPerPage, int rowsPerPage) const;

    // Tooltips
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;
    virtual BOOL OnToolTipText(UINT id, NMHDR* notify, LRESULT* result);

    // Drawing (one painter per cell kind)
    void GetDrawColors(int row, int column, COLORREF& textColor, COLORREF& backgroundColor);
    int DrawImage(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect rect,
                  XLISTCTRL_CELL* records);
    void DrawText(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect& rect,
                  XLISTCTRL_CELL* records);
    void DrawButton(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect& rect,
                    XLISTCTRL_CELL* records);
    void DrawCheckbox(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect& rect,
                      XLISTCTRL_CELL* records);
    void DrawProgress(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor,
                      COLORREF barColor, CRect& rect, XLISTCTRL_CELL* records);
    void DrawFloatBar(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, CRect& rect,
                      XLISTCTRL_CELL* records);

protected:
    // The row's records; null for a bad row or a row inserted without them.
    XLISTCTRL_ROW* RowRecords(int row) const;
    // The cell's record; null for a bad row, a column outside the list or past the row's records.
    XLISTCTRL_CELL* Cell(int row, int column) const;
    bool IsValidCell(int row, int column) const;
    // Changes a cell's record and repaints the cell at the next paint; FALSE for a bad cell.
    template <typename Change>
    BOOL ChangeCell(int row, int column, Change change)
    {
        XLISTCTRL_CELL* cell = Cell(row, column);
        if (!cell)
            return FALSE;
        change(*cell);
        InvalidateCell(row, column);
        return TRUE;
    }
    void FreeRecords(int row);
    void LoadColors();
    // The list's parent (else its owner) hears the registered messages; a dead window hears nothing.
    void SendToParent(UINT message, WPARAM wParam, LPARAM lParam);
    void DrawCellText(int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, const CRect& rect,
                      const XLISTCTRL_CELL* cell, const CString& text);
    void DrawCell(int row, int column, CDC* dc, COLORREF textColor, COLORREF backgroundColor, COLORREF barColor,
                  CRect& rect, XLISTCTRL_CELL* records);
    void PaintEmptyList();

    afx_msg BOOL OnClick(NMHDR* notify, LRESULT* result);
    afx_msg BOOL OnColumnClick(NMHDR* notify, LRESULT* result);
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnCustomDraw(NMHDR* notify, LRESULT* result);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnSysColorChange();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* old);
    DECLARE_MESSAGE_MAP()

protected:
    BYTE m_cCharSet;
    int m_nLastClickedColumn = -1;
    int m_nLastClickedRow = -1;
    CXHeaderCtrl m_HeaderCtrl;
    CImageList m_HeaderImageList;
    BOOL m_bHeaderIsSubclassed = FALSE;
    COLORREF m_cr3DFace = 0;
    COLORREF m_cr3DHighLight = 0;
    COLORREF m_cr3DShadow = 0;
    COLORREF m_crBtnFace = 0;
    COLORREF m_crBtnShadow = 0;
    COLORREF m_crBtnText = 0;
    COLORREF m_crGrayText = 0;
    COLORREF m_crHighLight = 0;
    COLORREF m_crHighLightText = 0;
    COLORREF m_crWindow = 0;
    COLORREF m_crWindowText = 0;
    // Character set 128: one font for the control's life, made at its first paint.
    CFont m_charSetFont;
};
