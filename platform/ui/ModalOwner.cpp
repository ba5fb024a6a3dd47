// Which window a new modal window belongs to: the one whose modal loop runs innermost.

#include <algorithm>
#include <vector>

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Modal.h"

namespace platform::ui {

namespace {

struct RunningLoop {
    HWND window;
    ModalKind kind;
};

// The modal loops running now, outermost first.
std::vector<RunningLoop>& RunningLoops()
{
    static std::vector<RunningLoop> loops;
    return loops;
}

unsigned g_loopsStarted = 0;

// Whether a top-level is main or owned by it, directly or through windows owned by it.
bool IsOfMainWindow(HWND hwnd, HWND main)
{
    for (; hwnd; hwnd = ::GetWindow(hwnd, GW_OWNER))
        if (hwnd == main)
            return true;
    return false;
}

} // namespace

void ModalLoopEntered(HWND window, ModalKind kind)
{
    RunningLoops().push_back({window, kind});
    ++g_loopsStarted;
}

void ModalLoopLeft(HWND window)
{
    std::vector<RunningLoop>& loops = RunningLoops();
    auto mine = std::find_if(loops.rbegin(), loops.rend(), [window](const RunningLoop& l) { return l.window == window; });
    if (mine != loops.rend())
        loops.erase(std::next(mine).base());
}

unsigned ModalLoopsStarted() { return g_loopsStarted; }

HWND WindowToAnswer(HWND main)
{
    // A popup menu's loop waits for no answer: its owner stays enabled, and a question asked
    // meanwhile belongs to the window the menu was opened over.
    const std::vector<RunningLoop>& loops = RunningLoops();
    for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) {
        if (loop->kind == ModalKind::PopupMenu)
            continue;
        return ::IsWindow(loop->window) && IsOfMainWindow(loop->window, main) ? loop->window : main;
    }
    return main;
}

HWND DefaultModalOwner()
{
    CWinApp* app = AfxGetApp();
    HWND main = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    return main ? WindowToAnswer(main) : nullptr;
}

} // namespace platform::ui
