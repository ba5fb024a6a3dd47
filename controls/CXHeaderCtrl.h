#pragma once
// The header bar of CXListCtrl: paints every item itself, double-buffered, with flat dividers, an
// image on the left, a bitmap on the right and blue centred texts. Its header images double as
// the list's column check boxes (0 none, 1 unchecked, 2 checked).

#include "platform/Afx.h"

class CXHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNCREATE(CXHeaderCtrl)
public:
    CXHeaderCtrl();
    ~CXHeaderCtrl() override;

    // Owner-drawn items get nothing drawn: they show the background only.
    void DrawItem(LPDRAWITEMSTRUCT) override {}
    virtual void DrawHeaderItem(CDC* dc, CRect rect, LPHDITEM item, int order);

    int DrawImage(CDC* dc, CRect rect, LPHDITEM item, BOOL right);
    int DrawBitmap(CDC* dc, CRect rect, LPHDITEM item, CBitmap* bitmap, BITMAP* info, BOOL right);
    void DrawText(CDC* dc, CRect rect, LPHDITEM item);
    void DoPaint(CDC* dc);

    BOOL SetVerticalText(BOOL vertical);
    // 1 spacing, 2 arrow size (low word width, high word height), 3 static border, 4 the fourth
    // option; FALSE for any other code.
    BOOL SetStyleValue(int code, int value);
    int GetSpacing() const { return m_iSpacing; }

protected:
    void LoadColors();

    afx_msg LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_bDoubleBuffer = TRUE;
    BOOL m_bVerticalText = FALSE;
    int m_iSpacing = 6;
    int m_cxImage = 0;
    int m_cyImage = 0;
    int m_cxArrow = 8;  // kept for SetStyleValue; the drawing does not read them
    int m_cyArrow = 8;
    BOOL m_bStaticBorder = FALSE;
    int m_nFourthOption = 0;
    COLORREF m_crHighlight = 0;
    COLORREF m_crShadow = 0;
    COLORREF m_crFace = 0;
    COLORREF m_crText = 0;
};
