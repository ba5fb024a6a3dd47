#pragma once
// Stand-in until the real graph lands: a blank window with the operations the analysis view calls.

#include "platform/Afx.h"
#include "platform/ui/CWnd.h"

class CVelloranDoc;
class ViewSetProfile;

class CWndXYGraph : public CWnd
{
public:
    CWndXYGraph(int view, ViewSetProfile* profile, CVelloranDoc* doc) : m_nView(view), m_pProfile(profile), m_pDoc(doc) {}

    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style = WS_CHILD | WS_VISIBLE;
        return CWnd::PreCreateWindow(cs);
    }
    void LoadSettings() { ResetCache(); }
    void ResetCache()
    {
        if (GetSafeHwnd() != nullptr)
            Invalidate(TRUE);
    }

private:
    int m_nView;
    ViewSetProfile* m_pProfile;
    CVelloranDoc* m_pDoc;
};
