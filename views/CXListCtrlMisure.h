#pragma once
// The measures list at the left of an analysis view: for every channel stored in the view's
// profile, one row per shown run whose file has it, with toggles for the channel's own axes and
// mixed group (by the view's placement), the name as a button that shows or hides the channel,
// the run's colour, the value at the cursor coloured by the alarm limits, the unit and a "..."
// button for the channel settings. With the colour channel on, a legend of its bands comes
// first. Every cell is drawn here; the cells of a channel that do not depend on the run span all
// of its rows.
//
// Changes that touch the graphs go through the view (SetMeasure*, StepMeasureGroup,
// RefreshCurrentGraph), which writes the profile, rebuilds this list and redraws the graphs.

#include "platform/Afx.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/controls/CListCtrl.h"

#include <memory>
#include <vector>

class CDRKMisura;
class CDRKRun;
class CInTimeView;
class CStoredMeas;
class CView_Time;
class CVelloranDoc;
class ViewSetProfile;

class CXListCtrlMisure : public CListCtrl
{
    DECLARE_DYNAMIC(CXListCtrlMisure)

public:
    static constexpr int COLUMN_COUNT = 9;

    struct RIGA_BANDA
    {
        BYTE bSet = 1;
        CString strLabel;
        CString strUnused;
        COLORREF crColour = 0;
        RECT rcColour{};
        BYTE bUsed = 1;
        RECT rcUsed{};
        int nBand = -1;
    };
    struct RIGA_TITOLO
    {
        COLORREF crColour = 0x960000;
        CString strText;
    };
    struct RIGA_MISURA
    {
        int nRun = -1;
        CDRKRun* pRun = nullptr;
        int nChannel = -1;
        CDRKMisura* pChannel = nullptr;
        CStoredMeas* pMeas = nullptr;
        CString strToolTip;
        int nOvlpdState = -1;   // 0 off, 1 on, 2 unavailable
        int nMixedState = -1;
        CString strName;
        int nShown = -1;
        COLORREF crColour = 255;
        CString strValue;
        float fValue = 0.0f;
        BYTE bBar = 0;
        CString strUnit;
    };
    // The record in each item's data; owned by the list, freed when the item is reused or deleted.
    struct RIGA
    {
        enum Type
        {
            BAND = 0,
            TITLE = 1,
            MEASURE = 2
        };
        BYTE bSubRow = 0;
        int nSpan = 1;
        BYTE bCovered = 0;
        std::vector<RIGA*> lstFollowing;  // later rows of the same channel, not owned
        int nType = TITLE;
        std::unique_ptr<RIGA_BANDA> pBand;
        std::unique_ptr<RIGA_TITOLO> pTitle;
        std::unique_ptr<RIGA_MISURA> pMeasure;
    };

    CXListCtrlMisure(int view, ViewSetProfile* profile, CVelloranDoc* doc, CView_Time* owner);
    ~CXListCtrlMisure() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

    void FillList();
    void UpdateValues();
    int GetTotalWidth();
    BOOL GetCellRect(int row, int column, int area, RECT* rect) const;
    const RIGA* GetRow(int row) const;
    CInTimeView* GetCaptionStrip() const { return m_pCaption.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSysColorChange();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnNcPaint();
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    // Both scroll bars: the whole list is redrawn so that spanned cells start from the first
    // visible row of each channel.
    afx_msg LRESULT OnScroll(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnCustomDraw(NMHDR* notify, LRESULT* result);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    RIGA* Record(int row) const;
    // The next row of a fill: the item at index is reused (its record freed) or a new one added.
    RIGA* TakeRow(int& index);
    void FreeRecord(int row);
    void DeleteRowsFrom(int index);
    void AddColourLegend(int& index);
    void AddTitle(int& index, const CString& text, COLORREF colour);
    void AddMeasureRows(int& index, CStoredMeas* meas);
    void SetColumnWidths();
    void ReadSystemColours();

    void DrawBandRow(CDC* dc, int row, RIGA_BANDA& band);
    void DrawTitleRow(CDC* dc, int row, const RIGA_TITOLO& title);
    void DrawCell(CDC* dc, int row, int column, RIGA& riga);
    void DrawCentredText(CDC* dc, const CString& text, CRect rect, UINT extra = 0);
    // The row under a client point, -1 when none; column too.
    int HitCell(CPoint point, int& column) const;
    void ClickBand(RIGA_BANDA& band, CPoint point);
    void ClickMeasure(RIGA_MISURA& measure, int column);
    static void ReadValue(RIGA_MISURA& measure);

    int m_nTotalWidth = 0;
    BYTE m_bColumnsCreated = 0;
    std::unique_ptr<CInTimeView> m_pCaption;
    CVelloranDoc* m_pDoc;          // not owned
    CView_Time* m_pView;           // not owned
    CStoredMeas* m_pColourMeas = nullptr;
    CDRKMisura* m_pColourChannel = nullptr;
    CFont m_font;
    int m_nView;
    ViewSetProfile* m_pProfile;    // not owned
    COLORREF m_crFace = 0;
    COLORREF m_crGrayText = 0;
    COLORREF m_crWindow = 0;
    std::unique_ptr<CPen> m_pPenGray;
    // Pens and brushes of a bar display of the value cell, which the list never switches on.
    std::unique_ptr<CPen> m_pPenLow, m_pPenOk, m_pPenHigh;
    std::unique_ptr<CBrush> m_pBrushLow, m_pBrushOk, m_pBrushHigh;
};
