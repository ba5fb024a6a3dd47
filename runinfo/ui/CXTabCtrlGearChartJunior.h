#pragma once
// The gear chart's tab control: one owner-drawn tab per tire, the table of sprocket pairs below,
// Faster and Slower to step through every combination of every tire in ascending order of wheel
// travel per engine turn, and the comparison of a clicked cell with the run's own combination.
//
// The chart is active while `curIndex` is not -1: clicks, tab changes and stepping work only then.
// Cell colours: red the run's pair (on its own tire's tab), yellow the clicked one, green the one
// stepped to.

#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CStatic.h"
#include "platform/ui/controls/CTabCtrl.h"
#include "runinfo/CINIGearSettings.h"
#include "runinfo/ui/CXListCtrlGearChart.h"

class CXTabCtrlGearChartJunior : public CTabCtrl, public CINIGearSettings
{
    DECLARE_DYNAMIC(CXTabCtrlGearChartJunior)

public:
    CXTabCtrlGearChartJunior();

    // (Re)builds the chart for a run: its wheel in inches, drive and driven teeth.
    void SetRun(float wheel, WORD drive, WORD driven);
    void ReloadSettings() { LoadAll(); }
    // -1 keeps an index as it is.
    void ShowSelection(int tab, int column, int row);
    void RecalcLayout();
    bool IsActive() const { return curIndex != -1; }

    CXListCtrlGearChart m_list;
    CStatic m_indicator;
    CStatic m_comparison;
    CButton m_faster;
    CButton m_slower;

    int usedTab = -1, usedCol = -1, usedRow = -1;
    int selTab = -1, selCol = -1, selRow = -1;
    int prevTab = -1, prevCol = -1, prevRow = -1;
    RAPPORTO current;
    int curTab = -1, curCol = -1, curRow = -1;
    int steps = 0;
    int curIndex = -1;

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnFaster();
    afx_msg void OnSlower();
    afx_msg LRESULT OnListButtonDown(WPARAM row, LPARAM column);
    afx_msg void OnSelChange(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    bool IsTire(int tab) const { return tab >= 0 && tab < tires.GetSize(); }
    bool IsDrive(int column) const { return column >= 0 && column < driveGears.GetSize(); }
    bool IsDriven(int row) const { return row >= 0 && row < drivenGears.GetSize(); }
    bool IsCombination(int tab, int column, int row) const { return IsTire(tab) && IsDrive(column) && IsDriven(row); }
    bool CurrentIsUsed() const { return curTab == usedTab && curCol == usedCol && curRow == usedRow; }

    // The warnings of a run whose combination is not in the chart, then the chart is inactive.
    void WarnInactive(float wheel, WORD drive, WORD driven, bool wheelNew, bool driveNew, bool drivenNew);
    void UnmarkPreviousSelection();
    void MarkSelection();
    void UnmarkCurrent();
    void MarkCurrent();
    void PaintUsedCell();
    // Moves `current` by one combination up or down the sorted list.
    void Step(int direction);
    CString ComparisonText() const;
    void Redraw();

    CFont m_font;
};
