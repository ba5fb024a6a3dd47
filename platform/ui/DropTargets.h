#pragma once
// The drag from another program, as a display reports it: the pointer moves over our windows,
// then drops or leaves. The registered windows' COleDropTarget objects are told in turn.

#include <string>
#include <vector>

#include "platform/ui/COleDropTarget.h"

namespace platform::ui {

struct DragOffer {
    std::vector<std::string> formats;
    DROPEFFECT allowed = DROPEFFECT_COPY;  // what the source lets a target do
    DWORD keyState = 0;                    // MK_ flags
};

// The pointer is at a screen point: leaves the old target and enters a new one as needed, and
// answers the current target's effect (DROPEFFECT_NONE over no target).
DROPEFFECT DragOver(POINT screen, const DragOffer& offer);
// The drag left our windows or was cancelled.
void DragLeave();
// A drop at a screen point; answers the effect carried out (DROPEFFECT_NONE when refused).
DROPEFFECT Drop(POINT screen, const DragOffer& offer);
// Whether a registered window lies in top's tree (a display marks such top-levels as targets).
bool HasDropTarget(HWND top);

}  // namespace platform::ui

namespace platform::ui {
// The window-to-target table behind COleDropTarget::Register and Revoke.
bool RegisterDropTarget(HWND hwnd, COleDropTarget* target);
void RevokeDropTarget(HWND hwnd);
}  // namespace platform::ui
