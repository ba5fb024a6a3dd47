#pragma once
// Rounding of values to decimals or significant digits, comparisons within a tolerance,
// wrapping into a range, and short texts of floats without trailing zeros.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

// The value rounded to `decimals` decimals in single precision, halves away from zero
// (2.345 -> 2.35, -0.5 with 0 decimals -> -1).
float RoundToDecimals(const float* value, int decimals);
double RoundToDecimalsDouble(double value, int decimals);

// The value rounded to `digits` significant digits (1234.5 with 3 -> 1230); 0 and digits <= 0
// leave it unchanged.
float RoundToSignificantDigits(float value, int digits);

// The value with `decimals` decimals, trailing zeros and a final point removed ("12.5", "3",
// "100", "-0"); a negative decimals count formats with "%-g". Returns output.
CString& FormatFloatTrimmed(CString& output, float value, int decimals);

// The value rounded to `digits` significant digits, then formatted with `digits` decimals, so
// a value below 1 keeps at most that many decimals (0.0012345 with 3 -> "0.001").
CString& FormatSignificantDigits(CString& output, float value, int digits);
CString FormatSignificantDigits(float value, int digits);

// 1 when |a - b| <= tolerance, else 0.
int IsWithinTolerance(const float* a, const float* b, const float* tolerance);
// 1 when |a - b| <= 1e-20, else 0.
int IsNearlyEqual(const float* a, const float* b);

// i wrapped into 0..modulus; a negative i that is a multiple of the modulus gives the
// modulus itself (-360 -> 360). A modulus below 1 leaves i unchanged.
int WrapIndex(int modulus, int i);
int WrapDegrees(const int* angle);
float WrapFloat(float period, float x);

float FloatMod(float a, float b);
// The fractional part of value; *integerPart receives the rest.
float FloatModf(float value, float* integerPart);

float PointDistance(POINT a, POINT b);
