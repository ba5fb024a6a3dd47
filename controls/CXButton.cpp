#include "controls/CXButton.h"

#include "app/ProgramGlobals.h"

IMPLEMENT_DYNAMIC(CXButton, CButton)

BEGIN_MESSAGE_MAP(CXButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 200, kNextRepeatMs = 100;

}  // namespace

void CXButton::OnLButtonDown(UINT flags, CPoint point)
{
    SetTimer(kRepeatTimer, kFirstRepeatMs);
    m_nRepeatCount = 0;
    m_bPressed = TRUE;
    SetCapture();
    CButton::OnLButtonDown(flags, point);  // draws the button pushed
}

// A second press in quick succession is a press like the first.
void CXButton::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CXButton::OnLButtonUp(UINT, CPoint)
{
    KillTimer(kRepeatTimer);
    ::ReleaseCapture();  // the button draws itself released
    if (m_bPressed) {
        m_bPressed = FALSE;
        // Released wherever the pointer is, a press that never repeated is one click.
        if (m_nRepeatCount == 0)
            NotifyClick();
    }
    // No default release: the control itself never clicks.
}

void CXButton::OnTimer(UINT_PTR id)
{
    // Held with the pointer off the button: wait, the timer keeps running.
    if (!(GetState() & BST_PUSHED))
        return;
    if (id == kRepeatTimer) {
        KillTimer(kRepeatTimer);
        NotifyClick();
        ++m_nRepeatCount;
        SetTimer(kRepeatTimer, kNextRepeatMs);
    }
    CButton::OnTimer(id);
}

void CXButton::NotifyClick()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    HWND self = m_hWnd;
    int id = GetDlgCtrlID();
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(self));
    if (::IsWindow(self))
        parent->SendMessage(WM_XBUTTON_CLICCATO, static_cast<WPARAM>(id), 0);
}
