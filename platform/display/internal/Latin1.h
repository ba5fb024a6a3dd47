#pragma once
// ISO 8859-1, the encoding of X's STRING type (old clients' clipboard text, WM_NAME).

#include <string>
#include <string_view>

namespace platform::x11 {

std::string Latin1ToUtf8(std::string_view bytes);
// A character Latin-1 cannot hold becomes '?', and so does a byte that is not valid UTF-8.
std::string Utf8ToLatin1(std::string_view text);

}  // namespace platform::x11
