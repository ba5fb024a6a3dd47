// CWnd's modal loop: the loop every dialog runs, told to the modal observer (the test script).

#include "platform/ui/CWnd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

int CWnd::RunModalLoop(DWORD flags)
{
    HWND self = m_hWnd;
    if (!self)
        return -1;
    m_modalEnded = false;
    m_nModalResult = -1;
    if ((flags & MLF_SHOWONIDLE) && !IsWindowVisible())
        ShowWindow(SW_SHOWNORMAL);
    platform::ui::ShownModal shown;
    shown.kind = platform::ui::ModalKind::Dialog;
    shown.id = platform::ui::DialogTemplateId(self);
    CString caption;
    GetWindowText(caption);
    shown.caption = caption.GetString();
    // Nothing answered: the dialog is cancelled as if by its Cancel button, so DDX stays untouched.
    auto end = [this, self](int result) {
        if (::IsWindow(self))
            ::SendMessage(self, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(result), BN_CLICKED), 0);
        if (::IsWindow(self) && !m_modalEnded)
            EndModalLoop(result);
    };
    platform::ui::RunModalLoop(self, m_modalEnded, shown, end, IDCANCEL);
    shown.result = m_nModalResult;
    if (platform::ui::ModalObserver* observer = platform::ui::CurrentModalObserver())
        observer->ModalEnded(shown);
    return m_nModalResult;
}

void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    m_modalEnded = true;
}
