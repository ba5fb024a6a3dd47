/*
 * Gives each run grid test a grid window over the document and removes it afterwards, releasing
 * the CSelezionePersonale instance on both sides so no test inherits it. AddTest and AddRun put
 * rows straight into the database tables and return their codes; Rows, IconOfRow and SelectRows
 * then read and drive the grid.
 */
#include "tests/testdb/ui/RunGridFixture.h"

#include <cstring>

namespace trov::test {

RunGridTest::RunGridTest()
{
    CSelezionePersonale::ReleaseInstance();
    UseGrid(std::make_unique<CXSuperGridCtrlProveRun>(nullptr, m_doc));
}

void RunGridTest::UseGrid(std::unique_ptr<CXSuperGridCtrlProveRun> grid)
{
    m_grid = std::move(grid);
    EXPECT_TRUE(m_grid->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 880, 300), m_main, 1451));
    m_session.Pump();
}

RunGridTest::~RunGridTest()
{
    m_grid.reset();
    CSelezionePersonale::ReleaseInstance();
}

int RunGridTest::AddTest(const CString& name, const CString& path, int championship)
{
    PROVA_DB test;
    test.NOME_PROVA = name;
    // The path splits at its last '/': "/home/a/Older.drk" gives file "Older.drk" and path
    // "/home/a/"; with no '/', ReverseFind returns -1, so the file is the whole path and the path
    // is empty.
    test.NOME_FILE = path.Mid(path.ReverseFind('/') + 1);
    test.PATH_FILE = path.Left(path.ReverseFind('/') + 1);
    test.IS_IMPORTATO = TRUE;
    test.CODICE_CAMPIONATO = championship;
    test.CODICE_PISTA = 0;
    EXPECT_EQ(Db()->GetRSDbProve()->Insert(&test), 1);
    // CODICE_PROVA is returned from this Find's fill, as nothing else here sets it.
    EXPECT_EQ(Db()->GetRSDbProve()->Find(&test, -5, nullptr), 1);
    return test.CODICE_PROVA;
}

int RunGridTest::AddRun(int test, int number, const CString& name, int hidden, int64_t date)
{
    RUN_DB run;
    run.CODICE_PROVA = test;
    run.NUMERO_RUN = number;
    run.NOME_RUN = name;
    run.NOTE_RUN = "note " + name;
    run.NASCOSTO = hidden;
    run.DATE_TIME = CTime(date);
    run.TIMENEW_REACTION = 4321;
    run.TIMENEW_0660 = 71234;
    run.TIMENEW_1320 = 111111;
    int code = 0;
    EXPECT_EQ(Db()->GetRSDbRunDragster()->Insert(&run, &code), 1);
    // Insert writes the new code here; it stays 0 if the insert fails.
    return code;
}

std::vector<std::string> RunGridTest::Rows() const
{
    std::vector<std::string> rows;
    for (int row = 0; row < m_grid->GetItemCount(); ++row) {
        std::string line;
        for (int column = 0; column < CXSuperGridCtrlProveRun::COLUMN_COUNT; ++column)
            line += (column ? "|" : "") + std::string(m_grid->GetItemText(row, column).GetString());
        rows.push_back(line);
    }
    return rows;
}

int RunGridTest::IconOfRow(int row) const
{
    return m_grid->GetItemIcon(m_grid->GetTreeItem(row));
}

void RunGridTest::SelectRows(const std::vector<int>& rows)
{
    // Every row is cleared first, so only the listed rows end up selected.
    for (int row = 0; row < m_grid->GetItemCount(); ++row)
        m_grid->SetItemState(row, 0, LVIS_SELECTED);
    for (int row : rows)
        m_grid->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

CString RunGridTest::WriteUnnamedRuns(const std::string& name)
{
    RunFileContent content = TestRunFile({{.id = 1}, {.id = 2, .start = 2000}, {.id = 3}});
    for (DRK_RUN& run : content.runs) {
        std::memset(run.runName, 0, sizeof run.runName);
        // Integer division rounds down to a multiple of 3: run 1 gives 70000 + 1233 = 71233, run 2
        // gives 72466 and run 3 gives 73702.
        run.timeNew0660 = 70000 + run.runId * 1234 / 3 * 3;
        run.speed0330 = 50.5f;
        run.speed0660 = 80.25f;
        run.speed1320 = 99.75f;
        run.reserved504 = 660;
    }
    // The third run takes the same 0660 time that AddRun stores.
    content.runs[2].timeNew0660 = 71234;
    return WriteRunFile(name, content);
}

} // namespace trov::test
