/*
 * Expands a span format by scanning for '%' pairs: %D, %H, %M and %S become the span's parts, %% a
 * single percent, and any other pair or a trailing lone '%' is copied unchanged.
 */
#include "platform/core/CTimeSpan.h"

CString CTimeSpan::Format(LPCTSTR format) const
{
    CString result;
    for (const char* p = format ? format : ""; *p; ++p) {
        if (*p != '%' || !p[1]) {
            result += *p;
            continue;
        }
        CString part;
        switch (*++p) {
        case 'D': part.Format("%lld", static_cast<long long>(GetDays())); break;
        case 'H': part.Format("%02d", GetHours()); break;
        case 'M': part.Format("%02d", GetMinutes()); break;
        case 'S': part.Format("%02d", GetSeconds()); break;
        case '%': part = "%"; break;
        default: part = CString('%') + *p; break;
        }
        result += part;
    }
    return result;
}
