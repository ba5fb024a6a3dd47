// Texts as long as the editors and dialogs let a racer type them, full of accented letters, degree
// signs, dashes and euro signs (two and three bytes each in the test database's UTF-8, one each in
// Windows-1252), reach the catalogue whole and with no box: the run-information editors' comments
// at the unload of a file of version 600 and of one below, an OK of another field on a row that
// holds such a comment, the test properties of a loaded and of a closed test, an import, a
// first-run import and the lookup editor. Typed key by key, each edit stops at its limit in
// characters.

#include "tests/testdb/ui/LoadedFileFixture.h"

#include "platform/core/TextEncoding.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "testdb/ui/CDlg_ModifTabDB.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace trov::test {
namespace {

using platform::ui::DialogDriver;

// The piece repeated to exactly that many characters, as UTF-8.
std::string Repeated(const char* piece, size_t characters)
{
    const std::string stored = platform::core::Utf8ToCp1252(piece);
    std::string text;
    while (text.size() < characters)
        text += stored;
    text.resize(characters);
    return platform::core::Cp1252ToUtf8(text);
}

// A run note at its limit: 149 characters take 257 bytes, 249 take 422.
std::string Note(size_t characters)
{
    return Repeated(
        "R\u00E9gl\u00E9: \u20AC\u20AC\u20AC\u20AC\u20AC \u00E0 \u00E9t\u00E9; \u00F6 5\u00B0 \u2013 ",
        characters);
}

// A test comment of 199 characters, 43 of them "é": 282 bytes.
const std::string TEST_COMMENT = Repeated("R\u00E9gl\u00E9e, \u00E9t\u00E9 \u00F6 5\u00B0 \u2013 ", 199);

struct CommentField
{
    int control;
    const char* column;
    size_t limit;
    size_t recordOffset; // of the comment in the run record
};

struct EditorComments
{
    const char* name;
    int (CVelloranDoc::*edit)(CDRKRun*, int);
    int dialog;
    std::vector<CommentField> fields;
};

const EditorComments EDITORS[] = {
    {"general information", &CVelloranDoc::EditGeneralInfo, IDD_GENERAL_INFO,
     {{IDC_GI_COMMENTS, "NOTE_RUN", 249, offsetof(DRK_RUN, runNote)}}},
    {"run performance", &CVelloranDoc::EditRunPerformance, IDD_RUN_PERFORMANCE,
     {{IDC_RP_COMMENTS, "NOTE_TIMESLIP", 149, offsetof(DRK_RUN, noteTimeslip)}}},
    {"tach readings", &CVelloranDoc::EditTachReadings, IDD_TACH_READINGS,
     {{IDC_TR_READINGS_COMMENTS, "NOTE_READINGS", 149, offsetof(DRK_RUN, noteReadings)},
      {IDC_TR_SETTINGS_COMMENTS, "NOTE_SETTINGS", 149, offsetof(DRK_RUN, noteSettings)}}},
    {"weather", &CVelloranDoc::EditWeatherCondition, IDD_WEATHER_CONDITION,
     {{IDC_WC_COMMENTS, "NOTE_WEATHER", 149, offsetof(DRK_RUN, noteWeather)}}},
};

class AccentedTexts : public LoadedFileTest
{
protected:
    std::string RunColumn(const std::string& column) const
    {
        return Sql("SELECT " + column + " FROM TAB_RUN WHERE NUMERO_RUN = 1;");
    }
    // A file of one run whose comment is the test comment, written into DATA.
    CString WriteFileWithComment(const std::string& name)
    {
        RunFileContent content = TestRunFile({{.id = 1}});
        const std::string stored = platform::core::Utf8ToCp1252(TEST_COMMENT);
        std::memcpy(content.description.comment, stored.c_str(), stored.size() + 1);
        return WriteRunFile(name, content);
    }
    // Types the text one character past the edit's limit over its whole text, as the racer would,
    // then moves the focus on: the edit keeps the text at its limit, counted in characters.
    void TypeAtTheLimit(DialogDriver& d, int id, const std::string& atTheLimit, const std::string& oneMore)
    {
        ::SetFocus(d.Item(id));
        ::SendMessage(d.Item(id), EM_SETSEL, 0, -1);
        m_session.Type(atTheLimit + oneMore);
        ::SetFocus(d.Item(IDOK));
        m_session.Pump();
        EXPECT_EQ(d.Text(id), atTheLimit) << "edit " << id;
    }
    // The script's failures, joined; empty when every modal loop was answered as expected.
    std::string Failures()
    {
        std::string text;
        for (const std::string& failure : m_session.Script().TakeFailures())
            text += failure + "\n";
        return text;
    }
};

// The editor, the file's version and the race length (150 m shows the editors' figures in metric
// units and the run performance of that race).
class EditorCommentAtItsLimit : public AccentedTexts,
                                public ::testing::WithParamInterface<std::tuple<size_t, int, int>>
{
};

// The comments reach the row at the save of the unload.
TEST_P(EditorCommentAtItsLimit, ReachesTheRowWholeAtTheUnload)
{
    const EditorComments& editor = EDITORS[std::get<0>(GetParam())];
    UseRaceLength(std::get<2>(GetParam()));
    WriteCataloguedRun("Accents.drk", std::get<1>(GetParam()));
    Load("Pass 1");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    for (const CommentField& field : editor.fields)
        ASSERT_GT(Note(field.limit).size(), 255u) << "more bytes than the limit counts characters";
    m_session.Script().ExpectDialog(editor.dialog, [&](DialogDriver& d) {
        for (const CommentField& field : editor.fields)
            TypeAtTheLimit(d, field.control, Note(field.limit), "\u2013");
        d.Ok();
    });
    EXPECT_EQ((m_doc->*editor.edit)(LoadedRun(1), -1), 1);
    UnloadFile();
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    for (const CommentField& field : editor.fields)
        EXPECT_EQ(RunColumn(field.column), Note(field.limit)) << field.column;
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(m_session.Shown().size(), 1u) << "the editor, and no box";
}

INSTANTIATE_TEST_SUITE_P(EditorsAndVersions, EditorCommentAtItsLimit,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(EDITORS)),
                                            ::testing::Values(DRK_VERSION_600, DRK_VERSION_550),
                                            ::testing::Values(RACE_LENGTH_QUARTER_MILE)));
INSTANTIATE_TEST_SUITE_P(EditorsInMetricUnits, EditorCommentAtItsLimit,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(EDITORS)),
                                            ::testing::Values(DRK_VERSION_550),
                                            ::testing::Values(RACE_LENGTH_150_METRES)));

class RowWithCommentsAtTheirLimits : public AccentedTexts, public ::testing::WithParamInterface<int>
{
};

// A row that holds every comment at its limit (as the file of version 600 does in its run record)
// takes an OK of another field, the weather editor's air temperature, and the unload after it.
TEST_P(RowWithCommentsAtTheirLimits, TakesAnOkOfAnotherField)
{
    RunFileContent content = TestRunFile({{.id = 1}});
    DRK_RUN& record = content.runs[0];
    std::string columns;
    for (const EditorComments& editor : EDITORS) {
        for (const CommentField& field : editor.fields) {
            const std::string stored = platform::core::Utf8ToCp1252(Note(field.limit));
            std::memcpy(reinterpret_cast<char*>(&record) + field.recordOffset, stored.c_str(), stored.size() + 1);
            columns += std::string(columns.empty() ? "" : ", ") + field.column + " = '" + Note(field.limit) + "'";
        }
    }
    WriteCataloguedRun("Accents.drk", GetParam(), content);
    Sql("UPDATE TAB_RUN SET " + columns + ";");
    const std::string notes = RunColumn("NOTE_RUN, NOTE_TIMESLIP, NOTE_WEATHER, NOTE_READINGS, NOTE_SETTINGS");
    Load("Pass 1");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
    m_session.Script().ExpectDialog(IDD_WEATHER_CONDITION, [](DialogDriver& d) {
        d.SetText(IDC_WC_TEMP_AIR, "24");
        d.Ok();
    });
    EXPECT_EQ(m_doc->EditWeatherCondition(LoadedRun(1), -1), 1);
    EXPECT_EQ(RunColumn("TEMP_AIR"), "24.0");
    UnloadFile();
    EXPECT_EQ(m_doc->GetLoadedFileCount(), 0);
    EXPECT_EQ(RunColumn("TEMP_AIR"), "24.0");
    EXPECT_EQ(RunColumn("NOTE_RUN, NOTE_TIMESLIP, NOTE_WEATHER, NOTE_READINGS, NOTE_SETTINGS"), notes);
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(m_session.Shown().size(), 1u) << "the editor, and no box";
}

INSTANTIATE_TEST_SUITE_P(Versions, RowWithCommentsAtTheirLimits, ::testing::Values(DRK_VERSION_600, DRK_VERSION_550));

class PropertiesCommentAtItsLimit : public AccentedTexts, public ::testing::WithParamInterface<bool>
{
};

// The grid's Test file properties, on a loaded test and on one whose file is not loaded: the
// comment typed at its limit reaches the test row and the file.
TEST_P(PropertiesCommentAtItsLimit, ReachesTheTestRowAndTheFileWhole)
{
    const bool loaded = GetParam();
    const CString path = WriteCataloguedRun("Props.drk", DRK_VERSION_600);
    if (loaded)
        Load("Pass 1");
    ASSERT_EQ(m_doc->GetLoadedFileCount(), loaded ? 1 : 0);
    SelectRun("Pass 1");
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [this](DialogDriver& d) {
        TypeAtTheLimit(d, IDC_TEST_COMMENTS, TEST_COMMENT, "\u00F6");
        d.Ok();
    });
    EXPECT_TRUE(m_grid->EditTestProperties());
    EXPECT_EQ(Sql("SELECT COMMENTO FROM TAB_PROVE;"), TEST_COMMENT);
    if (loaded)
        UnloadFile();
    CDRK reread(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_TRUE(reread.OpenRunFile(path, 0, 0, 0, &result, 4, 0, 0));
    EXPECT_EQ(std::string(reread.GetDescription().comment), platform::core::Utf8ToCp1252(TEST_COMMENT));
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(m_session.Shown().size(), 1u) << "the dialog, and no box";
}

INSTANTIATE_TEST_SUITE_P(LoadedAndNot, PropertiesCommentAtItsLimit, ::testing::Bool());

// A file whose comment is as long as its field holds: the run manager's import and the first
// run's import of the files listed for it each add its test with that comment.
TEST_F(AccentedTexts, AnImportAndAFirstRunImportAddTheTestWithItsWholeComment)
{
    m_session.Script().ExpectFileDialog().Choose({std::string(WriteFileWithComment("Imported.drk").GetString())});
    m_session.Script().ExpectDialog(IDD_TEST_PROPERTIES, [](DialogDriver& d) { d.Ok(); });
    m_grid->ImportRunFiles();
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(Sql("SELECT COMMENTO FROM TAB_PROVE WHERE NOME_FILE = 'Imported.drk';"), TEST_COMMENT);

    WriteFileWithComment("Listed.drk");
    m_home.Folder().WriteFile("FileToAdd.kjs", "[GENERAL]\r\nNFILES=1\r\nNAME_0001=Listed.drk\r\n");
    const int firstRun = theApp.m_nFirstRun;
    theApp.m_nFirstRun = 1;
    theApp.ImportFirstRunList();
    theApp.m_nFirstRun = firstRun;
    EXPECT_EQ(Sql("SELECT COMMENTO FROM TAB_PROVE WHERE NOME_FILE = 'Listed.drk';"), TEST_COMMENT);
    EXPECT_FALSE(m_home.Folder().Exists("FileToAdd.kjs")) << "the list is done with";
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(m_session.Shown().size(), 2u) << "the import's file dialog and properties, and no box";
}

// A championship name of the lookup editor's 100 characters, nearly all euro signs (282 bytes), is
// added, then renamed to another such name.
TEST_F(AccentedTexts, TheLookupEditorAddsAndRenamesAChampionshipOfItsLongestName)
{
    const std::string added = "Coupe \u00F6 5\u00B0 \u2013 " + Repeated("\u20AC", 87);
    const std::string renamed = "Troph\u00E9e \u00F6 5\u00B0 \u2013 " + Repeated("\u20AC", 85);
    ASSERT_EQ(platform::core::Utf8ToCp1252(added).size(), 100u);
    ASSERT_EQ(platform::core::Utf8ToCp1252(renamed).size(), 100u);
    m_session.Script().ExpectDialog(IDD_MODIF_TAB_DB, [&](DialogDriver& d) {
        TypeAtTheLimit(d, IDC_TABLE_VALUE_EDIT, added, "\u00B0");
        m_session.Advance(200);
        d.Click(IDC_TABLE_ADD);
        EXPECT_EQ(Sql("SELECT NOME_CAMPIONATO FROM TAB_CAMPIONATI WHERE CODICE_CAMPIONATO > 0;"), added);
        TypeAtTheLimit(d, IDC_TABLE_VALUE_EDIT, renamed, "\u20AC");
        m_session.Advance(200);
        d.Click(IDC_TABLE_MODIFY);
        d.Ok();
    });
    CDlg_ModifTabDB editor(Db(), "TAB_CAMPIONATI", 0, m_main);
    EXPECT_EQ(editor.DoModal(), IDOK);
    EXPECT_EQ(Sql("SELECT NOME_CAMPIONATO FROM TAB_CAMPIONATI WHERE CODICE_CAMPIONATO > 0;"), renamed);
    EXPECT_EQ(Failures(), "");
    EXPECT_EQ(m_session.Shown().size(), 1u) << "the editor, and no box";
}

} // namespace
} // namespace trov::test
