// Channel display profiles: random colours, the shared profile file and its per-file sections.

#include "runfile/CDRKProfile.h"
#include "platform/core/Clock.h"
#include "platform/core/PrivateProfile.h"
#include "platform/core/Random.h"
#include "tests/runfile/RunFileFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace trov::test {
namespace {

using platform::core::Random;
using platform::core::SeedRandom;

// Gathers every colour of a profile into one vector, segment colours first, so two profiles can be
// compared whole; with 8 segments and 128 channels that is 8 + 1024 entries.
std::vector<COLORREF> Colours(CDRKProfile& profile)
{
    std::vector<COLORREF> colours;
    for (int s = 0; s < profile.GetSegmentColourCount(); ++s)
        colours.push_back(*profile.GetSegmentColour(static_cast<unsigned>(s)));
    // Channel colours in table order: index = channel * segments + segment.
    const int segments = profile.GetSegmentColourCount();
    // For example i = 19 with 8 segments reads channel 2, segment 3.
    for (int i = 0; i < profile.GetChannelColourCount(); ++i)
        colours.push_back(*profile.GetChannelColour(static_cast<unsigned>(i / segments),
                                                    static_cast<unsigned>(i % segments)));
    return colours;
}

// GetPrivateProfileSectionNames fills the buffer with NUL-ended names and ends the list with an
// empty name.
std::vector<std::string> SectionNames(const std::string& path)
{
    std::vector<char> buffer(1 << 16);
    GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    std::vector<std::string> names;
    // The empty name after the last one stops the loop.
    for (const char* name = buffer.data(); *name; name += std::strlen(name) + 1)
        names.emplace_back(name);
    return names;
}

class Profile : public ::testing::Test
{
protected:
    // A run-file model's profile, seeded so that each seed gives other colours.
    static std::unique_ptr<CDRKProfile> Make(int drkNumber, const std::string& path,
                                             unsigned seed)
    {
        // The constructor draws its colours, so the seed must be set before it runs for the
        // colours to depend on the seed.
        SeedRandom(seed);
        auto profile = std::make_unique<CDRKProfile>(8, 128);
        profile->SetFile(drkNumber, path.c_str());
        return profile;
    }

    TempFolder m_folder;
    // One profile file shared by every profile made in a test, so one profile's saves are what
    // another loads.
    std::string m_path = m_folder / "DefaultProfiles.prd";
};

TEST_F(Profile, ColoursAreDrawnSegmentsFirstWithComponentsBelow255)
{
    // The same seed is set again below, so the expected list replays exactly the draws the
    // constructor made.
    SeedRandom(11);
    CDRKProfile small(2, 3);
    // Before SetFile a profile names the default file and number 0.
    EXPECT_EQ(small.GetFile(), "DefaultProfiles.prd");
    EXPECT_EQ(small.GetDrkNumber(), 0);
    SeedRandom(11);
    std::vector<COLORREF> expected;
    // 2 segment colours plus 2 × 3 channel colours; each is three draws mod 255, the first in bits
    // 16 to 23 and the third in the low byte.
    for (int i = 0; i < 2 + 6; ++i) {
        const int first = Random() % 255, second = Random() % 255, third = Random() % 255;
        expected.push_back(static_cast<COLORREF>(first * 65536 + second * 256 + third));
    }
    EXPECT_EQ(Colours(small), expected);

    CDRKProfile full(8, 128);
    ASSERT_EQ(full.GetChannelColourCount(), 1024);
    for (COLORREF c : Colours(full)) {
        ASSERT_LT(GetRValue(c), 255);
        ASSERT_LT(GetGValue(c), 255);
        ASSERT_LT(GetBValue(c), 255);
        // Components are at most 254 and the top byte stays zero.
        ASSERT_EQ(c >> 24, 0u);
    }
}

TEST_F(Profile, ColourIndicesWrapAroundTheTables)
{
    CDRKProfile profile(8, 128);
    // (130 * 8 + 3) mod 1024 = 19 = channel 2, segment 3.
    EXPECT_EQ(profile.GetChannelColour(130, 3), profile.GetChannelColour(2, 3));
    // 9 mod 8 = 1, so segment 9 is segment 1.
    EXPECT_EQ(profile.GetSegmentColour(9), profile.GetSegmentColour(1));
    // The setter wraps the same way: 17 mod 8 = 1.
    profile.SetSegmentColour(17, RGB(1, 2, 3));
    EXPECT_EQ(*profile.GetSegmentColour(1), RGB(1, 2, 3));

    // With zero segments both tables are empty: the getters give null and the setters must still
    // return.
    CDRKProfile empty(0, 128);
    EXPECT_EQ(empty.GetSegmentColour(0), nullptr);
    EXPECT_EQ(empty.GetChannelColour(0, 0), nullptr);
    empty.SetSegmentColour(0, 1);
    empty.SetChannelColour(0, 0, 1, "RPM");
}

TEST_F(Profile, ModelsMadeInTheSameSecondGetTheirOwnColours)
{
    // The fake clock keeps the time still, so both profiles are made in the same second and must
    // still draw different colours.
    platform::core::FakeClock clock;
    CDRKProfile first(8, 128);
    CDRKProfile second(8, 128);
    EXPECT_NE(Colours(first), Colours(second));
}

TEST_F(Profile, MissingFileOrNumberKeepsRandomColoursAndGivesZeroValues)
{
    auto profile = Make(1, m_path, 5);
    const std::vector<COLORREF> random = Colours(*profile);
    // The file does not exist yet; loading must keep the random colours and leave every value at
    // zero.
    profile->Load();
    EXPECT_EQ(Colours(*profile), random);
    EXPECT_EQ(profile->GetShown("RPM"), 0);
    EXPECT_EQ(profile->GetNMixed("RPM"), 0);
    // GetRicorda reports whether a record was found; on false the caller's record is not relied
    // on.
    PROFILE_RICORDA record{};
    EXPECT_FALSE(profile->GetRicorda("RPM", record));
    COLORREF colour = 0;
    EXPECT_FALSE(profile->GetChannelColour("RPM", 0, colour));

    // The file exists now, but holds another number only.
    auto other = Make(2, m_path, 6);
    // Saving profile number 2 creates the file, which still holds nothing for number 1.
    other->Save();
    profile->Load();
    EXPECT_EQ(Colours(*profile), random);
}

TEST_F(Profile, SavedProfileComesBackOnTheNextLoad)
{
    auto saved = Make(1, m_path, 1);
    saved->SetShown("RPM", 1);
    saved->SetShown("Speed", 0);
    saved->SetNMixed("RPM", 3);
    saved->SetScaleOv("RPM", 1);
    saved->SetScaleMi("Speed", 1);
    // Fields in order: the flag that lets the record be applied, plot minimum and maximum, alarm
    // flags, alarm low and alarm high, as the model test below reads them back.
    const PROFILE_RICORDA record{1, -5.0f, 9000.0f, 0x11, 100.0f, 8500.0f};
    saved->SetRicorda("RPM", record, 0);
    // The colour is stored for channel slot 4, segment 2 and also under the channel name, so it
    // can be found by name in segment 2 only.
    saved->SetChannelColour(4, 2, RGB(10, 20, 30), "RPM");
    saved->Save();

    // Another seed, so the loaded colours differ until Load replaces them.
    auto loaded = Make(1, m_path, 2);
    ASSERT_NE(Colours(*loaded), Colours(*saved));
    loaded->Load();
    EXPECT_EQ(Colours(*loaded), Colours(*saved));
    EXPECT_EQ(*loaded->GetChannelColour(4, 2), RGB(10, 20, 30));
    EXPECT_EQ(loaded->GetShown("RPM"), 1);
    EXPECT_EQ(loaded->GetShown("Speed"), 0);
    EXPECT_EQ(loaded->GetNMixed("RPM"), 3);
    EXPECT_EQ(loaded->GetScaleOv("RPM"), 1);
    EXPECT_EQ(loaded->GetScaleMi("Speed"), 1);
    // A value never set for a channel reads as 0.
    EXPECT_EQ(loaded->GetScaleMi("RPM"), 0);
    PROFILE_RICORDA back{};
    ASSERT_TRUE(loaded->GetRicorda("RPM", back));
    EXPECT_EQ(std::memcmp(&back, &record, sizeof(record)), 0);
    COLORREF colour = 0;
    ASSERT_TRUE(loaded->GetChannelColour("RPM", 2, colour));
    EXPECT_EQ(colour, RGB(10, 20, 30));
    EXPECT_FALSE(loaded->GetChannelColour("RPM", 1, colour));

    loaded->FormatMeasureKey(1, "RPM");
    // The key is MIS, the number in three digits, an underscore and the channel name.
    EXPECT_EQ(loaded->GetMeasureKey(), "MIS001_RPM");
    // The shown, pane and scale settings go to one MIS section per channel, the named colour to
    // its own section, and the colour tables to Colors.
    EXPECT_EQ(SectionNames(m_path),
              (std::vector<std::string>{"MIS001_RPM", "MIS001_Speed", "DRK001_0002_RPM", "Colors"}));
}

TEST_F(Profile, LoadIgnoresSectionsOfOtherNumbers)
{
    auto two = Make(2, m_path, 1);
    two->SetShown("RPM", 1);
    two->SetChannelColour(0, 0, RGB(1, 1, 1), "RPM");
    two->Save();
    // 12 formats as "012", so its sections must not pass for number 1's.
    auto twelve = Make(12, m_path, 2);
    // No Save here: as the list test below shows, a setter alone puts its value where a later Load
    // finds it.
    twelve->SetShown("RPM", 1);

    auto one = Make(1, m_path, 3);
    const std::vector<COLORREF> random = Colours(*one);
    one->Load();
    // Number 1 takes nothing from the sections of 2 or 12, and keeps its random colours.
    EXPECT_EQ(one->GetShown("RPM"), 0);
    COLORREF colour = 0;
    EXPECT_FALSE(one->GetChannelColour("RPM", 0, colour));
    EXPECT_EQ(Colours(*one), random);

    // The sections of number 2 still load for number 2.
    two->Load();
    EXPECT_EQ(two->GetShown("RPM"), 1);
}

TEST_F(Profile, RicordaGoesToEveryFileNumberBelowTheCount)
{
    auto one = Make(1, m_path, 1);
    const PROFILE_RICORDA record{1, 0.0f, 100.0f, 1, 10.0f, 90.0f};
    // With a count of 3 the record goes to numbers 0, 1 and 2; number 3 must not find it.
    one->SetRicorda("Temp", record, 3);
    for (int number : {0, 2, 3}) {
        auto other = Make(number, m_path, 2);
        other->Load();
        PROFILE_RICORDA back{};
        EXPECT_EQ(other->GetRicorda("Temp", back), number < 3 ? TRUE : FALSE) << number;
        if (number < 3) {
            EXPECT_FLOAT_EQ(back.alarmHigh, 90.0f);
        }
    }
}

TEST_F(Profile, ListSettersSetTheListedAndClearTheOthers)
{
    auto profile = Make(1, m_path, 1);
    for (const char* name : {"A", "B", "C"}) {
        profile->SetShown(name, 1);
        profile->SetNMixed(name, 4);
    }
    CStringArray names;
    names.Add("B");
    names.Add("D");
    // Listed names are shown, every other known name is cleared, and D, never set before, is
    // added.
    profile->SetShownList(names);
    CArray<int, int> panes;
    panes.Add(2);
    panes.Add(5);
    // Panes pair with the names by index: B gets 2, D gets 5.
    profile->SetNMixedList(names, panes);

    auto loaded = Make(1, m_path, 2);
    loaded->Load();
    struct Case {
        const char* name;
        int shown;
        int pane;
    };
    for (const Case& c : {Case{"A", 0, 0}, Case{"B", 1, 2}, Case{"C", 0, 0}, Case{"D", 1, 5}}) {
        EXPECT_EQ(loaded->GetShown(c.name), c.shown) << c.name;
        EXPECT_EQ(loaded->GetNMixed(c.name), c.pane) << c.name;
    }
}

TEST_F(Profile, ChannelNamesCannotBreakTheSharedFile)
{
    auto profile = Make(1, m_path, 1);
    // A name with a closing bracket and line breaks, which written as is would end its section and
    // start a Colors one.
    const char* hostile = "X]\r\n[Colors]\r\n001_Slices=00";
    profile->SetShown(hostile, 1);
    profile->Save();

    auto loaded = Make(1, m_path, 2);
    loaded->Load();
    // The colour tables load unchanged, so the name did not open a second Colors section.
    EXPECT_EQ(Colours(*loaded), Colours(*profile));
    // Reading with the raw name still finds the value, so the name is rewritten the same way on
    // read and write.
    EXPECT_EQ(loaded->GetShown(hostile), 1);
    // Each ']', carriage return and line feed became '_', while '[' and '=' stay, leaving Colors
    // the only colour section.
    EXPECT_EQ(SectionNames(m_path),
              (std::vector<std::string>{"MIS001_X___[Colors___001_Slices=00", "Colors"}));
}

TEST_F(Profile, ModelTakesOverTheSettingsOfTheChannelsTheProfileKnows)
{
    LoadedModel model;
    ASSERT_TRUE(model.LoadRecords(WriteRunFile(m_folder, "run.drk", SampleRunFile(600))));
    const int rpm = model.FindMeasure("RPM");
    const int speed = model.FindMeasure("Speed");
    ASSERT_GE(rpm, 0);
    ASSERT_GE(speed, 0);
    // Speed's settings are set on the model and kept, to show that applying leaves a channel the
    // profile does not know alone.
    model.GetMeasureRecord(speed)->shown = 1;
    model.GetMeasureRuntime(speed)->mixedPane = 2;
    const DRK_MEASURE speedBefore = *model.GetMeasureRecord(speed);

    CDRKProfile& profile = model.GetProfile();
    // Binds the model's own profile to number 1 in the shared file, so the setters below write for
    // that number.
    profile.SetFile(1, m_path.c_str());
    profile.SetShown("RPM", 1);
    profile.SetNMixed("RPM", 3);
    profile.SetScaleOv("RPM", 1);
    profile.SetRicorda("RPM", PROFILE_RICORDA{1, 500.0f, 9000.0f, 0x11, 800.0f, 8800.0f}, 0);
    profile.SetChannelColour(40, 5, RGB(9, 8, 7), "RPM");
    // Another channel slot took the colour; applying puts it on the RPM channel in segment 5.
    model.ApplyProfileToChannels();

    const DRK_MEASURE& record = *model.GetMeasureRecord(rpm);
    EXPECT_EQ(record.shown, 1);
    EXPECT_FLOAT_EQ(record.plotMin, 500.0f);
    EXPECT_FLOAT_EQ(record.plotMax, 9000.0f);
    EXPECT_EQ(static_cast<int32_t>(record.alarmFlags), 0x11);
    EXPECT_FLOAT_EQ(record.alarmLow, 800.0f);
    EXPECT_FLOAT_EQ(record.alarmHigh, 8800.0f);
    EXPECT_EQ(model.GetMeasureRuntime(rpm)->mixedPane, 3);
    EXPECT_EQ(model.GetMeasureRuntime(rpm)->scaleOverlapped, 1);
    // Only the overlapped scale was set, so the mixed scale stays 0.
    EXPECT_EQ(model.GetMeasureRuntime(rpm)->scaleMixed, 0);
    // The colour now sits in RPM's own slot.
    EXPECT_EQ(*profile.GetChannelColour(static_cast<unsigned>(rpm), 5), RGB(9, 8, 7));

    // A remembered record without its flag is not applied; an unknown channel keeps its settings.
    profile.SetRicorda("RPM", PROFILE_RICORDA{0, 1.0f, 2.0f, 0, 3.0f, 4.0f}, 0);
    model.ApplyProfileToChannels();
    // The earlier plot minimum remains, so the flagless record changed nothing.
    EXPECT_FLOAT_EQ(model.GetMeasureRecord(rpm)->plotMin, 500.0f);
    EXPECT_EQ(std::memcmp(model.GetMeasureRecord(speed), &speedBefore, sizeof(DRK_MEASURE)), 0);
    EXPECT_EQ(model.GetMeasureRuntime(speed)->mixedPane, 2);
}

} // namespace
} // namespace trov::test
