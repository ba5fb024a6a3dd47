#pragma once
// The application object, first form: the program's name, its program file and its home. The
// start-up fills the home before anything opens a file there.

#include "platform/ui/CWinApp.h"

class CVelloranApp : public CWinApp
{
public:
    CVelloranApp();

    // Completes the program home (folders, default files, databases); FALSE when it cannot.
    BOOL InitInstance() override;
};

extern CVelloranApp theApp;
