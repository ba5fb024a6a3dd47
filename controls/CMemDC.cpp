#include "controls/CMemDC.h"

CMemDC::CMemDC(CDC* pDC, const CRect* pRect, BOOL bCopyFirst) : m_pDC(pDC)
{
    m_bMemDC = !pDC->IsPrinting();
    if (pRect)
        m_rect = *pRect;
    else
        pDC->GetClipBox(&m_rect);

    if (m_bMemDC) {
        CreateOffscreenBitmap();
    } else {
        m_bPrinting = pDC->m_bPrinting;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
    }

    if (bCopyFirst)
        StartWithScreenCopy();
    else
        StartWithBackgroundFill();
}

// The bitmap is sized in device units and the memory context takes the target's mapping, so
// logical coordinates mean the same in both contexts.
void CMemDC::CreateOffscreenBitmap()
{
    CreateCompatibleDC(m_pDC);
    m_pDC->LPtoDP(&m_rect);
    m_bitmap.CreateCompatibleBitmap(m_pDC, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(&m_bitmap);
    SetMapMode(m_pDC->GetMapMode());
    SetWindowExt(m_pDC->GetWindowExt());
    SetViewportExt(m_pDC->GetViewportExt());
    m_pDC->DPtoLP(&m_rect);
    SetWindowOrg(m_rect.left, m_rect.top);
}

void CMemDC::StartWithScreenCopy()
{
    SetBkMode(TRANSPARENT);
    BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_pDC, 0, 0, SRCCOPY);
}

void CMemDC::StartWithBackgroundFill()
{
    SetBkMode(OPAQUE);
    FillSolidRect(m_rect, m_pDC->GetBkColor());
}

CMemDC::~CMemDC()
{
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                      m_rect.top, SRCCOPY);
        if (m_oldBitmap)
            SelectObject(m_oldBitmap);
    } else {
        // The printer's handles are borrowed: clear them so the base class deletes nothing.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
    m_bitmap.DeleteObject();
}
