#pragma once
// A drop-down popup of the list family: a list box with its own narrow scroll bar beside it. The
// selection follows the mouse, the bar keeps in step with the list, and keys and clicks are told
// to an owner window through registered messages (WM_XCOMBOLIST_*).

#include "platform/Afx.h"

class CXComboList : public CWnd {
public:
    // The owner hears the popup's messages; NULL sends nothing. The window is created apart, as a
    // popup; its creation makes the list and the bar.
    explicit CXComboList(CWnd* owner);
    ~CXComboList() override;

    // Gives the list the focus; the first call also lays the popup out and starts following the mouse.
    void Activate();
    void SendToOwner(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL PreTranslateMessage(MSG* msg) override;
    CScrollBar* GetScrollBarCtrl(int bar) const override;

    CListBox m_ListBox;  // filled by the owner

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

protected:
    CScrollBar m_wndSBVert;
    CWnd* m_pOwner;
    int m_nFocusLosses = 0;
    int m_bFirstActivation = 1;

private:
    int ScrollMax() const;
    int ScrollPage() const;
    void SetScrollPosition(int position);
    // The first item after `after` (wrapping round) whose text starts with the letter; -1 for none.
    int FindByLetter(int after, UINT letter) const;
};
