#pragma once
// The first backup copy that a run file's first open takes, taken for many files beforehand.

#include "platform/core/CString.h"

#include <vector>

// Takes the first backup copy of each file as its first open would (a copy already there stays),
// several copies at once; the opens that follow find their copies made.
void TakeFirstBackups(const std::vector<CString>& paths);
