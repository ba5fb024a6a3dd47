/*
 * These tests run the gear settings dialog through a scripted session. Each case deletes the INI
 * file so it starts from the default lists. It then types into an edit, selects a list entry when
 * the case asks for one, and clicks a button; it checks the list and the edit text inside the
 * dialog, and one key in the file after OK. Other tests cover deleting every drive, reporting
 * failed saves, and the gear count field, which is clamped in memory and disabled for juniors.
 */
#include "runinfo/ui/CDlg_GearSettings.h"

#include "resources/ids.h"
#include "tests/runinfo/ui/GearDialogFixture.h"

using platform::ui::DialogDriver;

namespace trov::test {
namespace {

using Items = std::vector<std::string>;

struct Typed
{
    int edit;
    const char* text;
    int button;
    // Select is called before the click only when this is 0 or more.
    int selection = -1; // the list entry selected before the click; -1 leaves the selection
};

struct EditCase
{
    const char* name;
    std::vector<Typed> steps;
    // The list checked afterwards; the edit checked is the one in the last step, and section, key
    // and stored name the file value read after OK.
    int list;
    Items items;
    const char* editText;
    const char* section;
    const char* key;
    const char* stored;
};

TEST_F(GearDialogTest, TypedValuesChangeTheListsAndTheFile)
{
    // Drive keys count from Gear_0000 in list order. Added 57.3 lands fourth, so it is stored as
    // Tire_0003. Both 57.301 and 56.505 fall within a hundredth of a listed wheel and are refused.
    // Replacing the selected 70 with 95 re-sorts the list, so 95 ends up at Gear_0003. Deleting
    // index 1 removes 13, which moves 16 to Gear_0001.
    const EditCase cases[] = {
        {"a new drive goes first", {{IDC_GEAR_DRIVE_EDIT, "9", IDC_GEAR_ADD_DRIVE}},
         IDC_GEAR_DRIVE_LIST, {"9", "11", "13", "16", "18"}, "9", "Drive", "Gear_0000", "9"},
        {"a drive below range is refused", {{IDC_GEAR_DRIVE_EDIT, "7", IDC_GEAR_ADD_DRIVE}},
         IDC_GEAR_DRIVE_LIST, {"11", "13", "16", "18"}, "7", "Drive", "Nruote", "4"},
        {"a text is refused", {{IDC_GEAR_DRIVE_EDIT, "abc", IDC_GEAR_ADD_DRIVE}},
         IDC_GEAR_DRIVE_LIST, {"11", "13", "16", "18"}, "abc", "Drive", "Nruote", "4"},
        {"a listed drive is not added twice", {{IDC_GEAR_DRIVE_EDIT, "13", IDC_GEAR_ADD_DRIVE}},
         IDC_GEAR_DRIVE_LIST, {"11", "13", "16", "18"}, "13", "Drive", "Nruote", "4"},
        {"a wheel shows two decimals, the file the short form", {{IDC_GEAR_WHEEL_EDIT, "57.3", IDC_GEAR_ADD_WHEEL}},
         IDC_GEAR_WHEEL_LIST, {"55.00", "56.00", "56.50", "57.30", "58.00", "60.00"}, "57.30", "Tires", "Tire_0003",
         "57.3"},
        {"a wheel within a hundredth is the same wheel",
         {{IDC_GEAR_WHEEL_EDIT, "57.3", IDC_GEAR_ADD_WHEEL}, {IDC_GEAR_WHEEL_EDIT, "57.301", IDC_GEAR_ADD_WHEEL}},
         IDC_GEAR_WHEEL_LIST, {"55.00", "56.00", "56.50", "57.30", "58.00", "60.00"}, "57.30", "Tires", "Nsizes", "6"},
        {"setting a listed driven changes nothing", {{IDC_GEAR_DRIVEN_EDIT, "85", IDC_GEAR_SET_DRIVEN, 0}},
         IDC_GEAR_DRIVEN_LIST, {"70", "80", "85", "90"}, "85", "Driven", "Gear_0000", "70"},
        {"setting a new driven replaces the selected one",
         {{IDC_GEAR_DRIVEN_EDIT, "95", IDC_GEAR_SET_DRIVEN, 0}}, IDC_GEAR_DRIVEN_LIST, {"80", "85", "90", "95"}, "95",
         "Driven", "Gear_0003", "95"},
        {"setting a wheel next to another is refused",
         {{IDC_GEAR_WHEEL_EDIT, "56.505", IDC_GEAR_SET_WHEEL, 0}}, IDC_GEAR_WHEEL_LIST,
         {"55.00", "56.00", "56.50", "58.00", "60.00"}, "56.505", "Tires", "Tire_0000", "55"},
        {"deleting the selected drive", {{IDC_GEAR_DRIVE_EDIT, "", IDC_GEAR_DELETE_DRIVE, 1}}, IDC_GEAR_DRIVE_LIST,
         {"11", "16", "18"}, "", "Drive", "Gear_0001", "16"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(Ini().c_str());
        CDlg_GearSettings dialog;
        m_session.Script().ExpectDialog(IDD_GEAR_SETTINGS, [&](DialogDriver& d) {
            for (const Typed& step : c.steps) {
                d.SetText(step.edit, step.text);
                if (step.selection >= 0)
                    d.Select(c.list, step.selection);
                d.Click(step.button);
            }
            EXPECT_EQ(ListItems(d.Item(c.list)), c.items);
            // A refused value stays in the edit as typed, while an accepted wheel is rewritten
            // with two decimals.
            EXPECT_EQ(d.Text(c.steps.back().edit), c.editText);
            d.Ok();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(Read(c.section, c.key), c.stored);
    }
}

TEST_F(GearDialogTest, DeletingEveryDriveGivesTheDefaultsOnTheNextLoad)
{
    CDlg_GearSettings dialog;
    m_session.Script().ExpectDialog(IDD_GEAR_SETTINGS, [&](DialogDriver& d) {
        // Entry 0 is selected before each delete, so four deletes empty the list.
        for (int i = 0; i < 4; ++i) {
            d.Select(IDC_GEAR_DRIVE_LIST, 0);
            d.Click(IDC_GEAR_DELETE_DRIVE);
        }
        EXPECT_TRUE(ListItems(d.Item(IDC_GEAR_DRIVE_LIST)).empty());
        d.Click(IDC_GEAR_DELETE_DRIVE); // nothing left, nothing selected
        d.Ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The file records zero drives, yet a fresh load yields four drives again, and the earlier
    // Gear_0003 key still reads 18.
    EXPECT_EQ(Read("Drive", "Nruote"), "0");
    CINIGearSettings reloaded;
    EXPECT_EQ(reloaded.driveGears.GetSize(), 4);
    EXPECT_EQ(Read("Drive", "Gear_0003"), "18");
}

TEST_F(GearDialogTest, EveryFailedSaveIsReported)
{
    CDlg_GearSettings dialog;
    // A folder that does not exist: no write can succeed.
    dialog.iniPath = (m_home / "missing/INIGearSettings.ini").c_str();
    const struct { int edit; const char* added; const char* replacement; int add, set, remove, list; } lists[] = {
        {IDC_GEAR_DRIVE_EDIT, "12", "14", IDC_GEAR_ADD_DRIVE, IDC_GEAR_SET_DRIVE, IDC_GEAR_DELETE_DRIVE, IDC_GEAR_DRIVE_LIST},
        {IDC_GEAR_DRIVEN_EDIT, "75", "76", IDC_GEAR_ADD_DRIVEN, IDC_GEAR_SET_DRIVEN, IDC_GEAR_DELETE_DRIVEN,
         IDC_GEAR_DRIVEN_LIST},
        {IDC_GEAR_WHEEL_EDIT, "57", "57.5", IDC_GEAR_ADD_WHEEL, IDC_GEAR_SET_WHEEL, IDC_GEAR_DELETE_WHEEL, IDC_GEAR_WHEEL_LIST},
    };
    m_session.Script().ExpectDialog(IDD_GEAR_SETTINGS, [&](DialogDriver& d) {
        for (const auto& l : lists) {
            d.SetText(l.edit, l.added);
            d.Click(l.add);
            d.SetText(l.edit, l.replacement);
            d.Select(l.list, 0);
            d.Click(l.set);
            d.Select(l.list, 0);
            d.Click(l.remove);
        }
        d.Ok();
    });
    // Nine failures: an add, a set and a delete on each of the three lists.
    m_session.Script().ExpectMessageBox("Cannot save inserted value").Answer(IDOK).Times(9);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(GearDialogTest, GearCountIsClampedInMemoryOnlyAndDisabledForJuniors)
{
    // Vehicle type 1 enables the gear count controls; type 0 disables them.
    theApp.m_nVehicleType = 1;
    CDlg_GearSettings dialog;
    m_session.Script().ExpectDialog(IDD_GEAR_SETTINGS, [&](DialogDriver& d) {
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_GEAR_COUNT)));
        // With the count empty, the gear selector holds one entry.
        EXPECT_EQ(SendMessage(d.Item(IDC_GEAR_SELECTOR), CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(d.Text(IDC_GEAR_COUNT), "");
        SetFocus(d.Item(IDC_GEAR_COUNT));
        d.SetText(IDC_GEAR_COUNT, "12");
        SetFocus(d.Item(IDC_GEAR_DRIVE_EDIT));
        // Moving focus away clamps 12 to 10 in the field.
        EXPECT_EQ(d.Text(IDC_GEAR_COUNT), "10");
        m_session.Pump();
        SavePngWhenAsked(m_session, d.Window(), "gear_settings");
        d.Ok();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.gearCount, 10);
    // gearCount keeps the clamped 10, while the stored gear count stays 4.
    EXPECT_EQ(Read("GearBox", "Nmarce"), "4");

    theApp.m_nVehicleType = 0;
    CDlg_GearSettings junior;
    m_session.Script().ExpectDialog(IDD_GEAR_SETTINGS, [&](DialogDriver& d) {
        for (int id : {IDC_GEAR_COUNT_LABEL, IDC_GEAR_COUNT, IDC_GEAR_THIS_GEAR_LABEL, IDC_GEAR_SELECTOR})
            EXPECT_FALSE(IsWindowEnabled(d.Item(id))) << id;
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_GEAR_DRIVE_EDIT)));
        d.Cancel();
    });
    EXPECT_EQ(junior.DoModal(), IDCANCEL);
}

} // namespace
} // namespace trov::test
