// The lookup-table editor and the test properties dialog, run modally and answered by script with
// timer steps; the tables read back through the sqlite3 client.

#include "tests/testdb/ui/RunGridFixture.h"

#include "platform/core/TextEncoding.h"
#include "platform/ui/controls/ControlDefs.h"
#include "runfile/CDRK.h"
#include "runfile/StoredText.h"
#include "runinfo/CUtilityRun.h"
#include "testdb/ui/CDlg_ModifTabDB.h"
#include "testdb/ui/CDlg_Properties.h"
#include "testdb/ui/NameTables.h"
#include "tests/support/PngOnRequest.h"

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using namespace trov::test;
using platform::ui::DialogDriver;

// Copies the item text into a zeroed 256-byte buffer, so an index that LB_GETTEXT rejects reads
// back as an empty string.
std::string ListText(const DialogDriver& d, int id, int index)
{
    char text[256] = {};
    ::SendMessage(d.Item(id), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}
int ListCount(const DialogDriver& d, int id)
{
    return static_cast<int>(::SendMessage(d.Item(id), LB_GETCOUNT, 0, 0));
}
int ListSelection(const DialogDriver& d, int id)
{
    // LB_GETCURSEL gives -1 when the list has no selection.
    return static_cast<int>(::SendMessage(d.Item(id), LB_GETCURSEL, 0, 0));
}
bool Enabled(const DialogDriver& d, int id)
{
    return ::IsWindowEnabled(d.Item(id));
}

// Seeds the drivers table with Zed before Anna, so insertion order differs from the editor's
// sorted order, and adds two tests that both use Anna. Deleting Anna must therefore ask first.
class LookupEditor : public RunGridTest
{
protected:
    LookupEditor()
    {
        InsertName(Db(), NAME_TABLE_DRIVERS, "Zed");
        InsertName(Db(), NAME_TABLE_DRIVERS, "Anna");
        // The code is looked up by name because the database assigns it on insert.
        m_anna = FindNameCode(Db(), NAME_TABLE_DRIVERS, "Anna");
        for (const char* name : {"First", "Second"}) {
            PROVA_DB test;
            test.NOME_PROVA = name;
            test.NOME_FILE = CString(name) + ".drk";
            test.PATH_FILE = "/data/";
            test.CODICE_PILOTA = m_anna;
            Db()->GetRSDbProve()->Insert(&test);
        }
    }
    // Runs the editor on the drivers with the script's action; its result.
    INT_PTR Run(int initial, std::function<void(DialogDriver&)> action, CString table = "TAB_PILOTI")
    {
        // The script has to be registered before DoModal, which blocks until the dialog closes.
        m_session.Script().ExpectDialog(IDD_MODIF_TAB_DB, std::move(action));
        CDlg_ModifTabDB editor(Db(), table, initial, m_main);
        const INT_PTR result = editor.DoModal();
        // The selection is read after DoModal returns, so it is the value the editor kept when it
        // closed.
        m_selection = editor.GetSelection();
        EXPECT_TRUE(m_session.Script().TakeFailures().empty());
        return result;
    }
    int m_anna = -1;
    // Starts at -2 so that a run which never sets it can be told apart from the editor's own -1.
    int m_selection = -2;
};

TEST_F(LookupEditor, OpensOnTheFirstEntryWithItsTestsAndCancelKeepsChanges)
{
    // Index 5 lies past the three entries (Anna, None, Zed), yet the editor opens on index 0,
    // Anna.
    const INT_PTR result = Run(5, [this](DialogDriver& d) {
        EXPECT_EQ(d.Text(0), "");
        char caption[64] = {};
        ::GetWindowText(d.Window(), caption, sizeof caption);
        // For TAB_PILOTI the window caption is "Driver".
        EXPECT_STREQ(caption, "Driver");
        EXPECT_EQ(ListSelection(d, IDC_TABLE_VALUES), 0);
        EXPECT_EQ(d.Text(IDC_TABLE_VALUE_EDIT), "Anna");
        ASSERT_EQ(ListCount(d, IDC_TABLE_RELATED_TESTS), 2);
        EXPECT_EQ(ListText(d, IDC_TABLE_RELATED_TESTS, 0), "First (First.drk)");
        // The related-tests list only shows the tests that use the entry and cannot be used
        // directly.
        EXPECT_FALSE(Enabled(d, IDC_TABLE_RELATED_TESTS));
        // Case alone does not make a new name; a quote is refused and stripped.
        d.SetText(IDC_TABLE_VALUE_EDIT, "zed");
        // Advancing the clock lets the dialog's timer update the buttons from the edit box.
        m_session.Advance(200);
        // "zed" matches Zed once case is ignored, so Add stays disabled.
        EXPECT_FALSE(Enabled(d, IDC_TABLE_ADD));
        d.SetText(IDC_TABLE_VALUE_EDIT, "O'Neil");
        m_session.Advance(200);
        EXPECT_TRUE(Enabled(d, IDC_TABLE_ADD));
        // The message box is expected before the click because the click raises it.
        m_session.Script().ExpectMessageBox("Inserted name can NOT use ' ' ' character.");
        d.Click(IDC_TABLE_ADD);
        EXPECT_EQ(ListText(d, IDC_TABLE_VALUES, ListSelection(d, IDC_TABLE_VALUES)), "ONeil");
        d.Cancel();
    });
    EXPECT_EQ(result, IDCANCEL);
    // Cancel leaves the selection at -1.
    EXPECT_EQ(m_selection, -1);
    // The added name is written at once, so Cancel does not undo it. The four rows include the
    // default None.
    EXPECT_EQ(Sql("SELECT NOME_PILOTA FROM TAB_PILOTI ORDER BY NOME_PILOTA"), "Anna\nNone\nONeil\nZed");
}

TEST_F(LookupEditor, DefaultEntryIsNeverChanged)
{
    // In the sorted list (Anna, None, Zed), index 1 is the default None.
    Run(1, [this](DialogDriver& d) {
        ASSERT_EQ(ListText(d, IDC_TABLE_VALUES, 1), "None");
        // Before the next tick the buttons still allow it: the refusal comes from the click.
        m_session.Script().ExpectMessageBox("It's impossible to modify the default value.").Times(2);
        d.Click(IDC_TABLE_DELETE);
        d.SetText(IDC_TABLE_VALUE_EDIT, "Nobody");
        d.Click(IDC_TABLE_MODIFY);
        m_session.Advance(200);
        // After the tick, both buttons are disabled while the default entry is selected.
        EXPECT_FALSE(Enabled(d, IDC_TABLE_DELETE));
        EXPECT_FALSE(Enabled(d, IDC_TABLE_MODIFY));
        d.Cancel();
    });
    // Code 0 is the default entry, and it still reads None.
    EXPECT_EQ(Sql("SELECT NOME_PILOTA FROM TAB_PILOTI WHERE CODICE_PILOTA = 0"), "None");
}

TEST_F(LookupEditor, DeletingAUsedEntryAsksAndMovesItsTestsToTheDefault)
{
    Run(0, [this](DialogDriver& d) {
        // Answering no keeps Anna, so the list still holds three entries.
        m_session.Script().ExpectMessageBox("The field in related tests will be set to 'None', continue?").Answer(IDNO);
        d.Click(IDC_TABLE_DELETE);
        EXPECT_EQ(ListCount(d, IDC_TABLE_VALUES), 3);
        m_session.Script().ExpectMessageBox("The field in related tests will be set to 'None', continue?").Answer(IDYES);
        d.Click(IDC_TABLE_DELETE);
        EXPECT_EQ(ListCount(d, IDC_TABLE_VALUES), 2);
        // After the delete, the selection moves to the first remaining entry, None.
        EXPECT_EQ(ListSelection(d, IDC_TABLE_VALUES), 0);
        EXPECT_EQ(d.Text(IDC_TABLE_VALUE_EDIT), "None");
        EXPECT_EQ(ListCount(d, IDC_TABLE_RELATED_TESTS), 2) << "the tests now on None";
        // Zed is used by no test: no question.
        d.Select(IDC_TABLE_VALUES, 1);
        d.Click(IDC_TABLE_DELETE);
        d.Ok();
    });
    // Only the default entry survives OK.
    EXPECT_EQ(Sql("SELECT NOME_PILOTA FROM TAB_PILOTI"), "None");
    // Both tests that used Anna now carry code 0.
    EXPECT_EQ(Sql("SELECT CODICE_PILOTA FROM TAB_PROVE"), "0\n0");
}

// For every table the editor serves: after an Add and a Delete the list shows the selected
// entry's tests, and deleting an entry in use still asks.
TEST_F(LookupEditor, AnEntryInUseIsNeverDeletedWithoutTheQuestion)
{
    struct Case {
        const char* table;
        int kind;
        // A pointer to the PROVA_DB member that stores this table's code, so one loop can set and
        // check a different field for each table.
        int PROVA_DB::*code;
    } cases[] = {
        {"TAB_PISTE", NAME_TABLE_TRACKS, &PROVA_DB::CODICE_PISTA},
        {"TAB_VEICOLI", NAME_TABLE_VEHICLES, &PROVA_DB::CODICE_VEICOLO},
        {"TAB_PILOTI", NAME_TABLE_DRIVERS, &PROVA_DB::CODICE_PILOTA},
        {"TAB_CAMPIONATI", NAME_TABLE_CHAMPIONSHIPS, &PROVA_DB::CODICE_CAMPIONATO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        InsertName(Db(), c.kind, "Alpha");  // first in the editor's sorted list
        // Each table is a separate name table, so Alpha is found by name in the table of this case
        // only.
        const int alpha = FindNameCode(Db(), c.kind, "Alpha");
        PROVA_DB test;
        test.NOME_PROVA = "Uses Alpha";
        test.NOME_FILE = CString(c.table) + ".drk";
        test.PATH_FILE = "/data/";
        // Sets the field chosen by the member pointer, which ties the new test to Alpha.
        test.*c.code = alpha;
        Db()->GetRSDbProve()->Insert(&test);
        // The table name is passed as the third argument, so the same script runs against each of
        // the four tables in turn.
        Run(0, [this](DialogDriver& d) {
            ASSERT_EQ(d.Text(IDC_TABLE_VALUE_EDIT), "Alpha");
            d.SetText(IDC_TABLE_VALUE_EDIT, "Extra");
            // Add selects the new entry, so the related-tests list follows it.
            d.Click(IDC_TABLE_ADD);
            EXPECT_EQ(ListCount(d, IDC_TABLE_RELATED_TESTS), 0) << "Extra is used by no test";
            d.Click(IDC_TABLE_DELETE);  // no question for Extra
            // Deleting Extra moves the selection back to Alpha, the first entry.
            ASSERT_EQ(d.Text(IDC_TABLE_VALUE_EDIT), "Alpha");
            EXPECT_EQ(ListCount(d, IDC_TABLE_RELATED_TESTS), 1);
            // rfind with position 0 checks only for the prefix, because the text ends with this
            // case's file name.
            EXPECT_EQ(ListText(d, IDC_TABLE_RELATED_TESTS, 0).rfind("Uses Alpha (", 0), 0u);
            trov::test::SavePngWhenAsked(m_session, d.Window(), "lookup_editor_after_delete");
            // Answering no must leave Alpha and its test untouched.
            m_session.Script().ExpectMessageBox("The field in related tests will be set to 'None', continue?").Answer(IDNO);
            d.Click(IDC_TABLE_DELETE);
            d.Cancel();
        }, c.table);
        // FindNameCode gives -1 for a name that is not in the table.
        EXPECT_EQ(FindNameCode(Db(), c.kind, "Extra"), -1);
        EXPECT_EQ(FindNameCode(Db(), c.kind, "Alpha"), alpha);
        PROVA_DB stored;
        // The stored test is found by its file name and path.
        stored.NOME_FILE = test.NOME_FILE;
        stored.PATH_FILE = test.PATH_FILE;
        ASSERT_EQ(Db()->GetRSDbProve()->Find(&stored, -5, nullptr), 1);
        EXPECT_EQ(stored.*c.code, alpha) << "the test keeps its entry";
    }
}

TEST_F(LookupEditor, EnterAddsATypedNameAndOtherwiseCloses)
{
    const INT_PTR result = Run(0, [this](DialogDriver& d) {
        // Typed, and Enter pressed in the edit box.
        ::SetFocus(d.Item(IDC_TABLE_VALUE_EDIT));
        ::SendMessage(d.Item(IDC_TABLE_VALUE_EDIT), EM_SETSEL, 0, -1);
        m_session.Type("Bruno");
        m_session.Advance(200);
        // 0x0D is the Enter key. With a new name typed, Enter adds it and leaves the dialog open.
        m_session.Key(0x0D);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(ListText(d, IDC_TABLE_VALUES, ListSelection(d, IDC_TABLE_VALUES)), "Bruno");
        d.Ok();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_selection, 1);  // Anna, Bruno, None, Zed
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PILOTI WHERE NOME_PILOTA = 'Bruno'"), "1");
}

TEST_F(LookupEditor, UnknownTableClosesAtOnceAndTestTypesChangeNothing)
{
    // The table name is lowercase and does not match any table the editor knows, so the dialog
    // closes as soon as it opens.
    CDlg_ModifTabDB unknown(Db(), "tab_piloti", 0, m_main);
    EXPECT_EQ(unknown.DoModal(), IDCANCEL);
    EXPECT_EQ(unknown.GetSelection(), -1);
    m_session.Script().TakeFailures();  // it closed while opening: no script could answer it
    // Editing the test types table shows no entries, and Delete there changes nothing.
    Run(0, [](DialogDriver& d) {
        EXPECT_EQ(ListCount(d, IDC_TABLE_VALUES), 0);
        EXPECT_EQ(d.Text(IDC_TABLE_VALUE_EDIT), "");
        d.Click(IDC_TABLE_DELETE);
        d.Ok();
    }, "QOR_TIPOPROVE");
    // The drivers table still holds its three rows: None, Zed and Anna.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAB_PILOTI"), "3");
}

TEST_F(LookupEditor, EditorLooksRight)
{
    Run(0, [this](DialogDriver& d) {
        trov::test::SavePngWhenAsked(m_session, d.Window(), "lookup_editor");
        d.Cancel();
    });
}

// Each test writes its own run file, props.drk, with one run named "Named".
class Properties : public RunGridTest
{
protected:
    // A file opened for its texts only, with the driver given.
    std::unique_ptr<CDRK> OpenFileWithDriver(const std::string& driver)
    {
        RunFileContent content = TestRunFile({{.id = 1}}, "Named");
        // The copy is bounded to one byte less than the driver field, so that field's last byte is
        // never overwritten.
        std::strncpy(content.description.driver, driver.c_str(), sizeof content.description.driver - 1);
        m_path = WriteRunFile("props.drk", content);
        auto file = std::make_unique<CDRK>(nullptr, nullptr, 8);
        int result = 0;
        EXPECT_TRUE(file->OpenRunFile(m_path, 0, 0, 0, &result, 4, 0, 0));
        return file;
    }
    // The path is kept so a test can register, load or reopen the same file later.
    CString m_path;
};

TEST_F(Properties, OpeningPutsTheFileNamesIntoTheTablesAndFiltersTheName)
{
    auto file = OpenFileWithDriver("O'Brien");
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [this](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_TEST_NAME), "Named");
        // On opening, the quote is stripped from the driver name.
        EXPECT_EQ(d.Text(IDC_DRIVER_COMBO), "OBrien");
        // The vehicle comes from the run file that TestRunFile builds.
        EXPECT_EQ(d.Text(IDC_VEHICLE_COMBO), "Dragster");
        ::SetFocus(d.Item(IDC_TEST_NAME));
        ::SendMessage(d.Item(IDC_TEST_NAME), EM_SETSEL, 0, -1);
        // The slash, dot and colon are dropped as they are typed.
        m_session.Type("a/b.c:d");
        EXPECT_EQ(d.Text(IDC_TEST_NAME), "abcd");
        d.SetText(IDC_TEST_NAME, "");
        m_session.Advance(100);
        // An empty test name disables OK after the next tick.
        EXPECT_FALSE(Enabled(d, IDOK));
        d.SetText(IDC_TEST_NAME, "Final");
        m_session.Advance(100);
        EXPECT_TRUE(Enabled(d, IDOK));
        trov::test::SavePngWhenAsked(m_session, d.Window(), "test_properties");
        d.Ok();
    });
    CDlg_Properties dialog(Db(), TRUE, nullptr, m_main);
    // Here the file is passed to DoModalForFile, and the constructor received nullptr.
    EXPECT_EQ(dialog.DoModalForFile(file.get()), IDOK);
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());
    EXPECT_EQ(dialog.m_strTestName, "Final");
    EXPECT_EQ(dialog.m_strDriver, "OBrien");
    // Opening the dialog entered both file names into their lookup tables, and the dialog keeps
    // their codes.
    EXPECT_EQ(dialog.m_nDriver, FindNameCode(Db(), NAME_TABLE_DRIVERS, "OBrien"));
    EXPECT_EQ(dialog.m_nVehicle, FindNameCode(Db(), NAME_TABLE_VEHICLES, "Dragster"));
    // Ordered by code, the default entry, code 0, comes before the newly added OBrien.
    EXPECT_EQ(Sql("SELECT NOME_PILOTA FROM TAB_PILOTI ORDER BY CODICE_PILOTA"), "None\nOBrien");
}

TEST_F(Properties, CancelAfterAnEditAsksAndLookupsMayBeOff)
{
    auto file = OpenFileWithDriver("");
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [this](DialogDriver& d) {
        // The FALSE constructor argument turns the lookups off, so the driver combo and its table
        // button are disabled.
        EXPECT_FALSE(Enabled(d, IDC_DRIVER_COMBO));
        EXPECT_FALSE(Enabled(d, IDC_DRIVER_EDIT_TABLE));
        d.SetText(IDC_TEST_COMMENTS, "changed");
        m_session.Script().ExpectMessageBox("All changes will be lost. Do you confirm the operation?").Answer(IDNO);
        d.Cancel();
        // Answering no to the question keeps the dialog open.
        EXPECT_TRUE(d.IsOpen());
        m_session.Script().ExpectMessageBox("All changes will be lost. Do you confirm the operation?").Answer(IDYES);
        d.Cancel();
    });
    // Here the file comes from the constructor, and DoModalForFile receives nullptr.
    CDlg_Properties dialog(Db(), FALSE, file.get(), m_main);
    EXPECT_EQ(dialog.DoModalForFile(nullptr), IDCANCEL);
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());

    CDlg_Properties closed(Db(), TRUE, nullptr, m_main);
    m_session.Script().ExpectMessageBox("It's impossible to modify test properties: the file is closed.");
    // With no file from either source, the dialog shows the message and returns -1.
    EXPECT_EQ(closed.DoModalForFile(nullptr), -1);
}

TEST_F(Properties, AddModifyOpensOnTheChosenEntryAndReselectsTheEditorsChoice)
{
    // The table holds Zed before Anna: the combo lists them so, the editor sorted.
    InsertName(Db(), NAME_TABLE_DRIVERS, "Zed");
    InsertName(Db(), NAME_TABLE_DRIVERS, "Anna");
    // The file names Zed, which already exists in the table, so no new entry is added.
    auto file = OpenFileWithDriver("Zed");
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [this](DialogDriver& d) {
        // The editor's script is registered before the click that opens the editor from inside the
        // properties dialog.
        m_session.Script().ExpectDialog(IDD_MODIF_TAB_DB, [](DialogDriver& editor) {
            EXPECT_EQ(ListText(editor, IDC_TABLE_VALUES, ListSelection(editor, IDC_TABLE_VALUES)), "Zed");
            EXPECT_EQ(editor.Text(IDC_TABLE_VALUE_EDIT), "Zed");
            editor.Ok();
        });
        d.Click(IDC_DRIVER_EDIT_TABLE);
        EXPECT_EQ(d.Text(IDC_DRIVER_COMBO), "Zed") << "OK without a change keeps the entry";
        m_session.Script().ExpectDialog(IDD_MODIF_TAB_DB, [](DialogDriver& editor) {
            editor.Select(IDC_TABLE_VALUES, 0);  // Anna, first in the editor's sorted list
            editor.Ok();
        });
        d.Click(IDC_DRIVER_EDIT_TABLE);
        // The combo follows the entry chosen in the editor, found by name even though the combo
        // lists Zed first.
        EXPECT_EQ(d.Text(IDC_DRIVER_COMBO), "Anna");
        d.Ok();
    });
    CDlg_Properties dialog(Db(), TRUE, file.get(), m_main);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());
    EXPECT_EQ(dialog.m_strDriver, "Anna");
}

TEST_F(Properties, GridEditOfALoadedTestWritesTheFileAndTheTestRow)
{
    auto file = OpenFileWithDriver("Zed");
    // The file is closed before the document loads it itself.
    file.reset();
    const int test = AddTest("Old name", m_path);
    AddRun(test, 1, "Run");
    // Loading the file into the document makes this a loaded test, which the dialog edits
    // differently from a closed one.
    m_doc->LoadDrkFile(m_path, -1, FALSE, TRUE);
    m_grid->FillRunList();
    SelectRows({0});
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [](DialogDriver& d) {
        // For a loaded test, the driver combo is disabled.
        EXPECT_FALSE(Enabled(d, IDC_DRIVER_COMBO));
        d.SetText(IDC_TEST_NAME, "New name");
        d.Ok();
    });
    EXPECT_TRUE(m_grid->EditTestProperties());
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());
    // The new name reaches both the loaded file's description and the TAB_PROVE row.
    EXPECT_EQ(StoredTextToString(m_doc->GetLoadedFile(0)->GetDescription().testName), "New name");
    EXPECT_EQ(Sql("SELECT NOME_PROVA FROM TAB_PROVE"), "New name");
    // The grid shows the test row's name, which now follows the file.
    EXPECT_EQ(m_grid->GetItemText(0, 0), "Pass 1 (New name)");
}

// A name of 39 accented characters and a comment of 199 with degree signs, each as long as its
// field of the run file holds: after OK the file and the test row hold the texts as read, whole.
TEST_F(Properties, OkKeepsFullLengthAccentedTextsWhole)
{
    // Windows-1252 bytes, as the run file keeps them, repeated to the length given.
    auto repeated = [](const char* utf8, size_t length) {
        // Windows-1252 is a single-byte encoding, so cutting the repeated text to a byte length
        // never splits a character.
        const std::string piece = platform::core::Utf8ToCp1252(utf8);
        std::string bytes;
        while (bytes.size() < length)
            bytes += piece;
        bytes.resize(length);
        return bytes;
    };
    const std::string name = repeated("\u00C9t\u00E9 \u00E0 M\u00E2con \u2013 ", 39);
    const std::string comment = repeated("Piste 31\u00B0C, air 24\u00B0C, vent d\u2019ouest; ", 199);
    RunFileContent content = TestRunFile({{.id = 1}}, "Named");
    // The extra byte copies the terminator along with the text.
    std::memcpy(content.description.testName, name.c_str(), name.size() + 1);
    std::memcpy(content.description.comment, comment.c_str(), comment.size() + 1);
    std::strcpy(content.description.driver, "Zed");
    m_path = WriteRunFile("props.drk", content);
    AddRun(AddTest("Old name", m_path), 1, "Run");
    m_grid->FillRunList();
    SelectRows({0});
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [this](DialogDriver& d) {
        // Focus moves through each text box in turn and returns to the name box.
        for (int id : {IDC_TEST_NAME, IDC_TEST_COMMENTS, IDC_TEST_EXTRA_TEXT, IDC_TEST_NAME})
            ::SetFocus(d.Item(id));
        m_session.Advance(300);  // the timer reads the controls
        d.Ok();
    });
    EXPECT_TRUE(m_grid->EditTestProperties());
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());
    // The database holds the same texts converted to UTF-8.
    EXPECT_EQ(Sql("SELECT NOME_PROVA FROM TAB_PROVE"), platform::core::Cp1252ToUtf8(name));
    EXPECT_EQ(Sql("SELECT COMMENTO FROM TAB_PROVE"), platform::core::Cp1252ToUtf8(comment));
    CDRK reopened(nullptr, nullptr, 8);
    int result = 0;
    ASSERT_TRUE(reopened.OpenRunFile(m_path, 0, 0, 0, &result, 4, 0, 0));
    // The reopened file holds the Windows-1252 bytes unchanged, at full length.
    EXPECT_EQ(std::string(reopened.GetDescription().testName), name);
    EXPECT_EQ(std::string(reopened.GetDescription().comment), comment);
}

TEST_F(Properties, GridEditOfAClosedTestUpdatesItsRowOrOffersToRemoveIt)
{
    auto file = OpenFileWithDriver("Zed");
    file.reset();
    const int test = AddTest("Old name", m_path);
    AddRun(test, 1, "Run");
    m_grid->FillRunList();
    SelectRows({0});
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [](DialogDriver& d) {
        // A test whose file is not loaded gets an enabled driver combo.
        EXPECT_TRUE(Enabled(d, IDC_DRIVER_COMBO));
        d.SetText(IDC_TEST_NAME, "Closed");
        d.Ok();
    });
    EXPECT_TRUE(m_grid->EditTestProperties());
    // The columns are joined by |. The trailing 1 shows that Zed was given a nonzero driver code.
    EXPECT_EQ(Sql("SELECT NOME_PROVA, CODICE_TIPOPROVA, CODICE_PILOTA > 0 FROM TAB_PROVE"), "Closed|0|1");
    CDRK reopened(nullptr, nullptr, 8);
    int result = 0;
    ASSERT_TRUE(reopened.OpenRunFile(m_path, 0, 0, 0, &result, 4, 0, 0));
    EXPECT_EQ(StoredTextToString(reopened.GetDescription().testName), "Closed");

    // Its file gone, the test may be removed from the database; the disk is not touched.
    std::filesystem::rename(m_path.GetString(), (m_home / "DATA/kept.drk").c_str());
    m_grid->FillRunList();
    SelectRows({0});
    m_session.Script().ExpectMessageBox("delete this test from database ?").Answer(IDYES);
    // The call returns false when the test is removed instead of edited.
    EXPECT_FALSE(m_grid->EditTestProperties());
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());
    // Both counts are joined into one string, so "0 0" means the test row and its run row are
    // gone.
    EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM TAB_PROVE) || ' ' || (SELECT COUNT(*) FROM TAB_RUN)"), "0 0");
    EXPECT_TRUE(std::filesystem::exists(m_home / "DATA/kept.drk"));
}

} // namespace
