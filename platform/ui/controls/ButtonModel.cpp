/*
 * Implements ButtonModel: SetStyle maps the style's type bits to a kind, and the other methods
 * keep the check, pushed, focus and press-tracking flags and turn mouse or space-key presses into
 * clicks. Changes go through SetCheck and SetPushed, which ask the sink to repaint only when the
 * value really changes. Click changes the check of automatic kinds first, then sends BN_CLICKED
 * through the sink. Callers should call SetStyle before anything else, since the kind starts as
 * Push. PaintButton draws every kind except owner-drawn from the model's style, kind and state.
 */
#include "platform/ui/controls/ButtonModel.h"

#include <algorithm>
#include <string>

namespace platform::ui {

void ButtonModel::SetStyle(DWORD style)
{
    m_style = style;
    // BS_PUSHBUTTON is 0, so it falls to the default along with every type value not listed here.
    switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: m_kind = Kind::DefaultPush; break;
    case BS_CHECKBOX: m_kind = Kind::CheckBox; break;
    case BS_AUTOCHECKBOX: m_kind = Kind::AutoCheckBox; break;
    case BS_3STATE: m_kind = Kind::ThreeState; break;
    case BS_AUTO3STATE: m_kind = Kind::AutoThreeState; break;
    case BS_RADIOBUTTON: m_kind = Kind::Radio; break;
    case BS_AUTORADIOBUTTON: m_kind = Kind::AutoRadio; break;
    case BS_GROUPBOX: m_kind = Kind::GroupBox; break;
    case BS_OWNERDRAW: m_kind = Kind::OwnerDraw; break;
    default: m_kind = Kind::Push; break;
    }
}

bool ButtonModel::IsCheckable() const
{
    return m_kind == Kind::CheckBox || m_kind == Kind::AutoCheckBox || m_kind == Kind::ThreeState ||
           m_kind == Kind::AutoThreeState || IsRadio();
}

void ButtonModel::SetCheck(UINT check, ControlSink& sink)
{
    if (!IsCheckable())
        return;
    UINT limit = (m_kind == Kind::ThreeState || m_kind == Kind::AutoThreeState) ? BST_INDETERMINATE : BST_CHECKED;
    // Clamps out-of-range values. Example: 5 becomes BST_CHECKED on a check box and
    // BST_INDETERMINATE on a three-state box.
    check = std::min(check, limit);
    if (check != m_check) {
        m_check = check;
        sink.Invalidate(nullptr);
    }
}

// BM_GETSTATE: the check value ORed with the BST_PUSHED and BST_FOCUS bits.
UINT ButtonModel::State() const { return m_check | (m_pushed ? BST_PUSHED : 0U) | (m_focus ? BST_FOCUS : 0U); }

void ButtonModel::SetPushed(bool pushed, ControlSink& sink)
{
    if (pushed != m_pushed) {
        m_pushed = pushed;
        sink.Invalidate(nullptr);
    }
}

void ButtonModel::SetFocus(bool focus, ControlSink& sink)
{
    if (focus != m_focus) {
        m_focus = focus;
        // Losing focus drops any press in progress, so a release that comes later does not click.
        if (!focus)
            Cancel(sink);
        sink.Invalidate(nullptr);
    }
}

void ButtonModel::ButtonDown(const RECT&, POINT, ControlSink& sink)
{
    if (m_kind == Kind::GroupBox)
        return;
    m_tracking = true;
    // Capture lets the release be seen even when the pointer leaves the button.
    sink.Capture(true);
    SetPushed(true, sink);
}

void ButtonModel::MouseMove(const RECT& client, POINT pt, ControlSink& sink)
{
    // While tracking, the pushed look follows the pointer in and out of the client rectangle.
    if (m_tracking)
        SetPushed(PtInRect(&client, pt) != 0, sink);
}

bool ButtonModel::ButtonUp(const RECT& client, POINT pt, ControlSink& sink)
{
    if (!m_tracking)
        return false;
    m_tracking = false;
    // Only a release inside the client rectangle clicks. A release outside just clears the pushed
    // state.
    bool inside = PtInRect(&client, pt);
    SetPushed(false, sink);
    sink.Capture(false);
    if (inside)
        Click(sink);
    return inside;
}

void ButtonModel::KeyDown(UINT vk, ControlSink& sink)
{
    // 0x20 is VK_SPACE. The press shows as pushed, and the click waits for the key's release.
    if (vk == 0x20 && m_kind != Kind::GroupBox) {  // space
        m_keyDown = true;
        SetPushed(true, sink);
    }
}

bool ButtonModel::KeyUp(UINT vk, ControlSink& sink)
{
    // A key-up with no matching space key-down is ignored.
    if (vk != 0x20 || !m_keyDown)
        return false;
    m_keyDown = false;
    SetPushed(false, sink);
    Click(sink);
    return true;
}

void ButtonModel::Cancel(ControlSink& sink)
{
    // Clears both press sources, so no later release or key-up clicks.
    m_tracking = m_keyDown = false;
    SetPushed(false, sink);
}

void ButtonModel::Click(ControlSink& sink)
{
    switch (m_kind) {
    // BST_CHECKED becomes BST_UNCHECKED, and any other value becomes BST_CHECKED.
    case Kind::AutoCheckBox: SetCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, sink); break;
    // Cycles unchecked(0), checked(1), indeterminate(2), then back to 0.
    case Kind::AutoThreeState: SetCheck((m_check + 1) % 3, sink); break;
    case Kind::AutoRadio: SetCheck(BST_CHECKED, sink); break;
    default: break;
    }
    // BN_CLICKED is sent for every kind, including those whose check does not change.
    Notice n;
    n.code = BN_CLICKED;
    sink.Notify(n);
}

void PaintButton(HDC dc, const ButtonModel& model, const RECT& client, const char* text, bool enabled)
{
    using Kind = ButtonModel::Kind;
    RECT r = client;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    UINT state = model.State();
    // BS_PUSHLIKE only takes effect on checkable kinds.
    bool pushLike = (model.Style() & BS_PUSHLIKE) && model.IsCheckable();
    Kind kind = model.GetKind();
    if (kind == Kind::GroupBox) {
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        // The frame starts half a text line down, so the etched line runs through the middle of
        // the label.
        RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, text, static_cast<int>(std::char_traits<char>::length(text)), &size);
        // The label box starts 8 px in and is 4 px wider than the text. Filling it with the face
        // colour hides the frame line behind the text.
        RECT label{r.left + 8, r.top, r.left + 12 + size.cx, r.top + tm.tmHeight};
        FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
        label.left += 2;
        DrawText(dc, text, -1, &label, DT_LEFT | DT_SINGLELINE | DT_TOP);
        return;
    }
    if (kind == Kind::Push || kind == Kind::DefaultPush || pushLike) {
        // A checked push-like button stays drawn down even when it is not pressed.
        bool down = (state & BST_PUSHED) || (pushLike && model.Check() == BST_CHECKED);
        if (kind == Kind::DefaultPush) {
            // A default push button gets a 1-pixel outer frame, and the face is drawn 1 pixel
            // inside it.
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&r, -1, -1);
        }
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0U));
        RECT label = r;
        if (down)
            OffsetRect(&label, 1, 1);
        DrawText(dc, text, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (state & BST_FOCUS) {
            InflateRect(&r, -3, -3);
            DrawFocusRect(dc, &r);
        }
        return;
    }
    // Check boxes and radios: a 13-pixel box before the text (after it with BS_LEFTTEXT).
    int box = 13;
    bool leftText = model.Style() & BS_LEFTTEXT;
    // Centres the box vertically. Example: a client 20 px high gives top = (20 - 13) / 2 = 3.
    int top = r.top + (r.bottom - r.top - box) / 2;
    RECT mark = leftText ? RECT{r.right - box, top, r.right, top + box} : RECT{r.left, top, r.left + box, top + box};
    UINT look = model.IsRadio() ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (model.Check() != BST_UNCHECKED)
        look |= DFCS_CHECKED;
    // The indeterminate state is shown with the pushed look.
    if ((state & BST_PUSHED) || model.Check() == BST_INDETERMINATE)
        look |= DFCS_PUSHED;
    if (!enabled)
        look |= DFCS_INACTIVE;
    DrawFrameControl(dc, &mark, DFC_BUTTON, look);
    RECT label = leftText ? RECT{r.left, r.top, mark.left - 4, r.bottom} : RECT{mark.right + 4, r.top, r.right, r.bottom};
    DrawText(dc, text, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (state & BST_FOCUS) {
        RECT focus = label;
        // DT_CALCRECT only measures the text and keeps its top at label.top, so the next lines
        // centre the measured height within the label.
        DrawText(dc, text, -1, &focus, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
        LONG height = focus.bottom - focus.top;
        focus.top = label.top + (label.bottom - label.top - height) / 2;
        focus.bottom = focus.top + height;
        InflateRect(&focus, 1, 1);
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace platform::ui
