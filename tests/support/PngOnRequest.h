#pragma once
// Pictures of windows for a person to look at: saved only when TROV_PNG_DIR names a folder.

#include "platform/display/TestSession.h"

namespace trov::test {
// Saves a top-level window as <name>.png in the folder TROV_PNG_DIR names, when it names one.
void SavePngWhenAsked(platform::headless::TestSession& session, HWND top, const char* name);
}  // namespace trov::test
