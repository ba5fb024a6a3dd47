#pragma once
// The application object, first form: the program's name, its program file and its home. The
// start-up fills the home before anything opens a file there.

#include "app/UnitSystem.h"
#include "platform/ui/CWinApp.h"

#include <memory>

class CConversioneSensori;
class CDBSensori;
class CDRK;
class CTime;
class IDBFileDRKDragster;

class CVelloranApp : public CWinApp
{
public:
    CVelloranApp();

    // Completes the program home (folders, default files, databases); FALSE when it cannot.
    BOOL InitInstance() override;
    ~CVelloranApp() override;

    // Main settings file "TrovMain.ini" of the program folder, one reader and one writer per key
    // (VelloranAppSettings.cpp). A missing file or key gives the key's default; writers return
    // the result of the write.
    CString GetMainSettingsPath() const;
    int GetRaceLengthType() const { return m_nRaceLengthType; }
    int GetVehicleType() const { return m_nVehicleType; }
    // Stores the type clamped to 0..4 and selects the unit system; TRUE when a number was read.
    BOOL ReadRaceLengthType();
    BOOL WriteRaceLengthType(int type);
    // Stores and returns the type clamped to 0..3.
    int ReadVehicleType();
    BOOL WriteVehicleType(int type);
    BOOL ReadDefaultTrackFolder(CString& folder) const;
    BOOL WriteDefaultTrackFolder(LPCTSTR folder) const;
    BOOL ReadTeamLogoFile(CString& file) const;
    BOOL WriteTeamLogoFile(LPCTSTR file) const;
    BOOL ReadTeamInfo(CString& info) const;
    BOOL WriteTeamInfo(LPCTSTR info) const;
    BOOL ReadTeamName(CString& name) const;
    BOOL WriteTeamName(LPCTSTR name) const;
    BOOL ReadChampionship(CString& championship) const;
    BOOL WriteChampionship(LPCTSTR championship) const;
    BOOL ReadTrack(CString& track) const;
    BOOL WriteTrack(LPCTSTR track) const;
    BOOL IsUsingKv1770() const;
    BOOL WriteUsingKv1770(int used) const;
    BOOL IsUsingKv2770() const;
    BOOL WriteUsingKv2770(int used) const;
    BOOL IsUsingOrxVk() const;
    BOOL WriteUsingOrxVk(int used) const;
    BOOL IsUsingUlm4Vk() const;
    BOOL WriteUsingUlm4Vk(int used) const;
    int ReadTimesAnalysis() const;
    BOOL WriteTimesAnalysis(int count) const;
    BOOL ReadErrorNumber(int* number) const;
    BOOL WriteErrorNumber(int number) const;
    BOOL GetInstrumentLogoPath(CString& path) const;
    // Name of the ET reference table in use, default "Default"; TRUE.
    BOOL ReadEtReference(CString& name) const;
    BOOL WriteEtReference(LPCTSTR name) const;

    UnitSystem m_unitSystem;
    int m_nRaceLengthType = 0;
    int m_nVehicleType = 0;

    // Opens the sensor database of the DATABASE folder read-only and creates the sample converter
    // on it; FALSE with the database's error text.
    BOOL OpenSensorDatabase(CString& error);
    void CloseSensorDatabase();
    CDBSensori* GetSensorDatabase() const { return m_pSensorDb.get(); }
    CConversioneSensori* GetConverter() const { return m_pConverter.get(); }

    // The test database of the DATABASE folder, open from start-up to exit; FALSE with its error
    // text (VelloranAppTestDatabase.cpp).
    BOOL OpenTestDatabase(CString& error);
    void CloseTestDatabase();
    IDBFileDRKDragster* GetTestDatabase() const { return m_pTestDb; }

    // Copies the values of each tuning-log export file of the program folder into its run's run
    // file and TAB_RUN row, then deletes the file; a file whose run cannot be found, or whose run
    // file cannot be saved, stays.
    void UpdateFromTuneLedger();

    // Imports a run file of version 600 or later as a new test, with its vehicle, driver,
    // championship and track ("None" when empty) added to their tables when missing. A file the
    // test database knows already is left alone; one that does not open shows its error.
    void ImportRunFile(const CString& path);
    // 1 and the file's test date when the test database knows the file and it opens; else 0.
    int GetTestDateOfKnownFile(const CString& path, CTime* date);

private:
    // Opens the whole file as the document does; FALSE after showing the file's error text.
    BOOL OpenRunFileForImport(CDRK& file, const CString& path) const;

    // Made by CreateDBFileDRKDragster, freed by DeleteDBFileDRKDragster.
    IDBFileDRKDragster* m_pTestDb = nullptr;
    // The converter reads the database: it is declared after it, so it goes first.
    std::unique_ptr<CDBSensori> m_pSensorDb;
    std::unique_ptr<CConversioneSensori> m_pConverter;
};

extern CVelloranApp theApp;
