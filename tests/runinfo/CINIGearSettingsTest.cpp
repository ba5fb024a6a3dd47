/*
 * Tests CINIGearSettings against an INIGearSettings.ini file in a temporary program home. Each
 * fixture test gets its own home, created before any settings object. The tests cover the defaults
 * written for a missing file, the range of the gear count, and entries dropped from sprocket and
 * tire lists but clamped in gearbox sections. They also check sorted saves, adds that refuse
 * listed values, dialog placement kept on the main window, a path in a missing folder, and the
 * range-checked parse helpers.
 */
#include "runinfo/CINIGearSettings.h"

#include "platform/core/PrivateProfile.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "tests/support/IniValues.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the sorted array into a vector, so whole lists compare with EXPECT_EQ and print on
// failure.
template <class T>
std::vector<T> Values(const CSortedArray<T>& list)
{
    std::vector<T> values;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        values.push_back(list[i]);
    return values;
}

class GearSettingsFile : public ::testing::Test
{
protected:
    std::string Ini() const { return m_home / "INIGearSettings.ini"; }
    std::string Read(const char* section, const char* key) const { return trov::test::ReadIniValue(Ini(), section, key); }
    void Write(const char* section, const char* key, const char* value) const
    {
        trov::test::WriteIniValue(Ini(), section, key, value);
    }

    trov::test::TempProgramHome m_home;
};

// Constructing the settings with no file writes every default section; the reads show tires
// written with trailing zeros trimmed ("58") and gear ratios in six-decimal form.
TEST_F(GearSettingsFile, MissingFileGetsEveryDefaultSection)
{
    CINIGearSettings settings;
    EXPECT_EQ(Values(settings.tires), (std::vector<float>{55.0f, 56.0f, 56.5f, 58.0f, 60.0f}));
    EXPECT_EQ(Values(settings.driveGears), (std::vector<WORD>{11, 13, 16, 18}));
    EXPECT_EQ(Values(settings.drivenGears), (std::vector<WORD>{70, 80, 85, 90}));
    EXPECT_EQ(settings.gearCount, 4);
    EXPECT_EQ(Read("Tires", "Tire_0002"), "56.5");
    EXPECT_EQ(Read("Tires", "Tire_0003"), "58");
    EXPECT_EQ(Read("Driven_GearRatio_09", "Gear_0000"), "2.560000");
    EXPECT_EQ(Read("FinalDriven_Gear", "Gear_0003"), "90");
    EXPECT_EQ(Read("GearBox", "Nmarce"), "4");
    EXPECT_EQ(settings.gearRatio[9].GetSize(), 3);
    EXPECT_EQ(settings.ratios.GetSize(), 80);
    EXPECT_EQ(settings.compoundByTeeth[0].GetSize(), 1280);
    EXPECT_EQ(settings.compoundByRatio[9].GetSize(), 45);
}

TEST_F(GearSettingsFile, GearCountIsKeptWithinOneToTen)
{
    // Below 1 falls back to 4, above 10 is clamped to 10, and only an in-range value returns TRUE.
    const struct { const char* stored; BOOL kept; WORD count; } cases[] = {
        {"0", FALSE, 4}, {"12", FALSE, 10}, {"7", TRUE, 7}, {"-3", FALSE, 4},
    };
    CINIGearSettings settings;
    for (const auto& c : cases) {
        // The same object rereads the file on each call, so each case sees only its own stored
        // value.
        Write("GearBox", "Nmarce", c.stored);
        EXPECT_EQ(settings.ReadGearCount(), c.kept) << c.stored;
        EXPECT_EQ(settings.gearCount, c.count) << c.stored;
    }
}

TEST_F(GearSettingsFile, BadEntriesAreDroppedFromSprocketListsAndClampedInGearbox)
{
    { CINIGearSettings first; }
    Write("Drive", "Nruote", "4");
    Write("Drive", "Gear_0001", "60");
    Write("Drive", "Gear_0002", "abc");
    Write("Drive_Gear_03", "Gear_0000", "abc");
    Write("Drive_Gear_03", "Gear_0001", "150");
    Write("Drive_Gear_03", "Gear_0002", "-5");
    Write("Tires", "Tire_0000", "56.456");
    Write("Tires", "Tire_0001", "200");
    CINIGearSettings settings;
    // Drive keeps its default Gear_0000 of 11 and Gear_0003 of 18, while 60 and "abc" are dropped,
    // leaving two entries.
    EXPECT_EQ(Values(settings.driveGears), (std::vector<WORD>{11, 18}));
    // In a gearbox section bad values are clamped instead: "abc" becomes 10, 150 becomes 100, -5
    // becomes 0, and the untouched fourth entry stays 18.
    EXPECT_EQ(Values(settings.gearDrive[3]), (std::vector<WORD>{10, 100, 0, 18}));
    // 56.456 is rounded to 56.46 and 200 is dropped; the defaults 56.5, 58 and 60 remain, sorted.
    EXPECT_EQ(Values(settings.tires), (std::vector<float>{56.46f, 56.5f, 58.0f, 60.0f}));
}

TEST_F(GearSettingsFile, SavingSortsTheListAndWritesItInOrder)
{
    CINIGearSettings settings;
    settings.driveGears.RemoveAll();
    for (WORD teeth : {18, 11, 16})
        settings.driveGears.Add(teeth);
    // Saving sorts 18, 11, 16 into 11, 16, 18 before writing them under Gear_0000 onward.
    ASSERT_TRUE(settings.SaveDriveGears());
    EXPECT_EQ(Values(settings.driveGears), (std::vector<WORD>{11, 16, 18}));
    EXPECT_EQ(Read("Drive", "Nruote"), "3");
    EXPECT_EQ(Read("Drive", "Gear_0000"), "11");
    EXPECT_EQ(Read("Drive", "Gear_0002"), "18");
    CINIGearSettings reloaded;
    EXPECT_EQ(Values(reloaded.driveGears), (std::vector<WORD>{11, 16, 18}));

    // An emptied list writes count 0; the next load falls back to the defaults.
    settings.drivenGears.RemoveAll();
    ASSERT_TRUE(settings.SaveDrivenGears());
    EXPECT_EQ(Read("Driven", "Nruote"), "0");
    settings.LoadAll();
    EXPECT_EQ(settings.drivenGears.GetSize(), 4);
}

TEST_F(GearSettingsFile, AddingRefusesListedValuesAndSavesNewOnes)
{
    CINIGearSettings settings;
    // 13 is already a default drive gear; 12 is added and lands at index 1, between 11 and 13.
    EXPECT_FALSE(settings.AddDriveGear(13));
    EXPECT_TRUE(settings.AddDriveGear(12));
    EXPECT_EQ(Read("Drive", "Gear_0001"), "12");
    EXPECT_FALSE(settings.AddDrivenGear(80));
    EXPECT_TRUE(settings.AddDrivenGear(75));
    EXPECT_EQ(Read("Driven", "Nruote"), "5");

    // 56.005 counts as already listed and the count stays 5; 56.02 is added after 55 and 56.
    EXPECT_FALSE(settings.AddTire(56.005f));
    EXPECT_EQ(Read("Tires", "Nsizes"), "5");
    EXPECT_TRUE(settings.AddTire(56.02f));
    EXPECT_EQ(Read("Tires", "Nsizes"), "6");
    EXPECT_EQ(Read("Tires", "Tire_0002"), "56.02");
}

TEST_F(GearSettingsFile, HandEditedFileIsSortedOnLoadAndDamagedCountsAreCapped)
{
    // Only the three lists, so that the capped count's reads each parse a short file.
    Write("Drive", "Nruote", "3");
    Write("Drive", "Gear_0000", "18");
    Write("Drive", "Gear_0001", "11");
    Write("Drive", "Gear_0002", "16");
    Write("Tires", "Nsizes", "3");
    Write("Tires", "Tire_0000", "60");
    Write("Tires", "Tire_0001", "nan");
    Write("Tires", "Tire_0002", "55");
    Write("Driven", "Nruote", "99999999");
    Write("Driven", "Gear_0000", "80");
    Write("Driven", "Gear_0001", "70");
    CINIGearSettings settings;
    EXPECT_EQ(Values(settings.driveGears), (std::vector<WORD>{11, 16, 18}));
    // Lookup uses the sorted order, so 11 is found at the front even though the file stored it
    // second.
    EXPECT_FALSE(settings.AddDriveGear(11)) << "found although the file listed it second";
    // "nan" is dropped, leaving the two valid tires.
    EXPECT_EQ(Values(settings.tires), (std::vector<float>{55.0f, 60.0f}));
    // The count stays as stored; only the entries present are loaded.
    EXPECT_EQ(Values(settings.drivenGears), (std::vector<WORD>{70, 80}));
}

TEST_F(GearSettingsFile, DialogPlacementDefaultsAndStaysOnTheMainWindow)
{
    CINIGearSettings settings;
    int left = 0, top = 0, width = 0, height = 0;
    // With nothing stored the load returns FALSE and gives 100, 100, 750, 550.
    EXPECT_FALSE(settings.LoadDialogPlacement(left, top, width, height));
    EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{100, 100, 750, 550}));

    ASSERT_TRUE(settings.SaveDialogPlacement(5000, 20, 600, 400));
    Write("Dialog", "width", "-1");
    // A negative width makes the load fail and rewrites the defaults, so left reads back as 100.
    EXPECT_FALSE(settings.LoadDialogPlacement(left, top, width, height));
    EXPECT_EQ(Read("Dialog", "left"), "100");

    CWinApp app("Trov");
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, "AfxWnd", "main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1280, 800, nullptr, nullptr));
    app.m_pMainWnd = &main;
    RECT client{};
    main.GetClientRect(&client);
    ASSERT_TRUE(settings.SaveDialogPlacement(5000, 5000, 600, 400));
    EXPECT_TRUE(settings.LoadDialogPlacement(left, top, width, height));
    // With a main window present, a position of 5000 is pulled back to 50 inside the client's
    // right and bottom edges, while the size is kept.
    EXPECT_EQ(left, client.right - 50);
    EXPECT_EQ(top, client.bottom - 50);
    EXPECT_EQ(width, 600);
    // The app's pointer is cleared before the window is destroyed.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_F(GearSettingsFile, UnwritableFileLeavesListsEmptyInsteadOfPhantomEntries)
{
    CINIGearSettings settings;
    // Nothing can be written into a missing folder, so no defaults reach the lists.
    settings.iniPath = (m_home / "missing-folder/INIGearSettings.ini").c_str();
    settings.LoadAll();
    EXPECT_EQ(settings.tires.GetSize(), 0);
    EXPECT_EQ(settings.gearDrive[0].GetSize(), 0);
    EXPECT_EQ(settings.compoundByTeeth[0].GetSize(), 0);
}

TEST(GearFieldParsing, ValuesAreClampedAndNegativesRefused)
{
    trov::test::TempProgramHome home;
    CINIGearSettings settings;
    const struct { const char* text; BOOL ok; WORD stored; } words[] = {
        {"8", TRUE, 8}, {"50", TRUE, 50}, {"7", FALSE, 8}, {"51", FALSE, 50},
        {"abc", FALSE, 18}, {"", FALSE, 18}, {"-1", FALSE, 8}, {"-70000", FALSE, 8},
    };
    for (const auto& c : words) {
        WORD value = 0;
        // Out-of-range input is clamped to the nearer bound and returns FALSE; unparsable or empty
        // text gives the default 18; negatives give the minimum 8.
        EXPECT_EQ(settings.ParseUShortInRange(c.text, &value, 8, 50, 18), c.ok) << c.text;
        EXPECT_EQ(value, c.stored) << c.text;
    }
    const struct { const char* text; BOOL ok; float stored; } floats[] = {
        {"56.5", TRUE, 56.5f}, {"130", TRUE, 130.0f}, {"39.9", FALSE, 40.0f}, {"x", FALSE, 60.0f},
        {"-5", FALSE, 40.0f}, {"nan", FALSE, 60.0f}, {"inf", FALSE, 130.0f},
    };
    for (const auto& c : floats) {
        float value = 0.0f;
        // "nan" gives the default 60, "inf" clamps to the maximum 130, and negatives clamp to the
        // minimum 40, all with FALSE.
        EXPECT_EQ(settings.ParseFloatInRange(c.text, &value, 40.0f, 130.0f, 60.0f), c.ok) << c.text;
        EXPECT_EQ(value, c.stored) << c.text;
    }
}

} // namespace
