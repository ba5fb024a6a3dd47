#pragma once
// Completes the program home before anything opens a file in it: at start and for each test's
// temporary home. The home holds:
// - folders, created when missing;
// - default files, copied from the resources when missing (a user's file is never replaced);
// - databases, each created from its SQL creation script when its file is missing, with a file
//   DSN ("[ODBC]" section, DBQ = the database file) written when the DSN is missing.
// Paths in the home and in the resources are relative, with '/' separators.
//
// The program's own contents are listed in ProgramHomeContents.cpp (add a line there when a
// feature brings a folder, a default file or a database); SetUpProgramHome uses that list.

#include "platform/core/CString.h"

#include <string>
#include <vector>

class IRSDbProve;

class ProgramHomeSetup
{
public:
    void AddFolder(LPCTSTR folder);
    void AddDefaultFile(LPCTSTR resourceFile, LPCTSTR homeFile);
    // databaseFile: the SQLite file in the home ("DATABASE/Configs_20800QOR.db"); creationScript:
    // the SQL script in the resources; dsnFile: the file DSN in the home, or empty for none.
    void AddDatabase(LPCTSTR databaseFile, LPCTSTR creationScript, LPCTSTR dsnFile);
    // Where the default files and scripts are read; GetResourcesFolder() unless set.
    void SetResourcesFolder(LPCTSTR folder);

    // Completes the current program home; FALSE with the reason when it cannot.
    BOOL Run(CString* error = nullptr) const;

private:
    struct DefaultFile {
        std::string resourceFile;
        std::string homeFile;
    };
    struct Database {
        std::string databaseFile;
        std::string creationScript;
        std::string dsnFile;
    };
    std::string Resource(const std::string& relative) const;
    bool CreateDatabase(const Database& database, CString* error) const;

    std::vector<std::string> m_folders;
    std::vector<DefaultFile> m_files;
    std::vector<Database> m_databases;
    std::string m_resourcesFolder;
};

// Adds the program's own folders, default files and databases.
void RegisterProgramHomeContents(ProgramHomeSetup& setup);

// Completes the current program home with the program's own contents.
BOOL SetUpProgramHome(CString* error = nullptr);

// Removes the temporaries that saves cut short left in the program home and its folders (only
// names of our own form, see IsSaveTemporaryName); symbolic links are not followed. Of those
// beside files elsewhere, the ones the home's records name and that are still the files made go
// too (see PendingFiles.h); the others go when their own file is next written there. So do the
// copies that saves keep beside a file while they write it, and the folders that exports made
// and left empty, as the records name them.
void SweepSaveTemporaries();

// Removes the run files that imports copied into the data folder and that a stop kept from
// becoming tests, with the first backups and folders those imports made; the tests table tells a
// copy that was catalogued, which stays, by its path as recorded or as the same file.
void SweepImportCopies(IRSDbProve* tests);

// <executable folder>/../share/trov when installed, else the source tree's resources folder.
CString GetResourcesFolder();
// The folder of the files the build makes (version data file, pictures, user guide), searched
// beside the source tree's folder by a program run from the build tree.
CString GetBuiltResourcesFolder();
// A resource file by its relative path, where the running program finds it.
CString GetResourceFilePath(LPCTSTR relative);
