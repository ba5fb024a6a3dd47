// The trov program: the application object runs on an X display, never invisibly.

#include "app/ui/ApplicationWindows.h"
#include "platform/display/AfxWinMain.h"

#include <cstdio>
#include <cstdlib>

// The only result handled here is kNoDisplay, which prints a message and exits with 1. Any other
// result from the application becomes the process's exit code unchanged.
int main(int argc, char** argv)
{
    InstallApplicationWindows();
    int result = AfxWinMain(argc, argv, DisplayChoice::X11Only);
    if (result == kNoDisplay) {
        // An unset DISPLAY and an empty one both print as "not set".
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "trov: no X display could be reached (DISPLAY=%s).\n"
                     "Trov needs an X display: start it on a desktop, or under a virtual one (e.g. xvfb-run).\n",
                     display && *display ? display : "not set");
        return 1;
    }
    return result;
}
