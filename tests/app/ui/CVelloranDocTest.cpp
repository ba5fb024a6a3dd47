// The document on real run files and a real test database, headless: the time window and cursor
// arithmetic, the jumps, the compare combos, the frames of the view slots, and loading, saving and
// unloading with what reaches the files, the rows, the profiles and the views.

#include "tests/app/ui/DocumentFixture.h"

#include "app/GpsLoadStep.h"
#include "app/ProgramHomeSetup.h"
#include "platform/core/FileCalls.h"
#include "platform/db/CDatabase.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "testdb/IDBFileDRKDragster.h"
#include "controls/CXTabCtrl.h"
#include "tests/runfile/InvalidArgument.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDbBuilder.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CWndMDIChild.h"
#include "views/ViewSetProfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace trov::test;

const std::vector<TestRun> THREE_RUNS = {
    {.id = 1, .duration = 9000, .start = 300},
    {.id = 2, .duration = 1500, .start = 2000},
    {.id = 3, .duration = 120000, .start = 300},
};

// The runs as a fresh download from the logger holds them: no names, no notes.
RunFileContent WithoutRunTexts(RunFileContent content)
{
    for (DRK_RUN& run : content.runs)
        std::memset(run.runName, 0, sizeof run.runName);
    return content;
}

class Document : public DocumentTest
{
protected:
    // Loads the three-run file whole; with reset comments, as a fresh download holds it.
    void LoadThreeRuns(BOOL resetComments = FALSE)
    {
        const RunFileContent content = TestRunFile(THREE_RUNS);
        m_path = WriteRunFile("Three.drk", resetComments ? WithoutRunTexts(content) : content);
        m_doc->LoadDrkFile(m_path, -1, resetComments, TRUE);
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        RecordedHints().clear();
    }
    CDRKRun* Run(int id) const
    {
        CDRKRuns* runs = m_doc->GetLoadedFile(0)->GetRuns();
        for (int i = 0; i < runs->GetCount(); ++i)
            if (runs->GetAt(i)->GetRecord()->runId == id)
                return runs->GetAt(i);
        return nullptr;
    }
    std::vector<LPARAM> Hints() const
    {
        std::vector<LPARAM> hints;
        for (const RecordedHint& h : RecordedHints())
            hints.push_back(h.hint);
        return hints;
    }
    // The analysis and loaded-test frames open now, by slot.
    std::vector<int> OpenFrames() const
    {
        std::vector<int> slots;
        for (CWnd* child = m_main->MDIGetActive(); child; child = nullptr) {
        }
        for (HWND h = ::GetWindow(m_main->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (auto* frame = dynamic_cast<CWndMDIChild*>(CWnd::FromHandlePermanent(h)))
                if (frame->m_nKind >= 0 && frame->m_nKind <= LOADED_TEST_SLOT)
                    slots.push_back(frame->m_nKind);
        std::sort(slots.begin(), slots.end());
        return slots;
    }
    ViewSetProfile& Profiles() const { return *m_doc->GetViewSetProfile(); }
    // The state the document gives the Add Analysis View command.
    bool AddViewEnabled() const
    {
        struct Recorder : CCmdUI
        {
            bool enabled = false;
            void Enable(BOOL on) override
            {
                enabled = on != FALSE;
                m_bEnableChanged = TRUE;
            }
        } ui;
        ui.m_nID = ID_ADD_ANALYSIS_VIEW;
        ui.DoUpdate(m_doc, TRUE);
        return ui.enabled;
    }

    CString m_path;
};

TEST_F(Document, TimeWindowFollowsTheShortestShownRun)
{
    LoadThreeRuns();
    struct Case
    {
        std::vector<int> shown;
        uint32_t request;
        uint32_t expected;
    };
    const Case cases[] = {
        {{1}, 20000, 8000},      // the first step not above 9000
        {{2}, 20000, 1500},      // below 2000: the run itself
        {{1}, 9000, 9000},       // a request equal to the shortest run is kept
        {{1, 3}, 20000, 8000},
        {{3}, 20000, 20000},
    };
    for (const Case& c : cases) {
        if (c.shown.size() == 1)
            m_doc->ShowOneRun(Run(c.shown[0]), FALSE);
        else
            m_doc->ShowTwoRuns(Run(c.shown[0]), Run(c.shown[1]), FALSE);
        RecordedHints().clear();
        m_doc->SetTimeWindow(c.request, TRUE);
        EXPECT_EQ(Profiles().TimeWindow, c.expected) << c.request;
        for (int i = 0; i < m_doc->GetShownRunCount(); ++i)
            EXPECT_EQ(Shown(i)->GetWindowLength(0), c.expected);
        EXPECT_EQ(Hints(), std::vector<LPARAM>{HINT_TIME_WINDOW});
    }
    // A window that would end past 120 s is moved back (run 1 allows a window of 8000; its laps
    // start the file, whose samples reach past 120 s).
    m_doc->ShowOneRun(Run(1), FALSE);
    m_doc->SetRunWindowStart(115000, 0, FALSE);
    m_doc->SetTimeWindow(10000, FALSE);
    EXPECT_EQ(m_doc->GetRunWindowStart(0), 112000u);
    m_doc->SetRunWindowStart(-40, 0, FALSE);
    EXPECT_EQ(m_doc->GetRunWindowStart(0), 0u);
}

TEST_F(Document, ShowOneRunOpensItsWindowHalfASecondBeforeTheStart)
{
    LoadThreeRuns();
    Profiles().TimeWindow = 12000;
    m_doc->ShowOneRun(Run(1), TRUE); // starts at 300 ms
    EXPECT_EQ(m_doc->GetRunWindowStart(0), 0u);
    EXPECT_FLOAT_EQ(Profiles().Cursor, 300.0f / 12000.0f);
    EXPECT_EQ(Hints(), std::vector<LPARAM>{HINT_SHOWN_RUNS});

    // Cursor moves by time: 800 ms of an 8 s window is a tenth of it.
    m_doc->SetTimeWindow(8000, FALSE);
    m_doc->SetCursorPosition(0.5f, FALSE);
    RecordedHints().clear();
    m_doc->MoveCursorForward(800, TRUE);
    EXPECT_NEAR(Profiles().Cursor, 0.6f, 1e-4);
    m_doc->MoveCursorBack(1600, TRUE);
    EXPECT_NEAR(Profiles().Cursor, 0.4f, 1e-4);
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{HINT_CURSOR, HINT_CURSOR}));

    m_doc->ShowTwoRuns(Run(3), Run(2), TRUE); // run 2 starts at 2000 ms
    ASSERT_EQ(m_doc->GetShownRunCount(), 2);
    EXPECT_EQ(Shown(0), Run(3));
    EXPECT_EQ(m_doc->GetRunWindowStart(1) - Run(2)->GetWindowStartTime(0), 0u);
    EXPECT_TRUE(RaisesInvalidArgument([this] { m_doc->GetShownRun(2); }));
}

TEST_F(Document, JumpsGoToTheNextOrPreviousMarkAndWrap)
{
    LoadThreeRuns();
    m_doc->ShowOneRun(Run(1), FALSE); // marks: 300, 1300, 3300, 4800, 5800, 6800
    m_doc->SetTimeWindow(8000, FALSE);
    ASSERT_EQ(m_doc->GetRunWindowStart(0), 0u);
    using Jump = std::function<void(CVelloranDoc&, BOOL)>;
    struct Case
    {
        const char* what;
        Jump jump;
        BOOL forward;
        uint32_t windowStart;
        uint32_t cursorMs;
        float expected; // cursor fraction after the jump
    };
    const Case cases[] = {
        {"quarter from 0", std::mem_fn(&CVelloranDoc::JumpSplitQuarterMile), TRUE, 0, 0, 300.0f / 8000},
        {"quarter from the start", std::mem_fn(&CVelloranDoc::JumpSplitQuarterMile), TRUE, 0, 300, 1300.0f / 8000},
        {"quarter past the last", std::mem_fn(&CVelloranDoc::JumpSplitQuarterMile), TRUE, 0, 7000, 300.0f / 8000},
        {"quarter back at the start", std::mem_fn(&CVelloranDoc::JumpSplitQuarterMile), FALSE, 0, 300, 6800.0f / 8000},
        {"quarter back", std::mem_fn(&CVelloranDoc::JumpSplitQuarterMile), FALSE, 0, 5000, 4800.0f / 8000},
        {"eighth past 660", std::mem_fn(&CVelloranDoc::JumpSplitEighthMile), TRUE, 0, 4800, 300.0f / 8000},
        {"eighth back before the start", std::mem_fn(&CVelloranDoc::JumpSplitEighthMile), FALSE, 0, 200, 4800.0f / 8000},
        {"330 ft", std::mem_fn(&CVelloranDoc::JumpSplit330Feet), TRUE, 0, 1300, 3300.0f / 8000},
        {"500 ft finish", std::mem_fn(&CVelloranDoc::JumpSplit500Feet), TRUE, 0, 1300, 4800.0f / 8000},
        {"150 m finish", std::mem_fn(&CVelloranDoc::JumpSplit150Meters), TRUE, 0, 300, 4800.0f / 8000},
        // A mark before the window puts the cursor at its left edge.
        {"back before the window", std::mem_fn(&CVelloranDoc::JumpSplitQuarterMile), FALSE, 2000, 2500, 0.0f},
    };
    for (const Case& c : cases) {
        m_doc->SetRunWindowStart(static_cast<int>(c.windowStart), 0, FALSE);
        m_doc->SetCursorPosition(static_cast<float>(c.cursorMs - c.windowStart) / 8000.0f, FALSE);
        RecordedHints().clear();
        c.jump(*m_doc, c.forward);
        EXPECT_NEAR(Profiles().Cursor, c.expected, 1e-6) << c.what;
        EXPECT_EQ(Hints(), std::vector<LPARAM>{HINT_CURSOR}) << c.what;
    }
}

TEST_F(Document, CompareCombosRefuseTheSameRunAndNameTheSender)
{
    LoadThreeRuns();
    CComboBox combo1, combo2;
    ASSERT_TRUE(combo1.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 200), m_main, 901));
    ASSERT_TRUE(combo2.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 200), m_main, 902));
    m_doc->FillRunCombo(&combo1);
    m_doc->FillRunCombo(&combo2);
    ASSERT_EQ(combo1.GetCount(), 3);
    CString text;
    combo1.GetLBText(2, text);
    EXPECT_STREQ(text.GetString(), "3-3 - Test day");
    combo1.SetCurSel(0);
    combo2.SetCurSel(1);
    m_doc->ShowTwoRuns(Run(1), Run(2), FALSE);
    CView* sender = reinterpret_cast<CView*>(&combo1); // any view pointer: the hints name it

    combo1.SetCurSel(2);
    m_doc->OnCompareRun1Changed(sender, &combo1, &combo2);
    EXPECT_EQ(Shown(0), Run(3));
    EXPECT_EQ(Shown(1), Run(2));
    ASSERT_EQ(RecordedHints().size(), 2u);
    EXPECT_EQ(RecordedHints()[0], (RecordedHint{HINT_COMPARE_RUN_1, sender, 2}));
    EXPECT_EQ(RecordedHints()[1].hint, HINT_SHOWN_RUNS);

    RecordedHints().clear();
    combo1.SetCurSel(1); // the run combo 2 shows
    m_doc->OnCompareRun1Changed(sender, &combo1, &combo2);
    EXPECT_EQ(combo1.GetCurSel(), 2);
    EXPECT_TRUE(RecordedHints().empty());

    combo2.SetCurSel(0);
    m_doc->OnCompareRun2Changed(sender, &combo1, &combo2);
    EXPECT_EQ(RecordedHints().front(), (RecordedHint{HINT_COMPARE_RUN_2, sender, 0}));
    EXPECT_EQ(Shown(0), Run(3));
    EXPECT_EQ(Shown(1), Run(1));
    combo1.DestroyWindow();
    combo2.DestroyWindow();
}

TEST_F(Document, FramesOpenPerUsedSlotOnceEach)
{
    for (int slot = 0; slot < VIEW_SLOT_COUNT; ++slot)
        Profiles().SetViewUsed(slot, slot == 2 || slot == 5);
    EXPECT_FALSE(AddViewEnabled()); // no run shown
    LoadThreeRuns();
    EXPECT_TRUE(AddViewEnabled());
    EXPECT_EQ(OpenFrames(), (std::vector<int>{2, 5, LOADED_TEST_SLOT}));
    m_doc->AppendFrametoDocument(2, RUNTIME_CLASS(CView_Time));
    EXPECT_EQ(OpenFrames(), (std::vector<int>{2, 5, LOADED_TEST_SLOT}));

    // Add Analysis View takes the first free slot; a full set refuses more.
    m_main->SendMessage(WM_COMMAND, ID_ADD_ANALYSIS_VIEW);
    EXPECT_TRUE(m_doc->IsFrameOpen(0));
    EXPECT_TRUE(Profiles().IsViewUsed(0));
    for (int i = 0; i < 10; ++i)
        m_doc->OnExtraTabSelected();
    EXPECT_EQ(Profiles().GetUsedViewCount(), VIEW_SLOT_COUNT);
    EXPECT_EQ(OpenFrames().size(), 9u);
    EXPECT_FALSE(AddViewEnabled());
}

TEST_F(Document, ExtraTabAddsViewsUntilEightAreUsed)
{
    LoadThreeRuns();
    COXTabWorkspace* strip = m_tabClient.GetTabCtrl();
    const auto lastTab = [strip] {
        char text[64] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        strip->GetItem(strip->GetItemCount() - 1, &item);
        return std::string(text);
    };
    m_session.Advance(COXTabWorkspace::kRefreshPeriod);
    ASSERT_EQ(lastTab(), "...");
    // Choosing it adds a view in the first free slot.
    CRect extra;
    strip->GetItemRect(strip->GetItemCount() - 1, &extra);
    m_session.Click(strip->m_hWnd, extra.CenterPoint());
    m_session.Advance(COXTabWorkspace::kRefreshPeriod);
    EXPECT_TRUE(m_doc->IsFrameOpen(1));
    EXPECT_EQ(lastTab(), "...");

    while (Profiles().GetUsedViewCount() < VIEW_SLOT_COUNT)
        m_doc->OnExtraTabSelected();
    m_session.Advance(COXTabWorkspace::kRefreshPeriod);
    EXPECT_NE(lastTab(), "...");

    // Removing a view brings it back.
    CView* view = nullptr;
    for (POSITION pos = m_doc->GetFirstViewPosition(); pos && !view;) {
        CView* each = m_doc->GetNextView(pos);
        if (auto* analysis = dynamic_cast<CView_Time*>(each); analysis && analysis->GetViewSlot() == 3)
            view = analysis;
    }
    ASSERT_NE(view, nullptr);
    m_doc->RemoveAnalysisView(3, view);
    m_session.Advance(COXTabWorkspace::kRefreshPeriod);
    EXPECT_FALSE(m_doc->IsFrameOpen(3));
    EXPECT_FALSE(Profiles().IsViewUsed(3));
    EXPECT_EQ(lastTab(), "...");
}

TEST_F(Document, RunTabsShowOneRunOrTheComparedPair)
{
    LoadThreeRuns();
    CXTabCtrl tabs(1, 0);
    CComboBox combo1, combo2;
    ASSERT_TRUE(tabs.Create(WS_CHILD, CRect(0, 0, 600, 30), m_main, 900));
    ASSERT_TRUE(combo1.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 200), m_main, 901));
    ASSERT_TRUE(combo2.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 200), m_main, 902));
    m_doc->FillRunCombo(&combo1);
    m_doc->FillRunCombo(&combo2);
    m_doc->ShowOneRun(Run(2), FALSE);
    m_doc->FillRunTabs(&tabs, 0);
    ASSERT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetCurSel(), 1); // the shown run's tab
    tabs.InsertTab(0, "Run compare", FALSE);
    CView* sender = reinterpret_cast<CView*>(&tabs);

    tabs.SetCurSel(3);
    EXPECT_EQ(m_doc->GetFileOfRunTab(&tabs, 1), m_doc->GetLoadedFile(0));
    RecordedHints().clear();
    m_doc->OnRunTabChanged(sender, &tabs, &combo1, &combo2, 1);
    EXPECT_EQ(RecordedHints().front(), (RecordedHint{HINT_RUN_TAB, sender, 3}));
    EXPECT_EQ(RecordedHints().back().hint, HINT_SHOWN_RUNS);
    ASSERT_EQ(m_doc->GetShownRunCount(), 1);
    EXPECT_EQ(Shown(0), Run(3));

    tabs.SetCurSel(0);
    EXPECT_EQ(m_doc->GetFileOfRunTab(&tabs, 1), nullptr);
    RecordedHints().clear();
    m_doc->OnRunTabChanged(sender, &tabs, &combo1, &combo2, 1);
    ASSERT_EQ(RecordedHints().size(), 4u);
    EXPECT_EQ(RecordedHints()[0], (RecordedHint{HINT_RUN_TAB, sender, 0}));
    EXPECT_EQ(RecordedHints()[1], (RecordedHint{HINT_COMPARE_RUN_1, sender, 0}));
    EXPECT_EQ(RecordedHints()[2], (RecordedHint{HINT_COMPARE_RUN_2, sender, 1}));
    EXPECT_EQ(Shown(0), Run(1));
    EXPECT_EQ(Shown(1), Run(2));
    tabs.DestroyWindow();
    combo1.DestroyWindow();
    combo2.DestroyWindow();
}

TEST_F(Document, WithoutUsedSlotsViewZeroAndTheLoadedTestViewOpen)
{
    for (int slot = 0; slot < VIEW_SLOT_COUNT; ++slot)
        Profiles().SetViewUsed(slot, false);
    LoadThreeRuns();
    EXPECT_EQ(OpenFrames(), (std::vector<int>{0, LOADED_TEST_SLOT}));
}

TEST_F(Document, LoadingRunsOfALoadedFile)
{
    m_path = WriteRunFile("Three.drk", TestRunFile(THREE_RUNS));
    m_doc->LoadDrkFile(m_path, 1, FALSE, TRUE);
    EXPECT_EQ(Hints(), std::vector<LPARAM>{HINT_RUNS_LOADED});
    // Runs whose summary says so open with the file: close all but run 1.
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), 2);
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), 3);
    ASSERT_EQ(m_doc->GetOpenRunCount(), 1);
    const std::vector<int> frames = OpenFrames();
    CDRKRun* shown = Shown(0);

    struct Step
    {
        int run;
        const char* message; // null: none
        int openRuns;
        bool hint;
    };
    const Step steps[] = {
        {3, nullptr, 2, true},                      // another run of the file: open, views told
        {3, "was already opened", 2, false},
        {7, "Run 7 is not in file", 2, false},
        {-1, nullptr, 3, true},                     // the whole file: its closed runs open
        {-1, "was already opened", 3, false},
    };
    for (const Step& s : steps) {
        RecordedHints().clear();
        if (s.message)
            m_session.Script().ExpectMessageBox(s.message).Answer(IDOK);
        m_doc->LoadDrkFile(m_path, s.run, FALSE, TRUE);
        EXPECT_EQ(m_doc->GetOpenRunCount(), s.openRuns) << s.run;
        EXPECT_EQ(m_doc->GetLoadedFileCount(), 1);
        EXPECT_EQ(Hints(), s.hint ? std::vector<LPARAM>{HINT_RUNS_LOADED} : std::vector<LPARAM>{});
        EXPECT_EQ(Shown(0), shown);
        EXPECT_EQ(OpenFrames(), frames);
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
    // Paths compare exactly: another case is another file.
    m_home.Folder().WriteFile("DATA/three.drk", m_home.Folder().ReadFile("DATA/Three.drk"));
    m_doc->LoadDrkFile(CString((m_home / "DATA/three.drk").c_str()), -1, FALSE, TRUE);
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 2);
    EXPECT_EQ(m_doc->FindOpenFile(m_doc->GetLoadedFile(0)->GetFolder(), "Three.drk", 2), m_doc->GetLoadedFile(0));
    EXPECT_EQ(m_doc->FindOpenFile(m_doc->GetLoadedFile(0)->GetFolder(), "THREE.drk", -1), nullptr);
}

namespace {
std::vector<std::pair<std::string, uint16_t>> g_gpsSteps;
void RecordGpsStep(CDRK&, const CString& path, uint16_t key) { g_gpsSteps.emplace_back(path.GetString(), key); }
} // namespace

// Other spellings of a loaded file's path name the same file: one object, whatever the path.
TEST_F(Document, OneFileIsOneObjectUnderEveryPathThatNamesIt)
{
    m_path = WriteRunFile("Three.drk", TestRunFile(THREE_RUNS));
    std::filesystem::create_directory_symlink(m_home / "DATA", m_home / "Linked");
    m_doc->LoadDrkFile(m_path, -1, FALSE, TRUE);
    const std::string data = m_home.Path() + "/DATA/";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_home.Path());
    for (const std::string& other : {data + "./Three.drk", m_home.Path() + "//DATA/Three.drk", std::string("DATA/Three.drk"),
                                     m_home.Path() + "/Linked/Three.drk"}) {
        SCOPED_TRACE(other);
        m_session.Script().ExpectMessageBox("was already opened").Answer(IDOK);
        m_doc->LoadDrkFile(CString(other.c_str()), -1, FALSE, TRUE);
        EXPECT_EQ(m_doc->GetLoadedFileCount(), 1);
        const std::string folder = other.substr(0, other.rfind('/') + 1);
        EXPECT_EQ(m_doc->FindOpenFile(CString(folder.c_str()), "Three.drk", 2), m_doc->GetLoadedFile(0));
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(m_doc->FindOpenFile(CString(data.c_str()), "three.drk", -1), nullptr); // case is kept
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

TEST_F(Document, EachLoadedFileRunsTheGpsStepUnderTheCountOfFilesBeforeIt)
{
    const CString first = WriteRunFile("First.drk", TestRunFile(THREE_RUNS));
    const CString second = WriteRunFile("Second.drk", TestRunFile(THREE_RUNS));
    g_gpsSteps.clear();
    const GpsLoadStepFunction real = SetGpsLoadStep(RecordGpsStep);
    m_doc->LoadDrkFile(first, -1, FALSE, TRUE);
    m_session.Script().ExpectMessageBox("was already opened").Answer(IDOK);
    m_doc->LoadDrkFile(first, 2, FALSE, TRUE);  // already loaded: no second step
    m_doc->LoadDrkFile(second, -1, FALSE, TRUE);
    SetGpsLoadStep(real);
    const std::vector<std::pair<std::string, uint16_t>> expected{{first.GetString(), 0}, {second.GetString(), 1}};
    EXPECT_EQ(g_gpsSteps, expected);
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

TEST_F(Document, ResetCommentsAndStoredMeasuresFromTheChannelRecords)
{
    LoadThreeRuns(TRUE);
    const DRK_RUN* record = Run(2)->GetRecord();
    EXPECT_STREQ(record->runName, "Run 2");
    EXPECT_STREQ(record->runNote, "Insert here your run comments.");
    EXPECT_STREQ(record->noteTimeslip, "Insert here your time slip comments.");
    EXPECT_STREQ(record->noteWeather, "Insert here your weather information comments.");
    EXPECT_STREQ(record->noteReadings, "Insert here your run readings comments.");
    EXPECT_STREQ(record->noteSettings, "Insert here your run settings comments.");

    CDRK* file = m_doc->GetLoadedFile(0);
    for (int slot : {0, 7}) {
        for (int c = 0; c < file->GetMeasureCount(); ++c) {
            const DRK_MEASURE* channel = file->GetMeasureRecord(c);
            CStoredMeas* stored = Profiles().FindStoredMeas(slot, channel->name);
            ASSERT_NE(stored, nullptr) << channel->name;
            EXPECT_EQ(stored->iniz, channel->plotMin);
            EXPECT_EQ(stored->fine, channel->plotMax);
            EXPECT_EQ(stored->b_al_max != 0, (channel->alarmFlags & 0x10) != 0);
            EXPECT_EQ(stored->IsShown() != 0, channel->shown != 0 || std::string(channel->name) == "RPM")
                << channel->name;
            // Both axes asked for; the profile keeps them for shown channels only.
            EXPECT_EQ(stored->axOvlpd, stored->IsShown() ? 1 : 0) << channel->name;
        }
        EXPECT_STREQ(Profiles().GetMeasureX1(slot)->nome.GetString(), "Speed");
        EXPECT_STREQ(Profiles().GetMeasure3D(slot)->nome.GetString(), "Speed");
    }
}

TEST_F(Document, UnloadingOneRunAndThenTheLast)
{
    LoadThreeRuns();
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), 3);
    ASSERT_EQ(m_doc->GetOpenRunCount(), 2);
    const std::vector<int> frames = OpenFrames();
    RecordedHints().clear();

    m_doc->UnloadOpenRun(0); // run 1: the file stays and shows run 2, the views stay
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 1);
    ASSERT_EQ(m_doc->GetOpenRunCount(), 1);
    EXPECT_EQ(Shown(0)->GetRecord()->runId, 2);
    EXPECT_EQ(OpenFrames(), frames);
    EXPECT_EQ(Hints(), std::vector<LPARAM>{HINT_FILES_CLOSED});

    m_doc->UnloadOpenRun(0); // the last one: the file goes, and every view with it
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(m_doc->GetShownRunCount(), 0);
    EXPECT_TRUE(OpenFrames().empty());
    for (int slot = 0; slot <= LOADED_TEST_SLOT; ++slot)
        EXPECT_FALSE(m_doc->IsFrameOpen(slot));
    EXPECT_TRUE(RaisesInvalidArgument([this] { m_doc->UnloadOpenRun(0); }));
}

// A file the test database knows, with rows for runs 1 and 2 and one for a run the file lacks.
// Run 1 as edited; run 2 from its record (its 1320-ft time also in 1/10000 s); run 9 untouched;
// the race length kept from the table.
const char* const ROWS_AFTER_SAVE = "1|Renamed|71234|1|Windy|3\n2|Pass 2|65000|||3\n9|old||||3";
// The same rows written back from the file as it lies on disk, unedited.
const char* const ROWS_OF_THE_FILE = "1|Pass 1|65000|0||3\n2|Pass 2|65000|||3\n9|old||||3";

class DocumentWithTestRows : public Document
{
protected:
    void SetUp() override
    {
        m_path = WriteRunFile("Three.drk", TestRunFile(THREE_RUNS));
        Sql("INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES (4, 'Test', 'Three.drk', '" +
            m_home.Path() + "/DATA/');"
            "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, LUNGHEZZA_GARA) VALUES "
            "(7, 4, 1, 'old', 3), (8, 4, 2, 'old', 3), (9, 4, 9, 'old', 3);");
        m_doc->LoadDrkFile(m_path, -1, FALSE, TRUE);
        DRK_RUN* record = Run(1)->GetRecord();
        std::strcpy(record->runName, "Renamed");
        record->timeNew1320 = 71234;
        record->lane = 1;
        std::strcpy(record->noteWeather, "Windy");
    }
    std::string Rows() { return Sql("SELECT NUMERO_RUN, NOME_RUN, TIMENEW_1320, LANE, NOTE_WEATHER, LUNGHEZZA_GARA FROM TAB_RUN WHERE CODICE_PROVA = 4 ORDER BY NUMERO_RUN;"); }
    // The test database refuses every change of a run row, as a lock or a failing disk would.
    void RefuseRunRows(bool refuse)
    {
        Sql(refuse ? "CREATE TRIGGER refuse_rows BEFORE UPDATE ON TAB_RUN BEGIN SELECT RAISE(ABORT, 'rows refused'); END;"
                   : "DROP TRIGGER refuse_rows;");
    }
    // The racer's message when the test database could not follow the file: what became of it,
    // and what follows.
    std::string CatalogueBehind(const std::string& whatBecameOfTheFile,
                                const std::string& whatFollows = "It will be brought up to date from the file when "
                                                                 "the file is next saved or loaded.") const
    {
        return whatBecameOfTheFile + "\nThe test database '" + (m_home / "DATABASE/DrkTest_DB_200run.db") +
               "' could not record the run information of 'Three.drk':\nrows refused\n" + whatFollows;
    }
    std::string RunNameOnDisk() const
    {
        CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = 0;
        EXPECT_TRUE(reread.OpenRunFile(m_path, 1, 1, 0, &result, 4, 0, 0));
        return reread.GetRunRecord(0) ? reread.GetRunRecord(0)->runName : "";
    }
};

TEST_F(DocumentWithTestRows, ModifiedFileIsSavedWithItsRowsBeforeUnloading)
{
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    EXPECT_EQ(Rows(), ROWS_AFTER_SAVE);
    CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_TRUE(reread.OpenRunFile(m_path, 1, 1, 0, &result, 4, 0, 0));
    EXPECT_STREQ(reread.GetRunRecord(0)->runName, "Renamed");
}

// A run file on a stick whose file system keeps no Unix permissions (FAT through FUSE refuses the
// mode of every new file) is saved all the same.
TEST_F(DocumentWithTestRows, ModifiedFileOnAStickWithoutPermissionsIsSavedBeforeUnloading)
{
    {
        platform::core::FileRefusalScope refused({{platform::core::FILE_CALL_FCHMOD, ENOSYS}});
        m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(Rows(), ROWS_AFTER_SAVE);
    CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_TRUE(reread.OpenRunFile(m_path, 1, 1, 0, &result, 4, 0, 0));
    EXPECT_STREQ(reread.GetRunRecord(0)->runName, "Renamed");
}

TEST_F(DocumentWithTestRows, UnmodifiedFileIsNotSaved)
{
    CDRK* file = m_doc->GetLoadedFile(0);
    file->SaveAnalysis(nullptr, -1);
    file->SetModified(0);
    const std::string bytes = m_home.Folder().ReadFile("DATA/Three.drk");
    std::strcpy(Run(1)->GetRecord()->runName, "Not saved");
    Sql("UPDATE TAB_RUN SET NOME_RUN = 'old';");
    m_doc->UnloadDrkFile(file, -1);
    EXPECT_EQ(m_home.Folder().ReadFile("DATA/Three.drk"), bytes);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_RUN WHERE NOME_RUN = 'old';"), "3");
}

TEST_F(DocumentWithTestRows, ReadOnlyFileKeepsItsBytesAndTheUserMayKeepItLoaded)
{
    const std::string bytes = m_home.Folder().ReadFile("DATA/Three.drk");
    ASSERT_EQ(chmod(m_path.GetString(), 0444), 0);
    m_session.Script().ExpectMessageBox("could not be saved").Answer(IDNO);
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    // Kept: loaded, modified, the rows written from the records all the same.
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    EXPECT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
    EXPECT_EQ(m_home.Folder().ReadFile("DATA/Three.drk"), bytes);
    EXPECT_EQ(Rows(), ROWS_AFTER_SAVE);

    m_session.Script().ExpectMessageBox("could not be saved").Answer(IDYES);
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(m_home.Folder().ReadFile("DATA/Three.drk"), bytes);
    EXPECT_TRUE(m_session.Script().Failures().empty());
    chmod(m_path.GetString(), 0644);
}

// Closing the program with a file that cannot be saved: the user keeps the program open with the
// edits, or lets them go, and then the rows are the file's again.
TEST_F(DocumentWithTestRows, AFailedSaveAtExitKeepsTheProgramOpenOrDiscardsOnRequest)
{
    const std::string bytes = m_home.Folder().ReadFile("DATA/Three.drk");
    ASSERT_EQ(chmod(m_path.GetString(), 0444), 0);
    m_session.Script().ExpectMessageBox("Three.drk: Permission denied").Answer(IDNO);
    m_main->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(m_main->m_hWnd));
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    EXPECT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
    EXPECT_EQ(Rows(), ROWS_AFTER_SAVE); // written from the edits, as a failed save does

    m_session.Script().ExpectMessageBox("could not be saved").Answer(IDYES);
    m_main->SendMessage(WM_CLOSE);
    m_session.Pump();
    theApp.m_pMainWnd = nullptr;
    m_doc = nullptr;
    EXPECT_EQ(m_home.Folder().ReadFile("DATA/Three.drk"), bytes);
    EXPECT_EQ(Rows(), ROWS_OF_THE_FILE);
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(m_session.Shown().size(), 2u); // nothing more at the document's end
    chmod(m_path.GetString(), 0644);
}

TEST_F(DocumentWithTestRows, DiscardingAtUnloadPutsTheFilesRowsBack)
{
    ASSERT_EQ(chmod(m_path.GetString(), 0444), 0);
    m_session.Script().ExpectMessageBox("could not be saved").Answer(IDYES);
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(Rows(), ROWS_OF_THE_FILE);
    chmod(m_path.GetString(), 0644);
}

// Closing one run of a file that stays loaded: the changes stay with the file, so no discard is
// offered (it would leave them on screen and in the next save); the next save writes them to the
// file and the rows alike.
TEST_F(DocumentWithTestRows, AFailedSaveAsOneRunClosesKeepsTheChangesForTheNextSave)
{
    ASSERT_EQ(chmod(m_path.GetString(), 0444), 0);
    m_session.Script().ExpectMessageBox("Three.drk: Permission denied").Answer(IDYES); // discard, were it offered
    CDRK* file = m_doc->GetLoadedFile(0);
    m_doc->UnloadDrkFile(file, 1);
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    EXPECT_EQ(m_doc->GetOpenRunCount(), 2);
    EXPECT_EQ(m_session.Shown().back().buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(file->IsModified());
    EXPECT_EQ(Rows(), ROWS_AFTER_SAVE); // as the file in memory holds them

    ASSERT_EQ(chmod(m_path.GetString(), 0644), 0);
    std::strcpy(Run(2)->GetRecord()->runName, "Second"); // the next change, of another run
    m_doc->UnloadDrkFile(file, 2);
    CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_TRUE(reread.OpenRunFile(m_path, 1, 1, 0, &result, 4, 0, 0));
    EXPECT_STREQ(reread.GetRunRecord(0)->runName, "Renamed");
    EXPECT_STREQ(reread.GetRunRecord(1)->runName, "Second");
    EXPECT_EQ(Rows(), "1|Renamed|71234|1|Windy|3\n2|Second|65000|||3\n9|old||||3");
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// A full disk at exit: neither the file nor the test database takes the changes. The box names the
// file with both reasons and asks, as for any failed save; both keep what they held.
TEST_F(DocumentWithTestRows, AFullDiskAtExitNamesTheFileWithItsReasonsAndAsks)
{
    const std::string bytes = m_home.Folder().ReadFile("DATA/Three.drk");
    const std::string rows = Rows();
    const HWND main = m_main->m_hWnd;
    // Rows of other tests after them leave no room on their page: written, the rows would grow.
    std::memset(Run(1)->GetRecord()->noteSettings, 'n', sizeof Run(1)->GetRecord()->noteSettings - 1);
    Sql("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN) SELECT i, -1, i FROM n;");
    FillTestDatabase(*dynamic_cast<CDatabase*>(theApp.GetTestDatabase()));
    const std::string path = m_path.GetString();
    const std::string failure = "The changes could not be saved.\nError writing file.\n" + path +
                                ": No space left on device\nThe test database could not be changed for the file '" +
                                path + "'.\ndatabase or disk is full\n\nDiscard the changes and exit?";
    for (int answer : {IDNO, IDYES}) {
        platform::core::FileFaultScope fullDisk(1, ENOSPC, platform::core::FILE_CALL_WRITE);
        m_session.Script().ExpectMessageBox(failure).Answer(answer);
        ASSERT_TRUE(::IsWindow(main));
        ::SendMessage(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(platform::core::FileFaultFired());
        if (answer == IDNO) {
            ASSERT_TRUE(::IsWindow(main));
            EXPECT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
        }
    }
    m_session.Pump();
    EXPECT_FALSE(::IsWindow(main));
    theApp.m_pMainWnd = nullptr;
    m_doc = nullptr;
    EXPECT_EQ(m_home.Folder().ReadFile("DATA/Three.drk"), bytes);
    EXPECT_EQ(Rows(), rows);
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(m_session.Shown().size(), 2u);
}

// The file saves but the test database refuses its rows: nothing is lost, so no discard is
// offered; the racer learns the database lags behind, the file closes (or the program ends), and
// the next load of a run writes the rows from the file.
TEST_F(DocumentWithTestRows, RowsRefusedWhileTheFileSavesAreToldAndTheNextLoadWritesThem)
{
    const std::string before = Rows();
    const std::string saved = "The file '" + std::string(m_path.GetString()) + "' is saved.";
    RefuseRunRows(true);
    m_session.Script().ExpectMessageBox(CatalogueBehind(saved)).Do([&](platform::ui::DialogDriver& box) {
        trov::test::SavePngWhenAsked(m_session, box.Window(), "trov_rows_not_recorded");
        m_session.Key(VK_RETURN);
    });
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    ASSERT_EQ(m_session.Shown().size(), 1u);
    EXPECT_EQ(m_session.Shown().back().buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(RunNameOnDisk(), "Renamed");
    EXPECT_EQ(Rows(), before);

    // Loaded while the database still refuses them, the file opens all the same.
    m_session.Script().ExpectMessageBox(CatalogueBehind("The file '" + std::string(m_path.GetString()) + "' is loaded."))
        .Answer(IDOK);
    m_doc->LoadDrkFile(m_path, 1, FALSE, TRUE); // as the run manager's Load does
    EXPECT_EQ(m_doc->GetShownRunCount(), 1);
    EXPECT_EQ(OpenFrames(), (std::vector<int>{0, LOADED_TEST_SLOT}));
    EXPECT_EQ(Rows(), before);
    m_doc->GetLoadedFile(0)->SetModified(0);
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);

    RefuseRunRows(false);
    m_doc->LoadDrkFile(m_path, 1, FALSE, TRUE);
    EXPECT_EQ(Rows(), ROWS_AFTER_SAVE);

    // At exit the program goes on closing.
    std::strcpy(Run(1)->GetRecord()->runName, "Again");
    m_doc->GetLoadedFile(0)->SetModified(1);
    RefuseRunRows(true);
    m_session.Script().ExpectMessageBox(CatalogueBehind(saved)).Answer(IDOK);
    const HWND main = m_main->m_hWnd;
    ::SendMessage(main, WM_CLOSE, 0, 0);
    m_session.Pump();
    EXPECT_FALSE(::IsWindow(main));
    theApp.m_pMainWnd = nullptr;
    m_doc = nullptr;
    EXPECT_EQ(RunNameOnDisk(), "Again");
    EXPECT_EQ(Rows(), ROWS_AFTER_SAVE);
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(m_session.Shown().size(), 3u); // nothing more at the document's end
}

// A discard whose rows cannot be put back from the file says so, and the next load puts them back.
TEST_F(DocumentWithTestRows, ADiscardWhoseRowsCannotGoBackIsToldAndTheNextLoadPutsThemBack)
{
    ASSERT_EQ(chmod(m_path.GetString(), 0444), 0);
    m_session.Script().ExpectMessageBox("could not be saved").Answer(IDNO);
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    ASSERT_EQ(Rows(), ROWS_AFTER_SAVE); // written from the edits the file lacks

    RefuseRunRows(true);
    m_session.Script().ExpectMessageBox("Discard the changes and close the file?").Answer(IDYES);
    m_session.Script()
        .ExpectMessageBox(CatalogueBehind("The changes to the file '" + std::string(m_path.GetString()) + "' are discarded.",
                                          "Run 1 keeps the discarded values in the test database until the file is "
                                          "next loaded."))
        .Answer(IDOK);
    m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1);
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(Rows(), ROWS_AFTER_SAVE);

    RefuseRunRows(false);
    ASSERT_EQ(chmod(m_path.GetString(), 0644), 0);
    m_doc->LoadDrkFile(m_path, 1, FALSE, TRUE);
    EXPECT_EQ(Rows(), ROWS_OF_THE_FILE);
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

TEST_F(DocumentWithTestRows, ClosingTheDocumentSavesFilesAndProfiles)
{
    theApp.CloseAllDocuments(FALSE);
    m_doc = nullptr;
    EXPECT_EQ(Sql("SELECT NOME_RUN FROM TAB_RUN WHERE NUMERO_RUN = 1;"), "Renamed");
    EXPECT_TRUE(std::filesystem::exists(m_home / "PROFILES/DefaultProfiles.pml"));
}

// A save of a file that lies outside the program home, killed at any file call: the next start
// removes the temporaries it left beside the file and the copy of the file as it was that it keeps
// there while it writes, and nothing of the user's: a file of that copy's name that the save did
// not replace stays.
TEST_F(Document, ASaveKilledAtAnyCallLeavesNothingOfOursAfterTheNextStart)
{
    TempFolder runs;
    const std::string bytes(AsText(BuildRunFile(TestRunFile(THREE_RUNS))));
    runs.WriteFile("Three.drk", bytes);
    m_doc->LoadDrkFile(CString(runs / "Three.drk"), -1, FALSE, TRUE);
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    std::strcpy(Run(1)->GetRecord()->runName, "Renamed");
    const std::map<std::string, std::string> users = {{".Three.drk.bak.trov-tmp-abc123", "named like ours"},
                                                      {".notes.draft1", "the user's"}};
    const std::string saveCopy = "QOR_AnalysisDrk.bak", usersCopy = "the user's file of that name";
    const unsigned kills = WalkFileKills(
        [&] {
            CString error;
            theApp.OpenTestDatabase(error); // a connection of its own, not the parent's
            m_doc->SaveDrkFile(m_doc->GetLoadedFile(0));
        },
        [&](unsigned n) {
            SCOPED_TRACE("call " + std::to_string(n));
            SweepSaveTemporaries();
            for (const std::string& name : SaveTemporariesIn(runs.Path()))
                EXPECT_TRUE(users.count(name)) << name;
            for (const auto& [name, content] : users)
                EXPECT_EQ(runs.ReadFile(name), content);
            // The save replaces a file of that name, as it always did; until then it stays.
            EXPECT_TRUE(!runs.Exists(saveCopy) || runs.ReadFile(saveCopy) == usersCopy);
            const std::string records = m_home / ".trov-pending";
            EXPECT_TRUE(!std::filesystem::exists(records) || std::filesystem::is_empty(records));
        },
        [&] { EXPECT_FALSE(runs.ReadFile("Three.drk") == bytes); },
        [&] {
            runs.WriteFile("Three.drk", bytes);
            runs.WriteFile(saveCopy, usersCopy);
            for (const auto& [name, content] : users)
                runs.WriteFile(name, content);
        });
    EXPECT_GT(kills, 5u);
    // Saved by the last child only: nothing to save when the document closes after the folder went.
    m_doc->GetLoadedFile(0)->SetModified(0);
}

TEST_F(Document, FilesThatCannotBeShownAreRefusedAndChangeNothing)
{
    RunFileContent noRuns = TestRunFile(THREE_RUNS);
    noRuns.runs.clear();
    std::vector<uint8_t> truncated = BuildRunFile(TestRunFile(THREE_RUNS));
    truncated.resize(truncated.size() / 3);
    struct Case
    {
        const char* name;
        std::string bytes;
        int run;
        const char* message;
    };
    const Case cases[] = {
        {"garbage.drk", "not a run file", -1, ""},
        {"truncated.drk", std::string(AsText(truncated)), -1, ""},
        {"noruns.drk", std::string(AsText(BuildRunFile(noRuns))), -1, ""},
        {"lacking.drk", std::string(AsText(BuildRunFile(TestRunFile(THREE_RUNS)))), 5, "Run 5 is not in file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_home.Folder().WriteFile(std::string("DATA/") + c.name, c.bytes);
        m_session.Script().ExpectMessageBox(c.message).Answer(IDOK);
        m_doc->LoadDrkFile(CString((m_home / (std::string("DATA/") + c.name)).c_str()), c.run, FALSE, TRUE);
        EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
        EXPECT_EQ(m_doc->GetOpenRunCount(), 0);
        EXPECT_TRUE(OpenFrames().empty());
        EXPECT_FALSE(m_home.Folder().Exists("DATA/lacking.gpk"));
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

TEST_F(Document, LoadedViewsLookRight)
{
    LoadThreeRuns();
    m_session.Pump();
    const std::string png = m_home / "document.png";
    ASSERT_TRUE(m_session.SavePng(m_main->m_hWnd, png.c_str()));
    SavePngWhenAsked(m_session, m_main->m_hWnd, "document");
}

} // namespace

namespace {

TEST_F(Document, HandOverLoadsTheLatestRegisteredFileAndDeletesTheList)
{
    RunFileContent early = TestRunFile(THREE_RUNS, "Early");
    early.testDate = "10-12-26 09:00:00";
    RunFileContent late = WithoutRunTexts(TestRunFile(THREE_RUNS, "Late"));
    late.testDate = "12-12-26 09:00:00";
    RunFileContent unknown = TestRunFile(THREE_RUNS, "Unknown");
    unknown.testDate = "13-12-26 09:00:00";
    WriteRunFile("early.drk", early);
    WriteRunFile("late.drk", late);
    WriteRunFile("unknown.drk", unknown); // later, but the test database does not know it
    const std::string data = m_home / "DATA/";
    Sql("INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES "
        "(1, 'Early', 'early.drk', '" + data + "'), (2, 'Late', 'late.drk', '" + data + "');");
    m_home.Folder().WriteFile("FileToOpen.kjs", "[GENERAL]\r\nNFILES=4\r\nPATH_0001=" + data + "\r\nNAME_0001=early.drk\r\n"
                                                "PATH_0002=" + data + "\r\nNAME_0002=late.drk\r\n"
                                                "PATH_0003=" + data + "\r\nNAME_0003=unknown.drk\r\n"
                                                "PATH_0004=" + data + "\r\nNAME_0004=gone.drk\r\n");
    m_doc->OpenNewestHandOverFile();
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    EXPECT_STREQ(m_doc->GetLoadedFile(0)->GetFileName().GetString(), "late.drk");
    EXPECT_EQ(m_doc->GetOpenRunCount(), 3);
    EXPECT_STREQ(m_doc->GetOpenRun(0)->GetRecord()->runName, "Run 1"); // comments reset
    EXPECT_FALSE(m_home.Folder().Exists("FileToOpen.kjs"));

    m_doc->OpenNewestHandOverFile(); // no list: nothing
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 1);
}

// The default texts are for a file fresh from the logger: a file whose runs the catalogue holds
// keeps the racer's names and notes, in the file and in its rows; a file without run rows in the
// catalogue (imported or downloaded without them) keeps every text it holds, and only an empty
// one takes its default.
TEST_F(Document, HandOverGivesDefaultsOnlyToEmptyTextsOfAFileWhoseRunsAreNotCatalogued)
{
    struct Case
    {
        const char* file;
        bool named;
        bool catalogued;
        const char* name;
        const char* note;
        const char* weather;
    };
    const Case cases[] = {
        {"fresh.drk", false, false, "Run 1", "Insert here your run comments.",
         "Insert here your weather information comments."},
        {"named.drk", true, false, "Pass 1", "Head wind", "Insert here your weather information comments."},
        {"known.drk", true, true, "Pass 1", "Head wind", ""},
    };
    const std::string data = m_home / "DATA/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RunFileContent content = TestRunFile(THREE_RUNS);
        if (c.named) {
            std::strcpy(content.runs[0].runNote, "Head wind");
            std::strcpy(content.runs[0].noteTimeslip, "Late");
        } else {
            content = WithoutRunTexts(content);
        }
        const CString path = WriteRunFile(c.file, content);
        Sql("DELETE FROM TAB_RUN; DELETE FROM TAB_PROVE; INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, "
            "PATH_FILE) VALUES (1, 'Test', '" + std::string(c.file) + "', '" + data + "');");
        if (c.catalogued)
            Sql("INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, NOTE_RUN) VALUES "
                "(1, 1, 1, 'Pass 1', 'Head wind');");
        m_home.Folder().WriteFile("FileToOpen.kjs", "[GENERAL]\r\nNFILES=1\r\nPATH_0001=" + data + "\r\nNAME_0001=" +
                                                        c.file + "\r\n");
        m_doc->OpenNewestHandOverFile();
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        m_doc->UnloadDrkFile(m_doc->GetLoadedFile(0), -1); // saves it

        CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = 0;
        ASSERT_TRUE(reread.OpenRunFile(path, 1, 1, 0, &result, 4, 0, 0));
        const DRK_RUN* run = reread.GetRunRecord(0);
        EXPECT_STREQ(run->runName, c.name);
        EXPECT_STREQ(run->runNote, c.note);
        EXPECT_STREQ(run->noteTimeslip, c.named ? "Late" : "Insert here your time slip comments.");
        EXPECT_STREQ(run->noteWeather, c.weather);
        EXPECT_EQ(Sql("SELECT NOME_RUN || '|' || NOTE_RUN FROM TAB_RUN;"),
                  c.catalogued ? std::string(c.name) + "|" + c.note : "");
    }
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// The hand-over cannot learn whether the runs are catalogued (the runs table unreadable): the file
// is not loaded and the racer gets the database's message; the run manager's Load then opens it.
TEST_F(Document, AHandOverTheCatalogueCannotAnswerLoadsNothingAndALoadLaterOpensTheRun)
{
    const std::string data = m_home / "DATA/";
    const CString path = WriteRunFile("known.drk", TestRunFile(THREE_RUNS));
    Sql("INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE) VALUES (1, 'Test', 'known.drk', '" +
        data + "'); ALTER TABLE TAB_RUN RENAME TO TAB_RUN_AWAY;");
    m_home.Folder().WriteFile("FileToOpen.kjs", "[GENERAL]\r\nNFILES=1\r\nPATH_0001=" + data + "\r\nNAME_0001=known.drk\r\n");
    m_session.Script()
        .ExpectMessageBox("ERROR opening QOR Test Database 'DrkTest_DB_200run.db'\nin folder '" + m_home.Path() +
                          "/DATABASE'.\n\nReturn code: -1\nno such table: TAB_RUN")
        .Answer(IDOK);
    try { // as the main frame's activation calls it
        m_doc->OpenNewestHandOverFile();
    } catch (CException* e) {
        e->Delete();
        ADD_FAILURE() << "the hand-over threw past the document";
    }
    EXPECT_EQ(m_session.Shown().size(), 1u);
    const std::string told = m_session.Shown().empty() ? "" : m_session.Shown().back().text;
    EXPECT_NE(told.find("The file '" + std::string(path.GetString()) + "' is not loaded."), std::string::npos) << told;
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_TRUE(OpenFrames().empty());

    Sql("ALTER TABLE TAB_RUN_AWAY RENAME TO TAB_RUN;");
    RecordedHints().clear();
    m_doc->LoadDrkFile(path, 1, FALSE, TRUE); // as the run manager's Load does
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    ASSERT_EQ(m_doc->GetShownRunCount(), 1);
    EXPECT_EQ(Shown(0)->GetRecord()->runId, 1);
    EXPECT_EQ(OpenFrames(), (std::vector<int>{0, LOADED_TEST_SLOT}));
    EXPECT_EQ(Hints(), std::vector<LPARAM>{HINT_RUNS_LOADED});
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

} // namespace
