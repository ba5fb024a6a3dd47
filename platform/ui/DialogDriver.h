#pragma once
// What a test script does with a dialog that is showing: set and read its items as a user would
// see them, click them, and end it through its own OK or Cancel path (so data exchange runs).

#include <string>

#include "platform/ui/Dialogs.h"

namespace platform::ui {

class DialogDriver {
public:
    explicit DialogDriver(HWND dialog) : m_dialog(dialog) {}

    HWND Window() const { return m_dialog; }
    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    std::string Text(int id) const;
    void SetText(int id, const std::string& text) const { SetDlgItemText(m_dialog, id, text.c_str()); }
    // Replaces an edit's text and tells the dialog, as the user's typing would (EN_CHANGE).
    void Type(int id, const std::string& text) const;
    int Check(int id) const { return static_cast<int>(IsDlgButtonChecked(m_dialog, id)); }
    void SetCheck(int id, int state) const { CheckDlgButton(m_dialog, id, static_cast<UINT>(state)); }
    // Selects an entry of a combo or list box and tells the dialog, as a user's choice would.
    void Select(int id, int index) const;
    void Click(int id) const { ClickDialogItem(m_dialog, id); }
    void Ok() const { Click(IDOK); }
    void Cancel() const { Click(IDCANCEL); }
    bool IsOpen() const { return IsWindow(m_dialog) && IsWindowVisible(m_dialog); }

private:
    HWND m_dialog;
};

}  // namespace platform::ui
