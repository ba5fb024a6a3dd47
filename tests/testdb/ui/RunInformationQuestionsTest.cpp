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

// Return answers No: the file stays loaded with its changes, or the program stays open.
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

} // namespace
} // namespace trov::test
