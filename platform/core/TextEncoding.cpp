/*
 * Converts between Windows-1252 bytes, ISO 8859-1 bytes, UTF-8 text and wide strings, always by
 * way of code points: CodePointOf maps a byte to one, AppendUtf8 encodes one, DecodeUtf8 checks
 * and decodes one sequence, and ByteOf maps back. Decoders that meet invalid UTF-8 keep the stray
 * byte as a one-byte character instead of failing, so partly converted text survives.
 */
#include "platform/core/TextEncoding.h"

#include <cstdint>

namespace platform::core {

namespace {

// Code points of the bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint32_t CodePointOf(unsigned char byte)
{
    // Only 0x80..0x9F differ from Latin-1; every other byte is its own code point.
    return (byte >= 0x80 && byte <= 0x9F) ? kHighControls[byte - 0x80] : byte;
}

void AppendUtf8(std::string& out, uint32_t cp)
{
    // Picks the shortest form by range: U+00E9 becomes 0xC3 0xA9 (0xC0 | 3, then 0x80 | 0x29).
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// -1 when Windows-1252 has no byte for the code point.
int ByteOf(uint32_t cp)
{
    // ASCII and 0xA0..0xFF equal their byte; only the 32 table entries need a linear search, so
    // any other code point from 0x80 to 0x9F gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp)
            return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at text[pos]; returns its length, 0 when it is not valid UTF-8.
size_t DecodeUtf8(std::string_view text, size_t pos, uint32_t& cp)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    size_t length;
    uint32_t min;
    // Lead bytes 0xC0, 0xC1, 0xF5..0xFF and bare continuation bytes are rejected here; min later
    // catches the remaining overlong forms, e.g. E0 80 80 decodes to 0, below 0x800.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid rather than read past the end.
    if (pos + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Surrogates and values past U+10FFFF are not code points that UTF-8 may carry.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++pos;
            continue;
        }
        uint32_t cp = 0;
        size_t length = DecodeUtf8(text, pos, cp);
        if (length == 0) {
            out += static_cast<char>(lead);
            ++pos;
            continue;
        }
        int b = ByteOf(cp);
        // A valid character with no Windows-1252 byte, such as U+4E00, becomes one '?' and
        // consumes its whole sequence.
        out += b < 0 ? '?' : static_cast<char>(b);
        pos += length;
    }
    return out;
}

std::string Utf8OfCodePoint(uint32_t codePoint)
{
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

size_t Utf8SequenceLength(std::string_view text, size_t pos)
{
    if (pos >= text.size())
        return 0;
    // ASCII is answered here because DecodeUtf8 accepts only multi-byte leads and would return 0.
    if (static_cast<unsigned char>(text[pos]) < 0x80)
        return 1;
    uint32_t cp = 0;
    return DecodeUtf8(text, pos, cp);
}

std::string ValidUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length = Utf8SequenceLength(text, pos);
        if (length == 0) {
            // A stray byte is re-encoded as a Windows-1252 character: 0xE9 alone becomes 0xC3
            // 0xA9.
            AppendUtf8(out, CodePointOf(static_cast<unsigned char>(text[pos])));
            ++pos;
            continue;
        }
        out.append(text.substr(pos, length));
        pos += length;
    }
    return out;
}

std::string Latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string Utf8ToLatin1(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++pos;
            continue;
        }
        uint32_t cp = 0;
        size_t length = DecodeUtf8(text, pos, cp);
        // An invalid byte and a character above U+00FF both give one '?', but an invalid byte
        // advances by one and a valid sequence by its full length.
        out += length != 0 && cp <= 0xFF ? static_cast<char>(cp) : '?';
        pos += length != 0 ? length : 1;
    }
    return out;
}

std::wstring Utf8ToWide(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        uint32_t cp = 0;
        // ASCII skips the decoder, which would reject it; ASCII and invalid bytes both go through
        // CodePointOf.
        size_t length = static_cast<unsigned char>(text[pos]) < 0x80 ? 0 : DecodeUtf8(text, pos, cp);
        if (length == 0) {
            cp = CodePointOf(static_cast<unsigned char>(text[pos]));
            length = 1;
        }
        out += static_cast<wchar_t>(cp);
        pos += length;
    }
    return out;
}

} // namespace platform::core
