#pragma once
// Owner-drawn controls: the parent's WM_DRAWITEM / WM_MEASUREITEM come back to the control's
// wrapper (its DrawItem / MeasureItem) when no reflect entry takes them; a wrapper whose class
// does not override them leaves the message to the parent.

#include "platform/ui/CWnd.h"

namespace platform::ui {

class OwnerDrawReflection {
protected:
    // Returns TRUE when the wrapper handled a reflected draw or measure message.
    template <typename Wrapper>
    static BOOL Reflect(Wrapper& wrapper, UINT message, LPARAM lParam)
    {
        t_unhandled = false;
        if (message == WM_DRAWITEM)
            wrapper.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        else if (message == WM_MEASUREITEM)
            wrapper.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        else
            return FALSE;
        return !t_unhandled;
    }
    // The base versions only say that no derived class drew.
    static void NotOverridden() { t_unhandled = true; }

private:
    static inline thread_local bool t_unhandled = false;
};

}  // namespace platform::ui
