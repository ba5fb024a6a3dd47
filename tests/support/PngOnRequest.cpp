#include "tests/support/PngOnRequest.h"

#include <cstdlib>
#include <string>

namespace trov::test {

void SavePngWhenAsked(platform::headless::TestSession& session, HWND top, const char* name)
{
    if (const char* folder = std::getenv("TROV_PNG_DIR"); folder && *folder)
        session.SavePng(top, (std::string(folder) + "/" + name + ".png").c_str());
}

}  // namespace trov::test
