/*
 * Checks the unit system's starting metric state, the imperial factors that SetUnitsForRaceLength
 * sets, and the change word the setters mark.
 */
#include "app/UnitSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitSystemTest, StartsMetricWithInchesForTheWheel)
{
    UnitSystem units;
    EXPECT_EQ(units.m_imperial, 0);
    EXPECT_EQ(units.m_speedUnit, "km/h");
    EXPECT_EQ(units.m_temperatureUnit, "\xC2\xB0" "C");
    EXPECT_EQ(units.m_temperatureUnitCode, 100);
    EXPECT_EQ(units.m_lengthUnitCode, 201);
    // The small length unit stays inches even in metric: 25.4 mm each.
    EXPECT_FLOAT_EQ(units.m_millimetresPerSmallLengthUnit, 25.4f);
    // 1 km/h = 1000 m / 3600 s = 0.277778 m/s.
    EXPECT_NEAR(units.m_metresPerSecondPerSpeedUnit, 0.277778f, 1e-6);
}

TEST(UnitSystemTest, ImperialFactorsMatchTheirDefinitions)
{
    UnitSystem units;
    units.SetUnitsForRaceLength(1);
    // 1 ft = 0.3048 m, 1 mph = 0.44704 m/s, 1 mi = 1.609344 km, 1 bar = 14.5039 psi.
    EXPECT_FLOAT_EQ(units.m_lengthUnitsPerMetre, 1 / 0.3048f);
    EXPECT_NEAR(units.m_metresPerSecondPerSpeedUnit, 0.44704f, 1e-6);
    // 1 / 0.44704 = 2.236936 mph per m/s; 3600 / 5280 = 0.681818 mph per ft/s.
    EXPECT_FLOAT_EQ(units.m_speedFactorFromMetresPerSecond, 2.236936f);
    EXPECT_FLOAT_EQ(units.m_speedFactorFromLengthUnitsPerSecond, 0.681818f);
    EXPECT_FLOAT_EQ(units.m_longDistanceUnitKm, 1.609344f);
    // 100 °C through factor and offset must give 212 °F.
    EXPECT_FLOAT_EQ(units.m_temperatureFactor * 100 + units.m_temperatureOffset, 212.0f);
    EXPECT_EQ(units.m_temperatureUnit, "\xC2\xB0" "F");
    EXPECT_EQ(units.m_pressureUnit, "PSI");
    EXPECT_EQ(units.m_pressureFormat, "%.2f");
    EXPECT_EQ(units.m_pressureFormat2, "%.0f");
    EXPECT_EQ(units.m_lengthUnitCode, 203);
    EXPECT_EQ(units.m_smallLengthUnitBracketed, "[inches]");
}

TEST(UnitSystemTest, ChangeWordMarksOnlyRealChanges)
{
    UnitSystem units;
    DWORD changes = 0;
    // Race length 4 keeps metric, so nothing is marked; 0 switches to imperial and sets bit 0.
    units.SetUnitsForRaceLength(4, &changes);
    EXPECT_EQ(changes, 0u) << "already metric";
    units.SetUnitsForRaceLength(0, &changes);
    EXPECT_EQ(changes, 1u);
    changes = 0;
    // Pressure is already imperial after race length 0, so no bit is set; temperature back to
    // metric is a change.
    units.SetPressureUnits(TRUE, &changes);
    EXPECT_EQ(changes, 0u);
    units.SetTemperatureUnits(FALSE, &changes);
    EXPECT_EQ(changes, 1u);
    changes = 0x10;
    units.SetLengthUnits(FALSE, &changes);
    // The setter ORs its bit in, so 0x10 becomes 0x11.
    EXPECT_EQ(changes, 0x11u) << "other bits stay";
}

} // namespace
