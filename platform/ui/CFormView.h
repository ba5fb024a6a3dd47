#pragma once
// A view whose window is a child dialog made from a template: its controls, the dialog manager's
// navigation, and data exchange at the first update. No scrolling: forms lay themselves out on
// WM_SIZE.

#include "platform/ui/CView.h"

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnInitialUpdate() override;
    // Left, the form notes which of its controls has the focus, to give it back when activated.
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    void OnDraw(CDC*) override {}

protected:
    // Joins the document before a derived OnCreate goes on, as a view made by its frame does.
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    // The focus goes on to the control that had it last, else to the first tab stop.
    afx_msg void OnSetFocus(CWnd* old);

    UINT m_nIDTemplate;

private:
    // The frame's context while the dialog manager makes the window (it cannot carry it).
    CCreateContext* m_pCreateContext = nullptr;
    HWND m_hWndFocus = nullptr;  // the control that had the focus when the form was last left

    DECLARE_MESSAGE_MAP()
};
