#pragma once
// The run manager, the document template's first view: the selection tree at the left and the run
// grid at the right of the "Test/Run manager" frame. It routes the Data and Personal Selection
// commands to the run grid and the selection store, builds the run grid's right-click menu, keeps
// the two grids in step and refills the run grid when the document reports a change.

#include "platform/ui/CFormView.h"

#include <memory>

class CCmdUI;
class CVelloranDoc;
class CXSuperGridCtrlCampCirc;
class CXSuperGridCtrlProveRun;

class CViewFormPrincipale : public CFormView
{
    DECLARE_DYNCREATE(CViewFormPrincipale)

public:
    CViewFormPrincipale();
    ~CViewFormPrincipale() override;

    CVelloranDoc* GetDocument() const;
    CXSuperGridCtrlCampCirc* GetSelectionTree() const { return m_pSelectionTree.get(); }
    CXSuperGridCtrlProveRun* GetRunGrid() const { return m_pRunGrid.get(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSelectionChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnEditButton(WPARAM, LPARAM);
    afx_msg LRESULT OnCustomListChanged(WPARAM, LPARAM);
    afx_msg void OnRunGridRightClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnHeaderEndTrack(NMHDR* notify, LRESULT* result);

    afx_msg void OnLoad();
    afx_msg void OnUnload();
    afx_msg void OnTestProperties();
    afx_msg void OnImport();
    afx_msg void OnExport();
    afx_msg void OnRemoveTest();
    afx_msg void OnSendByEmail();
    afx_msg void OnSendFilesToMaker();
    afx_msg void OnHideUnhide();
    afx_msg void OnShowHidden();
    afx_msg void OnEditSelection();
    afx_msg void OnRemoveSelection();
    afx_msg void OnAddSubitem();
    afx_msg void OnSendRunToSelection();
    afx_msg void OnRemoveRun();

    afx_msg void OnUpdateCanLoad(CCmdUI* ui);
    afx_msg void OnUpdateCanUnload(CCmdUI* ui);
    afx_msg void OnUpdateOneRow(CCmdUI* ui);
    afx_msg void OnUpdateAlways(CCmdUI* ui);
    afx_msg void OnUpdateHideUnhide(CCmdUI* ui);
    afx_msg void OnUpdateShowHidden(CCmdUI* ui);
    afx_msg void OnUpdatePersonalItem(CCmdUI* ui);
    afx_msg void OnUpdateAnyRow(CCmdUI* ui);
    afx_msg void OnUpdateRemoveRun(CCmdUI* ui);

private:
    void Layout();
    void RedrawAll();
    bool AnyRowSelected() const;
    // The CODICE_RUN of the first selected row of the run grid, or -1.
    int FirstSelectedRunCode() const;

    std::unique_ptr<CXSuperGridCtrlCampCirc> m_pSelectionTree;
    std::unique_ptr<CXSuperGridCtrlProveRun> m_pRunGrid;

    DECLARE_MESSAGE_MAP()
};
