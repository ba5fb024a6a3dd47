#pragma once
// The gear chart's table: one column per drive sprocket, one row per driven sprocket, each cell
// the pair "drive/driven". The driven column is a column of pressed buttons; the run's own pair is
// red. The table reads its own copy of the gear settings file each time it is filled.

#include "controls/CXListCtrl.h"
#include "runinfo/CINIGearSettings.h"

class CXListCtrlGearChart : public CXListCtrl, public CINIGearSettings
{
public:
    // The list column of drive index c is c + FIRST_DRIVE_COLUMN; column 1 shows the driven teeth.
    static constexpr int FIRST_DRIVE_COLUMN = 2;
    // The chart's colours: text is black but for the driven teeth.
    static constexpr COLORREF BLACK = RGB(0, 0, 0);
    static constexpr COLORREF WHITE = RGB(255, 255, 255);
    static constexpr COLORREF RED = RGB(255, 0, 0);
    static constexpr COLORREF GREEN = RGB(0, 255, 0);
    static constexpr COLORREF YELLOW = RGB(255, 255, 0);
    static constexpr COLORREF BLUE = RGB(0, 0, 255);

    CXListCtrlGearChart();

    // Reloads the settings and rebuilds the table; column and row receive where the pair stands
    // (drive and driven indices), -1 when it is not in the table.
    void Fill(WORD drive, WORD driven, int* column, int* row);
    void BuildColumns();
    // Repaints one pair's cell (drive index, driven index) on black text; FALSE outside the table.
    BOOL PaintPair(int column, int row, COLORREF background);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_font;
};
