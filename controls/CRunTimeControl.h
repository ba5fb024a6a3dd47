#pragma once
// One control waiting to be created: what a resource-script control statement or a run-time
// dialog's AddControl describes.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

class CWnd;

struct CRunTimeControl
{
    CWnd* m_pWnd = nullptr; // a caller's control object to own the window (not owned here), or NULL
    CString m_sClass;       // window class; may be empty for a control object
    CString m_sCaption;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    CRect m_rect; // position and position plus size, in the unit m_bDLU says
    UINT m_nID = 0;
    BOOL m_bDLU = FALSE; // TRUE: dialog units; FALSE: pixels
    UINT m_nIconID = 0;  // icon resource of a static control, 0 for none
};
