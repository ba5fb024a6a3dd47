/*
 * Holds the factors, labels, printf formats and unit codes of three separate groups: length (with
 * speed, weight and area), temperature and pressure. Each setter rewrites all of its group's
 * fields from a fixed metric or imperial table, then derives the inverse factors.
 * SetUnitsForRaceLength drives all three groups from one race length type. The optional change
 * word tells a caller whether any group switched.
 */
#include "app/UnitSystem.h"

namespace {

// The degree sign, in the UTF-8 that CString holds.
constexpr const char* DEGREE = "\xC2\xB0";

// Only ORs bit 0 in and never clears it, so a caller passing one word through several setters must
// zero it first; it then learns whether any of them switched.
void NoteChange(int before, int after, DWORD* changes)
{
    if (changes && before != after)
        *changes |= 1;
}

} // namespace

UnitSystem::UnitSystem()
{
    SetLengthUnits(FALSE);
    SetTemperatureUnits(FALSE);
    SetPressureUnits(FALSE);
    // Runs after the setters, so 25.4 stands even though SetLengthUnits(FALSE) has just written
    // 1.0.
    m_millimetresPerSmallLengthUnit = 25.4f;
}

void UnitSystem::SetLengthUnits(BOOL imperial, DWORD* changes)
{
    // Taken before the overwrite so that NoteChange can compare the old setting with the new one.
    int before = m_imperial;
    // Normalised to 0 or 1, so passing 2 after TRUE counts as no change.
    m_imperial = imperial ? 1 : 0;
    if (m_imperial) {
        m_speedFactorFromMetresPerSecond = 2.236936f;
        m_metresPerLengthUnit = 0.3048f;
        m_longDistanceUnitKm = 1.609344f;
        m_smallLengthUnitMm = 25.4f;
        m_weightUnitKg = 0.4535924f;
        m_areaUnitSquareMetres = 0.09290304f;
        m_speedUnit = "mph";
        m_weightUnit = "lb";
        m_areaUnit = "feet^2";
        m_lengthUnitBracketed = "[feet]";
        m_lengthUnit = "feet";
        m_smallLengthUnitBracketed = "[inches]";
        m_lengthFormat = "%.0f";
        m_smallLengthFormat = "%.2f";
        m_lengthUnitCode = 203;
        m_lengthUnitsPerMetre2 = 3.28084f;
        m_metresPerLengthUnit2 = 0.3048f;
        m_millimetresPerSmallLengthUnit = 25.4f;
        m_speedFactorFromLengthUnitsPerSecond = 0.681818f;
    } else {
        m_speedFactorFromMetresPerSecond = 3.6f;
        m_metresPerLengthUnit = 1.0f;
        m_longDistanceUnitKm = 1.0f;
        m_smallLengthUnitMm = 1.0f;
        m_weightUnitKg = 1.0f;
        m_areaUnitSquareMetres = 1.0f;
        m_speedUnit = "km/h";
        m_weightUnit = "kg";
        m_areaUnit = "m^2";
        m_lengthUnitBracketed = "[m]";
        m_lengthUnit = "m";
        m_smallLengthUnitBracketed = "[mm]";
        m_lengthFormat = "%.1f";
        m_smallLengthFormat = "%.0f";
        m_lengthUnitCode = 201;
        m_lengthUnitsPerMetre2 = 1.0f;
        m_metresPerLengthUnit2 = 1.0f;
        m_millimetresPerSmallLengthUnit = 1.0f;
        m_speedFactorFromLengthUnitsPerSecond = 3.6f;
    }
    m_speedFormat = "%.1f";
    // Derived after the branch from the chosen factor; imperial gives 1 / 0.3048 ≈ 3.2808 feet per
    // metre.
    m_lengthUnitsPerMetre = 1.0f / m_metresPerLengthUnit;
    // Imperial gives 1 / 2.236936 ≈ 0.44704 m/s per mph; metric gives 1 / 3.6 ≈ 0.2778 m/s per
    // km/h.
    m_metresPerSecondPerSpeedUnit = 1.0f / m_speedFactorFromMetresPerSecond;
    NoteChange(before, m_imperial, changes);
}

void UnitSystem::SetTemperatureUnits(BOOL fahrenheit, DWORD* changes)
{
    int before = m_fahrenheit;
    m_fahrenheit = fahrenheit ? 1 : 0;
    // Example: 20 °C is shown as 20 × 1.8 + 32 = 68 °F.
    m_temperatureFactor = m_fahrenheit ? 1.8f : 1.0f;
    m_temperatureOffset = m_fahrenheit ? 32.0f : 0.0f;
    m_temperatureUnit = CString(DEGREE) + (m_fahrenheit ? "F" : "C");
    m_temperatureFormat = "%.0f";
    m_temperatureUnitCode = m_fahrenheit ? 102 : 100;
    NoteChange(before, m_fahrenheit, changes);
}

void UnitSystem::SetPressureUnits(BOOL psi, DWORD* changes)
{
    int before = m_psi;
    m_psi = psi ? 1 : 0;
    // One bar is shown as 14.5039 PSI.
    m_pressureFactor = m_psi ? 14.5039f : 1.0f;
    m_pressureUnit = m_psi ? "PSI" : "bar";
    m_pressureFormat = m_psi ? "%.2f" : "%.3f";
    m_pressureFormat2 = m_psi ? "%.0f" : "%.1f";
    NoteChange(before, m_psi, changes);
}

void UnitSystem::SetUnitsForRaceLength(int raceLengthType, DWORD* changes)
{
    // Any type other than 4, including an out-of-range value, selects imperial.
    BOOL imperial = raceLengthType != 4;
    SetLengthUnits(imperial, changes);
    SetTemperatureUnits(imperial, changes);
    SetPressureUnits(imperial, changes);
}
