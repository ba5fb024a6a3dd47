/*
 * Checks how the application object reads and writes its main settings file. Each test gets a
 * fresh temporary program home and writes TrovMain.ini text through Settings. It then checks
 * theApp's Read, Write and Get results, and through Stored, the raw text the file keeps. Reads
 * must turn out-of-range or unreadable values into limits or defaults, and the race length must
 * set all three unit flags of theApp.m_unitSystem.
 */
#include "app/CVelloranApp.h"
#include "channels/CConversioneSensori.h"
#include "channels/CDBSensori.h"
#include "platform/core/PrivateProfile.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

namespace {

class MainSettingsTest : public ::testing::Test
{
protected:
    // Replaces the whole settings file, so each following read sees only this text and nothing
    // left by an earlier case.
    void Settings(const std::string& text) { m_home.Folder().WriteFile("TrovMain.ini", text); }
    CString Stored(LPCTSTR section, LPCTSTR key)
    {
        char value[128] = "";
        GetPrivateProfileString(section, key, "<none>", value, sizeof value, theApp.GetMainSettingsPath());
        return value;
    }

    // Made anew for each test by the fixture, so no settings survive from one test to the next.
    trov::test::TempProgramHome m_home;
};

TEST_F(MainSettingsTest, RaceLengthIsClampedAndSelectsTheUnits)
{
    // read is ReadRaceLengthType's return, type the clamped length, imperial the value expected of
    // all three unit flags.
    struct Case
    {
        const char* file;
        BOOL read;
        int type;
        int imperial;
    } cases[] = {
        {"[Run]\r\nLength=7\r\n", TRUE, 4, 0},
        {"[Run]\r\nLength=-2\r\n", TRUE, 0, 1},
        {"[Run]\r\nLength=3\r\n", TRUE, 3, 1},
        {"[Run]\r\nLength=fast\r\n", FALSE, 0, 1},
        {"", TRUE, 0, 1},
    };
    // Cases run in order on the one theApp; streaming c.file names the failing case. Traced:
    // Length=7 clamps to 4 and selects metric, -2 clamps to 0 and 3 stays 3, both imperial. The
    // text "fast" makes the read fail with type 0, and an empty file reads as type 0.
    for (const auto& c : cases) {
        Settings(c.file);
        EXPECT_EQ(theApp.ReadRaceLengthType(), c.read) << c.file;
        EXPECT_EQ(theApp.GetRaceLengthType(), c.type) << c.file;
        EXPECT_EQ(theApp.m_unitSystem.m_imperial, c.imperial) << c.file;
        EXPECT_EQ(theApp.m_unitSystem.m_fahrenheit, c.imperial) << c.file;
        EXPECT_EQ(theApp.m_unitSystem.m_psi, c.imperial) << c.file;
    }
}

TEST_F(MainSettingsTest, NumbersAreClampedOnReadAndWrite)
{
    // Worked numbers: Type=9 reads back as 3, the non-numeric N_TimesAnalysis as 0,
    // ErrorNumber=12345 as 10000.
    Settings("[Vehicle]\r\nType=9\r\n[General]\r\nN_TimesAnalysis=abc\r\n[Bug_Trace]\r\nErrorNumber=12345\r\n");
    EXPECT_EQ(theApp.ReadVehicleType(), 3);
    EXPECT_EQ(theApp.GetVehicleType(), 3);
    EXPECT_EQ(theApp.ReadTimesAnalysis(), 0);
    // Primed with -1 so the test sees that the read really stored a value.
    int number = -1;
    EXPECT_TRUE(theApp.ReadErrorNumber(&number));
    EXPECT_EQ(number, 10000);

    // One past the 10000 ceiling is stored as "0", not as 10000.
    EXPECT_TRUE(theApp.WriteErrorNumber(10001));
    EXPECT_EQ(Stored("Bug_Trace", "ErrorNumber"), "0");
    EXPECT_TRUE(theApp.WriteTimesAnalysis(32000));
    // Writing 32001 still reads back 32000: the analysis count stops at that ceiling.
    EXPECT_TRUE(theApp.WriteTimesAnalysis(theApp.ReadTimesAnalysis() + 1));
    EXPECT_EQ(theApp.ReadTimesAnalysis(), 32000);
    // A negative vehicle type is stored as "0".
    EXPECT_TRUE(theApp.WriteVehicleType(-4));
    EXPECT_EQ(Stored("Vehicle", "Type"), "0");
    EXPECT_TRUE(theApp.WriteRaceLengthType(7));
    EXPECT_EQ(Stored("Run", "Length"), "7") << "written as given; the reader clamps";
}

TEST_F(MainSettingsTest, TextsAndFlagsHaveTheirDefaults)
{
    CString text;
    EXPECT_TRUE(theApp.ReadTeamInfo(text));
    EXPECT_EQ(text, "To insert information here use menu File->preferences.");
    EXPECT_TRUE(theApp.ReadTeamName(text));
    EXPECT_EQ(text, "To insert your name here use menu File->preferences.");
    EXPECT_FALSE(theApp.ReadTeamLogoFile(text));
    EXPECT_TRUE(theApp.ReadTrack(text));
    EXPECT_TRUE(theApp.IsUsingOrxVk());

    EXPECT_TRUE(theApp.WriteUsingOrxVk(0));
    EXPECT_FALSE(theApp.IsUsingOrxVk());
    EXPECT_TRUE(theApp.IsUsingUlm4Vk());
    EXPECT_TRUE(theApp.WriteTeamLogoFile("logo \xC2\xB0.jpg"));
    EXPECT_TRUE(theApp.ReadTeamLogoFile(text));
    EXPECT_EQ(text, "logo \xC2\xB0.jpg");
    EXPECT_TRUE(theApp.GetInstrumentLogoPath(text));
    EXPECT_EQ(text, (m_home / "kv0770_logo.jpg").c_str());
}

TEST_F(MainSettingsTest, DefaultTrackFolderMustStillExist)
{
    CString folder;
    EXPECT_TRUE(theApp.WriteDefaultTrackFolder(m_home.Path().c_str()));
    EXPECT_TRUE(theApp.ReadDefaultTrackFolder(folder));
    EXPECT_EQ(folder, m_home.Path().c_str());
    EXPECT_TRUE(theApp.WriteDefaultTrackFolder((m_home / "gone").c_str()));
    EXPECT_FALSE(theApp.ReadDefaultTrackFolder(folder));
    EXPECT_TRUE(folder.IsEmpty());
}

TEST_F(MainSettingsTest, HomeSetupBringsTheSensorDatabase)
{
    CString error;
    ASSERT_TRUE(theApp.OpenSensorDatabase(error)) << error.GetString();
    ASSERT_NE(theApp.GetConverter(), nullptr);
    EXPECT_TRUE(theApp.GetSensorDatabase()->IsDatabaseOpen());
    EXPECT_EQ(theApp.GetConverter()->GetUnitSystem(), &theApp.m_unitSystem);
    theApp.CloseSensorDatabase();

    m_home.Folder().WriteFile("DATABASE/Configs_20800QOR.db", "not a database, whatever the name says");
    EXPECT_FALSE(theApp.OpenSensorDatabase(error));
    EXPECT_EQ(error.Find("ERROR opening QOR Sensor Database 'Configs_20800QOR.mdb' \nin folder '"), 0)
        << error.GetString();
    EXPECT_EQ(theApp.GetConverter(), nullptr);
}

} // namespace
