/*
 * Implements a self-drawn toolbar: a row of buttons, each with a command id, style bits, an image
 * index and optional text. Layout is recomputed on demand. A button's width comes from the button
 * size, its measured text and an optional drop-down arrow part, and item rectangles are summed
 * left to right from a border, so one width change moves every later button. The mouse handlers
 * track a hot button and a pressed one under capture. A release over the pressed button sends
 * WM_COMMAND to the dock site or owner, while drop-down parts send TBN_DROPDOWN at once. The
 * command-update route sets enabled and checked states through CToolCmdUI and SetState.
 */
#include "platform/ui/CToolBar.h"

#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/ui/ResourceTable.h"
#include "platform/ui/controls/ControlDefs.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {

constexpr int kSeparatorWidth = 8;
constexpr int kArrowWidth = 12;
constexpr int kTextPadding = 6;
constexpr int kBorder = 2;

HFONT BarFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

}  // namespace

// The state a toolbar button takes from the command route.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // m_pOther must be the toolbar and m_nIndex a button index, as OnUpdateCmdUI sets them;
        // enabling removes TBBS_DISABLED and disabling adds it.
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        bar->SetState(static_cast<int>(m_nIndex), on ? TBBS_DISABLED : 0, on ? 0 : TBBS_DISABLED);
    }
    void SetCheck(int check) override
    {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        // A check of zero clears TBBS_CHECKED; any other value, including 2, sets it.
        bar->SetState(static_cast<int>(m_nIndex), check ? 0 : TBBS_CHECKED, check ? TBBS_CHECKED : 0);
    }
};

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, TBSTYLE_FLAT, style, CRect(), id); }

// The control style and rectangle are ignored; only the bar style and id reach CreateBar.
BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, CRect, UINT id)
{
    return CreateBar(parent, style, id);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    m_buttons.clear();
    for (int i = 0; i < count; ++i) {
        Button b;
        // A null ids array gives count buttons with id 0. The image index is the button's position
        // with separators counted, so the button after a separator at index 2 gets image 3.
        b.id = ids ? ids[i] : 0;
        b.style = b.id == ID_SEPARATOR ? TBBS_SEPARATOR : TBBS_BUTTON;
        b.image = b.id == ID_SEPARATOR ? -1 : i;
        m_buttons.push_back(b);
    }
    // The old hot and pressed indexes could point past the new list, so both are reset.
    m_hot = m_pressed = -1;
    Invalidate();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id)
{
    const platform::ui::ToolbarResource* resource = platform::ui::ResourceTable::FindToolbar(static_cast<int>(id));
    if (!resource)
        return FALSE;
    std::vector<UINT> ids;
    for (int i = 0; i < resource->buttonCount; ++i)
        ids.push_back(resource->buttons[i].id);
    SetButtons(ids.data(), static_cast<int>(ids.size()));
    // Text and drop-down style are applied after SetButtons, because it rebuilds every button from
    // its id alone.
    for (int i = 0; i < resource->buttonCount; ++i) {
        const platform::ui::ToolbarButtonResource& b = resource->buttons[i];
        if (b.text)
            m_buttons[static_cast<size_t>(i)].text = b.text;
        if (b.dropDown)
            m_buttons[static_cast<size_t>(i)].style |= TBBS_DROPDOWN;
    }
    // The button size changes only when the resource gives a positive width and height.
    if (resource->buttonWidth > 0 && resource->buttonHeight > 0)
        m_buttonSize = CSize(resource->buttonWidth, resource->buttonHeight);
    // Button widths may have changed, so the docking frame redoes its layout.
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
    return TRUE;
}

BOOL CToolBar::SetButtonText(int index, LPCSTR text)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_buttons[static_cast<size_t>(index)].text = text ? text : "";
    Invalidate();
    return TRUE;
}

CString CToolBar::GetButtonText(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].text : CString();
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    m_buttonSize = button;
    m_imageSize = image;
    Invalidate();
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    m_buttons[static_cast<size_t>(index)].style = style;
    Invalidate();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    if (index < 0 || index >= GetCount()) {
        id = style = 0;
        image = -1;
        return;
    }
    const Button& b = m_buttons[static_cast<size_t>(index)];
    id = b.id;
    style = b.style;
    image = b.image;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    if (index < 0 || index >= GetCount())
        return;
    Button& b = m_buttons[static_cast<size_t>(index)];
    b.id = id;
    b.style = style;
    b.image = image;
    Invalidate();
}

int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<size_t>(i)].id == id && !(m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR))
            return i;
    return -1;
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

DWORD CToolBar::SetExtendedStyle(DWORD style)
{
    DWORD old = m_extendedStyle;
    m_extendedStyle = style;
    Invalidate();
    return old;
}

bool CToolBar::HasArrowPart(int index) const
{
    // The index must be in range, as nothing checks it here. Without the bar's extended style, a
    // drop-down button has no arrow part and drops down on any click.
    return (m_extendedStyle & TBSTYLE_EX_DRAWDDARROWS) &&
           (m_buttons[static_cast<size_t>(index)].style & TBBS_DROPDOWN);
}

// The index must be in range. For example, cx 23 with text 40 pixels wide gives max(23, 40 + 12) =
// 52, or 64 with an arrow part.
int CToolBar::ButtonWidth(int index) const
{
    const Button& b = m_buttons[static_cast<size_t>(index)];
    if (b.style & TBBS_HIDDEN)
        return 0;
    if (b.style & TBBS_SEPARATOR)
        return kSeparatorWidth;
    int width = m_buttonSize.cx;
    if (!b.text.IsEmpty()) {
        // Measured as drawn, with the bar's font on the screen's metrics: an '&' underlines the
        // letter after it and takes no room, as in a menu.
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, BarFont());
        RECT extent{0, 0, 0, 0};
        ::DrawText(dc, b.text, -1, &extent, DT_SINGLELINE | DT_CALCRECT);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        width = std::max(width, static_cast<int>(extent.right - extent.left) + 2 * kTextPadding);
    }
    return width + (HasArrowPart(index) ? kArrowWidth : 0);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT{0, 0, 0, 0};
    if (index < 0 || index >= GetCount())
        return;
    // Each call re-sums the widths of all earlier buttons, measuring their text again. The
    // rectangle is m_buttonSize.cy tall and starts one border below the top.
    int x = kBorder;
    for (int i = 0; i < index; ++i)
        x += ButtonWidth(i);
    *rect = RECT{x, kBorder, x + ButtonWidth(index), kBorder + m_buttonSize.cy};
}

CRect CToolBar::ArrowRect(int index) const
{
    CRect r;
    GetItemRect(index, &r);
    // The arrow part is the rightmost 12 pixels, matching the 12 that ButtonWidth added.
    r.left = r.right - kArrowWidth;
    return r;
}

int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        // The first rectangle holding the point wins, but separators are skipped even though they
        // have width.
        if (r.PtInRect(point) && !(m_buttons[static_cast<size_t>(i)].style & (TBBS_SEPARATOR | TBBS_HIDDEN)))
            return i;
    }
    return -1;
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    int index = HitTest(point);
    if (index < 0)
        return -1;
    UINT id = m_buttons[static_cast<size_t>(index)].id;
    if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = id;
        GetItemRect(index, &ti->rect);
        // The tooltip text is requested later through a callback, keyed by the command id in uId.
        ti->lpszText = LPSTR_TEXTCALLBACK;
    }
    return static_cast<INT_PTR>(id);
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    int width = 2 * kBorder;
    for (int i = 0; i < GetCount(); ++i)
        width += ButtonWidth(i);
    int height = m_buttonSize.cy + 2 * kBorder;
    // When stretched, the bar claims 32767 along its length and keeps its natural thickness
    // across.
    if (stretch)
        return horizontal ? CSize(32767, height) : CSize(width, 32767);
    return CSize(width, height);
}

void CToolBar::SetState(int index, UINT remove, UINT add)
{
    if (index < 0 || index >= GetCount())
        return;
    Button& b = m_buttons[static_cast<size_t>(index)];
    UINT style = (b.style & ~remove) | add;
    // An unchanged style means no repaint; otherwise only this button's rectangle is invalidated.
    if (style == b.style)
        return;
    b.style = style;
    CRect r;
    GetItemRect(index, &r);
    InvalidateRect(&r);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        if (b.style & TBBS_SEPARATOR)
            continue;
        state.m_nID = b.id;
        state.m_nIndex = static_cast<UINT>(i);
        // Commands without a handler are disabled only when the caller asks and the frame's
        // m_bAutoMenuEnable is also set.
        state.DoUpdate(target, disableIfNoHandler && target->m_bAutoMenuEnable);
    }
}

void CToolBar::OnLButtonDown(UINT, CPoint point)
{
    int index = HitTest(point);
    if (index < 0 || (m_buttons[static_cast<size_t>(index)].style & TBBS_DISABLED))
        return;
    const Button& b = m_buttons[static_cast<size_t>(index)];
    // A drop-down button without an arrow part, or its arrow part, drops down at once.
    if ((b.style & TBBS_DROPDOWN) && (!HasArrowPart(index) || ArrowRect(index).PtInRect(point))) {
        Notify(index);
        return;
    }
    // A normal press sinks the button and captures the mouse, so the release is seen even outside
    // the bar.
    m_pressed = index;
    SetState(index, 0, TBBS_PRESSED);
    ::SetCapture(m_hWnd);
}

void CToolBar::OnMouseMove(UINT, CPoint point)
{
    int index = HitTest(point);
    if (m_pressed >= 0) {
        CRect r;
        GetItemRect(m_pressed, &r);
        // While a button is pressed it looks sunk only with the pointer over it, and the hot
        // button is not updated.
        SetState(m_pressed, r.PtInRect(point) ? 0 : TBBS_PRESSED, r.PtInRect(point) ? TBBS_PRESSED : 0);
        return;
    }
    // Only the old and new hot rectangles are repainted.
    if (index != m_hot) {
        CRect r;
        if (m_hot >= 0) {
            GetItemRect(m_hot, &r);
            InvalidateRect(&r);
        }
        m_hot = index;
        if (m_hot >= 0) {
            GetItemRect(m_hot, &r);
            InvalidateRect(&r);
        }
    }
    // Leave tracking is requested once per entry; OnMouseLeave clears the flag so the next move
    // requests it again.
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_trackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
}

void CToolBar::OnMouseLeave()
{
    m_trackingLeave = false;
    if (m_hot >= 0) {
        CRect r;
        GetItemRect(m_hot, &r);
        InvalidateRect(&r);
    }
    m_hot = -1;
}

void CToolBar::OnLButtonUp(UINT, CPoint point)
{
    int index = m_pressed;
    if (index < 0)
        return;
    // m_pressed is cleared before ReleaseCapture, so a capture change during the release finds
    // nothing left to undo.
    m_pressed = -1;
    SetState(index, TBBS_PRESSED, 0);
    ::ReleaseCapture();
    CRect r;
    GetItemRect(index, &r);
    // A release outside the pressed button cancels the click without a command.
    if (!r.PtInRect(point))
        return;
    Button& b = m_buttons[static_cast<size_t>(index)];
    if (b.style & TBBS_CHECKBOX)
        SetState(index, b.style & TBBS_CHECKED, b.style & TBBS_CHECKED ? 0 : TBBS_CHECKED);
    // wParam carries the id with BN_CLICKED and lParam the bar's window; with no dock site and no
    // owner, nothing is sent.
    if (CWnd* owner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetOwner())
        ::SendMessage(owner->m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

void CToolBar::OnCaptureChanged(CWnd*)
{
    // Losing capture elsewhere cancels the press without sending a command.
    if (m_pressed >= 0)
        SetState(m_pressed, TBBS_PRESSED, 0);
    m_pressed = -1;
}

void CToolBar::Notify(int index)
{
    CWnd* owner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetOwner();
    if (!owner)
        return;
    NMTOOLBAR nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = TBN_DROPDOWN;
    nm.iItem = static_cast<int>(m_buttons[static_cast<size_t>(index)].id);
    nm.tbButton.idCommand = nm.iItem;
    GetItemRect(index, &nm.rcButton);
    // The button shows pressed while the owner handles the notification. It is raised again only
    // if the bar's window still exists afterwards, since the handler may have destroyed it.
    SetState(index, 0, TBBS_PRESSED);
    ::SendMessage(owner->m_hWnd, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    if (::IsWindow(m_hWnd))
        SetState(index, TBBS_PRESSED, 0);
}

void CToolBar::DrawBar(CDC& dc)
{
    CControlBar::DrawBar(dc);
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, BarFont());
    dc.SetBkMode(TRANSPARENT);
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[static_cast<size_t>(i)];
        CRect r;
        GetItemRect(i, &r);
        if (b.style & TBBS_HIDDEN)
            continue;
        if (b.style & TBBS_SEPARATOR) {
            // A 2-pixel etched line near the middle of the 8-pixel separator: x is left + 4 - 1.
            int x = r.left + r.Width() / 2 - 1;
            dc.Draw3dRect(x, r.top + 2, 2, r.Height() - 4, ::GetSysColor(COLOR_BTNSHADOW),
                          ::GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool disabled = b.style & TBBS_DISABLED;
        bool sunken = (b.style & (TBBS_PRESSED | TBBS_CHECKED)) != 0;
        // The raised hot look applies only to an enabled button that is neither pressed nor
        // checked.
        bool raised = !sunken && !disabled && i == m_hot;
        if (sunken)
            dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        else if (raised)
            dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
        CRect text = r;
        if (HasArrowPart(i)) {
            CRect arrow = ArrowRect(i);
            text.right = arrow.left;
            if (raised || sunken)
                dc.FillSolidRect(arrow.left, arrow.top + 2, 1, arrow.Height() - 4, ::GetSysColor(COLOR_BTNSHADOW));
            // A small downward triangle in the arrow part.
            int cx = arrow.left + arrow.Width() / 2, cy = arrow.top + arrow.Height() / 2 - 1;
            // Three rows of 5, 3 and 1 pixels, each starting one pixel further right and one
            // lower, make a centred triangle.
            for (int k = 0; k < 3; ++k)
                dc.FillSolidRect(cx - 2 + k, cy + k, 5 - 2 * k, 1,
                                 ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        }
        // Sunken text shifts one pixel right and down, in step with the sunken border.
        if (sunken)
            text.OffsetRect(1, 1);
        dc.SetTextColor(::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        dc.DrawText(b.text, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(dc.m_hDC, oldFont);
}
