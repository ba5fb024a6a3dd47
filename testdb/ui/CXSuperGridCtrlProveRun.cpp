// The run grid: columns, filling (with the repair of tests without run rows), the selection and
// the operations on loaded runs.

#include "testdb/ui/CXSuperGridCtrlProveRun.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/db/CDBException.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ResourceImages.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/StoredText.h"
#include "runinfo/CUtilityRun.h"
#include "testdb/CSelezionePersonale.h"
#include "testdb/RunRowFromRecord.h"
#include "testdb/ui/CDlg_AddToPersonal.h"
#include "testdb/ui/CatalogueReadError.h"

#include <ctime>
#include <utility>

// The grid answers its own double clicks, key presses and column clicks, reflected back from the
// parent as notifications.
BEGIN_MESSAGE_MAP(CXSuperGridCtrlProveRun, CXSuperGridCtrl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
ON_NOTIFY_REFLECT(LVN_KEYDOWN, OnKeyDown)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

namespace {

// Pixels of this colour in the strip bitmap become transparent in the image lists.
constexpr COLORREF MASK_COLOUR = RGB(0, 255, 255);
constexpr int VK_INSERT_KEY = 0x2D;
constexpr int VK_DELETE_KEY = 0x2E;
// Extra pixels added to every autosized column width in ShowRunRows.
constexpr int CELL_MARGINS = 12;

struct ColumnSpec
{
    const char* header;
    int format;
};

// Column headers and alignment in display order; column 0 shows the item text, and column c from 1
// on shows sub-item c-1 of MakeRowInfo.
const ColumnSpec COLUMNS[CXSuperGridCtrlProveRun::COLUMN_COUNT] = {
    {"Run name", LVCFMT_LEFT},     {"Date and time", LVCFMT_RIGHT}, {"Reaction time", LVCFMT_RIGHT},
    {"Elapsed time", LVCFMT_RIGHT}, {"Run type", LVCFMT_LEFT},       {"Notes", LVCFMT_LEFT},
    {"Path", LVCFMT_LEFT},          {"File name", LVCFMT_LEFT},
};

// The elapsed time of a race length type, in 1/10000 s: the run row's or the run record's.
template <class Value>
Value ElapsedTimeOf(int raceLengthType, Value quarterMile, Value feet330, Value feet660)
{
    // Any race length type other than quarter mile and 330 feet, including unknown ones, falls to
    // the 660-feet value.
    switch (raceLengthType) {
    case RACE_LENGTH_QUARTER_MILE: return quarterMile;
    case RACE_LENGTH_330_FEET: return feet330;
    default: return feet660;
    }
}

// "%a %m %d %y - %I:%M %p" in local time from 2003 on; empty before or when not convertible.
CString FormatRunDate(const CTime& date)
{
    // GetLocalTm fails for times it cannot convert, and tm_year counts from 1900, so 103 is the
    // first year accepted.
    struct tm local{};
    if (!date.GetLocalTm(&local) || local.tm_year + 1900 < 2003)
        return CString();
    // Formatted from the fields already converted: the conversion is made once per row.
    return FormatTimeFields("%a %m %d %y - %I:%M %p", local);
}

// Builds an image list of the grid's strip: 16-pixel cells, cyan as the transparent colour.
BOOL CreateStripImageList(CImageList& list)
{
    // Without the strip bitmap no image list is made, and OnCreate then fails the window's
    // creation.
    HBITMAP strip = platform::ui::LoadResourceBitmap(IDB_RUN_GRID);
    if (!strip)
        return FALSE;
    CBitmap bitmap;
    bitmap.Attach(strip);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // Each image is 16 pixels wide and as tall as the strip, so a 400-pixel-wide strip yields 25
    // images; Add copies the bitmap, which is why the strip can be deleted right after.
    BOOL made = list.Create(16, info.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1) && list.Add(&bitmap, MASK_COLOUR) >= 0;
    bitmap.DeleteObject();
    return made;
}

// Fills a fixed-size text field only while it is empty; returns whether it wrote, which lets
// callers learn whether the record changed.
template <size_t N>
bool StoreDefault(char (&field)[N], const CString& text)
{
    if (field[0] != 0)
        return false;
    CUtilityRun::StoreText(field, N, text);
    return true;
}

} // namespace

BOOL WriteDefaultRunTexts(DRK_RUN& record, int raceLengthType)
{
    bool written = false;
    // Checked here as well as in StoreDefault so the name and time are formatted only when the
    // name is actually missing.
    if (record.runName[0] == 0) {
        CString time, name;
        CUtilityRun().FormatTime(time, ElapsedTimeOf(raceLengthType, record.timeNew1320, record.timeNew0330,
                                                     record.timeNew0660));
        // Only the low 16 bits of the run id are used; run id 3 with a formatted time T gives "Run
        // 3 - T".
        name.Format("Run %d - %s", static_cast<int>(static_cast<uint16_t>(record.runId)), time.GetString());
        written |= StoreDefault(record.runName, name);
    }
    written |= StoreDefault(record.runNote, "Insert here your run comments.");
    written |= StoreDefault(record.noteTimeslip, "Insert here your time slip comments.");
    written |= StoreDefault(record.noteWeather, "Insert here your weather information comments.");
    written |= StoreDefault(record.noteReadings, "Insert here your run readings comments.");
    written |= StoreDefault(record.noteSettings, "Insert here your run settings comments.");
    return written ? TRUE : FALSE;
}

CXSuperGridCtrlProveRun::CXSuperGridCtrlProveRun(CXSuperGridCtrlCampCirc* selectionTree, CVelloranDoc* document) :
    m_pSelectionTree(selectionTree), m_pDoc(document)
{
    // Without a test database both table pointers stay null: ListRuns then lists nothing and
    // FindTest finds nothing.
    if (IDBFileDRKDragster* database = theApp.GetTestDatabase()) {
        m_pRuns = database->GetRSDbRunDragster();
        m_pTests = database->GetRSDbProve();
    }
}

CXSuperGridCtrlProveRun::~CXSuperGridCtrlProveRun()
{
    // The rows go with the window, before the image lists they draw with.
    if (m_hWnd)
        DestroyWindow();
}

int CXSuperGridCtrlProveRun::OnCreate(LPCREATESTRUCT cs)
{
    if (CXSuperGridCtrl::OnCreate(cs) == -1)
        return -1;
    // Both image lists come from the same strip; if either fails, the window's creation fails.
    if (!CreateStripImageList(m_images) || !CreateStripImageList(m_cellImages))
        return -1;
    // The rows are measured and drawn with one font, the dialog font of the desktop.
    SetFont(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))), FALSE);
    SetImageList(&m_images, LVSIL_SMALL);
    IMAGEINFO info{};
    // The image size is taken from the first image, and the width later widens column 0 for the
    // tree indent.
    if (m_images.GetImageInfo(0, &info)) {
        m_cxImage = info.rcImage.right - info.rcImage.left;
        m_cyImage = info.rcImage.bottom - info.rcImage.top;
    }
    SetupColumns();
    return 0;
}

// ---- hooks

int CXSuperGridCtrlProveRun::GetItemIcon(CTreeItem* item)
{
    // A row with its own image shows that image; otherwise a parent shows 1 when collapsed and 0
    // when expanded, and a leaf shows 2.
    if (!item)
        return 0;
    if (CItemInfo* info = GetItemInfo(item); info && info->GetImage() >= 0)
        return info->GetImage();
    if (ItemHasChildren(item))
        return IsCollapsed(item) ? 1 : 0;
    return 2;
}

void CXSuperGridCtrlProveRun::OnCellLButtonDown(UINT, CPoint, LVHITTESTINFO*) {}

void CXSuperGridCtrlProveRun::OnColumnClick(NMHDR*, LRESULT* result)
{
    // Rows keep the database's order.
    *result = 0;
}

// ---- columns and filling

void CXSuperGridCtrlProveRun::SetupColumns()
{
    // Dropping LVS_SINGLESEL allows several rows to be selected, which the load, unload and hide
    // operations work on.
    SetExtendedStyle(LVS_EX_GRIDLINES);
    ModifyStyle(LVS_SINGLESEL, 0);
    // Removes every existing column so a repeated call does not double them; the width of 150 is
    // replaced by autosizing on each fill.
    while (DeleteColumn(0)) {
    }
    for (int c = 0; c < COLUMN_COUNT; ++c)
        InsertColumn(c, COLUMNS[c].header, COLUMNS[c].format, 150);
}

std::unique_ptr<CXSuperGridCtrl::CItemInfo> CXSuperGridCtrlProveRun::MakeRowInfo(const PROVA_DB& test,
                                                                                  const RUN_GRID_DB& run,
                                                                                  CUtilityRun& utility)
{
    auto info = std::make_unique<CItemInfo>();
    // The first cell joins run and test names, e.g. run "Run 3" of test "Spring" shows "Run 3
    // (Spring)".
    info->SetItemText(run.NOME_RUN + " (" + test.NOME_PROVA + ")");
    // The last cell first, so that the row's cells are allocated once.
    info->SetSubItemText(6, test.NOME_FILE);
    info->SetSubItemText(5, test.PATH_FILE);
    info->SetSubItemText(4, run.NOTE_RUN);
    CString text;
    // The run type code is narrowed to a byte before formatting.
    utility.FormatRunType(text, static_cast<BYTE>(run.CODICE_TIPO_RUN));
    info->SetSubItemText(3, std::move(text));
    utility.FormatTime(text, ElapsedTimeOf(theApp.GetRaceLengthType(), run.TIMENEW_1320, run.TIMENEW_0330,
                                           run.TIMENEW_0660));
    info->SetSubItemText(2, std::move(text));
    utility.FormatTime(text, run.TIMENEW_REACTION);
    info->SetSubItemText(1, std::move(text));
    info->SetSubItemText(0, FormatRunDate(run.DATE_TIME));
    // A run counts as loaded when the document holds its file open at this run number; with no
    // document no row is marked loaded.
    const bool loaded = m_pDoc && m_pDoc->FindOpenFile(test.PATH_FILE, test.NOME_FILE, run.NUMERO_RUN) != nullptr;
    info->SetImage(IconOf(run.NASCOSTO == 1, loaded));
    // The row's three numbers: the run's number in its file, its test and its run row.
    info->m_value = run.NUMERO_RUN;
    info->m_callerWord1 = static_cast<DWORD>(test.CODICE_PROVA);
    info->m_callerWord2 = static_cast<DWORD>(run.CODICE_RUN);
    return info;
}

void CXSuperGridCtrlProveRun::ListRuns(RunRows& rows, std::vector<PROVA_DB>& unlisted)
{
    if (!m_pRuns)
        return;
    CUtilityRun utility;
    bool anyTest = false;
    int testCode = 0;
    bool admitted = false;
    // The callback receives one call per run and, for a test with no run rows, one call with a
    // null run.
    m_pRuns->FindRunsOfEveryTest([&](const PROVA_DB& test, const RUN_GRID_DB* run) {
        // The filter is asked once per test, not once per run.
        if (!anyTest || test.CODICE_PROVA != testCode) {
            anyTest = true;
            testCode = test.CODICE_PROVA;
            admitted = CSelezionePersonale::IsTestAdmitted(test);
        }
        if (!admitted)
            return;
        // Hidden runs are skipped unless the grid shows hidden runs, and runs the personal filter
        // rejects are dropped even inside admitted tests.
        if (run == nullptr)
            unlisted.push_back(test);
        else if (CSelezionePersonale::IsRunAdmitted(run->CODICE_RUN) && (run->NASCOSTO != 1 || m_bShowHidden))
            rows.push_back(MakeRowInfo(test, *run, utility));
    });
}

int CXSuperGridCtrlProveRun::IconOf(bool hidden, bool loaded)
{
    // Maps the two flags onto the four strip cells; for example a hidden run that is loaded shows
    // ICON_HIDDEN_LOADED.
    return hidden ? (loaded ? ICON_HIDDEN_LOADED : ICON_HIDDEN) : (loaded ? ICON_SHOWN_LOADED : ICON_SHOWN);
}

BOOL CXSuperGridCtrlProveRun::FillRunList()
{
    RunRows rows;
    try {
        // Rows are read completely before the grid changes, so a database error leaves the old
        // rows on screen.
        rows = ReadRunRows();
    } catch (CDBException* e) {
        // A CDBException must be deleted by its catcher; while m_bRefusalTold is set it is deleted
        // silently, otherwise ShowCatalogueReadError reports it.
        if (m_bRefusalTold)
            e->Delete();
        else
            ShowCatalogueReadError(e);
        return FALSE;
    }
    ShowRunRows(std::move(rows));
    return TRUE;
}

BOOL CXSuperGridCtrlProveRun::RefillWithoutTelling()
{
    // The flag is set only for the duration of this refill and then restored, so nested or later
    // refills behave as before.
    const bool told = std::exchange(m_bRefusalTold, true);
    const BOOL filled = FillRunList();
    m_bRefusalTold = told;
    // A failed refill keeps the old rows, so only their loaded icons are refreshed from the
    // document.
    if (!filled)
        ShowLoadedMarks();
    return filled;
}

void CXSuperGridCtrlProveRun::ShowLoadedMarks()
{
    for (int row = 0; row < GetItemCount(); ++row) {
        CItemInfo* info = GetItemInfo(GetTreeItem(row));
        if (!info)
            continue;
        const int image = info->GetImage();
        // The hidden state is recovered from the current icon, because no database read is made
        // here.
        const bool hidden = image == ICON_HIDDEN || image == ICON_HIDDEN_LOADED;
        // The row's folder and file name are its last two cells.
        const bool loaded = m_pDoc && m_pDoc->FindOpenFile(info->GetSubItem(5), info->GetSubItem(6), info->m_value);
        info->SetImage(IconOf(hidden, loaded));
    }
    Invalidate();
}

CXSuperGridCtrlProveRun::RunRows CXSuperGridCtrlProveRun::ReadRunRows()
{
    RunRows rows;
    std::vector<PROVA_DB> unlisted;
    ListRuns(rows, unlisted);
    // The common case: every admitted test already has run rows, so there is no file access.
    if (unlisted.empty())
        return rows;
    // Tests without run rows get them from their run files; the runs are then listed again, so
    // that their runs stand in their tests' places.
    CDRK scratch(nullptr, nullptr, 8);
    // The scratch run file gets the document's converters before any test file is opened with it.
    if (m_pDoc)
        m_pDoc->SetFileConverters(&scratch);
    bool repaired = false;
    for (const PROVA_DB& test : unlisted)
        repaired |= RepairRunRows(test, scratch) != FALSE;
    // Listing again only after a repair places each repaired test's runs in database order among
    // the others.
    if (repaired) {
        rows.clear();
        unlisted.clear();
        ListRuns(rows, unlisted);
    }
    return rows;
}

void CXSuperGridCtrlProveRun::ShowRunRows(RunRows rows)
{
    // Drawing goes off after the clearing, which turns it back on: rows added with drawing on
    // repaint and re-measure the list once each.
    DeleteAll();
    SetRedraw(FALSE);
    for (std::unique_ptr<CItemInfo>& row : rows)
        InsertRootItem(row.release()); // the grid's item owns it
    // Selecting and focusing row 0 means a fresh fill always starts with the first run selected.
    if (GetItemCount() > 0) {
        SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(0, FALSE);
    }
    RedrawOn();
    // Sized with drawing on, so that the header follows its columns. The grid draws a cell's text
    // inside wider margins than the list sizes for, and the first column's tree indent besides.
    for (int c = 0; c < COLUMN_COUNT; ++c) {
        SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
        // For example, an autosized width of 100 becomes 128 in column 0 with 16-pixel images and
        // 112 in the other columns.
        SetColumnWidth(c, GetColumnWidth(c) + CELL_MARGINS + (c == 0 ? m_cxImage : 0));
    }
}

BOOL CXSuperGridCtrlProveRun::RepairRunRows(const PROVA_DB& test, CDRK& scratch)
{
    int result = 0;
    const int raceLength = theApp.GetRaceLengthType();
    if (!scratch.OpenRunFile(test.PATH_FILE + test.NOME_FILE, 1, 1, 0, &result, 4, theApp.GetVehicleType(), raceLength))
        return FALSE;
    const int count = scratch.GetRunRecordCount();
    // An opened file with no run records gives nothing to insert and counts as not repaired.
    if (count < 1)
        return FALSE;
    BOOL defaultsWritten = FALSE;
    std::vector<RUN_DB> rows;
    for (int i = 0; i < count; ++i) {
        DRK_RUN* record = scratch.GetRunRecord(i);
        if (!record)
            continue;
        // Default texts go into the in-memory records, so the rows built next already carry them.
        defaultsWritten |= WriteDefaultRunTexts(*record, raceLength);
        RUN_DB row;
        FillRunRowFromRecord(row, *record);
        row.CODICE_PROVA = test.CODICE_PROVA;
        // As in the default run name, only the low 16 bits of the run id become the run number.
        row.NUMERO_RUN = static_cast<uint16_t>(record->runId);
        row.LUNGHEZZA_GARA = record->reserved504;
        row.NASCOSTO = 0;
        rows.push_back(row);
    }
    std::vector<int> codes;
    // If any insert fails, nothing is inserted and the test stays without run rows.
    if (!InsertRunRows(rows, codes))
        return FALSE;
    // A new row may take the code of a row another program deleted, one a loaded file knew.
    if (m_pDoc)
        m_pDoc->NoteRunRowsInserted(codes);
    // A failed save only shows the file's message; rows were inserted, so the test still counts as
    // repaired.
    if (defaultsWritten && !scratch.SaveAnalysis(&result, -1))
        ShowFileMessage(scratch, result);
    return TRUE;
}

BOOL CXSuperGridCtrlProveRun::InsertRunRows(const std::vector<RUN_DB>& rows, std::vector<int>& codes)
{
    codes.clear();
    IDBFileDRKDragster* database = theApp.GetTestDatabase();
    // An empty batch returns FALSE, so RepairRunRows treats it as no repair.
    if (!database || rows.empty())
        return FALSE;
    bool begun = false;
    try {
        database->BeginTrans();
        begun = true;
        std::vector<int> inserted;
        for (const RUN_DB& row : rows) {
            int code = 0;
            // Any result other than 1 rolls back the whole batch, leaving the database without
            // partial rows.
            if (m_pRuns->Insert(&row, &code) != 1) {
                database->Rollback();
                return FALSE;
            }
            inserted.push_back(code);
        }
        database->CommitTrans();
        // codes is filled only after the commit, so on any failure the caller sees it empty.
        codes = std::move(inserted);
        return TRUE;
    } catch (CDBException* e) {
        e->Delete();
        if (begun) {
            // An exception from the rollback itself is deleted and ignored so the failure is still
            // reported as FALSE.
            try {
                database->Rollback();
            } catch (CDBException* again) {
                again->Delete();
            }
        }
        return FALSE;
    }
}

void CXSuperGridCtrlProveRun::ShowFileMessage(const CDRK& file, int result)
{
    CString text, key, table;
    // Only the main text is shown; the key and table texts are fetched but not used.
    file.GetMessage(result, text, key, table);
    AfxMessageBox(text, MB_OK);
}

// ---- the selection

BOOL CXSuperGridCtrlProveRun::FindTest(int testCode, PROVA_DB& test)
{
    // The code is set on the record as the search key, and Find fills the rest when it returns 1.
    test.CODICE_PROVA = testCode;
    return m_pTests && m_pTests->Find(&test, -11, nullptr) == 1;
}

int CXSuperGridCtrlProveRun::GetSelectedRuns()
{
    m_selectedRuns.clear();
    m_nSelectedRows = 0;
    m_nSelectedLoaded = 0;
    // GetNextItem walks the selected rows in display order, starting from -1 to get the first.
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        CTreeItem* item = GetTreeItem(row);
        CItemInfo* info = GetItemInfo(item);
        if (!info)
            continue;
        ++m_nSelectedRows;
        m_selectedRuns.push_back({static_cast<int>(info->m_callerWord1), static_cast<int>(info->m_callerWord2),
                                  info->m_value});
        // Only the shown-and-loaded icon is counted, so a loaded hidden run counts as not loaded
        // here.
        if (GetItemIcon(item) == ICON_SHOWN_LOADED)
            ++m_nSelectedLoaded;
    }
    return m_nSelectedRows > 0 ? 1 : 0;
}

BOOL CXSuperGridCtrlProveRun::CanLoadSelection()
{
    // The counters come from the GetSelectedRuns call just made; a selection mixing loaded and
    // unloaded rows can be neither loaded nor unloaded.
    return GetSelectedRuns() == 1 && m_nSelectedRows > 0 && m_nSelectedLoaded == 0;
}

BOOL CXSuperGridCtrlProveRun::CanUnloadSelection()
{
    return GetSelectedRuns() == 1 && m_nSelectedRows > 0 && m_nSelectedLoaded == m_nSelectedRows;
}

void CXSuperGridCtrlProveRun::LoadSelectedRuns()
{
    if (GetSelectedRuns() == 0 || !m_pDoc)
        return;
    // The loop walks a copy, so a rebuild of m_selectedRuns during a load cannot invalidate it.
    const std::vector<SELECTED_RUN> selection = m_selectedRuns;
    int missing = 0;
    for (const SELECTED_RUN& entry : selection) {
        PROVA_DB test;
        // A run whose test row is gone is skipped without counting as missing; only absent files
        // are reported, once for all.
        if (!FindTest(entry.CODICE_PROVA, test))
            continue;
        const CString path = test.PATH_FILE + test.NOME_FILE;
        if (FileExists(path))
            m_pDoc->LoadDrkFile(path, entry.NUMERO_RUN, FALSE, TRUE);
        else
            ++missing;
    }
    if (missing > 0)
        AfxMessageBox("Unable to open one or more runs (Run file path or name do not exist).", MB_OK);
}

void CXSuperGridCtrlProveRun::UnloadSelectedRuns()
{
    if (GetSelectedRuns() == 0 || !m_pDoc)
        return;
    const std::vector<SELECTED_RUN> selection = m_selectedRuns;
    for (const SELECTED_RUN& entry : selection) {
        PROVA_DB test;
        if (!FindTest(entry.CODICE_PROVA, test))
            continue;
        // The open file is looked up by the test's path and name, and only the selected run number
        // is unloaded from it.
        if (CDRK* file = m_pDoc->FindOpenFile(test.PATH_FILE, test.NOME_FILE, -1))
            m_pDoc->UnloadDrkFile(file, entry.NUMERO_RUN);
    }
}

void CXSuperGridCtrlProveRun::ToggleHiddenRuns()
{
    GetSelectedRuns();
    for (const SELECTED_RUN& entry : m_selectedRuns) {
        RUN_DB run;
        run.CODICE_RUN = entry.CODICE_RUN;
        if (!m_pRuns || m_pRuns->Find(&run, -6, nullptr) != 1)
            continue;
        // Any value other than 1 counts as shown and becomes 1; the update's result is not checked
        // before the refill.
        run.NASCOSTO = run.NASCOSTO == 1 ? 0 : 1;
        m_pRuns->Update(&run, TRUE);
    }
    FillRunList();
}

void CXSuperGridCtrlProveRun::SetShowHidden(BOOL show)
{
    const BOOL shown = m_bShowHidden;
    m_bShowHidden = show;
    // Restoring the flag when the refill fails keeps it in step with the rows still shown.
    if (!FillRunList())
        m_bShowHidden = shown;
}

// ---- mouse and keys

void CXSuperGridCtrlProveRun::OnDblClk(NMHDR*, LRESULT* result)
{
    // The action depends on the selection: all unloaded loads, all loaded unloads, a mix does
    // nothing.
    RunTellingCatalogueError([this] {
        if (CanLoadSelection())
            LoadSelectedRuns();
        else if (CanUnloadSelection())
            UnloadSelectedRuns();
    });
    *result = 0;
}

void CXSuperGridCtrlProveRun::OnKeyDown(NMHDR* notify, LRESULT* result)
{
    *result = 0;
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(notify);
    RunTellingCatalogueError([this, key] {
        // Insert only loads; Delete unloads a fully loaded selection, or for a selection with none
        // loaded removes its tests after the confirmation dialog.
        if (key->wVKey == VK_INSERT_KEY) {
            if (CanLoadSelection())
                LoadSelectedRuns();
        } else if (key->wVKey == VK_DELETE_KEY) {
            if (CanUnloadSelection())
                UnloadSelectedRuns();
            else if (CanLoadSelection())
                RemoveSelectedTests(TRUE);
        }
    });
}
