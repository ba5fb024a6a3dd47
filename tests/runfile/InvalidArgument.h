#pragma once
// Whether a call raises the class library's invalid-argument exception.

#include "platform/Afx.h"

namespace trov::test {

// Runs the call and tells whether it raised the invalid-argument exception (freed here).
template <class F>
bool RaisesInvalidArgument(F call)
{
    try {
        call();
    } catch (CException* e) {
        const bool invalidArgument = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
        e->Delete();
        return invalidArgument;
    }
    return false;
}

} // namespace trov::test
