#pragma once
// A button apart from its window: its kind (from the style), check state and the press state
// machine. BST_PUSHED follows the pointer while the press is captured; a release inside clicks
// (BN_CLICKED), and automatic kinds change their check first.

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class ButtonModel {
public:
    enum class Kind { Push, DefaultPush, CheckBox, AutoCheckBox, ThreeState, AutoThreeState, Radio, AutoRadio, GroupBox, OwnerDraw };

    void SetStyle(DWORD style);
    DWORD Style() const { return m_style; }
    Kind GetKind() const { return m_kind; }
    bool IsCheckable() const;
    bool IsRadio() const { return m_kind == Kind::Radio || m_kind == Kind::AutoRadio; }

    UINT Check() const { return m_check; }
    void SetCheck(UINT check, ControlSink& sink);
    // BM_GETSTATE: check bits, BST_PUSHED and BST_FOCUS.
    UINT State() const;
    void SetPushed(bool pushed, ControlSink& sink);
    void SetFocus(bool focus, ControlSink& sink);

    void ButtonDown(const RECT& client, POINT pt, ControlSink& sink);
    void MouseMove(const RECT& client, POINT pt, ControlSink& sink);
    // Returns true when the release clicked.
    bool ButtonUp(const RECT& client, POINT pt, ControlSink& sink);
    void KeyDown(UINT vk, ControlSink& sink);
    bool KeyUp(UINT vk, ControlSink& sink);
    void Cancel(ControlSink& sink);
    // BM_CLICK and a finished press: the automatic change of check, then BN_CLICKED.
    void Click(ControlSink& sink);

private:
    DWORD m_style = 0;
    Kind m_kind = Kind::Push;
    UINT m_check = BST_UNCHECKED;
    bool m_pushed = false;
    bool m_focus = false;
    bool m_tracking = false;
    bool m_keyDown = false;
};

// Paints a button of any kind but owner-drawn, with its text.
void PaintButton(HDC dc, const ButtonModel& model, const RECT& client, const char* text, bool enabled);

}  // namespace platform::ui
