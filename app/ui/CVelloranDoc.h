#pragma once
// The one document of the program. It owns the run files loaded for analysis (one CDRK each),
// knows which of their runs are open and which one or two are shown in the analysis views, owns
// the view profiles the analysis views draw with, opens and closes the views' frames and tells
// the views what changed through numbered update hints.
//
// [SECTION] index: hooks; run access; window and cursor; shown runs; time-slip jumps; run tabs
// and compare combos; frames of views; loading, saving and unloading (VelloranDocLoading.cpp);
// commands and dialog hand-offs (in CVelloranDoc.cpp).

#include "platform/Afx.h"
#include "controls/COXTabMsgDestination.h"
#include "platform/ui/CDocument.h"
#include "testdb/RunRowFromRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CComboBox;
class CCmdUI;
class CDRK;
class CDRKRun;
class CView;
class CMatematica;
class CXTabCtrl;
struct DRK_RUN;
class ViewSetProfile;

// Update hints the document sends to its views.
enum VelloranDocHint : LPARAM
{
    HINT_CHANNELS = 1,          // the channel set or channel settings changed
    HINT_RUNS_LOADED = 2,       // the open runs changed after a load
    HINT_FILES_CLOSED = 3,      // files were closed
    HINT_TIME_WINDOW = 4,       // the window moved or changed size
    HINT_CURSOR = 5,            // the cursor moved
    HINT_TIME_SLIP = 6,         // a run's time slip changed
    HINT_WEATHER = 7,
    HINT_TACH_READINGS = 8,
    HINT_GENERAL_INFO = 9,
    HINT_SHOWN_RUNS = 10,       // the shown runs changed
    HINT_RUN_TAB = 11,          // another run tab was selected; object: the tab index
    HINT_COMPARE_RUN_1 = 12,    // compare combo 1 changed; object: its selection
    HINT_COMPARE_RUN_2 = 13,    // compare combo 2 changed; object: its selection
    HINT_TIED = 14,             // the Tied flag changed
};

// The integer that hints 11 to 13 carry in their object argument.
inline CObject* HintValue(int value) { return reinterpret_cast<CObject*>(static_cast<intptr_t>(value)); }
inline int HintValueOf(CObject* object) { return static_cast<int>(reinterpret_cast<intptr_t>(object)); }

// The integer that an editor's hint (6 to 9) carries when the test database refused the run's row
// before any of it was written: the catalogue's rows are as they were, so a view that shows them
// need not read them again (a held database would only make it wait once more).
constexpr int HINT_ROWS_UNCHANGED = 1;

constexpr int VIEW_SLOT_COUNT = 8;              // analysis views 0..7
constexpr int LOADED_TEST_SLOT = 8;             // the loaded-test view's frame
constexpr UINT ID_ADD_ANALYSIS_VIEW = 32932;
constexpr UINT ID_ET_SETTINGS = 32877;

// Per loaded file, its runs' information as loaded or last saved (the base), and what this
// program wrote into its rows since. A file with run records writes its rows whole from them,
// and a discard from the records as loaded. Below 600 the rows are the only copy of that
// information: a save writes the columns in which the records differ from the base and those
// this program wrote since (the last value typed may be the base's own, after a refused OK),
// and a discard puts back into each column written the bytes the row held at the base.
struct KeptRunRecords
{
    // The file's run records (version 600), or the records it took from its rows.
    std::vector<DRK_RUN> asLoaded;
    // Below 600, the rows of the file's test as read at load or written at the last save of
    // both the file and its rows. A row is known by its code while it stays in the table, also
    // under another run number; a row this program inserted since has none here, even under the
    // code of a row that was deleted.
    std::vector<RUN_DB> rowsAtBase;
    // The columns this program wrote into the file's rows since: the editors' accepted OKs,
    // a save whose file could not be written. Those of a deleted row go when its code is reused.
    RunRowWrites written;
};

class CVelloranDoc : public CDocument, public COXTabMsgDestination
{
    DECLARE_DYNCREATE(CVelloranDoc)

public:
    CVelloranDoc();
    ~CVelloranDoc() override;
    CVelloranDoc(const CVelloranDoc&) = delete;
    CVelloranDoc& operator=(const CVelloranDoc&) = delete;

    // ---- [SECTION] hooks
    BOOL OnNewDocument() override;
    // The path is not read: the application opens a fixed path only to get the document made.
    BOOL OnOpenDocument(LPCSTR path) override;
    void OnCloseDocument() override;
    // Saves every changed run file before the program closes; when one cannot be saved the user
    // keeps the program open (FALSE) or lets the changes go.
    BOOL SaveModified() override;
    // Run files are never stored through the document.
    void Serialize(CArchive&) override {}
    // Profile paths, the view profiles (made once, loaded from their file) and the main frame's
    // pointer to the document.
    void InitProfiles();

    // ---- [SECTION] run access
    int GetShownRunCount() const { return static_cast<int>(m_shownRuns.size()); }
    int GetOpenRunCount() const { return static_cast<int>(m_openRuns.size()); }
    // An index outside the runs raises the invalid-argument exception.
    CDRKRun* GetShownRun(int index) const;
    CDRKRun* GetOpenRun(int index) const;
    ViewSetProfile* GetViewSetProfile() const { return m_pViewProfiles.get(); }
    // The file of the open run whose tab is selected; null when no tab or a tab before the run
    // tabs is selected.
    CDRK* GetFileOfRunTab(CXTabCtrl* tabs, int firstRunTab) const;
    // The open run at the combo's selected position; null when nothing is selected.
    CDRKRun* GetRunOfCombo(CComboBox* combo) const;
    // The application's sample converter and math engine, for run-file objects made elsewhere.
    void SetFileConverters(CDRK* file) const;
    // Puts a view on the list of views to close (a view that finds no open run). This is not the
    // class library's registration of a view with its document.
    void AddView(CView* view);
    int GetLoadedFileCount() const { return static_cast<int>(m_loadedFiles.size()); }
    CDRK* GetLoadedFile(int index) const;
    bool IsFrameOpen(int slot) const { return slot >= 0 && slot <= LOADED_TEST_SLOT && m_frameOpen[slot] != 0; }

    // ---- [SECTION] window and cursor (update: end with the operation's hint)
    void SetRunWindowStart(int ms, int shownIndex, BOOL update);
    uint32_t GetRunWindowStart(int shownIndex) const;
    void SetCursorPosition(float fraction, BOOL update);
    // Both need a shown run.
    void MoveCursorForward(uint32_t ms, BOOL update);
    void MoveCursorBack(uint32_t ms, BOOL update);
    void SetTimeWindow(uint32_t ms, BOOL update);

    // ---- [SECTION] shown runs
    void ShowOneRun(CDRKRun* run, BOOL update);
    void ShowTwoRuns(CDRKRun* run1, CDRKRun* run2, BOOL update);

    // ---- [SECTION] time-slip jumps of the single shown run, one per race length type
    void JumpSplitEighthMile(BOOL forward);
    void JumpSplitQuarterMile(BOOL forward);
    void JumpSplit330Feet(BOOL forward);
    void JumpSplit500Feet(BOOL forward);
    void JumpSplit150Meters(BOOL forward);

    // ---- [SECTION] run tabs and compare combos of an analysis view (sender: the calling view)
    void FillRunCombo(CComboBox* combo) const;
    void FillRunTabs(CXTabCtrl* tabs, int shownIndex) const;
    void OnRunTabChanged(CView* sender, CXTabCtrl* tabs, CComboBox* combo1, CComboBox* combo2, int firstRunTab);
    void OnCompareRun1Changed(CView* sender, CComboBox* combo1, CComboBox* combo2);
    void OnCompareRun2Changed(CView* sender, CComboBox* combo1, CComboBox* combo2);

    // ---- hints and flags
    void SetTied(BOOL tied, BOOL update);
    void UpdateChannelViews() { UpdateAllViews(nullptr, HINT_CHANNELS); }
    void RefreshChannelViews() { UpdateAllViews(nullptr, HINT_CHANNELS); }
    // The segment arithmetic's window mode (1 absolute) and axis mode (1 by distance).
    static void SetSegmentFullRange(BOOL fullRange);
    static void SetSegmentByDistance(BOOL byDistance);

    // ---- [SECTION] frames of views
    // Opens the frame of a slot (0..7 analysis views, 8 the loaded-test view) with a view of the
    // class; nothing when it is open already.
    void AppendFrametoDocument(int slot, CRuntimeClass* viewClass);
    void RemoveAnalysisView(int slot, CView* view);
    // Sends the hint (2 after a load, 3 after an unload) and closes the frames of the views that
    // put themselves on the list of views to close.
    void CloseViewsWithoutRuns(LPARAM hint);
    // The MDI tab workspace's extra "..." tab was chosen: Add Analysis View.
    void OnExtraTabSelected() override;

    // Print previews open in the views: a view adds 1 when its preview starts and takes 1 away
    // when it ends; the main frame does not close while it is above 0.
    int m_nPrintPreviewCount = 0;

    // ---- [SECTION] loading, saving and unloading
    // run: the run number to open, or -1 for every run of the file. A file without run records
    // (below version 600) takes its runs' information from their rows in the test database. A
    // file with run records writes the rows that differ from it. resetComments gives the runs'
    // empty name and comments their default texts, unless the test database holds run rows of
    // the file. When the test database cannot be read the file is not loaded and the racer is
    // told why.
    void LoadDrkFile(const CString& path, int run, BOOL resetComments, BOOL refreshViews);
    // Writes the analysis changes into the file and every run's information into the test
    // database; TRUE when both were saved (the rows are written also when the file was not).
    // Otherwise the racer is told what was saved and what not.
    BOOL SaveDrkFile(CDRK* file);
    // run: the run number to close, or -1 for the whole file. A changed file is saved first; when
    // that fails and the file would go, the user may keep it loaded. A file not in the document
    // is ignored.
    void UnloadDrkFile(CDRK* file, int run);
    // An index outside the open runs raises the invalid-argument exception.
    void UnloadOpenRun(int index);
    // The loaded file of that folder and name with an open run (with that run number open,
    // unless run is -1); null when none.
    CDRK* FindOpenFile(const CString& folder, const CString& name, int run) const;
    // Loads the file of the hand-over list "FileToOpen.kjs" with the latest test date; the list
    // is deleted.
    void OpenNewestHandOverFile();
    // Run rows this program inserted (the run manager's rebuilding of a test's missing rows). A new
    // row takes the table's highest code plus one, which only a row deleted since can have held:
    // a loaded file's row of that code at its base, and what was written into it, were that other
    // row's. The new row has no base.
    void NoteRunRowsInserted(const std::vector<int>& codes);

    // ---- [SECTION] commands and dialog hand-offs
    // Runs the channel settings dialog for a view slot on a shown run; nothing without open runs.
    void ShowSetChannels(int slot, int shownIndex, int channel);
    // The run-information editors on a run (VelloranDocRunInfo.cpp); focusCode -1 for none. After
    // OK only the fields whose text the user changed are written (run record and TAB_RUN), then
    // the editor's hint goes out; 1 after OK, 2 after Cancel or when the dialog could not run.
    int EditGeneralInfo(CDRKRun* run, int focusCode);
    int EditRunPerformance(CDRKRun* run, int focusCode);
    int EditTachReadings(CDRKRun* run, int focusCode);
    int EditWeatherCondition(CDRKRun* run, int focusCode);

    // ---- [SECTION] race calculators (VelloranDocRaceCalculators.cpp)
    // The gear chart of a run, for a junior dragster only: 2 when its modal loop returned 0, else 1
    // (also when nothing was shown).
    int ShowGearChart(CDRKRun* run);

protected:
    afx_msg void OnAddAnalysisView();
    afx_msg void OnUpdateAddAnalysisView(CCmdUI* ui);
    afx_msg void OnEtSettings();
    // Dragsters: enabled while a run is open; snowmobiles and scooters: disabled.
    afx_msg void OnUpdateEtSettings(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    // Every run whose open flag is set, files in load order, runs in file order.
    void RebuildOpenRuns();
    // Moves every shown run's cursor; Cursor follows the first shown run.
    void MoveShownCursors(void (CDRKRun::*move)(uint32_t, int), uint32_t ms, BOOL update);
    // Sets the time window and keeps each shown run's window inside the first 120 s.
    uint32_t ClampedTimeWindow(uint32_t ms) const;
    // A compare combo changed: refused (back to its kept selection) when it names the other
    // combo's run, else its hint and the two runs shown.
    void OnCompareRunChanged(CView* sender, CComboBox* changed, CComboBox* other, int& kept, LPARAM hint);
    // Moves the cursor of the first shown run to the next or previous mark (ms after the run start).
    void JumpToMark(const std::vector<uint32_t>& marks, BOOL forward);
    // The channels of a newly loaded file into every view slot of the profiles.
    void StoreChannelsInProfiles(CDRK* file);
    // The names of every channel of every loaded file, each once, in order of first appearance.
    CStringList CollectChannelNames() const;
    // Frames for the Used view slots, at least one analysis view, and the loaded-test view.
    void OpenFramesForProfiles();
    // Whether a whole file or a run should be refused because of its path; shows the message.
    bool IsAlreadyLoaded(const CString& path, int run, BOOL refreshViews);
    // How a save went: file and rows written; the file written and its rows refused by the test
    // database (a file with run records brings them up to date when it is next loaded; below 600
    // its run information is only in memory); the file not written.
    enum class SaveOutcome
    {
        Saved,
        RowsNotRecorded,
        FileNotSaved,
    };
    // Saves the file and writes its run rows; unless both were written, failure tells the racer
    // what was and was not saved, naming the file and each reason.
    SaveOutcome SaveFile(CDRK* file, CString& failure);
    // A file whose save failed: TRUE when the user discards the changes, FALSE to keep them (and
    // the file loaded, or the program open: the question says which). When the document is being
    // destroyed the user is only told.
    BOOL ConfirmDiscard(CDRK* file, const CString& failure, LPCTSTR discardQuestion);
    // The save of a changed file before that run (-1: the whole file) is closed: FALSE when the
    // user keeps the file loaded.
    BOOL SaveBeforeUnloading(CDRK* file, int run);
    // Lets the file's changes go: its run rows go back to the information as loaded or last saved
    // (a failure names the runs that keep the discarded values).
    void DiscardChanges(CDRK* file);
    // What the run-information setters wrote into the rows of a loaded file's runs.
    void KeepRowWrites(const CDRK* file, const RunRowWrites& writes);
    // A file without run records whose rows were refused, about to go: TRUE when the racer lets
    // its run information go, FALSE to keep it (and the file loaded, or the program open: the
    // question says which). When the document is being destroyed the racer is only told.
    BOOL ConfirmDropRunInformation(const CString& failure, LPCTSTR dropQuestion);
    void ResetRunComments(CDRK* file);
    void CloseFrameOf(CView* view);
    int CountUsedViewSlots() const;
    // The extra "..." tab comes back while fewer than 8 view slots are Used.
    void PutBackExtraTab();
    // "%d-%d - %s": position from 1, run id, test name of the run's file.
    CString RunLabel(int openIndex) const;
    static CMatematica* AppMathEngine();

    // The main frame's side (VelloranDocMainFrame.cpp): its pointer to the document, its Run
    // Manager toolbar and the extra tab of its MDI tab workspace.
    void TellMainFrame(CVelloranDoc* doc);
    void ShowRunManagerBar();
    void AddExtraTabToWorkspace();
    void RemoveExtraTabFromWorkspace();

    CString m_displayProfilePath;               // channel display profiles of the run files
    CString m_viewProfilePath;                  // the view profiles' XML file
    BYTE m_frameOpen[LOADED_TEST_SLOT + 1] = {};
    std::vector<CView*> m_viewsToClose;         // not owned
    std::vector<CDRKRun*> m_openRuns;           // not owned: the runs belong to their CDRK
    std::vector<CDRKRun*> m_shownRuns;          // a subset of the open runs
    std::unique_ptr<ViewSetProfile> m_pViewProfiles;
    int m_nCompare1Kept = -1;
    int m_nCompare2Kept = -1;
    std::vector<std::unique_ptr<CDRK>> m_loadedFiles; // in load order
    bool m_bClosing = false;                    // the document is being destroyed
    // Per loaded file, its runs' information as loaded or last saved, and what was written since.
    std::map<const CDRK*, KeptRunRecords> m_runRecords;
};
