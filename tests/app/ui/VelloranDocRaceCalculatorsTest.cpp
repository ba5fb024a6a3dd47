// The document's race calculator commands on real run files: the ET prediction settings dialog
// with its good runs, reference tables and 100-ms button refresh, the command's enabling rule,
// and the gear chart hand-off.

#include "tests/app/ui/DocumentFixture.h"

#include "platform/ui/CCmdUI.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKRuns.h"
#include "runinfo/ui/CDlg_ETprediction.h"
#include "tests/support/PngOnRequest.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace trov::test;
using platform::ui::DialogDriver;

// Each run lists five marks, and a zero stands for a mark the run lacks. The race-length cases
// below depend on which runs lack which marks.
const std::vector<TestRun> MARKED_RUNS = {
    {.id = 1, .marks = {1000, 3000, 4500, 5500, 6500}},
    {.id = 2, .marks = {1000, 3000, 4500, 0, 6500}}, // no 1000 ft
    {.id = 3, .marks = {1000, 3000, 0, 0, 0}},       // no 660 ft
    {.id = 4, .marks = {1000, 0, 4500, 5500, 6500}}, // no 330 ft
};

class RaceCalculators : public DocumentTest
{
protected:
    // Saves the app-wide race length and vehicle type so that the tests can change them freely.
    RaceCalculators() : m_savedRaceLength(theApp.m_nRaceLengthType), m_savedVehicle(theApp.m_nVehicleType) {}
    // Restores both globals so that no later test inherits a race length or vehicle type from this
    // one.
    ~RaceCalculators() override
    {
        theApp.m_nRaceLengthType = m_savedRaceLength;
        theApp.m_nVehicleType = m_savedVehicle;
    }
    void LoadMarkedRuns()
    {
        // Writes the four runs to a fresh run file and loads all of them into the document.
        m_doc->LoadDrkFile(WriteRunFile("Marks.drk", TestRunFile(MARKED_RUNS)), -1, FALSE, TRUE);
        ASSERT_EQ(m_doc->GetOpenRunCount(), 4);
    }
    // The command as the menu sends it, through the main frame's routing.
    void ChooseEtSettings() { m_main->SendMessage(WM_COMMAND, ID_ET_PREDICTION_SETTINGS, 0); }
    // Returns every entry of a list box in display order.
    static std::vector<std::string> Items(HWND listBox)
    {
        std::vector<std::string> items;
        for (int i = 0; i < static_cast<int>(SendMessage(listBox, LB_GETCOUNT, 0, 0)); ++i) {
            char text[64] = {};
            SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }
    static std::string Selected(HWND listBox)
    {
        // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, and the text then stays empty.
        const int selected = static_cast<int>(SendMessage(listBox, LB_GETCURSEL, 0, 0));
        char text[64] = {};
        if (selected >= 0)
            SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static int IndexOf(HWND listBox, const char* name)
    {
        // A start index of -1 searches the whole list. A name that is not present yields LB_ERR,
        // which the deletion check relies on.
        return static_cast<int>(SendMessage(listBox, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(name)));
    }
    std::filesystem::path Reference(const std::string& name) const { return m_home / ("ETpred/" + name + ".etp"); }
    void WriteReference(const std::string& name) const
    {
        std::ofstream out(Reference(name));
        for (int i = 0; i < 20; ++i)
            out << i << "\t" << 60 + i << ".0\t" << 20 + i << ".0\t0.0\n";
    }

    int m_savedRaceLength;
    int m_savedVehicle;
};

TEST_F(RaceCalculators, GoodRunsFollowTheMarksTheRaceLengthNeeds)
{
    LoadMarkedRuns();
    // Runs 3 and 4 have zero marks. For race length 2 the list keeps Pass 3, which has only its
    // first two marks, but drops Pass 4, whose second mark is zero. Race lengths 0, 3 and 4 drop
    // both.
    const struct { int raceLength; std::vector<std::string> listed; } cases[] = {
        {0, {"Pass 1", "Pass 2"}},           {1, {"Pass 1"}}, {2, {"Pass 1", "Pass 2", "Pass 3"}},
        {3, {"Pass 1", "Pass 2"}},           {4, {"Pass 1", "Pass 2"}},
    };
    for (const auto& c : cases) {
        // The race length is read when the dialog opens, so it is set before each command.
        theApp.m_nRaceLengthType = c.raceLength;
        m_session.Script().ExpectDialog(IDD_ET_PREDICTION, [&](DialogDriver& d) {
            EXPECT_EQ(Items(d.Item(IDC_ET_GOOD_RUNS)), c.listed) << "race length " << c.raceLength;
            d.Ok();
        });
        ChooseEtSettings();
    }
}

TEST_F(RaceCalculators, ReferencesAreChosenAndDeletedButDefaultStays)
{
    LoadMarkedRuns();
    CDlg_ETprediction{m_doc}; // makes the folder and the Default table
    WriteReference("Other");
    WriteReference("Second");
    m_session.Script().ExpectDialog(IDD_ET_PREDICTION, [&](DialogDriver& d) {
        const HWND references = d.Item(IDC_ET_REFERENCES);
        const HWND deleteButton = d.Item(IDC_ET_DELETE_REFERENCE);
        EXPECT_EQ(d.Text(IDC_ET_STATUS), "Now using as reference:\n\nDefault");
        EXPECT_EQ(Selected(references), "Default");
        // Button states change only on the timer refresh, so the test advances one period before
        // it checks them.
        m_session.Advance(CDlg_ETprediction::BUTTON_TIMER_PERIOD);
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_ET_USE_REFERENCE)));
        EXPECT_FALSE(IsWindowEnabled(deleteButton)) << "Default";
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_ET_SAVE_REFERENCE))) << "no good run chosen";
        // Even a click that reaches the handler leaves Default.
        SendMessage(d.Window(), WM_COMMAND, MAKEWPARAM(IDC_ET_DELETE_REFERENCE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(deleteButton));
        EXPECT_TRUE(std::filesystem::exists(Reference("Default")));

        d.Select(IDC_ET_REFERENCES, IndexOf(references, "Second"));
        // Selecting a table alone does not enable Delete; the refresh that follows the selection
        // does.
        m_session.Advance(CDlg_ETprediction::BUTTON_TIMER_PERIOD);
        ASSERT_TRUE(IsWindowEnabled(deleteButton));
        d.Click(IDC_ET_DELETE_REFERENCE);
        EXPECT_FALSE(std::filesystem::exists(Reference("Second")));
        EXPECT_EQ(IndexOf(references, "Second"), LB_ERR);

        d.Select(IDC_ET_REFERENCES, IndexOf(references, "Other"));
        d.Click(IDC_ET_USE_REFERENCE);
        EXPECT_EQ(d.Text(IDC_ET_STATUS), "Now using as reference:\n\nOther") << "at once, without advice";
        EXPECT_EQ(Selected(references), "Other");
        m_session.Advance(CDlg_ETprediction::BUTTON_TIMER_PERIOD);
        EXPECT_FALSE(IsWindowEnabled(deleteButton)) << "the table in use";
        d.Select(IDC_ET_GOOD_RUNS, 0);
        m_session.Advance(CDlg_ETprediction::BUTTON_TIMER_PERIOD);
        SavePngWhenAsked(m_session, d.Window(), "et_prediction");
        d.Ok();
    });
    ChooseEtSettings();
    // After OK the chosen reference is stored in the app's settings, where the test reads it back.
    CString inUse;
    theApp.ReadEtReference(inUse);
    EXPECT_EQ(inUse, CString("Other"));

    // Deleting the table in use, in the moment before the refresh: back to Default, with advice.
    m_session.Script().ExpectDialog(IDD_ET_PREDICTION, [&](DialogDriver& d) {
        d.Select(IDC_ET_REFERENCES, IndexOf(d.Item(IDC_ET_REFERENCES), "Other"));
        d.Click(IDC_ET_DELETE_REFERENCE);
        EXPECT_EQ(d.Text(IDC_ET_STATUS), "Now using as reference:\n\nDefault");
        EXPECT_EQ(Items(d.Item(IDC_ET_REFERENCES)), std::vector<std::string>{"Default"});
        d.Ok();
    });
    // The message box comes after the dialog closes, so it is scripted after the dialog.
    m_session.Script().ExpectMessageBox("Please close ALL opened runs and open them again").Answer(IDOK);
    ChooseEtSettings();
    EXPECT_FALSE(std::filesystem::exists(Reference("Other")));
}

TEST_F(RaceCalculators, SavingAPredictingRunAsksAndNoChangesNothing)
{
    LoadMarkedRuns();
    // Flags the first run as prediction-capable, which makes saving it as a reference ask first.
    m_doc->GetOpenRun(0)->GetRecord()->etPredictionPresent = 1;
    const auto tables = [this] {
        return std::distance(std::filesystem::directory_iterator(m_home / "ETpred"),
                             std::filesystem::directory_iterator());
    };
    // Constructs the dialog so that the folder and the Default table exist before the tables are
    // counted.
    CDlg_ETprediction{m_doc};
    const auto before = tables();
    // Tries No first, then Yes. Both must leave the count of tables and the reference in use
    // unchanged.
    for (int answer : {IDNO, IDYES}) {
        m_session.Script().ExpectDialog(IDD_ET_PREDICTION, [&](DialogDriver& d) {
            d.Select(IDC_ET_GOOD_RUNS, 0);
            m_session.Advance(CDlg_ETprediction::BUTTON_TIMER_PERIOD);
            EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_ET_SAVE_REFERENCE)));
            d.Click(IDC_ET_SAVE_REFERENCE);
            d.Ok();
        });
        m_session.Script().ExpectMessageBox("It looks like this run is ETprediction capable").Answer(answer);
        // Yes: a run of one lap gives no reference; the box says so and no advice to reopen follows.
        if (answer == IDYES)
            m_session.Script().ExpectMessageBox("Nothing was saved: a reference is made of the laps before a run's "
                                                "last lap, and this run has only one lap.")
                .Answer(IDOK);
        ChooseEtSettings();
        // An empty failure list means every scripted box appeared and was answered.
        EXPECT_TRUE(m_session.Script().Failures().empty());
        EXPECT_EQ(tables(), before);
        CString inUse;
        theApp.ReadEtReference(inUse);
        EXPECT_EQ(inUse, CString("Default"));
    }
}

TEST_F(RaceCalculators, EtSettingsAreEnabledForDragstersWithOpenRuns)
{
    // Records the value passed to Enable. A value of -1 left after DoUpdate means the update
    // handler never called Enable.
    struct Recorder : CCmdUI
    {
        int enabled = -1; // -1: left unchanged
        void Enable(BOOL on) override
        {
            enabled = on != FALSE;
            m_bEnableChanged = TRUE;
        }
    };
    auto state = [this](int vehicle) {
        theApp.m_nVehicleType = vehicle;
        Recorder ui;
        ui.m_nID = ID_ET_PREDICTION_SETTINGS;
        // With FALSE, a command that has no update handler is left as it is rather than disabled.
        ui.DoUpdate(m_doc, FALSE);
        return ui.enabled;
    };
    // For example, vehicle 2 gives 0 both with and without runs, while vehicle 7 and vehicle -1
    // give -1, so the handler touches neither.
    const struct { int vehicle, withoutRuns, withRuns; } cases[] = {
        {0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}, {7, -1, -1}, {-1, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(state(c.vehicle), c.withoutRuns) << "vehicle " << c.vehicle;
    LoadMarkedRuns();
    // The same vehicles are checked again with the four runs open. Only vehicles 0 and 1 change,
    // from 0 to 1.
    for (const auto& c : cases)
        EXPECT_EQ(state(c.vehicle), c.withRuns) << "vehicle " << c.vehicle << " with runs";
}

TEST_F(RaceCalculators, GearChartOpensOnlyForJuniorDragsters)
{
    LoadMarkedRuns();
    CDRKRun* run = m_doc->GetOpenRun(0);
    // Gives the first run gear teeth and a wheel size to chart.
    run->GetRecord()->driveNumber = 13;
    run->GetRecord()->drivenNumber = 80;
    run->GetRecord()->wheelCirc = 1422.4f;
    theApp.m_nVehicleType = 1;
    // Vehicle type 1 still returns 1 but shows no window.
    EXPECT_EQ(m_doc->ShowGearChart(run), 1);
    EXPECT_TRUE(m_session.Shown().empty());

    theApp.m_nVehicleType = 0;
    // With vehicle type 0 the chart dialog opens; the script cancels it, and the return value is
    // still 1.
    m_session.Script().ExpectDialog(IDD_GEAR_CHART, [](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(m_doc->ShowGearChart(run), 1);
    ASSERT_EQ(m_session.Shown().size(), 1u);
    EXPECT_EQ(m_session.Shown()[0].caption, "Gear chart");
}

} // namespace
