// Run files imported as new tests outside the run manager, on a temporary program home with the
// program's own test database: names as the name tables keep them, old versions left out, a file
// imported once; and the first-run search's walk and copy over a folder tree.

#include "app/CVelloranApp.h"
#include "app/DrkFileFinder.h"
#include "platform/db/CDatabase.h"
#include "runfile/CDRK.h"
#include "testdb/IDBFileDRKDragster.h"
#include "platform/display/TestSession.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/LoggerDataWriter.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempProgramHome.h"
#include "tests/support/TestDbBuilder.h"
#include "tests/support/Version500RunFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace trov::test;
namespace fs = std::filesystem;

void PutText(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size));
}

std::string RunFileBytes(int version, const std::string& vehicle, const std::string& testName = "Test day")
{
    RunFileContent content = SampleRunFile(version);
    PutText(content.description.vehicle, sizeof content.description.vehicle, vehicle);
    PutText(content.description.testName, sizeof content.description.testName, testName);
    return std::string(AsText(BuildRunFile(content)));
}

// A version-500 file: the records of a logger download, which the file keeps behind them and from
// which its samples are decoded.
std::string Version500Bytes()
{
    LoggerDataWriter writer;
    writer.AddChannel(0, 3, 5, "Speed", 1, 2);
    writer.AddChannel(1, 1, 5, "Rpm", 7);
    writer.SetScanList({0, 1});
    for (uint16_t i = 0; i < 6; ++i)
        writer.Cycle({static_cast<uint16_t>(100 + i), static_cast<uint16_t>(200 + i)});
    writer.LapEnd(2);
    writer.Cycle({110, 210});
    writer.Tail();
    return std::string(AsText(Version500RunFile(writer.Bytes(), 3)));
}

// The file cut short inside its samples. Below version 600 the stored length is made the new one,
// as a writer that stopped early leaves it, so that only the samples tell.
std::string CutInSamples(std::string bytes, int version)
{
    size_t length = bytes.size() - 2; // the last sample of most versions
    if (version == DRK_VERSION_550)
        length = 2 * DRK_V550_ALIGNMENT + 2; // into the second channel's area, on the second boundary
    else if (version == DRK_VERSION_500)
        length = bytes.size() - 256 * 2 - 5; // into the last scan cycle, before the erased tail
    bytes.resize(length);
    if (version < DRK_VERSION_600) {
        const uint32_t stored = static_cast<uint32_t>(length);
        std::memcpy(bytes.data() + offsetof(DRK_HEADER, fileLength), &stored, sizeof stored);
    }
    return bytes;
}

class FirstRunImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CString error;
        ASSERT_TRUE(theApp.OpenTestDatabase(error)) << error.GetString();
    }
    void TearDown() override { theApp.CloseTestDatabase(); }

    std::string Sql(const std::string& sql) { return SqliteClientQuery(m_home / "DATABASE/DrkTest_DB_200run.db", sql); }
    CString Write(const std::string& name, const std::string& bytes)
    {
        m_home.Folder().WriteFile(name, bytes);
        return CString((m_home / name).c_str());
    }

    TempProgramHome m_home;
    platform::headless::TestSession m_session;
};

TEST_F(FirstRunImport, NewTestWithItsNamesAndOnlyOnce)
{
    const std::string longName(50, 'V');
    struct Case
    {
        const char* file;
        int version;
        std::string vehicle;
        const char* storedVehicle; // null: no test
    };
    const std::string cut(39, 'V');
    const Case cases[] = {
        {"a.drk", 600, "", "None"},
        {"b.drk", 600, longName, cut.c_str()},
        {"c.drk", 600, "Dragster", "Dragster"},
        {"d.drk", 450, "Dragster", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CString path = Write(c.file, RunFileBytes(c.version, c.vehicle));
        theApp.ImportRunFile(path);
        theApp.ImportRunFile(path); // a file the database knows is left alone
        const std::string where = std::string(" FROM TAB_PROVE p JOIN TAB_VEICOLI v ON v.CODICE_VEICOLO = p.CODICE_VEICOLO "
                                              "WHERE p.NOME_FILE = '") + c.file + "'";
        if (!c.storedVehicle) {
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE WHERE NOME_FILE = '" + std::string(c.file) + "';"), "0");
            continue;
        }
        EXPECT_EQ(Sql("SELECT COUNT(*)" + where + ";"), "1");
        EXPECT_EQ(Sql("SELECT v.NOME_VEICOLO, p.NOME_PROVA, p.PATH_FILE, p.IS_IMPORTATO, p.NUMERO_GIRI_PROVA" + where + ";"),
                  std::string(c.storedVehicle) + "|Test day|" + m_home.Path() + "/|1|3");
    }
    // One vehicle row per name, "None" included; the empty championship is "None" too.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_VEICOLI WHERE NOME_VEICOLO = 'Dragster';"), "1");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE p JOIN TAB_CAMPIONATI c ON c.CODICE_CAMPIONATO = p.CODICE_CAMPIONATO "
                  "WHERE c.NOME_CAMPIONATO = 'None';"),
              "3");
    EXPECT_TRUE(m_session.Shown().empty());
}

TEST_F(FirstRunImport, FailuresAreShown)
{
    // A damaged file: its open-error text. A file without a test name: the database refuses it.
    const CString damaged = Write("bad.drk", "not a run file at all");
    const CString unnamed = Write("unnamed.drk", RunFileBytes(600, "Dragster", ""));
    m_session.Script().ExpectMessageBox("").Answer(IDOK).Times(2);
    theApp.ImportRunFile(damaged);
    theApp.ImportRunFile(unnamed);
    theApp.ImportRunFile(CString((m_home / "none.drk").c_str())); // no file: nothing at all
    ASSERT_EQ(m_session.Shown().size(), 2u);
    EXPECT_NE(m_session.Shown()[1].text.find("unnamed.drk"), std::string::npos);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE;"), "0");
}

// The math channel of a version-400 to 451 file marked as of the older layout, which an open drops.
std::string WithOlderMathLayout(std::string bytes)
{
    bytes[DRK_FIXED_SIZE_V400 + 2 * sizeof(DRK_MEASURE) + offsetof(DRK_MEASURE, madeBySystem)] = 0;
    return bytes;
}

// The fast read refuses exactly what the full open refuses, with its text and the file named:
// whole files of every version pass (only version 600 becomes a test), and so do files of versions
// 400 to 451 whose math channels are of the older layout; files cut short inside their samples do not.
TEST_F(FirstRunImport, EveryVersionIsRefusedExactlyWhenItsFullOpenRefusesIt)
{
    enum Shape { WHOLE, CUT, OLDER_MATH };
    for (int version : {100, 200, 320, 400, 450, 451, 500, 550, 600}) {
        for (Shape shape : {WHOLE, CUT, OLDER_MATH}) {
            if (shape == OLDER_MATH && (version < DRK_VERSION_400 || version >= DRK_VERSION_500))
                continue;
            const bool cut = shape == CUT;
            const std::string name = "v" + std::to_string(version) + (cut ? "cut" : shape == WHOLE ? "whole" : "oldmath");
            SCOPED_TRACE(name);
            std::string bytes = version == DRK_VERSION_500 ? Version500Bytes() : RunFileBytes(version, "Dragster");
            if (cut)
                bytes = CutInSamples(bytes, version);
            if (shape == OLDER_MATH)
                bytes = WithOlderMathLayout(bytes);
            // The full open's verdict, on a copy: it rewrites the oldest versions.
            const CString copy = Write(name + "-full.drk", bytes);
            CDRK full(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
            int fullResult = DRK_ALL_OK;
            ASSERT_EQ(full.OpenRunFile(copy, 1, 1, 0, &fullResult, 4, 0, 0), cut ? 0 : 1) << fullResult;
            CString refusal, key, table;
            full.GetMessage(fullResult, refusal, key, table);

            const CString path = Write(name + ".drk", bytes);
            if (cut)
                m_session.Script().ExpectMessageBox(std::string(refusal) + "\n(" + path.GetString() + ")").Answer(IDOK);
            theApp.ImportRunFile(path);
            const bool catalogued = !cut && version == DRK_VERSION_600;
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE WHERE NOME_FILE = '" + name + ".drk';"), catalogued ? "1" : "0");
            EXPECT_TRUE(m_session.Script().TakeFailures().empty());
        }
    }
}

TEST_F(FirstRunImport, FilesImportedTogetherAreCommittedAroundARowThatFails)
{
    // More files than one batch holds; the database refuses one in the middle.
    CStringList paths;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "run" + std::to_string(i) + ".drk";
        paths.AddTail(Write(name, RunFileBytes(600, "Dragster", i == 20 ? "" : "Test day")));
    }
    // Refused again by the second import below.
    m_session.Script().ExpectMessageBox("run20.drk").Answer(IDOK).Times(2);
    theApp.ImportRunFiles(paths);
    // Another connection sees every committed row.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE;"), "39");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE WHERE NOME_FILE = 'run20.drk';"), "0");
    // A later import of the same files adds nothing.
    theApp.ImportRunFiles(paths);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE;"), "39");
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

TEST_F(FirstRunImport, AFullDatabaseStopsTheImportWithOneMessageNamingTheFile)
{
    CStringList paths;
    for (const char* name : {"full1.drk", "full2.drk", "full3.drk"})
        paths.AddTail(Write(name, RunFileBytes(600, std::string("Vehicle of ") + name)));
    FillTestDatabase(*dynamic_cast<CDatabase*>(theApp.GetTestDatabase()));
    m_session.Script().ExpectMessageBox("The test database could not be changed for the file '" + (m_home / "full1.drk") +
                                        "'.\ndatabase or disk is full");
    theApp.ImportRunFiles(paths);
    EXPECT_TRUE(m_session.Script().Failures().empty());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE WHERE CODICE_PROVA > 0;"), "0");
}

TEST_F(FirstRunImport, TestDateOnlyOfKnownFilesThatOpen)
{
    const CString known = Write("known.drk", RunFileBytes(600, "Dragster"));
    const CString unknown = Write("unknown.drk", RunFileBytes(600, "Dragster"));
    theApp.ImportRunFile(known);
    CTime date;
    EXPECT_EQ(theApp.GetTestDateOfKnownFile(known, &date), 1);
    EXPECT_EQ(date, CTime(2026, 12, 14, 10, 30, 0));
    EXPECT_EQ(theApp.GetTestDateOfKnownFile(unknown, &date), 0);
    EXPECT_EQ(theApp.GetTestDateOfKnownFile(CString((m_home / "none.drk").c_str()), &date), 0);
}

TEST_F(FirstRunImport, FirstRunListImportsItsEntriesUnderTheDataFolderAndIsDeleted)
{
    fs::create_directories(m_home / "DATA/Track1");
    m_home.Folder().WriteFile("DATA/Track1/a.drk", RunFileBytes(600, "Dragster", "Listed in a folder"));
    m_home.Folder().WriteFile("DATA/b.drk", RunFileBytes(600, "Dragster", "Listed last"));
    m_home.Folder().WriteFile("c.drk", RunFileBytes(600, "Dragster", "Beside the list"));
    // Entries 1..NFILES: the second names a file only outside the data folder; a fourth is past NFILES.
    m_home.Folder().WriteFile("FileToAdd.kjs", "[GENERAL]\r\nNFILES=3\r\nPATH_0001=Track1\\\r\nNAME_0001=a.drk\r\n"
                                               "PATH_0002=\r\nNAME_0002=c.drk\r\nNAME_0003=b.drk\r\nNAME_0004=c.drk\r\n");
    const int firstRun = theApp.m_nFirstRun;
    theApp.m_nFirstRun = 1;
    theApp.ImportFirstRunList();
    theApp.m_nFirstRun = firstRun;
    EXPECT_EQ(Sql("SELECT PATH_FILE || NOME_FILE FROM TAB_PROVE ORDER BY NOME_FILE;"),
              m_home.Path() + "/DATA/Track1/a.drk\n" + m_home.Path() + "/DATA/b.drk");
    EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.kjs"));

    // Not the first run: nothing is imported, and the list still goes.
    Sql("DELETE FROM TAB_PROVE;");
    m_home.Folder().WriteFile("FileToAdd.kjs", "[GENERAL]\r\nNFILES=1\r\nNAME_0001=b.drk\r\n");
    theApp.m_nFirstRun = 0;
    theApp.ImportFirstRunList();
    theApp.m_nFirstRun = firstRun;
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PROVE;"), "0");
    EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.kjs"));
}

// A first-run import killed part way leaves its list and its mark: the next start, no longer a
// first run, imports what is missing; a list without the mark is deleted unimported.
TEST_F(FirstRunImport, AFirstRunImportCutShortIsResumedAtTheNextStart)
{
    fs::create_directories(m_home / "DATA");
    m_home.Folder().WriteFile("DATA/a.drk", RunFileBytes(600, "Dragster", "Imported before the kill"));
    m_home.Folder().WriteFile("DATA/b.drk", RunFileBytes(600, "Dragster", "Never reached"));
    const std::string list = "[GENERAL]\r\nNFILES=2\r\nNAME_0001=a.drk\r\nNAME_0002=b.drk\r\n";
    theApp.ImportRunFile(CString((m_home / "DATA/a.drk").c_str()));
    m_home.Folder().WriteFile("FileToAdd.kjs", list);
    m_home.Folder().WriteFile("FileToAdd.started", "\x01");
    const int firstRun = theApp.m_nFirstRun;
    theApp.m_nFirstRun = 0;
    theApp.ImportFirstRunList();
    EXPECT_EQ(Sql("SELECT NOME_FILE FROM TAB_PROVE ORDER BY NOME_FILE;"), "a.drk\nb.drk");
    EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.kjs"));
    EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.started"));
    theApp.m_nFirstRun = firstRun;
}

// A database that refuses a change stops a first-run import with one message that says the next
// start goes on with it; list and mark stay, and the next start, once the database takes rows
// again, catalogues what is missing, passes over what it has, and removes both.
TEST_F(FirstRunImport, AFirstRunImportStoppedByTheDatabaseGoesOnAtTheNextStart)
{
    fs::create_directories(m_home / "DATA");
    for (const char* name : {"a.drk", "b.drk", "c.drk"})
        m_home.Folder().WriteFile(std::string("DATA/") + name, RunFileBytes(600, "Dragster", name));
    m_home.Folder().WriteFile("FileToAdd.kjs",
                              "[GENERAL]\r\nNFILES=3\r\nNAME_0001=a.drk\r\nNAME_0002=b.drk\r\nNAME_0003=c.drk\r\n");
    const int firstRun = theApp.m_nFirstRun;
    theApp.m_nFirstRun = 1;
    theApp.MarkFirstRunImport();
    theApp.ImportRunFile(CString((m_home / "DATA/a.drk").c_str()));
    FillTestDatabase(*dynamic_cast<CDatabase*>(theApp.GetTestDatabase()));
    m_session.Script().ExpectMessageBox("The test database could not be changed for the file '" + (m_home / "DATA/b.drk") +
                                        "'.\ndatabase or disk is full\n\nThe import of the run files listed for the first "
                                        "start stopped. It will go on at the next start.");
    theApp.ImportFirstRunList();
    EXPECT_TRUE(m_home.Folder().Exists("FileToAdd.kjs"));
    EXPECT_TRUE(m_home.Folder().Exists("FileToAdd.started"));
    // The file after the one the database refused is not touched before its turn.
    EXPECT_FALSE(m_home.Folder().Exists("DATA/c.bak"));
    EXPECT_TRUE(SaveTemporariesIn(m_home / "DATA").empty());

    // The next start: no longer a first run, on a database that grows again.
    theApp.CloseTestDatabase();
    CString error;
    ASSERT_TRUE(theApp.OpenTestDatabase(error)) << error.GetString();
    theApp.m_nFirstRun = 0;
    theApp.ImportFirstRunList();
    theApp.m_nFirstRun = firstRun;
    EXPECT_EQ(Sql("SELECT NOME_FILE FROM TAB_PROVE WHERE CODICE_PROVA > 0 ORDER BY NOME_FILE;"), "a.drk\nb.drk\nc.drk");
    EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.kjs"));
    EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.started"));
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// Every entry of the list is accounted for. A file whose name is not the list's text read as
// Windows-1252 (a name that is not UTF-8, or UTF-8 that the list's writer put in) is found by the
// list's own bytes and imported, or when refused named with those bytes read as Windows-1252. An
// entry that leads out of DATA, by ".." or by a link, is refused with a message naming it.
TEST_F(FirstRunImport, EveryListedFileIsImportedOrNamedInAMessage)
{
    fs::create_directories(m_home / "DATA");
    TempFolder outside;
    outside.WriteFile("x.drk", RunFileBytes(600, "Dragster", "Behind a link"));
    fs::create_symlink(outside.Path(), m_home / "DATA/link");
    m_home.Folder().WriteFile("above.drk", RunFileBytes(600, "Dragster", "Above DATA"));
    m_home.Folder().WriteFile("DATA/caf\xe9.drk", RunFileBytes(600, "Dragster", "Latin-1 name"));
    m_home.Folder().WriteFile("DATA/\xc3\xbc.drk", RunFileBytes(600, "Dragster", "UTF-8 name"));
    const std::string damaged = RunFileBytes(600, "Dragster", "Cut short");
    m_home.Folder().WriteFile("DATA/d\xe9g\xe2t.drk", damaged.substr(0, damaged.size() - 2));
    m_home.Folder().WriteFile("FileToAdd.kjs", "[GENERAL]\r\nNFILES=5\r\nNAME_0001=caf\xe9.drk\r\nNAME_0002=..\\above.drk\r\n"
                                               "PATH_0003=link\\\r\nNAME_0003=x.drk\r\nNAME_0004=d\xe9g\xe2t.drk\r\n"
                                               "NAME_0005=\xc3\xbc.drk\r\n");
    for (const char* entry : {"../above.drk", "link/x.drk"})
        m_session.Script().ExpectMessageBox(std::string("The run file '") + entry + "' listed for import lies outside the DATA folder.");
    m_session.Script().ExpectMessageBox("(" + (m_home / "DATA/d\u00e9g\u00e2t.drk") + ")");
    const int firstRun = theApp.m_nFirstRun;
    theApp.m_nFirstRun = 1;
    theApp.ImportFirstRunList();
    theApp.m_nFirstRun = firstRun;
    EXPECT_EQ(Sql("SELECT NOME_FILE FROM TAB_PROVE ORDER BY NOME_FILE;"), "caf\xe9.drk\n\xc3\xbc.drk");
    EXPECT_TRUE(m_session.Script().Failures().empty());
}

// A kill at any file call of a first-run import: the next start (no longer a first run once the
// import has begun) catalogues every listed file and removes list and mark.
TEST_F(FirstRunImport, AFirstRunImportKilledAtAnyCallIsCompletedByTheNextStart)
{
    fs::create_directories(m_home / "DATA");
    m_home.Folder().WriteFile("DATA/a.drk", RunFileBytes(600, "Dragster", "First"));
    m_home.Folder().WriteFile("DATA/b.drk", RunFileBytes(600, "Dragster", "Second"));
    const int firstRun = theApp.m_nFirstRun;
    CString error;
    const unsigned kills = WalkFileKills(
        [] {
            CString childError;
            theApp.OpenTestDatabase(childError);
            theApp.m_nFirstRun = 1;
            theApp.MarkFirstRunImport();
            theApp.ImportFirstRunList();
        },
        [&](unsigned n) {
            ASSERT_TRUE(theApp.OpenTestDatabase(error));
            theApp.m_nFirstRun = m_home.Folder().Exists("FileToAdd.started") ? 0 : 1;
            theApp.MarkFirstRunImport();
            theApp.ImportFirstRunList();
            EXPECT_EQ(Sql("SELECT NOME_FILE FROM TAB_PROVE ORDER BY NOME_FILE;"), "a.drk\nb.drk") << "call " << n;
            EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.kjs")) << "call " << n;
            EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.started")) << "call " << n;
        },
        [&] { ASSERT_TRUE(theApp.OpenTestDatabase(error)); },
        [&] {
            ASSERT_TRUE(theApp.OpenTestDatabase(error));
            Sql("DELETE FROM TAB_PROVE;");
            theApp.CloseTestDatabase();
            m_home.Folder().WriteFile("FileToAdd.kjs", "[GENERAL]\r\nNFILES=2\r\nNAME_0001=a.drk\r\nNAME_0002=b.drk\r\n");
        });
    theApp.m_nFirstRun = firstRun;
    EXPECT_GE(kills, 10u);
    std::printf("first-run import: %u kills\n", kills);
}

// The walk over one root: what is found, what is copied where, what is passed over.
class FirstRunSearchWalk : public FirstRunImport
{
protected:
    void File(const std::string& relative, const std::string& bytes = "x")
    {
        fs::create_directories(fs::path(m_root / relative).parent_path());
        m_root.WriteFile(relative, bytes);
    }
    TempFolder m_root;
};

TEST_F(FirstRunSearchWalk, CopiesRunFilesWithCompanionsOutsideExcludedFolders)
{
    File("TELMARONE/Data/Track1/run1.drk", "run1");
    File("TELMARONE/Data/Track1/run1.gpk", "track");
    File("TELMARONE/Data/Track1/run1.bak", "backup");
    File("TELMARONE/Data/Track1/notes.txt");
    File("Old/NoRuns/Deeper/old.DRK", "old");
    File("App/QOR/DATA/hidden.drk");
    fs::create_symlink(m_root.Path(), m_root / "Old/loop"); // never followed

    DrkFileFinder finder("drk", "TELMARONE/Data");
    CStringArray excluded;
    for (const char* name : {"Pellavine", "Quorrelin", "QOR/DATA"})
        excluded.Add(name);
    DrkFileFinder::FoundMap found;
    finder.SearchFolder(m_root.Path().c_str(), m_root.Path().c_str(), found, excluded);
    CStringArray companions;
    for (const char* extension : {"bak", "gpk", "rrk", "dat", "imd"})
        companions.Add(extension);
    CStringList copied;
    finder.CopyFound(found, companions, copied);

    const std::string data = m_home / "DATA";
    const std::string rootName = fs::path(m_root.Path()).filename();
    EXPECT_EQ(copied.GetCount(), 2);
    EXPECT_TRUE(copied.Find(CString((data + "/Track1/run1.drk").c_str())));
    EXPECT_TRUE(copied.Find(CString((data + "/" + rootName + "/Old/NoRuns/Deeper/old.DRK").c_str())));
    EXPECT_TRUE(fs::exists(data + "/Track1/run1.gpk"));
    EXPECT_TRUE(fs::exists(data + "/Track1/run1.bak"));
    EXPECT_FALSE(fs::exists(data + "/Track1/notes.txt"));

    // A target of the same age is listed but not copied again; a file at its target is neither.
    m_home.Folder().WriteFile("DATA/Track1/run1.drk", "kept");
    fs::last_write_time(data + "/Track1/run1.drk", fs::last_write_time(m_root / "TELMARONE/Data/Track1/run1.drk"));
    copied.RemoveAll();
    finder.CopyFound(found, companions, copied);
    EXPECT_EQ(m_home.Folder().ReadFile("DATA/Track1/run1.drk"), "kept");
    EXPECT_EQ(copied.GetCount(), 2);
    DrkFileFinder::FoundMap atTarget;
    atTarget.SetAt("/Track1/run1.drk", CString((data + "/Track1/run1.drk").c_str()));
    copied.RemoveAll();
    finder.CopyFound(atTarget, companions, copied);
    EXPECT_EQ(copied.GetCount(), 0);
}

TEST(DrkFileFinder, IsExcludedAfterTheFirstCharacter)
{
    CStringArray excluded;
    excluded.Add("QOR/DATA");
    EXPECT_TRUE(DrkFileFinder::IsExcluded("/x/QOR/DATA/y", excluded));
    EXPECT_FALSE(DrkFileFinder::IsExcluded("QOR/DATA/y", excluded));
    EXPECT_FALSE(DrkFileFinder::IsExcluded("/x/qor/data", excluded));
}

} // namespace
