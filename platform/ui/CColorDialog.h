#pragma once
// The colour dialog: red, green and blue of the chosen colour, starting from the initial one.

#include "platform/ui/CDialog.h"

constexpr DWORD CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4, CC_ANYCOLOR = 0x100;

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
};

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }

    CHOOSECOLOR m_cc{};

private:
    COLORREF m_custom[16] = {};
};

namespace platform::ui {
// The colour picker in the form the program's colour seam takes: TRUE and *chosen on OK.
BOOL RunColorDialog(COLORREF initial, COLORREF* chosen);
}  // namespace platform::ui
