#pragma once
// Icons of a program file. Only the running program's own file has icons here: its icon
// resources, counted in ascending id order (index 0 is the lowest-numbered).

#include "platform/shell/ShellDefs.h"

// Fills up to `icons` entries of large and of small (either may be NULL) from the icon at index on,
// with new icons the caller destroys. Index -1 with both NULL answers the number of icons. Returns
// how many icons were extracted; 0 for any other file.
UINT ExtractIconEx(LPCSTR file, int index, HICON* large, HICON* small, UINT icons);
