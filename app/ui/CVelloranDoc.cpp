/*
 * Implements the document's run bookkeeping, shared time window and cursor, compare combos, view
 * frames and the Add Analysis View command. Loaded files feed RebuildOpenRuns, which lists their
 * open runs. ShowOneRun and ShowTwoRuns choose the shown runs, place each run's window and then
 * call SetTimeWindow, which clamps the window size and applies the shared cursor fraction again.
 * The view profiles hold the state the views share (Cursor, TimeWindow, Tied, which slots are
 * used), and m_frameOpen records which slot frames exist. InitProfiles must have run before any
 * window, cursor or frame method, since those use m_pViewProfiles without a null check.
 */
#include "app/ui/CVelloranDoc.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "channels/ui/CDlg_SetMisure.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/Modal.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "runfile/CDRKTratto.h"
#include "testdb/ui/CViewFormPrincipaleProve.h"
#include "views/CView_Time.h"
#include "views/CWndMDIChild.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

IMPLEMENT_DYNCREATE(CVelloranDoc, CDocument)

BEGIN_MESSAGE_MAP(CVelloranDoc, CDocument)
ON_COMMAND(ID_ADD_ANALYSIS_VIEW, OnAddAnalysisView)
ON_UPDATE_COMMAND_UI(ID_ADD_ANALYSIS_VIEW, OnUpdateAddAnalysisView)
ON_COMMAND(ID_ET_SETTINGS, OnEtSettings)
ON_UPDATE_COMMAND_UI(ID_ET_SETTINGS, OnUpdateEtSettings)
END_MESSAGE_MAP()

namespace {

// Resource id passed to LoadFrame for every view frame this document opens.
constexpr UINT FRAME_RESOURCE = 128;
// A shown run's window never reaches past this time.
constexpr uint32_t LONGEST_WINDOW_END = 120000;
// The windows a too-long request falls back to, largest first.
constexpr uint32_t WINDOW_STEPS[] = {20000, 14000, 10000, 8000, 6000, 4000, 2000};
// A shown run's window opens this long before the run starts.
constexpr uint32_t LEAD_BEFORE_START = 500;

// A run without a record counts as starting at 0, so its window and marks start there too.
uint32_t RunStartTime(const CDRKRun* run)
{
    const DRK_RUN* record = run->GetRecord();
    return record ? static_cast<uint32_t>(record->runStartTime) : 0;
}

// Guards the unsigned subtraction from wrapping: a start of 1200 gives 700, while 300 or 500 give
// 0.
uint32_t WindowStartBefore(uint32_t start) { return start > LEAD_BEFORE_START ? start - LEAD_BEFORE_START : 0; }

// Keeps the cursor inside the window, so -0.2 becomes 0 and 1.3 becomes 1.
float Clamp01(float fraction) { return fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction); }

} // namespace

CVelloranDoc::CVelloranDoc()
{
    // These are globals shared with the segment arithmetic: each new document resets them to
    // absolute window mode, not by distance.
    g_bSegmentFullRange = 1;
    g_bSegmentByDistance = 0;
}

CVelloranDoc::~CVelloranDoc()
{
    // Set first so that save failures during unloading only inform the user instead of offering to
    // keep the file. Each pass saves the front file's display profile and unloads the whole file
    // (-1); the loop ends once unloading has emptied the list.
    m_bClosing = true;
    while (!m_loadedFiles.empty()) {
        CDRK* file = m_loadedFiles.front().get();
        file->GetProfile().Save();
        UnloadDrkFile(file, -1);
    }
    // The view profiles are saved last, after every file has gone.
    if (m_pViewProfiles)
        m_pViewProfiles->SaveProfiles();
}

void CVelloranDoc::SetSegmentFullRange(BOOL fullRange) { g_bSegmentFullRange = fullRange; }
void CVelloranDoc::SetSegmentByDistance(BOOL byDistance) { g_bSegmentByDistance = byDistance; }

// ---- hooks

BOOL CVelloranDoc::OnNewDocument()
{
    // A failure in the base class stops here, before any profile is loaded.
    if (!CDocument::OnNewDocument())
        return FALSE;
    InitProfiles();
    return TRUE;
}

// Unlike OnNewDocument, the base class's opening is not called, so no file is read.
BOOL CVelloranDoc::OnOpenDocument(LPCSTR)
{
    InitProfiles();
    return TRUE;
}

void CVelloranDoc::OnCloseDocument()
{
    // The main frame drops its pointer before the base class tears the document down.
    TellMainFrame(nullptr);
    CDocument::OnCloseDocument();
}

void CVelloranDoc::InitProfiles()
{
    m_displayProfilePath = GetProfilesFolder("DefaultProfiles.prd");
    m_viewProfilePath = GetProfilesFolder("DefaultProfiles.pml");
    // The profiles object is made only once; a later call reloads the same object, so pointers
    // from GetViewSetProfile stay valid.
    if (!m_pViewProfiles)
        m_pViewProfiles = std::make_unique<ViewSetProfile>(VIEW_SLOT_COUNT);
    m_pViewProfiles->FilePath = m_viewProfilePath;
    m_pViewProfiles->LoadProfiles();
    // The main frame learns of the document only after its profiles are loaded.
    TellMainFrame(this);
}

// ---- run access

CDRKRun* CVelloranDoc::GetShownRun(int index) const
{
    // Throws rather than returning null, so callers need no null check.
    if (index < 0 || index >= GetShownRunCount())
        AfxThrowInvalidArgException();
    return m_shownRuns[static_cast<size_t>(index)];
}

CDRKRun* CVelloranDoc::GetOpenRun(int index) const
{
    if (index < 0 || index >= GetOpenRunCount())
        AfxThrowInvalidArgException();
    return m_openRuns[static_cast<size_t>(index)];
}

CDRK* CVelloranDoc::GetLoadedFile(int index) const
{
    if (index < 0 || index >= GetLoadedFileCount())
        AfxThrowInvalidArgException();
    return m_loadedFiles[static_cast<size_t>(index)].get();
}

CDRKRun* CVelloranDoc::GetRunOfCombo(CComboBox* combo) const
{
    // Combo positions match m_openRuns because FillRunCombo adds one entry per open run in the
    // same order; no selection (-1) gives null.
    const int selection = combo->GetCurSel();
    if (selection < 0 || selection >= GetOpenRunCount())
        return nullptr;
    return m_openRuns[static_cast<size_t>(selection)];
}

void CVelloranDoc::SetFileConverters(CDRK* file) const { file->SetConverters(theApp.GetConverter(), AppMathEngine()); }

void CVelloranDoc::AddView(CView* view) { m_viewsToClose.push_back(view); }

void CVelloranDoc::RebuildOpenRuns()
{
    // Rebuilt from scratch each time: files in load order, runs in file order. A file with no run
    // list adds nothing.
    m_openRuns.clear();
    for (const auto& file : m_loadedFiles) {
        CDRKRuns* runs = file->GetRuns();
        for (int i = 0; runs && i < runs->GetCount(); ++i)
            if (runs->GetAt(i)->IsOpen())
                m_openRuns.push_back(runs->GetAt(i));
    }
}

// ---- window and cursor

void CVelloranDoc::SetRunWindowStart(int ms, int shownIndex, BOOL update)
{
    // A negative start is taken as 0.
    GetShownRun(shownIndex)->SetSegmentStart(ms < 0 ? 0u : static_cast<uint32_t>(ms), 0);
    if (update)
        UpdateAllViews(nullptr, HINT_TIME_WINDOW);
}

uint32_t CVelloranDoc::GetRunWindowStart(int shownIndex) const
{
    return GetShownRun(shownIndex)->GetWindowStartTime(0);
}

void CVelloranDoc::SetCursorPosition(float fraction, BOOL update)
{
    // The profile keeps one fraction and every shown run gets it, so all shown runs put their
    // cursor at the same place in their own windows.
    fraction = Clamp01(fraction);
    m_pViewProfiles->Cursor = fraction;
    for (CDRKRun* run : m_shownRuns)
        run->SetCursorFraction(fraction, 0);
    if (update)
        UpdateAllViews(nullptr, HINT_CURSOR);
}

void CVelloranDoc::MoveShownCursors(void (CDRKRun::*move)(uint32_t, int), uint32_t ms, BOOL update)
{
    // Throws before any cursor moves when no run is shown. After the moves, the profile's Cursor
    // is read back from the first shown run.
    CDRKRun* first = GetShownRun(0);
    for (CDRKRun* run : m_shownRuns)
        (run->*move)(ms, 0);
    m_pViewProfiles->Cursor = first->GetCursorFraction(0);
    if (update)
        UpdateAllViews(nullptr, HINT_CURSOR);
}

void CVelloranDoc::MoveCursorForward(uint32_t ms, BOOL update) { MoveShownCursors(&CDRKRun::MoveCursorForward, ms, update); }

void CVelloranDoc::MoveCursorBack(uint32_t ms, BOOL update) { MoveShownCursors(&CDRKRun::MoveCursorBack, ms, update); }

uint32_t CVelloranDoc::ClampedTimeWindow(uint32_t ms) const
{
    // With no shown run, shortest stays at the maximum and any request passes. Example: shortest
    // run 9000 ms and a request of 15000 gives 8000, the largest step that fits; with a shortest
    // run of 1500 no step fits and 1500 is used.
    uint32_t shortest = std::numeric_limits<uint32_t>::max();
    for (const CDRKRun* run : m_shownRuns)
        shortest = std::min(shortest, run->GetDuration());
    if (ms <= shortest)
        return ms;
    for (uint32_t step : WINDOW_STEPS)
        if (step <= shortest)
            return step;
    return shortest;
}

void CVelloranDoc::SetTimeWindow(uint32_t ms, BOOL update)
{
    const uint32_t window = ClampedTimeWindow(ms);
    for (CDRKRun* run : m_shownRuns) {
        run->SetSegmentDuration(window, 0);
        // The sum is widened to 64 bits so it cannot wrap. Example: start 115000 with window 10000
        // gives 125000, so the start moves to 110000. A window of 120000 or more starts at 0.
        if (uint64_t{run->GetWindowStartTime(0)} + window > LONGEST_WINDOW_END)
            run->SetSegmentStart(window >= LONGEST_WINDOW_END ? 0 : LONGEST_WINDOW_END - window, 0);
    }
    m_pViewProfiles->TimeWindow = window;
    // Every shown run reads its values at the shared cursor fraction of its new window.
    SetCursorPosition(m_pViewProfiles->Cursor, FALSE);
    if (update)
        UpdateAllViews(nullptr, HINT_TIME_WINDOW);
}

// ---- shown runs

void CVelloranDoc::ShowOneRun(CDRKRun* run, BOOL update)
{
    // The run must be index 0 before SetRunWindowStart below, which looks it up by shown index.
    m_shownRuns.assign(1, run);
    const uint32_t window = m_pViewProfiles->TimeWindow;
    const uint32_t start = RunStartTime(run);
    SetRunWindowStart(static_cast<int>(WindowStartBefore(start)), 0, FALSE);
    SetTimeWindow(window, FALSE);
    // A zero window would divide by zero, so the cursor goes to 0 instead.
    SetCursorPosition(window == 0 ? 0.0f : static_cast<float>(start) / static_cast<float>(window), FALSE);
    if (update)
        UpdateAllViews(nullptr, HINT_SHOWN_RUNS);
}

void CVelloranDoc::ShowTwoRuns(CDRKRun* run1, CDRKRun* run2, BOOL update)
{
    // Each window opens 500 ms before its own run's start so the two runs line up at their starts,
    // and both share the profile's window size.
    m_shownRuns = {run1, run2};
    SetRunWindowStart(static_cast<int>(WindowStartBefore(RunStartTime(run1))), 0, FALSE);
    SetRunWindowStart(static_cast<int>(WindowStartBefore(RunStartTime(run2))), 1, FALSE);
    SetTimeWindow(m_pViewProfiles->TimeWindow, FALSE);
    if (update)
        UpdateAllViews(nullptr, HINT_SHOWN_RUNS);
}

// ---- time-slip jumps

void CVelloranDoc::JumpToMark(const std::vector<uint32_t>& offsets, BOOL forward)
{
    CDRKRun* run = GetShownRun(0);
    const uint32_t base = RunStartTime(run);
    // The run start is always the first mark, followed by the offsets in the order given.
    std::vector<uint32_t> marks{base};
    for (uint32_t offset : offsets)
        marks.push_back(base + offset);

    const uint32_t windowStart = GetRunWindowStart(0);
    const uint32_t window = m_pViewProfiles->TimeWindow;
    // The cursor as a time. Example: window start 700, window 4000 and Cursor 0.25 give 700 + 1000
    // = 1700.
    const uint32_t cursor = windowStart + static_cast<uint32_t>(m_pViewProfiles->Cursor * static_cast<float>(window) + 0.5f);
    uint32_t target = marks.front();
    if (forward) {
        // The first mark in list order after the cursor; when none follows, target keeps the first
        // mark, so forward jumps wrap round to the run start.
        auto next = std::find_if(marks.begin(), marks.end(), [cursor](uint32_t m) { return m > cursor; });
        if (next != marks.end())
            target = *next;
    } else if (cursor <= base) {
        // At or before the start, going back wraps round to the last mark.
        target = marks.back();
    } else {
        auto previous = std::find_if(marks.rbegin(), marks.rend(), [cursor](uint32_t m) { return m < cursor; });
        // Some mark is always found here, because this branch runs only when the base mark lies
        // before the cursor.
        target = *previous;
    }
    // Signed, so that a mark before the window puts the cursor at its left edge.
    const double offset = static_cast<double>(int64_t{target} - int64_t{windowStart});
    // A fraction outside 0..1 is clamped by SetCursorPosition.
    SetCursorPosition(window == 0 ? 0.0f : static_cast<float>(offset / window), TRUE);
}

namespace {

// The values index the all array in MarkTimes, so the two orders must match.
enum Mark { MARK_60_FT, MARK_330_FT, MARK_660_FT, MARK_1000_FT, MARK_1320_FT };

// The chosen time-slip marks of a run, in ms after its start.
std::vector<uint32_t> MarkTimes(const CDRKRun* run, std::initializer_list<Mark> chosen)
{
    const DRK_RUN* r = run->GetRecord();
    // Without a record every offset is 0, so every mark falls on the run start.
    const int32_t all[] = {r ? r->time0060 : 0, r ? r->time0330 : 0, r ? r->time0660 : 0, r ? r->time1000 : 0,
                           r ? r->time1320 : 0};
    std::vector<uint32_t> times;
    for (Mark mark : chosen)
        times.push_back(static_cast<uint32_t>(all[mark]));
    return times;
}

} // namespace

void CVelloranDoc::JumpSplitEighthMile(BOOL forward)
{
    JumpToMark(MarkTimes(GetShownRun(0), {MARK_60_FT, MARK_330_FT, MARK_660_FT}), forward);
}

void CVelloranDoc::JumpSplitQuarterMile(BOOL forward)
{
    JumpToMark(MarkTimes(GetShownRun(0), {MARK_60_FT, MARK_330_FT, MARK_660_FT, MARK_1000_FT, MARK_1320_FT}), forward);
}

void CVelloranDoc::JumpSplit330Feet(BOOL forward)
{
    JumpToMark(MarkTimes(GetShownRun(0), {MARK_60_FT, MARK_330_FT}), forward);
}

// The 500-ft and 150-m races keep their finish time in the 660-ft field.
void CVelloranDoc::JumpSplit500Feet(BOOL forward)
{
    JumpToMark(MarkTimes(GetShownRun(0), {MARK_60_FT, MARK_660_FT}), forward);
}

// Only the 660-ft field is used, as the 150-m finish.
void CVelloranDoc::JumpSplit150Meters(BOOL forward) { JumpToMark(MarkTimes(GetShownRun(0), {MARK_660_FT}), forward); }

// ---- compare combos

CString CVelloranDoc::RunLabel(int openIndex) const
{
    // The index is not checked. FillRunCombo calls this only with positions below the open-run
    // count. Example: index 0, run id 7, test "T" gives "1-7 - T".
    const CDRKRun* run = m_openRuns[static_cast<size_t>(openIndex)];
    const DRK_RUN* record = run->GetRecord();
    CString label;
    label.Format("%d-%d - %s", openIndex + 1, record ? record->runId : 0, run->GetOwner()->GetTestName().GetString());
    return label;
}

void CVelloranDoc::FillRunCombo(CComboBox* combo) const
{
    combo->ResetContent();
    for (int i = 0; i < GetOpenRunCount(); ++i)
        combo->AddString(RunLabel(i));
}

void CVelloranDoc::OnCompareRunChanged(CView* sender, CComboBox* changed, CComboBox* other, int& kept,
                                       LPARAM hint)
{
    const int selection = changed->GetCurSel();
    // Both combos may not name the same run: the change is undone to the last accepted selection.
    if (selection == other->GetCurSel()) {
        changed->SetCurSel(kept);
        return;
    }
    if (CDRKRun* run = GetRunOfCombo(changed)) {
        // Views other than the sender get the hint with the selection as its object.
        UpdateAllViews(sender, hint, HintValue(selection));
        // The other shown run stays; without one, the other combo's run.
        const int otherIndex = hint == HINT_COMPARE_RUN_1 ? 1 : 0;
        // Combo 1 replaces shown index 0 and keeps index 1, and combo 2 the other way round. When
        // neither the shown run nor the other combo gives a run, the shown runs stay as they are.
        CDRKRun* stays = GetShownRunCount() > otherIndex ? GetShownRun(otherIndex) : GetRunOfCombo(other);
        if (stays && hint == HINT_COMPARE_RUN_1)
            ShowTwoRuns(run, stays, TRUE);
        else if (stays)
            ShowTwoRuns(stays, run, TRUE);
    }
    // The selection is kept even when it named no run.
    kept = selection;
}

void CVelloranDoc::OnCompareRun1Changed(CView* sender, CComboBox* combo1, CComboBox* combo2)
{
    OnCompareRunChanged(sender, combo1, combo2, m_nCompare1Kept, HINT_COMPARE_RUN_1);
}

void CVelloranDoc::OnCompareRun2Changed(CView* sender, CComboBox* combo1, CComboBox* combo2)
{
    OnCompareRunChanged(sender, combo2, combo1, m_nCompare2Kept, HINT_COMPARE_RUN_2);
}

void CVelloranDoc::SetTied(BOOL tied, BOOL update)
{
    m_pViewProfiles->Tied = tied ? 1 : 0;
    if (update)
        UpdateAllViews(nullptr, HINT_TIED);
}

// ---- frames of views

int CVelloranDoc::CountUsedViewSlots() const { return m_pViewProfiles->GetUsedViewCount(); }

void CVelloranDoc::PutBackExtraTab()
{
    // Called after a frame opens or closes, so the extra tab comes back while free slots remain.
    if (CountUsedViewSlots() < VIEW_SLOT_COUNT)
        AddExtraTabToWorkspace();
}

void CVelloranDoc::AppendFrametoDocument(int slot, CRuntimeClass* viewClass)
{
    // The slot is checked before indexing m_frameOpen. Slot 8 is not a profile slot, so it is
    // never marked used.
    if (slot < 0 || slot > LOADED_TEST_SLOT || m_frameOpen[slot])
        return;
    if (slot < VIEW_SLOT_COUNT)
        m_pViewProfiles->SetViewUsed(slot, TRUE);
    // The extra tab is kept out while the frame is made; PutBackExtraTab at the end brings it back
    // if slots remain.
    RemoveExtraTabFromWorkspace();

    CDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate) {
        AfxMessageBox("AppendFrametoDocument error: there's no CDocTemplate.", MB_OK);
        return;
    }
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = this;
    context.m_pNewDocTemplate = docTemplate;
    // The frame belongs to its window from here on: it deletes itself when the window goes.
    CObject* object = RUNTIME_CLASS(CWndMDIChild)->CreateObject();
    auto* frame = dynamic_cast<CWndMDIChild*>(object);
    if (!frame) {
        // Not yet attached to any window, so it is deleted here.
        delete object;
        AfxMessageBox("AppendFrametoDocument error: CWndMDIChild frame wasn't created.", MB_OK);
        return;
    }
    frame->m_nKind = slot;
    if (!frame->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        AfxMessageBox("AppendFrametoDocument error: new frame is not a CFrameWnd.", MB_OK);
        return;
    }
    // The frame keeps its own text (the view's name, "Test loaded"): the document's title is not added.
    if (!frame->LoadFrame(FRAME_RESOURCE, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        AfxMessageBox("AppendFrametoDocument error: CWndMDIChild frame wasn't loaded.", MB_OK);
        return;
    }
    // Activates the frame and lets its view run its initial update.
    docTemplate->InitialUpdateFrame(frame, this, TRUE);
    // The slot counts as open only after the frame has loaded.
    m_frameOpen[slot] = 1;
    PutBackExtraTab();
}

void CVelloranDoc::CloseFrameOf(CView* view)
{
    // A frame of another class is left open and m_frameOpen is untouched.
    auto* frame = dynamic_cast<CWndMDIChild*>(view->GetParentFrame());
    if (!frame)
        return;
    if (frame->m_nKind >= 0 && frame->m_nKind <= LOADED_TEST_SLOT)
        m_frameOpen[frame->m_nKind] = 0;
    frame->m_bMayClose = 1;
    // SendMessage returns only after the close has been handled, so the frame is not touched
    // afterwards.
    frame->SendMessage(WM_CLOSE);
}

void CVelloranDoc::RemoveAnalysisView(int slot, CView* view)
{
    // Slot 8 and other slots outside the profile only close the frame.
    if (slot >= 0 && slot < VIEW_SLOT_COUNT) {
        m_pViewProfiles->SetViewUsed(slot, FALSE);
        m_frameOpen[slot] = 0;
    }
    CloseFrameOf(view);
    PutBackExtraTab();
}

void CVelloranDoc::CloseViewsWithoutRuns(LPARAM hint)
{
    // Views add themselves through AddView while handling the hint. The list is swapped out before
    // closing, so AddView calls made during closing go to a fresh list.
    m_viewsToClose.clear();
    UpdateAllViews(nullptr, hint);
    std::vector<CView*> views;
    views.swap(m_viewsToClose);
    // A view may have asked twice; its frame closes once.
    for (size_t i = 0; i < views.size(); ++i)
        if (std::find(views.begin(), views.begin() + static_cast<std::ptrdiff_t>(i), views[i]) ==
            views.begin() + static_cast<std::ptrdiff_t>(i))
            CloseFrameOf(views[i]);
}

void CVelloranDoc::OnExtraTabSelected() { OnAddAnalysisView(); }

// ---- commands

void CVelloranDoc::OnAddAnalysisView()
{
    // Needs a shown run. The first unused slot gets a time view, and when all 8 are used nothing
    // opens.
    if (GetShownRunCount() == 0)
        return;
    for (int slot = 0; slot < VIEW_SLOT_COUNT; ++slot) {
        if (!m_pViewProfiles->IsViewUsed(slot)) {
            AppendFrametoDocument(slot, RUNTIME_CLASS(CView_Time));
            return;
        }
    }
}

void CVelloranDoc::OnUpdateAddAnalysisView(CCmdUI* ui)
{
    // Uses the same two conditions as OnAddAnalysisView, so the command is enabled only when it
    // would open a view.
    ui->Enable(GetShownRunCount() > 0 && CountUsedViewSlots() < VIEW_SLOT_COUNT);
}

void CVelloranDoc::ShowSetChannels(int slot, int shownIndex, int channel)
{
    // The dialog is modal and lives on the stack until DoModal returns.
    if (GetOpenRunCount() == 0)
        return;
    // The dialog applies its own changes and sends the channel hint itself.
    CDlg_SetMisure dialog(this, shownIndex, channel, slot, m_pViewProfiles.get());
    dialog.DoModal();
}

// Run files loaded here compute their math channels with the application's engine.
CMatematica* CVelloranDoc::AppMathEngine() { return theApp.GetMathEngine(); }
