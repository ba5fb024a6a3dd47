#pragma once
// The program's entry: picks the display (X11 when DISPLAY is set, else headless) and runs the
// application object: InitInstance, then Run (or ExitInstance when InitInstance fails). The
// arguments after the program's name become the application's command line.

enum class DisplayChoice {
    X11OrHeadless,  // X11 when DISPLAY names a reachable server, else the headless display
    X11Only,        // X11 or nothing: kNoDisplay when no server can be reached
};
constexpr int kNoDisplay = -1;

int AfxWinMain(int argc, char** argv, DisplayChoice choice = DisplayChoice::X11OrHeadless);
