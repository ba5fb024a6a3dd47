// Run files brought into the test database outside the run manager: one file imported as a new
// test, the files that "FileToAdd.kjs" lists for the first run, and the test date of a file the
// database already knows.

#include "app/CListaFileKjs.h"
#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextEncoding.h"
#include "platform/db/CDBException.h"
#include "platform/db/CDatabase.h"
#include "platform/ui/Modal.h"
#include "runfile/CDRK.h"
#include "runfile/FirstBackupsAhead.h"
#include "runfile/StoredText.h"
#include "testdb/IDBFileDRKDragster.h"
#include "testdb/TestDbErrors.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int FIRST_IMPORTED_VERSION = 600;
// Names are stored and looked up as their first 39 bytes.
constexpr size_t STORED_NAME_MAX = 39;
// Files whose test rows are committed together.
constexpr int IMPORT_BATCH = 32;

// The mark of a first-run import under way: a list found beside it at start was cut short (the
// program was killed, or the database refused a change) and is imported again; the files it had
// catalogued are passed over.
const char* const FIRST_RUN_IMPORT_MARKER = "FileToAdd.started";

// A path as a message shows it: bytes that are not UTF-8 are read as Windows-1252.
CString ShownPath(const CString& path)
{
    return CString(platform::core::ValidUtf8(path.str()));
}

CString OpenErrorText(const CDRK& file, int result)
{
    CString text, key, table;
    file.GetMessage(result, text, key, table);
    return text;
}

void ShowOpenError(const CDRK& file, int result)
{
    AfxMessageBox(OpenErrorText(file, result), MB_OK);
}

// A name text of the run file as the name tables keep it: cut to 39 bytes, "None" when empty.
template <size_t N>
CString StoredName(const char (&field)[N])
{
    CString name = StoredBytesToString(field, std::min(strnlen(field, N), STORED_NAME_MAX));
    return name.IsEmpty() ? CString("None") : name;
}

// The code of the name in its table, inserted when missing; -1 when there is still none.
template <class Record, class Table>
int CodeOfName(Table* table, const CString& name)
{
    if (!table)
        return -1;
    const CString noSort;
    Record record;
    record.name = name;
    if (table->Find(&record, -5, nullptr, &noSort) <= 0) {
        table->Insert(&record);
        record = Record{};
        record.name = name;
        if (table->Find(&record, -5, nullptr, &noSort) <= 0)
            return -1;
    }
    return record.code;
}

// Folder (with its separator) and file name of a path.
void SplitFolderAndName(const CString& path, CString& folder, CString& name)
{
    const int slash = path.ReverseFind('/');
    folder = path.Left(slash + 1);
    name = path.Mid(slash + 1);
}

// A run file that exists (made writable) and that the tests table does not name yet; its folder
// and name go to test.
bool IsNewRunFile(IRSDbProve* tests, const CString& path, PROVA_DB& test)
{
    if (!tests || !FileExists(path))
        return false;
    ClearFileAttributes(path);
    SplitFolderAndName(path, test.PATH_FILE, test.NOME_FILE);
    return tests->Find(&test, -5, nullptr) <= 0;
}

// Commits the rows of a batch that a database error interrupted, or when the database refuses
// that too, drops them.
void KeepImportedRows(IDBFileDRKDragster* database, int inBatch)
{
    if (database == nullptr || inBatch == 0)
        return;
    try {
        database->CommitTrans();
    } catch (CDBException* e) {
        e->Delete();
        RollbackQuietly(database);
    }
}

// The file an entry of the add list names under the data folder. The list's Windows-1252 bytes are
// read as text; when that names no file, the bytes themselves are tried, so that a file whose name
// is not Windows-1252 text (not UTF-8, or UTF-8 that the list's writer put in) is found too.
CString ListedRunFile(const CString& dataFolder, const CString& entry)
{
    const CString path = dataFolder + "/" + entry;
    if (FileExists(path))
        return path;
    const CString asListed = dataFolder + "/" + CString(platform::core::Utf8ToCp1252(entry.str()));
    return FileExists(asListed) ? asListed : path;
}

// Whether the path, with its links and ".." followed, lies inside the folder.
bool LiesInside(const CString& path, const CString& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path real = fs::weakly_canonical(fs::path(path.str()), error);
    if (error)
        return false;
    const fs::path root = fs::weakly_canonical(fs::path(folder.str()), error);
    if (error)
        return false;
    const fs::path relative = real.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// The files the add list names, in its order. An entry that leads out of the data folder is
// refused with a message: the list may only hand over what was downloaded there.
void ReadAddList(CListaFileKjs& lists, CStringList& files)
{
    const CString dataFolder = GetDataFolder();
    const int count = lists.ReadCount(CListaFileKjs::AddList);
    for (int entry = 1; entry <= count; ++entry) {
        CString listed;
        if (!lists.ReadEntry(entry, listed, CListaFileKjs::AddList))
            continue;
        const CString path = ListedRunFile(dataFolder, listed);
        if (LiesInside(path, dataFolder))
            files.AddTail(path);
        else
            AfxMessageBox("The run file '" + listed + "' listed for import lies outside the DATA folder. It is not imported.",
                          MB_OK | MB_ICONEXCLAMATION);
    }
}

} // namespace

BOOL CVelloranApp::OpenRunFileForImport(CDRK& file, const CString& path) const
{
    int result = DRK_ALL_OK;
    if (file.OpenRunFile(path, 1, 1, 0, &result, 4, m_nVehicleType, m_nRaceLengthType))
        return TRUE;
    ShowOpenError(file, result);
    return FALSE;
}

void CVelloranApp::ImportRunFile(const CString& path)
{
    IRSDbProve* tests = m_pTestDb ? m_pTestDb->GetRSDbProve() : nullptr;
    PROVA_DB test;
    if (!IsNewRunFile(tests, path, test))
        return;

    // The test row takes only texts and numbers of the header blocks: the samples are not converted
    // (a large part of an import's work). Every record block is still read and checked, the samples
    // are judged as the full open judges them (a file it would refuse is refused here), and the
    // first open still takes the file's backup copy. An import goes through many files: the box
    // names the one refused.
    CDRK file(GetConverter(), GetMathEngine(), DRK_DEFAULT_SEGMENTS);
    int result = DRK_ALL_OK;
    if (!file.OpenRunFile(path, 0, 1, 0, &result, 4, m_nVehicleType, m_nRaceLengthType) || !file.CheckBody(&result)) {
        AfxMessageBox(OpenErrorText(file, result) + "\n(" + ShownPath(path) + ")", MB_OK);
        return;
    }
    if (file.GetHeader().version < FIRST_IMPORTED_VERSION)
        return;
    const DRK_DESCRIPTION& description = file.GetDescription();
    test.NOME_PROVA = StoredTextToString(description.testName);
    test.COMMENTO = StoredTextToString(description.comment);
    test.NOME_FILE = file.GetFileName();
    test.PATH_FILE = file.GetFolder();
    CTime testDate;
    file.GetTestDate(&testDate);
    test.DATAORA_FILE = testDate;
    test.IS_IMPORTATO = 1;
    test.CODICE_TIPOPROVA = 0;

    const char* championship = file.GetDescriptionExt().championship;
    const bool noChampionship = static_cast<unsigned char>(championship[0]) == 0xCC;
    test.CODICE_VEICOLO = CodeOfName<VEICOLO_DB>(m_pTestDb->GetRSDbVeicoli(), StoredName(description.vehicle));
    test.CODICE_PILOTA = CodeOfName<PILOTA_DB>(m_pTestDb->GetRSDbPiloti(), StoredName(description.driver));
    test.CODICE_CAMPIONATO = CodeOfName<CAMPIONATO_DB>(
        m_pTestDb->GetRSDbCampionati(), noChampionship ? CString("None") : StoredName(file.GetDescriptionExt().championship));
    test.CODICE_PISTA = CodeOfName<PISTA_DB>(m_pTestDb->GetRSDbPiste(), StoredName(description.track));

    test.DATAORA_PROVA = testDate;
    test.NUMERO_GIRI_PROVA = file.GetHeader().lapCount;
    test.NUMERO_GIRO_BEST = 0;
    test.TEMPO_GIRO_BEST = 0;
    test.NOME_MAPPA.Empty();

    if (tests->Insert(&test) <= 0) {
        CString failure;
        failure.Format("The test of %s could not be added to the test database.", ShownPath(path).GetString());
        AfxMessageBox(failure, MB_OK);
    }
}

BOOL CVelloranApp::ImportRunFiles(const CStringList& paths, LPCTSTR whenStopped)
{
    // The first backup copy of each file to be opened is made beforehand, side by side with the
    // others': each copy is synced to the disk and mostly waits for it, which bounded the import.
    // Each takes its name only at its own file's turn, so an import that stops leaves the files
    // after it as they were.
    IRSDbProve* tests = m_pTestDb ? m_pTestDb->GetRSDbProve() : nullptr;
    std::vector<CString> newFiles;
    for (POSITION pos = paths.GetHeadPosition(); pos;) {
        const CString& path = paths.GetNext(pos);
        PROVA_DB test;
        if (IsNewRunFile(tests, path, test))
            newFiles.push_back(path);
    }
    FirstBackupsAhead backups(newFiles);

    // The test database object is the database connection too.
    CDatabase* database = dynamic_cast<CDatabase*>(m_pTestDb);
    int inBatch = 0;
    const auto commit = [&] {
        if (database != nullptr && inBatch > 0)
            database->CommitTrans();
        inBatch = 0;
    };
    CString path;
    try {
        for (POSITION pos = paths.GetHeadPosition(); pos;) {
            if (database != nullptr && inBatch == 0)
                database->BeginTrans();
            path = paths.GetNext(pos);
            backups.Place(path);
            ImportRunFile(path);
            if (++inBatch == IMPORT_BATCH)
                commit();
        }
        commit();
    } catch (CDBException* e) {
        // A database that cannot be changed (a full disk) would refuse every later file too: the
        // import stops with one message. The rows imported so far are whole: they stay if they can.
        CString text = TestDbChangeErrorText(ShownPath(path), *e);
        if (whenStopped != nullptr && *whenStopped != '\0')
            text += CString("\n\n") + whenStopped;
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        e->Delete();
        KeepImportedRows(database != nullptr ? m_pTestDb : nullptr, inBatch);
        return FALSE;
    }
    return TRUE;
}

void CVelloranApp::MarkFirstRunImport()
{
    CListaFileKjs lists;
    lists.BuildPaths();
    const CString marker = GetPathInExeFolder(FIRST_RUN_IMPORT_MARKER);
    if (m_nFirstRun && FileExists(lists.GetPath(CListaFileKjs::AddList)) && !FileExists(marker))
        platform::core::WriteFileAtomically(marker.str(), "\x01");
}

void CVelloranApp::ImportFirstRunList()
{
    CListaFileKjs lists;
    lists.BuildPaths();
    const CString marker = GetPathInExeFolder(FIRST_RUN_IMPORT_MARKER);
    if ((m_nFirstRun || FileExists(marker)) && FileExists(lists.GetPath(CListaFileKjs::AddList))) {
        CStringList files;
        ReadAddList(lists, files);
        // Stopped by the database: the list and its mark stay for the next start to go on with.
        if (!ImportRunFiles(files, "The import of the run files listed for the first start stopped. "
                                   "It will go on at the next start."))
            return;
    }
    // Whatever it listed was for the first run only; the mark goes once the list has gone.
    lists.DeleteAddList();
    if (!FileExists(lists.GetPath(CListaFileKjs::AddList)))
        DeleteFile(marker);
}

int CVelloranApp::GetTestDateOfKnownFile(const CString& path, CTime* date)
{
    IRSDbProve* tests = m_pTestDb ? m_pTestDb->GetRSDbProve() : nullptr;
    if (!tests || !FileExists(path))
        return 0;
    ClearFileAttributes(path);
    PROVA_DB test;
    SplitFolderAndName(path, test.PATH_FILE, test.NOME_FILE);
    if (tests->Find(&test, -5, nullptr) <= 0)
        return 0;
    CDRK file(GetConverter(), GetMathEngine(), DRK_DEFAULT_SEGMENTS);
    if (!OpenRunFileForImport(file, path))
        return 0;
    file.GetTestDate(date);
    return 1;
}
