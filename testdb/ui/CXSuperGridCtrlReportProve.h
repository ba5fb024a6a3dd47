#pragma once
// The run report of the loaded-test view: a tree grid with a column of row titles and one column
// per open run, the runs' information in six sections (general information, run performance,
// channel values at the time-slip marks, tach readings, settings, conditions). A double click on
// a run's cell opens the run-information editor of that row on that run; the grid prints itself
// page by page, two runs and 41 lines a page.
//
// Each row's CItemInfo keeps the editor focus code of its field in m_value (-1: no editor).

#include "controls/CXSuperGridCtrl.h"
#include "platform/core/Collections.h"
#include "platform/gdi/ImageList.h"
#include "runinfo/CUtilityRun.h"

#include <functional>

class CDC;
class CDRKRun;
class CVelloranDoc;
struct DRK_RUN;

class CXSuperGridCtrlReportProve : public CXSuperGridCtrl, public CUtilityRun
{
public:
    CXSuperGridCtrlReportProve();
    ~CXSuperGridCtrlReportProve() override;

    // Not owned; the view hands it over at its first update and on every resize.
    void SetDocument(CVelloranDoc* doc) { m_pDoc = doc; }
    CVelloranDoc* GetDocument() const { return m_pDoc; }

    // Grid lines, then the columns reset. Called once the window exists.
    void InitReportGrid();
    // Only the empty title column (250 px) stays; the run list is emptied.
    void ResetColumns();
    // One column per open run of the document, in its order, and the report built anew.
    void Refill();
    void AddRunColumn(CDRKRun* run);
    void AutoSizeColumns();
    void BuildReport();

    // The lines of the printed report: every row at every level, collapsed ones too, and a blank
    // line after each section. runColumns receives the number of run columns.
    int CountPrintRows(int* runColumns);
    // Prints page (from 1) of the report into rect: the band of lines and the pair of runs that
    // the page number picks.
    void PrintPage(CDC* dc, const CRect& rect, int page);

    int GetRunsPerPrintedPage() const { return m_nRunsPerPage; }
    int GetLinesPerPrintedPage() const { return m_nLinesPerPage; }
    int GetRunCount() const { return static_cast<int>(m_runs.GetCount()); }
    // The run of a run column (1..runs); null for column 0 and past the runs.
    CDRKRun* GetColumnRun(int column) const;
    int GetCurrentColumn() const { return m_currentColumn; }

    // Formats one cell of a row from a run's record.
    using CellFormat = void (*)(CUtilityRun& format, const DRK_RUN& record, CString& out);
    // One row of a section: its title, the focus code of its field and its cells' format.
    struct ReportRow
    {
        const char* title;
        int code;
        CellFormat cell;
    };

    // A row's record: its title, image and editor focus code.
    static CItemInfo* NewReportItemInfo(const CString& title, int image, int code);

    int GetItemIcon(CTreeItem* item) override;
    // A click only makes the cell current: the report is never edited in place.
    void OnCellLButtonDown(UINT flags, CPoint point, LVHITTESTINFO* hit) override;
    // Opens the editor of the row's code on the run of the clicked column.
    void OnCellLButtonDblClk(UINT flags, CPoint point, LVHITTESTINFO* hit) override;
    CImageList* CreateTreeDragImage(int row) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);

private:
    void AddGeneralInformation();
    void AddRunPerformance();
    void AddMarkersValues();
    void AddTachometerReadings();
    void AddSettings();
    void AddConditions();

    CTreeItem* AddSection(const char* title);
    void AddRow(CTreeItem* section, const ReportRow& row);
    void AddRow(CTreeItem* section, const char* title, int code, CellFormat cell);
    void AddRows(CTreeItem* section, const ReportRow* rows, size_t count);
    void ExpandSection(CTreeItem* section);
    // The text of the channel-value row k for one run; empty when the run lacks it.
    CString MarkerCell(CDRKRun* run, int channel, bool withName) const;

    // Every printed line in order: a section (section true), each row below it at any depth,
    // collapsed or not, then a blank line (a null item).
    void ForEachPrintLine(const std::function<void(CTreeItem* item, bool section)>& visit) const;
    // A text from the top left of its column, on one line, cut a little before the column's right
    // edge.
    void PrintLine(CDC* dc, const CString& text, int left, int right, int y, int height) const;

    CVelloranDoc* m_pDoc = nullptr;
    CTypedPtrList<CPtrList, CDRKRun*> m_runs; // column i + 1 shows entry i; not owned
    int m_nRunsPerPage = 2;
    int m_nLinesPerPage = 41;
    BOOL m_bDragImageAllowed = FALSE;
    CImageList m_images;

    DECLARE_MESSAGE_MAP()
};
