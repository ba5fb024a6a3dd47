#pragma once
// The test database as the rest of the program sees it: the connection interface and the six
// table interfaces it hands out. Every table operation answers 1 found or done, 0 nothing found
// (or not saved), -1 bad argument or no such row, -2 the recordset could not be opened; database
// errors after the open reach the caller as CDBException*.
//
// Find modes shared by every table: 0 caller's filter, -1 current row, -2 first, -3 last, -4 next,
// -13 previous; -5 to -12 are each table's own lookups. A Find leaves its table standing on the
// rows found, so a walk is a Find followed by -4 until the result is not 1, with no other
// operation on the same table in between.

#include "testdb/TestDbRecords.h"

#include <functional>
#include <map>

enum TestDbFindMode
{
    TESTDB_FIND_FILTER = 0,
    TESTDB_FIND_CURRENT = -1,
    TESTDB_FIND_FIRST = -2,
    TESTDB_FIND_LAST = -3,
    TESTDB_FIND_NEXT = -4,
    TESTDB_FIND_PREVIOUS = -13,
};

class IXRS
{
public:
    virtual ~IXRS() = default;
};

class IRSDbRunDragster
{
public:
    // -5 runs of the record's test, -6 the run with the record's code, -7 the run of the record's
    // test with its number.
    virtual int Find(RUN_DB* record, int mode, const CString* filter) = 0;
    // Writes every member but CODICE_RUN; with requery the row is the record's code, else the
    // row the last Find stands on.
    virtual int Update(const RUN_DB* record, BOOL requery) = 0;
    virtual int Delete(const int* runCode) = 0;
    // The record's CODICE_RUN is ignored: the new code (highest + 1) goes to *newCode.
    virtual int Insert(const RUN_DB* record, int* newCode) = 0;
    // The run grid's rows in one statement: every test from the highest code down, each with its
    // runs in number order; a test without runs is visited once with a null run. The walk reads
    // one state of the file and leaves no Find position behind. 1 walked, -2 no open connection;
    // database errors (a column missing included) raise CDBException*.
    virtual int FindRunsOfEveryTest(const std::function<void(const PROVA_DB& test, const RUN_GRID_DB* run)>& visit) = 0;

protected:
    ~IRSDbRunDragster() = default;
};

class IRSDbProve
{
public:
    // -5 the test of one run file (NOME_FILE and PATH_FILE), -6 by NOME_MAPPA, -7 by track,
    // -8 by vehicle, -9 by driver, -10 by championship, -11 by code, -12 by track and championship.
    virtual int Find(PROVA_DB* record, int mode, const CString* filter) = 0;
    virtual int Update(const PROVA_DB* record, BOOL requery) = 0;
    virtual int Delete(const int* testCode) = 0;
    // The new code is not handed back: find the test again with -5.
    virtual int Insert(const PROVA_DB* record) = 0;
    // Another test of the record's track that keeps a track map (see the implementation).
    virtual int FindMapOfTrack(PROVA_DB* record) = 0;

protected:
    ~IRSDbProve() = default;
};

// The interface of the four name tables: -5 by name, -6 by code; sort is an ORDER BY text.
template <class Record>
class IRSDbNameTable
{
public:
    virtual int Find(Record* record, int mode, const CString* filter, const CString* sort) = 0;
    // Writes the name only.
    virtual int Update(const Record* record, BOOL requery) = 0;
    virtual int Delete(const int* code) = 0;
    // The new code is not handed back: find the row again by name.
    virtual int Insert(const Record* record) = 0;
    // Every row, code to name: 1, 0 for an empty table, -1 for a null map, -2 open failed.
    virtual int LoadAll(std::map<int, CString>* names) = 0;

protected:
    ~IRSDbNameTable() = default;
};
using IRSDbVeicoli = IRSDbNameTable<VEICOLO_DB>;
using IRSDbPiste = IRSDbNameTable<PISTA_DB>;
using IRSDbPiloti = IRSDbNameTable<PILOTA_DB>;
using IRSDbCampionati = IRSDbNameTable<CAMPIONATO_DB>;

class IDBFileDRKDragster
{
public:
    // Deletes the whole database object.
    virtual ~IDBFileDRKDragster() = default;
    // Null when the recordsets are not allocated.
    virtual IRSDbProve* GetRSDbProve() = 0;
    virtual IRSDbRunDragster* GetRSDbRunDragster() = 0;
    virtual IRSDbPiloti* GetRSDbPiloti() = 0;
    virtual IRSDbCampionati* GetRSDbCampionati() = 0;
    virtual IRSDbVeicoli* GetRSDbVeicoli() = 0;
    virtual IRSDbPiste* GetRSDbPiste() = 0;
    // One transaction around several table operations; errors raise CDBException*.
    virtual BOOL BeginTrans() = 0;
    virtual BOOL CommitTrans() = 0;
    virtual BOOL Rollback() = 0;
    // One read transaction around many lookups (see CDatabase::BeginRead); calls nest.
    virtual void BeginRead() = 0;
    virtual void EndRead() = 0;
};

// Holds the database's read transaction for a scope; a null database holds nothing.
class TestDbReadScope
{
public:
    explicit TestDbReadScope(IDBFileDRKDragster* database) : m_database(database)
    {
        if (m_database)
            m_database->BeginRead();
    }
    ~TestDbReadScope()
    {
        if (m_database)
            m_database->EndRead();
    }
    TestDbReadScope(const TestDbReadScope&) = delete;
    TestDbReadScope& operator=(const TestDbReadScope&) = delete;

private:
    IDBFileDRKDragster* m_database;
};

// Opens the database "<folder>/<name>.db" through its file data source "<folder>/<name>.dsn" and
// brings TAB_RUN to the newest schema; null on failure, with the reason (if any) in *error.
IDBFileDRKDragster* CreateDBFileDRKDragster(LPCTSTR folder, LPCTSTR name, CString* error);
// Null does nothing.
void DeleteDBFileDRKDragster(IDBFileDRKDragster* database);
