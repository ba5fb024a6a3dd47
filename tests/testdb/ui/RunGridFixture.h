#pragma once
// The run grid on a headless document with a real test database: tests and run rows put in
// through the tables, run files written into the home, and the grid's rows read back as text.

#include "tests/app/ui/DocumentFixture.h"

#include "platform/ui/CMDIFrameWnd.h"
#include "resources/ids.h"
#include "runfile/CDRKRun.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"

#include <memory>
#include <string>
#include <vector>

namespace trov::test {

class RunGridTest : public DocumentTest
{
protected:
    RunGridTest();
    ~RunGridTest() override;

    IDBFileDRKDragster* Db() const { return theApp.GetTestDatabase(); }
    // A test row naming the file path; its code.
    int AddTest(const CString& name, const CString& path, int championship = 0);
    // A run row of the test; its code.
    int AddRun(int test, int number, const CString& name, int hidden = 0, int64_t date = 1500000000);
    // Each row's eight texts joined by '|'.
    std::vector<std::string> Rows() const;
    int IconOfRow(int row) const;
    void SelectRows(const std::vector<int>& rows);
    // A version-600 file of three runs with empty run names and texts, written into DATA.
    CString WriteUnnamedRuns(const std::string& name);
    // Makes the grid's window from this grid object, in place of the one before.
    void UseGrid(std::unique_ptr<CXSuperGridCtrlProveRun> grid);

    std::unique_ptr<CXSuperGridCtrlProveRun> m_grid;
};

} // namespace trov::test
