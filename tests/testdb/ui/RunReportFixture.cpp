/*
 * Opens the sensor database for each test's lifetime and, on teardown, closes every document and
 * restores the app's race length and vehicle type. It builds run files in code, loads them through
 * the document, and reads the report grid of the first main view back as text. Lookups match a
 * title against the grid's roots, then against the children of the first root with the section's
 * title. A missing section or row gives an empty list, or -1.
 */
#include "tests/testdb/ui/RunReportFixture.h"

#include "app/CVelloranApp.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"

namespace trov::test {

namespace {

constexpr uint16_t IDENTITY_SENSOR = 600;

using CTreeItem = CXSuperGridCtrl::CTreeItem;

// Walks the roots in grid order and stops at the first exact text match, so only the first of two
// equal section titles is ever reached.
CTreeItem* SectionNamed(const CXSuperGridCtrlReportProve& grid, const std::string& title)
{
    for (POSITION pos = grid.GetRootHeadPosition(); pos;) {
        CTreeItem* root = grid.GetNextRoot(pos);
        if (grid.GetItemInfo(root)->GetItemText().GetString() == title)
            return root;
    }
    return nullptr;
}

// Searches only below the first section with that title; the first child whose text matches wins.
CTreeItem* RowNamed(const CXSuperGridCtrlReportProve& grid, const std::string& section, const std::string& title)
{
    CTreeItem* root = SectionNamed(grid, section);
    if (!root)
        return nullptr;
    for (POSITION pos = grid.GetChildHeadPosition(root); pos;) {
        CTreeItem* row = grid.GetNextChild(root, pos);
        if (grid.GetItemInfo(row)->GetItemText().GetString() == title)
            return row;
    }
    return nullptr;
}

// One string per sub-item in grid order; a null item gives no cells, so a failed lookup reads as
// an empty row.
std::vector<std::string> CellsOfItem(const CXSuperGridCtrlReportProve& grid, CTreeItem* item)
{
    std::vector<std::string> cells;
    if (!item)
        return cells;
    const CXSuperGridCtrl::CItemInfo* info = grid.GetItemInfo(item);
    for (int i = 0; i < info->GetSubItemCount(); ++i)
        cells.push_back(info->GetSubItem(i).GetString());
    return cells;
}

} // namespace

RunReportTest::RunReportTest() :
    m_savedRaceLength(theApp.m_nRaceLengthType), m_savedVehicleType(theApp.m_nVehicleType)
{
    CString error;
    // An EXPECT, not an ASSERT, because a constructor cannot return early: the failure is recorded
    // and the test still runs.
    EXPECT_TRUE(theApp.OpenSensorDatabase(error)) << error.GetString();
}

RunReportTest::~RunReportTest()
{
    // The run files hold the converter: they go before the sensor database closes.
    theApp.CloseAllDocuments(FALSE);
    theApp.CloseSensorDatabase();
    // Puts back the values captured in the initializer list, so a SetRace in one test does not
    // reach the next.
    theApp.m_nRaceLengthType = m_savedRaceLength;
    theApp.m_nVehicleType = m_savedVehicleType;
}

RunFileContent RunReportTest::ReportFile(const std::vector<TestRun>& runs, const std::vector<PlainChannel>& channels,
                                         const std::string& testName)
{
    RunFileContent content = TestRunFile(runs, testName);
    // Copied before the assignment below replaces the list, which drops every other channel
    // TestRunFile made.
    const RunFileChannel speed = content.channels[0];
    content.channels = {speed};
    for (const PlainChannel& plain : channels) {
        RunFileChannel channel;
        channel.name = plain.name;
        channel.sensorCode = IDENTITY_SENSOR;
        channel.rateCode = speed.rateCode;
        channel.rawSamples = plain.samples;
        // Pads or cuts to Speed's sample count, padding with the last given sample or with value
        // when none are given; with 50 Speed samples and samples {1,2,3}, the channel is 1,2,3 and
        // then 3 repeated 47 times.
        channel.rawSamples.resize(speed.rawSamples.size(), plain.samples.empty() ? plain.value : plain.samples.back());
        content.channels.push_back(channel);
    }
    return content;
}

void RunReportTest::Load(const std::string& name, const RunFileContent& content)
{
    m_doc->LoadDrkFile(WriteRunFile(name, content), -1, 0, 1);
    // Lets queued messages run so the view the load opens exists before View or Grid reads it.
    m_session.Pump();
}

void RunReportTest::SetRace(int raceLength, int vehicleType)
{
    theApp.m_nRaceLengthType = raceLength;
    theApp.m_nVehicleType = vehicleType;
}

CViewFormPrincipaleProve* RunReportTest::View() const
{
    for (POSITION pos = m_doc->GetFirstViewPosition(); pos;) {
        // Takes the first view of that type; with none, Grid() would dereference null.
        if (auto* view = dynamic_cast<CViewFormPrincipaleProve*>(m_doc->GetNextView(pos)))
            return view;
    }
    return nullptr;
}

DRK_RUN& RunReportTest::Record(int openRun) const
{
    CDRKRun* run = m_doc->GetOpenRun(openRun);
    // The cast lets a test change the record before a refill; the open run is not checked for
    // null.
    return *const_cast<DRK_RUN*>(run->GetRecord());
}

std::vector<std::string> RunReportTest::Sections() const
{
    std::vector<std::string> titles;
    const CXSuperGridCtrlReportProve& grid = Grid();
    for (POSITION pos = grid.GetRootHeadPosition(); pos;)
        titles.push_back(grid.GetItemInfo(grid.GetNextRoot(pos))->GetItemText().GetString());
    return titles;
}

std::vector<std::string> RunReportTest::RowsOf(const std::string& section) const
{
    std::vector<std::string> rows;
    const CXSuperGridCtrlReportProve& grid = Grid();
    CTreeItem* root = SectionNamed(grid, section);
    if (!root)
        return rows;
    for (POSITION pos = grid.GetChildHeadPosition(root); pos;) {
        const CXSuperGridCtrl::CItemInfo* info = grid.GetItemInfo(grid.GetNextChild(root, pos));
        // The row's text and its m_value joined by '=', e.g. "Max=3" for a row of title Max and
        // value 3.
        rows.push_back(std::string(info->GetItemText().GetString()) + "=" + std::to_string(info->m_value));
    }
    return rows;
}

std::vector<std::string> RunReportTest::CellsOf(const std::string& section, const std::string& title) const
{
    const CXSuperGridCtrlReportProve& grid = Grid();
    return CellsOfItem(grid, title == section ? SectionNamed(grid, section) : RowNamed(grid, section, title));
}

std::vector<std::string> RunReportTest::CellsAt(const std::string& section, int index) const
{
    const CXSuperGridCtrlReportProve& grid = Grid();
    CTreeItem* root = SectionNamed(grid, section);
    // With no such section, pos starts null and the loop never runs.
    POSITION pos = root ? grid.GetChildHeadPosition(root) : nullptr;
    for (int i = 0; pos; ++i) {
        CTreeItem* row = grid.GetNextChild(root, pos);
        if (i == index)
            return CellsOfItem(grid, row);
    }
    // An index beyond the last row, or a negative one, yields no cells.
    return {};
}

int RunReportTest::GridRowOf(const std::string& section, const std::string& title) const
{
    CTreeItem* item = RowNamed(Grid(), section, title);
    return item ? Grid().GetItemIndex(item) : -1;
}

} // namespace trov::test
