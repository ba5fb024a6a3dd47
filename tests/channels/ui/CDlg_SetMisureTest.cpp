// "Set Channels" on a loaded run file, headless, driven as a user would: what each sensor code
// shows, what Apply writes into the channel record, the file and the view profile, the clamps,
// and the question on leaving a channel with unapplied edits.

#include "tests/app/ui/DocumentFixture.h"
#include "tests/support/PngOnRequest.h"

#include "channels/CConversioneSensori.h"
#include "channels/ui/CDlg_SetMisure.h"
#include "resources/ids.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKRun.h"
#include "runfile/StoredText.h"
#include "views/CStoredMeas.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace trov::test;
using platform::headless::TestSession;
using platform::ui::DialogDriver;

// The view passed to every profile lookup and to ShowSetChannels.
constexpr int kView = 0;
// Waiting a second before each click keeps two clicks on the same spot from being read as a double
// click.
constexpr uint32_t kMomentLater = 1000; // ms

// The centre of a button of a Yes/No/Cancel box, which lays its buttons out in one centred row
// along its bottom: 75 pixels wide, 6 apart, 12 above the edge.
CPoint YesNoCancelButton(HWND box, int index)
{
    // Height 23 places the y at the button's vertical centre: 12 pixels plus half a button above
    // the client bottom. Example: a 300-pixel-wide client gives a row of 3 × 81 − 6 = 237 pixels
    // starting at (300 − 237) / 2 = 31, so button 1 centres at 31 + 81 + 37 = 149.
    constexpr int width = 75, height = 23, gap = 6, margin = 12, count = 3;
    CRect client;
    GetClientRect(box, &client);
    const int left = (client.Width() - (count * (width + gap) - gap)) / 2;
    return {left + index * (width + gap) + width / 2, client.bottom - margin - height / 2};
}

// The racer's answers to the question on unapplied edits, given with the box's own keys and buttons.
struct QuestionAnswer
{
    // Shown by SCOPED_TRACE, so a failure names the answer.
    const char* how;
    // Presses the answer. It gets the box window because clicks need its client rectangle.
    std::function<void(TestSession&, HWND box)> press;
    // The result the box must report once it closes.
    int result;
};
// Every result is covered, Cancel in three ways. Return presses the default Yes, and two Tabs move
// focus from Yes past No to Cancel before Return.
const QuestionAnswer kAnswers[] = {
    {"Yes, Return on the default button", [](TestSession& s, HWND) { s.Key(VK_RETURN); }, IDYES},
    {"No, clicked", [](TestSession& s, HWND box) { s.Click(box, YesNoCancelButton(box, 1)); }, IDNO},
    {"Cancel, clicked", [](TestSession& s, HWND box) { s.Click(box, YesNoCancelButton(box, 2)); }, IDCANCEL},
    {"Cancel, Escape", [](TestSession& s, HWND) { s.Key(VK_ESCAPE); }, IDCANCEL},
    {"Cancel, Return on it",
     [](TestSession& s, HWND) {
         s.Key(VK_TAB);
         s.Key(VK_TAB);
         s.Key(VK_RETURN);
     },
     IDCANCEL},
};

class SetChannels : public DocumentTest
{
protected:
    // The sensor database must be open before the run file loads, and it stays open until TearDown
    // has closed the documents.
    void SetUp() override
    {
        CString error;
        ASSERT_TRUE(theApp.OpenSensorDatabase(error)) << error.GetString();
        RunFileContent content = TestRunFile({{.id = 1, .duration = 9000, .start = 300}});
        content.channels[0].params[0] = 2000.0f; // wheel circumference, mm
        content.channels[0].params[1] = 4.0f;    // magnets
        content.channels[1].params[0] = 1.0f;    // pulses choice "/ 2"
        content.channels[1].params[1] = 12000.0f;
        m_doc->LoadDrkFile(WriteRunFile("Day.drk", content), -1, FALSE, TRUE);
        ASSERT_EQ(m_doc->GetLoadedFileCount(), 1);
        m_file = m_doc->GetLoadedFile(0);
        ASSERT_GE(Profiles().GetStoredMeasCount(kView), 3);
    }

    // The run files hold the converter: they go before the sensor database closes.
    void TearDown() override
    {
        theApp.CloseAllDocuments(FALSE);
        theApp.CloseSensorDatabase();
    }

    ViewSetProfile& Profiles() const { return *m_doc->GetViewSetProfile(); }
    // Looks the channel up by name on every call, so the reference follows the current record even
    // after a reload or a rename.
    DRK_MEASURE& Record(const char* name) const { return *m_file->GetMeasureRecord(m_file->FindMeasure(name)); }
    static CDlg_SetMisure& Dialog(DialogDriver& d)
    {
        // MFC's FromHandlePermanent finds only windows it has attached permanently, which is how
        // the dialog object is reached from the driver's handle.
        return *static_cast<CDlg_SetMisure*>(CWnd::FromHandlePermanent(d.Window()));
    }
    // Runs the dialog on a channel; the script acts on it, then the dialog is cancelled if still open.
    void RunOn(const char* channel, const std::function<void(DialogDriver&, CDlg_SetMisure&)>& script)
    {
        // The script runs when the dialog with this id opens, inside its modal loop. Cancelling
        // afterwards ends that loop, so ShowSetChannels returns.
        m_session.Script().ExpectDialog(IDD_SET_CHANNELS, [&](DialogDriver& d) {
            script(d, Dialog(d));
            if (d.IsOpen())
                d.Cancel();
        });
        m_doc->ShowSetChannels(kView, 0, m_file->FindMeasure(channel));
        // Failures the script records, such as an expected box that never appeared, are collected
        // here and must be none.
        EXPECT_EQ(m_session.Script().TakeFailures(), std::vector<std::string>{});
    }
    static int ItemOf(CDlg_SetMisure& dialog, const char* name)
    {
        int item = 0;
        // Returns the item count when no item's first column matches, so callers compare against
        // GetItemCount to find a missing name.
        while (item < dialog.m_channelList.GetItemCount() && dialog.m_channelList.GetItemText(item, 0) != name)
            ++item;
        return item;
    }
    static void SelectChannel(CDlg_SetMisure& dialog, const char* name)
    {
        const int item = ItemOf(dialog, name);
        ASSERT_LT(item, dialog.m_channelList.GetItemCount()) << name;
        // Sets selection and focus directly, without a click. The dialog learns of the change
        // through the list's change notifications.
        dialog.m_channelList.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // A mouse click on a channel's name in the list or on a run tab, as the racer makes it: a
    // moment after the last one, so that two clicks on one place are no double click.
    void ClickChannel(CDlg_SetMisure& dialog, const char* name)
    {
        CRect label;
        // ItemOf's past-the-end index makes GetItemRect fail, so an unknown name fails this
        // assertion.
        ASSERT_TRUE(dialog.m_channelList.GetItemRect(ItemOf(dialog, name), &label, LVIR_LABEL)) << name;
        m_session.Advance(kMomentLater);
        // Clicks the centre of the label in list coordinates, so the hit lands on the name rather
        // than on empty row space.
        m_session.Click(dialog.m_channelList.m_hWnd, label.CenterPoint());
    }
    void ClickRunTab(CDlg_SetMisure& dialog, int tab)
    {
        CRect rect;
        // The click goes to the centre of the tab's rectangle in tab-control coordinates.
        ASSERT_TRUE(dialog.m_runTabs.GetItemRect(tab, &rect));
        m_session.Advance(kMomentLater);
        m_session.Click(dialog.m_runTabs.m_hWnd, rect.CenterPoint());
    }
    // How many times the question on unapplied edits has been shown so far.
    size_t Questions() const
    {
        // Counts every modal shown in the whole session with the question's text. Tests therefore
        // compare against a count read before the action.
        return static_cast<size_t>(std::count_if(m_session.Shown().begin(), m_session.Shown().end(),
                                                 [](const platform::ui::ShownModal& shown) {
                                                     return shown.text == CDlg_SetMisure::kChangedQuestion;
                                                 }));
    }
    static float Sample(CDRK* file, const char* name, int index)
    {
        // Reads the converted float samples, so after an Apply it reflects the new conversion.
        return file->GetFloatSamples(file->FindMeasure(name))[index];
    }

    // Set in SetUp to the single loaded file. Runs loaded later do not replace it.
    CDRK* m_file = nullptr;
};

TEST_F(SetChannels, EngineSpeedPulsesAreMarkedChangedAndClearedWhenSetBackToTheLoggedValue)
{
    // Read before the dialog opens, so that restoring the logged pulses can be compared exactly.
    const float rpmBefore = Sample(m_file, "RPM", 10);
    RunOn("RPM", [&](DialogDriver& d, CDlg_SetMisure& dialog) {
        EXPECT_EQ(d.Text(IDC_SC_CHANNEL_NAME), "RPM");
        EXPECT_EQ(d.Text(IDC_SC_SAMPLING_RATE), "20");
        // For this code the pulses list is shown and the row 1 edit is hidden.
        EXPECT_TRUE(IsWindowVisible(d.Item(IDC_SC_PULSES)));
        EXPECT_FALSE(IsWindowVisible(d.Item(IDC_SC_ROW1)));
        EXPECT_EQ(d.Text(IDC_SC_ROW1_LABEL), "Number of pulses per engine revolution");
        EXPECT_EQ(d.Text(IDC_SC_ROW2_LABEL), "Max RPM value");
        // The unit is locked, and Apply stays disabled until something is edited.
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_SC_UNIT)));
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_SC_APPLY)));

        // Choosing pulses item 3 marks the record: parameter 2 gets PULSES_CHANGED_MARK and
        // parameter 3 gets the chosen 3.
        d.Select(IDC_SC_PULSES, 3);
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_SC_APPLY)));
        d.Click(IDC_SC_APPLY);
        EXPECT_EQ(Record("RPM").params[2], PULSES_CHANGED_MARK);
        EXPECT_EQ(Record("RPM").params[3], 3.0f);
        // The old-value label appears on row 4, which shows that the controls were rebuilt from
        // the updated record.
        EXPECT_EQ(d.Text(IDC_SC_ROW4_LABEL), "Old value for RPM pulses") << "the controls show the record again";
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_SC_APPLY)));
        EXPECT_NE(Sample(m_file, "RPM", 10), rpmBefore) << "the channel is converted again";

        // Item 1 matches the logged choice that SetUp put in record 1, the RPM record. Apply
        // clears the mark back to 0, and the samples return exactly to their earlier value.
        d.Select(IDC_SC_PULSES, 1);
        d.Click(IDC_SC_APPLY);
        EXPECT_EQ(Record("RPM").params[2], 0.0f);
        EXPECT_EQ(Sample(m_file, "RPM", 10), rpmBefore);
        (void)dialog;
    });
    // Applying a change and then undoing it still leaves the file marked modified.
    EXPECT_TRUE(m_file->IsModified());
}

TEST_F(SetChannels, WheelCircumferenceIsRaisedToItsMinimumAndKeepsTheLoggedMagnets)
{
    // With length units switched, the circumference is shown and typed in inches: 2000 mm shows as
    // about 78.74.
    theApp.GetUnitSystem()->SetLengthUnits(TRUE);
    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure&) {
        EXPECT_EQ(d.Text(IDC_SC_ROW1_LABEL), "Wheel circumference [inches]:");
        EXPECT_NEAR(std::stof(d.Text(IDC_SC_ROW1)), 2000.0f / 25.4f, 1e-3);
        EXPECT_EQ(d.Text(IDC_SC_ROW2_LABEL), "Number of magnets (or teeth) per revolution:");
        SavePngWhenAsked(m_session, d.Window(), "set-channels-wheel");
        // Five inches is below the minimum. OK raises it, and the stored changed value is 10
        // inches, 254 mm.
        d.Type(IDC_SC_ROW1, "5");
        d.Ok();
        EXPECT_FALSE(d.IsOpen());
    });
    const DRK_MEASURE& speed = Record("Speed");
    // The new circumference goes to parameter 3 with the mark in parameter 2, while parameters 0
    // and 4 keep the logged 2000 mm and 4 magnets.
    EXPECT_EQ(speed.params[2], PULSES_CHANGED_MARK);
    EXPECT_FLOAT_EQ(speed.params[3], 10.0f * 25.4f);
    EXPECT_EQ(speed.params[4], 4.0f) << "the logged magnet count is kept";
    EXPECT_EQ(speed.params[0], 2000.0f) << "the logged circumference stays as the old value";

    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure&) {
        // Once the record is marked, row 4 shows the old value and the row 2 label loses its
        // colon.
        EXPECT_EQ(d.Text(IDC_SC_ROW4_LABEL), "Old value for wheel circumference");
        EXPECT_EQ(d.Text(IDC_SC_ROW2_LABEL), "Number of magnets (or teeth) per revolution");
        // Half a magnet is raised to one.
        d.Type(IDC_SC_ROW2, "0.5");
        d.Click(IDC_SC_APPLY);
    });
    EXPECT_EQ(Record("Speed").params[4], 1.0f) << "at least one magnet";
    EXPECT_EQ(Record("Speed").params[3], 10.0f * 25.4f) << "the changed circumference is not taken back";
}

TEST_F(SetChannels, ScaleAlarmsAndCorrectionAreClampedAndReachTheViewProfile)
{
    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure&) {
        // The alarm value edit is enabled only after its checkbox is ticked.
        EXPECT_FALSE(IsWindowEnabled(d.Item(IDC_SC_ALARM_MAX_VALUE)));
        // Each entry is out of range: -2e6 is clamped to -1e6, gain 5000 to 1000, and offset
        // -600000 to -500000.
        d.Type(IDC_SC_PLOT_MIN, "-2e6");
        d.Type(IDC_SC_PLOT_MAX, "250");
        d.Click(IDC_SC_ALARM_MAX_CHECK);
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_SC_ALARM_MAX_VALUE)));
        d.Type(IDC_SC_ALARM_MAX_VALUE, "200");
        d.Type(IDC_SC_GAIN, "5000");
        d.Type(IDC_SC_OFFSET, "-600000");
        // Filter steps item 3 lands in the low five bits of userFilter.
        d.Select(IDC_SC_FILTER_STEPS, 3);
        d.Click(IDC_SC_APPLY);
    });
    const DRK_MEASURE& speed = Record("Speed");
    EXPECT_EQ(speed.plotMin, -1e6f);
    EXPECT_EQ(speed.plotMax, 250.0f);
    // Ticking the alarm max check sets bit 0x10 and leaves bit 0x01 clear.
    EXPECT_TRUE(speed.alarmFlags & 0x10);
    EXPECT_FALSE(speed.alarmFlags & 0x01);
    EXPECT_EQ(speed.alarmHigh, 200.0f);
    EXPECT_EQ(speed.gain, 1000.0f);
    EXPECT_EQ(speed.offset, -500000.0f);
    EXPECT_EQ(speed.userFilter & 0x1F, 3);
    // The view profile's stored measure gets the same clamped scale and the same alarm.
    const CStoredMeas* stored = Profiles().FindStoredMeas(kView, "Speed");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->iniz, -1e6f);
    EXPECT_EQ(stored->fine, 250.0f);
    EXPECT_EQ(stored->b_al_max, 1);
    EXPECT_EQ(stored->al_max, 200.0f);
}

TEST_F(SetChannels, ARenamedChannelIsCleanedCutAndGetsItsOwnStoredMeasure)
{
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    // The first name is cut to 19 characters. The second loses '*' and ',' but keeps its space.
    for (const Case& c : {Case{"Left rear wheel speed xyz", "Left rear wheel spe"}, Case{"Wheel*speed, rear", "Wheelspeed rear"}}) {
        SCOPED_TRACE(c.typed);
        // A renamed channel adds a stored measure under its new name, so the count grows by one in
        // each case.
        const int storedBefore = Profiles().GetStoredMeasCount(kView);
        RunOn("RPM", [&](DialogDriver& d, CDlg_SetMisure&) {
            d.Type(IDC_SC_CHANNEL_NAME, c.typed);
            d.Click(IDC_SC_APPLY);
        });
        // The renamed record is read by index 1, the RPM record, because its name has changed.
        const DRK_MEASURE* record = m_file->GetMeasureRecord(1);
        EXPECT_EQ(StoredTextToString(record->name), c.stored);
        ASSERT_EQ(Profiles().GetStoredMeasCount(kView), storedBefore + 1);
        const CStoredMeas* stored = Profiles().FindStoredMeas(kView, c.stored);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->fine, record->plotMax);
        EXPECT_EQ(stored->fmt, m_file->GetMeasureFormat(1));
        // Restores the name so the next case finds RPM again. The 4 bytes include the terminator.
        std::memcpy(m_file->GetMeasureRecord(1)->name, "RPM", 4);
    }
}

TEST_F(SetChannels, LeavingAChannelWithUnappliedEditsAsks)
{
    const float gainBefore = Record("Speed").gain;
    struct Case
    {
        int answer;
        const char* selectedAfter;
        float gainAfter;
    };
    // Cancel stays on Speed with its edit pending, No moves to RPM and drops the edit, and Yes
    // applies gain 2 before moving.
    for (const Case& c : {Case{IDCANCEL, "Speed", gainBefore}, Case{IDNO, "RPM", gainBefore}, Case{IDYES, "RPM", 2.0f}}) {
        SCOPED_TRACE(c.answer);
        RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure& dialog) {
            d.Type(IDC_SC_GAIN, "2");
            // The box must be expected before SelectChannel, because setting the selection already
            // asks.
            m_session.Script().ExpectMessageBox(CDlg_SetMisure::kChangedQuestion).Answer(c.answer);
            SelectChannel(dialog, "RPM");
            EXPECT_EQ(d.Text(IDC_SC_CHANNEL_NAME), c.selectedAfter);
            EXPECT_EQ(dialog.HasChanges(), c.answer == IDCANCEL) << "No drops the edits";
        });
        EXPECT_EQ(Record("Speed").gain, c.gainAfter);
        EXPECT_EQ(Record("RPM").gain, 1.0f) << "nothing spills into the next channel";
    }
}

// A click on another channel with unapplied edits asks once, however the list reports the click
// and however the racer answers: Cancel stays on the edited channel with its edits, No moves on
// without them, Yes applies them first. The next click is a question of its own.
TEST_F(SetChannels, AClickOnAnotherChannelAsksOnce)
{
    const float gainBefore = Record("Speed").gain;
    for (const QuestionAnswer& answer : kAnswers) {
        SCOPED_TRACE(answer.how);
        RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure& dialog) {
            d.Type(IDC_SC_GAIN, "2");
            // Do answers with real keys and clicks on the box instead of a scripted result, so the
            // box's own handling is tested too.
            m_session.Script().ExpectMessageBox(CDlg_SetMisure::kChangedQuestion).Do([&](DialogDriver& box) {
                answer.press(m_session, box.Window());
            });
            // The count is taken relative to this point, because earlier answers in the loop leave
            // their questions in the session history.
            const size_t questionsBefore = Questions();
            ClickChannel(dialog, "RPM");
            EXPECT_EQ(Questions() - questionsBefore, 1u);
            EXPECT_EQ(m_session.Shown().back().result, answer.result);
            const char* shown = answer.result == IDCANCEL ? "Speed" : "RPM";
            EXPECT_EQ(d.Text(IDC_SC_CHANNEL_NAME), shown);
            // The list selection follows the channel shown: after Cancel it goes back to Speed.
            EXPECT_EQ(dialog.m_channelList.GetNextItem(-1, LVNI_SELECTED), ItemOf(dialog, shown));
            // Only Cancel leaves edits pending, so only it can test a second question.
            if (answer.result != IDCANCEL)
                return;
            EXPECT_EQ(d.Text(IDC_SC_GAIN), "2") << "the edits stay";
            // A second click asks again as a new question, answered No this time.
            m_session.Script().ExpectMessageBox(CDlg_SetMisure::kChangedQuestion).Answer(IDNO);
            ClickChannel(dialog, "RPM");
            EXPECT_EQ(Questions() - questionsBefore, 2u);
            EXPECT_EQ(d.Text(IDC_SC_CHANNEL_NAME), "RPM");
        });
        EXPECT_EQ(Record("Speed").gain, answer.result == IDYES ? 2.0f : gainBefore);
        EXPECT_EQ(Record("RPM").gain, 1.0f) << "nothing spills into the next channel";
        // Restores the gain so that the next answer starts from the same record.
        Record("Speed").gain = gainBefore;
    }
}

// While the question is open the dialog behind it takes no click: a second click on the channel
// neither asks again nor moves, and the answer still decides.
TEST_F(SetChannels, TheDialogTakesNoClickWhileTheQuestionIsOpen)
{
    // Cancel is given by a click on the box's third button.
    const auto& answerWith = kAnswers[2].press; // Cancel, clicked
    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure& dialog) {
        d.Type(IDC_SC_GAIN, "2");
        bool dialogEnabled = true;
        // While the box is open, this reads whether the dialog behind is enabled, then clicks RPM
        // on it before clicking Cancel.
        m_session.Script().ExpectMessageBox(CDlg_SetMisure::kChangedQuestion).Do([&](DialogDriver& box) {
            dialogEnabled = dialog.IsWindowEnabled() != FALSE;
            trov::test::SavePngWhenAsked(m_session, dialog.m_hWnd, "trov_set_channels_behind_question");
            trov::test::SavePngWhenAsked(m_session, box.Window(), "trov_set_channels_question");
            ClickChannel(dialog, "RPM");
            answerWith(m_session, box.Window());
        });
        const size_t questionsBefore = Questions();
        ClickChannel(dialog, "RPM");
        EXPECT_FALSE(dialogEnabled);
        // Only the first click asked. The click made during the question neither asked again nor
        // moved the selection.
        EXPECT_EQ(Questions() - questionsBefore, 1u);
        EXPECT_EQ(d.Text(IDC_SC_CHANNEL_NAME), "Speed");
        EXPECT_EQ(d.Text(IDC_SC_GAIN), "2");
        // The dialog is enabled again once the box closes.
        EXPECT_TRUE(dialog.IsWindowEnabled());
    });
}

// Other ways of leaving a channel with unapplied edits ask once too: a key in the list, a Yes
// whose Apply is refused (the channel stays), a click while no channel is selected.
TEST_F(SetChannels, OtherWaysOfLeavingAChannelAskOnce)
{
    using Step = std::function<void(CDlg_SetMisure&)>;
    struct Case
    {
        const char* what;
        Step prepare;
        Step leave;
        int answer;
        const char* warning; // a message box the answer brings, if any
        // The channel name the dialog must show afterwards.
        const char* shownAfter;
    };
    // Used by cases that need no preparation.
    const Step nothing = [](CDlg_SetMisure&) {};
    // The second case's Min of 9000 is above Max, so the Yes answer's Apply is refused with the
    // scale warning and the dialog stays on Speed.
    const Case cases[] = {
        {"Down arrow, Cancel", nothing,
         [&](CDlg_SetMisure& dialog) {
             ::SetFocus(dialog.m_channelList.m_hWnd);
             // Down in the focused list moves the selection away from Speed, which asks.
             m_session.Key(VK_DOWN);
         },
         IDCANCEL, nullptr, "Speed"},
        {"Yes with a plotting scale upside down",
         [&](CDlg_SetMisure& dialog) { DialogDriver(dialog.m_hWnd).Type(IDC_SC_PLOT_MIN, "9000"); },
         [&](CDlg_SetMisure& dialog) { ClickChannel(dialog, "RPM"); }, IDYES, "Plotting scale: Min", "Speed"},
        {"no channel selected",
         [&](CDlg_SetMisure& dialog) {
             // A click below the channels, answered No, leaves the list without a selection.
             DialogDriver(dialog.m_hWnd).Type(IDC_SC_OFFSET, "5");
             // Expected before the click, because the click itself brings the question for the
             // offset edit.
             m_session.Script().ExpectMessageBox(CDlg_SetMisure::kChangedQuestion).Answer(IDNO);
             CRect client;
             dialog.m_channelList.GetClientRect(&client);
             m_session.Advance(kMomentLater);
             // An x of 10 keeps the click inside the list.
             m_session.Click(dialog.m_channelList.m_hWnd, CPoint(10, client.bottom - 5));
             EXPECT_EQ(dialog.m_channelList.GetNextItem(-1, LVNI_SELECTED), -1);
         },
         [&](CDlg_SetMisure& dialog) { ClickChannel(dialog, "RPM"); }, IDNO, nullptr, "RPM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure& dialog) {
            c.prepare(dialog);
            // The gain is typed after the preparation, so every case leaves with edits not yet
            // applied.
            d.Type(IDC_SC_GAIN, "2");
            m_session.Script().ExpectMessageBox(CDlg_SetMisure::kChangedQuestion).Answer(c.answer);
            // The warning comes after the question is answered, so it is queued second.
            if (c.warning)
                m_session.Script().ExpectMessageBox(c.warning).Answer(IDOK);
            const size_t questionsBefore = Questions();
            c.leave(dialog);
            // Exactly one question per leave. In the third case, the question asked during
            // preparation came before this count was read.
            EXPECT_EQ(Questions() - questionsBefore, 1u);
            EXPECT_EQ(d.Text(IDC_SC_CHANNEL_NAME), c.shownAfter);
        });
    }
}

// After every answer the keyboard is back in the channel list, on the channel that kept the
// selection: a Down refused with Cancel asks again at the next Down, about the channel after the
// selected one, and keys typed ahead for that question answer it instead of pressing the dialog's
// OK. All keys come in bursts, as a racer types them.
TEST_F(SetChannels, TheKeysAfterAQuestionGoOnFromTheSelectedChannel)
{
    const float gainBefore = Record("Speed").gain;
    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure& dialog) {
        // A channel must follow Speed for Down to reach.
        const int speed = ItemOf(dialog, "Speed");
        ASSERT_LT(speed + 1, dialog.m_channelList.GetItemCount());
        const CString next = dialog.m_channelList.GetItemText(speed + 1, 0);
        d.Type(IDC_SC_GAIN, "2");
        // Clicking the channel already shown asks nothing, as the next count of 1 proves, and it
        // gives the list the focus.
        ClickChannel(dialog, "Speed"); // back to the list, on the channel shown
        ASSERT_EQ(::GetFocus(), dialog.m_channelList.m_hWnd);

        // Down asks and Escape cancels. Focus must come back to the list for the next burst.
        m_session.Keys({VK_DOWN, VK_ESCAPE});
        EXPECT_EQ(Questions(), 1u);
        EXPECT_EQ(::GetFocus(), dialog.m_channelList.m_hWnd);
        // Yes, No, Cancel: the third button.
        m_session.Keys({VK_DOWN, VK_TAB, VK_TAB, VK_RETURN});
        EXPECT_EQ(Questions(), 2u);
        ASSERT_TRUE(d.IsOpen()) << "the keys pressed the dialog's OK";
        EXPECT_EQ(m_session.Shown().back().result, IDCANCEL);
        EXPECT_EQ(d.Text(IDC_SC_CHANNEL_NAME), "Speed");
        EXPECT_EQ(d.Text(IDC_SC_GAIN), "2") << "the edits stay";

        // From Yes one Tab reaches No. The selection and focus move only one item past Speed.
        m_session.Keys({VK_DOWN, VK_TAB, VK_RETURN}); // No
        EXPECT_EQ(Questions(), 3u);
        EXPECT_EQ(m_session.Shown().back().result, IDNO);
        EXPECT_EQ(d.Text(IDC_SC_CHANNEL_NAME), next.GetString());
        EXPECT_EQ(dialog.m_channelList.GetNextItem(-1, LVNI_SELECTED), speed + 1);
        EXPECT_EQ(dialog.m_channelList.GetNextItem(-1, LVNI_FOCUSED), speed + 1);
        trov::test::SavePngWhenAsked(m_session, dialog.m_hWnd, "trov_set_channels_keys_after_questions");
    });
    EXPECT_EQ(Record("Speed").gain, gainBefore) << "nothing was applied";
}

// The same for a click on another run's tab.
TEST_F(SetChannels, AClickOnAnotherRunTabAsksOnce)
{
    // A second run adds a second tab.
    m_doc->LoadDrkFile(WriteRunFile("Night.drk", TestRunFile({{.id = 2}})), -1, FALSE, TRUE);
    ASSERT_EQ(m_doc->GetOpenRunCount(), 2);
    for (const QuestionAnswer& answer : kAnswers) {
        SCOPED_TRACE(answer.how);
        CDRK* edited = nullptr;
        float gainBefore = 0.0f;
        RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure& dialog) {
            // The file and its gain are read from the dialog, because the tab in view may belong
            // to either run.
            edited = dialog.m_file;
            gainBefore = edited->GetMeasureRecord(dialog.m_channel)->gain;
            const int tabBefore = dialog.m_runTabs.GetCurSel();
            d.Type(IDC_SC_GAIN, "2");
            m_session.Script().ExpectMessageBox(CDlg_SetMisure::kChangedQuestion).Do([&](DialogDriver& box) {
                answer.press(m_session, box.Window());
            });
            const size_t questionsBefore = Questions();
            // With two tabs, 1 − tabBefore is always the other one.
            ClickRunTab(dialog, 1 - tabBefore);
            EXPECT_EQ(Questions() - questionsBefore, 1u);
            EXPECT_EQ(m_session.Shown().back().result, answer.result);
            const bool stays = answer.result == IDCANCEL;
            EXPECT_EQ(dialog.m_runTabs.GetCurSel(), stays ? tabBefore : 1 - tabBefore);
            EXPECT_EQ(dialog.m_file == edited, stays);
            // After a switch the other run's Speed shows its gain of 1; Cancel keeps the typed 2.
            EXPECT_EQ(d.Text(IDC_SC_GAIN), stays ? "2" : "1");
            if (!stays)
                return;
            m_session.Script().ExpectMessageBox(CDlg_SetMisure::kChangedQuestion).Answer(IDNO);
            ClickRunTab(dialog, 1 - tabBefore);
            EXPECT_EQ(Questions() - questionsBefore, 2u);
            EXPECT_EQ(dialog.m_runTabs.GetCurSel(), 1 - tabBefore);
        });
        ASSERT_NE(edited, nullptr);
        DRK_MEASURE& speed = *edited->GetMeasureRecord(edited->FindMeasure("Speed"));
        EXPECT_EQ(speed.gain, answer.result == IDYES ? 2.0f : gainBefore);
        // Resets the edited run's gain so the next answer starts from the same state.
        speed.gain = gainBefore;
    }
}

TEST_F(SetChannels, ATextThatIsNoNumberIsReportedAndNothingIsWritten)
{
    // The modified state is compared with its value before the dialog, not with false.
    const int modifiedBefore = m_file->IsModified();
    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure&) {
        d.Type(IDC_SC_PLOT_MAX, "300");
        d.Type(IDC_SC_GAIN, "fast");
        // OK with a gain that is not a number brings an error box, and after it the dialog stays
        // open.
        m_session.Script().ExpectMessageBox("number").Answer(IDOK);
        d.Ok();
        EXPECT_TRUE(d.IsOpen());
    });
    // The valid plot max typed alongside it is not written either, so the whole Apply is refused.
    EXPECT_NE(Record("Speed").plotMax, 300.0f);
    EXPECT_EQ(m_file->IsModified(), modifiedBefore);
}

// A plotting scale whose Min is not below its Max is refused at Apply and at OK with a message
// naming the field; nothing is written and the dialog stays open. A scale left untouched is not
// checked, so values stored in files stay as they are.
TEST_F(SetChannels, APlotScaleMinNotBelowItsMaxIsRefused)
{
    const float minBefore = Record("Speed").plotMin, maxBefore = Record("Speed").plotMax;
    // 9000 is above the Max of -100, and -100 equals it. Both are refused, so Min must be strictly
    // lower.
    for (const char* min : {"9000", "-100"}) {
        SCOPED_TRACE(min);
        RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure&) {
            d.Type(IDC_SC_PLOT_MIN, min);
            d.Type(IDC_SC_PLOT_MAX, "-100");
            // Apply and OK each bring a box, each checked against its own text.
            m_session.Script().ExpectMessageBox("Plotting scale: Min").Answer(IDOK);
            d.Click(IDC_SC_APPLY);
            m_session.Script().ExpectMessageBox("must be lower than Max").Answer(IDOK);
            d.Ok();
            EXPECT_TRUE(d.IsOpen());
        });
        EXPECT_TRUE(m_session.Script().Failures().empty());
        EXPECT_EQ(Record("Speed").plotMin, minBefore);
        EXPECT_EQ(Record("Speed").plotMax, maxBefore);
    }
    CStoredMeas* stored = Profiles().FindStoredMeas(kView, "Speed");
    ASSERT_NE(stored, nullptr);
    // An inverted scale is put straight into the profile. An OK that does not touch the scale must
    // accept it and leave it as it was.
    stored->iniz = 50.0f;
    stored->fine = 10.0f;
    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure&) {
        d.Type(IDC_SC_GAIN, "2");
        d.Ok();
        EXPECT_FALSE(d.IsOpen());
    });
    EXPECT_EQ(Record("Speed").gain, 2.0f);
    EXPECT_EQ(stored->iniz, 50.0f);
}

// What each sensor family shows and lets the user edit, on the speed channel's record.
TEST_F(SetChannels, EachSensorCodeShowsItsRowsAndEnablesItsEdits)
{
    struct Case
    {
        uint16_t code;
        std::vector<std::string> labels; // rows 1 to 5
        std::vector<bool> enabled;       // row edits 1 to 5
        bool unitEnabled;
    };
    const std::string none = "Parameter not used.";
    const std::vector<Case> cases = {
        {7, {"ADC zero value", "Top value", "ADC top value", none, none}, {false, true, false, false, false}, true},
        {8, {"ADC zero value", "ADC bottom value", "Bottom value", "ADC top value", "Top value"},
         {false, false, true, false, true}, true},
        {11, {"ADC zero value", none, none, none, none}, {false, false, false, false, false}, false},
        {17, {"X (0)", "Y (0)", "X (1)", "Y (1)", none}, {true, true, true, true, false}, true},
        {38, {"ADC zero value", "Top value pressure sensor [bar]", "SENSOR top value", "Multiply factor", none},
         {false, true, false, true, false}, false},
        {86, {"0th curve coefficient", "1st curve coefficient", "2nd curve coefficient", "3rd curve coefficient",
              "4th curve coefficient"},
         {false, false, false, false, false}, true},
        {999, {"Minimum value", "Maximum value", none, none, none}, {false, false, false, false, false}, true},
        {5, {none, none, none, none, none}, {false, false, false, false, false}, false},
    };
    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure& dialog) {
        constexpr int labels[5] = {IDC_SC_ROW1_LABEL, IDC_SC_ROW2_LABEL, IDC_SC_ROW3_LABEL, IDC_SC_ROW4_LABEL,
                                   IDC_SC_ROW5_LABEL};
        constexpr int edits[5] = {IDC_SC_ROW1, IDC_SC_ROW2, IDC_SC_ROW3, IDC_SC_ROW4, IDC_SC_ROW5};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code);
            // Changes the code on the record and reloads the dialog with the unit text km/h, so
            // each case's unit enable depends on the code alone.
            Record("Speed").sensorCode = c.code;
            // The whole field is cleared first because the 4 copied bytes of km/h carry no
            // terminator.
            std::memset(Record("Speed").unit, 0, sizeof Record("Speed").unit);
            std::memcpy(Record("Speed").unit, "km/h", 4);
            dialog.ShowChannel();
            for (int row = 0; row < 5; ++row) {
                EXPECT_EQ(d.Text(labels[row]), c.labels[row]) << "row " << row + 1;
                EXPECT_EQ(IsWindowEnabled(d.Item(edits[row])) != 0, c.enabled[row]) << "row " << row + 1;
            }
            EXPECT_EQ(IsWindowEnabled(d.Item(IDC_SC_UNIT)) != 0, c.unitEnabled);
        }
        // Gear detection lists its ten values, two 16-bit halves per parameter.
        const uint32_t packed = (20u << 16) | 10u;
        std::memcpy(&Record("Speed").params[0], &packed, sizeof packed);
        Record("Speed").sensorCode = 90;
        dialog.ShowChannel();
        EXPECT_EQ(d.Text(IDC_SC_ROW1_LABEL), "[0] 10 - [1] 20");
    });
}

TEST_F(SetChannels, ThreePointPotentiometerKeepsOnlyTheRightSignAtEachEnd)
{
    // Set before RunOn, so the dialog opens on code 8.
    Record("Speed").sensorCode = 8;
    struct Case
    {
        const char* bottom;
        const char* top;
        float storedBottom;
        float storedTop;
    };
    // The bottom must be negative and the top positive: -40 and 60 are kept, while 40 and -60 are
    // both stored as 0.
    for (const Case& c : {Case{"-40", "60", -40.0f, 60.0f}, Case{"40", "-60", 0.0f, 0.0f}}) {
        RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure&) {
            d.Type(IDC_SC_ROW3, c.bottom);
            d.Type(IDC_SC_ROW5, c.top);
            d.Click(IDC_SC_APPLY);
        });
        EXPECT_EQ(Record("Speed").params[2], c.storedBottom);
        EXPECT_EQ(Record("Speed").params[4], c.storedTop);
    }
}

TEST_F(SetChannels, AppliedSettingsAreSavedWithTheFile)
{
    // An analogue input with a plain unit text, so the unit may be edited.
    Record("Speed").sensorCode = 7;
    // Two bytes copy "V" together with its terminator.
    std::memcpy(Record("Speed").unit, "V", 2);
    RunOn("Speed", [&](DialogDriver& d, CDlg_SetMisure&) {
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_SC_UNIT)));
        // The stored unit is cut to nine characters, so it reads back as "volts-lon".
        d.Type(IDC_SC_UNIT, "volts-long");
        d.Type(IDC_SC_OFFSET, "7");
        // Lets pending messages settle before the optional screenshot.
        m_session.Pump();
        SavePngWhenAsked(m_session, d.Window(), "set-channels");
        d.Ok();
    });
    // The path and sample are read before unloading, because m_file is not used after
    // UnloadDrkFile.
    const CString path = m_file->GetFolder() + m_file->GetFileName();
    const float speed = Sample(m_file, "Speed", 10);
    m_doc->UnloadDrkFile(m_file, -1);
    // A fresh object built on the app's converter reads the saved file, so the offset, the unit
    // and sample 10 all come from disk.
    CDRK reopened(theApp.GetConverter(), theApp.GetMathEngine(), DRK_DEFAULT_SEGMENTS);
    int result = 0;
    ASSERT_TRUE(reopened.OpenRunFile(path, 1, 1, 0, &result, 4, 0, 0));
    const DRK_MEASURE* record = reopened.GetMeasureRecord(reopened.FindMeasure("Speed"));
    EXPECT_EQ(record->offset, 7.0f);
    EXPECT_EQ(StoredBytesToString(reinterpret_cast<const char*>(record->unit), sizeof record->unit), "volts-lon");
    EXPECT_EQ(Sample(&reopened, "Speed", 10), speed);
}

} // namespace
