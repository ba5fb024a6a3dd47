// What the racer is asked and told when the test database or the disk does not take a run's
// information: a question that would drop it keeps it on Return, and the box of an editor's OK
// whose row the database refused says what became of the values.

#include "tests/testdb/ui/LoadedFileFixture.h"

#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "tests/support/PngOnRequest.h"
#include "tests/testdb/ui/CatalogueLock.h"

#include <sys/stat.h>

#include <optional>
#include <string>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

class RunInformationQuestions : public LoadedFileTest
{
protected:
    // Loads the catalogued file of that version and changes its run comment through the general
    // information editor: the file is modified.
    void LoadAndComment(int version)
    {
        m_path = WriteCataloguedRun("Asked.drk", version);
        Load("Pass 1");
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        m_session.Script().ExpectDialog(IDD_GENERAL_INFO, [](DialogDriver& d) {
            d.SetText(IDC_GI_COMMENTS, "Slipped at 60 ft");
            d.Ok();
        });
        m_doc->EditGeneralInfo(LoadedRun(1), -1);
        ASSERT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
    }

    CString m_path;
};

struct QuestionCase
{
    const char* name;
    const char* question;
    bool atExit;         // File > Exit; else the run manager's Unload
    bool rowsRefused;    // the test database refuses the rows of a file of version 550; else the file cannot be written
    const char* picture; // saved when asked
};

class QuestionOnReturn : public RunInformationQuestions, public ::testing::WithParamInterface<QuestionCase>
{
};

// Return answers No: the file stays loaded with its changes, or the program stays open. The question
// stands apart from the reasons above it.
TEST_P(QuestionOnReturn, KeepsWhatTheRacerTyped)
{
    const QuestionCase& c = GetParam();
    LoadAndComment(DRK_VERSION_550);
    if (c.rowsRefused)
        RefuseRunRows(true);
    else
        ASSERT_EQ(chmod(m_path.GetString(), 0444), 0);
    m_session.Script().ExpectMessageBox(c.question).Do([&](DialogDriver& box) {
        SavePngWhenAsked(m_session, box.Window(), c.picture);
        m_session.Key(VK_RETURN);
    });
    if (c.atExit)
        ASSERT_FALSE(Exit()) << "the program stays open";
    else
        UnloadFile();
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    EXPECT_TRUE(m_doc->GetLoadedFile(0)->IsModified());
    EXPECT_STREQ(LoadedRun(1)->GetRecord()->runNote, "Slipped at 60 ft");
    ASSERT_FALSE(m_session.Shown().empty());
    EXPECT_EQ(m_session.Shown().back().result, IDNO);
    // The question is a paragraph of its own below the reasons, not their last line.
    EXPECT_NE(m_session.Shown().back().text.find(std::string("\n\n") + c.question), std::string::npos)
        << m_session.Shown().back().text;
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());

    // Once the database and the disk take them again, the next unload records the changes.
    if (c.rowsRefused)
        RefuseRunRows(false);
    else
        chmod(m_path.GetString(), 0644);
    UnloadFile();
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(Sql("SELECT NOTE_RUN FROM TAB_RUN WHERE NUMERO_RUN = 1;"), "Slipped at 60 ft");
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionOnReturn,
    ::testing::Values(
        QuestionCase{"DropAtUnload", "Close the file and lose the run information", false, true, "trov_drop_at_unload"},
        QuestionCase{"DropAtExit", "Exit and lose the run information", true, true, "trov_drop_at_exit"},
        QuestionCase{"DiscardAtUnload", "Discard the changes and close the file?", false, false, "trov_discard_at_unload"},
        QuestionCase{"DiscardAtExit", "Discard the changes and exit?", true, false, "trov_discard_at_exit"}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

struct RefusedCase
{
    const char* name;
    int version;
    bool held; // by another program; else the row is refused
    const char* text;
};

class RefusedEditorRow : public RunInformationQuestions, public ::testing::WithParamInterface<RefusedCase>
{
};

// An OK of the weather editor whose row the test database refuses: the box gives the database's
// reason and what becomes of the values; as it says, the unload records them once the database
// takes the row again.
TEST_P(RefusedEditorRow, TheBoxSaysTheDatabaseRefusedTheChangeAndWhereTheValuesAre)
{
    const RefusedCase& c = GetParam();
    m_path = WriteCataloguedRun("Asked.drk", c.version);
    Load("Pass 1");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    std::optional<CatalogueLock> lock;
    if (c.held)
        lock.emplace(Database());
    else
        RefuseRunRows(true);
    m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [](DialogDriver& d) {
        d.SetText(IDC_WC_TEMP_AIR, "24");
        d.Ok();
    });
    m_session.Script().ExpectMessageBox(c.text).Do([&](DialogDriver& box) {
        SavePngWhenAsked(m_session, box.Window(), c.name);
        m_session.Key(VK_RETURN);
    });
    EXPECT_EQ(m_doc->EditWeatherCondition(LoadedRun(1), -1), 1);
    EXPECT_EQ(m_session.Shown().back().text, c.text);
    EXPECT_EQ(+LoadedRun(1)->GetRecord()->tempAir, 24.0f);

    lock.reset();
    if (!c.held)
        RefuseRunRows(false);
    UnloadFile();
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(Sql("SELECT TEMP_AIR FROM TAB_RUN WHERE NUMERO_RUN = 1;"), "24.0");
    EXPECT_TRUE(m_session.Script().TakeFailures().empty());
}

INSTANTIATE_TEST_SUITE_P(
    VersionsAndReasons, RefusedEditorRow,
    ::testing::Values(
        RefusedCase{"trov_refused_row_600_held", DRK_VERSION_600, true,
                    "The test database refused to record the change to run 1 of 'Asked.drk':\n"
                    "Another program is using this database. Close it, then try again.\n\n"
                    "What you entered is kept with the loaded file; the test database will be brought up to date "
                    "when the file is saved."},
        RefusedCase{"trov_refused_row_550", DRK_VERSION_550, false,
                    "The test database refused to record the change to run 1 of 'Asked.drk':\nrows refused\n\n"
                    "A file of version 550 holds no run information of its own: what you entered is kept while the "
                    "file stays loaded, and written to the test database when the file is unloaded or the program "
                    "ends."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::to_string(info.param.version); });

} // namespace
} // namespace trov::test
