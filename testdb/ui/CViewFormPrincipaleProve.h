#pragma once
// The loaded-test view, in its first form: it lists the open runs and asks to be closed when the
// document has no open run.

#include "platform/Afx.h"
#include "platform/ui/CView.h"

class CVelloranDoc;

class CViewFormPrincipaleProve : public CView
{
    DECLARE_DYNCREATE(CViewFormPrincipaleProve)

public:
    CViewFormPrincipaleProve() = default;

    CVelloranDoc* GetDocument() const;
    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

private:
    void CloseWhenNoRunIsOpen();
};
