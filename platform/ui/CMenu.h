#pragma once
// A menu object over an HMENU. The object owns the menu it created or loaded (its destructor
// destroys it) unless Detach gives it away; FromHandle's objects belong to the layer.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Menus.h"

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // An object for a menu this object does not own; valid while the menu lives.
    static CMenu* FromHandle(HMENU menu);

    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL LoadMenu(UINT id) { return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(id))); }
    BOOL LoadMenu(LPCSTR name) { return Attach(::LoadMenu(nullptr, name)); }
    BOOL DestroyMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) { return ::AppendMenu(m_hMenu, flags, id, text); }
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr)
    {
        return ::InsertMenu(m_hMenu, position, flags, id, text);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr)
    {
        return ::ModifyMenu(m_hMenu, position, flags, id, text);
    }
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
    int GetMenuString(UINT id, CString& text, UINT flags) const;
    CMenu* GetSubMenu(int position) const;
    UINT EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }
    UINT CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE) { return ::SetMenuDefaultItem(m_hMenu, item, byPosition); }
    UINT GetDefaultItem(UINT flags, BOOL byPosition = FALSE) { return ::GetMenuDefaultItem(m_hMenu, byPosition, flags); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
    BOOL TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params);

private:
    bool m_temporary = false;
};

namespace platform::ui {
CMenu* MenuFromHandle(HMENU menu);
// Asks the command route of target for the state of each item of popup (CN_UPDATE_COMMAND_UI),
// as a frame does on WM_INITMENUPOPUP; with autoMenuEnable, commands no one handles are disabled.
void UpdateMenuCommandUI(CCmdTarget* target, CMenu* popup, BOOL autoMenuEnable);
}  // namespace platform::ui

TROV_MSG_THUNK(ThunkInitMenu, void(CMenu*), (t->*F)(MenuFromHandle(reinterpret_cast<HMENU>(m.wParam))); return 0;)
TROV_MSG_THUNK(ThunkInitMenuPopup, void(CMenu*, UINT, BOOL),
               (t->*F)(MenuFromHandle(reinterpret_cast<HMENU>(m.wParam)), LOWORD(m.lParam), HIWORD(m.lParam)); return 0;)
#define ON_WM_INITMENU() TROV_WM_ENTRY(WM_INITMENU, ThunkInitMenu, OnInitMenu)
#define ON_WM_INITMENUPOPUP() TROV_WM_ENTRY(WM_INITMENUPOPUP, ThunkInitMenuPopup, OnInitMenuPopup)
