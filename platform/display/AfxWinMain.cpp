/*
 * Runs the application object on a chosen display: X11 when DISPLAY names a server that opens,
 * otherwise a sleeping headless display, unless X11Only asks for nothing. The display is installed
 * only around InitInstance and then Run or ExitInstance, and it is removed before either display
 * object is destroyed.
 */
#include "platform/display/AfxWinMain.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

int AfxWinMain(int argc, char** argv, DisplayChoice choice)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    std::unique_ptr<platform::x11::X11Display> x11;
    // An unset or empty DISPLAY tries no server at all.
    if (const char* name = std::getenv("DISPLAY"); name && *name)
        x11 = platform::x11::X11Display::Open(name);
    if (!x11 && choice == DisplayChoice::X11Only)
        return kNoDisplay;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    app->SetCommandLineArguments(std::move(arguments));
    platform::headless::HeadlessDisplay headless(true);
    platform::ui::SetDisplay(x11 ? static_cast<platform::ui::Display*>(x11.get()) : &headless);
    int result = 0;
    if (app->InitInstance()) {
        result = app->Run();
    } else {
        // A start that ends after its main window was made leaves no window behind.
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        result = app->ExitInstance();
    }
    platform::ui::SetDisplay(nullptr);
    return result;
}
