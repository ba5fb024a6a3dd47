#pragma once
// Text fields of the stored records: fixed-size fields of Windows-1252 bytes, ended by a zero byte
// when shorter; the program's texts are UTF-8.

#include "platform/core/CString.h"
#include "platform/core/TextEncoding.h"

#include <cstddef>
#include <cstring>
#include <string_view>

// The text of a field's first `length` bytes (stopping at a zero byte).
inline CString StoredBytesToString(const char* field, size_t length)
{
    return CString(platform::core::Cp1252ToUtf8(std::string_view(field, strnlen(field, length))));
}

template <size_t N>
CString StoredTextToString(const char (&field)[N])
{
    return StoredBytesToString(field, N);
}
