/*
 * Wraps HMENU handles in CMenu objects and updates menu items through the command route. An object
 * owns the menu it created, loaded or attached and destroys it in its destructor, unless Detach
 * first gives the handle away. FromHandle hands out layer-owned temporary objects kept in a static
 * map keyed by handle; it drops entries whose menus are gone each time it is called.
 * UpdateMenuCommandUI walks a popup's items, and a CCmdUI writes each state back to that item by
 * position.
 */
#include "platform/ui/CMenu.h"

#include <map>
#include <memory>

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

// Objects for menus nobody's CMenu owns; an entry goes once its menu is gone (handles are
// never reused, so an entry never stands for another menu).
std::map<HMENU, std::unique_ptr<CMenu>>& TemporaryMenus()
{
    static std::map<HMENU, std::unique_ptr<CMenu>> menus;
    return menus;
}

// One menu item's state, shown through the menu.
class CMenuItemCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // Marks that the item's enable state was set through this object.
        m_bEnableChanged = TRUE;
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int check) override
    {
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(LPCSTR text) override
    {
        // ModifyMenu replaces every flag, so the grayed, disabled and checked bits are kept from
        // the current state.
        UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        ::ModifyMenu(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    }
};

}  // namespace

CMenu::~CMenu()
{
    // Temporary objects never destroy the menu they stand for.
    if (!m_temporary)
        DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    // An invalid handle yields null, not an object.
    if (!::IsMenu(menu))
        return nullptr;
    auto& temporaries = TemporaryMenus();
    for (auto it = temporaries.begin(); it != temporaries.end();)
        it = ::IsMenu(it->first) ? std::next(it) : temporaries.erase(it);
    std::unique_ptr<CMenu>& slot = temporaries[menu];
    // A later call for the same menu returns the same object.
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = menu;
        slot->m_temporary = true;
    }
    return slot.get();
}

BOOL CMenu::Attach(HMENU menu)
{
    // The create and load helpers fail through this check when the call returns no menu.
    if (!::IsMenu(menu))
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Detaching first leaves the object empty even if destroying fails.
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const
{
    // The first call only measures; the second copies, with room for the terminating null.
    int length = ::GetMenuString(m_hMenu, id, nullptr, 0, flags);
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    int copied = ::GetMenuString(m_hMenu, id, buffer.data(), length + 1, flags);
    // The buffer is cut to what was actually copied.
    buffer.resize(static_cast<size_t>(copied));
    text = buffer.c_str();
    return copied;
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    // The exclusion rect is not passed on.
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->GetSafeHwnd() : nullptr, nullptr);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params)
{
    return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->GetSafeHwnd() : nullptr, params);
}

namespace platform::ui {

CMenu* MenuFromHandle(HMENU menu) { return CMenu::FromHandle(menu); }

void UpdateMenuCommandUI(CCmdTarget* target, CMenu* popup, BOOL autoMenuEnable)
{
    if (!target || !popup)
        return;
    CMenuItemCmdUI state;
    state.m_pMenu = popup;
    UINT count = popup->GetMenuItemCount();
    // Items are updated by position, so each CCmdUI call acts on the item at m_nIndex.
    for (state.m_nIndex = 0; state.m_nIndex < count; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
            continue;  // separators and popups have no command
        state.DoUpdate(target, autoMenuEnable);
    }
}

}  // namespace platform::ui

// The window's menu bar.
CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
// A null menu removes the window's menu bar.
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
