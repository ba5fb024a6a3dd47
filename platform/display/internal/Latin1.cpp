/*
 * Converts between Latin-1 bytes and UTF-8 text one character at a time, each direction standing
 * alone.
 */
#include "platform/display/internal/Latin1.h"

namespace platform::x11 {

std::string Latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // A byte from 0x80 up takes two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
            // 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // A stray continuation byte (0x80..0xBF) gets length 1 and so counts as broken; a broken
        // sequence yields one '?' and skips only its lead byte. C3 A9 decodes to (3 << 6) | 0x29 =
        // 0xE9.
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        bool whole = length > 1 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            out += '?';
            ++i;
            continue;
        }
        // Two-byte sequences from C2 and C3 are exactly U+0080..U+00FF.
        if (length == 2 && (lead == 0xC2 || lead == 0xC3))
            out += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
        else
            out += '?';
        // A whole sequence advances by its full length, so one character outside Latin-1 becomes a
        // single '?'.
        i += length;
    }
    return out;
}

}  // namespace platform::x11
