#pragma once
// The tooltip control's wrapper, and the message-map entry of a notification over a range of ids
// with a handler that says whether it handled it (how windows answer TTN_NEEDTEXT).

#include "platform/ui/CWnd.h"
#include "platform/ui/controls/ControlDefs.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    // Without a rectangle and id the whole window is the tool (TTF_IDISHWND).
    BOOL AddTool(CWnd* wnd, LPCSTR text = LPSTR_TEXTCALLBACK, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR toolId = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect);
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
    void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
    int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
    void SetDelayTime(UINT ms) { SendMessage(TTM_SETDELAYTIME, 0, MAKELPARAM(static_cast<WORD>(ms), 0)); }
    void Pop() { SendMessage(TTM_POP); }
    void Update() { SendMessage(TTM_UPDATE); }

private:
    void FillInToolInfo(TOOLINFO& ti, CWnd* wnd, UINT_PTR toolId) const;
};

namespace platform::ui {
// The thread's tooltip of EnableToolTips, once a window has used it (tests read it).
HWND FrameworkToolTip();
// Answers TTN_NEEDTEXTA or TTN_NEEDTEXTW with the text, cut at a character boundary to fit the
// record's 80-character buffer.
void SetToolTipText(NMHDR* notify, const CString& text);
}  // namespace platform::ui

TROV_MSG_THUNK(ThunkNotifyExRange, BOOL(UINT, NMHDR*, LRESULT*), auto* n = static_cast<AFX_NOTIFY*>(m.extra);
               handled = (t->*F)(m.id, n->pNMHDR, n->pResult); return 0;)
#define ON_NOTIFY_EX_RANGE(code, first, last, fn)                                                          \
    {WM_NOTIFY, static_cast<UINT>(code), first, last, nullptr, &platform::ui::ThunkNotifyExRange<&ThisClass::fn>},
