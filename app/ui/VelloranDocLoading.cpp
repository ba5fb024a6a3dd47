// Loading, saving and unloading run files in the document.

#include "app/CVelloranApp.h"
#include "app/CQORGestioneUtility.h"
#include "app/GpsLoadStep.h"
#include "app/RunInfoChannels.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/core/SystemErrors.h"
#include "platform/db/CDBException.h"
#include "platform/db/CDatabase.h"
#include "platform/ui/CWaitCursor.h"
#include "platform/ui/Modal.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "runfile/StoredText.h"
#include "runinfo/CUtilityRun.h"
#include "testdb/IDBFileDRKDragster.h"
#include "testdb/RunRowFromRecord.h"
#include "testdb/TestDbErrors.h"
#include "testdb/ui/CViewFormPrincipaleProve.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <new>
#include <set>
#include <vector>

namespace {

CString RunFileErrorText(const CDRK& file, int result)
{
    CString text, key, table;
    file.GetMessage(result, text, key, table);
    return text;
}

// The run file's message for a failed save, with the file and the system's reason.
CString SaveFailureText(const CDRK& file, int result)
{
    CString text = RunFileErrorText(file, result);
    text += "\n" + file.GetFilePath();
    if (file.GetSaveError() != 0)
        text += ": " + platform::core::SystemErrorText(static_cast<DWORD>(file.GetSaveError()));
    return text;
}

int RunIdOf(const CDRKRun* run)
{
    const DRK_RUN* record = run->GetRecord();
    return record ? record->runId : -1;
}

// The first run of the file with this run id; null when none.
CDRKRun* FindRunById(const CDRK& file, int runId)
{
    CDRKRuns* runs = file.GetRuns();
    for (int i = 0; runs && i < runs->GetCount(); ++i)
        if (RunIdOf(runs->GetAt(i)) == runId)
            return runs->GetAt(i);
    return nullptr;
}

bool HasOpenRun(const CDRK& file)
{
    CDRKRuns* runs = file.GetRuns();
    for (int i = 0; runs && i < runs->GetCount(); ++i)
        if (runs->GetAt(i)->IsOpen())
            return true;
    return false;
}

int RunCount(const CDRK& file) { return file.GetRuns() ? file.GetRuns()->GetCount() : 0; }

void ShowAlreadyOpened(const CString& path)
{
    CString text;
    text.Format("File %s was already opened.", path.GetString());
    AfxMessageBox(text, MB_OK);
}

void ShowMissingRun(int run, const CString& path)
{
    CString text;
    text.Format("Run %d is not in file %s.", run, path.GetString());
    AfxMessageBox(text, MB_OK);
}

// A text the reset gives a run only where it holds none: the racer's texts stay.
template <size_t N>
void StoreDefaultWhenEmpty(char (&field)[N], const CString& text)
{
    if (field[0] == 0)
        CUtilityRun::StoreText(field, N, text);
}

// The texts a run gets when its comments are reset, each only where the run has none.
void ResetComments(DRK_RUN& record)
{
    CString name;
    name.Format("Run %d", record.runId);
    StoreDefaultWhenEmpty(record.runName, name);
    StoreDefaultWhenEmpty(record.runNote, "Insert here your run comments.");
    StoreDefaultWhenEmpty(record.noteTimeslip, "Insert here your time slip comments.");
    StoreDefaultWhenEmpty(record.noteWeather, "Insert here your weather information comments.");
    StoreDefaultWhenEmpty(record.noteReadings, "Insert here your run readings comments.");
    StoreDefaultWhenEmpty(record.noteSettings, "Insert here your run settings comments.");
}

// Whether the file keeps its runs' information in run records of its own (version 600). Below,
// a read makes empty records, and the runs table is the only place that information lives.
bool CarriesRunRecords(const CDRK& file) { return file.GetHeader().version >= DRK_VERSION_600; }

// The file's run records as they are now.
std::vector<DRK_RUN> RunRecordsOf(CDRK& file)
{
    std::vector<DRK_RUN> records;
    for (int i = 0; i < file.GetRunRecordCount(); ++i)
        if (const DRK_RUN* record = file.GetRunRecord(i))
            records.push_back(*record);
    return records;
}

// The runs table, and in test the test row of the file; null when the test database does not
// know the file.
IRSDbRunDragster* FindTestOfFile(const CDRK& file, PROVA_DB& test)
{
    IDBFileDRKDragster* database = theApp.GetTestDatabase();
    IRSDbProve* tests = database ? database->GetRSDbProve() : nullptr;
    IRSDbRunDragster* runs = database ? database->GetRSDbRunDragster() : nullptr;
    if (!tests || !runs)
        return nullptr;
    test.NOME_FILE = file.GetFileName();
    test.PATH_FILE = file.GetFolder();
    return tests->Find(&test, -5, nullptr) > 0 ? runs : nullptr;
}

// The rows of the file's test, in the table's order; none when the test database does not know
// the file.
std::vector<RUN_DB> RowsOfFile(const CDRK& file)
{
    std::vector<RUN_DB> rows;
    PROVA_DB test;
    IRSDbRunDragster* runs = FindTestOfFile(file, test);
    if (!runs)
        return rows;
    RUN_DB row;
    row.CODICE_PROVA = test.CODICE_PROVA;
    for (int found = runs->Find(&row, -5, nullptr); found > 0 && row.CODICE_PROVA == test.CODICE_PROVA;
         found = runs->Find(&row, -4, nullptr))
        rows.push_back(row);
    return rows;
}

// Whether the test database holds a run row of the file: then the racer's names and notes of
// its runs are catalogued.
bool IsCataloguedWithRuns(const CDRK& file) { return !RowsOfFile(file).empty(); }

// Runs a read of the test database for a file about to be loaded. When the database cannot
// answer, the racer gets the open's message (the database, its folder and the reason) and the
// result is false: the file is not loaded.
template <class Read>
bool ReadCatalogueOrSayWhy(const CDRK& file, Read read)
{
    try {
        read();
        return true;
    } catch (CDBException* e) {
        CString text = theApp.TestDatabaseErrorText(*e);
        text.TrimRight();
        AfxMessageBox(text + "\n\nThe file '" + file.GetFilePath() + "' is not loaded.", MB_OK | MB_ICONEXCLAMATION);
        e->Delete();
        return false;
    }
}

// A file without run records takes its runs' information from their rows (the file's rows, in
// the table's order), each record from the first row of its run number: a second row of that
// number (nothing in the catalogue forbids one) keeps its own values. A 1/10000-s time that is 0
// then takes 10 x its millisecond twin, as the record of a run object made for analysis does.
void FillRunRecordsFromRows(CDRK& file, const std::vector<RUN_DB>& rows)
{
    std::vector<int> filled;
    for (const RUN_DB& row : rows) {
        int index = -1;
        if (row.NUMERO_RUN < 0 || row.NUMERO_RUN > UINT16_MAX ||
            file.FindRunRecord(static_cast<uint16_t>(row.NUMERO_RUN), &index) != 1 ||
            std::find(filled.begin(), filled.end(), index) != filled.end())
            continue;
        if (DRK_RUN* record = file.GetRunRecord(index)) {
            FillRunRecordFromRow(*record, row);
            FillTenThousandthsFromMilliseconds(*record);
            filled.push_back(index);
        }
    }
}

// Whether two rows hold the same value in every column.
bool SameRow(const RUN_DB& a, const RUN_DB& b) { return ColumnsDiffering(a, b).empty(); }

// The first of the records with the row's run number; null when none.
const DRK_RUN* RecordOfRow(const std::vector<DRK_RUN>& records, const RUN_DB& row)
{
    auto record = std::find_if(records.begin(), records.end(), [&row](const DRK_RUN& each) {
        return row.NUMERO_RUN >= 0 && row.NUMERO_RUN <= UINT16_MAX && static_cast<uint16_t>(each.runId) == row.NUMERO_RUN;
    });
    return record == records.end() ? nullptr : &*record;
}

// The first row with that code; null when none.
const RUN_DB* RowWithCode(const std::vector<RUN_DB>& rows, int code)
{
    auto row = std::find_if(rows.begin(), rows.end(), [code](const RUN_DB& each) { return each.CODICE_RUN == code; });
    return row == rows.end() ? nullptr : &*row;
}

// The columns this program wrote into the row since the base.
RunColumns ColumnsWrittenInto(const RunRowWrites& written, const RUN_DB& row)
{
    auto found = written.find(row.CODICE_RUN);
    return found == written.end() ? RunColumns{} : found->second.columns;
}

// What a save makes of a row of the file's test; every row of a run number goes with the first
// record of that number. A file with run records fills each row whole from its record: the file
// is the truth. Below 600 the row is the only copy of that information, and it may hold what no
// record can (a longer text, a character outside Windows-1252, a code outside a byte, a 1/10000-s
// time of 0 whose twin the load derived), or what another program wrote since: only the columns
// in which the records differ from the base, and those this program wrote since, take the
// record's value.
RUN_DB RowAsSaved(const CDRK& file, const RUN_DB& row, const KeptRunRecords& kept, const std::vector<DRK_RUN>& records)
{
    RUN_DB saved = row;
    const DRK_RUN* record = RecordOfRow(records, row);
    if (!record)
        return saved;
    if (CarriesRunRecords(file)) {
        FillRunRowFromRecord(saved, *record);
        return saved;
    }
    if (const DRK_RUN* was = RecordOfRow(kept.asLoaded, row))
        PutChangedColumns(saved, *was, *record);
    RUN_DB current = row;
    FillRunRowFromRecord(current, *record);
    CopyColumns(saved, current, ColumnsWrittenInto(kept.written, row));
    return saved;
}

// What a discard makes of a row of the file's test. A file with run records fills it whole from
// the records as loaded or last saved. Below 600 every column this program wrote since the base
// gets back the bytes the row held then, and nothing else changes; a row with no base (one the
// run manager added after the load) takes back, in the records' form, what the records changed.
RUN_DB RowAsDiscarded(const CDRK& file, const RUN_DB& row, const KeptRunRecords& kept,
                      const std::vector<DRK_RUN>& records)
{
    RUN_DB discarded = row;
    const DRK_RUN* was = RecordOfRow(kept.asLoaded, row);
    if (CarriesRunRecords(file)) {
        if (was)
            FillRunRowFromRecord(discarded, *was);
    } else if (const RUN_DB* base = RowWithCode(kept.rowsAtBase, row.CODICE_RUN)) {
        CopyColumns(discarded, *base, ColumnsWrittenInto(kept.written, row));
    } else if (const DRK_RUN* record = RecordOfRow(records, row); was && record) {
        PutChangedColumns(discarded, *record, *was);
    }
    return discarded;
}

// A row of the file's test as read, and as a save or a discard makes it.
struct PlannedRow
{
    RUN_DB read;
    RUN_DB planned;
    bool Changes() const { return !SameRow(read, planned); }
};

// Adds the columns the planned rows change to what this program wrote.
void NotePlannedWrites(RunRowWrites& written, const std::vector<PlannedRow>& rows)
{
    for (const PlannedRow& row : rows)
        NoteRowWrite(written, row.read, row.planned);
}

// The rows as planned.
std::vector<RUN_DB> PlannedRows(const std::vector<PlannedRow>& rows)
{
    std::vector<RUN_DB> planned;
    for (const PlannedRow& row : rows)
        planned.push_back(row.planned);
    return planned;
}

// The run numbers of the records whose run holds other information in memory.
std::vector<int> RunsDifferingInMemory(CDRK& file, const std::vector<DRK_RUN>& records)
{
    std::vector<int> differing;
    for (const DRK_RUN& record : records) {
        int index = -1;
        const DRK_RUN* current = file.FindRunRecord(static_cast<uint16_t>(record.runId), &index) == 1
                                     ? file.GetRunRecord(index)
                                     : nullptr;
        if (!current)
            continue;
        RUN_DB kept, now;
        FillRunRowFromRecord(kept, record);
        FillRunRowFromRecord(now, *current);
        if (!SameRow(kept, now))
            differing.push_back(static_cast<uint16_t>(record.runId));
    }
    return differing;
}

// When a discard's rows could not be put back, the runs whose rows keep a value it let go: of the
// rows it would have changed, those of a run changed in memory or written by this program since
// the base. (A row may differ from what a discard makes of it for other reasons: one the load
// could not bring up to date; nothing of such a run is discarded.) When the rows could not even be
// read, every run changed in memory or written since the base.
std::vector<int> RunsKeepingDiscardedValues(CDRK& file, const KeptRunRecords& kept, const std::vector<PlannedRow>& rows)
{
    const std::vector<int> changedInMemory = RunsDifferingInMemory(file, kept.asLoaded);
    const auto changed = [&](int run) {
        return std::find(changedInMemory.begin(), changedInMemory.end(), run) != changedInMemory.end();
    };
    std::set<int> runs;
    if (rows.empty()) {
        runs.insert(changedInMemory.begin(), changedInMemory.end());
        for (const auto& [code, written] : kept.written)
            runs.insert(written.runNumber);
    }
    for (const PlannedRow& row : rows)
        if (row.Changes() && (changed(row.read.NUMERO_RUN) || kept.written.count(row.read.CODICE_RUN)))
            runs.insert(row.read.NUMERO_RUN);
    return {runs.begin(), runs.end()};
}

// The test database's refusal of a run file's rows: the message that names the file with the
// database's reason, and that reason alone. Empty when the rows were written.
struct RowsRefusal
{
    CString message;
    CString reason;
    bool Refused() const { return !message.IsEmpty(); }
};

// Writes the rows of the file's test as `plan` makes each of them, all or none; nothing when the
// test database does not know the file. `rows` gets each row as read and as planned, or nothing
// when the rows could not be read. The database's refusal (a lock, a full disk) comes back.
template <class Plan>
RowsRefusal WriteRunRowsOrSayWhy(CDRK& file, Plan plan, std::vector<PlannedRow>& rows)
{
    rows.clear();
    IDBFileDRKDragster* database = theApp.GetTestDatabase();
    if (!database)
        return {};
    try {
        database->BeginTrans();
        std::vector<PlannedRow> read;
        for (const RUN_DB& row : RowsOfFile(file))
            read.push_back({row, plan(row)});
        rows = std::move(read);
        for (const PlannedRow& row : rows)
            if (row.Changes())
                database->GetRSDbRunDragster()->Update(&row.planned, TRUE);
        database->CommitTrans();
    } catch (CDBException* e) {
        RollbackQuietly(database);
        RowsRefusal refusal{TestDbChangeErrorText(file.GetFilePath(), *e), TestDbErrorReason(*e)};
        e->Delete();
        return refusal;
    }
    return {};
}

// The file of the test database, as its connection reached it.
CString TestDatabaseFile()
{
    const auto* database = dynamic_cast<const CDatabase*>(theApp.GetTestDatabase());
    return database ? database->GetDatabaseName() : CString();
}

// What the racer is told when the test database could not follow a run file: what became of the
// file, the database with its reason, and what follows from it.
CString CatalogueBehindText(const CString& whatBecameOfTheFile, const CDRK& file, const RowsRefusal& refusal,
                            const CString& whatFollows)
{
    return whatBecameOfTheFile + "\nThe test database '" + TestDatabaseFile() +
           "' could not record the run information of '" + file.GetFileName() + "':\n" + refusal.reason + "\n" +
           whatFollows;
}

// When the rows catch up: from the file's run records when it is next saved or loaded; a file
// without run records holds that information only in memory, for its next save.
CString CatchingUpText(const CDRK& file)
{
    if (CarriesRunRecords(file))
        return "It will be brought up to date from the file when the file is next saved or loaded.";
    CString text;
    text.Format("A file of version %d holds no run information of its own: the test database can take it only "
                "from the loaded file, when it is next saved.",
                static_cast<int>(file.GetHeader().version));
    return text;
}

// The runs whose rows keep what a discard let go ("Run 1 keeps", "Runs 1, 2 keep"), and until
// when.
CString RunsKeepingDiscardedValuesText(const CDRK& file, const std::vector<int>& runs)
{
    CString text = runs.size() == 1 ? "Run " : "Runs ";
    for (size_t i = 0; i < runs.size(); ++i) {
        CString number;
        number.Format("%s%d", i == 0 ? "" : ", ", runs[i]);
        text += number;
    }
    text += runs.size() == 1 ? " keeps" : " keep";
    text += " the discarded values in the test database";
    text += CarriesRunRecords(file) ? " until the file is next loaded." : ".";
    return text;
}

// A file as it was just read, when it carries run records: rows of its runs that the test
// database holds otherwise (a save whose rows were refused, a discard whose rows could not be
// put back) are written from it.
void BringRunRowsUpToDate(CDRK& file)
{
    const std::vector<DRK_RUN> records = RunRecordsOf(file);
    const KeptRunRecords asRead{records, {}, {}};
    std::vector<PlannedRow> rows;
    const RowsRefusal refusal =
        WriteRunRowsOrSayWhy(file, [&](const RUN_DB& row) { return RowAsSaved(file, row, asRead, records); }, rows);
    if (refusal.Refused())
        AfxMessageBox(CatalogueBehindText("The file '" + file.GetFilePath() + "' is loaded.", file, refusal,
                                          CatchingUpText(file)),
                      MB_OK | MB_ICONWARNING);
}

// Whether the file stays loaded after that run (-1: the whole file) is closed.
bool StaysLoadedAfterClosing(const CDRK& file, int run)
{
    if (run < 0)
        return false;
    const CDRKRun* closing = FindRunById(file, run);
    CDRKRuns* runs = file.GetRuns();
    for (int i = 0; runs && i < runs->GetCount(); ++i)
        if (runs->GetAt(i) != closing && runs->GetAt(i)->IsOpen())
            return true;
    return false;
}


} // namespace

// ---- loading

bool CVelloranDoc::IsAlreadyLoaded(const CString& path, int run, BOOL refreshViews)
{
    // One file, one object: a second object on it would save over the first's edits. Names that
    // differ in case are two files, unless the file system makes them one.
    auto loaded = std::find_if(m_loadedFiles.begin(), m_loadedFiles.end(),
                               [&path](const auto& file) { return IsSameFile(file->GetFilePath(), path); });
    if (loaded == m_loadedFiles.end())
        return false;
    CDRK& file = **loaded;
    bool opened = false;
    if (run >= 0) {
        CDRKRun* found = FindRunById(file, run);
        if (!found) {
            ShowMissingRun(run, path);
            return true;
        }
        if (!found->IsOpen()) {
            found->SetOpen(true);
            opened = true;
        }
    } else {
        // A second object on the same file would save over the first: the closed runs open instead.
        for (int i = 0; i < RunCount(file); ++i) {
            CDRKRun* each = file.GetRuns()->GetAt(i);
            if (!each->IsOpen()) {
                each->SetOpen(true);
                opened = true;
            }
        }
    }
    if (!opened) {
        ShowAlreadyOpened(path);
        return true;
    }
    RebuildOpenRuns();
    if (refreshViews)
        CloseViewsWithoutRuns(HINT_RUNS_LOADED);
    return true;
}

void CVelloranDoc::ResetRunComments(CDRK* file)
{
    for (int i = 0; i < RunCount(*file); ++i)
        if (DRK_RUN* record = file->GetRuns()->GetAt(i)->GetRecord())
            ResetComments(*record);
}

CStringList CVelloranDoc::CollectChannelNames() const
{
    CStringList names;
    for (const auto& file : m_loadedFiles) {
        for (int c = 0; c < file->GetMeasureCount(); ++c) {
            const DRK_MEASURE* record = file->GetMeasureRecord(c);
            const CString name = StoredTextToString(record->name);
            if (!names.Find(name))
                names.AddTail(name);
        }
    }
    return names;
}

void CVelloranDoc::StoreChannelsInProfiles(CDRK* file)
{
    const int channels = file->GetMeasureCount();
    for (int slot = 0; slot < VIEW_SLOT_COUNT; ++slot) {
        for (int c = 0; c < channels; ++c) {
            const DRK_MEASURE* record = file->GetMeasureRecord(c);
            const CString name = StoredTextToString(record->name);
            if (m_pViewProfiles->FindStoredMeas(slot, name))
                continue;
            CStoredMeas measure(c);
            measure.nome = name;
            measure.fmt = file->GetMeasureFormat(c);
            measure.iniz = record->plotMin;
            measure.fine = record->plotMax;
            measure.b_al_min = (record->alarmFlags & 0x01) ? 1 : 0;
            measure.b_al_max = (record->alarmFlags & 0x10) ? 1 : 0;
            measure.al_min = record->alarmLow;
            measure.al_max = record->alarmHigh;
            measure.SetShown(record->shown != 0 || name == "RPM" || name == "SHAFT");
            measure.axOvlpd = 1;
            measure.axMixed = 1;
            const DRK_MEASURE_RT* runtime = file->GetMeasureRuntime(c);
            measure.nMixed = runtime ? runtime->mixedPane : 0;
            m_pViewProfiles->StoreMeasure(slot, name, &measure);
        }
        if (channels == 0)
            continue;
        const CString first = StoredTextToString(file->GetMeasureRecord(0)->name);
        if (m_pViewProfiles->GetMeasureX1(slot)->nome.IsEmpty())
            m_pViewProfiles->SetMeasureX1(slot, first);
        if (m_pViewProfiles->GetMeasureX2(slot)->nome.IsEmpty())
            m_pViewProfiles->SetMeasureX2(slot, first);
        if (m_pViewProfiles->GetMeasure3D(slot)->nome.IsEmpty())
            m_pViewProfiles->SetMeasure3D(slot, first);
    }
}

void CVelloranDoc::OpenFramesForProfiles()
{
    for (int slot = 0; slot < VIEW_SLOT_COUNT; ++slot)
        if (m_pViewProfiles->IsViewUsed(slot))
            AppendFrametoDocument(slot, RUNTIME_CLASS(CView_Time));
    if (m_pViewProfiles->GetUsedViewCount() < 2)
        AppendFrametoDocument(0, RUNTIME_CLASS(CView_Time));
    AppendFrametoDocument(LOADED_TEST_SLOT, RUNTIME_CLASS(CViewFormPrincipaleProve));
}

void CVelloranDoc::LoadDrkFile(const CString& path, int run, BOOL resetComments, BOOL refreshViews)
{
    CDRK* file = nullptr;
    {
        CWaitCursor wait;
        if (IsAlreadyLoaded(path, run, refreshViews))
            return;
        const auto index = static_cast<uint16_t>(m_loadedFiles.size());
        std::unique_ptr<CDRK> loaded(new (std::nothrow) CDRK(theApp.GetConverter(), AppMathEngine(), DRK_DEFAULT_SEGMENTS));
        if (!loaded)
            return;
        loaded->GetProfile().SetFile(index, m_displayProfilePath);
        loaded->GetProfile().Load();
        int result = DRK_ALL_OK;
        if (!loaded->OpenRunFile(path, 1, 1, 0, &result, 4, theApp.GetVehicleType(), theApp.GetRaceLengthType())) {
            AfxMessageBox(RunFileErrorText(*loaded, result), MB_OK);
            return;
        }
        // Refused before anything is written beside or into the file.
        if (RunCount(*loaded) == 0) {
            CString text;
            text.Format("File %s holds no run.", path.GetString());
            AfxMessageBox(text, MB_OK);
            return;
        }
        CDRKRun* shown = loaded->GetRuns()->GetAt(0);
        if (run >= 0 && !(shown = FindRunById(*loaded, run))) {
            ShowMissingRun(run, path);
            return;
        }
        // The catalogue is read before the file joins the document, so a database that cannot
        // answer leaves nothing half-loaded. A file without run records takes its runs'
        // information from their rows: the empty records of the read would otherwise reach the
        // rows at its next save.
        std::vector<RUN_DB> rows; // below 600, the base of the save and the discard
        if (!CarriesRunRecords(*loaded)) {
            if (!ReadCatalogueOrSayWhy(*loaded, [&] { rows = RowsOfFile(*loaded); }))
                return;
            FillRunRecordsFromRows(*loaded, rows);
            // The channels the open computed from the empty records (shaft speed, acceleration)
            // follow the wheel and gear figures the file took. A speed channel among them has the
            // runs compute their figures again: those stay as the rows hold them.
            RecomputeRunInfoChannels(loaded.get());
            FillRunRecordsFromRows(*loaded, rows);
        }
        // The default texts are for a file fresh from the logger: the racer's names and notes of
        // a file whose runs are catalogued stay.
        bool resetTexts = false;
        if (resetComments &&
            !ReadCatalogueOrSayWhy(*loaded, [&] { resetTexts = !IsCataloguedWithRuns(*loaded); }))
            return;
        if (CarriesRunRecords(*loaded))
            BringRunRowsUpToDate(*loaded);
        file = loaded.get();
        m_loadedFiles.push_back(std::move(loaded));

        GetGpsLoadStep()(*file, path, index);
        m_runRecords[file] = {RunRecordsOf(*file), std::move(rows), {}};
        theApp.WriteDefaultTrackFolder(file->GetFolder());
        if (resetTexts)
            ResetRunComments(file);
        for (int lap = 0; lap < file->GetLapRecordCount(); ++lap)
            file->SetLapIncluded(lap, TRUE);
        // The GPS step may have rebuilt the runs: look the run up again.
        shown = run >= 0 ? FindRunById(*file, run) : file->GetRuns()->GetAt(0);
        if (run >= 0)
            shown->SetOpen(true);
        else
            for (int i = 0; i < RunCount(*file); ++i)
                file->GetRuns()->GetAt(i)->SetOpen(true);
        ShowOneRun(shown, FALSE);
        RebuildOpenRuns();
    }
    StoreChannelsInProfiles(file);
    m_pViewProfiles->MarkAvailableMeasures(CollectChannelNames());
    OpenFramesForProfiles();
    if (refreshViews)
        CloseViewsWithoutRuns(HINT_RUNS_LOADED);
}

// ---- saving

BOOL CVelloranDoc::SaveDrkFile(CDRK* file)
{
    CString failure;
    const SaveOutcome outcome = SaveFile(file, failure);
    if (outcome != SaveOutcome::Saved)
        AfxMessageBox(failure, MB_OK);
    return outcome == SaveOutcome::Saved;
}

CVelloranDoc::SaveOutcome CVelloranDoc::SaveFile(CDRK* file, CString& failure)
{
    CWaitCursor wait;
    int result = DRK_ALL_OK;
    const BOOL saved = file->SaveAnalysis(&result, -1);
    // The rows come from the run records in memory, also when the file could not be written.
    const std::vector<DRK_RUN> records = RunRecordsOf(*file);
    KeptRunRecords& kept = m_runRecords[file];
    std::vector<PlannedRow> rows;
    const RowsRefusal refusal = WriteRunRowsOrSayWhy(
        *file, [&](const RUN_DB& row) { return RowAsSaved(*file, row, kept, records); }, rows);
    // What a discard goes back to from now on: the file's run records once they are on disk; the
    // rows, for a file without run records, once they are written with the file. Rows written
    // without the file are this program's writes since the base.
    if (saved && !refusal.Refused()) {
        kept.asLoaded = records;
        if (!CarriesRunRecords(*file))
            kept.rowsAtBase = PlannedRows(rows);
        kept.written.clear();
    } else if (saved && CarriesRunRecords(*file)) {
        kept.asLoaded = records;
    } else if (!refusal.Refused()) {
        NotePlannedWrites(kept.written, rows);
    }
    failure.Empty();
    if (saved) {
        if (!refusal.Refused())
            return SaveOutcome::Saved;
        failure = CatalogueBehindText("The file '" + file->GetFilePath() + "' is saved.", *file, refusal,
                                      CatchingUpText(*file));
        return SaveOutcome::RowsNotRecorded;
    }
    failure = SaveFailureText(*file, result);
    if (refusal.Refused())
        failure += "\n" + refusal.message;
    return SaveOutcome::FileNotSaved;
}

// ---- unloading

BOOL CVelloranDoc::ConfirmDiscard(CDRK* file, const CString& failure, LPCTSTR discardQuestion)
{
    CString text = "The changes could not be saved.\n" + failure;
    if (m_bClosing) {
        AfxMessageBox(text, MB_OK);
        DiscardChanges(file);
        return TRUE;
    }
    // The question stands apart from the reasons above it, as the one thing the racer answers.
    text += "\n\n";
    text += discardQuestion;
    // No, the default, keeps the changes: Return never drops what the racer typed.
    if (AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return FALSE;
    DiscardChanges(file);
    return TRUE;
}

void CVelloranDoc::DiscardChanges(CDRK* file)
{
    // Every row written for the file since the base (by the editors, by a save that failed) goes
    // back to it. Refused, the box names the runs whose rows keep discarded values.
    KeptRunRecords& kept = m_runRecords[file];
    const std::vector<DRK_RUN> records = RunRecordsOf(*file);
    std::vector<PlannedRow> rows;
    const RowsRefusal refusal = WriteRunRowsOrSayWhy(
        *file, [&](const RUN_DB& row) { return RowAsDiscarded(*file, row, kept, records); }, rows);
    if (!refusal.Refused())
        kept.written.clear();
    const std::vector<int> runsBehind =
        refusal.Refused() ? RunsKeepingDiscardedValues(*file, kept, rows) : std::vector<int>{};
    if (!runsBehind.empty())
        AfxMessageBox(CatalogueBehindText("The changes to the file '" + file->GetFilePath() + "' are discarded.", *file,
                                          refusal, RunsKeepingDiscardedValuesText(*file, runsBehind)),
                      MB_OK | MB_ICONWARNING);
    file->SetModified(0);
}

void CVelloranDoc::KeepRowWrites(const CDRK* file, const RunRowWrites& writes)
{
    auto kept = m_runRecords.find(file);
    if (kept != m_runRecords.end())
        NoteRowWrites(kept->second.written, writes);
}

void CVelloranDoc::NoteRunRowsInserted(const std::vector<int>& codes)
{
    for (auto& [file, kept] : m_runRecords) {
        for (int code : codes) {
            std::erase_if(kept.rowsAtBase, [code](const RUN_DB& row) { return row.CODICE_RUN == code; });
            kept.written.erase(code);
        }
    }
}

BOOL CVelloranDoc::ConfirmDropRunInformation(const CString& failure, LPCTSTR dropQuestion)
{
    if (m_bClosing) {
        AfxMessageBox(failure, MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    // No, the default, keeps the run information: Return never drops what the racer typed. The
    // question stands apart from the reasons above it.
    return AfxMessageBox(failure + "\n\n" + dropQuestion, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

BOOL CVelloranDoc::SaveModified()
{
    for (const auto& loaded : m_loadedFiles) {
        CDRK* file = loaded.get();
        if (!file->IsModified())
            continue;
        CString failure;
        switch (SaveFile(file, failure)) {
        case SaveOutcome::RowsNotRecorded:
            // A file with run records holds the changes: nothing to discard, the program goes on
            // closing. Below 600 they are only in memory: the racer may keep the program open.
            if (CarriesRunRecords(*file))
                AfxMessageBox(failure, MB_OK | MB_ICONWARNING);
            else if (!ConfirmDropRunInformation(failure, "Exit and lose the run information the test database could not "
                                                         "record? (No keeps the program open, to try again later.)"))
                return FALSE;
            file->SetModified(0);
            break;
        case SaveOutcome::Saved:
            file->SetModified(0);
            break;
        case SaveOutcome::FileNotSaved:
            if (!ConfirmDiscard(file, failure, "Discard the changes and exit? (No keeps the program open with them.)"))
                return FALSE;
            break;
        }
    }
    return TRUE;
}

BOOL CVelloranDoc::SaveBeforeUnloading(CDRK* file, int run)
{
    if (!file->IsModified())
        return TRUE;
    CString failure;
    const SaveOutcome outcome = SaveFile(file, failure);
    if (outcome == SaveOutcome::Saved)
        return TRUE;
    // The changes are in the file, or stay with it in memory: nothing to discard, the run or file
    // closes. A file without run records that goes would lose them: the racer may keep it.
    if (outcome == SaveOutcome::RowsNotRecorded) {
        if (CarriesRunRecords(*file) || StaysLoadedAfterClosing(*file, run)) {
            AfxMessageBox(failure, MB_OK | MB_ICONWARNING);
            return TRUE;
        }
        return ConfirmDropRunInformation(failure, "Close the file and lose the run information the test database could "
                                                  "not record? (No keeps the file loaded, to try again later.)");
    }
    // The file stays loaded with its changes (they go with its next save): nothing is lost, so
    // nothing is offered to discard, which would leave them on screen and in the next save.
    if (StaysLoadedAfterClosing(*file, run)) {
        AfxMessageBox("The changes could not be saved.\n" + failure + "\nThey stay with the loaded file and go with its next save.",
                      MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    return ConfirmDiscard(file, failure, "Discard the changes and close the file?");
}

void CVelloranDoc::UnloadDrkFile(CDRK* file, int run)
{
    auto loaded = std::find_if(m_loadedFiles.begin(), m_loadedFiles.end(),
                               [file](const auto& each) { return each.get() == file; });
    if (loaded == m_loadedFiles.end())
        return;
    {
        CWaitCursor wait;
        if (!SaveBeforeUnloading(file, run))
            return;
        if (run >= 0)
            if (CDRKRun* closing = FindRunById(*file, run))
                closing->SetOpen(false);
        m_openRuns.clear();
        m_shownRuns.clear();
        if (!HasOpenRun(*file) || run < 0 || RunCount(*file) == 0) {
            m_runRecords.erase(file);
            m_loadedFiles.erase(loaded);
        }
        RebuildOpenRuns();
    }
    if (!m_openRuns.empty())
        ShowOneRun(m_openRuns.front(), FALSE);
    else
        std::fill(std::begin(m_frameOpen), std::end(m_frameOpen), BYTE{0});
    CloseViewsWithoutRuns(HINT_FILES_CLOSED);
    if (m_openRuns.empty())
        ShowRunManagerBar();
}

void CVelloranDoc::UnloadOpenRun(int index)
{
    CDRKRun* run = GetOpenRun(index);
    UnloadDrkFile(run->GetOwner(), RunIdOf(run));
}

CDRK* CVelloranDoc::FindOpenFile(const CString& folder, const CString& name, int run) const
{
    const CString path = folder + name;
    for (CDRKRun* open : m_openRuns) {
        CDRK* file = open->GetOwner();
        if ((run == -1 || RunIdOf(open) == run) && IsSameFile(file->GetFilePath(), path))
            return file;
    }
    return nullptr;
}
