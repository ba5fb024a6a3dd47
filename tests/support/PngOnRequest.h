#pragma once
// Pictures of windows for a person to look at: written only when TROV_PNG_DIR names a folder, so
// that tests never write to fixed paths that two runs on one machine would share.

#include "platform/display/TestSession.h"

#include <string>

namespace trov::test {
// <TROV_PNG_DIR>/<fileName> when TROV_PNG_DIR names a folder; empty when it names none.
std::string PngPathWhenAsked(const std::string& fileName);
// Saves a top-level window as <name>.png in the folder TROV_PNG_DIR names, when it names one.
void SavePngWhenAsked(platform::headless::TestSession& session, HWND top, const char* name);
}  // namespace trov::test
