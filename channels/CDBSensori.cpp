/*
 * Opens the sensor database read-only through an ODBC connection string built from a folder and
 * the database name, then makes the five recordset objects it owns. OpenDatabase turns every
 * exception into error text and undoes its partial state. CloseDatabase, also run by the
 * destructor, closes the recordsets, frees them and then closes the connection.
 */
#include "channels/CDBSensori.h"

#include <new>

CDBSensori::CDBSensori(LPCTSTR name) : m_strName(name) {}

CDBSensori::~CDBSensori()
{
    CloseDatabase();
}

CString CDBSensori::ErrorHeading(LPCTSTR folder) const
{
    return "ERROR opening QOR Sensor Database '" + m_strName + ".mdb' \nin folder '" + folder + "'.\n";
}

int CDBSensori::OpenDatabase(LPCTSTR folder, CString& error)
{
    // Returns 0 without touching error for a null or empty folder or an already open database.
    if (!folder || !*folder || m_nOpen)
        return 0;
    // The data-source file name is fixed; the DBQ key names the database itself.
    CString connect = CString("FileDSN=") + folder + "/QORDB.dsn;SERVER=" + folder + ";DATABASE=" + m_strName +
                      ".mdb;DefaultDir=" + folder + ";DBQ=" + folder + "/" + m_strName + ".mdb";
    try {
        m_nOpen = OpenEx(connect, CDatabase::openReadOnly);
        if (!m_nOpen)
            return 0;
        if (AllocateRecordsets())
            return 1;
        error = ErrorHeading(folder) + "\n" + "Unable to allocate recordsets";
        return 0;
    } catch (CDBException* e) {
        error.Format("ERROR opening QOR Sensor Database '%s.mdb' \nin folder '%s'.\n\nReturn code: %d\n%s\n%s",
                     m_strName.GetString(), folder, static_cast<int>(e->m_nRetCode), e->m_strError.GetString(),
                     e->m_strStateNativeOrigin.GetString());
        e->Delete();
    } catch (CMemoryException* e) {
        char message[256] = "";
        e->GetErrorMessage(message, sizeof message);
        error = ErrorHeading(folder) + "\n" + message;
        e->Delete();
    } catch (CException* e) {
        error = ErrorHeading(folder);
        e->Delete();
    } catch (const std::bad_alloc& e) {
        error = ErrorHeading(folder) + "\n" + CString(e.what()).Left(255);
    } catch (...) {
        error = ErrorHeading(folder);
    }
    // Every failure ends here: recordsets freed, connection closed and m_nOpen zeroed, so a later
    // OpenDatabase is not refused as already open.
    DeleteRecordsets();
    if (IsOpen())
        Close();
    m_nOpen = 0;
    return 0;
}

bool CDBSensori::AllocateRecordsets()
{
    // Frees any earlier sets first; if one construction throws, all made so far are freed and the
    // exception goes on to OpenDatabase's handlers.
    DeleteRecordsets();
    try {
        m_unitTexts = std::make_unique<CRSStringheUnita>(this);
        m_displayedUnits = std::make_unique<CRSUnitaVisualizzate>(this);
        m_conversions = std::make_unique<CRSConvUnitaBase>(this);
        m_sensors = std::make_unique<CRSSensori>(this);
        m_curvePoints = std::make_unique<CRSPuntiSpezzate>(this);
    } catch (...) {
        DeleteRecordsets();
        throw;
    }
    return true;
}

void CDBSensori::DeleteRecordsets()
{
    m_unitTexts.reset();
    m_displayedUnits.reset();
    m_conversions.reset();
    m_sensors.reset();
    m_curvePoints.reset();
}

void CDBSensori::CloseRecordsets()
{
    if (m_unitTexts)
        m_unitTexts->CloseIfOpen();
    if (m_displayedUnits)
        m_displayedUnits->CloseIfOpen();
    if (m_conversions)
        m_conversions->CloseIfOpen();
    if (m_sensors)
        m_sensors->CloseIfOpen();
    if (m_curvePoints)
        m_curvePoints->CloseIfOpen();
}

void CDBSensori::CloseDatabase()
{
    CloseRecordsets();
    DeleteRecordsets();
    if (IsOpen())
        Close();
    m_nOpen = 0;
}
