#pragma once
// Text fields of the stored records: fixed-size byte fields, ended by a zero byte when shorter.

#include "platform/core/CString.h"

#include <cstddef>
#include <cstring>

// The text of a field's first `length` bytes (stopping at a zero byte).
inline CString StoredBytesToString(const char* field, size_t length)
{
    return CString(field, static_cast<int>(strnlen(field, length)));
}

template <size_t N>
CString StoredTextToString(const char (&field)[N])
{
    return StoredBytesToString(field, N);
}
