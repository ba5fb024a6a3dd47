#pragma once
// The program's entry: picks the display (X11 when DISPLAY is set, else headless) and runs the
// application object: InitInstance, then Run (or ExitInstance when InitInstance fails).

int AfxWinMain(int argc, char** argv);
