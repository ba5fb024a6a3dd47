/*
 * Builds dialog windows from either a binary template pointer or a template id looked up in the
 * resource table, and runs them modeless or modal. DoModal finds a top-level owner, keeps it
 * disabled through a DisabledOwner guard, forces the template to a hidden popup and runs the modal
 * loop until EndDialog ends it. WM_INITDIALOG goes through HandleInitDialog, which calls the
 * virtual OnInitDialog and then centres the dialog when nothing else placed it. OnOK and OnCancel
 * end the dialog through EndDialog, and PreTranslateMessage hands keys to the system's dialog
 * navigation.
 */
#include "platform/ui/CDialog.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DisabledOwner.h"
#include "platform/ui/Input.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ResourceTable.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

bool CDialog::TemplateOf(platform::ui::DialogTemplate& out) const
{
    // A binary template set by CreateIndirect or InitModalIndirect wins over m_nIDTemplate; only
    // without it is the id looked up.
    if (m_lpDialogTemplate)
        return platform::ui::DialogTemplate::FromBinary(m_lpDialogTemplate, SIZE_MAX / 2, out);
    const platform::ui::DialogResource* r = platform::ui::ResourceTable::FindDialog(static_cast<int>(m_nIDTemplate));
    // An id with no compiled dialog in the table makes every creation path fail.
    if (!r)
        return false;
    out = platform::ui::DialogTemplate::FromResource(*r);
    return true;
}

HWND CDialog::ParentHandle() const
{
    // An explicit parent wins; otherwise the application's main window, or no parent when there is
    // none.
    if (m_pParentWnd)
        return m_pParentWnd->GetSafeHwnd();
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}

BOOL CDialog::CreateModeless(CWnd* parent)
{
    // A null parent keeps whatever parent the constructor or an earlier call set.
    if (parent)
        m_pParentWnd = parent;
    platform::ui::DialogTemplate t;
    // A dialog that already has a window is never created twice.
    if (m_hWnd || !TemplateOf(t))
        return FALSE;
    platform::ui::EnsureDialogClass();
    return platform::ui::CreateDialogFromTemplate(t, ParentHandle(), nullptr, 0, this) != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    // Clearing the binary pointer makes TemplateOf use the new id even after an earlier
    // CreateIndirect.
    m_lpDialogTemplate = nullptr;
    return CreateModeless(parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent, void*)
{
    m_lpDialogTemplate = dialogTemplate;
    return CreateModeless(parent);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent)
{
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    // Only records the template; DoModal makes the window, so TRUE here means only that a pointer
    // was given.
    return dialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal()
{
    platform::ui::DialogTemplate t;
    if (m_hWnd || !TemplateOf(t))
        return -1;
    // The owner is a top-level window, disabled while the dialog runs.
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : platform::ui::DefaultModalOwner();
    // Climbs from a child control to its top-level ancestor, since only a top-level window can own
    // a popup.
    while (owner && (::GetWindowLongPtr(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    platform::ui::DisabledOwner waiting(owner);
    platform::ui::EnsureDialogClass();
    // Whatever the template says, the modal dialog becomes a hidden top-level popup.
    t.style &= ~WS_CHILD;
    t.style |= WS_POPUP;
    t.style &= ~WS_VISIBLE;  // shown once initialised
    int result = -1;
    try {
        if (platform::ui::CreateDialogFromTemplate(t, owner, nullptr, 0, this)) {
            platform::ui::ShowDialog(m_hWnd);
            result = RunModalLoop(MLF_SHOWONIDLE);
        }
    } catch (CException* e) {
        e->Delete();  // an exception that left the loop ends the dialog with -1
        result = -1;
    }
    waiting.GiveBack(m_hWnd);
    DestroyWindow();
    return result;
}

void CDialog::EndDialog(int result)
{
    // Ends a running modal loop; for a modeless dialog only the hiding below has an effect.
    EndModalLoop(result);
    if (m_hWnd && !(GetStyle() & WS_CHILD))
        ShowWindow(SW_HIDE);  // a modeless dialog ends hidden; its owner destroys it
}

// A dialog the template does not place (at 0, 0) and that did not place itself while
// initialising opens centred on its owner, as the class library places it.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    CRect before;
    GetWindowRect(&before);
    BOOL result = OnInitDialog();
    // If OnInitDialog destroyed the window, or the dialog is a child, no placement is done.
    if (!m_hWnd || (GetStyle() & WS_CHILD))
        return result;
    CRect after;
    GetWindowRect(&after);
    platform::ui::DialogTemplate t;
    if (EqualRect(&after, &before) && TemplateOf(t) && t.x == 0 && t.y == 0 && !(t.style & DS_CENTER))
        CenterWindow();
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;  // focus to the first tab stop
}

void CDialog::OnOK()
{
    // When data exchange fails, the dialog stays open so the user can correct the field.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // Lets the system handle Tab, arrow, Enter and Esc keys as dialog navigation; nonzero means
    // the message was used.
    return ::IsDialogMessage(m_hWnd, msg);
}

// FALSE walks forward through the tab order and TRUE walks backward, starting from the control
// that has focus.
void CDialog::NextDlgCtrl() const { ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)); }
void CDialog::PrevDlgCtrl() const { ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)); }
void CDialog::GotoDlgCtrl(CWnd* control)
{
    // A null control leaves focus unchanged.
    if (control)
        ::SetFocus(control->m_hWnd);
}
