/*
 * Rounds by scaling to one extra decimal, adding or subtracting 5 and truncating, in float and
 * double variants. Significant-digit rounding reduces to decimal rounding of a mantissa in [0.1,
 * 1). Formatting prints a fixed number of decimals and then strips trailing zeros and a bare
 * point. The wrap helpers fold values into a period using the remainder operators.
 */
#include "channels/RoundingAndFormatting.h"

#include <cmath>

namespace {

// Every float's decimal expansion ends within 149 decimals, so more decimals than that add
// only zeros, which the trimming removes again.
constexpr int MAX_FLOAT_DECIMALS = 149;

// Zeros are stripped only from a text with a point and no exponent, so "100" keeps its zeros. Then
// a final point goes: "3.000" -> "3." -> "3".
void TrimZeros(CString& text)
{
    if (text.Find('.') >= 0 && text.Find('e') < 0) {
        while (text.GetLength() >= 2 && text[text.GetLength() - 1] == '0')
            text.Delete(text.GetLength() - 1);
    }
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '.')
        text.Delete(text.GetLength() - 1);
}

} // namespace

// Worked example, -1.25 with 1 decimal: scaled -125, minus 5 is -130, divided by 10 is -13, trunc
// gives -13, and dividing by 10 gives -1.3.
float RoundToDecimals(const float* value, int decimals)
{
    const float x = *value;
    const float scaled = x * static_cast<float>(std::pow(10.0, decimals + 1.0));
    const float shifted = x < 0.0f ? (scaled - 5.0f) / 10.0f : (scaled + 5.0f) / 10.0f;
    return std::trunc(shifted) / static_cast<float>(std::pow(10.0, decimals));
}

double RoundToDecimalsDouble(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals + 1.0);
    const double shifted = value < 0.0 ? (scaled - 5.0) / 10.0 : (scaled + 5.0) / 10.0;
    return std::trunc(shifted) / std::pow(10.0, decimals);
}

// The exponent counts the digits before the point. For 0.0012345 with 3: floor(-2.9) + 1 = -2,
// scale 0.01, mantissa 0.12345 -> 0.123 -> 0.00123.
float RoundToSignificantDigits(float value, int digits)
{
    if (digits <= 0 || value == 0.0f)
        return value;
    const float magnitude = std::fabs(value);
    const float exponent = std::floor(std::log10(magnitude)) + 1.0f;
    const float scale = std::pow(10.0f, exponent);
    const float mantissa = magnitude / scale;
    const float rounded = scale * RoundToDecimals(&mantissa, digits);
    return value < 0.0f ? -rounded : rounded;
}

CString& FormatFloatTrimmed(CString& output, float value, int decimals)
{
    if (decimals < 0) {
        output.Format("%-g", static_cast<double>(value));
        return output;
    }
    const int shown = decimals < MAX_FLOAT_DECIMALS ? decimals : MAX_FLOAT_DECIMALS;
    output.Format("%.*f", shown, static_cast<double>(value));
    TrimZeros(output);
    return output;
}

// Digits also serve as the decimals count: 1234.5 with 3 rounds to 1230, prints "1230.000", and
// trims to "1230".
CString& FormatSignificantDigits(CString& output, float value, int digits)
{
    return FormatFloatTrimmed(output, RoundToSignificantDigits(value, digits), digits);
}

CString FormatSignificantDigits(float value, int digits)
{
    CString text;
    FormatSignificantDigits(text, value, digits);
    return text;
}

int IsWithinTolerance(const float* a, const float* b, const float* tolerance)
{
    return std::fabs(*a - *b) <= *tolerance ? 1 : 0;
}

int IsNearlyEqual(const float* a, const float* b)
{
    return std::fabs(*a - *b) <= 1e-20f ? 1 : 0;
}

// C++ % keeps the sign of i, so a negative i gives modulus plus a non-positive remainder: -361
// with 360 gives 360 + (-1) = 359.
int WrapIndex(int modulus, int i)
{
    if (modulus < 1 || (i >= 0 && i < modulus))
        return i;
    if (i >= modulus)
        return i % modulus;
    return modulus + i % modulus;
}

int WrapDegrees(const int* angle)
{
    return WrapIndex(360, *angle);
}

// fmod also keeps the sign of x: -90 with 360 gives 270.
float WrapFloat(float period, float x)
{
    if (x >= 0.0f && x < period)
        return x;
    if (x >= period)
        return std::fmod(x, period);
    return period + std::fmod(x, period);
}

float FloatMod(float a, float b)
{
    return std::fmod(a, b);
}

float FloatModf(float value, float* integerPart)
{
    return std::modf(value, integerPart);
}

// Differences are taken in double, so large int coordinates cannot overflow before squaring.
float PointDistance(POINT a, POINT b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
