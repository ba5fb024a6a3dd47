#pragma once
// Double buffering for a paint pass: drawing goes into an off-screen bitmap of the area being
// painted and reaches the window in one block copy when the object goes out of scope, so a
// repaint never shows a half-drawn state. On a printer nothing is buffered: the object borrows
// the printer's handles and draws straight onto the page.

#include "platform/gdi/CDC.h"

class CMemDC : public CDC {
public:
    explicit CMemDC(CDC* pDC, const CRect* pRect = nullptr, BOOL bCopyFirst = FALSE);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

private:
    void CreateOffscreenBitmap();
    void StartWithScreenCopy();
    void StartWithBackgroundFill();

    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC = nullptr;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
};
