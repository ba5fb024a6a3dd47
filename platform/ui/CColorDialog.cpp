/*
 * Shows the colour dialog through the shared common-dialog loop. Three edits hold the red, green
 * and blue of the colour; they are filled from rgbResult when the dialog opens and parsed back
 * into rgbResult on OK. RunColorDialog wraps this as a one-call picker.
 */
#include "platform/ui/CColorDialog.h"

#include <cstdlib>
#include <string>

#include "platform/ui/CommonDialogLoop.h"
#include "platform/ui/Input.h"

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

namespace {
constexpr int IDD_LAYER_COLOR = 0x7102, IDC_LAYER_RED = 0x7114, IDC_LAYER_GREEN = 0x7115, IDC_LAYER_BLUE = 0x7116;
constexpr UINT AFX_IDP_PARSE_BYTE = 0xF116;

// Accepts decimal text in 0..255 with nothing after the number; "12x", "" and "256" all fail.
bool ParseComponent(const std::string& text, int& value)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end || v < 0 || v > 255)
        return false;
    value = static_cast<int>(v);
    return true;
}
}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    m_pParentWnd = parent;
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = m_custom;
    // The constructor always adds CC_RGBINIT, so the dialog starts from initial.
    m_cc.Flags = flags | CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    platform::ui::CommonDialogRun run;
    run.kind = platform::ui::ModalKind::ColorDialog;
    run.templateId = IDD_LAYER_COLOR;
    run.init = [this](HWND dialog) {
        COLORREF c = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0;
        ::SetDlgItemInt(dialog, IDC_LAYER_RED, GetRValue(c), FALSE);
        ::SetDlgItemInt(dialog, IDC_LAYER_GREEN, GetGValue(c), FALSE);
        ::SetDlgItemInt(dialog, IDC_LAYER_BLUE, GetBValue(c), FALSE);
    };
    run.accept = [this](HWND dialog, const platform::ui::ShownModal* shown) {
        // When the loop supplies a chosen colour, it is taken as is and the edits are not read.
        if (shown) {
            m_cc.rgbResult = shown->chosenColor;
            return true;
        }
        int rgb[3];
        const int ids[3] = {IDC_LAYER_RED, IDC_LAYER_GREEN, IDC_LAYER_BLUE};
        for (int i = 0; i < 3; ++i)
            if (!ParseComponent(platform::ui::DialogItemText(dialog, ids[i]), rgb[i])) {
                ::MessageBox(dialog, platform::ui::LayerString(AFX_IDP_PARSE_BYTE).c_str(), nullptr, MB_OK | MB_ICONWARNING);
                ::SetFocus(::GetDlgItem(dialog, ids[i]));
                // On the first bad component, warns, focuses that edit and returns false so no
                // colour is taken.
                return false;
            }
        m_cc.rgbResult = RGB(rgb[0], rgb[1], rgb[2]);
        return true;
    };
    return platform::ui::RunCommonDialog(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr, run);
}

namespace platform::ui {

BOOL RunColorDialog(COLORREF initial, COLORREF* chosen)
{
    CColorDialog dialog(initial, CC_FULLOPEN | CC_RGBINIT);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    if (chosen)
        *chosen = dialog.GetColor();
    return TRUE;
}

}  // namespace platform::ui
