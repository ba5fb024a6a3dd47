/*
 * These tests check how CINIGearSettings::BuildCombinations turns the tire, drive and driven lists
 * into ratio records, and how it builds two compound lists for each gearbox gear: one from tooth
 * counts and one from stored ratios. They also check RAPPORTO::Init on its own. Each test fills
 * the input lists first and then calls BuildCombinations, because the result lists are only
 * produced by that call.
 */
#include "runinfo/CINIGearSettings.h"
#include "runinfo/GearRatios.h"

#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Clears the list first, so a second Fill in the same test replaces the earlier values. The WORD
// call sites name T explicitly: deducing from a list of int literals would give int and clash with
// CSortedArray<WORD>.
template <class T>
void Fill(CSortedArray<T>& list, std::initializer_list<T> values)
{
    list.RemoveAll();
    for (T value : values)
        list.Add(value);
}

class GearCombinations : public ::testing::Test
{
protected:
    // Declared before m_settings, so the temporary home is constructed before the settings object
    // and destroyed after it.
    trov::test::TempProgramHome m_home;
    CINIGearSettings m_settings;
};

TEST_F(GearCombinations, SingleSpeedRatiosCoverEveryPairInAscendingOrder)
{
    Fill(m_settings.tires, {60.0f, 55.0f});
    Fill<WORD>(m_settings.driveGears, {13, 11});
    Fill<WORD>(m_settings.drivenGears, {70, 80});
    m_settings.BuildCombinations();
    // Two tires times two drives times two driven gives 8 records.
    ASSERT_EQ(m_settings.ratios.GetSize(), 8);
    // The lowest ratio uses the smallest tire and drive with the largest driven: 55 x 11 / 80 =
    // 7.5625.
    EXPECT_FLOAT_EQ(m_settings.ratios[0].ratio, 7.5625f);
    EXPECT_EQ(m_settings.ratios[0].drive, 11);
    EXPECT_EQ(m_settings.ratios[0].driven, 80);
    // The highest is 60 x 13 / 70 = 11.142857.
    EXPECT_FLOAT_EQ(m_settings.ratios[7].ratio, 11.142857f);
    EXPECT_FLOAT_EQ(m_settings.ratios[7].wheel, 60.0f);
    for (INT_PTR i = 1; i < 8; ++i)
        EXPECT_LE(m_settings.ratios[i - 1].ratio, m_settings.ratios[i].ratio);

    // Equal ratios from different sprockets stay two records, side by side.
    Fill(m_settings.tires, {56.0f});
    // This gives 56x10/100 = 5.6, 56x20/100 = 11.2, 56x10/50 = 11.2 and 56x20/50 = 22.4, so the
    // two middle records share a ratio.
    Fill<WORD>(m_settings.driveGears, {10, 20});
    Fill<WORD>(m_settings.drivenGears, {100, 50});
    m_settings.BuildCombinations();
    ASSERT_EQ(m_settings.ratios.GetSize(), 4);
    EXPECT_FLOAT_EQ(m_settings.ratios[1].ratio, 11.2f);
    EXPECT_FLOAT_EQ(m_settings.ratios[2].ratio, 11.2f);
    EXPECT_NE(m_settings.ratios[1].drive, m_settings.ratios[2].drive);
    // Only the ratio is set on the key, and the test expects it to be found, so the lookup matches
    // on ratio alone.
    RAPPORTO key;
    key.ratio = 11.2f;
    EXPECT_NE(m_settings.ratios.Find(&key), -1);
}

TEST_F(GearCombinations, GearboxCombinationsSkipZeroDrivenTeethAndZeroRatios)
{
    Fill(m_settings.tires, {50.0f});
    Fill<WORD>(m_settings.gearDrive[2], {20});
    // A zero in each driven list and in the gear ratios checks that those entries are skipped and
    // not divided by.
    Fill<WORD>(m_settings.gearDriven[2], {0, 40});
    Fill<WORD>(m_settings.finalDrive, {10});
    Fill<WORD>(m_settings.finalDriven, {20, 0});
    Fill(m_settings.gearRatio[2], {0.0f, 2.5f});
    Fill(m_settings.finalRatio, {2.0f});
    m_settings.BuildCombinations();
    // Of the four tooth pairings (two gear driven times two final driven), only 40 with 20 has no
    // zero.
    ASSERT_EQ(m_settings.compoundByTeeth[2].GetSize(), 1);
    const RAPPORTOCOMPLESSO& teeth = m_settings.compoundByTeeth[2][0];
    EXPECT_EQ(teeth.driven, 40);
    EXPECT_FLOAT_EQ(teeth.ratio, 12.5f);  // 50 x 20 / 40 x 10 / 20
    ASSERT_EQ(m_settings.compoundByRatio[2].GetSize(), 1);
    EXPECT_FLOAT_EQ(m_settings.compoundByRatio[2][0].ratio, 10.0f);  // 50 / 2.5 / 2
}

TEST_F(GearCombinations, NoTiresGiveNoCombinationsOfAnyKind)
{
    // With no tires, no combination of any kind is built, whatever the gear lists hold.
    m_settings.tires.RemoveAll();
    m_settings.BuildCombinations();
    EXPECT_EQ(m_settings.ratios.GetSize(), 0);
    for (int g = 0; g < CINIGearSettings::GEARBOX_GEARS; ++g) {
        EXPECT_EQ(m_settings.compoundByTeeth[g].GetSize(), 0);
        EXPECT_EQ(m_settings.compoundByRatio[g].GetSize(), 0);
    }
}

TEST(Rapporto, InitRefusesZeroDrivenAndKeepsTheRecord)
{
    // A fresh record holds drive 1 and ratio 1. A refused Init returns false and leaves every
    // value as it was, whether the record is fresh or already set.
    RAPPORTO record;
    EXPECT_FALSE(record.Init(60.0f, 13, 0));
    EXPECT_EQ(record.drive, 1);
    EXPECT_FLOAT_EQ(record.ratio, 1.0f);
    EXPECT_TRUE(record.Init(55.0f, 11, 80));
    EXPECT_FLOAT_EQ(record.ratio, 7.5625f);
    EXPECT_FALSE(record.Init(60.0f, 13, 0));
    EXPECT_FLOAT_EQ(record.ratio, 7.5625f);
}

} // namespace
