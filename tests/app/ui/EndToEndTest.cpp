// The whole program as a racer uses it: the real trov on its own X server with a fresh home each
// time, driven only through its windows (menus, keys, clicks, dialogs), checked by its pixels and
// by the files it writes. Every scenario ends with File > Exit and a zero exit status, which under
// AddressSanitizer also means no leak.

#include "platform/db/CDBException.h"
#include "platform/db/CDatabase.h"
#include "runfile/CDRK.h"
#include "tests/app/ui/EndToEndFixture.h"
#include "tests/app/ui/ProgramDriver.h"
#include "tests/support/PdfPages.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TestDbBuilder.h"
#include "tools/demoseason/DemoSeason.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace trov::test {
namespace {

TEST_F(EndToEnd, FirstStartFindsTheDemoSeasonAndTheRunManagerListsIt)
{
    const std::string data = m_root / "data";
    WriteDemoSeason(data + "/Trov demo season");
    m_programHome = data + "/trov";
    Start({"HOME=" + (m_root / "home"), "XDG_DATA_HOME=" + data, "XDG_DATA_DIRS="},
          {"TROV_HOME", "XDG_CONFIG_HOME"});
    Answer("Preferences", "Return");
    Answer(kProgramTitle, "Return");  // Yes: browse for run files
    Window main = MainWindow();
    ASSERT_NE(main, 0u);
    // Every run is a row of the run grid, right of the selection tree.
    Shot shot = WaitForPicture(main, [&](const Shot& s) { return RunRows(s) >= 24; }, 60s);
    Save(main, "trov_e2e_first_start.png");
    EXPECT_GE(RunRows(shot), 24);
    EXPECT_EQ(Count("TAB_PROVE"), 12);
    EXPECT_EQ(Count("TAB_RUN"), 24);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(EndToEnd, ALoadedRunShowsItsAnalysisViewThatFollowsTheViewCommands)
{
    PrepareHome({"Junior_1.drk", "FullScale_1.drk"});
    Window main = StartOnPreparedHome(4);
    ASSERT_NE(main, 0u);
    Shot view = LoadSelectedRun(main);
    Save(main, "trov_e2e_loaded.png");
    EXPECT_GT(TracePixels(view), 300) << "the engine-speed trace of the time graph";
    EXPECT_GT(view.CountDark(0, view.height / 2, view.width / 4, view.height), 3000) << "the time slip and the weather";
    // The receiver log beside the file was merged on the load: a track file, and GPS channels
    // in the run file.
    EXPECT_TRUE(std::filesystem::exists(m_programHome + "/DATA/Demo/FullScale_1.gpk"));
    EXPECT_NE(ReadWholeFile(m_programHome + "/DATA/Demo/FullScale_1.drk").find("GPS_Speed"), std::string::npos);

    // Each step changes what the graph shows.
    auto changes = [&](const std::string& what, const std::function<void()>& step) {
        Shot before = Settled(main);
        step();
        // A loaded machine may take longer than one settling pause to start answering.
        WaitForPicture(main, [&](const Shot& s) { return s.pixels != before.pixels; }, 20s);
        Shot after = Settled(main, 20s);
        Save(main, "trov_e2e_" + what + ".png");
        EXPECT_NE(before.pixels, after.pixels) << what;
        return after;
    };
    changes("cursor", [&] { SendClick(m_x, main, {view.width * 4 / 5, view.height / 2}); });
    changes("window", [&] { ChooseMenu("View", "2 seconds window"); });
    changes("scroll", [&] { SendClick(m_x, main, {view.width - 58, view.height - 78}); });
    changes("xy", [&] { ChooseMenu("Options", "XY"); });
    changes("histogram", [&] { ChooseMenu("Options", "Histo"); });
    changes("time", [&] { ChooseMenu("Options", "Time"); });

    // A run of the other file, loaded from the run manager's tab, joins the first.
    const int tabs = MenuBand(view).bottom + 53;
    SendClick(m_x, main, {50, tabs});
    Settled(main);
    SendClick(m_x, main, {view.width / 3, tabs + 92});
    ChooseMenu("Data", "Load");
    Settled(main, 30s);
    SendClick(m_x, main, {240, tabs});  // the analysis view's tab
    Shot overlaid = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; });
    Save(main, "trov_e2e_overlaid.png");
    EXPECT_GT(TracePixels(overlaid), 300);
    EXPECT_EQ(Exit(), 0);
}

// The menu, the view commands and the receiver log's channels where they meet in the analysis
// view: a grayed item chosen by keys closes its menu and the program goes on; Zoom In and Out
// step between the standard windows (the first start's 12 s is none of them and does not zoom);
// the merged GPS channels are listed and can be drawn.
TEST_F(EndToEnd, AnalysisViewMenusZoomAndTheMergedGpsChannels)
{
    PrepareHome({"FullScale_1.drk"});
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    Shot view = LoadSelectedRun(main);

    // Importing is the run manager's: grayed here, and Enter on it only closes the menu.
    ChooseMenu("Data", "Import test file");
    EXPECT_EQ(ViewableTopLevels(m_x), std::vector<Window>{main}) << "a menu or dialog stayed open";

    ChooseMenu("View", "10 seconds window");
    view = Settled(main, 20s);
    for (const char* zoom : {"Zoom In", "Zoom Out"}) {
        ChooseMenu("View", zoom);
        Shot after = Settled(main, 20s);
        EXPECT_NE(after.pixels, view.pixels) << zoom << " changed nothing";
        view = std::move(after);
    }

    // The logged channels and then the seven GPS channels of the receiver log, each with its
    // swatch; a click on the name of GPS_Speed (the eighth) shows its trace in its colour.
    std::vector<ChannelRow> rows = ChannelRows(view);
    ASSERT_EQ(rows.size(), 14u) << "channels listed";
    const ChannelRow gpsSpeed = rows[7];
    const int before = GraphPixels(view, gpsSpeed.colour);
    SendClick(m_x, main, {72, gpsSpeed.y});
    Shot shown = WaitForPicture(main, [&](const Shot& s) { return GraphPixels(s, gpsSpeed.colour) > before + 300; });
    Save(main, "trov_e2e_gps_channel.png");
    EXPECT_GT(GraphPixels(shown, gpsSpeed.colour), before + 300) << "the GPS_Speed trace";
    EXPECT_EQ(Exit(), 0);
}

TEST_F(EndToEnd, TimeSlipAndWeatherEditedInTheAnalysisViewAreKeptInTheFileAndTheDatabase)
{
    PrepareHome({"Junior_1.drk"});
    const std::string runFile = m_programHome + "/DATA/Demo/Junior_1.drk";
    const std::vector<DRK_RUN> before = RunRecords(runFile);
    ASSERT_EQ(before.size(), 2u);
    const int sky = (before[0].weatherCondition + 2) % 4;
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    const Shot loaded = LoadSelectedRun(main);
    // The time slip and the weather panels, left of the graph under the measures list.
    const int panelsRight = loaded.width / 4, timeSlipTop = loaded.height * 53 / 100,
              weatherTop = loaded.height * 77 / 100;
    auto timeSlip = [&](const Shot& s) { return Pixels(s, 0, timeSlipTop, panelsRight, weatherTop); };
    auto weather = [&](const Shot& s) { return Pixels(s, 0, weatherTop, panelsRight, s.height); };

    // A double click on the time slip opens its editor on the shown run: dial-in and 60' time.
    SendClick(m_x, main, {panelsRight / 2, loaded.height * 65 / 100}, 1, true);
    Window editor = WaitForWindow("Run Performance");
    ASSERT_NE(editor, 0u);
    Save(editor, "trov_e2e_run_performance.png");
    SendKey(m_x, editor, "Tab");  // from the time of day past the lane
    SendKey(m_x, editor, "Tab");
    TypeOver(editor, "8.1234");
    SendKey(m_x, editor, "Tab");
    SendKey(m_x, editor, "Tab");
    TypeOver(editor, "1.2345");
    SendKey(m_x, editor, "Return");
    ASSERT_TRUE(WaitUntilGone(editor)) << "Run Performance stayed after OK";
    // The panel repaints once the editor has gone; a loaded machine can take a while.
    WaitForPicture(main, [&](const Shot& s) { return timeSlip(s) != timeSlip(loaded); });
    const Shot slipEdited = Settled(main);
    EXPECT_NE(timeSlip(slipEdited), timeSlip(loaded)) << "the time slip shows the new times";

    // A double click on the weather panel: air temperature, humidity and the sky.
    SendClick(m_x, main, {panelsRight / 2, loaded.height * 88 / 100}, 1, true);
    editor = WaitForWindow("Weather condition");
    ASSERT_NE(editor, 0u);
    TypeOver(editor, "75");
    SendKey(m_x, editor, "Tab");
    TypeOver(editor, "48");
    SendKey(m_x, editor, "Tab", {"Shift"});
    SendKey(m_x, editor, "Tab", {"Shift"});  // the checked sky button
    SendKey(m_x, editor, "Right");            // two skies on
    SendKey(m_x, editor, "Right");
    Save(editor, "trov_e2e_weather_condition.png");
    SendKey(m_x, editor, "Return");
    ASSERT_TRUE(WaitUntilGone(editor)) << "Weather condition stayed after OK";
    WaitForPicture(main, [&](const Shot& s) { return weather(s) != weather(slipEdited); });
    const Shot edited = Settled(main);
    Save(main, "trov_e2e_run_info_edited.png");
    EXPECT_NE(weather(edited), weather(slipEdited)) << "the weather panel shows the new weather";
    // The keys reach the analysis view again once the editor has gone: End moves the cursor.
    SendKey(m_x, main, "End");
    EXPECT_NE(Settled(main).pixels, edited.pixels) << "End after the editor closed";
    EXPECT_EQ(Exit(), 0);

    // The run file and the run's row hold the new values; the other run is as it was.
    const std::vector<DRK_RUN> after = RunRecords(runFile);
    ASSERT_EQ(after.size(), 2u);
    const DRK_RUN run = after[0];  // the run manager's first row, selected at start
    // Values of the packed record, copied out before the comparisons bind to them.
    EXPECT_EQ((std::vector<int>{run.timeNewDialIn, run.timeDialIn, run.timeNew0060, run.time0060, run.weatherCondition}),
              (std::vector<int>{81234, 8123, 12345, 1234, sky}));
    EXPECT_EQ((std::vector<float>{run.tempAir, run.humidity}), (std::vector<float>{75, 48}));
    EXPECT_EQ(int{run.time0330}, int{before[0].time0330}) << "a field nobody touched";
    // Opening and saving the file fill in what the program computes (the ET prediction, the
    // engine figures) in both runs; the other run keeps its time slip and weather.
    auto runInfo = [](const DRK_RUN& r) {
        return std::vector<double>{double(r.timeNewDialIn), double(r.timeNew0060), r.tempAir, r.humidity,
                                   double(r.weatherCondition)};
    };
    EXPECT_EQ(runInfo(after[1]), runInfo(before[1])) << "the other run";
    EXPECT_EQ(SqliteClientQuery(Database(),
                                "SELECT TIMENEW_DIAL_IN, TIME_DIAL_IN, TIMENEW_0060, TIME_0060, TEMP_AIR, HUMIDITY, "
                                "WEATHER_CONDITION FROM TAB_RUN WHERE NUMERO_RUN = " +
                                    std::to_string(run.runId) + ";"),
              "81234|8123|12345|1234|75.0|48.0|" + std::to_string(sky));

    // Started again, the program shows the run as it was left.
    Start({"TROV_HOME=" + m_programHome});
    main = MainWindow();
    ASSERT_NE(main, 0u);
    WaitForPicture(main, [&](const Shot& s) { return RunRows(s) >= 2; });
    const Shot again = LoadSelectedRun(main);
    Save(main, "trov_e2e_run_info_again.png");
    EXPECT_EQ(timeSlip(again), timeSlip(edited));
    EXPECT_EQ(weather(again), weather(edited));
    EXPECT_EQ(Exit(), 0);
}

// The disk fills while a run's changes wait for the save at exit: neither the run file nor the
// run's longer row in the catalogue can be written. The box names the file with both reasons and
// asks; No keeps the program open with the changes, Yes ends it, and the file, the catalogue and
// the file's folder stay as they were.
TEST_F(EndToEnd, AFullDiskAtExitNamesTheFileWithItsReasonsAndAsksBeforeDiscarding)
{
    PrepareHome({"Junior_1.drk"});
    const std::string demo = m_programHome + "/DATA/Demo", runFile = demo + "/Junior_1.drk";
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    const Shot loaded = LoadSelectedRun(main);
    // The time slip's comment, the editor's last field: only a save writes it to the file and the row.
    SendClick(m_x, main, {loaded.width / 8, loaded.height * 65 / 100}, 1, true);
    Window editor = WaitForWindow("Run Performance");
    ASSERT_NE(editor, 0u);
    SendKey(m_x, editor, "Tab", {"Shift"});  // back from the first field past Cancel and OK
    SendKey(m_x, editor, "Tab", {"Shift"});
    SendKey(m_x, editor, "Tab", {"Shift"});
    TypeOver(editor, "Soft launch on a green track, then a clean pass to the stripe: the new clutch setting "
                     "holds, keep it for the next round and watch the reaction");
    SendKey(m_x, editor, "Tab");
    SendKey(m_x, editor, "Return");
    ASSERT_TRUE(WaitUntilGone(editor)) << "Run Performance stayed after OK";

    // The runs table's page is left without room for the longer row: rows of no test, ever
    // smaller, take its free bytes while no page may be added.
    {
        CDatabase catalogue;
        catalogue.OpenEx(("DBQ=" + Database()).c_str());
        catalogue.ExecuteSQL("PRAGMA max_page_count = 1");  // held at the file's present size
        int code = -1;
        for (int size : {1000, 100, 10, 1})
            for (bool room = true; room; --code)
                try {
                    catalogue.ExecuteSQL(("INSERT INTO TAB_RUN (CODICE_RUN, CODICE_PROVA, NOTE_RUN) VALUES (" +
                                          std::to_string(code) + ", -1, hex(randomblob(" + std::to_string(size) + ")))")
                                             .c_str());
                } catch (CDBException* e) {
                    e->Delete();
                    room = false;
                }
    }
    // From here no file may grow to the run file's size, so its save fails. The catalogue is
    // larger: its pages that the rows lie on stay writable below the limit, while a page added
    // past its end fails, as on a full disk.
    const std::string bytes = ReadWholeFile(runFile);
    const auto limit = bytes.size() - 1;
    ASSERT_LT(std::stoul(SqliteClientQuery(Database(), "SELECT max(pageno) * (SELECT page_size FROM pragma_page_size) "
                                                        "FROM dbstat WHERE name LIKE 'TAB_RUN%';")),
              limit);
    ASSERT_GT(std::filesystem::file_size(Database()), limit);
    const std::string rows = SqliteClientQuery(Database(), "SELECT * FROM TAB_RUN ORDER BY COUNTER_TAB_RUN;");
    auto folder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(demo))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = folder();
    ASSERT_TRUE(m_program->LimitFileSize(limit));

    const std::string question = "The changes could not be saved.\nError writing file.\n" + runFile +
                                 ": File too large\nThe test database could not be changed for the file '" + runFile +
                                 "'.\ndisk I/O error\n\n"
                                 "Discard the changes and exit? (No keeps the program open with them.)";
    ChooseMenu("File", "Exit");
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(question, "trov_e2e_full_disk_exit.png", "n"));
    EXPECT_TRUE(m_program->Running());
    EXPECT_EQ(FindByTitle(m_x, "Trov 1.01.00"), main) << "No keeps the program open";
    EXPECT_TRUE(ReadWholeFile(runFile) == bytes);
    ChooseMenu("File", "Exit");
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(question, "trov_e2e_full_disk_exit_again.png", "y"));
    // The view profiles, saved at every exit, cannot be written either: a box of their own.
    AnswerMessage("The view profiles could not be saved to " + m_programHome +
                      "/PROFILES/DefaultProfiles.pml: File too large.",
                  "trov_e2e_full_disk_profiles.png");
    EXPECT_EQ(m_program->Wait(60s), 0);

    EXPECT_TRUE(ReadWholeFile(runFile) == bytes) << "the run file changed";
    EXPECT_EQ(SqliteClientQuery(Database(), "SELECT * FROM TAB_RUN ORDER BY COUNTER_TAB_RUN;"), rows);
    EXPECT_EQ(folder(), files) << "a temporary or a copy was left beside the run file";
    for (const auto& entry : std::filesystem::directory_iterator(m_programHome))
        EXPECT_EQ(entry.path().string().find("_Error."), std::string::npos) << "a crash report: " << entry.path();
}

// A test named with accented letters, then its name clicked into: every text in the dialogs' font
// stays on screen, the name, the dialog's buttons, a message box and the menus.
TEST_F(EndToEnd, AnAccentedTestNameClickedIntoLeavesEveryTextOnScreen)
{
    PrepareHome({"Junior_1.drk"});
    AddKeysFor(m_x, "\u00E9");  // a key for é, and É with Shift
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    // The File menu as it opens from the bar, its first title: its items' text.
    auto fileMenu = [&](const std::string& picture) {
        const Shot shot = Settled(main);
        const Band bar = MenuBand(shot);
        int x = 0;
        while (x < shot.width && shot.CountDark(x, bar.top, x + 1, bar.bottom, 300) == 0)
            ++x;
        const std::vector<Window> before = ViewableTopLevels(m_x);
        SendClick(m_x, main, {x + 6, (bar.top + bar.bottom) / 2});
        Window popup = 0;
        WaitFor([&] {
            for (Window w : ViewableTopLevels(m_x))
                if (std::find(before.begin(), before.end(), w) == before.end())
                    popup = w;
            return popup != 0;
        }, 10s);
        if (!popup)
            return -1;
        const Shot menu = Settled(popup);
        Save(popup, picture);
        SendKey(m_x, popup, "Escape");  // back to the title
        WaitUntilGone(popup, 5s);
        SendKey(m_x, main, "Escape");  // and off the bar: it looks as it did before the click
        const auto barOf = [&](const Shot& s) {
            return std::vector<unsigned long>(s.pixels.begin() + static_cast<std::ptrdiff_t>(bar.top) * s.width,
                                              s.pixels.begin() + static_cast<std::ptrdiff_t>(bar.bottom) * s.width);
        };
        WaitForPicture(main, [&](const Shot& s) { return s.width == shot.width && barOf(s) == barOf(shot); }, 5s);
        return menu.CountDark(0, 0, menu.width, menu.height);
    };
    const int menuText = fileMenu("trov_e2e_accented_menu_before.png");
    ASSERT_GT(menuText, 100) << "the File menu's items";

    ChooseMenu("Data", "Test file properties");
    Window dialog = WaitForWindow("Test information setting");
    ASSERT_NE(dialog, 0u);
    TypeOver(dialog, "Essai \u00C9t\u00E9 \u00E9");  // Shift with the accented key gives the capital
    SendKey(m_x, dialog, "Return");
    ASSERT_TRUE(WaitUntilGone(dialog)) << "the dialog stayed after OK";
    // The program writes the name once the dialog has gone.
    std::string name;
    WaitFor([&] { return (name = SqliteClientQuery(Database(), "SELECT NOME_PROVA FROM TAB_PROVE;")) == "Essai \u00C9t\u00E9 \u00E9"; }, 10s);
    EXPECT_EQ(name, "Essai \u00C9t\u00E9 \u00E9");

    ChooseMenu("Data", "Test file properties");
    dialog = WaitForWindow("Test information setting");
    ASSERT_NE(dialog, 0u);
    const Shot opened = Settled(dialog);
    // The template's dialog units (300 x 216) in this dialog's pixels: its client area lies
    // inside a frame as wide at the sides and bottom, under a caption (both black without a
    // window manager).
    int side = 0, top = 0;
    while (side < opened.width / 2 && opened.At(side, opened.height / 2) == 0)
        ++side;
    while (top < opened.height / 2 && opened.At(opened.width / 2, top) == 0)
        ++top;
    auto at = [&](int x, int y) {
        return POINT{side + x * (opened.width - 2 * side) / 300, top + y * (opened.height - top - side) / 216};
    };
    // Dark pixels inside a control, its edges left out.
    auto inside = [&](const Shot& s, POINT from, POINT to) { return s.CountDark(from.x + 3, from.y + 3, to.x - 3, to.y - 3); };
    const POINT nameFrom = at(100, 7), nameTo = at(293, 19);
    const std::vector<std::pair<POINT, POINT>> buttons = {
        {at(243, 24), at(293, 38)}, {at(243, 42), at(293, 56)}, {at(243, 60), at(293, 74)},
        {at(243, 78), at(293, 92)}, {at(189, 195), at(239, 209)}, {at(243, 195), at(293, 209)}};
    ASSERT_GT(inside(opened, nameFrom, nameTo), 30) << "the name shows";
    SendClick(m_x, dialog, at(180, 13));  // in the name, right of its last character
    const Shot clicked = Settled(dialog);
    Save(dialog, "trov_e2e_accented_name_clicked.png");
    EXPECT_GT(inside(clicked, nameFrom, nameTo), 30) << "the name still shows";
    // The focus goes round every control and back to the name: each button is drawn again.
    for (int i = 0; i < 12; ++i)
        SendKey(m_x, dialog, "Tab");
    for (int i = 0; i < 12; ++i)
        SendKey(m_x, dialog, "Tab", {"Shift"});
    const Shot round = Settled(dialog);
    Save(dialog, "trov_e2e_accented_name_round.png");
    for (const auto& [from, to] : buttons)
        EXPECT_EQ(inside(round, from, to), inside(opened, from, to)) << "the text of the button at " << from.x << "," << from.y;

    // A changed name asks before Cancel: the question shows in a message box; Yes closes.
    TypeText(m_x, dialog, "x");
    SendKey(m_x, dialog, "Escape");
    AnswerMessage("All changes will be lost. Do you confirm the operation?", "trov_e2e_accented_name_cancel.png");
    ASSERT_TRUE(WaitUntilGone(dialog)) << "Yes did not close the dialog";
    EXPECT_EQ(fileMenu("trov_e2e_accented_menu_after.png"), menuText) << "the File menu's items";
    EXPECT_EQ(Exit(), 0);
}

TEST_F(EndToEnd, ATestFileImportedExportedAndRemovedThroughTheRunManagerLosesNothingElse)
{
    PrepareHome({"Junior_1.drk"});
    // The season written beside the home holds the file to import, with its receiver log.
    const std::string season = m_root / "season", imported = season + "/FullScale_1.drk",
                      exported = m_root / "export/FullScale_1.drk";
    std::filesystem::create_directories(m_root / "export");
    ASSERT_TRUE(std::filesystem::exists(season + "/FullScale_1.rrk"));
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);

    ChooseMenu("Data", "Import test file");
    ChooseFile("Open DRK file", imported);
    Answer("Test information setting", "Return");
    Shot listed = WaitForPicture(main, [&](const Shot& s) { return RunRows(s) >= 4; });
    Save(main, "trov_e2e_imported.png");
    EXPECT_GE(RunRows(listed), 4);
    EXPECT_EQ(SqliteClientQuery(Database(), "SELECT PATH_FILE || NOME_FILE FROM TAB_PROVE ORDER BY CODICE_PROVA;"),
              m_programHome + "/DATA/Demo/Junior_1.drk\n" + imported);
    EXPECT_EQ(Count("TAB_RUN"), 4) << "the grid's refill catalogued the new file's runs";

    // The new test's first run (the first row: the newest run comes first) goes to a folder.
    SendClick(m_x, main, {listed.width / 3, MenuBand(listed).bottom + 98});
    Settled(main);
    ChooseMenu("Data", "Export test file");
    ChooseFile("Export test", exported);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(exported); }, 10s)) << "nothing was exported";
    const std::string copy = ReadWholeFile(exported), original = ReadWholeFile(imported);
    EXPECT_EQ(copy.size(), original.size());
    EXPECT_TRUE(copy == original) << "the exported file is the catalogued one, whole";
    EXPECT_EQ(RunRecords(exported).size(), 2u);

    // Removed with its files: the rows and the run file with its companions go, nothing else.
    ChooseMenu("Data", "Remove test file");
    Window remove = WaitForWindow("Remove drk files from db");
    ASSERT_NE(remove, 0u);
    SendKey(m_x, remove, "space");  // "Remove from hard disk", the first control
    Save(remove, "trov_e2e_remove.png");
    SendKey(m_x, remove, "Return");
    ASSERT_TRUE(WaitUntilGone(remove));
    Shot removed = WaitForPicture(main, [&](const Shot& s) { return RunRows(s) == 2; });
    Save(main, "trov_e2e_removed.png");
    EXPECT_EQ(RunRows(removed), 2);
    EXPECT_EQ(SqliteClientQuery(Database(), "SELECT NOME_FILE FROM TAB_PROVE;"), "Junior_1.drk");
    EXPECT_EQ(Count("TAB_RUN"), 2);
    for (const char* gone : {".drk", ".bak", ".rrk"})
        EXPECT_FALSE(std::filesystem::exists(season + "/FullScale_1" + gone)) << gone;
    EXPECT_TRUE(std::filesystem::exists(exported));
    EXPECT_TRUE(std::filesystem::exists(season + "/FullScale_2.drk"));
    EXPECT_EQ(RunRecords(m_programHome + "/DATA/Demo/Junior_1.drk").size(), 2u);
    EXPECT_EQ(Exit(), 0);
}

// No file of the user's is taken for a temporary of ours: files of the shape ".name.abcdef" beside
// a run file on a stick and beside one in DATA outlive the starts, an import that saves the stick's
// file beside them, and the exits. A temporary of ours that a save cut short left beside the run
// file goes when that file is next saved; the temporaries of other files wait for theirs.
TEST_F(EndToEnd, TheUsersFilesBesideTheRunFilesOutliveTheStartsAndTheSaves)
{
    PrepareHome({"Junior_1.drk"});
    const std::string stick = m_root / "stick", demo = m_programHome + "/DATA/Demo", imported = stick + "/FullScale_1.drk";
    std::filesystem::create_directories(stick);
    std::filesystem::copy_file(m_root / "season/FullScale_1.drk", imported);
    const char* userFiles[] = {".bashrc.backup", ".notes.draft1", ".FullScale_1.drk.Ab3xZ9", ".Junior_1.drk.x9Y8z7"};
    for (const std::string& folder : {stick, demo})
        for (const char* name : userFiles)
            std::ofstream(folder + "/" + name, std::ios::binary) << "user's " << name;
    const std::string cutShort = stick + "/.FullScale_1.drk.trov-tmp-QwErTy", another = stick + "/.Other.drk.trov-tmp-QwErTy";
    for (const std::string& path : {cutShort, another})
        std::ofstream(path, std::ios::binary) << "partial";

    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    ChooseMenu("Data", "Import test file");
    ChooseFile("Open DRK file", imported);
    Answer("Test information setting", "Return");
    WaitForPicture(main, [&](const Shot& s) { return RunRows(s) >= 4; });
    ASSERT_EQ(Count("TAB_PROVE"), 2);
    EXPECT_FALSE(std::filesystem::exists(cutShort)) << "the import saved the file beside it";
    EXPECT_TRUE(std::filesystem::exists(another));
    ASSERT_EQ(Exit(), 0);
    // Started again with the stick's folder as the last one of the run files.
    Start({"TROV_HOME=" + m_programHome});
    ASSERT_NE(MainWindow(), 0u);
    ASSERT_EQ(Exit(), 0);

    for (const std::string& folder : {stick, demo})
        for (const char* name : userFiles)
            EXPECT_EQ(ReadWholeFile(folder + "/" + name), std::string("user's ") + name) << folder << "/" << name;
    EXPECT_TRUE(std::filesystem::exists(another));
}

TEST_F(EndToEnd, TheAnalysisPageAndTheRunReportPrintToPdf)
{
    PrepareHome({"Junior_1.drk"});
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    const Shot view = LoadSelectedRun(main);
    ASSERT_GT(TracePixels(view), 300);

    // The analysis view is the active one after the load: its page, header, graph and footer.
    const std::string page = m_root / "analysis.pdf";
    std::vector<GreyPage> pages = PrintToPdf(page);
    ASSERT_EQ(pages.size(), 1u) << page;
    EXPECT_EQ(PrintedPages(pages), 1);
    std::string text = PdfTextLayer(page);
    for (const char* expected : {"Run Summary", "Morning pass", "Junior test day"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

    // The run report of the "Test loaded" tab, beside the analysis view's.
    SendClick(m_x, main, {150, MenuBand(view).bottom + 53});
    Settled(main);
    Save(main, "trov_e2e_report_view.png");
    const std::string report = m_root / "report.pdf";
    pages = PrintToPdf(report);
    EXPECT_EQ(pages.size(), 2u) << "the report of the file's two runs takes two pages of 41 lines";
    EXPECT_EQ(PrintedPages(pages), static_cast<int>(pages.size()));
    text = PdfTextLayer(report);
    for (const char* expected : {"Run Report", "Morning pass", "General information"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_EQ(Exit(), 0);
}

TEST_F(EndToEnd, DamagedRunFilesAreRefusedOnImportAndTheProgramGoesOn)
{
    PrepareHome({"Junior_1.drk"});
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    const std::string damaged = m_root / "damaged";
    std::filesystem::create_directories(damaged);
    const struct {
        const char* name;
        Fault fault;
        const char* message;
    } files[] = {
        {"Truncated.drk", Fault::Truncated, "Checksum error while reading the drk file. Impossible to open it."},
        {"Version.drk", Fault::UnknownVersion, "File has an unknown version."},
        {"NoChannels.drk", Fault::NoChannels, "It's impossible to open test as it doesn't include any measure."},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = damaged + "/" + file.name;
        std::filesystem::copy_file(m_root / "season/Junior_2.drk", path);
        Damage(path, file.fault);
        ChooseMenu("Data", "Import test file");
        ChooseFile("Open DRK file", path);
        // The first box says which of the chosen files it is about.
        AnswerMessage(std::string(file.message) + "\n(" + path + ")", std::string("trov_e2e_import_") + file.name + ".png");
        AnswerMessage("Impossible to open the file.", "trov_e2e_import_refused.png");
    }
    EXPECT_EQ(Count("TAB_PROVE"), 1) << "no damaged file is catalogued";

    // The catalogued run still loads.
    LoadRow(Settled(main), 0);
    Shot view = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; }, 60s);
    EXPECT_GT(TracePixels(view), 300);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(EndToEnd, CataloguedRunFilesDamagedOnDiskGiveTheirMessageOnLoad)
{
    PrepareHome({"Junior_1.drk", "Junior_2.drk", "Junior_3.drk", "Junior_4.drk"});
    Window main = StartOnPreparedHome(8);
    ASSERT_NE(main, 0u);
    // The grid lists the newest test first, two runs each: Junior_4 on rows 0 and 1.
    const std::string demo = m_programHome + "/DATA/Demo/";
    const struct {
        const char* name;
        Fault fault;
        int row;
        const char* message;
    } files[] = {
        {"Junior_4.drk", Fault::Truncated, 0, "Checksum error while reading the drk file. Impossible to open it."},
        {"Junior_3.drk", Fault::UnknownVersion, 2, "File has an unknown version."},
        {"Junior_2.drk", Fault::NoChannels, 4, "It's impossible to open test as it doesn't include any measure."},
    };
    const Shot manager = Settled(main);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        Damage(demo + file.name, file.fault);
        const std::string damaged = ReadWholeFile(demo + file.name);
        LoadRow(manager, file.row);
        AnswerMessage(file.message, std::string("trov_e2e_load_") + file.name + ".png");
        EXPECT_EQ(ReadWholeFile(demo + file.name), damaged) << "a refused file is left as it was";
    }
    EXPECT_EQ(Count("TAB_PROVE"), 4) << "the catalogue keeps the damaged tests";

    LoadRow(manager, 6);
    Shot view = WaitForPicture(main, [&](const Shot& s) { return TracePixels(s) > 300; }, 60s);
    Save(main, "trov_e2e_after_damaged.png");
    EXPECT_GT(TracePixels(view), 300) << "Junior_1 loads after the damaged ones";
    EXPECT_EQ(Exit(), 0);
}

// The catalogue fails at start in each way it can: damaged or locked when it is opened, or, past
// the open's check, in the run manager's first reading of it (a value the program cannot hold, a
// lock taken meanwhile by another program, a table without one of its columns). Each time the
// start ends by itself with one message that names the file and the reason, and leaves the file as
// it was.
TEST_F(EndToEnd, ADamagedOrLockedCatalogueEndsStartUpWithItsMessageAndIsLeftAsItWas)
{
    PrepareHome({"Junior_1.drk"});
    ASSERT_NE(StartOnPreparedHome(2), 0u);
    ASSERT_EQ(Exit(), 0);
    const std::string folder = m_programHome + "/DATABASE", catalogue = ReadWholeFile(Database());
    const std::string header = "ERROR opening QOR Test Database 'DrkTest_DB_200run.db'\nin folder '" + folder + "'.\n\n";
    const std::string locked = header + "Another program is using this database. Close it, then try again.";
    // When the other program takes its lock: before the start, or once the open has checked the
    // file (while the first start asks for the preferences).
    enum class Lock { None, BeforeStart, AfterOpen };
    const struct {
        const char* name;
        bool pageDamaged;
        const char* change;  // SQL run on the catalogue before the start
        Lock lock;
        std::string message;
    } cases[] = {
        {"damaged", true, nullptr, Lock::None,
         header + "Return code: -1\ndatabase disk image is malformed\n\nState:HY000,Native:11,Origin:[Trov][SQLite]\n"},
        {"locked", false, nullptr, Lock::BeforeStart, locked},
        {"unreadable_count", false, "UPDATE TAB_PROVE SET NUMERO_GIRI_PROVA = 99999999999", Lock::None,
         header + "Return code: 1010\nNumeric value out of range\n\nState:22003,Native:1010,Origin:[Trov][Database]\n"},
        {"locked_after_open", false, nullptr, Lock::AfterOpen, locked},
        {"missing_column", false, "ALTER TABLE TAB_RUN DROP COLUMN NOTE_RUN", Lock::None,
         header + "Return code: -1\nno such column: r.NOTE_RUN\n\nState:HY000,Native:1,Origin:[Trov][SQLite]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Database(), std::ios::binary | std::ios::trunc) << catalogue;
        if (c.pageDamaged) {
            // The tests table's first page (page 2), its header overwritten.
            std::fstream bytes(Database(), std::ios::binary | std::ios::in | std::ios::out);
            bytes.seekp(4096);
            bytes.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
        }
        if (c.change) {
            CDatabase damage;
            damage.OpenEx(("DBQ=" + Database()).c_str());
            damage.ExecuteSQL(c.change);
        }
        // The preferences are asked on the first start only.
        std::ofstream(m_programHome + "/TrovMain.ini", std::ios::binary | std::ios::trunc)
            << "[General]\r\nN_TimesAnalysis=" << (c.lock == Lock::AfterOpen ? 0 : 1) << "\r\n";
        // Read before the lock is taken: closing any descriptor of the file would drop this
        // process's locks on it.
        const std::string before = ReadWholeFile(Database());
        CDatabase other;  // the other program, holding the catalogue locked
        auto lock = [&] {
            other.OpenEx(("DBQ=" + Database()).c_str());
            other.ExecuteSQL("BEGIN EXCLUSIVE");
        };
        if (c.lock == Lock::BeforeStart)
            lock();
        Start({"TROV_HOME=" + m_programHome});
        if (c.lock == Lock::AfterOpen) {
            ASSERT_NE(WaitForWindow("Preferences"), 0u);
            lock();
            Answer("Preferences", "Return");
        }
        AnswerMessage(c.message, std::string("trov_e2e_catalogue_") + c.name + ".png");
        EXPECT_EQ(m_program->Wait(60s), 0) << "start-up ends by itself";
        other.Close();
        EXPECT_TRUE(ReadWholeFile(Database()) == before) << "the catalogue is left as it was";
        for (const auto& entry : std::filesystem::directory_iterator(m_programHome))
            EXPECT_EQ(entry.path().string().find("_Error."), std::string::npos) << "a crash report: " << entry.path();
    }
}

// F1 opens the user guide wherever the focus is: the main frame's accelerator comes before any
// window's own keys. The desktop's PDF reader is a stand-in that notes each file it is asked to open.
TEST_F(EndToEnd, F1OpensTheUserGuideWhereverTheFocusIs)
{
    PrepareHome({"Junior_1.drk"});
    const std::string bin = m_root / "bin", opened = m_root / "opened.txt";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-mime") << "#!/bin/sh\n"
                                        "case \"$2\" in filetype) echo application/pdf ;; *) echo reader.desktop ;; esac\n";
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << opened << "'\n";
    for (const char* tool : {"/xdg-mime", "/xdg-open"})
        std::filesystem::permissions(bin + tool, std::filesystem::perms::owner_all);
    Start({"TROV_HOME=" + m_programHome, "PATH=" + bin + ":" + std::getenv("PATH")});
    Answer("Preferences", "Return");
    Window main = MainWindow();
    ASSERT_NE(main, 0u);
    const Shot manager = WaitForPicture(main, [&](const Shot& s) { return RunRows(s) >= 2; }, 60s);
    const int top = MenuBand(manager).bottom;
    // Each place in turn, the way a user puts the focus there.
    const struct {
        const char* place;
        std::function<void()> focus;
    } places[] = {
        {"the run grid", [&] { SendClick(m_x, main, {manager.width / 3, top + 100}); }},
        {"the selection tree", [&] { SendClick(m_x, main, {manager.width / 10, top + 100}); }},
        {"the time graph",
         [&] {
             const Shot view = LoadSelectedRun(main);
             SendClick(m_x, main, {view.width * 4 / 5, view.height / 2});
         }},
        {"the run report of the Test loaded view",
         [&] {
             SendClick(m_x, main, {140, top + 53});  // its tab
             SendClick(m_x, main, {manager.width * 3 / 10, top + 163});
         }},
    };
    const std::string guide = m_programHome + "/HELP/KV-770_1_eng.pdf\n";
    std::string expected;
    for (const auto& p : places) {
        p.focus();
        Settled(main);
        SendKey(m_x, main, "F1");
        expected += guide;
        EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(opened) == expected; }, 15s))
            << "F1 with the focus in " << p.place << " opened: " << ReadWholeFile(opened);
        expected = ReadWholeFile(opened);
    }
    EXPECT_EQ(Exit(), 0);
}

// The Test loaded view's run buttons follow their menu items' rule as the user picks a cell: with
// two runs and the label column current they are disabled; a cell of a run column enables them.
TEST_F(EndToEnd, TheTestLoadedToolbarFollowsTheChosenReportColumn)
{
    PrepareHome({"Junior_1.drk"});
    Window main = StartOnPreparedHome(2);
    ASSERT_NE(main, 0u);
    const Shot view = LoadSelectedRun(main);
    const int bar = MenuBand(view).bottom, tabs = bar + 53;
    // Dark text of the Run Loaded toolbar's run buttons, right of Print; grayed text is lighter.
    auto runButtonText = [&](const Shot& s) { return s.CountDark(s.width * 3 / 10, bar + 2, s.width * 6 / 10, bar + 22, 150); };
    SendClick(m_x, main, {140, tabs});  // the Test loaded tab
    const Shot report = Settled(main);
    Save(report, "trov_e2e_test_loaded.png");
    EXPECT_LT(runButtonText(report), 50) << "two runs, the label column current: the run buttons disabled";
    SendClick(m_x, main, {report.width * 3 / 10, tabs + 110});  // the first run's name
    const Shot chosen = WaitForPicture(main, [&](const Shot& s) { return runButtonText(s) > 200; }, 15s);
    Save(chosen, "trov_e2e_test_loaded_run_chosen.png");
    EXPECT_GT(runButtonText(chosen), 200) << "Run Info, Time Slip, Tachometer and Weather enabled";
    EXPECT_EQ(Exit(), 0);
}

}  // namespace
}  // namespace trov::test
