#include "platform/display/AfxWinMain.h"

#include <cstdlib>
#include <memory>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/ui/CWinApp.h"

int AfxWinMain(int, char**)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    std::unique_ptr<platform::x11::X11Display> x11;
    if (const char* name = std::getenv("DISPLAY"); name && *name)
        x11 = platform::x11::X11Display::Open(name);
    platform::headless::HeadlessDisplay headless(true);
    platform::ui::SetDisplay(x11 ? static_cast<platform::ui::Display*>(x11.get()) : &headless);
    int result = app->InitInstance() ? app->Run() : app->ExitInstance();
    platform::ui::SetDisplay(nullptr);
    return result;
}
