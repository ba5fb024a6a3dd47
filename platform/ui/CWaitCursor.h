#pragma once
// Shows the wait cursor for as long as the object lives, so every way out of a long step ends it.

#include "platform/core/Types.h"

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows it again after something (a message box) changed the cursor meanwhile.
    void Restore();
};
