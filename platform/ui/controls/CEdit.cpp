/*
 * Runtime class record for CEdit, derived from CWnd.
 */
#include "platform/ui/controls/CEdit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
