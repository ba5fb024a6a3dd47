// Registers the built-in control classes with every fresh window registry, and tells every window
// when a system colour changes.

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

void RegisterScrollBarClass();
void RegisterToolTipClass();
void RegisterHeaderClass();
void RegisterListViewClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterTabClass();
void RegisterListBoxClasses();
void RegisterComboBoxClass();
void RegisterEditClass();
void RegisterDateTimeClass();
void RegisterMonthCalClass();
void RegisterTreeViewClass();

void RegisterControlClasses()
{
    gdi::SysColorChangedHook() = &BroadcastSysColorChange;
    RegisterScrollBarClass();
    RegisterToolTipClass();
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterTabClass();
    RegisterListBoxClasses();
    RegisterComboBoxClass();
    RegisterEditClass();
    RegisterDateTimeClass();
    RegisterMonthCalClass();
    RegisterTreeViewClass();
}

}  // namespace platform::ui
