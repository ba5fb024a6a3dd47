#pragma once
// The conversion factors and unit labels of the units the figures are shown in: metric, or
// imperial with Fahrenheit and PSI. The application owns one; race length "150 m" selects metric.

#include "platform/core/CString.h"

class UnitSystem
{
public:
    // Metric, except that the millimetres per small length unit start at 25.4 (set again at start).
    UnitSystem();

    // Each setter switches one group of fields; when changes is given and the setting is not the
    // one in force, bit 0 of *changes is set.
    void SetLengthUnits(BOOL imperial, DWORD* changes = nullptr);
    void SetTemperatureUnits(BOOL fahrenheit, DWORD* changes = nullptr);
    void SetPressureUnits(BOOL psi, DWORD* changes = nullptr);
    // Race length type 4 ("150 m") selects metric for all three groups, every other type imperial.
    void SetUnitsForRaceLength(int raceLengthType, DWORD* changes = nullptr);

    // Length group (also speed, weight and area).
    int m_imperial = 0;
    // Temperature group.
    int m_fahrenheit = 0;
    // Pressure group.
    int m_psi = 0;
    float m_speedFactorFromMetresPerSecond = 3.6f;
    float m_metresPerLengthUnit = 1.0f;
    float m_lengthUnitsPerMetre = 1.0f;
    // The inverse of the speed factor: metres per second in one speed unit.
    float m_metresPerSecondPerSpeedUnit = 1.0f / 3.6f;
    float m_longDistanceUnitKm = 1.0f;
    // A displayed temperature is value x factor + offset.
    float m_temperatureFactor = 1.0f;
    float m_temperatureOffset = 0.0f;
    // Pressure unit per bar.
    float m_pressureFactor = 1.0f;
    float m_smallLengthUnitMm = 1.0f;
    float m_weightUnitKg = 1.0f;
    float m_areaUnitSquareMetres = 1.0f;
    CString m_speedUnit;
    CString m_temperatureUnit;
    CString m_pressureUnit;
    CString m_weightUnit;
    CString m_areaUnit;
    CString m_lengthUnitBracketed;
    CString m_lengthUnit;
    CString m_smallLengthUnitBracketed;
    CString m_speedFormat;
    CString m_temperatureFormat;
    CString m_pressureFormat;
    CString m_pressureFormat2;
    CString m_lengthFormat;
    CString m_smallLengthFormat;
    int m_temperatureUnitCode = 100;
    int m_lengthUnitCode = 201;
    float m_lengthUnitsPerMetre2 = 1.0f;
    float m_metresPerLengthUnit2 = 1.0f;
    float m_millimetresPerSmallLengthUnit = 25.4f;
    float m_speedFactorFromLengthUnitsPerSecond = 3.6f;
};
