/*
 * Turns a channel's raw 16-bit samples into values and gives its number format and unit text. A
 * channel whose unit field holds a sensor descriptor is converted through the sensor database.
 * PrepareConversion looks up the sensor row, a gain and an offset once, and ConvertPrepared
 * applies them with no further lookups. Any other channel goes to ConvertBySensorCode with the
 * unit system's imperial, Fahrenheit and psi settings. ConvertChannel runs both steps in turn, and
 * the free sampling functions map codes to rows of one table and back.
 */
#include "channels/CConversioneSensori.h"

#include "app/UnitSystem.h"
#include "channels/CDBSensori.h"
#include "platform/core/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>

namespace {

// One table row; no two rows share a rate or a period, so each reverse lookup below matches at
// most one row.
struct SamplingRate
{
    SHORT hz;
    SHORT periodMs;
};

// The code of a sampling rate is its row.
constexpr SamplingRate SAMPLING_RATES[] = {{1, 1000}, {2, 500}, {10, 100}, {20, 50},  {50, 20},
                                           {100, 10}, {200, 5}, {500, 2},   {1000, 1}, {5, 200},
                                           {0, 32000}, {4, 250}, {8, 125}};
constexpr int SAMPLING_RATE_COUNT = static_cast<int>(std::size(SAMPLING_RATES));

constexpr char DESCRIPTOR_TEXT = 9;
constexpr char DESCRIPTOR_PACKED = 11;

// Base units that the unit system converts itself.
constexpr int BASE_TEMPERATURE = 20;
// GainAndOffset takes these two from the unit system without reading the conversion tables.
constexpr int BASE_LONG_DISTANCE = 30;

// A decimal number as "%d" reads it from at most length bytes: blanks skipped, an optional sign,
// then digits up to the first other character. False when no digit came.
bool ReadDecimal(const char* bytes, int length, int* value)
{
    // Leaves *value untouched on failure, which keeps the caller's defaults; e.g. " 42x" with
    // length 4 gives 42, and "-" alone gives false.
    int i = 0;
    while (i < length && std::isspace(static_cast<unsigned char>(bytes[i])))
        ++i;
    bool negative = false;
    if (i < length && (bytes[i] == '+' || bytes[i] == '-'))
        negative = bytes[i++] == '-';
    int digits = 0;
    int result = 0;
    while (i < length && std::isdigit(static_cast<unsigned char>(bytes[i]))) {
        result = result * 10 + (bytes[i++] - '0');
        ++digits;
    }
    if (digits == 0)
        return false;
    *value = negative ? -result : result;
    return true;
}

bool IsOneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The unit field as text: its bytes up to the first NUL, never past the field.
CString UnitFieldText(const char* unitField)
{
    size_t length = 0;
    // Bounded by the field size, so a field filling all 10 bytes with no NUL still ends at the
    // field; the bytes are then read as code page 1252 and turned into UTF-8.
    while (length < UNIT_FIELD_SIZE && unitField[length] != '\0')
        ++length;
    return CString(platform::core::Cp1252ToUtf8(std::string_view(unitField, length)));
}

} // namespace

bool IsSensorDescriptor(const char* unitField)
{
    return unitField && (unitField[0] == DESCRIPTOR_TEXT || unitField[0] == DESCRIPTOR_PACKED);
}

BOOL SamplingCodeToHz(SHORT code, SHORT* hz)
{
    // Cast to unsigned so a negative code (-1 becomes 65535) fails the one upper-bound test; code
    // 2 gives 10 Hz, and any code past row 12 gives 0 and FALSE.
    auto row = static_cast<USHORT>(code);
    if (row >= SAMPLING_RATE_COUNT) {
        *hz = 0;
        return FALSE;
    }
    *hz = SAMPLING_RATES[row].hz;
    return TRUE;
}

BOOL SamplingCodeToPeriod(SHORT code, SHORT* periodMs)
{
    auto row = static_cast<USHORT>(code);
    // Same row test; a bad code gives a period of 32000 ms and FALSE.
    if (row >= SAMPLING_RATE_COUNT) {
        *periodMs = 32000;
        return FALSE;
    }
    *periodMs = SAMPLING_RATES[row].periodMs;
    return TRUE;
}

BOOL SamplingHzToCode(SHORT hz, SHORT* code)
{
    // On no match the code is -1; e.g. 5 Hz finds row 9.
    for (int row = 0; row < SAMPLING_RATE_COUNT; ++row)
        if (SAMPLING_RATES[row].hz == hz) {
            *code = static_cast<SHORT>(row);
            return TRUE;
        }
    *code = -1;
    return FALSE;
}

BOOL SamplingPeriodToCode(SHORT periodMs, SHORT* code)
{
    for (int row = 0; row < SAMPLING_RATE_COUNT; ++row)
        if (SAMPLING_RATES[row].periodMs == periodMs) {
            *code = static_cast<SHORT>(row);
            return TRUE;
        }
    *code = -1;
    return FALSE;
}

CConversioneSensori::CConversioneSensori(UnitSystem* unitSystem, CDBSensori* database) :
    m_unitSystem(unitSystem), m_database(database)
{
}

int* CConversioneSensori::GetTemperatureUnit() const
{
    // The pointer is into the unit system itself, so writing through it changes that system's
    // setting.
    return &m_unitSystem->m_fahrenheit;
}

int* CConversioneSensori::GetPressureUnit() const
{
    return &m_unitSystem->m_psi;
}

// The field must have 10 readable bytes. Packed form: bytes 1 and 2 are a little-endian number
// whose low 12 bits are the displayed unit and top 4 bits the decimals (0x2C, 0x21 gives 0x212C:
// unit 300, 2 decimals); byte 9 is the base unit, 0 for none.
bool CConversioneSensori::ParseSensorDescriptor(const char* unitField, int* displayedUnit, int* decimals, int* baseUnit)
{
    *displayedUnit = -1;
    *decimals = 1;
    *baseUnit = -1;
    if (!unitField)
        return false;
    if (unitField[0] == DESCRIPTOR_PACKED) {
        unsigned number = static_cast<BYTE>(unitField[1]) | (static_cast<unsigned>(static_cast<BYTE>(unitField[2])) << 8);
        *displayedUnit = static_cast<int>(number & 0x0FFF);
        *decimals = static_cast<int>(number >> 12);
        BYTE base = static_cast<BYTE>(unitField[9]);
        *baseUnit = base == 0 ? -1 : base;
        return true;
    }
    if (unitField[0] != DESCRIPTOR_TEXT)
        return false;
    // Text form: unit in bytes 1-4, decimals in byte 5, optional base in bytes 6-8, e.g. " 123",
    // "2", " 20" gives 123, 2 and 20. The decimals read comes before && valid so it runs even when
    // the unit fails; only unit and decimals decide the result.
    bool valid = ReadDecimal(unitField + 1, 4, displayedUnit);
    valid = ReadDecimal(unitField + 5, 1, decimals) && valid;
    int base = -1;
    if (unitField[6] != '\0' && ReadDecimal(unitField + 6, 3, &base))
        *baseUnit = base;
    return valid;
}

SENSORE_DB CConversioneSensori::FindSensor(SHORT sensorCode, bool* found) const
{
    SENSORE_DB row{};
    row.codiceSensore = sensorCode;
    *found = m_database && m_database->GetSensors() && m_database->GetSensors()->Find(&row, -5, nullptr, "") == 1;
    if (!*found) {
        row = SENSORE_DB{};
        row.codiceSensore = sensorCode;
    }
    return row;
}

// Starts from the identity (gain 1, offset 0) and keeps it whenever a table or row is missing.
void CConversioneSensori::GainAndOffset(int baseUnit, int displayedUnit, float* gain, float* offset) const
{
    *gain = 1.0f;
    *offset = 0.0f;
    if (baseUnit == BASE_TEMPERATURE) {
        *gain = m_unitSystem->m_temperatureFactor;
        *offset = m_unitSystem->m_temperatureOffset;
        return;
    }
    if (baseUnit == BASE_LONG_DISTANCE) {
        *gain = 1.0f / m_unitSystem->m_longDistanceUnitKm;
        return;
    }
    if (!m_database || !m_database->GetDisplayedUnits() || !m_database->GetBaseUnitConversions())
        return;
    // The displayed unit's row gives its base unit; the conversion row keyed by the channel's base
    // unit and that one gives the gain (coeffA1) and offset (coeffA0).
    UNI_VIS_DB displayed{displayedUnit, 0};
    if (m_database->GetDisplayedUnits()->Find(&displayed, -5, nullptr, "") != 1)
        return;
    CONV_UNITA_BASE_DB conversion{static_cast<BYTE>(baseUnit), displayed.codeUnitaMisuraBase, 1.0f, 0.0f};
    if (m_database->GetBaseUnitConversions()->Find(&conversion, -5, nullptr, "") != 1)
        return;
    *gain = conversion.coeffA1;
    *offset = conversion.coeffA0;
}

bool CConversioneSensori::ConvertChannel(SHORT sensorCode, const float* params, const char* unitField, const WORD* raw,
                                         DWORD count, float* output)
{
    // Returns true whatever the conversion did.
    ConvertPrepared(PrepareConversion(sensorCode, unitField), params, raw, count, output);
    return true;
}

CHANNEL_CONVERSION CConversioneSensori::PrepareConversion(SHORT sensorCode, const char* unitField) const
{
    CHANNEL_CONVERSION conversion;
    conversion.sensorCode = sensorCode;
    bool found = false;
    conversion.sensor = FindSensor(sensorCode, &found);
    int displayedUnit, decimals, descriptorBase;
    conversion.byDescriptor = ParseSensorDescriptor(unitField, &displayedUnit, &decimals, &descriptorBase);
    if (conversion.byDescriptor) {
        // A descriptor's base unit of 1 or more wins; when absent (-1) the sensor row's base unit
        // is used. Without a descriptor, gain and offset stay 1 and 0.
        const int baseUnit = descriptorBase >= 1 ? descriptorBase : conversion.sensor.codiceUnitMisBase;
        GainAndOffset(baseUnit, displayedUnit, &conversion.gain, &conversion.offset);
    }
    return conversion;
}

void CConversioneSensori::ConvertPrepared(const CHANNEL_CONVERSION& conversion, const float* params, const WORD* raw,
                                          DWORD count, float* output) const
{
    BYTE error = 0;
    const SHORT sensorCode = conversion.sensorCode;
    if (!conversion.byDescriptor) {
        // No descriptor: the sensor code's routine with the unit system's flags and identity
        // scaling; the error byte is not read afterwards.
        ConvertBySensorCode(sensorCode, raw, output, params, count, m_unitSystem->m_imperial,
                            m_unitSystem->m_fahrenheit, m_unitSystem->m_psi, &error, 1.0f, 0.0f);
        return;
    }
    const float gain = conversion.gain;
    const float offset = conversion.offset;
    // With a descriptor, only sensors whose funzioneOSpezzata is 1 take the polynomial below; the
    // others use the code routine with unit flags off and the database gain and offset.
    if (conversion.sensor.funzioneOSpezzata != 1) {
        ConvertBySensorCode(sensorCode, raw, output, params, count, 0, 0, 0, &error, gain, offset);
        return;
    }
    const SENSORE_DB& sensor = conversion.sensor;
    for (DWORD i = 0; i < count; ++i) {
        WORD r = raw[i];
        // Raw 0x8000 to 0xCFFF gives 0; other values are read as signed, so 0xFFFF is -1.
        if (r >= 0x8000 && r <= 0xCFFF) {
            output[i] = 0.0f;
            continue;
        }
        float h = static_cast<SHORT>(r);
        float h2 = h * h;
        float h3 = h2 * h;
        float h4 = h3 * h;
        float bracket = static_cast<float>(double(sensor.coeffA0) + double(sensor.coeffA1) * h +
                                           double(sensor.coeffA2) * h2 + double(sensor.coeffA3) * h3 +
                                           double(sensor.coeffA4) * h4);
        // e.g. coeffA0 1, coeffA1 0.5, the rest 0, and h 10 give a bracket of 6, which gain 2 and
        // offset 3 turn into 15.
        output[i] = static_cast<float>(offset + double(gain) * bracket);
    }
}

CString CConversioneSensori::GetValueFormat(const char* unitField, SHORT sensorCode) const
{
    int displayedUnit, decimals, baseUnit;
    // A descriptor's decimals decide the format, 2 giving "%.2f"; otherwise the fixed code lists
    // apply, two pressure groups take formats from the unit system, and any other code gets
    // "%.2f".
    if (ParseSensorDescriptor(unitField, &displayedUnit, &decimals, &baseUnit)) {
        CString format;
        format.Format("%%.%df", decimals);
        return format;
    }
    if (IsOneOf(sensorCode, {0, 5, 19, 20, 45, 55, 59, 60, 61, 75, 77, 81, 82, 83, 85, 88, 90, 91, 92, 95, 96, 99}))
        return "%.0f";
    if (IsOneOf(sensorCode, {-1, 1, 18, 38, 42, 67, 70, 73, 76, 93}))
        return "%.1f";
    if (IsOneOf(sensorCode, {10, 11, 17, 72, 78, 79, 198, 405, 500}))
        return "%.3f";
    if (IsOneOf(sensorCode, {87, 94, 97}))
        return m_unitSystem->m_pressureFormat;
    if (IsOneOf(sensorCode, {52, 53, 84, 89}))
        return m_unitSystem->m_pressureFormat2;
    return "%.2f";
}

CString CConversioneSensori::GetUnitText(const char* unitField, SHORT sensorCode) const
{
    int displayedUnit, decimals, baseUnit;
    if (ParseSensorDescriptor(unitField, &displayedUnit, &decimals, &baseUnit)) {
        bool found = false;
        SENSORE_DB sensor = FindSensor(sensorCode, &found);
        // A descriptor counts only when its sensor row exists. Temperature and long-distance
        // sensors show the unit system's chosen unit, others the descriptor's displayed unit, and
        // a missing row falls through to the code lists.
        if (found) {
            if (sensor.codiceUnitMisBase == BASE_TEMPERATURE)
                return GetDisplayedUnitText(m_unitSystem->m_temperatureUnitCode);
            if (sensor.codiceUnitMisBase == BASE_LONG_DISTANCE)
                return GetDisplayedUnitText(m_unitSystem->m_lengthUnitCode);
            return GetDisplayedUnitText(displayedUnit);
        }
    }
    if (IsOneOf(sensorCode, {0, 77}))
        return "rpm";
    if (IsOneOf(sensorCode, {1, 38, 93}))
        return m_unitSystem->m_speedUnit;
    if (sensorCode == 42)
        return "\xC2\xB0/sec";
    if (IsOneOf(sensorCode, {5, 45, 55, 59, 60, 61, 75, 81, 82, 83, 85, 88, 91, 92, 95, 96}))
        return m_unitSystem->m_temperatureUnit;
    if (IsOneOf(sensorCode, {68, 76}))
        return "V";
    if (IsOneOf(sensorCode, {52, 53, 84, 87, 89, 94, 97}))
        return m_unitSystem->m_pressureUnit;
    if (IsOneOf(sensorCode, {10, 11, 78, 79, 198, 405}))
        return "g";
    if (IsOneOf(sensorCode, {67, 90, 99, 104}))
        return "#";
    // A descriptor's bytes are no text to show.
    if (!unitField || IsSensorDescriptor(unitField))
        return CString();
    return UnitFieldText(unitField);
}

CString CConversioneSensori::GetDisplayedUnitText(int displayedUnit) const
{
    // Empty when a table is missing or the displayed unit has no row; the text is looked up by
    // that row's base unit code.
    if (!m_database || !m_database->GetDisplayedUnits() || !m_database->GetUnitTexts())
        return CString();
    UNI_VIS_DB displayed{displayedUnit, 0};
    if (m_database->GetDisplayedUnits()->Find(&displayed, -5, nullptr, "") != 1)
        return CString();
    return m_database->GetUnitTexts()->GetText(displayed.codeUnitaMisuraBase);
}
