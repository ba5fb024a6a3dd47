#include "platform/ui/CFormView.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ResourceTable.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
ON_WM_CREATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CFormView::CreateEx(DWORD, LPCSTR, LPCSTR, DWORD style, int x, int y, int width, int height, HWND parent,
                         HMENU idOrMenu, LPVOID param)
{
    const platform::ui::DialogResource* resource = platform::ui::ResourceTable::FindDialog(static_cast<int>(m_nIDTemplate));
    if (!resource || m_hWnd)
        return FALSE;
    platform::ui::DialogTemplate form = platform::ui::DialogTemplate::FromResource(*resource);
    // A form is a child dialog: no caption or frame of its own, navigation shared with its frame.
    form.style = (form.style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME)) | WS_CHILD |
                 DS_CONTROL | (style & (WS_VISIBLE | WS_BORDER));
    form.exStyle |= WS_EX_CONTROLPARENT;
    platform::ui::EnsureDialogClass();
    m_pCreateContext = static_cast<CCreateContext*>(param);
    platform::ui::DeletionWatch watch(this);
    HWND hwnd = platform::ui::CreateDialogFromTemplate(form, parent, nullptr, 0, this);
    // A window that was made and failed (its WM_CREATE or WM_INITDIALOG) has taken the view along.
    if (watch.Deleted())
        return FALSE;
    m_pCreateContext = nullptr;
    if (!hwnd || hwnd != m_hWnd)
        return FALSE;
    SetDlgCtrlID(static_cast<int>(reinterpret_cast<uintptr_t>(idOrMenu)));
    if (width > 0 && height > 0)
        MoveWindow(x, y, width, height, FALSE);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOWNA);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT cs)
{
    if (!cs->lpCreateParams)
        cs->lpCreateParams = m_pCreateContext;
    return CView::OnCreate(cs);
}

BOOL CFormView::PreTranslateMessage(MSG* msg)
{
    if (CView::PreTranslateMessage(msg))
        return TRUE;
    // The dialog navigation below takes every key of the form: the frames around it translate
    // their accelerators first, innermost first.
    for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame())
        if (frame->PreTranslateMessage(msg))
            return TRUE;
    // Tab, arrows and mnemonics move between the form's controls; Enter and Escape stay with them.
    return ::IsDialogMessage(m_hWnd, msg);
}

void CFormView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    HWND focus = ::GetFocus();
    const bool focusInside = focus && ::IsChild(m_hWnd, focus);
    if (!activate && focusInside)
        m_hWndFocus = focus;
    if (!(activate && focusInside))  // a control of the form keeps the focus it has
        CView::OnActivateView(activate, activateView, deactiveView);
}

void CFormView::OnSetFocus(CWnd* old)
{
    CView::OnSetFocus(old);
    HWND control = m_hWndFocus;
    if (!control || !::IsChild(m_hWnd, control) || !::IsWindowVisible(control) || !::IsWindowEnabled(control))
        control = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    if (control && control != m_hWnd)
        ::SetFocus(control);
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}
