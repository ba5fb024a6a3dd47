// Ids of the program's resources (menus, dialogs, strings, accelerators, toolbars, pictures):
// "#define NAME number" lines only, read by the resource compiler and by the code.
#pragma once

// The time graph's context menu.
#define IDR_TIMEVW 238
