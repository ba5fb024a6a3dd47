#pragma once
// TAB_PROVE, one row per imported run file.

#include "testdb/CXRS.h"

class CRSDbProve : public CXRS, public IRSDbProve
{
    DECLARE_DYNAMIC(CRSDbProve)
public:
    explicit CRSDbProve(CDatabase* database);
    void DoFieldExchange(CFieldExchange* fx) override;

    int Find(PROVA_DB* record, int mode, const CString* filter) override;
    int Update(const PROVA_DB* record, BOOL requery) override;
    int Delete(const int* testCode) override;
    int Insert(const PROVA_DB* record) override;
    // Walks the tests of the record's track for the first one that keeps a track map and is
    // another run file (names compared without case); copies it into the record. 1 found, else
    // the last Find's result, the record holding the last test examined (or an empty test of
    // that track when it has none).
    int FindMapOfTrack(PROVA_DB* record) override;

private:
    void WriteRecord(const PROVA_DB& record);

    int m_counter = 0;
    PROVA_DB m_row;
};
