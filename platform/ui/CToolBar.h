#pragma once
// A flat toolbar of text buttons: push, check and drop-down buttons (with an arrow part when
// TBSTYLE_EX_DRAWDDARROWS), separators, hot tracking. A click sends WM_COMMAND with the button's
// id to the owner frame; a click on a drop-down part sends TBN_DROPDOWN with the button's
// rectangle. Button states come from the command route at idle time.

#include <vector>

#include "platform/ui/CControlBar.h"

constexpr UINT ID_SEPARATOR = 0;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                  UINT id = AFX_IDW_TOOLBAR);

    // Buttons, texts, drop-down styles and button size of a TOOLBAR resource; FALSE when missing.
    BOOL LoadToolBar(UINT id);
    // Buttons by command id (ID_SEPARATOR makes a separator); texts start empty.
    BOOL SetButtons(const UINT* ids, int count);
    BOOL SetButtonText(int index, LPCSTR text);
    CString GetButtonText(int index) const;
    void SetSizes(SIZE button, SIZE image);
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const { return m_extendedStyle; }
    // The button under a client point, or -1.
    int HitTest(CPoint point) const;
    // The button under the point is the tool: its command id, its rectangle, a callback text.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    BOOL IsCommandSource() const override { return TRUE; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnCaptureChanged(CWnd* wnd);
    void DrawBar(CDC& dc) override;

    DECLARE_MESSAGE_MAP()

private:
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;  // TBBS_ style and state bits
        int image = -1;
        CString text;
    };
    friend class CToolCmdUI;
    int ButtonWidth(int index) const;
    bool HasArrowPart(int index) const;
    CRect ArrowRect(int index) const;
    void SetState(int index, UINT remove, UINT add);
    void Notify(int index);

    std::vector<Button> m_buttons;
    CSize m_buttonSize{23, 22};
    CSize m_imageSize{16, 15};
    DWORD m_extendedStyle = 0;
    int m_hot = -1;
    int m_pressed = -1;
    bool m_trackingLeave = false;
};
