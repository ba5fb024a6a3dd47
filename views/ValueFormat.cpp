/*
 * Checks printf-style value formats by walking each '%' sequence through flags, width, precision
 * and conversion letter. Callers fall back to the default format whenever the check fails, so
 * CString::Format only ever gets a checked format.
 */
#include "views/ValueFormat.h"

#include <cctype>
#include <cstring>

namespace {

// Skips up to two digits; false when a third follows.
bool SkipDigits(const char*& p)
{
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // The count is tested before advancing, so "99" passes and "100" fails.
        if (++digits > 2)
            return false;
        ++p;
    }
    return true;
}

} // namespace

bool IsSafeValueFormat(const char* format)
{
    if (format == nullptr)
        return false;
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        // A "%%" escape is not counted; the loop's ++p then steps past its second '%'.
        if (*p == '%')
            continue;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            ++p;
        if (!SkipDigits(p))
            return false;
        if (*p == '.') {
            ++p;
            if (!SkipDigits(p))
                return false;
        }
        // A lone '%' at the end stops here on '\0' and is refused before the loop's ++p could step
        // past the terminator.
        if (*p == '\0' || std::strchr("feEgG", *p) == nullptr)
            return false;
        ++conversions;
    }
    return conversions == 1;
}

CString CheckedValueFormat(const char* format)
{
    return IsSafeValueFormat(format) ? CString(format) : CString(DEFAULT_MEASURE_FORMAT);
}

CString FormatMeasureValue(const char* format, double value)
{
    CString text;
    text.Format(IsSafeValueFormat(format) ? format : DEFAULT_MEASURE_FORMAT, value);
    return text;
}
