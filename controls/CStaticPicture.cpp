/*
 * Paints the whole client area in the button-face colour, then reloads the picture from the stored
 * path (or releases it when the path is empty) and renders it into that area. SetPicturePath
 * stores a new path and repaints at once if the window exists.
 */
#include "controls/CStaticPicture.h"

#include "platform/ui/CPaintDC.h"

IMPLEMENT_DYNAMIC(CStaticPicture, CStatic)

BEGIN_MESSAGE_MAP(CStaticPicture, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CStaticPicture::CStaticPicture(const char* path) : m_path(path ? path : "") {}

void CStaticPicture::SetPicturePath(const char* path)
{
    m_path = path ? path : "";
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CStaticPicture::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // "No picture" is an empty path: the face alone, whatever was shown before.
    if (m_path.IsEmpty())
        m_picture.ReleasePicture();
    else
        m_picture.LoadFromFile(m_path);
    m_picture.RenderKeepAspect(&dc, client);
}

// FALSE skips the erase; OnPaint covers the client area itself.
BOOL CStaticPicture::OnEraseBkgnd(CDC*) { return FALSE; }
