/*
 * Each drag-over event activates the child whose tab lies under the cursor, then reports
 * DROPEFFECT_NONE, so no drop is ever offered.
 */
#include "controls/COXTabWorkspaceDropTarget.h"

#include "controls/COXTabWorkspace.h"

DROPEFFECT COXTabWorkspaceDropTarget::OnDragOver(CWnd* wnd, COleDataObject*, DWORD, CPoint point)
{
    if (auto* strip = dynamic_cast<COXTabWorkspace*>(wnd))
        strip->ActivateChildAt(point);
    return DROPEFFECT_NONE;
}
