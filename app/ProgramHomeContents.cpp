#include "app/ProgramHomeSetup.h"

void RegisterProgramHomeContents(ProgramHomeSetup& setup)
{
    setup.AddFolder("DATABASE");
    // The sensor and unit database, reached through its file data source.
    setup.AddDatabase("DATABASE/Configs_20800QOR.db", "database/Configs_20800QOR.sql", "DATABASE/QORDB.dsn");
    // The test database, reached through its own file data source.
    setup.AddDatabase("DATABASE/DrkTest_DB_200run.db", "database/DrkTest_DB_200run.sql", "DATABASE/DrkTest_DB_200run.dsn");
}
