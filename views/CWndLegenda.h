#pragma once
// A docked panel for an analysis view with a caption strip titled "Color Channel" and a white
// client area; it starts collapsed while the view's colour channel is off. Nothing creates it
// yet: it is ready to stand beside the weather panel and the measures list.

#include "platform/Afx.h"
#include "platform/ui/CWnd.h"
#include "runinfo/CUtilityRun.h"

#include <memory>

class CInTimeView;
class ViewSetProfile;

class CWndLegenda : public CWnd, public CUtilityRun
{
    DECLARE_DYNAMIC(CWndLegenda)

public:
    // doc: kept, not used.
    CWndLegenda(int view, ViewSetProfile* profile, void* doc);
    ~CWndLegenda() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    bool IsCollapsed() const;
    CInTimeView* GetCaptionStrip() const { return m_pCaption.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CInTimeView> m_pCaption;
};
