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
    void OnDraw(CDC*) override {}

protected:
    // Joins the document before a derived OnCreate goes on, as a view made by its frame does.
    afx_msg int OnCreate(LPCREATESTRUCT cs);

    UINT m_nIDTemplate;

private:
    // The frame's context while the dialog manager makes the window (it cannot carry it).
    CCreateContext* m_pCreateContext = nullptr;

    DECLARE_MESSAGE_MAP()
};
