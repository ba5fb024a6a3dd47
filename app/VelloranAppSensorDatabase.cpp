// The application's sensor database and sample converter, alive from start-up to exit.

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "channels/CConversioneSensori.h"
#include "channels/CDBSensori.h"
#include "channels/CMatematica.h"

namespace {

constexpr const char* SENSOR_DATABASE = "Configs_20800QOR";

} // namespace

CVelloranApp::~CVelloranApp()
{
    // The converter holds a raw pointer to the sensor database (see OpenSensorDatabase), so it is
    // released before the database.
    m_pConverter.reset();
    m_pMath.reset();
    CloseSensorDatabase();
    CloseTestDatabase();
}

BOOL CVelloranApp::OpenSensorDatabase(CString& error)
{
    // Any earlier converter and database go first; if the open then fails, the application is left
    // with neither.
    CloseSensorDatabase();
    auto database = std::make_unique<CDBSensori>(SENSOR_DATABASE);
    if (!database->OpenDatabase(GetDatabaseFolder(), error))
        return FALSE;
    // Stored only after a successful open; the converter is then built over it.
    m_pSensorDb = std::move(database);
    m_pConverter = std::make_unique<CConversioneSensori>(&m_unitSystem, m_pSensorDb.get());
    return TRUE;
}

void CVelloranApp::CloseSensorDatabase()
{
    m_pConverter.reset();
    m_pSensorDb.reset();
}
