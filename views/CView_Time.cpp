#include "views/CView_Time.h"

#include "app/ui/CVelloranDoc.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "views/CWndMDIChild.h"

IMPLEMENT_DYNCREATE(CView_Time, CView)

BEGIN_MESSAGE_MAP(CView_Time, CView)
ON_WM_CREATE()
END_MESSAGE_MAP()

CVelloranDoc* CView_Time::GetDocument() const { return static_cast<CVelloranDoc*>(m_pDocument); }

int CView_Time::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    if (auto* frame = dynamic_cast<CWndMDIChild*>(GetParentFrame())) {
        m_nSlot = frame->m_nKind;
        CString title;
        title.Format("Analysis %d", m_nSlot + 1);
        frame->SetWindowText(title);
    }
    return 0;
}

void CView_Time::CloseWhenNoRunIsOpen()
{
    if (GetDocument()->GetOpenRunCount() == 0)
        GetDocument()->AddView(this);
}

void CView_Time::OnInitialUpdate()
{
    CloseWhenNoRunIsOpen();
    CView::OnInitialUpdate();
}

void CView_Time::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (hint == HINT_RUNS_LOADED || hint == HINT_FILES_CLOSED)
        CloseWhenNoRunIsOpen();
    Invalidate();
}

void CView_Time::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CVelloranDoc* doc = GetDocument();
    int y = 8;
    for (int i = 0; i < doc->GetShownRunCount(); ++i) {
        CDRKRun* run = doc->GetShownRun(i);
        const DRK_RUN* record = run->GetRecord();
        CString line;
        line.Format("Run %d - %s", record ? record->runId : 0, run->GetOwner()->GetTestName().GetString());
        dc->TextOut(8, y, line);
        y += 20;
    }
}
