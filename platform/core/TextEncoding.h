#pragma once
// Windows-1252 <-> UTF-8 at the boundary of stored text. Every byte survives the round trip: the
// five bytes that Windows-1252 leaves undefined map to the C1 control characters of the same value.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::core {

std::string Cp1252ToUtf8(std::string_view bytes);

// A character that Windows-1252 cannot hold becomes '?'. A byte that does not start a valid UTF-8
// sequence is taken as a Windows-1252 byte already, so text that was never converted passes through.
std::string Utf8ToCp1252(std::string_view text);

// One code point as UTF-8.
std::string Utf8OfCodePoint(uint32_t codePoint);

// The length of the valid UTF-8 sequence that starts at text[pos] (1 for ASCII); 0 when none does.
size_t Utf8SequenceLength(std::string_view text, size_t pos);

// The text as valid UTF-8: a byte that does not start a valid sequence is read as a Windows-1252
// byte, as above. Valid text comes back unchanged.
std::string ValidUtf8(std::string_view text);

// ISO 8859-1, as X11's STRING properties hold it: every byte is the code point of its value.
std::string Latin1ToUtf8(std::string_view bytes);
// A character above U+00FF, or a byte that does not start a valid UTF-8 sequence, becomes '?'.
std::string Utf8ToLatin1(std::string_view text);

// Wide characters (code points) for the wide forms of the few records that have them. A byte that
// does not start a valid UTF-8 sequence is taken as a Windows-1252 byte.
std::wstring Utf8ToWide(std::string_view text);

} // namespace platform::core
