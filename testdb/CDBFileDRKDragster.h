#pragma once
// The connection to the test database, its six recordsets and the upgrade of TAB_RUN to the
// newest schema level on open.

#include "platform/db/CDatabase.h"
#include "testdb/CRSDbNameTable.h"
#include "testdb/CRSDbProve.h"
#include "testdb/CRSDbRunDragster.h"

#include <memory>

class CDBFileDRKDragster : public CDatabase, public IDBFileDRKDragster
{
public:
    // folder: holds "<name>.db" and "<name>.dsn", without a trailing separator.
    CDBFileDRKDragster(LPCTSTR folder, LPCTSTR name);
    ~CDBFileDRKDragster() override;

    // 1 when open with its six recordsets and TAB_RUN at the newest level; 0 otherwise, with the
    // reason in *error when one is known (error may be null). Never creates the database.
    int OpenDatabase(CString* error);
    // Frees any recordsets and creates the six on this connection; FALSE when one could not be.
    BOOL AllocRecordsets();

    IRSDbProve* GetRSDbProve() override { return m_tests.get(); }
    IRSDbRunDragster* GetRSDbRunDragster() override { return m_runs.get(); }
    IRSDbPiloti* GetRSDbPiloti() override { return m_drivers.get(); }
    IRSDbCampionati* GetRSDbCampionati() override { return m_championships.get(); }
    IRSDbVeicoli* GetRSDbVeicoli() override { return m_vehicles.get(); }
    IRSDbPiste* GetRSDbPiste() override { return m_tracks.get(); }
    BOOL BeginTrans() override { return CDatabase::BeginTrans(); }
    BOOL CommitTrans() override { return CDatabase::CommitTrans(); }
    BOOL Rollback() override { return CDatabase::Rollback(); }
    void BeginRead() override { CDatabase::BeginRead(); }
    void EndRead() override { CDatabase::EndRead(); }

    int GetRunSchemaLevel() const { return m_runs ? m_runs->GetSchemaLevel() : 0; }

private:
    void FreeRecordsets();
    // Adds every column of the later levels that TAB_RUN lacks, in one transaction, so that a
    // table left part-way by an interrupted upgrade is completed too.
    void UpgradeRunTable();
    CString ErrorHeader(bool spaceBeforeNewline) const;

    BOOL m_open = FALSE;
    CString m_name;
    CString m_folder;
    std::unique_ptr<CRSDbProve> m_tests;
    std::unique_ptr<CRSDbRunDragster> m_runs;
    std::unique_ptr<CRSDbPiloti> m_drivers;
    std::unique_ptr<CRSDbCampionati> m_championships;
    std::unique_ptr<CRSDbVeicoli> m_vehicles;
    std::unique_ptr<CRSDbPiste> m_tracks;
};
