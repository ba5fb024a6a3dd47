#pragma once
// An object that receives commands through its message map.

#include "platform/core/CObject.h"
#include "platform/ui/MessageMap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Finds and calls the handler of a command (nCode: CN_COMMAND, CN_UPDATE_COMMAND_UI, or a
    // notification as MAKELONG(code, message)). With handlerInfo only reports whether one exists.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    // The hourglass over a long step, through the application's count (CWinApp::DoWaitCursor);
    // Restore shows it again after something (a message box) changed the cursor meanwhile.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const platform::ui::MsgMap* GetThisMessageMap();
    virtual const platform::ui::MsgMap* GetMessageMap() const;
    // The first entry for a window message (registered ones included), from the most derived map.
    const platform::ui::MsgMapEntry* FindMessageEntry(UINT message) const;
    // Calls an entry's thunk; handled says whether the handler took the message.
    LRESULT CallEntry(const platform::ui::MsgMapEntry& entry, const platform::ui::MsgArgs& args, BOOL& handled);
};
