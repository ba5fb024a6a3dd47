// The run grid's operations on whole run files: import into the test database, export to another
// folder or medium, removal from the database (and the disk) and sending by e-mail.

#include "testdb/ui/CXSuperGridCtrlProveRun.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"
#include "app/DesktopShell.h"
#include "app/ProgramGlobals.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/core/CFileFind.h"
#include "platform/core/DriveType.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PendingFiles.h"
#include "platform/core/SystemErrors.h"
#include "platform/db/CDBException.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CWaitCursor.h"
#include "platform/ui/Modal.h"
#include "runfile/CDRK.h"
#include "runfile/FirstBackupsAhead.h"
#include "testdb/TestDbErrors.h"
#include "testdb/ui/CDlgRemoveDrkFile.h"
#include "testdb/ui/CDlg_Properties.h"
#include "testdb/ui/CatalogueReadError.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

constexpr int MAX_COPY_NUMBER = 1000000;
// The numbered folders of the data folder that hold copies of files of the same name.
constexpr const char* COPY_FOLDER_FORMAT = "%06d";
const char* const COMPANION_EXTENSIONS[] = {"bak", "gpk", "imd", "dat", "rrk"};

CString NameOf(const CString& path)
{
    return path.Mid(path.ReverseFind('/') + 1);
}

// Whether a file holds exactly these bytes; read only when the sizes agree.
bool HoldsBytes(const CString& path, const std::string& bytes)
{
    std::error_code error;
    if (std::filesystem::file_size(path.GetString(), error) != bytes.size() || error)
        return false;
    std::string held;
    return platform::core::ReadWholeFile(path.GetString(), held) && held == bytes;
}

// Whether the folder holds an entry of one of the names, compared without case; a missing folder
// holds none.
bool HoldsNameWithoutCase(const CString& folder, std::initializer_list<CString> names)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder.GetString(), error), end; !error && it != end;
         it.increment(error)) {
        const CString entry(it->path().filename().string());
        for (const CString& name : names)
            if (entry.CompareNoCase(name) == 0)
                return true;
    }
    return false;
}

// Copies the file to a free name in the data folder as CopyFile does, without replacing a file
// there, as a data file (no execute bits whatever the stick reports); the copy's device and inode
// go into its record before it takes the name, so that a start after a stop knows it for the
// import's own.
bool CopyAsImportCopy(const CString& source, const CString& copy)
{
    return platform::core::CopyFileAs(
        source.str(), copy.str(), true, platform::core::CopiedMode::DATA_FILE,
        [&](dev_t device, ino_t inode) { platform::core::IdentifyImportCopy(copy.str(), device, inode); });
}

// An export's copy: a data file, whatever mode the catalogued file has.
bool CopyAsExportCopy(const CString& source, const CString& target, bool failIfExists)
{
    return platform::core::CopyFileAs(source.str(), target.str(), failIfExists,
                                      platform::core::CopiedMode::DATA_FILE);
}

// Makes the export's dated folder, recorded before it is made and identified once made, so that a
// stop before anything is copied into it leaves nothing of it for good: the next start removes it
// while it is the folder made and still empty.
bool MakeExportFolder(const CString& folder)
{
    using platform::core::MadeEntry;
    platform::core::RecordMade(MadeEntry::FOLDER, folder.str());
    if (!CreateDirectory(folder)) {
        platform::core::ForgetMade(MadeEntry::FOLDER, folder.str());
        return false;
    }
    struct stat made;
    if (lstat(folder.GetString(), &made) == 0)
        platform::core::IdentifyMade(MadeEntry::FOLDER, folder.str(), made.st_dev, made.st_ino);
    return true;
}

bool IsCopyFolderName(const CString& name)
{
    return name.GetLength() == 6 && std::all_of(name.GetString(), name.GetString() + 6, [](char c) { return c >= '0' && c <= '9'; });
}

void ShowSystemError()
{
    AfxMessageBox(platform::core::SystemErrorText(GetLastError()), MB_OK | MB_ICONINFORMATION);
}

// A copy that failed: which file, where to, and the system's reason.
void ShowCopyError(const CString& path, const CString& target)
{
    AfxMessageBox("The file '" + path + "' could not be copied to '" + target + "'.\n" +
                      platform::core::SystemErrorText(GetLastError()),
                  MB_OK | MB_ICONINFORMATION);
}

void ShowDatabaseError(CDBException* e, const CString& path)
{
    // Another program's lock is the database's, whatever file met it: told as everywhere else.
    if (platform::db::IsBusyError(*e))
        return ShowCatalogueReadError(e);
    AfxMessageBox(TestDbChangeErrorText(path, *e), MB_OK | MB_ICONEXCLAMATION);
    e->Delete();
}


} // namespace

// ---- import

BOOL CXSuperGridCtrlProveRun::ImportRunFiles()
{
    CString folder;
    theApp.ReadDefaultTrackFolder(folder);
    if (folder.IsEmpty())
        folder = GetExeFolder();
    std::string names(4096, '\0');
    CFileDialog dialog(TRUE, "drk", nullptr,
                       OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                           OFN_ENABLESIZING | OFN_EXPLORER,
                       "QOR - Velloran (*.drk)|*.DRK||", theApp.m_pMainWnd);
    dialog.m_ofn.lpstrTitle = "Open DRK file";
    dialog.m_ofn.nFilterIndex = 1;
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(names.size());
    dialog.m_ofn.lpstrInitialDir = folder;
    CWaitCursor wait;
    if (dialog.DoModal() == IDOK) {
        const BOOL lookups = !m_pDoc || m_pDoc->GetOpenRunCount() == 0;
        CDlg_Properties properties(theApp.GetTestDatabase(), lookups, nullptr, this);
        std::vector<CString> chosen;
        for (POSITION at = dialog.GetStartPosition(); at;)
            chosen.push_back(dialog.GetNextPathName(at));
        // The first backup copy that each file's open takes is synced and mostly waits for the
        // disk: those of the files opened where they lie are made together beforehand, each taking
        // its name only at its own file's turn.
        FirstBackupsAhead backups(FilesOpenedInPlace(chosen));
        int copyNumber = 0;
        // A database that cannot be changed (a full disk) refuses every later file too: one message.
        for (const CString& path : chosen)
            if (ImportRunFile(path, properties, copyNumber, backups) == IMPORT_STOPPED)
                return RefillWithoutTelling();
    }
    return FillRunList();
}

std::vector<CString> CXSuperGridCtrlProveRun::FilesOpenedInPlace(const std::vector<CString>& chosen)
{
    std::vector<CString> files;
    for (const CString& path : chosen) {
        if (path.Find('\'') >= 0 || GetDriveType(GetFolderOfPath(path)) != DRIVE_FIXED)
            continue;
        PROVA_DB test;
        test.NOME_FILE = NameOf(path);
        test.PATH_FILE = GetFolderOfPath(path);
        try {
            if (m_pTests->Find(&test, -5, nullptr) == 1)
                continue;
        } catch (CDBException* e) {
            // The file's own import meets the error again and reports it.
            e->Delete();
            continue;
        }
        files.push_back(path);
    }
    return files;
}

BOOL CXSuperGridCtrlProveRun::IsCataloguedInDataFolder(const CString& path)
{
    const CString data = GetDataFolder();
    const CString name = NameOf(path);
    std::vector<CString> folders = {data + "/"};
    CFileFind find;
    for (BOOL more = find.FindFile(data + "/*"); more;) {
        more = find.FindNextFile();
        if (find.IsDirectory() && IsCopyFolderName(find.GetFileName()))
            folders.push_back(find.GetFilePath() + "/");
    }
    std::string chosen;
    bool read = false;
    for (const CString& folder : folders) {
        PROVA_DB test;
        test.NOME_FILE = name;
        test.PATH_FILE = folder;
        if (m_pTests->Find(&test, -5, nullptr) != 1)
            continue;
        if (!read && !(read = platform::core::ReadWholeFile(path.GetString(), chosen)))
            return FALSE;
        // The import's first open keeps the file as it came in its ".bak"; the file itself may
        // since hold the texts the import wrote.
        const CString copy = folder + name;
        if (HoldsBytes(copy, chosen) || HoldsBytes(CDRK::BackupPathOf(copy), chosen))
            return TRUE;
    }
    return FALSE;
}

CXSuperGridCtrlProveRun::DataCopy CXSuperGridCtrlProveRun::CopyToDataFolder(const CString& path, int& copyNumber)
{
    const CString data = GetDataFolder();
    const CString name = NameOf(path), backupName = CDRK::BackupPathOf(name);
    CString folder = data, numbered;
    while (HoldsNameWithoutCase(folder, {name, backupName}) && copyNumber < MAX_COPY_NUMBER) {
        ++copyNumber;
        numbered.Format(COPY_FOLDER_FORMAT, copyNumber);
        folder = data + "/" + numbered;
    }
    DataCopy made;
    if (copyNumber >= MAX_COPY_NUMBER && HoldsNameWithoutCase(folder, {name, backupName})) {
        SetLastError(EEXIST);
        ShowSystemError();
        return made;
    }
    const CString copy = folder + "/" + name;
    const bool makesFolder = !numbered.IsEmpty() && !DirectoryExists(folder);
    // Recorded before anything is made: a stop before the copy becomes a test leaves nothing of it
    // for good (the next start removes it).
    platform::core::RecordImportCopy(copy.str(), (folder + "/" + backupName).str(), makesFolder ? folder.str() : "");
    if (makesFolder && CreateDirectory(folder))
        made.createdFolder = folder;
    if (!CopyAsImportCopy(path, copy)) {
        AfxMessageBox("Impossible to import the file you choose. Try again after copying it on your hard drive.",
                      MB_OK);
        RemoveDataCopy(made);
        platform::core::ForgetImportCopy(copy.str());
        return DataCopy();
    }
    made.copy = copy;
    made.backup = folder + "/" + backupName;
    return made;
}

void CXSuperGridCtrlProveRun::RemoveDataCopy(const DataCopy& made)
{
    // The backup first: a stop in between leaves the copy, by which the next start knows both.
    for (const CString& file : {made.backup, made.copy})
        if (!file.IsEmpty() && FileExists(file))
            DeleteFile(file);
    // Only a folder this import made, and only once empty.
    if (!made.createdFolder.IsEmpty())
        RemoveDirectory(made.createdFolder);
    // A copy that could not be removed keeps its record: the next start removes it.
    if (!made.copy.IsEmpty() && !FileExists(made.copy))
        platform::core::ForgetImportCopy(made.copy.str());
}

CXSuperGridCtrlProveRun::ImportResult CXSuperGridCtrlProveRun::ImportRunFile(const CString& chosen,
                                                                             CDlg_Properties& properties,
                                                                             int& copyNumber, FirstBackupsAhead& backups)
{
    // The file catalogued: the chosen one, or its copy in the data folder.
    CString path = chosen;
    if (path.Find('\'') >= 0) {
        AfxMessageBox("The path and the name of the selected file can NOT use ' ' ' character.\n"
                      "Impossible to import the file you choose. Try again after renaming it on your hard drive.",
                      MB_OK);
        return IMPORT_SKIPPED;
    }
    const CString chosenFolder = GetFolderOfPath(path);
    DataCopy made;
    ImportResult result = IMPORT_SKIPPED;
    try {
        if (GetDriveType(chosenFolder) != DRIVE_FIXED) {
            // A file of a stick that was imported before is found by its copy, before anything is
            // copied again.
            if (IsCataloguedInDataFolder(path)) {
                AfxMessageBox("This test is already in the database.", MB_OK);
                return IMPORT_SKIPPED;
            }
            made = CopyToDataFolder(path, copyNumber);
            if (made.copy.IsEmpty())
                return IMPORT_SKIPPED;
            path = made.copy;
        }
        result = CatalogueRunFile(path, chosen, properties, backups);
    } catch (CDBException* e) {
        // Named as chosen: a copy in the data folder goes again with the refused import.
        ShowDatabaseError(e, chosen);
        result = IMPORT_STOPPED;
    }
    // A copy that did not become a test is not left behind in the data folder.
    if (result != IMPORT_DONE)
        RemoveDataCopy(made);
    else if (!made.copy.IsEmpty())
        platform::core::ForgetImportCopy(made.copy.str());
    return result;
}

CXSuperGridCtrlProveRun::ImportResult CXSuperGridCtrlProveRun::CatalogueRunFile(const CString& path,
                                                                                const CString& chosen,
                                                                                CDlg_Properties& properties,
                                                                                FirstBackupsAhead& backups)
{
    CString trackFolder = GetFolderOfPath(chosen);
    if (trackFolder.GetLength() > 1)
        trackFolder.TrimRight('/');
    theApp.WriteDefaultTrackFolder(trackFolder);
    ClearFileAttributes(path);

    PROVA_DB test;
    test.NOME_FILE = NameOf(path);
    test.PATH_FILE = GetFolderOfPath(path);
    if (m_pTests->Find(&test, -5, nullptr) == 1) {
        AfxMessageBox("This test is already in the database.", MB_OK);
        return IMPORT_SKIPPED;
    }
    CDRK file(nullptr, nullptr, 8);
    if (m_pDoc)
        m_pDoc->SetFileConverters(&file);
    int result = 0;
    backups.Place(path);
    if (!file.OpenRunFile(path, 1, 1, 0, &result, 4, theApp.GetVehicleType(), theApp.GetRaceLengthType())) {
        // Several files may be chosen: the first box says which one, as the user chose it (a copy
        // in the data folder goes again with the refused import).
        CString text, key, table;
        file.GetMessage(result, text, key, table);
        AfxMessageBox(text + "\n(" + chosen + ")", MB_OK);
        AfxMessageBox("Impossible to open the file.", MB_OK);
        return IMPORT_SKIPPED;
    }
    if (file.GetHeader().version < DRK_VERSION_600) {
        AfxMessageBox("Impossible to open the file.", MB_OK);
        return IMPORT_SKIPPED;
    }
    if (properties.DoModalForFile(&file) != IDOK)
        return IMPORT_SKIPPED;
    PROVA_DB existing;
    existing.NOME_FILE = file.GetFileName();
    existing.PATH_FILE = file.GetFolder();
    if (m_pTests->Find(&existing, -5, nullptr) == 1)
        return IMPORT_SKIPPED;

    PROVA_DB row;
    row.NOME_PROVA = properties.m_strTestName;
    row.COMMENTO = properties.m_strComments;
    row.NOME_FILE = file.GetFileName();
    row.PATH_FILE = file.GetFolder();
    CTime date;
    file.GetTestDate(&date);
    row.DATAORA_FILE = date;
    row.DATAORA_PROVA = date;
    row.IS_IMPORTATO = TRUE;
    row.CODICE_TIPOPROVA = 0;
    row.CODICE_VEICOLO = properties.m_nVehicle;
    row.CODICE_PILOTA = properties.m_nDriver;
    row.CODICE_CAMPIONATO = properties.m_nChampionship;
    row.CODICE_PISTA = properties.m_nTrack;
    short laps = 0;
    file.GetLapCount(&laps);
    row.NUMERO_GIRI_PROVA = laps;
    row.NUMERO_GIRO_BEST = 0;
    row.TEMPO_GIRO_BEST = 0;
    // The texts go into the file only once the test row is in: a file never names a test that the
    // database lacks.
    if (m_pTests->Insert(&row) != 1) {
        AfxMessageBox("Unable to add the test to the database.", MB_OK | MB_ICONEXCLAMATION);
        return IMPORT_SKIPPED;
    }
    properties.WriteTextsToFile(&file);
    // The default run texts that the grid's refill writes when it builds the runs' rows go in
    // with this save: each imported file is saved (synced) once, not twice.
    for (int i = 0; i < file.GetRunRecordCount(); ++i)
        if (DRK_RUN* record = file.GetRunRecord(i))
            WriteDefaultRunTexts(*record, theApp.GetRaceLengthType());
    if (!file.SaveAnalysis(&result, -1))
        ShowFileMessage(file, result);
    return IMPORT_DONE;
}

// ---- export

BOOL CXSuperGridCtrlProveRun::IsExportMedium(const CString& path)
{
    const UINT type = GetDriveType(path);
    return type == DRIVE_REMOVABLE || type == DRIVE_FIXED || type == DRIVE_REMOTE || type == DRIVE_NO_ROOT_DIR;
}

void CXSuperGridCtrlProveRun::ExportSelectedTests()
{
    const CTime stamp = CTime::GetCurrentTime();
    GetSelectedRuns();
    std::vector<CString> paths, names;
    for (const SELECTED_RUN& entry : m_selectedRuns) {
        PROVA_DB test;
        if (!FindTest(entry.CODICE_PROVA, test))
            continue;
        const CString path = test.PATH_FILE + test.NOME_FILE;
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
            names.push_back(test.NOME_FILE);
        }
    }
    if (paths.size() > 1) {
        const CString folder = BrowseForFolder(this, "Select folder to which export tests");
        if (folder.IsEmpty())
            return;
        if (!IsExportMedium(folder)) {
            AfxMessageBox("Impossible to save on this media.", MB_OK);
            return;
        }
        const CString subFolder = stamp.Format("QOR_%Y_%m_%d_%H_%M_%S");
        const CString target = folder + "/" + subFolder;
        if (!MakeExportFolder(target)) {
            AfxMessageBox("The folder '" + target + "' could not be created.\n" +
                              platform::core::SystemErrorText(GetLastError()),
                          MB_OK | MB_ICONINFORMATION);
            return;
        }
        // Each copy goes through a temporary file and never replaces a file of the same name.
        size_t copied = 0;
        for (size_t i = 0; i < paths.size(); ++i) {
            if (CopyAsExportCopy(paths[i], target + "/" + names[i], true))
                ++copied;
            else
                ShowCopyError(paths[i], target + "/" + names[i]);
        }
        // The folder was made just now; with nothing copied into it, it goes again (only while
        // empty: a file someone put there meanwhile keeps it). One that could not go keeps its
        // record for the next start.
        if (copied > 0 || RemoveDirectory(target))
            platform::core::ForgetMade(platform::core::MadeEntry::FOLDER, target.str());
        if (copied == paths.size())
            AfxMessageBox("Selected tests were saved into a subfolder named\n' " + subFolder +
                              " '\ninto the folder you choose.",
                          MB_OK);
    } else if (paths.size() == 1) {
        CFileDialog dialog(FALSE, "DRK", names[0],
                           OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "QOR - Orbanel 2 (*.drk)|*.DRK||", theApp.m_pMainWnd);
        dialog.m_ofn.lpstrTitle = "Export test";
        dialog.m_ofn.nFilterIndex = 1;
        if (dialog.DoModal() == IDOK) {
            const CString chosen = dialog.GetPathName();
            if (!IsExportMedium(GetFolderOfPath(chosen)))
                AfxMessageBox("Impossible to save on this media.", MB_OK);
            else if (!CopyAsExportCopy(paths[0], chosen, false))
                ShowCopyError(paths[0], chosen);
        }
    }
    Invalidate();
}

// ---- removal

int CXSuperGridCtrlProveRun::DeleteTestRows(const PROVA_DB& test)
{
    IDBFileDRKDragster* database = theApp.GetTestDatabase();
    if (!database)
        return -1;
    int deleted = 0;
    try {
        database->BeginTrans();
        RUN_DB run;
        run.CODICE_PROVA = test.CODICE_PROVA;
        while (m_pRuns->Find(&run, -5, nullptr) == 1) {
            const int code = run.CODICE_RUN;
            if (m_pRuns->Delete(&code) != 1) {
                RollbackQuietly(database);
                return -1;
            }
            ++deleted;
            run = RUN_DB();
            run.CODICE_PROVA = test.CODICE_PROVA;
        }
        const int testCode = test.CODICE_PROVA;
        if (m_pTests->Delete(&testCode) != 1) {
            RollbackQuietly(database);
            return -1;
        }
        database->CommitTrans();
    } catch (CDBException* e) {
        RollbackQuietly(database);
        ShowDatabaseError(e, test.PATH_FILE + test.NOME_FILE);
        return -1;
    }
    return deleted;
}

CString CXSuperGridCtrlProveRun::FirstLoadedFileOfSelection()
{
    for (const SELECTED_RUN& entry : m_selectedRuns) {
        PROVA_DB test;
        if (m_pDoc && FindTest(entry.CODICE_PROVA, test) && m_pDoc->FindOpenFile(test.PATH_FILE, test.NOME_FILE, -1))
            return test.PATH_FILE + test.NOME_FILE;
    }
    return CString();
}

void CXSuperGridCtrlProveRun::RemoveSelectedTests(BOOL ask)
{
    if (GetSelectedRuns() == 0)
        return;
    // A loaded run of the file would stay open without its test, and its next save would write
    // the file back with no rows in the catalogue.
    if (const CString loaded = FirstLoadedFileOfSelection(); !loaded.IsEmpty()) {
        AfxMessageBox("The test file '" + loaded + "' is loaded. Unload its runs before removing the test.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    BOOL removeFromDisk = FALSE;
    if (ask) {
        CDlgRemoveDrkFile dialog(this);
        if (dialog.DoModal() != IDOK)
            return;
        removeFromDisk = dialog.IsRemoveFromDisk();
    }
    const std::vector<SELECTED_RUN> selection = m_selectedRuns;
    for (const SELECTED_RUN& entry : selection) {
        PROVA_DB test;
        if (!FindTest(entry.CODICE_PROVA, test))
            continue;
        // The files go only once the rows are gone for good; a test without run rows keeps them.
        const int runsDeleted = DeleteTestRows(test);
        if (runsDeleted < 0)
            break;
        if (removeFromDisk && runsDeleted > 0)
            DeleteRunFiles(test.PATH_FILE, test.NOME_FILE);
    }
    FillRunList();
}

int CXSuperGridCtrlProveRun::DeleteRunFiles(CString folder, CString name)
{
    const CString path = folder + name;
    if (!FileExists(path))
        return -1;
    // Companions share the run file's name with another extension, in its own folder; a name
    // that does not end in ".drk" (as written) has none.
    std::vector<CString> targets = {path};
    if (name.GetLength() > 4 && name.Right(4) == ".drk")
        for (const char* extension : COMPANION_EXTENSIONS)
            targets.push_back(folder + name.Left(name.GetLength() - 4) + "." + extension);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i > 0 && !FileExists(targets[i]))
            continue;
        if (!DeleteFile(targets[i])) {
            const CString text =
                "Problems found while deleting file from hard disk. Please check your data folder. (" + targets[i] + ")";
            ::MessageBox(m_hWnd, text, nullptr, MB_OK);
            return -1;
        }
    }
    return 0;
}

// ---- e-mail

void CXSuperGridCtrlProveRun::SendSelectedByMail(BOOL withCompanions)
{
    if (GetSelectedRuns() == 0)
        return;
    CStringList attachments;
    CString status;
    for (const SELECTED_RUN& entry : m_selectedRuns) {
        PROVA_DB test;
        if (!FindTest(entry.CODICE_PROVA, test))
            continue;
        const CString path = test.PATH_FILE + test.NOME_FILE;
        if (FileExists(path)) {
            attachments.AddTail(path);
            status = "File '" + path + "' is being sent.";
        } else {
            status = "Unable to find file '" + path + "' on your hard disk.";
        }
        if (withCompanions && path.GetLength() >= 4) {
            for (const char* extension : {"dat", "imd"}) {
                const CString companion = path.Left(path.GetLength() - 4) + "." + extension;
                if (FileExists(companion))
                    attachments.AddTail(companion);
            }
        }
    }
    const CString address = SUPPORT_EMAIL_ADDRESS;
    if (SendMailByMapi(this, address, address, CString(), status, CString(), &attachments, nullptr) == 0)
        return;
    CStringList to, cc;
    to.AddTail(address);
    cc.AddTail(address);
    SendMailByMailto(m_hWnd, &to, &cc, nullptr, status, CString(), &attachments, "Please attach files",
                     "into this e-mail");
}
