/*
 * Both helpers read TROV_PNG_DIR on every call; when it is unset or empty the path comes back
 * empty and no picture is written.
 */
#include "tests/support/PngOnRequest.h"

#include <cstdlib>

namespace trov::test {

std::string PngPathWhenAsked(const std::string& fileName)
{
    const char* folder = std::getenv("TROV_PNG_DIR");
    return folder && *folder ? std::string(folder) + "/" + fileName : std::string();
}

void SavePngWhenAsked(platform::headless::TestSession& session, HWND top, const char* name)
{
    if (const std::string path = PngPathWhenAsked(std::string(name) + ".png"); !path.empty())
        session.SavePng(top, path.c_str());
}

}  // namespace trov::test
