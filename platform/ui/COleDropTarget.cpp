/*
 * Ties a drop target object to at most one window through the platform's register and revoke
 * calls, and answers which clipboard formats a drag offers by matching its format names. The drag
 * handlers here are defaults that refuse every drop, so a target only accepts drops through
 * overrides.
 */
#include "platform/ui/COleDropTarget.h"

#include <algorithm>

#include "platform/ui/CWnd.h"
#include "platform/ui/DropTargets.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

namespace {

// True when any offered format equals any of the given names exactly; the match is case-sensitive,
// so "Text/Plain" does not count.
bool Offers(const std::vector<std::string>& formats, std::initializer_list<const char*> names)
{
    return std::any_of(formats.begin(), formats.end(), [&names](const std::string& format) {
        return std::find_if(names.begin(), names.end(), [&format](const char* n) { return format == n; }) !=
               names.end();
    });
}

}  // namespace

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    switch (format) {
    // Both text codes accept the same names, so a drag offering only "STRING" reports
    // CF_UNICODETEXT as available too.
    case CF_TEXT:
    case CF_UNICODETEXT:
        return Offers(m_formats, {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "STRING", "TEXT"});
    case CF_HDROP: return Offers(m_formats, {"text/uri-list"});
    default: return FALSE;
    }
}

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd)
{
    HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    // Fails without touching m_hWnd when there is no window, when this object is already
    // registered, or when the platform refuses; registering elsewhere needs Revoke first.
    if (!hwnd || m_hWnd || !platform::ui::RegisterDropTarget(hwnd, this))
        return FALSE;
    m_hWnd = hwnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // Revoke is also run by the destructor, so clearing m_hWnd keeps a second call from revoking
    // again.
    if (!m_hWnd)
        return;
    platform::ui::RevokeDropTarget(m_hWnd);
    m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    return static_cast<DROPEFFECT>(-1);
}
