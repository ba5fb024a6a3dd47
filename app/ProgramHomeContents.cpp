#include "app/ProgramHomeSetup.h"

void RegisterProgramHomeContents(ProgramHomeSetup& setup)
{
    setup.AddFolder("DATABASE");
    setup.AddDatabase("DATABASE/Configs_20800QOR.db", "database/Configs_20800QOR.sql", "DATABASE/QORDB.dsn");
}
