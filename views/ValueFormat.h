#pragma once
// Value formats of the stored measures are printf formats that come from the profile file and the
// channel records, so they reach printf only after a check: exactly one float conversion.

#include "platform/core/CString.h"

// The format used wherever a stored one is refused.
inline constexpr const char* DEFAULT_MEASURE_FORMAT = "%.2f";

// True when the text holds exactly one f, e or g conversion (flags "-+ #0", a width and a
// precision of at most two digits each, an upper-case letter allowed) and otherwise only plain
// text and "%%".
bool IsSafeValueFormat(const char* format);

// The format itself when it is safe, else DEFAULT_MEASURE_FORMAT.
CString CheckedValueFormat(const char* format);

// The value printed with the checked format.
CString FormatMeasureValue(const char* format, double value);
