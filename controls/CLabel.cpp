/*
 * Implements a self-painting static control whose look comes from member state, mainly the LOGFONT
 * m_lf and its font, colours, brushes, flash and link settings. Setters change that state and
 * mostly end in Changed, which repaints the label and the parent area beneath it. Painting goes
 * OnPaint -> PaintLabel, through a memory bitmap unless the label is transparent. The flash timer
 * flips m_bState on each tick, and PaintLabel reads it to hide the text or the background.
 * PreSubclassWindow must run before the font setters, because they edit m_lf starting from the
 * dialog's font.
 */
#include "controls/CLabel.h"

#include <algorithm>
#include <cstring>

#include "platform/shell/ShellExecute.h"
#include "platform/ui/CPaintDC.h"

IMPLEMENT_DYNAMIC(CLabel, CStatic)

BEGIN_MESSAGE_MAP(CLabel, CStatic)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Timer id 1: each 500 ms tick flips one phase, so a full hide-and-show cycle takes a second.
constexpr UINT_PTR kFlashTimer = 1;
constexpr UINT kFlashMs = 500;
// Upper limit on gradient bands; narrower labels get one band per pixel.
constexpr int kGradientBands = 100;

bool StartsWithNoCase(const CString& text, const char* prefix)
{
    // A text shorter than the prefix never matches; otherwise its first characters are compared
    // ignoring case.
    return text.GetLength() >= static_cast<int>(std::strlen(prefix)) &&
           text.Left(static_cast<int>(std::strlen(prefix))).CompareNoCase(prefix) == 0;
}

}  // namespace

// Text starts in the window-text colour; m_brFace is the fill used whenever no background brush
// applies.
CLabel::CLabel() : m_crText(::GetSysColor(COLOR_WINDOWTEXT)) { m_brFace.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)); }

void CLabel::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // The label starts with the font its dialog gave the control.
    auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    ::GetObject(font, sizeof(LOGFONT), &m_lf);
    // Every font setter edits m_lf and then rebuilds m_font from it here.
    RecreateFont();
}

void CLabel::RecreateFont()
{
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
}

void CLabel::RedrawWithParent()
{
    // Setters may be called before the window exists; then nothing is repainted.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // A transparent label shows the parent's picture: the parent paints what lies under it.
    if (CWnd* parent = GetParent()) {
        CRect r;
        GetWindowRect(&r);
        parent->ScreenToClient(&r);
        // Erasing the parent's rectangle under the label repaints whatever a transparent label
        // lets through.
        parent->InvalidateRect(&r, TRUE);
        parent->UpdateWindow();
    }
}

CLabel& CLabel::Changed()
{
    RedrawWithParent();
    return *this;
}

// Colours and texts

CLabel& CLabel::SetBkColor(COLORREF color, COLORREF gradient, BackFillMode mode)
{
    m_crBkColor = color;
    m_crGradient = gradient;
    m_nBkMode = mode;
    m_brBack.DeleteObject();
    // Only Normal mode keeps a solid brush; in Gradient mode m_brBack has no handle, which
    // PaintLabel checks.
    if (mode == Normal)
        m_brBack.CreateSolidBrush(color);
    return Changed();
}

CLabel& CLabel::SetTextColor(COLORREF color)
{
    m_crText = color;
    return Changed();
}

CLabel& CLabel::SetText3DHiliteColor(COLORREF color)
{
    m_crHiColor = color;
    return Changed();
}

CLabel& CLabel::SetText(const CString& text)
{
    // The text lives in the window, so without a window there is nowhere to store it.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return *this;
    SetWindowText(text);
    return Changed();
}

// Font

CLabel& CLabel::SetFontBold(BOOL bold)
{
    m_lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    RecreateFont();
    return Changed();
}

CLabel& CLabel::SetFontName(const CString& face, BYTE charSet)
{
    m_lf.lfCharSet = charSet;
    // The field holds 31 bytes and the terminator; a cut never splits a character.
    size_t length = std::min<size_t>(static_cast<size_t>(face.GetLength()), LF_FACESIZE - 1);
    const char* text = face.GetString();
    if (length < static_cast<size_t>(face.GetLength()))
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(m_lf.lfFaceName, text, length);
    m_lf.lfFaceName[length] = '\0';
    RecreateFont();
    return Changed();
}

CLabel& CLabel::SetFontUnderline(BOOL underline)
{
    m_lf.lfUnderline = underline ? 1 : 0;
    RecreateFont();
    return Changed();
}

CLabel& CLabel::SetFontItalic(BOOL italic)
{
    m_lf.lfItalic = italic ? 1 : 0;
    RecreateFont();
    return Changed();
}

CLabel& CLabel::SetFontSize(int points)
{
    CFont sized;
    // CreatePointFont takes tenths of a point; only the height and width it gives are copied, so
    // face, weight and style stay.
    sized.CreatePointFont(points * 10, m_lf.lfFaceName);
    LOGFONT lf{};
    sized.GetLogFont(&lf);
    m_lf.lfHeight = lf.lfHeight;
    m_lf.lfWidth = lf.lfWidth;
    RecreateFont();
    return Changed();
}

CLabel& CLabel::SetRotationAngle(UINT degrees, BOOL rotation)
{
    // Escapement and orientation are in tenths of a degree: 90 becomes 900.
    m_lf.lfEscapement = m_lf.lfOrientation = static_cast<LONG>(degrees * 10);
    m_bRotation = rotation;
    RecreateFont();
    return Changed();
}

CLabel& CLabel::SetFont(LOGFONT logFont)
{
    m_lf = logFont;
    RecreateFont();
    return Changed();
}

// Frames and looks

CLabel& CLabel::SetSunken(BOOL sunken)
{
    if (m_hWnd) {
        // SWP_FRAMECHANGED makes the window recalculate its frame. These two setters do not call
        // Changed.
        if (sunken)
            ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
        else
            ModifyStyleEx(WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
    }
    return *this;
}

CLabel& CLabel::SetBorder(BOOL border)
{
    if (m_hWnd) {
        if (border)
            ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
        else
            ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    }
    return *this;
}

CLabel& CLabel::SetTransparent(BOOL transparent)
{
    m_bTransparent = transparent;
    // The flag decides which painting path OnPaint takes.
    if (m_hWnd)
        ModifyStyleEx(0, WS_EX_TRANSPARENT);
    return Changed();
}

CLabel& CLabel::SetText3D(BOOL enable, Type3D type)
{
    m_bFont3d = enable;
    m_n3DType = type;
    return Changed();
}

// Flashing: none of these repaints; the next tick or paint shows the change.

CLabel& CLabel::FlashText(BOOL flash)
{
    StopFlashTimer();
    if (flash)
        StartFlashing(Text);
    else
        m_nFlashType = None;
    return *this;
}

// Stopping leaves the kind as it was: a stopped background stays as the last tick left it.
CLabel& CLabel::FlashBackground(BOOL flash)
{
    StopFlashTimer();
    if (flash)
        StartFlashing(Background);
    return *this;
}

void CLabel::StopFlashTimer()
{
    if (m_bTimer && m_hWnd)
        KillTimer(kFlashTimer);
}

void CLabel::StartFlashing(int kind)
{
    // Starts in the hidden phase, so the first tick turns the text or background visible.
    m_bState = FALSE;
    m_bTimer = TRUE;
    if (m_hWnd)
        SetTimer(kFlashTimer, kFlashMs);
    m_nFlashType = kind;
}

void CLabel::OnTimer(UINT_PTR id)
{
    // PaintLabel reads this phase; each tick repaints the parent area too, in case the label is
    // transparent.
    m_bState = !m_bState;
    RedrawWithParent();
    CStatic::OnTimer(id);
}

// Links

CLabel& CLabel::SetLink(BOOL link, BOOL notifyParent)
{
    m_nLinkType = link ? HyperLink : LinkNone;
    m_bNotifyParent = notifyParent;
    if (m_hWnd)
        ModifyStyle(link ? 0 : SS_NOTIFY, link ? SS_NOTIFY : 0);
    return *this;
}

CLabel& CLabel::SetMailLink(BOOL enable, BOOL notifyParent)
{
    m_nLinkType = enable ? MailLink : LinkNone;
    m_bNotifyParent = notifyParent;
    if (m_hWnd)
        ModifyStyle(enable ? 0 : SS_NOTIFY, enable ? SS_NOTIFY : 0);
    return *this;
}

CLabel& CLabel::SetLinkCursor(HCURSOR cursor)
{
    m_hCursor = cursor;
    return *this;
}

CLabel& CLabel::SetLinkTarget(const CString& target)
{
    m_sLink = target;
    return *this;
}

CString CLabel::WebAddress(const CString& target)
{
    for (int i = 0; i < target.GetLength(); ++i)
        if (static_cast<unsigned char>(target[i]) <= ' ')
            return CString();  // no blanks or control characters in an address
    if (StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://"))
        return target.GetLength() > (StartsWithNoCase(target, "https://") ? 8 : 7) ? target : CString();
    if (StartsWithNoCase(target, "www.") && target.GetLength() > 4)
        return "http://" + target;
    return CString();
}

void CLabel::OnLButtonDown(UINT flags, CPoint point)
{
    // Notifying the parent replaces opening the link, and the base handler is not called then.
    if (m_bNotifyParent) {
        NMHDR nm{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), NM_LINKCLICK};
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
        return;
    }
    CString text;
    GetWindowText(text);
    // Only a web address or a mail address is opened: label text is never run as a program.
    if (m_nLinkType == HyperLink) {
        CString address = WebAddress(m_sLink.IsEmpty() ? text : m_sLink);
        if (!address.IsEmpty())
            ::ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
    } else if (m_nLinkType == MailLink) {
        ::ShellExecute(nullptr, nullptr, "mailto:" + text, nullptr, nullptr, SW_SHOWNORMAL);
    }
    CStatic::OnLButtonDown(flags, point);
}

BOOL CLabel::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // A set cursor is shown over the whole label, whatever the link type.
    if (m_hCursor) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CStatic::OnSetCursor(wnd, hitTest, message);
}

void CLabel::OnSysColorChange()
{
    m_brFace.DeleteObject();
    m_brFace.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    RedrawWithParent();
}

// Painting

UINT CLabel::TextFormat(DWORD style, const CString& text)
{
    UINT format;
    switch (style & SS_TYPEMASK) {
    // Example: SS_LEFT text containing a tab gives DT_WORDBREAK | DT_EXPANDTABS.
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_LEFT; break;
    default: format = DT_WORDBREAK; break;
    }
    if (text.Find('\t') >= 0)
        format |= DT_EXPANDTABS;
    if (style & SS_CENTERIMAGE)
        format = text.Find("\r\n") >= 0 ? DT_CENTER : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    return format;
}

void CLabel::DrawGradientFill(CDC* dc, const CRect& rect, COLORREF left, COLORREF right, int bands)
{
    int width = rect.Width();
    if (width <= 0)
        return;
    int count = std::min(bands, width);
    int divisor = count > 1 ? count : 1;
    // Channels are in 8.8 fixed point: black to red over 100 bands steps red by 255*256/100 = 652,
    // and band 99 gets 99*652/256 = 252.
    int red = GetRValue(left) * 256, green = GetGValue(left) * 256, blue = GetBValue(left) * 256;
    int redStep = (GetRValue(right) - GetRValue(left)) * 256 / divisor;
    int greenStep = (GetGValue(right) - GetGValue(left)) * 256 / divisor;
    int blueStep = (GetBValue(right) - GetBValue(left)) * 256 / divisor;
    // Width 250 with 100 bands gives 2-pixel bands, and the last band runs from 198 to the right
    // edge at 250.
    int bandWidth = width / divisor;
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    int start = rect.left;
    for (int i = 0; i < count; ++i) {
        int end = i == count - 1 ? rect.right : start + bandWidth;
        CBrush brush(RGB(red / 256, green / 256, blue / 256));
        CBrush* oldBrush = dc->SelectObject(&brush);
        // Without a pen a rectangle fills one pixel short each way: one more reaches the edges.
        dc->Rectangle(start, rect.top, end + 1, rect.bottom + 1);
        dc->SelectObject(oldBrush);
        red += redStep;
        green += greenStep;
        blue += blueStep;
        start = end;
    }
    dc->SelectObject(oldPen);
}

void CLabel::PaintLabel(CDC& dc, const CRect& client, const CString& text)
{
    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF oldColor = dc.SetTextColor(m_crText);
    // Each dc setting changed here is restored at the end, so the same dc can be painted again.
    CFont* oldFont = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;

    // A flashing background in its hidden phase shows the face colour.
    bool backgroundHidden = m_nFlashType == Background && !m_bState;
    if (!m_bTransparent) {
        // The gradient is skipped while a flashing background is in its hidden phase, falling back
        // to the face fill.
        if (m_nBkMode == Gradient && !backgroundHidden)
            DrawGradientFill(&dc, client, m_crBkColor, m_crGradient, kGradientBands);
        else
            dc.FillRect(&client, m_brBack.GetSafeHandle() && !backgroundHidden ? &m_brBack : &m_brFace);
    }
    // Flashing text hides in the colour painted behind it.
    if (m_nFlashType == Text && !m_bState)
        dc.SetTextColor(m_brBack.GetSafeHandle() ? m_crBkColor : ::GetSysColor(COLOR_BTNFACE));

    CRect r = client;
    // A rotated label draws on one line with its baseline at the client centre, with no format and
    // no 3-D copy.
    if (m_bRotation) {
        UINT oldAlign = dc.SetTextAlign(TA_BASELINE);
        CPoint oldOrigin = dc.SetViewportOrg(client.Width() / 2, client.Height() / 2);
        dc.TextOut(0, 0, text);
        dc.SetViewportOrg(oldOrigin);
        dc.SetTextAlign(oldAlign);
    } else {
        UINT format = TextFormat(GetStyle(), text);
        dc.DrawText(text, &r, format);
        if (m_bFont3d) {
            dc.SetTextColor(m_crHiColor);
            // The highlight copy is drawn over the text, one pixel up-left for Sunken and
            // down-right for Raised.
            int offset = m_n3DType == Sunken ? -1 : 1;
            r.OffsetRect(offset, offset);
            dc.DrawText(text, &r, format);
        }
    }

    dc.SetBkMode(oldMode);
    if (oldFont)
        dc.SelectObject(oldFont);
    dc.SetTextColor(oldColor);
}

void CLabel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    // A transparent label paints directly, so the parent's pixels show wherever nothing is drawn.
    if (m_bTransparent) {
        PaintLabel(dc, client, text);
        return;
    }
    // Otherwise the label is painted into a bitmap of the client size and copied in one blit.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    PaintLabel(memory, client, text);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(oldBitmap);
}

// PaintLabel covers the whole client area itself, so erasing first would only add a flash.
BOOL CLabel::OnEraseBkgnd(CDC*) { return TRUE; }
