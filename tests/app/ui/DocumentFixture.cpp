/*
 * Builds a headless document fixture and the run files its tests load. The fixture's first view
 * records every nonzero hint it gets into one shared list, which tests read through
 * RecordedHints(). The constructor opens the test database, registers a document template whose
 * first view is that recorder, creates the main frame and opens an empty document. The destructor
 * closes documents, the frame, the templates and then the database.
 */
#include "tests/app/ui/DocumentFixture.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CView.h"
#include "tests/support/TestDbBuilder.h"
#include "views/CWndMDIChild.h"

#include <cstring>
#include <filesystem>

namespace trov::test {

std::vector<RecordedHint>& RecordedHints()
{
    // Function-local static, so it is shared by every test in the process; the fixture clears it
    // on construction.
    static std::vector<RecordedHint> hints;
    return hints;
}

namespace {

// The document's first view (the run manager's place): it records what it is told.
class HintRecorderView : public CView
{
    DECLARE_DYNCREATE(HintRecorderView)
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override
    {
        // Hint 0 is not recorded; a value is read from the object only for hints from HINT_RUN_TAB
        // to HINT_COMPARE_RUN_2, otherwise value is 0.
        if (hint != 0)
            RecordedHints().push_back({hint, sender, hint >= HINT_RUN_TAB && hint <= HINT_COMPARE_RUN_2 ? HintValueOf(object) : 0});
    }
};
IMPLEMENT_DYNCREATE(HintRecorderView, CView)

void PutName(char* field, size_t size, const std::string& text)
{
    // Zero-filling first and copying at most size-1 bytes keeps the field NUL-terminated,
    // truncating long text.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

} // namespace

RunFileContent TestRunFile(const std::vector<TestRun>& runs, const std::string& testName)
{
    RunFileContent content = SampleRunFile(600);
    PutName(content.description.testName, sizeof content.description.testName, testName);
    uint32_t total = 0;
    content.laps.clear();
    content.runs.clear();
    for (const TestRun& run : runs) {
        content.laps.push_back({.duration = run.duration, .runId = run.id, .splits = {}});
        DRK_RUN record{};
        record.runId = run.id;
        PutName(record.runName, sizeof record.runName, "Pass " + std::to_string(run.id));
        record.runStartTime = run.start;
        record.time0060 = run.marks[0];
        record.time0330 = run.marks[1];
        record.time0660 = run.marks[2];
        record.time1000 = run.marks[3];
        record.time1320 = run.marks[4];
        content.runs.push_back(record);
        total += run.duration;
    }
    // Samples past the last lap's end, at 10 and 20 Hz.
    const uint32_t speedSamples = total / 100 + 10;
    content.channels[0].rawSamples.assign(speedSamples, 0);
    content.channels[1].rawSamples.assign(2 * speedSamples, 0);
    for (uint32_t i = 0; i < speedSamples; ++i)
        content.channels[0].rawSamples[i] = static_cast<uint16_t>(100 + i % 500);
    for (uint32_t i = 0; i < 2 * speedSamples; ++i)
        content.channels[1].rawSamples[i] = static_cast<uint16_t>(2000 + i % 1000);
    // The math channel's count matches channel 1's 20 Hz samples.
    content.channels[2].mathSampleCount = 2 * speedSamples;
    return content;
}

DocumentTest::DocumentTest()
{
    RecordedHints().clear();
    CString error;
    EXPECT_TRUE(theApp.OpenTestDatabase(error)) << error.GetString();
    std::filesystem::create_directories(m_home / "DATA");
    m_template = new CMultiDocTemplate(128, RUNTIME_CLASS(CVelloranDoc), RUNTIME_CLASS(CWndMDIChild),
                                       RUNTIME_CLASS(HintRecorderView));
    theApp.AddDocTemplate(m_template);
    m_main = new CMDIFrameWnd; // deletes itself when its window goes
    EXPECT_TRUE(m_main->Create(nullptr, "Trov", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 640)));
    theApp.m_pMainWnd = m_main;
    m_main->ShowWindow(SW_SHOW);
    m_doc = static_cast<CVelloranDoc*>(m_template->OpenDocumentFile(nullptr));
    EXPECT_NE(m_doc, nullptr);
    // Pumping lets the new view's initial updates arrive, and clearing afterwards leaves each test
    // only the hints it causes.
    m_session.Pump();
    RecordedHints().clear();
}

DocumentTest::~DocumentTest()
{
    // The documents and frame are closed only while the main window is still registered.
    if (theApp.m_pMainWnd) {
        theApp.CloseAllDocuments(FALSE);
        m_main->DestroyWindow();
    }
    theApp.m_pMainWnd = nullptr;
    m_session.Pump();
    theApp.DeleteDocTemplates();
    theApp.CloseTestDatabase();
}

CString DocumentTest::WriteRunFile(const std::string& name, const RunFileContent& content)
{
    m_home.Folder().WriteFile("DATA/" + name, AsText(BuildRunFile(content)));
    return CString((m_home / ("DATA/" + name)).c_str());
}

std::string DocumentTest::Sql(const std::string& sql) const
{
    return SqliteClientQuery(m_home / "DATABASE/DrkTest_DB_200run.db", sql);
}

} // namespace trov::test
