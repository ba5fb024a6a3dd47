#pragma once
// A static text that paints itself: its own colours (solid or a horizontal gradient), font, frames,
// transparency, embossed 3-D text, flashing, rotation and a click action (a web or mail link, or a
// WM_NOTIFY to the parent). Every setter answers the label, so calls chain, and repaints at once.

#include "platform/ui/controls/CStatic.h"

class CLabel : public CStatic
{
    DECLARE_DYNAMIC(CLabel)
public:
    enum LinkStyle { LinkNone = 0, HyperLink = 1, MailLink = 2 };
    enum FlashType { None = 0, Text = 1, Background = 2 };
    enum Type3D { Raised = 1, Sunken = 0 };
    enum BackFillMode { Normal = 0, Gradient = 1 };
    static constexpr UINT NM_LINKCLICK = 0x8200;  // the WM_NOTIFY code of a click

    CLabel();
    ~CLabel() override = default;

    virtual CLabel& SetBkColor(COLORREF color, COLORREF gradient = 0, BackFillMode mode = Normal);
    virtual CLabel& SetTextColor(COLORREF color);
    virtual CLabel& SetText(const CString& text);
    virtual CLabel& SetFontBold(BOOL bold);
    // Face names longer than the font description's 31 bytes are cut there.
    virtual CLabel& SetFontName(const CString& face, BYTE charSet = 1 /* DEFAULT_CHARSET */);
    virtual CLabel& SetFontUnderline(BOOL underline);
    virtual CLabel& SetFontItalic(BOOL italic);
    virtual CLabel& SetFontSize(int points);
    virtual CLabel& SetSunken(BOOL sunken);
    virtual CLabel& SetBorder(BOOL border);
    virtual CLabel& SetTransparent(BOOL transparent);
    virtual CLabel& FlashText(BOOL flash);
    virtual CLabel& FlashBackground(BOOL flash);
    // A hyperlink opens the link target (else the text) when it is a web address.
    virtual CLabel& SetLink(BOOL link, BOOL notifyParent);
    virtual CLabel& SetLinkCursor(HCURSOR cursor);
    virtual CLabel& SetText3D(BOOL enable, Type3D type = Raised);
    virtual CLabel& SetRotationAngle(UINT degrees, BOOL rotation);
    virtual CLabel& SetText3DHiliteColor(COLORREF color);
    virtual CLabel& SetFont(LOGFONT logFont);
    virtual CLabel& SetMailLink(BOOL enable, BOOL notifyParent);
    virtual CLabel& SetLinkTarget(const CString& target);

    const LOGFONT& GetLogFont() const { return m_lf; }

    // The DrawText format of a static style for a text (rotated labels use none).
    static UINT TextFormat(DWORD style, const CString& text);
    // The horizontal gradient: at most `bands` solid bands from left to right, in 8.8 fixed point.
    static void DrawGradientFill(CDC* dc, const CRect& rect, COLORREF left, COLORREF right, int bands);
    // What a hyperlink click opens for target: an http(s) address as it is, "www..." as http, else
    // nothing (empty).
    static CString WebAddress(const CString& target);

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override { return CStatic::PreCreateWindow(cs); }

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnSysColorChange();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);

    void RedrawWithParent();
    void RecreateFont();
    // Paints background and text on dc (the memory bitmap, or the window when transparent).
    void PaintLabel(CDC& dc, const CRect& client, const CString& text);
    CLabel& Changed();
    void StopFlashTimer();
    // Starts timer 1 in the hidden phase.
    void StartFlashing(int kind);

    COLORREF m_crText;
    COLORREF m_crHiColor = RGB(255, 255, 255);
    CBrush m_brFace;          // COLOR_BTNFACE, made again when system colours change
    CBrush m_brBack;          // the solid background, or no handle
    LOGFONT m_lf{};
    CFont m_font;
    BOOL m_bState = FALSE;    // flashing: FALSE is the hidden phase
    BOOL m_bTimer = FALSE;
    int m_nLinkType = LinkNone;
    BOOL m_bTransparent = FALSE;
    BOOL m_bFont3d = FALSE;
    BOOL m_bNotifyParent = FALSE;
    BOOL m_bRotation = FALSE;
    int m_nFlashType = None;
    HCURSOR m_hCursor = nullptr;
    int m_n3DType = Sunken;
    int m_nBkMode = Normal;
    COLORREF m_crGradient = 0;
    COLORREF m_crBkColor = 0;
    CString m_sLink;

    DECLARE_MESSAGE_MAP()
};
