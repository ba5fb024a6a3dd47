/*
 * Maximises the frame around a view. It does nothing for a null view, a view without a frame, or a
 * frame already zoomed.
 */
#include "testdb/ui/ViewFrames.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CView.h"

void ShowFrameMaximised(CView* view)
{
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame || ::IsZoomed(frame->m_hWnd))
        return;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
        child->MDIMaximize();
    else
        frame->ShowWindow(SW_SHOWMAXIMIZED);
}
