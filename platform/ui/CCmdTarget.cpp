/*
 * Dispatches window messages and commands through a chain of static message maps, walked from the
 * most derived class's map through each base link. FindMessageEntry and CallEntry serve window
 * messages. OnCmdMsg matches command and notification entries by code and id range, and with
 * handler info only reports that a target exists. The wait-cursor calls step the application's
 * count.
 */
#include "platform/ui/CCmdTarget.h"

#include "platform/ui/CWinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

using platform::ui::MsgArgs;
using platform::ui::MsgMap;
using platform::ui::MsgMapEntry;

const MsgMap* CCmdTarget::GetThisMessageMap()
{
    // The root map: its only entry has a null thunk to end the list, and its null base ends the
    // chain.
    static const MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const MsgMap map = {nullptr, entries};
    return &map;
}

const MsgMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MsgMapEntry* CCmdTarget::FindMessageEntry(UINT message) const
{
    for (const MsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MsgMapEntry* e = map->entries; e->thunk; ++e) {
            UINT id = e->registered ? *e->registered : e->message;
            // Plain entries match only when code and idFirst are zero, which keeps command and
            // notification entries out; registered ones compare the id they point to at lookup
            // time.
            if (id == message && (e->registered || (e->code == 0 && e->idFirst == 0)))
                return e;
        }
    }
    return nullptr;
}

LRESULT CCmdTarget::CallEntry(const MsgMapEntry& entry, const MsgArgs& args, BOOL& handled)
{
    // Preset to TRUE so a thunk that leaves it alone counts as handling the message.
    handled = TRUE;
    return entry.thunk(this, args, handled);
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // Commands carry their code alone (CN_UPDATE_COMMAND_UI is -1); notifications come as
    // MAKELONG(code, message).
    UINT message = HIWORD(static_cast<UINT>(code));
    // E.g. CN_UPDATE_COMMAND_UI (-1) has high word 0xFFFF, so it is looked up as WM_COMMAND with
    // notification 0xFFFF.
    if (message == 0 || message == 0xFFFF)
        message = WM_COMMAND;
    WORD notification = LOWORD(static_cast<UINT>(code));
    for (const MsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MsgMapEntry* e = map->entries; e->thunk; ++e) {
            if (e->registered || e->message != message || LOWORD(e->code) != notification || id < e->idFirst ||
                id > e->idLast)
                continue;
            if (handlerInfo) {
                handlerInfo->pTarget = this;
                return TRUE;
            }
            BOOL handled = TRUE;
            MsgArgs args{message, 0, 0, id, extra};
            CallEntry(*e, args, handled);
            return handled;
        }
    }
    return FALSE;
}

using platform::ui::DoWaitCursor;

void CCmdTarget::BeginWaitCursor() { DoWaitCursor(1); }
void CCmdTarget::EndWaitCursor() { DoWaitCursor(-1); }
void CCmdTarget::RestoreWaitCursor() { DoWaitCursor(0); }
