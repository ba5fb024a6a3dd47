#pragma once
// Catalogued run files on the run grid: written in a version of choice, loaded and unloaded as the
// run manager does, the program's File > Exit, a test database that refuses the run rows, and the
// race length (with its unit system) of the test.

#include "app/UnitSystem.h"
#include "tests/testdb/ui/RunGridFixture.h"

#include <string>

namespace trov::test {

class LoadedFileTest : public RunGridTest
{
protected:
    ~LoadedFileTest() override;

    // Writes the file into DATA as a file of that version and returns its full path. Between
    // versions 451 and 600 its laps keep their run ids, as a logger firmware that writes them does.
    CString WriteFileOfVersion(const std::string& name, RunFileContent content, int version);
    // A file of that version holding run 1 ("Pass 1"), catalogued as a test named after the file
    // with the row of that run; its full path.
    CString WriteCataloguedRun(const std::string& name, int version,
                               const RunFileContent& content = TestRunFile({{.id = 1}}));

    // The run manager's Load of the grid row of the run named.
    void SelectRun(const std::string& name);
    void Load(const std::string& name);
    // The run manager's Unload of every row of the file (a Load opens the runs the file marks
    // open besides the one chosen).
    void UnloadFile();
    // File > Exit: the main window closes unless the racer keeps the program open.
    bool Exit();
    // The run of the first loaded file with that run id; null when none.
    CDRKRun* LoadedRun(int id) const;
    // The test database refuses every change of a run row, as a failing disk would.
    void RefuseRunRows(bool refuse);
    std::string Database() const { return m_home / "DATABASE/DrkTest_DB_200run.db"; }
    // The race length of the program, and the unit system it selects (metric for 150 m), until
    // the test ends.
    void UseRaceLength(int type);

private:
    const int m_raceLength = theApp.m_nRaceLengthType;
    const UnitSystem m_units = theApp.m_unitSystem;
};

} // namespace trov::test
