#include "app/ProgramHomeSetup.h"

void RegisterProgramHomeContents(ProgramHomeSetup& setup)
{
    setup.AddFolder("DATABASE");
    // The sensor and unit database, reached through its file data source.
    setup.AddDatabase("DATABASE/Configs_20800QOR.db", "database/Configs_20800QOR.sql", "DATABASE/QORDB.dsn");
    // The test database, reached through its own file data source.
    setup.AddDatabase("DATABASE/DrkTest_DB_200run.db", "database/DrkTest_DB_200run.sql", "DATABASE/DrkTest_DB_200run.dsn");
    // The version data file, the logos of the main window and the About box, the contact page
    // and the user guide (the manual the F1 key opens).
    setup.AddDefaultFile("QORsftwv.dll", "QORsftwv.dll");
    setup.AddDefaultFile("Logo_03.bmp", "Logo_03.bmp");
    setup.AddDefaultFile("QORlogo.jpg", "QORlogo.jpg");
    setup.AddDefaultFile("CONTACT_US/contact_us.htm", "CONTACT_US/contact_us.htm");
    setup.AddFolder("HELP");
    setup.AddDefaultFile("manual/KV-770_1_eng.pdf", "HELP/KV-770_1_eng.pdf");
    // The sky pictures of the weather editor and the analysis view's weather panel.
    for (const char* sky : {"Sunny.jpg", "PartlyCloudy.jpg", "Cloudy.jpg", "Night.jpg"})
        setup.AddDefaultFile(sky, sky);
    // The instrument logo of the printed analysis page.
    setup.AddDefaultFile("kv0770_logo.jpg", "kv0770_logo.jpg");
}
