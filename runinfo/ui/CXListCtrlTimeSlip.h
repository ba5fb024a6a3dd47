#pragma once
// The "Time Slip" panel of an analysis view: a small list with a collapsible caption strip that
// shows the time slip of the one run the view displays, row by row for the race length in use,
// and a red "ET prediction" row when the run has a prediction and the view shows it. Each row's
// item data is the run-performance editor's focus code of its field; a double click opens that
// editor for the run.

#include "controls/CXListCtrl.h"
#include "platform/Afx.h"
#include "platform/gdi/CFont.h"
#include "runinfo/CUtilityRun.h"

#include <memory>

class CInTimeView;
class CVelloranDoc;
class ViewSetProfile;

class CXListCtrlTimeSlip : public CXListCtrl, public CUtilityRun
{
    DECLARE_DYNAMIC(CXListCtrlTimeSlip)

public:
    // Focus codes of the run-performance editor, one per row.
    enum RowCode : DWORD
    {
        CODE_TIME_OF_DAY = 100,
        CODE_LANE = 101,
        CODE_DIAL_IN = 102,
        CODE_REACTION = 103,
        CODE_60FT = 104,
        CODE_330FT = 105,
        CODE_330FT_SPEED = 106,
        CODE_660FT_SLOT = 107,
        CODE_660FT_SLOT_SPEED = 108,
        CODE_1000FT = 109,
        CODE_1320FT = 110,
        CODE_1320FT_SPEED = 111,
        CODE_ET_PREDICTION = 112,
    };

    CXListCtrlTimeSlip(int viewIndex, ViewSetProfile* profiles, CVelloranDoc* document);
    ~CXListCtrlTimeSlip() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void FillTimeSlip();
    bool IsCollapsed() const;
    void SetupColumns(BOOL force);
    // Whether the last fill added the "ET prediction" row.
    bool HasEtRow() const { return m_bEtRow != 0; }
    CInTimeView* GetCaptionStrip() const { return m_pCaption.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    afx_msg void OnEndLabelEdit(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void AddRow(const char* label, const CString& value, DWORD code, COLORREF text = 0);
    void AddTime(const char* label, int time, DWORD code);
    void AddSplit(const char* label, int time, int previous, DWORD code);
    void AddSpeed(const char* label, float speed, DWORD code);

    std::unique_ptr<CInTimeView> m_pCaption;
    CFont m_font;
    int m_nValueWidth = 100;
    BYTE m_bEtRow = 0;
    int m_nView;
    ViewSetProfile* m_pProfile;  // not owned
    CVelloranDoc* m_pDoc;        // not owned
    int m_bColumnsMade = 0;
};
