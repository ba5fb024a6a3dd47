#pragma once
// The application object: the program's start-up in a fixed order (databases, converter, math
// engine, units, document template, main window, first-run imports, the document), its shutdown
// and the accessors through which the program reaches its databases and engines. The start-up
// fills the program home before anything opens a file there.

#include "app/CXWinApp.h"
#include "app/UnitSystem.h"

#include <memory>

class CConversioneSensori;
class CDBException;
class CDBSensori;
class CMatematica;
class CViewFormPrincipale;
class CDRK;
class CTime;
class IDBFileDRKDragster;

class CVelloranApp : public CXWinApp
{
public:
    CVelloranApp();

    // The whole start-up; FALSE (after a message, for the databases) when the program cannot run.
    BOOL InitInstance() override;
    // Counts the program's runs (at most 32000).
    int ExitInstance() override;
    ~CVelloranApp() override;

    // The window side of the start-up, given by the window layer of the program: the document
    // template, the main frame, the window's size from the command line and the first-run
    // search for run files. FALSE ends start-up.
    using MainWindowMaker = BOOL (*)(CVelloranApp& app);
    static void SetMainWindowMaker(MainWindowMaker maker);
    // Reads "QORmanuali_<width>_<height>" from the command line's beginning; FALSE without it or
    // when the numbers cannot be read.
    static BOOL ReadCommandLineSize(LPCTSTR commandLine, int& width, int& height);

    // Main settings file "TrovMain.ini" of the program folder, one reader and one writer per key
    // (VelloranAppSettings.cpp). A missing file or key gives the key's default; writers return
    // the result of the write. The path is the base's GetMainSettingsPath().
    int GetRaceLengthType() const { return m_nRaceLengthType; }
    int GetVehicleType() const { return m_nVehicleType; }
    // Stores the type clamped to 0..4 and selects the unit system; TRUE when a number was read.
    BOOL ReadRaceLengthType();
    BOOL WriteRaceLengthType(int type);
    // Stores and returns the type clamped to 0..3.
    int ReadVehicleType();
    // The type the file holds, clamped to 0..3, without storing it: the one the next start uses.
    int ReadSavedVehicleType() const;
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
    BOOL GetInstrumentLogoPath(CString& path) const;
    // Name of the ET reference table in use, default "Default"; TRUE.
    BOOL ReadEtReference(CString& name) const;
    BOOL WriteEtReference(LPCTSTR name) const;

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
    // The open's message for a database error of the test database met after its open (the run
    // manager's first reading of it): the file, its folder and the reason.
    CString TestDatabaseErrorText(const CDBException& error) const;
    IDBFileDRKDragster* GetTestDatabase() const { return m_pTestDb; }

    // The math-channel engine on the unit system, made at start-up and handed to every run file.
    CMatematica* GetMathEngine() const { return m_pMath.get(); }
    UnitSystem* GetUnitSystem() { return &m_unitSystem; }

    // The run manager's form view, set and cleared by that view; not owned.
    CViewFormPrincipale* m_pViewFormPrincipale = nullptr;

    // On a first run with a hand-over list, marks its import as begun (FileToAdd.started), so that
    // an import cut short is done again at the next start.
    void MarkFirstRunImport();
    // On a first run, or when the mark says an import was cut short, imports the run files listed in
    // "FileToAdd.kjs" (entries that lead out of the DATA folder refused with a message); the list
    // goes at every start once imported, and the mark with it. An import that a database error
    // stopped keeps both, and says that the next start goes on with it.
    void ImportFirstRunList();

    // Copies the values of each tuning-log export file of the program folder into its run's run
    // file and TAB_RUN row, then deletes the file; a file whose run cannot be found, or whose run
    // file cannot be saved, stays.
    void UpdateFromTuneLedger();

    // Imports a run file of version 600 or later as a new test, with its vehicle, driver,
    // championship and track ("None" when empty) added to their tables when missing. A file the
    // test database knows already is left alone; one that the full open would refuse (its samples
    // cut short included) shows its error and the file. A database error raises CDBException*.
    void ImportRunFile(const CString& path);
    // Imports each file as ImportRunFile does, in order. The rows are committed a batch of files
    // at a time, in one transaction each rather than several per file: each commit costs the
    // database's syncs, and a row that is refused leaves the others of its batch in. A database
    // error ends the import with one message that names the file and the reason, followed by
    // whenStopped when given; FALSE then.
    BOOL ImportRunFiles(const CStringList& paths, LPCTSTR whenStopped = nullptr);
    // 1 and the file's test date when the test database knows the file and it opens; else 0.
    int GetTestDateOfKnownFile(const CString& path, CTime* date);

    DECLARE_MESSAGE_MAP()

private:
    // Opens the whole file as the document does; FALSE after showing the file's error text.
    BOOL OpenRunFileForImport(CDRK& file, const CString& path) const;

    // Made by CreateDBFileDRKDragster, freed by DeleteDBFileDRKDragster.
    IDBFileDRKDragster* m_pTestDb = nullptr;
    // The converter reads the database: it is declared after it, so it goes first.
    std::unique_ptr<CDBSensori> m_pSensorDb;
    std::unique_ptr<CConversioneSensori> m_pConverter;
    std::unique_ptr<CMatematica> m_pMath;
};

extern CVelloranApp theApp;
