#pragma once
// The run manager's form view, as far as the program's start-up needs it: the view the document
// template opens first. It shows nothing yet.

#include "platform/ui/CView.h"

class CViewFormPrincipale : public CView
{
    DECLARE_DYNCREATE(CViewFormPrincipale)
public:
    CViewFormPrincipale() = default;

protected:
    void OnDraw(CDC* dc) override;
};
