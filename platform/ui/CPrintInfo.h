#pragma once
// One print job's settings and progress, shared by printing and print preview: the pages, the page
// being printed and its drawing rectangle, the PDF file and the paper.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/gdi/Printing.h"

struct CPrintInfo {
    CPrintInfo() : m_paper(platform::gdi::DefaultPaper()) {}

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range chosen in the print dialog (all pages unless it narrowed them).
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;

    // Chosen in the print dialog: the pages, the PDF file the document goes to, the paper.
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    CString m_strOutput;
    platform::gdi::Paper m_paper;
    bool m_landscape = false;
};
