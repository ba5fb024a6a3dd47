#pragma once
// The sample converter: raw 16-bit samples of a channel to physical values in the chosen units,
// and back; the value format and unit text of a channel; the sampling-rate table.

#include "channels/SensorDbRecords.h"
#include "platform/core/CString.h"

class CDBSensori;
class UnitSystem;

// Bytes of a channel record's unit field (a plain unit text or a sensor descriptor).
constexpr int UNIT_FIELD_SIZE = 10;
// Floats of a channel record's parameter block.
constexpr int SENSOR_PARAMS = 5;
// The mark in P2 of a pulse count changed by the user.
constexpr float PULSES_CHANGED_MARK = -666.0f;
// Gear detection keeps ten gear values, two 16-bit halves (low first) in each parameter.
constexpr int GEAR_VALUES = 2 * SENSOR_PARAMS;
void GearValues(const float* params, int values[GEAR_VALUES]);

// Whether the unit field starts a sensor descriptor (TAB: text form, 0x0B: packed form).
bool IsSensorDescriptor(const char* unitField);

BOOL SamplingCodeToHz(SHORT code, SHORT* hz);
BOOL SamplingCodeToPeriod(SHORT code, SHORT* periodMs);
BOOL SamplingHzToCode(SHORT hz, SHORT* code);
BOOL SamplingPeriodToCode(SHORT periodMs, SHORT* code);

// A table of n + 1 points {x raw count, y}; n at most 31, else the result is 0. Outside the
// table the first or last segment is extended; 0.049 is added to the result.
float InterpolateAscending(int value, const PUNTO_SPEZZATA* table, int n);
float InterpolateDescending(int value, const PUNTO_SPEZZATA* table, int n);

// What converting one channel takes from the sensor database, looked up once. Converting with it
// reads no database, so that several channels can be converted at the same time.
struct CHANNEL_CONVERSION
{
    SHORT sensorCode = 0;
    bool byDescriptor = false; // the unit field is a sensor descriptor
    SENSORE_DB sensor{};
    float gain = 1.0f;
    float offset = 0.0f;
};

class CConversioneSensori
{
public:
    // Neither is owned.
    CConversioneSensori(UnitSystem* unitSystem, CDBSensori* database);

    // Converts count raw samples of a channel into output; always true.
    bool ConvertChannel(SHORT sensorCode, const float* params, const char* unitField, const WORD* raw, DWORD count,
                        float* output);
    // ConvertChannel in two steps: the lookups, then the conversion, which may run on any thread.
    CHANNEL_CONVERSION PrepareConversion(SHORT sensorCode, const char* unitField) const;
    void ConvertPrepared(const CHANNEL_CONVERSION& conversion, const float* params, const WORD* raw, DWORD count,
                         float* output) const;

    // The routine of the sensor code; *error is 1 for a code that no routine handles.
    static void ConvertBySensorCode(SHORT sensorCode, const WORD* raw, float* output, const float* params,
                                    DWORD count, int imperial, int fahrenheit, int psi, BYTE* error, float gain,
                                    float offset);

    // Raw counts from values, for the sensor code (which may be re-coded, with its category and
    // parameter block). A count outside what the code can store saturates at the nearest end.
    void EncodeChannel(SHORT* sensorCode, SHORT* category, const float* values, WORD* raw, float* params,
                       DWORD count) const;
    // The encoding of code 999 with the channel's minimum and maximum as P0 and P1.
    static void EncodeLinear(const float* values, WORD* raw, DWORD count, float minimum, float maximum);

    // Through a curve of up to 16 points ordered by x; a point with x 0xFFFF ends the list.
    static void ConvertByCurve(const WORD* raw, float* output, DWORD count, const PUNTO_SPEZZATA* curve,
                               float gain, float offset);
    // One value through the curve: 0, or 502 for a value above 4096 and 501 when no point
    // closes a segment.
    static int InterpolateCurve(int value, const PUNTO_SPEZZATA* curve, float* result);

    CString GetValueFormat(const char* unitField, SHORT sensorCode) const;
    CString GetUnitText(const char* unitField, SHORT sensorCode) const;
    CString GetDisplayedUnitText(int displayedUnit) const;
    // Defaults: displayed unit -1, decimals 1, base unit -1.
    static bool ParseSensorDescriptor(const char* unitField, int* displayedUnit, int* decimals, int* baseUnit);

    UnitSystem* GetUnitSystem() const { return m_unitSystem; }
    int* GetTemperatureUnit() const;
    int* GetPressureUnit() const;

private:
    // The FW_SENSORI row of the code; a code without a row reads as base unit 0, curve kind 0.
    SENSORE_DB FindSensor(SHORT sensorCode, bool* found) const;
    void GainAndOffset(int baseUnit, int displayedUnit, float* gain, float* offset) const;

    UnitSystem* m_unitSystem;
    CDBSensori* m_database;
};
