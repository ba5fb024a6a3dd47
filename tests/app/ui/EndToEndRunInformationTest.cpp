// The run information a racer types, met as the racer meets it: the real trov on its own X server,
// a catalogued file of version 550 (whose catalogue row is the only copy of its run information)
// or 600, driven only through its windows. A comment full of accented letters and euro signs at
// its limit reaches the row whole; a question that would drop what was typed keeps it on Return;
// a row holding what no run record can hold outlives a load and an exit.

#include "platform/core/TextEncoding.h"
#include "platform/db/CDatabase.h"
#include "runfile/CDRK.h"
#include "tests/app/ui/DocumentFixture.h"
#include "tests/app/ui/EndToEndFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace trov::test {
namespace {

// The weather comment as long as the editor lets it be: 149 characters, 261 bytes in the
// catalogue's UTF-8.
const std::string WEATHER_NOTE =
    "R\u00E9gl\u00E9 \u2013 \u00E9t\u00E9 31\u00B0C \u2013 \u20AC\u20AC\u20AC pay\u00E9 \u2013 "
    "\u00F6l 40\u20AC \u2013 s\u00E9ch\u00E9 \u2013 \u20AC\u20AC\u20AC\u20AC \u2013 "
    "m\u00E9t\u00E9o 24\u00B0C \u2013 \u00B0\u00B0\u00B0 \u2013 K\u00F6ln \u2013 "
    "\u20AC\u20AC\u20AC\u20AC\u20AC \u2013 \u00E9lev\u00E9 \u2013 \u00F6\u00F6 \u2013 "
    "\u00E9\u00E9\u00E9 \u2013 \u20AC\u20AC\u20AC \u2013 r\u00E9gl\u00E9 0,95 \u2013 "
    "\u20AC\u20AC\u20AC\u20AC\u20AC \u2013 \u00F6\u2013\u00E9\u2013\u00B0\u2013\u20AC \u2013 fin!!";

// The catalogue's rows of test "Racer notes", its file in the folder given, and its run 1.
std::string CatalogueRows(const std::string& folder)
{
    return "INSERT INTO TAB_PROVE (CODICE_PROVA, NOME_PROVA, NOME_FILE, PATH_FILE, DATAORA_FILE, IS_IMPORTATO, "
           "CODICE_TIPOPROVA, CODICE_VEICOLO, CODICE_PILOTA, CODICE_CAMPIONATO, CODICE_PISTA, COMMENTO, "
           "DATAORA_PROVA, NUMERO_GIRI_PROVA, NUMERO_GIRO_BEST, TEMPO_GIRO_BEST) VALUES (1, 'Racer notes', "
           "'Notes.drk', '" + folder + "/', 1249049110, 1, 0, 0, 0, 0, 0, '', 1249049110, 1, 0, 0);"
           "INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NUMERO_RUN, NOME_RUN, NOTE_RUN, LUNGHEZZA_GARA, "
           "CODICE_TIPO_RUN, DRIVE_NUMBER, DRIVEN_NUMBER, WHEEL_CIRC, TIME_DIAL_IN, TIMENEW_DIAL_IN, TIME_REACTION, "
           "TIMENEW_REACTION, TIME_1320, TIMENEW_1320, SPEED_1320, LANE, DATE_TIME, MAX_RPM, LAUNCH_RPM, TEMP_AIR, "
           "WEATHER_CONDITION, WIND_DIRECTION, NOTE_TIMESLIP, NOTE_WEATHER, NOTE_READINGS, NOTE_SETTINGS, NASCOSTO) "
           "VALUES (21, 1, 1, 'Qualifier', 'New clutch', 1, 1, 14, 48, 2200.5, 10500, 105000, 50, 503, 7250, 72500, "
           "180.25, 1, 1249049110, 1050, 4200, 67, 2, -90, 'Good light', 'Head wind', 'Hot', 'Soft', 0);";
}

class EndToEndRunInformation : public EndToEnd
{
protected:
    // Starts the program on a home whose catalogue, kept from an earlier installation, names one
    // run file of the version in DATA/Racer: test "Racer notes" with the racer's information of its
    // run 1 (below version 600 that row is the only copy of it), changed by the SQL given as a
    // database tool would. The main window once the run manager lists the run.
    Window StartOnCataloguedFile(int version, const std::string& edit = "")
    {
        m_programHome = m_root / "trov";
        m_file = m_programHome + "/DATA/Racer/Notes.drk";
        RunFileContent content = TestRunFile({{.id = 1}});
        content.version = version;
        if (version < DRK_VERSION_600)
            content.loggerData = SampleRunFile(version).loggerData;
        std::filesystem::create_directories(m_programHome + "/DATA/Racer");
        std::ofstream(m_file, std::ios::binary) << AsText(BuildRunFile(content));
        // The first start makes the catalogue.
        Start({"TROV_HOME=" + m_programHome});
        Answer("Preferences", "Return");
        if (!MainWindow() || Exit() != 0)
            return 0;
        SqliteClientQuery(Database(), CatalogueRows(m_programHome + "/DATA/Racer") + edit);
        Start({"TROV_HOME=" + m_programHome});
        Window main = MainWindow();
        if (main)
            WaitForPicture(main, [&](const Shot& s) { return RunRows(s) >= 1; });
        return main;
    }
    std::string Rows() const
    {
        return SqliteClientQuery(Database(), "SELECT * FROM TAB_RUN ORDER BY COUNTER_TAB_RUN;");
    }
    std::string Column(const std::string& column) const
    {
        return SqliteClientQuery(Database(), "SELECT " + column + " FROM TAB_RUN;");
    }
    // Whether the main frame shows the analysis view's tab, as it does while a file is loaded: its
    // text right of the run manager's and the Test loaded tabs.
    static bool AnalysisTabShown(const Shot& s)
    {
        const int tabs = MenuBand(s).bottom + 53;
        return s.CountDark(215, tabs - 6, 300, tabs + 6) > 20;
    }
    // Whether the analysis view shows its weather panel: its title bar, in the panels' column.
    static bool WeatherPanelShown(const Shot& s)
    {
        for (int y = s.height * 7 / 10; y < s.height * 85 / 100; ++y)
            if (s.At(20, y) == 0x0A246A)
                return true;
        return false;
    }
    // Clicks the tab of the main frame at that x: 50 the run manager's, 240 the analysis view's.
    void ClickTab(int x) { SendClick(m_x, m_main, {x, MenuBand(Settled(m_main)).bottom + 53}); }
    // The run manager's Load of its selected run; false when the file did not come.
    bool Load()
    {
        ChooseMenu("Data", "Load");
        return AnalysisTabShown(WaitForPicture(m_main, AnalysisTabShown, 60s));
    }
    // The weather editor, opened by a double click on the analysis view's weather panel, its
    // comment chosen by a click into it (its box spans the editor's width below the middle).
    Window EditWeather()
    {
        ClickTab(240);
        const Shot view = WaitForPicture(m_main, WeatherPanelShown);
        SendClick(m_x, m_main, {view.width / 8, view.height * 88 / 100}, 1, true);
        Window editor = WaitForWindow("Weather condition");
        if (editor) {
            const Shot opened = Settled(editor);
            SendClick(m_x, editor, {opened.width / 2, opened.height * 4 / 5});
        }
        return editor;
    }
    // Types the comment over what the editor's multi-line comment holds, then OK.
    void TypeCommentAndOk(Window editor, const std::string& comment, const std::string& picture)
    {
        SendKey(m_x, editor, "Home", {"Control"});
        SendKey(m_x, editor, "End", {"Control", "Shift"});
        TypeText(m_x, editor, comment);
        Save(Settled(editor), picture);
        SendKey(m_x, editor, "Tab");  // Return in the comment starts a new line: OK comes next
        SendKey(m_x, editor, "Return");
        ASSERT_TRUE(WaitUntilGone(editor)) << "the editor stayed after OK";
    }
    // Fails the test with a message box of the program that shows before done() holds; the box
    // is saved as the picture and answered with Return.
    void NoBoxUntil(const std::function<bool()>& done, const std::string& picture)
    {
        Window box = 0;
        WaitFor([&] { return (box = FindByTitle(m_x, kProgramTitle)) != 0 || done(); }, 30s);
        if (!box)
            box = FindByTitle(m_x, kProgramTitle);
        if (box) {
            Save(Settled(box), picture);
            ADD_FAILURE() << "a message box came (" << picture << ")";
            SendKey(m_x, box, "Return");
            WaitUntilGone(box);
        }
    }

    std::string m_file;
};

class CommentAtItsLimit : public EndToEndRunInformation, public ::testing::WithParamInterface<int>
{
};

// The weather comment typed at its limit, then the run manager's Unload (which saves the file):
// the row holds it whole, and no box came. At 600 the file's run record holds it too.
TEST_P(CommentAtItsLimit, ReachesTheRowWholeWithNoBox)
{
    const int version = GetParam();
    const std::string tag = "trov_e2e_note_" + std::to_string(version);
    ASSERT_EQ(platform::core::Utf8ToCp1252(WEATHER_NOTE).size(), 149u);
    ASSERT_GT(WEATHER_NOTE.size(), 255u) << "more bytes than the limit counts characters";
    AddKeysFor(m_x, WEATHER_NOTE);
    ASSERT_NE(StartOnCataloguedFile(version), 0u);
    ASSERT_TRUE(Load());
    Window editor = EditWeather();
    ASSERT_NE(editor, 0u);
    ASSERT_NO_FATAL_FAILURE(TypeCommentAndOk(editor, WEATHER_NOTE, tag + "_editor.png"));
    ClickTab(50);
    ChooseMenu("Data", "Unload");
    NoBoxUntil([&] { return Column("NOTE_WEATHER") == WEATHER_NOTE; }, tag + "_unload_box.png");
    Save(m_main, tag + "_unloaded.png");
    EXPECT_EQ(Column("NOTE_WEATHER"), WEATHER_NOTE);
    if (version == DRK_VERSION_600) {
        EXPECT_EQ(std::string(RunRecords(m_file).at(0).noteWeather), platform::core::Utf8ToCp1252(WEATHER_NOTE));
    }
    EXPECT_EQ(Exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, CommentAtItsLimit, ::testing::Values(DRK_VERSION_550, DRK_VERSION_600));

// While another program is changing the catalogue (a database tool's open write transaction: the
// program reads it, its writes wait and are refused), the Unload of a file of version 550 whose
// comment the racer changed cannot record it and asks whether to lose it. Return keeps the file
// loaded with the comment; once the other program lets go, the next Unload records it.
TEST_F(EndToEndRunInformation, ReturnOnTheQuestionOfAHeldCatalogueKeepsTheFileLoaded)
{
    const std::string comment = "Slipped at 60 ft, head wind from the left lane";
    ASSERT_NE(StartOnCataloguedFile(DRK_VERSION_550), 0u);
    ASSERT_TRUE(Load());
    Window editor = EditWeather();
    ASSERT_NE(editor, 0u);
    ASSERT_NO_FATAL_FAILURE(TypeCommentAndOk(editor, comment, "trov_e2e_held_editor.png"));
    ClickTab(50);

    std::optional<CDatabase> held(std::in_place);
    held->OpenEx(("DBQ=" + Database()).c_str());
    held->ExecuteSQL("BEGIN IMMEDIATE");
    ChooseMenu("Data", "Unload");
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(
        "The file '" + m_file + "' is saved.\nThe test database '" + Database() +
            "' could not record the run information of 'Notes.drk':\nAnother program is using this database. Close it, then try again.\nA file of version 550 holds "
            "no run information of its own: the test database can take it only from the loaded file, when it is next "
            "saved.\n\nClose the file and lose the run information the test database could not record? (No keeps the "
            "file loaded, to try again later.)",
        "trov_e2e_held_question.png"));
    const Shot kept = Settled(m_main);
    Save(kept, "trov_e2e_held_kept.png");
    EXPECT_TRUE(AnalysisTabShown(kept)) << "the file stays loaded";
    held.reset(); // the other program lets go
    EXPECT_EQ(Column("NOTE_WEATHER"), "Head wind");

    ChooseMenu("Data", "Unload");
    NoBoxUntil([&] { return Column("NOTE_WEATHER") == comment; }, "trov_e2e_held_again_box.png");
    EXPECT_EQ(Column("NOTE_WEATHER"), comment);
    EXPECT_FALSE(AnalysisTabShown(WaitForPicture(m_main, [](const Shot& s) { return !AnalysisTabShown(s); })))
        << "the file is unloaded";
    EXPECT_EQ(Exit(), 0);
}

// A row whose name no run record can hold (a letter outside the file's character set) and whose
// lane and wind direction lie outside the record's ranges, as a database tool leaves it: a Load and
// File > Exit leave the row byte for byte as it was.
TEST_F(EndToEndRunInformation, ARowNoRunRecordCanHoldOutlivesALoadAndAnExit)
{
    ASSERT_NE(StartOnCataloguedFile(DRK_VERSION_550, "UPDATE TAB_RUN SET NOME_RUN = '\u0141\u00F3d\u017A eliminacje', "
                                                     "LANE = 300, WIND_DIRECTION = 40000;"),
              0u);
    const std::string rows = Rows();
    ASSERT_NE(rows.find("\u0141\u00F3d\u017A eliminacje"), std::string::npos) << rows;
    Save(m_main, "trov_e2e_untouched_manager.png");
    ASSERT_TRUE(Load());
    ClickTab(240);
    Save(WaitForPicture(m_main, WeatherPanelShown), "trov_e2e_untouched_loaded.png");
    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(Rows(), rows);
}

}  // namespace
}  // namespace trov::test
