#pragma once
// The sensor and unit database: a read-only connection and its five tables, four of them
// cached in memory when the database opens.

#include "channels/CRSConvUnitaBase.h"
#include "channels/CRSPuntiSpezzate.h"
#include "channels/CRSSensori.h"
#include "channels/CRSStringheUnita.h"
#include "channels/CRSUnitaVisualizzate.h"

#include <memory>

class CDBSensori : public CDatabase
{
public:
    // name: the database's name without extension ("Configs_20800QOR").
    explicit CDBSensori(LPCTSTR name);
    ~CDBSensori() override;

    // Opens the database of the folder read-only and loads the tables: 1, or 0 with the
    // error text set (nothing set when the folder is empty or the database already open).
    int OpenDatabase(LPCTSTR folder, CString& error);
    bool AllocateRecordsets();
    void DeleteRecordsets();
    void CloseRecordsets();
    void CloseDatabase();

    CRSStringheUnita* GetUnitTexts() const { return m_unitTexts.get(); }
    CRSUnitaVisualizzate* GetDisplayedUnits() const { return m_displayedUnits.get(); }
    CRSConvUnitaBase* GetBaseUnitConversions() const { return m_conversions.get(); }
    CRSSensori* GetSensors() const { return m_sensors.get(); }
    CRSPuntiSpezzate* GetCurvePoints() const { return m_curvePoints.get(); }
    BOOL IsDatabaseOpen() const { return m_nOpen != 0; }

private:
    CString ErrorHeading(LPCTSTR folder) const;

    int m_nOpen = 0;
    CString m_strName;
    std::unique_ptr<CRSStringheUnita> m_unitTexts;
    std::unique_ptr<CRSUnitaVisualizzate> m_displayedUnits;
    std::unique_ptr<CRSConvUnitaBase> m_conversions;
    std::unique_ptr<CRSSensori> m_sensors;
    std::unique_ptr<CRSPuntiSpezzate> m_curvePoints;
};
