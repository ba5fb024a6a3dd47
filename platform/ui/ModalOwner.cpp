// Which window a new modal window belongs to.

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Modal.h"

namespace platform::ui {

namespace {

// Whether a top-level is main or owned by it, directly or through windows owned by it.
bool IsOfMainWindow(HWND hwnd, HWND main)
{
    for (; hwnd; hwnd = ::GetWindow(hwnd, GW_OWNER))
        if (hwnd == main)
            return true;
    return false;
}

} // namespace

HWND WindowToAnswer(HWND main)
{
    for (HWND top = ::GetTopWindow(nullptr); top; top = ::GetWindow(top, GW_HWNDNEXT)) {
        HWND owner = ::GetWindow(top, GW_OWNER);
        if (top != main && owner && IsOfMainWindow(top, main) && !::IsWindowEnabled(owner) &&
            ::IsWindowVisible(top) && ::IsWindowEnabled(top))
            return top;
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
