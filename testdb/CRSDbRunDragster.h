#pragma once
// TAB_RUN, one row per run, bound at the schema level the table has (1 to 5).

#include "testdb/CXRS.h"

#include <memory>

namespace platform::db {
class Statement;
}

class CRSDbRunDragster : public CXRS, public IRSDbRunDragster
{
    DECLARE_DYNAMIC(CRSDbRunDragster)
public:
    static constexpr int NEWEST_SCHEMA_LEVEL = 5;

    // Reads the column catalog of TAB_RUN to choose the schema level; errors raise CDBException*.
    explicit CRSDbRunDragster(CDatabase* database);
    ~CRSDbRunDragster() override;
    void DoFieldExchange(CFieldExchange* fx) override;

    int Find(RUN_DB* record, int mode, const CString* filter) override;
    int Update(const RUN_DB* record, BOOL requery) override;
    int Delete(const int* runCode) override;
    int Insert(const RUN_DB* record, int* newCode) override;
    int FindRunsOfEveryTest(const std::function<void(const PROVA_DB&, const RUN_GRID_DB*)>& visit) override;

    int GetSchemaLevel() const { return m_schemaLevel; }
    // The level of TAB_RUN on the connection: each group of added columns counts only when every
    // lower group is complete.
    static int DetectSchemaLevel(CDatabase* database);

private:
    void WriteRecord(const RUN_DB& record);

    int m_schemaLevel = 1;
    // The run grid's statement, prepared on its first walk and kept for the next ones.
    std::unique_ptr<platform::db::Statement> m_gridRows;
    int m_counter = 0;
    RUN_DB m_row;
};
