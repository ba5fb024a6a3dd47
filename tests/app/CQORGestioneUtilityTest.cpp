/*
 * Tests the program's file utilities against temporary folders. It covers: where the program-home
 * folders lie and which getters create them; file and folder checks; name cleaning;
 * control-character replacement; a byte-sum checksum; rounding by decimal code; path splitting;
 * creating, copying and deleting folder trees with links; clearing attributes; the shell seams;
 * and the texts of exception reports. Most tests are case tables of input and expected output,
 * with the input echoed on failure. Both tests that install a hook remove it before they end, so
 * later tests see the default.
 */
#include "app/CQORGestioneUtility.h"
#include "platform/core/CFile.h"
#include "platform/core/FileSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using trov::test::TempFolder;
using trov::test::TempProgramHome;

TEST(ProgramFolders, PathsLiveInTheProgramHome)
{
    TempProgramHome home;
    const CString folder = home.Path().c_str();
    // TempProgramHome makes its temporary folder the program's home, so every path below is
    // compared against it.
    EXPECT_EQ(GetExeFolder(), folder);
    EXPECT_EQ(GetPathInExeFolder("TrovMain.ini"), folder + "/TrovMain.ini");
    EXPECT_EQ(GetExeFolderPath(""), folder);
    EXPECT_EQ(GetExeFolderPath("x.txt"), folder + "/x.txt");
    EXPECT_FALSE(GetExeFileTitle().IsEmpty());
    EXPECT_EQ(GetExeFileTitle().Find('/'), -1);

    // The data folder also gets created by the call, as does the sub-folder that MakeDataFilePath
    // names.
    EXPECT_EQ(GetDataFolder(""), folder + "/DATA"); // no trailing separator
    EXPECT_TRUE(DirectoryExists(folder + "/DATA"));
    EXPECT_EQ(MakeDataFilePath("runs", "a.drk"), folder + "/DATA/runs/a.drk");
    EXPECT_TRUE(DirectoryExists(folder + "/DATA/runs"));
    // Of the folders checked here, only the languages folder comes back with a trailing separator.
    EXPECT_EQ(GetLanguagesFolder(), folder + "/LANGUAGES/");
    EXPECT_EQ(GetProductsPath("manuals", "m.pdf"), folder + "/QOR_PRODUCTS/manuals/m.pdf");
    // GetProductsPath only builds the path, so QOR_PRODUCTS stays absent.
    EXPECT_FALSE(DirectoryExists(folder + "/QOR_PRODUCTS"));

    // The home setup installs the user guide into HELP; the getter itself creates nothing.
    DeleteFolderTree(folder + "/HELP");
    // Each case gives a getter, the folder it names, and whether calling it creates that folder.
    // The last three only build paths.
    struct Case {
        std::function<CString(LPCTSTR)> getter;
        const char* folderName;
        bool created;
    } cases[] = {
        {GetProfilesFolder, "/PROFILES", true},   {GetContactUsFolder, "/CONTACT_US", true},
        {GetColorsFolder, "/COLORS", true},       {GetTrackReportFolder, "/TRACKREPORT", true},
        {GetHelpPath, "/HELP", false},            {GetPicturesPath, "/PICTURES", false},
        {GetAcrobatReaderPath, "/ACROBATREADER", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.getter(""), folder + c.folderName);
        EXPECT_EQ(c.getter("f.txt"), folder + c.folderName + "/f.txt");
        // The check comes after both calls, so it shows whether either call created the folder.
        EXPECT_EQ(bool(DirectoryExists(folder + c.folderName)), c.created) << c.folderName;
    }
    EXPECT_EQ(GetDatabaseFolder(), folder + "/DATABASE");
}

TEST(FileTests, FilesFoldersAndTrailingSeparators)
{
    TempFolder folder;
    folder.WriteFile("f", "");
    const std::string dir = folder.Path();
    EXPECT_TRUE(DirectoryExists(dir.c_str()));
    // A trailing separator still counts as the folder.
    EXPECT_TRUE(DirectoryExists((dir + "/").c_str()));
    EXPECT_FALSE(DirectoryExists((folder / "f").c_str()));
    EXPECT_FALSE(DirectoryExists((folder / "none").c_str()));
    EXPECT_TRUE(FileExists((folder / "f").c_str()));
    // FileExists answers TRUE only for the file here. It answers FALSE for a folder, a missing
    // name and an empty path.
    EXPECT_FALSE(FileExists(dir.c_str()));
    EXPECT_FALSE(FileExists((folder / "none").c_str()));
    EXPECT_FALSE(FileExists(""));
}

TEST(FileTests, NameRules)
{
    struct Case {
        const char* text;
        const char* cleaned;
        BOOL removed;
        BOOL validName;
        BOOL noApostrophe;
    } cases[] = {
        {"Run-1/2.drk", "Run12.drk", TRUE, FALSE, TRUE},
        {"Clean name", "Clean name", FALSE, TRUE, TRUE},
        {"", "", FALSE, TRUE, TRUE},
        {"O'Neil & Co; a,b!c^d+e%f|g\\h*i:j?k\"l<m>n", "ONeil  Co abcdefghijklmn", TRUE, FALSE, FALSE},
        {"a//b", "ab", TRUE, FALSE, TRUE},
    };
    // Each case checks the in-place cleaning and two checks on the untouched text. "Run-1/2.drk"
    // loses the hyphen and slash to become "Run12.drk", the removal reports TRUE, and the name is
    // not valid. The long case shows the removed set: apostrophe, & ; , ! ^ + % | backslash * : ?
    // quote < >. Spaces stay, which is why "&" leaves two spaces. An empty text counts as valid.
    for (const Case& c : cases) {
        CString text = c.text;
        EXPECT_EQ(RemoveForbiddenNameChars(text), c.removed) << c.text;
        EXPECT_EQ(text, c.cleaned) << c.text;
        EXPECT_EQ(IsValidFileName(c.text), c.validName) << c.text;
        EXPECT_EQ(HasNoApostrophe(c.text), c.noApostrophe) << c.text;
    }
}

TEST(FileTests, ControlCharacters)
{
    // The array holds "a", tab, "b", 0x1F, 0x7F and the terminator, and 5 covers the characters
    // before it. Tab and 0x1F are replaced, 0x7F is kept, so the count is 2.
    char buffer[] = "a\tb\x1F\x7F";
    EXPECT_EQ(ReplaceControlChars(buffer, 5, ' '), 2);
    EXPECT_STREQ(buffer, "a b \x7F");
    CString text = "x\ny\r";
    EXPECT_EQ(ReplaceControlCharsInText(text, '_'), 2);
    EXPECT_EQ(text, "x_y_");
    // A text of 1024 characters is left as it is, its leading newline included, and 0 is reported.
    CString longText(' ', 1024);
    longText.SetAt(0, '\n');
    EXPECT_EQ(ReplaceControlCharsInText(longText, '_'), 0);
    EXPECT_EQ(longText[0], '\n');
}

TEST(ByteSumChecksum, SumsUnsignedBytesWithWrap)
{
    // sum starts at -1 so the test sees it overwritten rather than added to.
    int32_t sum = -1;
    const BYTE abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(ByteSumChecksum(abc, 3, &sum), &sum);
    // 'a', 'b' and 'c' are 97, 98 and 99, which sum to 294, and the call returns the output
    // pointer.
    EXPECT_EQ(sum, 294);
    // With no bytes, the call returns null but still sets the sum to 0.
    EXPECT_EQ(ByteSumChecksum(abc, 0, &sum), nullptr);
    EXPECT_EQ(sum, 0);
    const BYTE high[] = {0xFF, 0xFF};
    ByteSumChecksum(high, 2, &sum);
    EXPECT_EQ(sum, 510); // bytes count as 255, not -1
}

TEST(RoundToDecimalsByCode, HalfAwayFromZeroByCode)
{
    struct Case {
        float value;
        int code;
        float expected;
    } cases[] = {
        {-2.345f, 2, -2.35f}, {2.5f, 0, 3.0f},     {-2.5f, 0, -3.0f}, {1.23456f, 3, 1.235f},
        {1.23456f, 7, 1.235f}, {0.26f, 1, 0.3f},   {1.234567f, 6, 1.234567f},
        {1.23456f, 4, 1.2346f}, {1.234565f, 5, 1.23457f},
    };
    // Rounding goes half away from zero. For example, -2.345 at code 2 becomes -2.35, and -2.5 at
    // code 0 becomes -3. Code 7 gives 1.235, the same as code 3.
    for (const Case& c : cases) {
        float value = c.value;
        // The rounded value is written back through the pointer and also returned.
        EXPECT_FLOAT_EQ(RoundToDecimalsByCode(&value, c.code), c.expected) << c.value << " code " << c.code;
        EXPECT_FLOAT_EQ(value, c.expected);
    }
}

TEST(SplitPath, DriveFolderNameExtension)
{
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/home/u/run.1.drk", "", "/home/u/", "run.1", ".drk"},
        {"C:/QOR/DATA/a.drk", "C:", "/QOR/DATA/", "a", ".drk"},
        {"name", "", "", "name", ""},
        {"/folder/", "", "/folder/", "", ""},
    };
    // A drive is only split off for a letter-and-colon start. The folder keeps its leading and
    // trailing separators. Only the last dot splits the extension, which keeps its dot, as in
    // "run.1" and ".drk". A path that ends in a separator has an empty name.
    for (const Case& c : cases) {
        CString drive, folder, name, extension;
        SplitPathParts(c.path, drive, folder, name, extension);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
        // GetFolderOfPath is the drive plus the folder, and GetFileTitleOfPath is the name without
        // its extension.
        EXPECT_EQ(GetFolderOfPath(c.path), CString(c.drive) + c.folder);
        EXPECT_EQ(GetFileTitleOfPath(c.path), c.name);
    }
}

TEST(FolderTrees, CreateCopyAndDelete)
{
    TempFolder root;
    const std::string a = root / "A";
    // CreateFolderPath makes every missing level and returns TRUE for a folder that already
    // exists. It returns FALSE when a file stands where a folder is needed.
    ASSERT_TRUE(CreateFolderPath((a + "/x/y").c_str()));
    EXPECT_TRUE(DirectoryExists((a + "/x/y").c_str()));
    EXPECT_TRUE(CreateFolderPath((a + "/x/y").c_str())); // existing is fine
    root.WriteFile("A/top.txt", "top");
    root.WriteFile("A/x/y/deep.txt", "deep");
    root.WriteFile("blocker", "");
    EXPECT_FALSE(CreateFolderPath((root / "blocker/sub").c_str()));

    // Never into the folder itself or below it; a sibling whose name starts alike is fine.
    CopyFolderTree(a.c_str(), (a + "/B").c_str(), FALSE);
    EXPECT_FALSE(root.Exists("A/B"));
    CopyFolderTree(a.c_str(), a.c_str(), FALSE);
    // AB's path starts with A's, yet AB is a sibling, so the copy goes ahead and carries the whole
    // tree.
    CopyFolderTree(a.c_str(), (root / "AB").c_str(), FALSE);
    EXPECT_EQ(root.ReadFile("AB/top.txt"), "top");
    EXPECT_EQ(root.ReadFile("AB/x/y/deep.txt"), "deep");

    // fail-if-exists keeps the top-level files; sub-folders are always refreshed.
    root.WriteFile("A/top.txt", "new top");
    root.WriteFile("A/x/y/deep.txt", "new deep");
    CopyFolderTree(a.c_str(), (root / "AB").c_str(), TRUE);
    // With fail-if-exists TRUE, the top-level file keeps its old text while the deep file is
    // overwritten.
    EXPECT_EQ(root.ReadFile("AB/top.txt"), "top");
    EXPECT_EQ(root.ReadFile("AB/x/y/deep.txt"), "new deep");

    // Deletion stops at a file it cannot delete and keeps it.
    ASSERT_TRUE(SetFileAttributes((root / "AB/top.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    // The read-only file makes DeleteFolderTree report FALSE. Clearing the attribute lets the next
    // attempt succeed, and a third attempt on the missing tree gives FALSE.
    EXPECT_FALSE(DeleteFolderTree((root / "AB").c_str()));
    EXPECT_TRUE(root.Exists("AB/top.txt"));
    EXPECT_TRUE(ClearFileAttributes((root / "AB/top.txt").c_str()));
    EXPECT_TRUE(DeleteFolderTree((root / "AB").c_str()));
    EXPECT_FALSE(root.Exists("AB"));
    EXPECT_FALSE(DeleteFolderTree((root / "AB").c_str()));
}

TEST(FolderTrees, LinksAreNotFollowed)
{
    TempFolder root;
    ASSERT_TRUE(CreateFolderPath((root / "tree/sub").c_str()));
    ASSERT_TRUE(CreateFolderPath((root / "outside").c_str()));
    root.WriteFile("outside/keep.txt", "keep");
    // tree/link points outside the tree and tree/sub/loop points back at tree, so following links
    // would copy outside data and never end.
    ASSERT_EQ(symlink((root / "outside").c_str(), (root / "tree/link").c_str()), 0);
    ASSERT_EQ(symlink((root / "tree").c_str(), (root / "tree/sub/loop").c_str()), 0);

    CopyFolderTree((root / "tree").c_str(), (root / "copy").c_str(), FALSE); // ends despite the loop
    EXPECT_TRUE(DirectoryExists((root / "copy/sub").c_str()));
    // The link is not copied at all, not even as a link.
    EXPECT_FALSE(root.Exists("copy/link"));

    EXPECT_TRUE(DeleteFolderTree((root / "tree").c_str()));
    EXPECT_FALSE(root.Exists("tree"));
    // Deleting tree removes the link but not the folder it points to.
    EXPECT_EQ(root.ReadFile("outside/keep.txt"), "keep");
}

TEST(FileTests, ClearFileAttributesKeepsTimes)
{
    TempFolder folder;
    folder.WriteFile("f", "x");
    const std::string path = folder / "f";
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    // The file is made read-only with a known modification time before its attributes are cleared.
    status.m_attribute = CFile::readOnly;
    status.m_mtime = CTime(1234567890);
    CFile::SetStatus(path.c_str(), status);
    EXPECT_TRUE(ClearFileAttributes(path.c_str()));
    ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
    EXPECT_EQ(status.m_attribute, CFile::normal);
    EXPECT_EQ(status.m_mtime.GetTime(), 1234567890);
    // A folder and a missing file both give FALSE.
    EXPECT_FALSE(ClearFileAttributes(folder.Path().c_str()));
    EXPECT_FALSE(ClearFileAttributes((folder / "none").c_str()));
}

// An edit control as far as the name cleaning uses it.
struct FakeEdit {
    CString text;
    int selStart = 0, selEnd = 0;
    void GetWindowText(CString& out) const { out = text; }
    void SetSel(int start, int end)
    {
        selStart = start;
        selEnd = end;
    }
    // ReplaceSel swaps the selected range for the given text, so the test text shows each removal
    // the cleaning makes.
    void ReplaceSel(const char* with) { text = text.Left(selStart) + with + text.Mid(selEnd); }
};

TEST(FileTests, EditCleaningRemovesEveryOccurrence)
{
    FakeEdit edit{"a/b/c.d:e'f"};
    RemoveForbiddenCharsFromEdit(&edit);
    // The dot is removed here too, although RemoveForbiddenNameChars keeps it in "Run12.drk".
    EXPECT_EQ(edit.text, "abcdef");
}

TEST(ShellSeams, FolderBrowserAndRunFileHandler)
{
    EXPECT_EQ(BrowseForFolder(nullptr, "Pick"), ""); // nothing installed: as if cancelled
    EXPECT_EQ(GetDrkHandlerFolder(), "");
    trov::app::SetFolderBrowser([](CWnd*, LPCTSTR) { return CString("/data/runs/"); });
    trov::app::SetFileHandlerLookup([](LPCTSTR) { return CString(" /opt/viewer/bin/viewer "); });
    // The browser's trailing separator is dropped. The handler lookup's result is trimmed and cut
    // to its folder, so " /opt/viewer/bin/viewer " gives "/opt/viewer/bin".
    EXPECT_EQ(BrowseForFolder(nullptr, "Pick"), "/data/runs");
    EXPECT_EQ(GetDrkHandlerFolder(), "/opt/viewer/bin");
    // Removing both hooks returns later tests to the empty defaults.
    trov::app::SetFolderBrowser(nullptr);
    trov::app::SetFileHandlerLookup(nullptr);
}

TEST(ErrorReports, TextsByExceptionKind)
{
    CFileException file(CFileException::fileNotFound, 2, "/runs/a.drk");
    // The file report is the message, a blank line and the cause text, followed by the function
    // line and the file line.
    EXPECT_EQ(FileExceptionReportText("Cannot open", &file, "LoadDrk"),
              "Cannot open\n\nThe file could not be located.\nQOR Function: LoadDrk\nQOR File: /runs/a.drk");
    CFileException odd(99);
    // The unknown cause 99 gives an empty cause line, and a file exception without a name gives an
    // empty file line.
    EXPECT_EQ(FileExceptionReportText("m", &odd, "f"), "m\n\n\nQOR Function: f\nQOR File: ");

    // A null exception is reported as unidentified, with no cause line.
    EXPECT_EQ(ExceptionReportText("Failed", nullptr, "Save"),
              "Failed\n\nError: Unidentified system exception\nQOR Function: Save");
    CMemoryException memory;
    EXPECT_EQ(ExceptionReportText("Failed", &memory, "Save"),
              "Failed\n\nError: System Memory exception\nCause: Out of memory.\nQOR Function: Save");
    CString text = ExceptionReportText("Failed", &file, "Save");
    // The file exception's cause text is not pinned here. Only where it starts and the file line
    // at the end are checked.
    EXPECT_EQ(text.Find("Error: System File exception\nCause: "), 8) << text.GetString();
    // The last 18 characters are the newline, "File: " and the 11-character path.
    EXPECT_EQ(text.Right(18), "\nFile: /runs/a.drk");
    CInvalidArgException other; // a kind without a text
    // A kind with no error name of its own gives only the cause line.
    EXPECT_EQ(ExceptionReportText("F", &other, "S"), "F\n\nCause: Invalid argument.\nQOR Function: S");

    // The lambda has no captures, so it keeps what it was shown in statics.
    static CString shown;
    static UINT shownType = 0;
    platform::core::SetExceptionReporter([](const char* message, UINT type) {
        shown = message;
        shownType = type;
        return 1;
    });
    ReportFileException("Cannot open", &file, "LoadDrk");
    platform::core::SetExceptionReporter(nullptr);
    // ReportFileException shows the same text that FileExceptionReportText builds.
    EXPECT_EQ(shown, FileExceptionReportText("Cannot open", &file, "LoadDrk"));
    EXPECT_EQ(shownType, 0x30u); // a warning box
}

} // namespace
