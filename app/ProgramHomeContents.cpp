#include "app/ProgramHomeSetup.h"

void RegisterProgramHomeContents(ProgramHomeSetup& setup)
{
    setup.AddFolder("DATABASE");
    // The sensor and unit database, reached through its file data source.
    setup.AddDatabase("DATABASE/Configs_20800QOR.db", "database/Configs_20800QOR.sql", "DATABASE/QORDB.dsn");
}
