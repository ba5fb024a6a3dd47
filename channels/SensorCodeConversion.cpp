// The per-sensor-code routines of the sample converter: raw counts to values, values back to
// raw counts, and the interpolation tables of the thermistors and pressure sensors.
//
// Arithmetic runs in double and is rounded to single precision where a routine's result is
// meant to be a float (the volts of the analogue input, the powers of a polynomial, the stated
// intermediate factors) and at every output.

#include "app/UnitSystem.h"
#include "channels/CConversioneSensori.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// [SECTION] Tables

constexpr PUNTO_SPEZZATA TABLE_A[] = {{0, 0},       {132, 40},   {268, 80},   {403, 120},  {667, 200},
                                      {1000, 300},  {1343, 400}, {1691, 500}, {2040, 600}, {2386, 700},
                                      {2726, 800},  {3058, 900}, {3381, 1000}, {4001, 1200}, {4293, 1300}};
// TABLE_B to TABLE_F have x falling as y rises and are read by InterpolateDescending. Codes 81,
// 82, 88, 83 and 85 pass the result to Fahrenheit as Celsius.
constexpr PUNTO_SPEZZATA TABLE_B[] = {{2071, 12}, {1716, 21}, {1392, 31}, {1103, 41}, {848, 51}, {655, 61},
                                      {511, 70},  {389, 80},  {338, 85},  {289, 91},  {263, 95}, {241, 100}};
constexpr PUNTO_SPEZZATA TABLE_C[] = {{2200, 14}, {1952, 20}, {1730, 25}, {1513, 30}, {1147, 40},
                                      {999, 45},  {856, 50},  {742, 55},  {634, 60},  {548, 65},
                                      {471, 70},  {409, 75},  {353, 80},  {309, 85},  {268, 90}};
constexpr PUNTO_SPEZZATA TABLE_D[] = {{1320, 14}, {1171, 20}, {1038, 25}, {908, 30}, {688, 40},
                                      {599, 45},  {513, 50},  {445, 55},  {380, 60}, {329, 65},
                                      {282, 70},  {245, 75},  {212, 80},  {185, 85}, {161, 90}};
constexpr PUNTO_SPEZZATA TABLE_E[] = {{2634, 0},  {2195, 10}, {1767, 20}, {1568, 25}, {1383, 30},
                                      {1062, 40}, {806, 50},  {608, 60},  {460, 70},  {350, 80}};
constexpr PUNTO_SPEZZATA TABLE_F[] = {{3136, 0},  {2989, 10}, {2817, 20}, {2579, 30}, {2285, 40}, {1990, 50},
                                      {1695, 60}, {1399, 70}, {1154, 80}, {927, 90},  {747, 100}, {675, 104}};
constexpr PUNTO_SPEZZATA TABLE_G[] = {{1148, 0}, {1673, 20}, {2122, 40}, {2572, 60}, {2959, 80}, {3321, 100}};
constexpr PUNTO_SPEZZATA TABLE_H[] = {{1911, 544}, {4058, 1039}};
constexpr PUNTO_SPEZZATA TABLE_I[] = {{647, -70}, {3891, 70}};
constexpr PUNTO_SPEZZATA TABLE_J[] = {{724, -70}, {3620, 70}};

// The interpolators take the last index (N - 1), not the row count, and return 0 for a table of
// more than 32 rows.
template <size_t N>
float Ascending(int value, const PUNTO_SPEZZATA (&table)[N])
{
    return InterpolateAscending(value, table, static_cast<int>(N) - 1);
}

template <size_t N>
float Descending(int value, const PUNTO_SPEZZATA (&table)[N])
{
    return InterpolateDescending(value, table, static_cast<int>(N) - 1);
}

// Pulses per revolution of the index stored in the pulse parameters.
constexpr double PULSE_TABLE[] = {1, 2, 3, 4, 6, 0.5, 5};
// This is the start distance for the nearest-gear search and the first quarter. A sample 10000 or
// more counts from every gear value finds no gear.
constexpr int GEAR_FAR = 10000;

// [SECTION] Helpers

// Counts 0x8000..0xCFFF are no measurement: the skipping routines write 0 for them.
bool IsNoMeasurement(WORD r)
{
    // Read as SHORT these counts are -32768..-12289, which is why the signed skipping range starts
    // at -12288.
    return r >= 0x8000 && r <= 0xCFFF;
}

// The float cast is the single-precision rounding step; every output passes through it.
float Rounded(double v)
{
    return static_cast<float>(v);
}

// The logger's 12-bit, 5 V analogue input in volts.
float Volts(SHORT s)
{
    // 4096 counts span 5 V, so count 2048 gives 2.5 V.
    return Rounded(s * 5.0 / 4096.0);
}

// Only the flag value 1 converts; any other value leaves Celsius. Psi and Mph follow the same
// rule.
double Fahrenheit(double celsius, int fahrenheit)
{
    return fahrenheit == 1 ? celsius * 9.0 / 5.0 + 32.0 : celsius;
}

double Psi(double bar, int psi)
{
    return psi == 1 ? bar * 14.5039 : bar;
}

double Mph(double kmh, int imperial)
{
    return imperial == 1 ? kmh * 0.6213712 : kmh;
}

// x, x^2, x^3, x^4, each power rounded to single precision.
struct Powers
{
    // Each power is built from the previous rounded power, so rounding happens after every
    // multiply. For example, 2.5 gives 6.25, 15.625 and 39.0625.
    explicit Powers(float x) : p1(x), p2(Rounded(double(x) * x)), p3(Rounded(double(p2) * x)), p4(Rounded(double(p3) * x)) {}
    float p1, p2, p3, p4;
};

// The formula receives the count both unsigned (r) and as SHORT (s), and each code reads the one
// it needs. No-measurement counts give 0 with no gain or offset applied.
template <class Formula>
void ConvertSkipping(const WORD* raw, float* output, DWORD count, Formula formula)
{
    for (DWORD i = 0; i < count; ++i)
        output[i] = IsNoMeasurement(raw[i]) ? 0.0f : Rounded(formula(raw[i], static_cast<SHORT>(raw[i])));
}

// Unlike ConvertSkipping, the no-measurement band also goes through the formula.
template <class Formula>
void ConvertEvery(const WORD* raw, float* output, DWORD count, Formula formula)
{
    for (DWORD i = 0; i < count; ++i)
        output[i] = Rounded(formula(raw[i], static_cast<SHORT>(raw[i])));
}

// This is used when a code's parameters give a zero divisor: every sample becomes the offset
// alone.
void FillWith(float* output, DWORD count, float value)
{
    for (DWORD i = 0; i < count; ++i)
        output[i] = value;
}

} // namespace

// The parameter block read as ten little-endian 16-bit gear values.
void GearValues(const float* params, int values[GEAR_VALUES])
{
    // memcpy copies each float's bit pattern without a numeric conversion. The low half comes
    // first, so bits 0x08000400 give 1024 and then 2048. It writes 2 * SENSOR_PARAMS values, which
    // must fit in GEAR_VALUES.
    for (int k = 0; k < SENSOR_PARAMS; ++k) {
        uint32_t bits = 0;
        std::memcpy(&bits, &params[k], sizeof bits);
        values[2 * k] = static_cast<int>(bits & 0xFFFF);
        values[2 * k + 1] = static_cast<int>(bits >> 16);
    }
}

namespace {

// The index of the value nearest to s (below GEAR_FAR away; the lowest index on a tie), or -1.
int NearestGear(int s, const int values[GEAR_VALUES])
{
    // The strict < keeps the earliest index on a tie: with values 1000 and 2000, s = 1500 gives
    // index 0.
    int best = -1;
    int bestDistance = GEAR_FAR;
    for (int i = 0; i < GEAR_VALUES; ++i) {
        int distance = std::abs(s - values[i]);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Count 0 forces gear 0 and counts above 4096 force gear 10; otherwise the nearest value's index
// is used. With no value in reach, the previous gear is kept (0 at the start). Gain 1 and offset 0
// output the gear index itself.
void DetectGears(const WORD* raw, float* output, DWORD count, const float* params, float gain, float offset)
{
    int values[GEAR_VALUES];
    GearValues(params, values);
    int previous = 0;
    for (DWORD i = 0; i < count; ++i) {
        int s = static_cast<SHORT>(raw[i]);
        int gear = previous;
        if (s == 0)
            gear = 0;
        else if (s > 4096)
            gear = 10;
        else if (int nearest = NearestGear(s, values); nearest >= 0)
            gear = nearest;
        output[i] = Rounded(offset + double(gain) * gear);
        previous = gear;
    }
}

// A gear changes only once the sample is within a quarter of the gap to the neighbouring gear.
void DetectGearsWithHold(const WORD* raw, float* output, DWORD count, const float* params, float gain,
                         float offset)
{
    int values[GEAR_VALUES];
    GearValues(params, values);
    int previous = 0;
    // The two quarters persist across samples. At the top or bottom gear there is no neighbour, so
    // the quarter from an earlier sample (or GEAR_FAR) is reused.
    int upperQuarter = GEAR_FAR;
    int lowerQuarter = GEAR_FAR;
    for (DWORD i = 0; i < count; ++i) {
        int s = static_cast<SHORT>(raw[i]);
        int gear = previous;
        // Negative counts, which include every no-measurement count, give gear 0. Unlike
        // DetectGears, 0 and counts above 4096 go through the nearest search.
        if (s < 0) {
            gear = 0;
        } else if (int nearest = NearestGear(s, values); nearest >= 0) {
            int quarter;
            if (s > values[nearest]) {
                if (nearest < GEAR_VALUES - 1)
                    upperQuarter = (values[nearest + 1] - values[nearest]) / 4;
                quarter = upperQuarter;
            } else {
                if (nearest > 0)
                    lowerQuarter = (values[nearest] - values[nearest - 1]) / 4;
                quarter = lowerQuarter;
            }
            // With values 1000 and 2000 and s = 1300, the quarter is 250 and the distance 300, so
            // the previous gear holds; s = 1200 gives gear 0. A quarter of 0 or less accepts the
            // nearest gear at any distance.
            if (!(quarter > 0 && std::abs(s - values[nearest]) > quarter))
                gear = nearest;
        }
        output[i] = Rounded(offset + double(gain) * gear);
        previous = gear;
    }
}

// [SECTION] Encoding helpers

// What the forward routine of a code can read back from a count.
enum class CountRange
{
    SignedSkipping,   // s, with 0x8000..0xCFFF no measurement: -12288..32767
    SignedFull,       // s: -32768..32767
    UnsignedSkipping, // r below the no-measurement counts: 0..32767
    UnsignedFull,     // r: 0..65535
};

// The ranges mirror ConvertBySensorCode: r read with skipping gives UnsignedSkipping, s read by
// ConvertEvery or the gear detectors gives SignedFull, and s read with skipping gives
// SignedSkipping. Every other code, 999 included, falls to UnsignedFull.
CountRange CountRangeOf(int code)
{
    switch (code) {
    case 0:
    case 1:
    case 93:
    case 67: return CountRange::UnsignedSkipping;
    case 19:
    case 20:
    case 70:
    case 90:
    case 99:
    case 104: return CountRange::SignedFull;
    case 5: case 7: case 500: case 8: case 10: case 78: case 198: case 11: case 79: case 12: case 17: case 72:
    case 18: case 73: case 46: case 74: case 30: case 38: case 42: case 45: case 52: case 53: case 89: case 55:
    case 59: case 60: case 61: case 58: case 68: case 76: case 75: case 77: case 81: case 82: case 88: case 83:
    case 85: case 84: case 87: case 94: case 97: case 86: case 98: case 405: case 1000: case 91: case 92:
    case 95: case 96: return CountRange::SignedSkipping;
    default: return CountRange::UnsignedFull;
    }
}

// Truncates toward zero and stores in 16 bits, saturating at the ends of what the code reads.
WORD ToCount(double value, CountRange range)
{
    // Example in SignedSkipping: -20000.7 truncates to -20000 and is raised to -12288 (stored
    // 0xD000, just past the no-measurement band), and 40000 is lowered to 32767. NaN stores 0. The
    // int32_t-to-WORD cast keeps the two's-complement bits, so -1 becomes 0xFFFF.
    double lo = 0;
    double hi = 65535;
    switch (range) {
    case CountRange::SignedSkipping: lo = -12288; hi = 32767; break;
    case CountRange::SignedFull: lo = -32768; hi = 32767; break;
    case CountRange::UnsignedSkipping: lo = 0; hi = 32767; break;
    case CountRange::UnsignedFull: break;
    }
    if (std::isnan(value))
        return 0;
    double count = std::trunc(value);
    if (count < lo)
        count = lo;
    if (count > hi)
        count = hi;
    return static_cast<WORD>(static_cast<int32_t>(count));
}

// Codes not listed get category 1. This runs after the 54/56 renaming, so those codes take 82's
// and 84's category, which is 1.
SHORT CategoryOf(int code)
{
    switch (code) {
    case 0: return 4;
    case 1:
    case 38:
    case 93: return 3;
    case 5: return 2;
    case 52:
    case 53:
    case 72:
    case 73:
    case 74:
    case 89: return 6;
    case 67: return 5;
    case 77: return 7;
    default: return 1;
    }
}

// Only params[0] keeps a value; the remaining SENSOR_PARAMS - 1 slots are zeroed, so no earlier
// parameter remains for the new code's routine.
void ResetParams(float* params, float p0)
{
    params[0] = p0;
    for (int k = 1; k < SENSOR_PARAMS; ++k)
        params[k] = 0.0f;
}

} // namespace

// [SECTION] Interpolation

float InterpolateAscending(int value, const PUNTO_SPEZZATA* table, int n)
{
    // The table has n + 1 rows, from 2 to 32. A value at or above the last x uses the last
    // segment, and one below the first x keeps i = 1, so both ends extrapolate. TABLE_A with 150
    // gives i = 2 and y = 40 + 40 * 18 / 136 = 45.29, then 45.34.
    if (n < 1 || n > 31)
        return 0.0f;
    int i = 1;
    if (value >= table[n].x)
        i = n;
    else if (value >= table[0].x)
        while (i < n && !(value < table[i].x))
            ++i;
    int dx = table[i].x - table[i - 1].x;
    float y = dx == 0 ? 0.0f
                      : Rounded(table[i - 1].y + double(table[i].y - table[i - 1].y) * (value - table[i - 1].x) / dx);
    return Rounded(y + 0.049);
}

// This mirrors the ascending case for falling x. TABLE_B with 1500 stops at i = 2, since 1392 <
// 1500. Then y = 21 + 10 * (-216) / (-324) = 27.67, and adding 0.049 gives 27.72.
float InterpolateDescending(int value, const PUNTO_SPEZZATA* table, int n)
{
    if (n < 1 || n > 31)
        return 0.0f;
    int i = 1;
    if (value <= table[n].x)
        i = n;
    else if (value <= table[0].x)
        while (i < n && !(table[i].x < value))
            ++i;
    int dx = table[i].x - table[i - 1].x;
    float y = dx == 0 ? 0.0f
                      : Rounded(table[i - 1].y + double(table[i].y - table[i - 1].y) * (value - table[i - 1].x) / dx);
    return Rounded(y + 0.049);
}

// [SECTION] Raw counts to values

void CConversioneSensori::ConvertBySensorCode(SHORT sensorCode, const WORD* raw, float* output, const float* params,
                                              DWORD count, int imperial, int fahrenheit, int psi, BYTE* error,
                                              float gain, float offset)
{
    // A null error is allowed, and it is set only for a code with no routine. Most routines give
    // offset + gain * value.
    if (error)
        *error = 0;
    const double g = gain;
    const double o = offset;
    const float P0 = params[0], P1 = params[1], P2 = params[2], P3 = params[3], P4 = params[4];

    switch (sensorCode) {
    case 0: {
        double k = g;
        auto isIndex = [](float p) { return p >= 0.0f && p < 7.0f; };
        // The mark, together with index parameters 0..6, scales gain by the ratio of pulse counts:
        // P0 = 1 (2 pulses) over P3 = 0 (1 pulse) doubles it. Otherwise the plain gain is used.
        if (P2 == PULSES_CHANGED_MARK && isIndex(P0) && isIndex(P3))
            k = g * PULSE_TABLE[static_cast<int>(P0)] / PULSE_TABLE[static_cast<int>(P3)];
        ConvertSkipping(raw, output, count, [&](WORD r, SHORT) { return o + k * r; });
        break;
    }
    case 1:
    case 93: {
        double k = g;
        if (P4 > 0 && P3 > 0 && P2 == PULSES_CHANGED_MARK) {
            // A changed count on a wheel without circumference has no defined speed.
            if (P0 == 0) {
                FillWith(output, count, offset);
                break;
            }
            // With the mark and positive P3 and P4, gain becomes g * (P1 / P4) * (P3 / P0).
            k = g * (double(P1) / P4) * (double(P3) / P0);
        }
        // The count is in tenths, so r = 250 with k = 1 gives 25.0. Mph converts the factor, not
        // the count.
        ConvertSkipping(raw, output, count, [&](WORD r, SHORT) { return o + (r / 10.0) * Mph(k, imperial); });
        break;
    }
    case 5:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            // The table reads the magnitude and the sign is restored afterwards, so s = -150 gives
            // about -45.34 before gain.
            double t = Ascending(std::abs(int(s)), TABLE_A);
            t = s < 0 ? -t : (s == 0 ? 0.0 : t);
            // Relative temperature: the ambient channel is added later, so no 32 here.
            if (fahrenheit == 1)
                t = t * 9.0 / 5.0;
            return o + g * t;
        });
        break;
    case 7:
    case 500: {
        // P0 is the zero count and q the counts per unit. With P0 = 100, P2 = 1100 and P1 = 10, q
        // = 100, so s = 600 gives 5.
        double q = P1 == 0 ? double(P2) - P0 : (double(P2) - P0) / P1;
        if (q == 0) {
            FillWith(output, count, offset);
            break;
        }
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * (s - double(P0)) / q; });
        break;
    }
    case 8:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            // Two-sided calibration about P0: samples on P3's side scale by P4 over (P3 - P0), and
            // the others by P2 over (P1 - P0). With P0 = 0, P3 = 1000 and P4 = 50, s = 500 gives
            // 25.
            bool topSide = (s >= P0 && P3 >= P0) || (s < P0 && P3 <= P0);
            double span = topSide ? double(P3) - P0 : double(P1) - P0;
            double x = span == 0 ? 0.0 : (s - double(P0)) / span * (topSide ? P4 : P2);
            return o + g * x;
        });
        break;
    case 10:
    case 78:
    // These are 437 and 431 counts per unit about the zero count P0; codes 11 and 79 invert the
    // sign.
    case 198: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * (s - double(P0)) / 437.0; }); break;
    case 11:
    case 79: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o - g * (s - double(P0)) / 431.0; }); break;
    case 12:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            // c is the input in millivolts, so s = 2048 gives 2500 and the third quadratic. The
            // branches split at 120 and 740.
            float c = Rounded(s * 5.0 / 4096.0 * 1000.0);
            float d = Rounded(double(c) * c);
            double e;
            if (c < 120)
                e = 1.39803 - 0.00850618 * c + 0.0000444224 * d;
            else if (c < 740)
                e = 0.990601 + 0.000150707 * c - 2.59702e-7 * d;
            else
                e = 0.0124237 * c - 3.36867 - 8.88982e-6 * d;
            return o + g * e;
        });
        break;
    case 17:
    case 72:
    case 18:
    case 73:
    case 46:
    case 74: {
        if (P2 == P0) {
            FillWith(output, count, offset);
            break;
        }
        // Two-point calibration, (P0, P1) and (P2, P3), over an input whose 4096 counts span 5, 50
        // or 500. With span 5, P2 = 5 and P3 = 100 (P0 = P1 = 0), d = 20 and e = 0, so s = 2048
        // gives 2.5 and then 50.
        double span = (sensorCode == 17 || sensorCode == 72) ? 5.0 : (sensorCode == 18 || sensorCode == 73) ? 50.0 : 500.0;
        float d = Rounded((double(P3) - P1) / (double(P2) - P0));
        float e = Rounded(P1 - double(P0) * d);
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * (e + d * (s * span / 4096.0)); });
        break;
    }
    case 19:
    case 20:
    // s * P0 is applied to every count with no skipping. Codes recoded to 70 by EncodeChannel come
    // back through this line with P0 as their resolution.
    case 70: ConvertEvery(raw, output, count, [&](WORD, SHORT s) { return o + g * Rounded(double(s) * P0); }); break;
    case 30: {
        if (P2 == 0) {
            FillWith(output, count, offset);
            break;
        }
        // Gain is folded into c = P1 / P2 * g once, before the loop.
        float c = Rounded(double(P1) / P2 * g);
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + c * (s - double(P0)); });
        break;
    }
    case 38: {
        if (P2 == P0) {
            FillWith(output, count, offset);
            break;
        }
        // x is the share of P1 in counts above P0, clamped at 0 before the root. Then w = P3 *
        // 50.4 * g * sqrt(x), and results below 15 * g are zeroed. For example, with P0 = 0, P1 =
        // 1, P2 = 1000, P3 = 1 and g = 1, s = 50 gives 11.27, which becomes 0.
        double k = P1 / (double(P2) - P0);
        double f = Mph(P3 * 50.4 * g, imperial);
        double limit = Mph(15.0 * g, imperial);
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            double x = std::max(0.0, (s - double(P0)) * k);
            double w = f * std::sqrt(x);
            return o + (w < limit ? 0.0 : w);
        });
        break;
    }
    case 42: {
        // The factor is computed in double and rounded to float once, before the loop.
        float k = Rounded(g * (5.0 / 4096.0) / 0.028082998);
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + k * (s - double(P0)); });
        break;
    }
    case 45:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            // (s - 2173) / 8 - 10 in Celsius: s = 2253 gives 0.
            return o + g * Fahrenheit((s - 2173) * 0.125 - 10.0, fahrenheit);
        });
        break;
    case 52:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            // Codes 52 and 53 use a fourth-order polynomial in volts and code 89 a third-order
            // one. The result is passed to Psi as bar.
            Powers v(Volts(s));
            double p = 1.4955662 * v.p1 - 0.3501648 - 0.3378383 * v.p2 + 0.1146052 * v.p3 - 0.0105788 * v.p4;
            return o + g * Psi(p, psi);
        });
        break;
    case 53:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            Powers v(Volts(s));
            double p = 1.46812 * v.p1 - 0.399594 + 0.544192 * v.p2 - 0.150724 * v.p3 + 0.020045 * v.p4;
            return o + g * Psi(p, psi);
        });
        break;
    case 89:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            Powers v(Volts(s));
            double p = 0.48277232 * v.p1 - 0.1193169 - 0.0135828 * v.p2 + 0.00542116 * v.p3;
            return o + g * Psi(p, psi);
        });
        break;
    case 55:
        // Codes 55 to 61 use polynomials in volts whose results are passed to Fahrenheit as
        // Celsius.
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            Powers v(Volts(s));
            double t = 125.782 - 58.3649 * v.p1 + 8.83473 * v.p2 - 0.104499 * v.p3;
            return o + g * Fahrenheit(t, fahrenheit);
        });
        break;
    case 59:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            Powers v(Volts(s));
            double t = 154.0259 - 104.2671 * v.p1 + 46.17218 * v.p2 - 9.889624 * v.p3 + 0.7854 * v.p4;
            return o + g * Fahrenheit(t, fahrenheit);
        });
        break;
    case 60:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            Powers v(Volts(s));
            double t = 184.6464 - 139.0944 * v.p1 + 68.66177 * v.p2 - 15.35789 * v.p3 + 1.223773 * v.p4;
            return o + g * Fahrenheit(t, fahrenheit);
        });
        break;
    case 61:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            Powers v(Volts(s));
            double t = 217.5816 - 173.7124 * v.p1 + 100.0006 * v.p2 - 25.64879 * v.p3 + 2.284663 * v.p4;
            return o + g * Fahrenheit(t, fahrenheit);
        });
        break;
    case 58:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            Powers u(Volts(s));
            // The two cubics split at 3 V.
            double x = u.p1 <= 3 ? 0.864796 * u.p3 + 14.9779 * u.p1 - 4.94241 - 5.41755 * u.p2
                                 : 1.48777 * u.p3 + 66.1258 - 29.3889 * u.p1 - 0.393661 * u.p2;
            return o + g * x;
        });
        break;
    case 67: ConvertSkipping(raw, output, count, [&](WORD r, SHORT) { return o + g * r; }); break;
    case 68: {
        // 22.5 units span 4096 counts, with gain folded into k.
        float k = Rounded(g * 22.5 / 4096.0);
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + double(k) * s; });
        break;
    }
    case 76: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * (s / 4096.0 * 12.25); }); break;
    case 75:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            // s = 1040 gives 25 before the Fahrenheit step.
            return o + g * Fahrenheit((1040 - s) / 4.9152 + 25.0, fahrenheit);
        });
        break;
    case 77: {
        double c = g;
        // With the mark, gain becomes g * P1 / P4, or 0 when P4 is 0, which leaves only the
        // offset.
        if (P2 == PULSES_CHANGED_MARK)
            c = P4 == 0 ? 0.0 : g * P1 / P4;
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + c * s; });
        break;
    }
    // Out-of-table counts follow the table's end segments.
    case 81: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Fahrenheit(Descending(s, TABLE_B), fahrenheit); }); break;
    case 82: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Fahrenheit(Descending(s, TABLE_C), fahrenheit); }); break;
    case 88: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Fahrenheit(Descending(s, TABLE_D), fahrenheit); }); break;
    case 83: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Fahrenheit(Descending(s, TABLE_E), fahrenheit); }); break;
    case 85: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Fahrenheit(Descending(s, TABLE_F), fahrenheit); }); break;
    // The table value is divided by 10, then passed to Psi as bar.
    case 84: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Psi(Ascending(s, TABLE_G) / 10.0, psi); }); break;
    case 87: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Ascending(s, TABLE_H) / 1000.0; }); break;
    // Here gain is scaled by 0.001 and passed through Psi, then multiplied by the table value.
    case 94: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + Ascending(s, TABLE_I) * Psi(g * 0.001, psi); }); break;
    case 97: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + Ascending(s, TABLE_J) * Psi(g * 0.001, psi); }); break;
    case 86:
    case 98:
    case 405:
    case 1000:
        ConvertSkipping(raw, output, count, [&](WORD, SHORT s) {
            // 1.220703125 is 5000 / 4096. The result is the polynomial P0 + P1 c + P2 c^2 + P3 c^3
            // + P4 c^4.
            Powers c(Rounded(s * 1.220703125));
            return o + g * (P0 + double(P1) * c.p1 + double(P2) * c.p2 + double(P3) * c.p3 + double(P4) * c.p4);
        });
        break;
    case 90: DetectGears(raw, output, count, params, gain, offset); break;
    // Code 91 takes s as Celsius directly; codes 92, 95 and 96 take it as tenths of a degree.
    case 91: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Fahrenheit(s, fahrenheit); }); break;
    case 92:
    case 95:
    case 96: ConvertSkipping(raw, output, count, [&](WORD, SHORT s) { return o + g * Fahrenheit(s / 10.0, fahrenheit); }); break;
    case 99:
    case 104: DetectGearsWithHold(raw, output, count, params, gain, offset); break;
    case 999:
        // r = 0 gives P0 and 65535 gives P1, the inverse of EncodeLinear.
        ConvertEvery(raw, output, count, [&](WORD r, SHORT) { return o + g * ((double(P1) - P0) / 65535.0 * r + P0); });
        break;
    // Code -1 and unknown codes compute the same value; only unknown codes set *error.
    case -1: ConvertEvery(raw, output, count, [&](WORD r, SHORT) { return o + g * r; }); break;
    default:
        if (error)
            *error = 1;
        ConvertEvery(raw, output, count, [&](WORD r, SHORT) { return o + g * r; });
        break;
    }
}

// [SECTION] Values to raw counts

void CConversioneSensori::EncodeChannel(SHORT* sensorCode, SHORT* category, const float* values, WORD* raw,
                                        float* params, DWORD count) const
{
    // 54 and 56 are renamed first, so the category, the count range and the switch all see 82 or
    // 84.
    if (*sensorCode == 54)
        *sensorCode = 82;
    else if (*sensorCode == 56)
        *sensorCode = 84;
    *category = CategoryOf(*sensorCode);

    // Cases 8, 9, 38 and 45 read unit factors from this, and it is dereferenced even when no case
    // uses it.
    const UnitSystem& units = *m_unitSystem;
    const double P0 = params[0], P1 = params[1], P2 = params[2], P3 = params[3], P4 = params[4];
    auto encode = [&](auto formula) {
        // The range is looked up on each call, so after recodeAsMultiplied sets code 70 it is
        // SignedFull.
        CountRange range = CountRangeOf(*sensorCode);
        for (DWORD i = 0; i < count; ++i)
            raw[i] = ToCount(formula(double(values[i])), range);
    };
    // Older codes are stored as code 70, whose routine multiplies by P0 again.
    auto recodeAsMultiplied = [&](double resolution) {
        *sensorCode = 70;
        *category = 1;
        // Counts are the value divided by the resolution, and P0 becomes the resolution, so code
        // 70's s * P0 restores the value: 23.45 at 0.01 -> 2345 -> 23.45.
        encode([&](double x) { return x / resolution; });
        ResetParams(params, Rounded(resolution));
    };

    switch (*sensorCode) {
    // Counts are truncated and saturated to 0..32767.
    case 0: encode([](double x) { return x; }); break;
    // This is the inverse of the forward r / 10: 25.0 -> 250.
    case 1: encode([](double x) { return x * 10.0; }); break;
    case 5:
    case 14:
    case 57: recodeAsMultiplied(0.1); break;
    case 7:
    case 30:
    case 55:
    case 59:
    case 60:
    case 61: recodeAsMultiplied(0.01); break;
    case 12:
    case 52:
    case 53:
    case 58: recodeAsMultiplied(0.001); break;
    case 8:
        encode([&](double x) {
            // The sign of b picks the side: non-negative uses P3 and P4, negative uses P1 and P2.
            // A zero divisor gives count 0.
            double b = Rounded(x * units.m_smallLengthUnitMm);
            if (b >= 0)
                return P4 == 0 ? 0.0 : P0 + b * (P3 - P0) / P4;
            return P2 == 0 ? 0.0 : P0 + b * (P1 - P0) / P2;
        });
        break;
    case 9: encode([&](double x) { return P1 == 0 ? 0.0 : P0 + P2 * (units.m_pressureFactor * x) / P1; }); break;
    case 10:
    case 78:
    case 198: encode([&](double x) { return P0 + x * 437.0; }); break;
    case 11:
    case 79: encode([&](double x) { return P0 - x * 431.0; }); break;
    // These reverse only the full-scale factor; codes 72, 73 and 74 take the default.
    case 17: encode([](double x) { return x * 4096.0 / 5.0; }); break;
    case 18: encode([](double x) { return x * 4096.0 / 50.0; }); break;
    case 46: encode([](double x) { return x * 4096.0 / 500.0; }); break;
    case 68: encode([](double x) { return x * 4096.0 / 22.5; }); break;
    case 38:
        encode([&](double x) {
            if (P2 == 0 || P3 == 0)
                return 0.0;
            // c is the distance-unit speed divided by P3 * 50.4, and its rounded square is scaled
            // by (P1 - P0) / P2 from P0.
            double c = Rounded(x / units.m_longDistanceUnitKm) / (P3 * 50.4);
            return P0 + Rounded(c * c) * (P1 - P0) / P2;
        });
        break;
    case 42: encode([&](double x) { return P0 + x * 0.028082998 / (5.0 / 4096.0); }); break;
    case 45:
        encode([&](double x) {
            double t = Rounded((x - units.m_temperatureOffset) / units.m_temperatureFactor);
            // With factor 1 and offset 0, 25 gives (25 + 273.15) / 100 = 2.9815, then * 4096 / 5 =
            // 2442.4, stored as 2442.
            return Rounded((t + 273.15) / 100.0) * 4096.0 / 5.0;
        });
        break;
    // Code 999 keeps its parameters, and P0..P1 maps onto 0..65535.
    case 999: EncodeLinear(values, raw, count, params[0], params[1]); break;
    default:
        // Any other code is stored in hundredths with P0 = 0.01, and *sensorCode is left as it
        // was.
        encode([](double x) { return x / 0.01; });
        ResetParams(params, 0.01f);
        break;
    }
}

// With minimum 0 and maximum 100, 50 gives 32767.5, stored as 32767. Values outside the bounds
// saturate at 0 or 65535, and equal bounds give 0.
void CConversioneSensori::EncodeLinear(const float* values, WORD* raw, DWORD count, float minimum, float maximum)
{
    for (DWORD i = 0; i < count; ++i)
        raw[i] = minimum == maximum
                     ? 0
                     : ToCount((double(values[i]) - minimum) * 65535.0 / (double(maximum) - minimum),
                               CountRange::UnsignedFull);
}

// [SECTION] Curves

namespace {

// This x value closes a curve; at most CURVE_MAX_POINTS rows are read.
constexpr int32_t CURVE_END = 0xFFFF;
constexpr int CURVE_MAX_POINTS = 16;

// The segment (first, first + 1) of the curve that holds s, or -1.
int CurveSegment(int s, const PUNTO_SPEZZATA* curve)
{
    // The segment ends at the first point from index 1 whose x is at least s, so values below
    // curve[0].x use segment 0. At the end mark the last segment is used. For x = 0, 1000, 2000
    // and END, s = 1500 or 2500 both give segment 1.
    for (int b = 1; b < CURVE_MAX_POINTS; ++b) {
        if (curve[b].x == CURVE_END)
            return b >= 2 ? b - 2 : -1;
        if (curve[b].x >= s)
            return b - 1;
    }
    return -1;
}

double CurveValue(int s, const PUNTO_SPEZZATA* curve, int first)
{
    const PUNTO_SPEZZATA& a = curve[first];
    const PUNTO_SPEZZATA& b = curve[first + 1];
    // Equal x returns the left y instead of dividing by zero.
    if (b.x == a.x)
        return a.y;
    return a.y + double(b.y - a.y) / (b.x - a.x) * (s - a.x);
}

} // namespace

// Counts are read as SHORT, so no-measurement counts are negative and get interpolated. Above
// 4096, or with no segment, the output stays 0 with no offset.
void CConversioneSensori::ConvertByCurve(const WORD* raw, float* output, DWORD count, const PUNTO_SPEZZATA* curve,
                                         float gain, float offset)
{
    for (DWORD i = 0; i < count; ++i) {
        int s = static_cast<SHORT>(raw[i]);
        output[i] = 0.0f;
        if (s > 4096)
            continue;
        if (int first = CurveSegment(s, curve); first >= 0)
            output[i] = Rounded(offset + double(gain) * CurveValue(s, curve, first));
    }
}

// This is the same lookup without gain and offset: 502 above 4096, 501 with no segment, and 0 on
// success. *result is 0 on failure.
int CConversioneSensori::InterpolateCurve(int value, const PUNTO_SPEZZATA* curve, float* result)
{
    *result = 0.0f;
    if (value > 4096)
        return 502;
    int first = CurveSegment(value, curve);
    if (first < 0)
        return 501;
    *result = Rounded(CurveValue(value, curve, first));
    return 0;
}
