// The common dialogs answered by the test script: what each hands back, and what each refuses.

#include <gtest/gtest.h>

#include "platform/core/FileSystem.h"
#include "platform/display/TestSession.h"
#include "platform/ui/CColorDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CPrintDialog.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/Input.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

using platform::headless::TestSession;

namespace {

// Members are built in declaration order, so the session and the app named Trov exist before the
// constructor body creates the 640 by 480 main window.
struct CommonDialogTest : ::testing::Test {
    CommonDialogTest()
    {
        folder.WriteFile("a.drk", "a");
        folder.WriteFile("b.drk", "b");
        main.CreateEx(0, "AfxWnd", "main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);
        app.m_pMainWnd = &main;
    }
    ~CommonDialogTest() override
    {
        // The app's main-window pointer is cleared before the window is destroyed, so it never
        // points at a destroyed window.
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    TestSession session;
    CWinApp app{"Trov"};
    CWnd main;
    trov::test::TempFolder folder;
};

}  // namespace

TEST_F(CommonDialogTest, FileOpenHandsBackSeveralFilesAndRefusesMissingOnes)
{
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT, "Run files (*.drk)|*.drk||");
    // With multiple selection, all chosen names are written into this caller buffer, which is
    // bounded by nMaxFile.
    char buffer[4096] = {};
    open.m_ofn.lpstrFile = buffer;
    open.m_ofn.nMaxFile = sizeof buffer;
    open.m_ofn.lpstrInitialDir = folder.Path().c_str();
    session.Script().ExpectFileDialog().Choose({folder / "a.drk", "b.drk"});  // names are read in the shown folder
    ASSERT_EQ(open.DoModal(), IDOK);
    // GetNextPathName returns one full path per call and sets at to null after the last one.
    POSITION at = open.GetStartPosition();
    EXPECT_EQ(open.GetNextPathName(at), CString((folder / "a.drk").c_str()));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(open.GetNextPathName(at), CString((folder / "b.drk").c_str()));
    EXPECT_EQ(at, nullptr);
    // The owner window is enabled again once the modal dialog has closed.
    EXPECT_FALSE(main.IsWindowEnabled() == FALSE);

    // c.drk does not exist, so OFN_FILEMUSTEXIST shows a message box and keeps the dialog open.
    // Since nothing more is scripted, it ends cancelled.
    session.Script().ExpectFileDialog().Choose(folder / "c.drk");
    session.Script().ExpectMessageBox("File not found.").Answer(IDOK);
    EXPECT_EQ(open.DoModal(), IDCANCEL) << "refused, so it stays open until cancelled";
    // The last modal shown is the file dialog reopened after the message box.
    EXPECT_EQ(session.Shown().back().kind, platform::ui::ModalKind::FileDialog);
}

TEST_F(CommonDialogTest, FileSaveAddsTheExtensionAsksBeforeReplacingAndKeepsToTheBuffer)
{
    CFileDialog save(FALSE, "drk", nullptr, OFN_OVERWRITEPROMPT, "Run files|*.drk||");
    // The default extension drk is added to a name that has none.
    session.Script().ExpectFileDialog().Choose(folder / "new");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), CString((folder / "new.drk").c_str()));
    EXPECT_EQ(save.GetFileTitle(), "new");
    EXPECT_EQ(save.GetFileExt(), "drk");

    session.Script().ExpectFileDialog().Choose(folder / "a.drk");
    // OFN_OVERWRITEPROMPT asks before replacing an existing file. No cancels the dialog, while Yes
    // accepts the file.
    session.Script().ExpectMessageBox("a.drk already exists").Answer(IDNO);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    session.Script().ExpectFileDialog().Choose(folder / "a.drk");
    session.Script().ExpectMessageBox("a.drk already exists").Answer(IDYES);
    EXPECT_EQ(save.DoModal(), IDOK);

    // An 8-byte buffer cannot hold the path. DoModal cancels, sets FNERR_BUFFERTOOSMALL, and
    // leaves the buffer as it was.
    char tiny[8] = {};
    save.m_ofn.lpstrFile = tiny;
    save.m_ofn.nMaxFile = sizeof tiny;
    session.Script().ExpectFileDialog().Choose(folder / "b.drk");
    session.Script().ExpectMessageBox("b.drk already exists").Answer(IDYES);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(tiny[0], '\0') << "nothing written past the caller's buffer";
}

TEST_F(CommonDialogTest, FolderBrowserGivesExistingFoldersOnly)
{
    // A trailing slash on the chosen folder is dropped from the result.
    session.Script().ExpectFolderDialog().Choose(folder.Path() + "/");
    EXPECT_EQ(platform::ui::BrowseForFolderDialog(&main, "Pick the runs folder"), CString(folder.Path().c_str()));

    session.Script().ExpectFolderDialog().Choose(folder / "none");
    // A folder that does not exist is refused with a message box, and the browser returns an empty
    // string.
    session.Script().ExpectMessageBox("The folder does not exist.").Answer(IDOK);
    EXPECT_EQ(platform::ui::BrowseForFolderDialog(&main, "Pick"), "");

    char name[MAX_PATH] = {};
    // pszDisplayName receives only the last component of the chosen folder.
    BROWSEINFO info{main.m_hWnd, nullptr, name, "Pick", BIF_RETURNONLYFSDIRS, nullptr, 0, 0};
    session.Script().ExpectFolderDialog().Choose(folder.Path());
    LPITEMIDLIST list = SHBrowseForFolder(&info);
    ASSERT_NE(list, nullptr);
    char path[MAX_PATH];
    EXPECT_TRUE(SHGetPathFromIDList(list, path));
    EXPECT_EQ(std::string(path), folder.Path());
    EXPECT_EQ(std::string(name), folder.Path().substr(folder.Path().rfind('/') + 1));
    IMalloc* allocator = nullptr;
    // The returned item list is freed through the shell's allocator.
    ASSERT_EQ(SHGetMalloc(&allocator), S_OK);
    allocator->Free(list);
}

TEST_F(CommonDialogTest, ColorAndPrintDialogsHandBackTheChoice)
{
    COLORREF chosen = 0;
    session.Script().ExpectColorDialog().ChooseColor(RGB(10, 20, 30));
    // The scripted colour is handed back, and a cancelled dialog returns false without a colour.
    EXPECT_TRUE(platform::ui::RunColorDialog(RGB(1, 2, 3), &chosen));
    EXPECT_EQ(chosen, RGB(10, 20, 30));
    session.Script().ExpectColorDialog().Cancel();
    EXPECT_FALSE(platform::ui::RunColorDialog(RGB(1, 2, 3), &chosen));

    CPrintDialog print(FALSE, PD_ALLPAGES);
    // Choosing a name in the print dialog makes it a PDF path with .pdf added.
    session.Script().ExpectPrintDialog().Choose(folder / "report");
    ASSERT_EQ(print.DoModal(), IDOK);
    EXPECT_EQ(print.m_strPdfFile, CString((folder / "report.pdf").c_str()));
    EXPECT_TRUE(print.PrintAll());

    // A setup dialog answered with OK keeps portrait orientation and is shown with the caption
    // Print Setup.
    CPrintDialog setup(TRUE);
    session.Script().ExpectPrintDialog().Answer(IDOK);
    EXPECT_EQ(setup.DoModal(), IDOK);
    EXPECT_EQ(setup.GetOrientation(), DMORIENT_PORTRAIT);
    EXPECT_EQ(session.Shown().back().caption, "Print Setup");
}

// A user's keys, waiting before the dialog opens, reach it as they would while it shows: the
// name typed and Enter choose it, Escape cancels.
TEST_F(CommonDialogTest, EnterAndEscapeActInAFileDialog)
{
    using platform::ui::QueueKey;
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Run files (*.drk)|*.drk||");
    open.m_ofn.lpstrInitialDir = folder.Path().c_str();
    // Each character is queued as a press carrying its text, followed by a release. The whole
    // queue is waiting before DoModal starts.
    for (char c : std::string("b.drk")) {
        QueueKey(0, true, std::string(1, c));
        QueueKey(0, false);
    }
    QueueKey(VK_RETURN, true);
    QueueKey(VK_RETURN, false);
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), CString((folder / "b.drk").c_str()));

    QueueKey(VK_ESCAPE, true);
    QueueKey(VK_ESCAPE, false);
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // After Escape cancels, the main window is enabled again.
    EXPECT_TRUE(main.IsWindowEnabled());
}

// Printing to a PDF proposes the document's title in the home, then in the folder last printed
// to; a name alone goes there too; an empty name is asked for; Browse chooses with the file dialog.
TEST_F(CommonDialogTest, PrintProposesAFileAsksForAMissingNameAndBrowses)
{
    trov::test::TempFolder home;
    trov::test::ScopedEnv homeVariable("HOME", home.Path().c_str());
    // With HOME pointing at a fresh folder and nothing printed before, the proposal is the title
    // plus .pdf in the home.
    EXPECT_EQ(platform::ui::ProposedPdfPath("Run report"), home / "Run report.pdf");

    // These are the ids of the name field and the Browse button inside the layer's print dialog,
    // which the driver reads and clicks.
    constexpr int IDC_LAYER_NAME = 0x7110, IDC_LAYER_BROWSE = 0x711E;
    CPrintDialog print(FALSE, PD_ALLPAGES);
    // A name made only of spaces is refused with a message, and no ".pdf" file is created in the
    // current folder.
    session.Script().ExpectPrintDialog().Choose("  ");
    session.Script().ExpectMessageBox("Please enter the name of the PDF file").Answer(IDOK);
    EXPECT_EQ(print.DoModal(), IDCANCEL) << "refused, so it stays open until cancelled";
    EXPECT_EQ(GetFileAttributes(".pdf"), INVALID_FILE_ATTRIBUTES);

    // A bare name is placed in the home.
    session.Script().ExpectPrintDialog().Choose("day one");
    ASSERT_EQ(print.DoModal(), IDOK);
    EXPECT_EQ(print.m_strPdfFile, CString((home / "day one.pdf").c_str()));

    // Printing into another folder makes that folder the next one proposed.
    session.Script().ExpectPrintDialog().Choose(folder / "elsewhere");
    ASSERT_EQ(print.DoModal(), IDOK);
    EXPECT_EQ(platform::ui::ProposedPdfPath("Run report"), folder / "Run report.pdf");

    print.m_strPdfFile = platform::ui::ProposedPdfPath("Run report").c_str();
    // Browse opens a file dialog from inside the print dialog, so its script step is queued before
    // the click. The chosen name gets .pdf and fills the name field.
    session.Script().ExpectPrintDialog().Do([&](platform::ui::DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_LAYER_NAME), folder / "Run report.pdf");
        session.Script().ExpectFileDialog().Choose(folder / "chosen");
        d.Click(IDC_LAYER_BROWSE);
        EXPECT_EQ(d.Text(IDC_LAYER_NAME), folder / "chosen.pdf");
        d.Ok();
    });
    ASSERT_EQ(print.DoModal(), IDOK);
    EXPECT_EQ(print.m_strPdfFile, CString((folder / "chosen.pdf").c_str()));
}

// With multiple selection, files picked in the list with Ctrl and Shift all reach the caller;
// the next dialog for the same purpose opens in that folder, another one in the home.
TEST_F(CommonDialogTest, FileListTakesSeveralFilesAndTheFolderIsRemembered)
{
    trov::test::TempFolder home;
    trov::test::ScopedEnv homeVariable("HOME", home.Path().c_str());
    folder.WriteFile("c.drk", "c");
    // These are the ids of the list, the name field and the folder display inside the layer's file
    // dialog.
    constexpr int IDC_LAYER_LIST = 0x7111, IDC_LAYER_NAME = 0x7110, IDC_LAYER_FOLDER = 0x7113;
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT, "Run files (*.drk)|*.drk||");
    char buffer[4096] = {};
    open.m_ofn.lpstrFile = buffer;
    open.m_ofn.nMaxFile = sizeof buffer;
    open.m_ofn.lpstrTitle = "Import";
    session.Script().ExpectFileDialog().Do([&](platform::ui::DialogDriver& d) {
        // No dialog for this purpose has run yet, so it opens in the home.
        EXPECT_EQ(d.Text(IDC_LAYER_FOLDER), home.Path()) << "the home, not the current folder";
        d.SetText(IDC_LAYER_NAME, folder.Path());
        // OK with a folder typed opens that folder and keeps the dialog showing.
        d.Ok();  // a folder typed is opened
        HWND list = d.Item(IDC_LAYER_LIST);
        // Finds a row by its exact text and returns its centre in the list's client coordinates.
        auto rowPoint = [&](const char* entry) {
            int index = static_cast<int>(::SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(entry)));
            RECT r{};
            ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
            return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        };
        session.Click(list, rowPoint("a.drk"));
        using Button = platform::headless::TestSession::Button;
        // Ctrl-click adds c.drk to the selection after the plain click on a.drk.
        session.MouseDown(list, rowPoint("c.drk"), Button::Left, platform::ui::Modifiers{.control = true});
        session.MouseUp(list, rowPoint("c.drk"));
        EXPECT_EQ(d.Text(IDC_LAYER_NAME), "\"a.drk\" \"c.drk\"");
        // Shift-click on b.drk selects from c.drk, the last Ctrl-click, to b.drk, which drops
        // a.drk.
        session.MouseDown(list, rowPoint("b.drk"), Button::Left, platform::ui::Modifiers{.shift = true});
        session.MouseUp(list, rowPoint("b.drk"));
        EXPECT_EQ(d.Text(IDC_LAYER_NAME), "\"b.drk\" \"c.drk\"") << "Shift takes the range from the last Ctrl click";
        d.Ok();
    });
    ASSERT_EQ(open.DoModal(), IDOK);
    std::vector<CString> chosen;
    for (POSITION at = open.GetStartPosition(); at;)
        chosen.push_back(open.GetNextPathName(at));
    EXPECT_EQ(chosen, (std::vector<CString>{(folder / "b.drk").c_str(), (folder / "c.drk").c_str()}));
    buffer[0] = '\0';

    std::string shownFolder;
    // Records the folder each dialog shows, then cancels it.
    auto folderShown = [&](platform::ui::DialogDriver& d) {
        shownFolder = d.Text(IDC_LAYER_FOLDER);
        d.Cancel();
    };
    session.Script().ExpectFileDialog().Do(folderShown);
    // The same dialog object, opened again, starts in the folder chosen last.
    open.DoModal();
    EXPECT_EQ(shownFolder, folder.Path());
    // A dialog with a different title and filter opens in the home instead.
    CFileDialog other(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Pictures (*.jpg)|*.jpg||");
    session.Script().ExpectFileDialog().Do(folderShown);
    other.DoModal();
    EXPECT_EQ(shownFolder, home.Path());
}
