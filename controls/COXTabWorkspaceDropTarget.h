#pragma once
// Makes the MDI tab strip a drop target that takes nothing: dragging something over a tab only
// brings that tab's child window forward.

#include "platform/ui/COleDropTarget.h"

class COXTabWorkspaceDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
};
