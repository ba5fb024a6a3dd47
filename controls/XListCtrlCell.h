#pragma once
// One cell of a CXListCtrl row: its colours and its kind (text, push button, check box, progress
// bar or value bar). A row's records live in the list view's item data of that row.

#include <vector>

#include "platform/Afx.h"

struct XLISTCTRL_CELL {
    BOOL bEnabled = TRUE;            // read from a row's first record only
    BOOL bBold = FALSE;
    BOOL bModified = FALSE;          // a grey line along the bottom and right edges
    int32_t nImage = -1;             // small image list index, -1 none
    CString strToolTip;
    BOOL bCombo = FALSE;
    BOOL bComboSort = FALSE;
    CStringArray* pComboStrings = nullptr;  // not owned
    int32_t nComboListHeight = 10;
    int32_t nComboInitialSel = 0;
    COLORREF crText = GetSysColor(COLOR_WINDOWTEXT);  // value bar: the colour of values >= 0
    COLORREF crBackground = GetSysColor(COLOR_WINDOW);
    COLORREF crText2 = GetSysColor(COLOR_WINDOWTEXT); // pressed button-style check; value bar: values < 0
    COLORREF crBackground2 = GetSysColor(COLOR_WINDOW);
    COLORREF crBarText = static_cast<COLORREF>(-1);
    COLORREF crBar = GetSysColor(COLOR_HIGHLIGHT);
    BOOL bProgress = FALSE;
    int32_t nProgressPercent = 0;
    CString strProgressText;         // a format for the percentage; empty means "%d%%"
    BOOL bShowProgressText = TRUE;
    BOOL bFloatBar = FALSE;
    float fBarValue = 0.0f;
    CString strBarFormat;            // empty means "%.3f"
    BOOL bBarValueShown = TRUE;
    float fBarMin = -1.0f;
    float fBarMax = 1.0f;
    int32_t nCheckedState = -1;      // -1 none, 0 unchecked, 1 checked, 2 indeterminate
    BOOL bButtonCheck = FALSE;       // the check box is a whole-cell toggle button
    BOOL bButton = FALSE;
    BOOL bRaised = TRUE;
    BOOL bClickEnabled = TRUE;       // a click toggles the check state
    uint32_t dwItemData = 0;         // the caller's value for the row (first record only)
    int32_t nWholeRow = 0;           // 1 in the first record: the row is drawn as one cell
};

// A row's records, one per column the list had when the row was inserted. The list view's item
// data of the row points at it; the control allocates it and frees it when the row goes.
using XLISTCTRL_ROW = std::vector<XLISTCTRL_CELL>;

// A fixed cell written above the rows by CXListCtrl::ExportToWorksheet.
struct XLISTCTRL_HEADER_CELL {
    int row = 0;
    int column = 0;
    CString text;
};
