/*
 * Binds MinSized's WM_GETMINMAXINFO handler, which sets its 120 x 80 minimum tracking size.
 */
#include "tests/platform/display/MinSizedWindow.h"

BEGIN_MESSAGE_MAP(MinSized, CWnd)
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()
