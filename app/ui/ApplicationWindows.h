#pragma once
// The window side of the application's start-up: the document template, the main frame and its
// size, and the About box. Installed before the application starts (by main, and by tests that
// start it in-process).

#include "platform/core/Types.h"

class CVelloranApp;

void InstallApplicationWindows();

// Start-up steps of the window side, in order: the document template, the main frame shown
// maximised, the size a "QORmanuali_<width>_<height>" command line asks for, then the offer to
// search for run files. FALSE ends start-up without a message.
BOOL CreateApplicationWindows(CVelloranApp& app);
