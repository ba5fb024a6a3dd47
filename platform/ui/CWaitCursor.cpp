/*
 * Each object adds one to the application's wait-cursor count when built, takes it back when
 * destroyed, and Restore re-shows the cursor.
 */
#include "platform/ui/CWaitCursor.h"

#include "platform/ui/CWinApp.h"

using platform::ui::DoWaitCursor;

CWaitCursor::CWaitCursor() { DoWaitCursor(1); }
CWaitCursor::~CWaitCursor() { DoWaitCursor(-1); }
void CWaitCursor::Restore() { DoWaitCursor(0); }
