#pragma once
// The "XY" page of the plot settings: the horizontal-axis channel of each shown run, the drawing
// style and the size of lines, dots and circles of one view slot, edited as copies until
// ApplyToProfile.

#include "platform/Afx.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CListBox.h"

class CView_Time;
class CVelloranDoc;
class ViewSetProfile;

class CDlg_SetXYGraph : public CDialog
{
    DECLARE_DYNAMIC(CDlg_SetXYGraph)

public:
    CDlg_SetXYGraph(CVelloranDoc* doc, CView_Time* view, int viewSlot, ViewSetProfile* profile,
                    CWnd* parent = nullptr);

    BOOL IsModified() const { return m_bModified != 0; }
    // A channel list without a selection leaves its slot as it is.
    void ApplyToProfile();

    enum DrawingStyle
    {
        STYLE_LINES,
        STYLE_DOTS,
        STYLE_CIRCLES
    };

    CListBox m_lstChannelX1;
    CListBox m_lstChannelX2;
    CListBox m_lstLineSize;
    CListBox m_lstDotSize;
    CListBox m_lstCircleSize;

    int m_nCircleSize = 2;
    int m_nLineSize = 1;
    int m_nDotSize = 2;
    int m_nDrawType = STYLE_LINES;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg void OnStyleClicked();
    afx_msg void OnLineSizeChange();
    afx_msg void OnDotSizeChange();
    afx_msg void OnCircleSizeChange();
    afx_msg void OnChannelChange();
    DECLARE_MESSAGE_MAP()

private:
    void EnableSizeLists();

    CVelloranDoc* m_pDoc;
    CView_Time* m_pView;
    ViewSetProfile* m_pProfile;
    int m_nView;
    BYTE m_bModified = 0;
};
