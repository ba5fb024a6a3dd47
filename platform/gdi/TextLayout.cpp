/*
 * Turns DrawText input into positioned lines in stages. It resolves "&" prefixes, drops line
 * breaks for single-line text or else splits paragraphs at CR, LF or CRLF, and wraps each
 * paragraph at blanks when word breaking is on. Each line is then cut with "..." if asked and
 * placed by alignment. Every width goes through MeasureLine and the caller's TextMeasure, so
 * wrapping, ellipsis and the mnemonic underline all see the same tab expansion. Pieces are byte
 * ranges into the resolved string, which lets the mnemonic's byte offset be matched to the line
 * that holds it.
 */
#include "platform/gdi/TextLayout.h"

#include <algorithm>

namespace platform::gdi {

namespace {

// Skips the UTF-8 continuation bytes (10xxxxxx) after position i; from the last byte it returns
// the size.
size_t NextCodePoint(std::string_view s, size_t i)
{
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

struct Prefixed {
    std::string text;
    size_t mnemonic = std::string::npos;  // byte offset of the underlined character
};

// "&x" underlines x, "&&" is "&"; the first mnemonic is the one shown.
Prefixed ResolvePrefixes(std::string_view s, bool noPrefix)
{
    Prefixed out;
    if (noPrefix) {
        out.text = s;
        return out;
    }
    // For example, "&&A&bc&" resolves to "&Abc" with mnemonic 2, the "b".
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&' && out.mnemonic == std::string::npos)
                out.mnemonic = out.text.size();
        } else if (s[i] == '&') {
            continue;  // a lone trailing '&' shows nothing
        }
        out.text += s[i];
    }
    return out;
}

struct Piece {
    size_t begin, end;  // bytes of the resolved text
};

// A trailing break leaves an empty last piece: "a\r\nb\n" gives [0,1), [3,4) and [5,5).
std::vector<Piece> SplitParagraphs(const std::string& s, bool singleLine)
{
    std::vector<Piece> out;
    if (singleLine) {
        out.push_back({0, s.size()});
        return out;
    }
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            out.push_back({start, i});
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    out.push_back({start, s.size()});
    return out;
}

// Breaks one paragraph at blanks so that each line fits `width`; a word wider than the line
// is cut at the edge. Blanks at a break are dropped.
void WrapParagraph(const std::string& s, Piece p, int width, UINT format, const TextMeasure& m,
                   std::vector<Piece>& lines)
{
    size_t start = p.begin;
    while (true) {
        std::string_view rest(s.data() + start, p.end - start);
        // Once the rest fits, it becomes the paragraph's last line.
        if (MeasureLine(rest, format, m) <= width) {
            lines.push_back({start, p.end});
            return;
        }
        // The longest run of whole words that fits.
        size_t breakAt = std::string::npos;
        // The scan keeps the last blank before which the text still fits and stops at the first
        // blank whose prefix is too wide.
        for (size_t i = start; i < p.end; ++i) {
            if (s[i] != ' ')
                continue;
            if (MeasureLine(std::string_view(s.data() + start, i - start), format, m) > width)
                break;
            breakAt = i;
        }
        size_t end;
        // A blank at the very start would make an empty line, so it counts as no break.
        if (breakAt != std::string::npos && breakAt > start) {
            end = breakAt;
        } else {
            // One word wider than the line: as many characters as fit, at least one.
            end = NextCodePoint(s, start);
            while (end < p.end) {
                size_t next = NextCodePoint(s, end);
                if (s[end] == ' ' ||
                    MeasureLine(std::string_view(s.data() + start, next - start), format, m) > width)
                    break;
                end = next;
            }
        }
        lines.push_back({start, end});
        start = end;
        // Blanks after a break are skipped. Blanks at the paragraph's end therefore end the loop
        // without adding an empty line.
        while (start < p.end && s[start] == ' ')
            ++start;
        if (start >= p.end)
            return;
    }
}

// Cuts a line that does not fit and ends it with "...".
std::string EndEllipsis(std::string_view line, int width, UINT format, const TextMeasure& m)
{
    if (MeasureLine(line, format, m) <= width)
        return std::string(line);
    // If even one code point plus "..." is too wide, the result is "..." alone, which may itself
    // be wider than the line.
    std::string best = "...";
    for (size_t end = NextCodePoint(line, 0); end <= line.size(); end = NextCodePoint(line, end)) {
        std::string candidate = std::string(line.substr(0, end)) + "...";
        if (MeasureLine(candidate, format, m) > width)
            break;
        best = std::move(candidate);
        if (end == line.size())
            break;
    }
    return best;
}

}  // namespace

UINT FlagsOf(UINT format)
{
    // For example, DT_TABSTOP | DT_EXPANDTABS | (4 << 8) keeps only the flags outside bits 8 to
    // 15.
    return (format & DT_TABSTOP) ? format & ~0xFF00u : format;
}

int TabWidth(UINT format, int aveCharWidth)
{
    if (!(format & DT_EXPANDTABS))
        return 0;
    const int given = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFFu) : 0;
    // With aveCharWidth 7, an interval of 4 gives 28 and no interval gives 56. The floor of 1
    // keeps the tab-stop division from dividing by zero.
    return std::max(1, (given > 0 ? given : 8) * aveCharWidth);
}

int MeasureLine(std::string_view line, UINT format, const TextMeasure& m)
{
    const int tab = TabWidth(format, m.aveCharWidth);
    if (tab == 0)
        return m.width(line);
    int x = 0;
    size_t start = 0;
    while (true) {
        size_t t = line.find('\t', start);
        x += m.width(line.substr(start, t == std::string_view::npos ? std::string_view::npos : t - start));
        if (t == std::string_view::npos)
            return x;
        x = (x / tab + 1) * tab;
        start = t + 1;
    }
}

TextLayout LayoutText(std::string_view text, const RECT& rect, UINT format, const TextMeasure& m)
{
    TextLayout layout;
    const UINT flags = FlagsOf(format);
    bool singleLine = flags & DT_SINGLELINE;
    Prefixed resolved = ResolvePrefixes(text, flags & DT_NOPREFIX);
    std::string s = resolved.text;
    if (singleLine)
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }), s.end());
    int width = rect.right - rect.left;

    std::vector<Piece> pieces;
    for (Piece p : SplitParagraphs(s, singleLine)) {
        // A width of zero or less turns wrapping off, so each paragraph is one line.
        if ((flags & DT_WORDBREAK) && !singleLine && width > 0)
            WrapParagraph(s, p, width, format, m, pieces);
        else
            pieces.push_back(p);
    }

    // Every line has the same height: three lines of 16 give a total of 48.
    int lineHeight = m.lineHeight + ((flags & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    int total = lineHeight * static_cast<int>(pieces.size());
    int top = rect.top;
    // Vertical placement applies to single-line text only. In a rect from 0 to 100 with a total of
    // 16, DT_VCENTER puts the top at 42.
    if (singleLine && (flags & DT_VCENTER))
        top = rect.top + (rect.bottom - rect.top - total) / 2;
    else if (singleLine && (flags & DT_BOTTOM))
        top = rect.bottom - total;

    int maxWidth = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        LaidOutLine line;
        std::string_view raw(s.data() + pieces[i].begin, pieces[i].end - pieces[i].begin);
        // No ellipsis under DT_CALCRECT, so the measured bounds reflect the full text.
        line.text = (flags & DT_END_ELLIPSIS) && !(flags & DT_CALCRECT) ? EndEllipsis(raw, width, format, m)
                                                                          : std::string(raw);
        line.width = MeasureLine(line.text, format, m);
        maxWidth = std::max(maxWidth, line.width);
        if (flags & DT_CENTER)
            line.x = rect.left + (width - line.width) / 2;
        else if (flags & DT_RIGHT)
            line.x = rect.right - line.width;
        else
            line.x = rect.left;
        line.y = top + static_cast<int>(i) * lineHeight;
        size_t mn = resolved.mnemonic;
        // The mnemonic is underlined only on the line that holds it, and only if an ellipsis cut
        // has not removed it.
        if (mn != std::string::npos && mn >= pieces[i].begin && mn < pieces[i].end &&
            mn - pieces[i].begin < line.text.size()) {
            size_t at = mn - pieces[i].begin;
            // Both ends are prefix widths through MeasureLine, so tabs before the mnemonic are
            // counted.
            line.underlineFrom = MeasureLine(std::string_view(line.text).substr(0, at), format, m);
            line.underlineTo = MeasureLine(std::string_view(line.text).substr(0, NextCodePoint(line.text, at)), format, m);
        }
        layout.lines.push_back(std::move(line));
    }
    // The bounds start at the rect's left and top whatever the alignment, spanning the widest line
    // and the total height.
    layout.bounds = {rect.left, rect.top, rect.left + maxWidth, rect.top + total};
    layout.height = total;
    // The height then includes the offset: a top of 42 and a total of 16 give 58.
    if (singleLine && (flags & (DT_VCENTER | DT_BOTTOM)))
        layout.height = top - rect.top + total;
    return layout;
}

}  // namespace platform::gdi
