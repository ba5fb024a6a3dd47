#pragma once
// The bar on one edge of a frame that holds docked control bars in rows. Bars of a row keep their
// requested x and never overlap (a later one moves right). m_arrBars lists the docked bars in
// row order, with NULL before the first row and after each row.

#include "platform/core/Collections.h"
#include "platform/ui/CControlBar.h"

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    BOOL Create(CWnd* parent, DWORD style, UINT id);
    // Docks bar in the row holding rect->top (screen), at x = rect->left; without rect, a new row.
    void DockControlBar(CControlBar* bar, LPCRECT rect = nullptr);
    void RemoveControlBar(CControlBar* bar);
    // Places the docked bars again (after one was shown, hidden or resized).
    void RecalcRows();
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    int GetDockedCount() const;

    CPtrArray m_arrBars;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    bool Horizontal() const { return (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
    void DrawBar(CDC&) override {}
    // Dock bars are made by EnableDocking and die with their frame.
    void PostNcDestroy() override
    {
        CControlBar::PostNcDestroy();
        delete this;
    }

    DECLARE_MESSAGE_MAP()

private:
    struct Placement {
        CControlBar* bar;
        int offset;  // requested position along the row
    };
    std::vector<Placement> m_offsets;
    int& OffsetOf(CControlBar* bar);
    // The thickest visible child window that is not a docked bar, across the bar's length.
    int ThickestOtherChild(bool horizontal) const;
};
