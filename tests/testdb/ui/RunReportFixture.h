#pragma once
// The loaded-test view on a headless document: run files made in code are loaded through the
// document, which opens the "Test loaded" frame; the report's rows are read back as text.

#include "tests/app/ui/DocumentFixture.h"

#include "testdb/ui/CViewFormPrincipaleProve.h"
#include "testdb/ui/CXSuperGridCtrlReportProve.h"

#include <string>
#include <vector>

namespace trov::test {

// A logged channel whose samples read as themselves (a sensor with the identity curve), 10 Hz;
// without samples of its own every sample is value.
struct PlainChannel
{
    std::string name;
    uint16_t value = 0;
    std::vector<uint16_t> samples = {};
};

class RunReportTest : public DocumentTest
{
protected:
    RunReportTest();
    ~RunReportTest() override;

    // A file of the runs whose channels are Speed (the distance comes from it) and then the given
    // channels.
    static RunFileContent ReportFile(const std::vector<TestRun>& runs, const std::vector<PlainChannel>& channels,
                                     const std::string& testName = "Test day");
    // Loads every run of the file through the document.
    void Load(const std::string& name, const RunFileContent& content);
    void SetRace(int raceLength, int vehicleType);

    CViewFormPrincipaleProve* View() const;
    CXSuperGridCtrlReportProve& Grid() const { return View()->GetReportGrid(); }
    // The run record of open run i, to change before a refill.
    DRK_RUN& Record(int openRun) const;

    // The section rows' titles, in order.
    std::vector<std::string> Sections() const;
    // The rows below a section, each "title=code".
    std::vector<std::string> RowsOf(const std::string& section) const;
    // The cells of the row with that title in the section (the first such row); of the section
    // row itself when the title is the section's.
    std::vector<std::string> CellsOf(const std::string& section, const std::string& title) const;
    // The cells of the section's row at that index (from 0).
    std::vector<std::string> CellsAt(const std::string& section, int index) const;
    // The grid row of that row, -1 when not shown.
    int GridRowOf(const std::string& section, const std::string& title) const;

private:
    int m_savedRaceLength;
    int m_savedVehicleType;
};

} // namespace trov::test
