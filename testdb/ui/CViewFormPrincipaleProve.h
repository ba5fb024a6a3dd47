#pragma once
// The loaded-test view of the "Test loaded" frame: the run report of every open run side by side.
// It opens the run-information editors and the gear chart on the run chosen in the report, prints
// the report as "Run Report" pages, and asks to be closed when no run is left open.

#include "platform/ui/CFormView.h"
#include "testdb/ui/CXSuperGridCtrlReportProve.h"
#include "views/PagePrintRecords.h"

class CCmdUI;
class CDRKRun;
class CVelloranDoc;

class CViewFormPrincipaleProve : public CFormView
{
    DECLARE_DYNCREATE(CViewFormPrincipaleProve)

public:
    CViewFormPrincipaleProve();
    ~CViewFormPrincipaleProve() override;

    CVelloranDoc* GetDocument() const;
    CXSuperGridCtrlReportProve& GetReportGrid() { return m_report; }

    // The run the run commands act on: the current run column's run, the first run while the
    // title column is current; null when the report has no such run.
    CDRKRun* GetChosenRun() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnFilePrintPreview();
    afx_msg void OnRunInformation();
    afx_msg void OnRunPerformance();
    afx_msg void OnTachometer();
    afx_msg void OnWeatherConditions();
    afx_msg void OnGearingUtility();
    afx_msg void OnUpdateRunCommand(CCmdUI* ui);
    afx_msg void OnUpdateGearingUtility(CCmdUI* ui);

private:
    // The "Run Report" title band: the shown runs' records and files, the logos, the vehicle type.
    PRINT_PAGE ReportPageHeader(CDC* dc, const CRect& header) const;
    // The footer band: the racing team's logo, information and name.
    PRINT_HEADER TeamFooter(CDC* dc, const CRect& footer) const;
    // A run column is current, or the report shows one run at most.
    bool CanActOnRun() const;
    void Layout();

    CVelloranDoc* m_pDoc = nullptr; // not owned
    CXSuperGridCtrlReportProve m_report;

    DECLARE_MESSAGE_MAP()
};
