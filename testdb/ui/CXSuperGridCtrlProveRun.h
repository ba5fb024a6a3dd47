#pragma once
// The run manager's grid of runs: one row per run of the test database that the selection tree's
// current choice and the personal-selection filters admit, with an icon that tells whether the run
// is loaded and whether it is hidden. It gathers the selected runs and carries the run manager's
// operations on them: load, unload, hide, import, export, remove, mail and the test properties.
// While it fills, a test that has no run rows gets them rebuilt from its run file.

#include "controls/CXSuperGridCtrl.h"
#include "platform/gdi/ImageList.h"
#include "testdb/IDBFileDRKDragster.h"

#include <memory>
#include <vector>

class CDRK;
class CDlg_AddToPersonal;
class CDlg_Properties;
class CVelloranDoc;
class CUtilityRun;
class CXSuperGridCtrlCampCirc;
class FirstBackupsAhead;
struct DRK_RUN;

// One selected row of the grid.
struct SELECTED_RUN
{
    int CODICE_PROVA = -1;
    int CODICE_RUN = -1;
    int NUMERO_RUN = -1;  // the run's number inside its run file
};

class CXSuperGridCtrlProveRun : public CXSuperGridCtrl
{
public:
    // Cells of the image strip a row shows.
    static constexpr int ICON_HIDDEN = 21;
    static constexpr int ICON_HIDDEN_LOADED = 22;
    static constexpr int ICON_SHOWN = 23;
    static constexpr int ICON_SHOWN_LOADED = 24;
    static constexpr int COLUMN_COUNT = 8;

    // selectionTree: the run manager's selection tree, the target of a run dragged onto a personal
    // selection (may be null). The tables come from the application's test database.
    CXSuperGridCtrlProveRun(CXSuperGridCtrlCampCirc* selectionTree, CVelloranDoc* document);
    ~CXSuperGridCtrlProveRun() override;

    // The row's image index; a row without one: its collapsed flag when it has children, else 2.
    int GetItemIcon(CTreeItem* item) override;
    // No cell is ever edited in place.
    void OnCellLButtonDown(UINT flags, CPoint point, LVHITTESTINFO* hit) override;
    // A run dragged onto an explicit-run selection of the selection tree joins it
    // (CXSuperGridCtrlProveRunDrag.cpp); rows never move inside the grid.
    CImageList* CreateTreeDragImage(int row) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnBeginDrag(NMHDR* notify, LRESULT* result) override;

    // Refills every row; FALSE when the test database could not be read, which is told, and the
    // rows stay as they were.
    virtual BOOL FillRunList();
    // The same after a change whose maker tells its own refusals of the test database (the
    // document's load, unload and edits, an import stopped by the database): one failure, one
    // box, so a refusal met again here is not told. The rows then stay, their loaded marks
    // following the document.
    BOOL RefillWithoutTelling();
    virtual void SetupColumns();

    // ---- the selection
    // Rebuilds the selected-run list and its counters from the selected rows: 1, or 0 when no row
    // is selected.
    int GetSelectedRuns();
    const std::vector<SELECTED_RUN>& GetSelectedRunList() const { return m_selectedRuns; }
    int GetSelectedRowCount() const { return m_nSelectedRows; }
    int GetSelectedLoadedCount() const { return m_nSelectedLoaded; }
    // Rows are selected and none (all) of them show a loaded, not hidden run.
    BOOL CanLoadSelection();
    BOOL CanUnloadSelection();
    void LoadSelectedRuns();
    void UnloadSelectedRuns();
    // Hidden runs of the selection are shown again and the others hidden; then the grid refills.
    void ToggleHiddenRuns();
    BOOL GetShowHidden() const { return m_bShowHidden; }
    // Stores the flag and refills; a refill that fails keeps the flag as it was, as the rows.
    void SetShowHidden(BOOL show);

    // ---- run files (CXSuperGridCtrlProveRunFiles.cpp)
    // Imports the files the user picks, then refills: FALSE when that refill failed (told).
    BOOL ImportRunFiles();
    void ExportSelectedTests();
    // ask: confirm with the removal dialog, whose check box also deletes the files.
    void RemoveSelectedTests(BOOL ask);
    // Deletes the run file and its companions: 0 done, -1 not found or a deletion failed.
    int DeleteRunFiles(CString folder, CString name);
    void SendSelectedByMail(BOOL withCompanions);

    // ---- test properties (CXSuperGridCtrlProveRunProperties.cpp)
    // The properties of the first selected run's test; TRUE when its selection tree may need a
    // refill (also after Cancel), FALSE when the grid's own refill failed (told).
    BOOL EditTestProperties();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDblClk(NMHDR* notify, LRESULT* result);
    afx_msg void OnKeyDown(NMHDR* notify, LRESULT* result);
    afx_msg void OnColumnClick(NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The test of a code; FALSE when the table has none.
    BOOL FindTest(int testCode, PROVA_DB& test);
    using RunRows = std::vector<std::unique_ptr<CItemInfo>>;
    std::unique_ptr<CItemInfo> MakeRowInfo(const PROVA_DB& test, const RUN_GRID_DB& run, CUtilityRun& utility);
    // Lists the admitted runs of every test in one read of the database; the admitted tests that
    // have no run rows go to unlisted.
    void ListRuns(RunRows& rows, std::vector<PROVA_DB>& unlisted);
    // The image of a row: hidden or shown, loaded or not.
    static int IconOf(bool hidden, bool loaded);
    // Each row's loaded mark as the document's open runs say (no database read).
    void ShowLoadedMarks();
    // The rows of the admitted runs, the tests without run rows repaired on the way, read before
    // the grid is touched; a database error reaches the caller.
    RunRows ReadRunRows();
    // Replaces the grid's rows and selects the first.
    void ShowRunRows(RunRows rows);
    // Builds the missing run rows of a test from its run file; TRUE when rows were inserted.
    BOOL RepairRunRows(const PROVA_DB& test, CDRK& scratch);
    // Inserts the rows in one transaction, codes getting the code of each; FALSE (nothing
    // inserted) when one fails.
    BOOL InsertRunRows(const std::vector<RUN_DB>& rows, std::vector<int>& codes);
    // Deletes a test's run rows and its row in one transaction; the number of run rows deleted,
    // or -1 after a database error (nothing deleted).
    int DeleteTestRows(const PROVA_DB& test);
    // The path of the first selected test whose file the document has loaded; empty when none.
    CString FirstLoadedFileOfSelection();
    BOOL EditLoadedTestProperties(CDRK* file);
    BOOL EditClosedTestProperties(PROVA_DB test);
    enum ImportResult
    {
        IMPORT_DONE,     // the test row is in
        IMPORT_SKIPPED,  // refused, cancelled or failed; the import goes on
        IMPORT_STOPPED,  // the database could not be changed; the import ends (reported)
    };
    // The chosen files that the import will open where they lie: on a fixed disk, named without an
    // apostrophe, not catalogued yet.
    std::vector<CString> FilesOpenedInPlace(const std::vector<CString>& chosen);
    // Imports one chosen file; a file of a medium other than a fixed disk through its copy in the
    // data folder, which is removed again unless it became a test.
    ImportResult ImportRunFile(const CString& chosen, CDlg_Properties& properties, int& copyNumber,
                               FirstBackupsAhead& backups);
    // The steps of the import on the file it catalogues (path: the chosen one or its copy); its
    // refusals name the file as chosen.
    ImportResult CatalogueRunFile(const CString& path, const CString& chosen, CDlg_Properties& properties,
                                  FirstBackupsAhead& backups);
    // Whether a test row holds the file's name under the data folder or one of its numbered
    // folders, where a file of the same bytes lies (or lay, as its first backup shows).
    BOOL IsCataloguedInDataFolder(const CString& path);
    // What one file's import made in the data folder: the copy, the name of its first backup (free
    // when the copy was made, so what lies there later is the import's own) and the numbered
    // folder made for it, if any.
    struct DataCopy
    {
        CString copy;
        CString backup;
        CString createdFolder;
    };
    // Copies the file into the data folder under a name whose ".drk" and ".bak" are both free,
    // compared without case as the catalogue compares names; the copy is empty when it could not
    // be copied (reported).
    DataCopy CopyToDataFolder(const CString& path, int& copyNumber);
    // Removes what the import made: the copy, its first backup, the numbered folder once empty.
    static void RemoveDataCopy(const DataCopy& made);
    static BOOL IsExportMedium(const CString& path);
    // The first text of the run file's message for a result code, in a message box.
    static void ShowFileMessage(const CDRK& file, int result);

    CXSuperGridCtrlCampCirc* m_pSelectionTree;  // not owned
    CImageList m_images;
    CVelloranDoc* m_pDoc;                       // not owned
    IRSDbRunDragster* m_pRuns = nullptr;
    IRSDbProve* m_pTests = nullptr;
    BOOL m_bShowHidden = FALSE;
    // While set, a refill does not tell the database's refusal.
    bool m_bRefusalTold = false;
    std::vector<SELECTED_RUN> m_selectedRuns;
    int m_nSelectedRows = 0;
    int m_nSelectedLoaded = 0;
    // While a run is dragged: tells where it may go and adds it on drop; never shown.
    std::unique_ptr<CDlg_AddToPersonal> m_pAddToPersonal;
    BOOL m_bDragAllowed = TRUE;

    // The selection the tree offers under a point of this grid; FALSE when none takes the run.
    BOOL DropSelectionAt(CPoint point, int& id);
};

// The default texts a run record gets for each of its empty texts (the run name from its number
// and the elapsed time of the race length); TRUE when any was written.
BOOL WriteDefaultRunTexts(DRK_RUN& record, int raceLengthType);
