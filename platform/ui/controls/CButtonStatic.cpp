/*
 * Runtime class records for CButton and CStatic, both derived from CWnd.
 */
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CStatic.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
