#include "testdb/ui/CViewFormPrincipaleProve.h"

#include "app/ui/CVelloranDoc.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"

IMPLEMENT_DYNCREATE(CViewFormPrincipaleProve, CView)

CVelloranDoc* CViewFormPrincipaleProve::GetDocument() const { return static_cast<CVelloranDoc*>(m_pDocument); }

void CViewFormPrincipaleProve::CloseWhenNoRunIsOpen()
{
    if (GetDocument()->GetOpenRunCount() == 0)
        GetDocument()->AddView(this);
}

void CViewFormPrincipaleProve::OnInitialUpdate()
{
    CloseWhenNoRunIsOpen();
    CView::OnInitialUpdate();
}

void CViewFormPrincipaleProve::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (hint == HINT_RUNS_LOADED || hint == HINT_FILES_CLOSED)
        CloseWhenNoRunIsOpen();
    Invalidate();
}

void CViewFormPrincipaleProve::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CVelloranDoc* doc = GetDocument();
    int y = 8;
    for (int i = 0; i < doc->GetOpenRunCount(); ++i) {
        CDRKRun* run = doc->GetOpenRun(i);
        const DRK_RUN* record = run->GetRecord();
        CString line;
        line.Format("%d-%d - %s", i + 1, record ? record->runId : 0, run->GetOwner()->GetTestName().GetString());
        dc->TextOut(8, y, line);
        y += 20;
    }
}
