/*
 * Fixture helpers that write run files, catalogue them and drive the run grid to load, unload and
 * select them. WriteCataloguedRun writes a file through WriteFileOfVersion, adds a test and its
 * run "Pass 1", then refills the grid. Load, SelectRun and UnloadFile each refill the grid before
 * selecting, so rows always match the database. UseRaceLength changes the application's settings,
 * and the destructor puts them back. RefuseRunRows adds or drops a trigger that makes every
 * TAB_RUN update fail.
 */
#include "tests/testdb/ui/LoadedFileFixture.h"

#include "runfile/CDRK.h"
#include "runfile/CDRKRuns.h"

#include <cstddef>
#include <cstring>
#include <numeric>

namespace trov::test {

// Restores the race length and unit system from the fixture's copies, so a test that called
// UseRaceLength leaves no settings behind for the next one.
LoadedFileTest::~LoadedFileTest()
{
    theApp.m_nRaceLengthType = m_raceLength;
    theApp.m_unitSystem = m_units;
}

CString LoadedFileTest::WriteFileOfVersion(const std::string& name, RunFileContent content, int version)
{
    content.version = version;
    std::vector<uint8_t> bytes;
    // Only versions strictly between DRK_VERSION_451 and DRK_VERSION_600 get logger data and a
    // firmware value written over the built bytes at the header's firmwareVersion offset.
    if (version > DRK_VERSION_451 && version < DRK_VERSION_600) {
        content.loggerData = {1, 2, 3, 4, 5, 6, 7, 8};
        bytes = BuildRunFile(content);
        const uint32_t firmware = 0x200010;
        std::memcpy(bytes.data() + offsetof(DRK_HEADER, firmwareVersion), &firmware, sizeof firmware);
    } else {
        bytes = BuildRunFile(content);
    }
    m_home.Folder().WriteFile("DATA/" + name, AsText(bytes));
    return CString((m_home / ("DATA/" + name)).c_str());
}

CString LoadedFileTest::WriteCataloguedRun(const std::string& name, int version, const RunFileContent& content)
{
    const CString path = WriteFileOfVersion(name, content, version);
    // The test is named after the file without its extension, so "b.drk" gives a test "b", and
    // SelectRun later finds its row as "Pass 1 (b)"-style text by that name.
    AddRun(AddTest(CString(name.substr(0, name.rfind('.')).c_str()), path), 1, "Pass 1");
    m_grid->FillRunList();
    return path;
}

void LoadedFileTest::SelectRun(const std::string& name)
{
    m_grid->FillRunList();
    for (int row = 0; row < m_grid->GetItemCount(); ++row)
        if (std::string(m_grid->GetItemText(row, 0).GetString()).rfind(name + " (", 0) == 0)
            return SelectRows({row});
    ADD_FAILURE() << "no row of " << name;
}

void LoadedFileTest::Load(const std::string& name)
{
    SelectRun(name);
    m_grid->LoadSelectedRuns();
}

void LoadedFileTest::UnloadFile()
{
    m_grid->FillRunList();
    std::vector<int> rows(static_cast<size_t>(m_grid->GetItemCount()));
    std::iota(rows.begin(), rows.end(), 0);
    SelectRows(rows);
    m_grid->UnloadSelectedRuns();
}

bool LoadedFileTest::Exit()
{
    const HWND main = m_main->m_hWnd;
    ::SendMessage(main, WM_CLOSE, 0, 0);
    m_session.Pump();
    // If the window survives WM_CLOSE, the close was refused, and the pointers are kept because
    // the frame and document still exist.
    if (::IsWindow(main))
        return false;
    theApp.m_pMainWnd = nullptr;
    m_doc = nullptr;
    m_main = nullptr;
    return true;
}

CDRKRun* LoadedFileTest::LoadedRun(int id) const
{
    CDRK* file = m_doc->GetLoadedFile(0);
    int index = -1;
    // Gives null when no file is loaded or when the file has no run with that id.
    return file && file->FindRunRecord(static_cast<uint16_t>(id), &index) == 1 ? file->GetRuns()->GetAt(index)
                                                                                : nullptr;
}

void LoadedFileTest::UseRaceLength(int type)
{
    theApp.m_nRaceLengthType = type;
    theApp.m_unitSystem.SetUnitsForRaceLength(type);
}

void LoadedFileTest::RefuseRunRows(bool refuse)
{
    // The trigger aborts every UPDATE on TAB_RUN with 'rows refused'. Calling this with false when
    // no trigger exists makes the DROP fail.
    Sql(refuse ? "CREATE TRIGGER refuse_rows BEFORE UPDATE ON TAB_RUN BEGIN SELECT RAISE(ABORT, 'rows refused'); END;"
               : "DROP TRIGGER refuse_rows;");
}

} // namespace trov::test
