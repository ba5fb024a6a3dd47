#include "app/ProgramHomeSetup.h"

void RegisterProgramHomeContents(ProgramHomeSetup& setup)
{
    setup.AddFolder("DATABASE");
}
