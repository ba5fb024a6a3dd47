#pragma once
// The analysis view of one view slot, in its first form: it shows which runs the document shows
// and asks to be closed when the document has no open run.

#include "platform/Afx.h"
#include "platform/ui/CView.h"

class CVelloranDoc;

class CView_Time : public CView
{
    DECLARE_DYNCREATE(CView_Time)

public:
    CView_Time() = default;

    CVelloranDoc* GetDocument() const;
    // The view slot, from the frame that hosts the view; -1 before the view is created.
    int GetViewSlot() const { return m_nSlot; }

    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    // Puts the view on the document's list of views to close when no run is open.
    void CloseWhenNoRunIsOpen();

    int m_nSlot = -1;
};
