/*
 * Keeps the list of value edits of a run-information dialog and runs their checks when an edit
 * loses the focus: OnCommand catches the edit's kill-focus notice, and OnFieldFocusLost pulls all
 * texts, checks the one field and pushes the texts back.
 */
#include "runinfo/ui/CRunInfoDialog.h"

#include "platform/ui/controls/CEdit.h"

CRunInfoDialog::CRunInfoDialog(UINT templateId, int focusCode, CWnd* parent)
    : CDialog(templateId, parent), m_nFocusCode(focusCode)
{
}

void CRunInfoDialog::AddField(int id, int limit, CString* text, TextCheck check)
{
    // The text pointer refers to a member of the same dialog, so the field lives exactly as long
    // as its string.
    m_fields.push_back({id, limit, text, std::move(check)});
}

void CRunInfoDialog::ApplyTextLimits()
{
    for (const Field& field : m_fields)
        if (CWnd* edit = GetDlgItem(field.id))
            edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(field.limit));
}

void CRunInfoDialog::HideControls(std::initializer_list<int> ids)
{
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_HIDE);
}

void CRunInfoDialog::SetLabel(int id, const char* text)
{
    if (CWnd* label = GetDlgItem(id))
        label->SetWindowText(text);
}

void CRunInfoDialog::PlaceFocus(int id)
{
    CWnd* control = GetDlgItem(id);
    if (!control)
        return;
    GotoDlgCtrl(control);
    // Only registered edits get select-all and caret scrolling; other controls, such as the sky
    // radio button, are only focused.
    for (const Field& field : m_fields)
        if (field.id == id) {
            control->SendMessage(EM_SETSEL, 0, -1);
            control->SendMessage(EM_SCROLLCARET);
        }
}

BOOL CRunInfoDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Fields without a check, such as the comments, fall through to the base handler.
    if (HIWORD(wParam) == EN_KILLFOCUS)
        for (const Field& field : m_fields)
            if (field.id == static_cast<int>(LOWORD(wParam)) && field.check) {
                OnFieldFocusLost(field);
                return TRUE;
            }
    return CDialog::OnCommand(wParam, lParam);
}

void CRunInfoDialog::OnFieldFocusLost(const Field& field)
{
    // The focus also leaves an edit while the dialog is being taken down; nothing to check then.
    if (!IsWindowVisible())
        return;
    const CString previous = *field.text;
    // UpdateData(TRUE) pulls every control, but only this field is rolled back on refusal;
    // UpdateData(FALSE) then shows its formatted or previous text.
    UpdateData(TRUE);
    if (field.check(*field.text))
        OnFieldAccepted(field.id);
    else
        *field.text = previous;
    UpdateData(FALSE);
}
