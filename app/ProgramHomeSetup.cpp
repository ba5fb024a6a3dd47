#include "app/ProgramHomeSetup.h"

#include "app/CQORGestioneUtility.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/PendingFiles.h"
#include "platform/core/PrivateProfile.h"
#include "platform/core/SystemErrors.h"
#include "platform/db/CDBException.h"
#include "runfile/CDRK.h"
#include "testdb/IDBFileDRKDragster.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>

namespace {

std::string InHome(const std::string& relative)
{
    return platform::core::JoinPath(platform::core::ProgramHome(), relative);
}

bool Fail(CString* error, const std::string& text)
{
    if (error)
        *error = CString(text);
    return false;
}

bool EnsureFolderOf(const std::string& path)
{
    std::string folder = platform::core::FolderOfPath(path);
    return folder.empty() || CreateFolderPath(CString(folder));
}

// The system's reason for the last failed file call.
std::string SystemReason()
{
    return platform::core::SystemErrorText(static_cast<DWORD>(errno)).str();
}

// The system's reason for the last failed file function (CopyFile, CreateDirectory).
std::string LastErrorReason()
{
    return platform::core::SystemErrorText(GetLastError()).str();
}

// Runs the creation script on the empty database file; false with SQLite's reason. The file is
// thrown away on any failure, so it needs no journal (which a kill would leave beside it).
bool RunCreationScript(const std::string& path, const std::string& script, std::string& reason)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode = OFF", nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
    reason = message ? message : (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_free(message);
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        reason = "the database could not be closed";
    }
    return rc == SQLITE_OK;
}

} // namespace

void ProgramHomeSetup::AddFolder(LPCTSTR folder)
{
    m_folders.emplace_back(folder ? folder : "");
}

void ProgramHomeSetup::AddDefaultFile(LPCTSTR resourceFile, LPCTSTR homeFile)
{
    m_files.push_back(DefaultFile{resourceFile ? resourceFile : "", homeFile ? homeFile : ""});
}

void ProgramHomeSetup::AddDatabase(LPCTSTR databaseFile, LPCTSTR creationScript, LPCTSTR dsnFile)
{
    m_databases.push_back(Database{databaseFile ? databaseFile : "", creationScript ? creationScript : "",
                                   dsnFile ? dsnFile : ""});
}

void ProgramHomeSetup::SetResourcesFolder(LPCTSTR folder)
{
    m_resourcesFolder = folder ? folder : "";
}

std::string ProgramHomeSetup::Resource(const std::string& relative) const
{
    if (!m_resourcesFolder.empty())
        return platform::core::JoinPath(m_resourcesFolder, relative);
    return GetResourceFilePath(relative.c_str()).str();
}

// Runs the script on a new database in a temporary beside the target and places it as the copies
// of files are placed, so that a failed creation never leaves a half-made database behind and no
// file at the target is ever replaced.
bool ProgramHomeSetup::CreateDatabase(const Database& database, CString* error) const
{
    std::string target = InHome(database.databaseFile);
    std::string scriptPath = Resource(database.creationScript);
    std::string script;
    if (!platform::core::ReadWholeFile(scriptPath, script))
        return Fail(error, "Cannot read the database creation script " + scriptPath);
    if (!EnsureFolderOf(target))
        return Fail(error, "Cannot create the folder of " + target);
    const std::string temporary = platform::core::MakeTemporaryBeside(target);
    if (temporary.empty())
        return Fail(error, "Cannot create the database " + target + ": " + SystemReason());
    std::string reason;
    if (!RunCreationScript(temporary, script, reason)) {
        DeleteFile(temporary.c_str());
        return Fail(error, "Cannot create the database " + target + ": " + reason);
    }
    if (!platform::core::PlaceWithoutReplacing(temporary, target))
        return Fail(error, "Cannot create the database " + target + ": " + SystemReason());
    return true;
}

BOOL ProgramHomeSetup::Run(CString* error) const
{
    std::string home = platform::core::ProgramHome();
    if (!CreateFolderPath(CString(home)))
        return Fail(error, "Cannot create the program home " + home);
    for (const std::string& folder : m_folders)
        if (!CreateFolderPath(CString(InHome(folder))))
            return Fail(error, "Cannot create the folder " + InHome(folder));
    for (const DefaultFile& file : m_files) {
        std::string target = InHome(file.homeFile);
        if (FileExists(target.c_str()))
            continue;
        std::string source = Resource(file.resourceFile);
        if (!EnsureFolderOf(target) || !CopyFile(source.c_str(), target.c_str(), TRUE))
            return Fail(error, "Cannot copy " + source + " to " + target + ": " + LastErrorReason());
    }
    for (const Database& database : m_databases) {
        std::string file = InHome(database.databaseFile);
        if (!FileExists(file.c_str()) && !CreateDatabase(database, error))
            return FALSE;
        if (database.dsnFile.empty() || FileExists(InHome(database.dsnFile).c_str()))
            continue;
        std::string dsn = InHome(database.dsnFile);
        if (!EnsureFolderOf(dsn) || !WritePrivateProfileString("ODBC", "DRIVER", "SQLite3", dsn.c_str()) ||
            !WritePrivateProfileString("ODBC", "DBQ", file.c_str(), dsn.c_str()))
            return Fail(error, "Cannot write the file data source " + dsn);
    }
    return TRUE;
}

BOOL SetUpProgramHome(CString* error)
{
    static const ProgramHomeSetup programContents = [] {
        ProgramHomeSetup setup;
        RegisterProgramHomeContents(setup);
        return setup;
    }();
    return programContents.Run(error);
}

CString GetBuiltResourcesFolder()
{
    return CString(TROV_BUILT_RESOURCES);
}

CString GetResourceFilePath(LPCTSTR relative)
{
    CString folder = GetResourcesFolder();
    // An installed program has all its resources in one folder; one run from the build tree finds
    // the files made at build time in the build's own folder.
    if (folder != CString(TROV_SOURCE_RESOURCES))
        return CString(platform::core::JoinPath(folder.str(), relative));
    std::string built = platform::core::JoinPath(GetBuiltResourcesFolder().str(), relative);
    if (FileExists(built.c_str()))
        return CString(built);
    return CString(platform::core::JoinPath(folder.str(), relative));
}

CString GetResourcesFolder()
{
    std::string exeFolder = platform::core::ExecutableFolder();
    if (!exeFolder.empty()) {
        std::string installed = platform::core::JoinPath(platform::core::FolderOfPath(exeFolder), "share/trov");
        if (DirectoryExists(installed.c_str()))
            return CString(installed);
    }
    return CString(TROV_SOURCE_RESOURCES);
}

void SweepSaveTemporaries()
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::recursive_directory_iterator it(platform::core::ProgramHome(), fs::directory_options::skip_permission_denied,
                                             error),
         end;
         !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored) &&
            platform::core::IsSaveTemporaryName(it->path().filename().string()))
            fs::remove(it->path(), ignored);
    }
    platform::core::RemoveTemporariesCutShort();
    // After the temporaries: an export's folder that held only temporaries of ours is empty now.
    platform::core::RemoveMadeCutShort();
}

namespace {

using FileIdentity = std::pair<dev_t, ino_t>;

// The device and inode of each run file the tests table names, so that no other spelling of its
// path hides one; false when the table cannot be read.
bool ReadCataloguedFiles(IRSDbProve* tests, std::set<FileIdentity>& files)
{
    try {
        PROVA_DB test;
        int found = tests->Find(&test, TESTDB_FIND_FIRST, nullptr);
        for (; found == 1; found = tests->Find(&test, TESTDB_FIND_NEXT, nullptr)) {
            struct stat status;
            if (stat((test.PATH_FILE + test.NOME_FILE).GetString(), &status) == 0)
                files.insert({status.st_dev, status.st_ino});
        }
        return found == 0;
    } catch (CDBException* e) {
        e->Delete();
        return false;
    }
}

} // namespace

void SweepImportCopies(IRSDbProve* tests)
{
    platform::core::ImportCopyRules rules;
    rules.dataFolder = GetDataFolder().str();
    rules.backupOf = [](const std::string& copy) { return CDRK::BackupPathOf(CString(copy)).str(); };
    rules.isCatalogued = [tests](const std::string& copy) {
        if (!tests)
            return true;
        PROVA_DB test;
        test.PATH_FILE = GetFolderOfPath(copy.c_str());
        test.NOME_FILE = CString(platform::core::NameOfPath(copy));
        try {
            return tests->Find(&test, -5, nullptr) == 1;
        } catch (CDBException* e) {
            // Not known to be uncatalogued: kept.
            e->Delete();
            return true;
        }
    };
    // Read once, when a copy is first in question; a table that cannot be read keeps every file.
    std::set<FileIdentity> catalogued;
    int readable = -1;
    rules.isCataloguedFile = [&](dev_t device, ino_t inode) {
        if (readable < 0)
            readable = tests && ReadCataloguedFiles(tests, catalogued) ? 1 : 0;
        return readable == 0 || catalogued.count({device, inode}) > 0;
    };
    platform::core::RemoveImportCopiesCutShort(rules);
}
