// Data > Import test file over 200 version-600 run files of about 1 MB each on the fixed disk,
// chosen together in the file dialog: each opened in full with the program's converters, taken
// through the test-properties dialog (answered by the session's script), catalogued and saved
// with its texts, then the grid's refill, which builds every new test's run rows from its file.
// Per file; the CPU time is the whole process's, as the open converts channels on helper threads too.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "bench/BenchRunFiles.h"
#include "platform/core/DriveType.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/DialogDriver.h"
#include "resources/ids.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/ui/CXSuperGridCtrlProveRun.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"
#include "views/CWndMDIChild.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FILES = 200;

class EmptyView : public CView
{
    DECLARE_DYNCREATE(EmptyView)

public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(EmptyView, CView)

// One disk, fixed, whatever the machine's temporary folder is: the files are taken where they lie.
std::string FixedDiskOnly()
{
    return "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n";
}

// The program's main frame, its document and the run manager's grid, on both databases.
struct RunManager
{
    RunManager()
    {
        platform::core::SetMountTableSource(FixedDiskOnly, [](const std::string&) { return false; });
        CString error;
        opened = theApp.OpenTestDatabase(error) && theApp.OpenSensorDatabase(error);
        docTemplate = new CMultiDocTemplate(128, RUNTIME_CLASS(CVelloranDoc), RUNTIME_CLASS(CWndMDIChild),
                                            RUNTIME_CLASS(EmptyView));
        theApp.AddDocTemplate(docTemplate);
        main = new CMDIFrameWnd; // deletes itself when its window goes
        main->Create(nullptr, "Trov", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 800));
        theApp.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        auto* doc = static_cast<CVelloranDoc*>(docTemplate->OpenDocumentFile(nullptr));
        CSelezionePersonale::ReleaseInstance();
        grid = std::make_unique<CXSuperGridCtrlProveRun>(nullptr, doc);
        grid->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 1180, 700), main, 1451);
        session.Pump();
    }
    ~RunManager()
    {
        grid.reset();
        CSelezionePersonale::ReleaseInstance();
        theApp.CloseAllDocuments(FALSE);
        main->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        session.Pump();
        theApp.DeleteDocTemplates();
        theApp.CloseSensorDatabase();
        theApp.CloseTestDatabase();
        platform::core::SetMountTableSource(nullptr, nullptr);
    }

    platform::headless::TestSession session;
    trov::test::TempProgramHome home;
    bool opened = false;
    CMultiDocTemplate* docTemplate = nullptr;
    CMDIFrameWnd* main = nullptr;
    std::unique_ptr<CXSuperGridCtrlProveRun> grid;
};

void ImportThroughTheMenu(benchmark::State& state)
{
    RunManager manager;
    if (!manager.opened) {
        state.SkipWithError("the databases did not open");
        return;
    }
    const std::string bytes = trov::bench::OneMegabyteRunFileBytes();
    std::vector<std::string> names, paths;
    for (int i = 0; i < FILES; ++i) {
        names.push_back("Season/run" + std::to_string(i) + ".drk");
        paths.push_back(manager.home / names.back());
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Fresh files each time: the import saves texts into them and takes their first backups.
        std::filesystem::remove_all(manager.home / "Season");
        std::filesystem::create_directories(manager.home / "Season");
        for (const std::string& name : names)
            manager.home.Folder().WriteFile(name, bytes);
        trov::test::SqliteClientQuery(manager.home / "DATABASE/DrkTest_DB_200run.db",
                                      "DELETE FROM TAB_RUN; DELETE FROM TAB_PROVE;");
        manager.session.Script().ExpectFileDialog().Choose(paths);
        manager.session.Script()
            .ExpectDialog(IDD_TEST_PROPERTIES,
                          [](platform::ui::DialogDriver& dialog) {
                              dialog.SetText(IDC_TEST_NAME, "Sunday é");
                              dialog.Ok();
                          })
            .Times(FILES);
        state.ResumeTiming();
        manager.grid->ImportRunFiles();
        state.PauseTiming();
        if (!manager.session.Script().TakeFailures().empty() || manager.grid->GetItemCount() != 2 * FILES)
            state.SkipWithError("not every file was imported with its two runs");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * FILES);
}
// Files a second of wall time (what the racer waits for); the CPU column is the whole process.
BENCHMARK(ImportThroughTheMenu)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
