/*
 * Keeps an edit control's text as UTF-8, with the caret and anchor as byte offsets, and turns
 * characters, keys and mouse actions into edits, caret moves and notices sent through a
 * ControlSink. Typing, deleting, cutting and pasting all go through ReplaceSel, which filters the
 * input, saves one undo step and calls Changed. Changed re-runs Layout, which rebuilds m_lines and
 * clamps the first line, the caret and the anchor. Wrapping, caret placement and sideways
 * scrolling all measure through Width, so they only match the screen once SetView has supplied a
 * measure. PaintEdit reads the model and draws it, measuring with the DC.
 */
#include "platform/ui/controls/EditModel.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/core/TextEncoding.h"
#include "platform/ui/Display.h"

namespace platform::ui {

namespace {

// Characters: a valid UTF-8 sequence, or a stray byte on its own.
size_t CharLength(std::string_view text, size_t at) { return std::max<size_t>(1, core::Utf8SequenceLength(text, at)); }

// The start of the character that holds byte `at`.
int CharStart(const std::string& text, int at)
{
    // Looks back at most three bytes for a sequence that reaches past `at`. For a two-byte
    // character at 0..1, CharStart(text, 1) finds a length of 2 at byte 0 and returns 0. A stray
    // byte counts as length one and never reaches past, so it stands as its own character.
    for (int back = 1; back <= 3 && at - back >= 0; ++back)
        if (at - back + static_cast<int>(CharLength(text, static_cast<size_t>(at - back))) > at)
            return at - back;
    // No earlier sequence covers `at`, so it starts a character itself.
    return at;
}

int NextChar(const std::string& text, int at)
{
    // At or past the end the position stays put, so callers can tell there is nothing further.
    return at >= static_cast<int>(text.size()) ? at : at + static_cast<int>(CharLength(text, static_cast<size_t>(at)));
}

// Zero stays zero; otherwise this is the start of the character that holds the byte just before
// `at`.
int PreviousChar(const std::string& text, int at) { return at <= 0 ? 0 : CharStart(text, at - 1); }

// Characters as the stored fields count them: one Windows-1252 byte each.
int StoredLength(std::string_view text) { return static_cast<int>(core::Utf8ToCp1252(text).size()); }

bool FitsWindows1252(std::string_view character)
{
    // A character fits when converting it to Windows-1252 and back gives the same bytes; one
    // without a Windows-1252 form comes back changed.
    return core::Cp1252ToUtf8(core::Utf8ToCp1252(character)) == character;
}

// Upper or lower case of the Windows-1252 letters, accented ones included.
uint32_t UpperCase(uint32_t c)
{
    // Letters in these two ranges have their other case 0x20 below; 0xF7 sits inside the range and
    // is left out.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    // Pairs whose cases are not 0x20 apart are mapped one by one; anything else comes back
    // unchanged.
    switch (c) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    default: return c;
    }
}

uint32_t LowerCase(uint32_t c)
{
    // The mirror of UpperCase: these ranges move 0x20 up, with 0xD7 left out, and the switch below
    // reverses the pairs UpperCase maps.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    switch (c) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return c;
    }
}

uint32_t CodePointOf(std::string_view character)
{
    std::wstring wide = core::Utf8ToWide(character);
    // Only the first wide unit is read, because ReplaceSel passes a single character that has
    // already passed FitsWindows1252. Empty input gives 0.
    return wide.empty() ? 0 : static_cast<uint32_t>(wide[0]);
}

}  // namespace

// Without a measure from SetView, width is the stored character count, so each character measures
// one.
int EditModel::Width(const std::string& s) const
{
    // The measure sees whole characters of valid UTF-8 only: a font engine handed a sequence cut
    // short may fail for good.
    return m_measure ? m_measure(core::ValidUtf8(s)) : StoredLength(s);
}

// Text set by code is kept whole, however long: the limit stops typing only.
void EditModel::SetText(const std::string& text)
{
    // Lines, scroll and caret restart from zero, and the undo step is dropped because it belongs
    // to the old text.
    m_text = text;
    m_caret = m_anchor = 0;
    m_scrollX = 0;
    m_firstLine = 0;
    m_modified = false;
    m_hasUndo = false;
    Layout();
}

void EditModel::SetStyle(DWORD style)
{
    // An unchanged style skips the relayout. A changed one relayouts, because ES_MULTILINE and
    // ES_AUTOHSCROLL decide how lines wrap.
    if (style == m_style)
        return;
    m_style = style;
    Layout();
}

void EditModel::SetView(int width, int visibleLines, Measure measure)
{
    // A negative width clamps to 0, which turns wrapping and sideways scrolling off. At least one
    // line always counts as visible, so page moves still go somewhere.
    m_width = std::max(0, width);
    m_visibleLines = std::max(1, visibleLines);
    m_measure = std::move(measure);
    // Wrapped lines depend on the width and the measure, so they are rebuilt now.
    Layout();
}

void EditModel::SetSel(int start, int end)
{
    int size = static_cast<int>(m_text.size());
    // A start of -1 collapses the selection onto the caret, clamped into the text.
    if (start < 0) {
        m_anchor = m_caret = std::clamp(m_caret, 0, size);
        return;
    }
    if (end < 0)
        end = size;
    // Both ends are clamped and then snapped back to a character start, so a selection never
    // splits a UTF-8 sequence. Nothing relayouts or repaints here.
    m_anchor = CharStart(m_text, std::clamp(start, 0, size));
    m_caret = CharStart(m_text, std::clamp(end, 0, size));
}

void EditModel::Changed(ControlSink& sink)
{
    // Lines are rebuilt before the repaint request and before either notice, so a handler of
    // EN_CHANGE reads line data for the new text.
    m_modified = true;
    Layout();
    sink.Invalidate(nullptr);
    Notice n;
    n.code = EN_UPDATE;  // before the new text shows
    sink.Notify(n);
    n.code = EN_CHANGE;
    sink.Notify(n);
}

bool EditModel::ReplaceSel(const std::string& input, ControlSink& sink)
{
    std::string text = core::ValidUtf8(input);
    if (!Multiline()) {
        // One line: a pasted line break ends what goes in.
        size_t cut = text.find_first_of("\r\n");
        if (cut != std::string::npos)
            text.resize(cut);
    }
    // What goes in, character by character: those that the stored fields cannot hold (they are
    // Windows-1252) are refused, and so is everything past the limit, which counts characters.
    int room = std::max(0, m_limit - (StoredLength(m_text) - StoredLength(Selection())));
    // Room counts the selected characters as freed. A limit of 10 with 8 stored characters and 3
    // selected gives 10 - (8 - 3) = 5. Text already over the limit gives 0.
    bool refused = false;
    std::string accepted;
    for (size_t at = 0; at < text.size();) {
        size_t length = CharLength(text, at);
        std::string character = text.substr(at, length);
        at += length;
        // Unfitting characters are dropped silently and do not set refused; only the limit and the
        // width do that.
        if (!FitsWindows1252(character))
            continue;
        // The first character past the room stops the loop, the rest of the input is lost, and
        // EN_MAXTEXT follows.
        if (room == 0) {
            refused = true;
            break;
        }
        // Case folding runs after the fit check, and the result still counts as one character
        // against the room.
        if (m_style & (ES_UPPERCASE | ES_LOWERCASE)) {
            uint32_t c = CodePointOf(character);
            character = core::Utf8OfCodePoint((m_style & ES_UPPERCASE) ? UpperCase(c) : LowerCase(c));
        }
        accepted += character;
        --room;
    }
    text = std::move(accepted);
    if (!Multiline() && !(m_style & ES_AUTOHSCROLL) && m_width > 0) {
        // A field that does not scroll takes only what fits in it.
        std::string before = m_text.substr(0, static_cast<size_t>(SelStart()));
        std::string after = m_text.substr(static_cast<size_t>(SelEnd()));
        // Trims one whole character at a time from the end of the input until the line with its
        // surrounding text fits, possibly down to nothing.
        while (!text.empty() && Width(before + text + after) > m_width) {
            text.resize(static_cast<size_t>(CharStart(text, static_cast<int>(text.size()) - 1)));  // the whole last character
            refused = true;
        }
    }
    // EN_MAXTEXT goes out before any change notices, and also when nothing ends up inserted.
    if (refused) {
        Notice n;
        n.code = EN_MAXTEXT;
        sink.Notify(n);
    }
    // With nothing to insert and nothing to delete, the text, the undo step and the modified flag
    // stay untouched.
    if (text.empty() && SelStart() == SelEnd())
        return false;
    // There is one undo level: the text and caret from before this edit, replacing any earlier
    // step.
    m_undoText = m_text;
    m_undoCaret = m_caret;
    m_hasUndo = true;
    int start = SelStart();
    m_text.replace(start, SelEnd() - start, text);
    // The caret lands just after the inserted text, with no selection.
    m_caret = m_anchor = start + static_cast<int>(text.size());
    Changed(sink);
    return true;
}

void EditModel::Char(UINT ch, ControlSink& sink)
{
    if (ReadOnly())
        return;
    if (ch == '\b') {
        // Backspace with no selection first selects the previous character. At the start the
        // selection stays empty, so ReplaceSel changes nothing.
        if (SelStart() == SelEnd() && m_caret > 0)
            m_anchor = PreviousChar(m_text, m_caret);
        ReplaceSel(std::string(), sink);
        return;
    }
    if (ch == '\r' || ch == '\n') {
        // Enter reaches the edit only when wanted: a dialog keeps it for its default button unless
        // the edit has ES_WANTRETURN or Ctrl is held (WM_GETDLGCODE).
        if (Multiline())
            ReplaceSel("\r\n", sink);
        return;
    }
    // Other control characters are ignored; tab goes in as text.
    if (ch < 0x20 && ch != '\t')
        return;
    // The digit check lives here, so text handed to ReplaceSel directly, such as a paste, is not
    // held to ES_NUMBER.
    if ((m_style & ES_NUMBER) && (ch < '0' || ch > '9'))
        return;
    ReplaceSel(core::Utf8OfCodePoint(ch), sink);
}

void EditModel::MoveCaret(int to, bool extend)
{
    // The target is clamped and snapped to a character start; without extend, the selection
    // collapses onto the caret.
    m_caret = CharStart(m_text, std::clamp(to, 0, static_cast<int>(m_text.size())));
    if (!extend)
        m_anchor = m_caret;
}

void EditModel::KeyDown(UINT vk, bool shift, bool control, ControlSink& sink)
{
    int size = static_cast<int>(m_text.size());
    // The caret's line from before the move, used by Home and End.
    int line = LineFromChar(m_caret);
    switch (vk) {
    case 0x25:  // left
        // Without shift, Left on a selection collapses it to its start instead of stepping, and
        // Right collapses it to its end.
        MoveCaret(shift || SelStart() == SelEnd() ? PreviousChar(m_text, m_caret) : SelStart(), shift);
        break;
    case 0x27:  // right
        MoveCaret(shift || SelStart() == SelEnd() ? NextChar(m_text, m_caret) : SelEnd(), shift);
        break;
    case 0x24:  // home
        MoveCaret(control ? 0 : LineIndex(line), shift);
        break;
    case 0x23:  // end
        MoveCaret(control ? size : LineEnd(line), shift);
        break;
    case 0x26:  // up
    case 0x28:  // down
        MoveLines(vk == 0x26 ? -1 : 1, shift);
        break;
    case 0x21:  // page up
    case 0x22:  // page down
        // Page moves go by the number of visible lines set through SetView.
        MoveLines(vk == 0x21 ? -m_visibleLines : m_visibleLines, shift);
        break;
    case 0x2E:  // delete
        if (ReadOnly())
            return;
        if (shift) {
            Cut(sink);
            return;
        }
        // With no selection, the next character is selected and then deleted. At the end NextChar
        // stays put, so nothing is deleted.
        if (SelStart() == SelEnd())
            MoveCaret(NextChar(m_text, m_caret), true);
        ReplaceSel(std::string(), sink);
        return;
    case 'A':
        // Ctrl+A selects everything and falls through to the repaint; without Ctrl the key does
        // nothing here.
        if (control)
            SetSel(0, -1);
        break;
    case 'C':
        // Copying changes nothing, so no repaint follows.
        if (control && SelStart() != SelEnd())
            CurrentDisplay().SetClipboardText(Selection());
        return;
    case 'X':
        if (control)
            Cut(sink);
        return;
    case 'V':
        if (control && !ReadOnly())
            ReplaceSel(CurrentDisplay().GetClipboardText(), sink);
        return;
    case 'Z':
        if (control)
            Undo(sink);
        return;
    default:
        return;
    }
    // Only caret and selection moves reach this point; edits repaint through Changed.
    sink.Invalidate(nullptr);
}

void EditModel::Undo(ControlSink& sink)
{
    if (!m_hasUndo || ReadOnly())
        return;
    // Swapping keeps the replaced text as the undo step, so a second Undo redoes the edit.
    std::swap(m_text, m_undoText);
    std::swap(m_caret, m_undoCaret);
    // The saved caret is clamped to the restored text, and the selection collapses onto it.
    m_anchor = m_caret = std::min(m_caret, static_cast<int>(m_text.size()));
    // Undo counts as a change: the modified flag is set and both notices go out.
    Changed(sink);
}

void EditModel::Cut(ControlSink& sink)
{
    if (SelStart() == SelEnd() || ReadOnly())
        return;
    // The clipboard is written first; the deletion then records the undo step.
    CurrentDisplay().SetClipboardText(Selection());
    ReplaceSel(std::string(), sink);
}

void EditModel::Clear(ControlSink& sink)
{
    // Works like Cut without the clipboard; an empty selection or a read-only edit does nothing.
    if (SelStart() != SelEnd() && !ReadOnly())
        ReplaceSel(std::string(), sink);
}

void EditModel::Layout()
{
    // Lines are rebuilt from scratch. Each branch below pushes at least one entry, empty text
    // included.
    m_lines.clear();
    int size = static_cast<int>(m_text.size());
    if (!Multiline()) {
        // A single-line edit is one line over all its bytes, including any line breaks that
        // SetText put in.
        m_lines.push_back({0, size});
    } else {
        int start = 0;
        while (true) {
            size_t next = m_text.find('\n', static_cast<size_t>(start));
            int end = next == std::string::npos ? size : static_cast<int>(next);
            // A CR before the LF is left out of the shown line, so neither break byte belongs to
            // any line. A text ending in a break gets an empty last line at its end.
            int shown = end > start && m_text[end - 1] == '\r' ? end - 1 : end;
            WrapLine(start, shown);
            if (next == std::string::npos)
                break;
            start = end + 1;
        }
    }
    // The old first line is reclamped to the new line count. The caret and anchor are clamped to
    // the new size but not snapped to a character start.
    SetFirstLine(m_firstLine);
    m_caret = std::min(m_caret, size);
    m_anchor = std::min(m_anchor, size);
}

bool EditModel::Wraps() const { return Multiline() && !(m_style & ES_AUTOHSCROLL) && m_width > 0; }

void EditModel::WrapLine(int start, int end)
{
    if (!Wraps()) {
        m_lines.push_back({start, end - start});
        return;
    }
    do {
        // The longest run from start that fits, whole characters only.
        int fit = start;
        // Extends by one whole character at a time while the run from start measures within
        // m_width. Once i reaches end it steps to end + 1, so the full run is tried once and the
        // loop stops.
        for (int i = NextChar(m_text, start); i <= end; i = i < end ? NextChar(m_text, i) : end + 1) {
            if (Width(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start))) > m_width)
                break;
            fit = i;
        }
        int cut = end;
        // At 10 pixels per character and width 30, "ab cd" fits up to 3 and cuts there after the
        // blank, giving "ab " and "cd".
        if (fit < end) {
            cut = fit;
            // Back to the last blank that fits; a word wider than the view breaks where it must.
            while (cut > start && m_text[cut] != ' ' && m_text[cut - 1] != ' ')
                --cut;
            // With no blank, the cut falls at the widest fit, or after one character when even
            // that is too wide. Each pass therefore takes at least one character, and the loop
            // ends.
            if (cut == start) {
                cut = std::max(fit, NextChar(m_text, start));
            }
            // Blanks at the break hang at the end of the line.
            while (cut < end && m_text[cut] == ' ')
                ++cut;
        }
        m_lines.push_back({start, cut - start});
        start = cut;
    } while (start < end);
}

int EditModel::LineIndex(int line) const
{
    // Out-of-range lines give -1 rather than reading past m_lines.
    if (line < 0 || line >= LineCount())
        return -1;
    return m_lines[static_cast<size_t>(line)].start;
}

int EditModel::LineFromChar(int index) const
{
    index = std::clamp(index, 0, static_cast<int>(m_text.size()));
    auto after = std::upper_bound(m_lines.begin(), m_lines.end(), index,
                                  [](int i, const Line& line) { return i < line.start; });
    return std::max(0, static_cast<int>(after - m_lines.begin()) - 1);
}

// Takes a character index, not a line number.
int EditModel::LineLength(int index) const { return m_lines[static_cast<size_t>(LineFromChar(index))].length; }

int EditModel::PositionAt(int line, int x) const
{
    // Out-of-range lines clamp to the first or the last line.
    line = std::clamp(line, 0, LineCount() - 1);
    const Line& l = m_lines[static_cast<size_t>(line)];
    std::string text = m_text.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length));
    int best = 0;
    // The loop ends at l.length, where NextChar would not move.
    for (int i = 0; i <= l.length; i = NextChar(text, i)) {
        // Half way across a character decides on which side of it the caret goes.
        int w = Width(text.substr(0, i));
        int next = i < l.length ? Width(text.substr(0, NextChar(text, i))) : w;
        best = i;
        // At 10 pixels per character the midpoints are 5, then 15, so x = 14 places the caret
        // after the first character.
        if (x < (w + next) / 2 || i == l.length)
            break;
    }
    // Capped by LineEnd, so a position at a wrap stays on this line.
    return std::min(l.start + best, LineEnd(line));
}

int EditModel::LineEnd(int line) const
{
    line = std::clamp(line, 0, LineCount() - 1);
    const Line& l = m_lines[static_cast<size_t>(line)];
    int end = l.start + l.length;
    // After a wrap the end of a line is the next line's start: the caret stays before the last
    // character (the hanging blank) so that it shows on this line.
    bool wrapped = line + 1 < LineCount() && m_lines[static_cast<size_t>(line + 1)].start == end;
    if (wrapped && end > l.start)
        end = std::max(l.start, PreviousChar(m_text, end));
    return end;
}

int EditModel::CaretX() const
{
    int start = LineIndex(LineFromChar(m_caret));
    // The caret's pixel offset from the start of its own line, without scrolling.
    return Width(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(m_caret - start)));
}

void EditModel::MoveLines(int delta, bool extend)
{
    int line = LineFromChar(m_caret);
    int target = std::clamp(line + delta, 0, LineCount() - 1);
    // The pixel column is carried to the target line. At the first or last line nothing moves, and
    // without extend the selection collapses.
    if (target != line)
        MoveCaret(PositionAt(target, CaretX()), extend);
    else if (!extend)
        m_anchor = m_caret;
}

void EditModel::ButtonDown(int x, int line, bool shift, ControlSink& sink)
{
    MoveCaret(PositionAt(line, x), shift);
    // Tracking under mouse capture lets MouseMove keep extending the selection while the drag
    // leaves the window.
    m_tracking = true;
    sink.Capture(true);
    sink.Invalidate(nullptr);
}

bool EditModel::MouseMove(int x, int line, ControlSink& sink)
{
    if (!m_tracking)
        return false;
    int to = PositionAt(line, x);
    // Moves within the same character position return false and request no repaint.
    if (to == m_caret)
        return false;
    MoveCaret(to, true);
    sink.Invalidate(nullptr);
    return true;
}

void EditModel::ButtonUp(ControlSink& sink)
{
    if (!m_tracking)
        return;
    // Only a press that started tracking releases the capture.
    m_tracking = false;
    sink.Capture(false);
}

bool EditModel::SetFirstLine(int line)
{
    int old = m_firstLine;
    m_firstLine = Multiline() ? std::clamp(line, 0, std::max(0, LineCount() - m_visibleLines)) : 0;
    return m_firstLine != old;
}

bool EditModel::ScrollToCaret()
{
    bool moved = false;
    if (Multiline()) {
        int line = LineFromChar(m_caret);
        // Scrolls just enough to bring the caret's line to the top or bottom edge of the view.
        if (line < m_firstLine)
            moved = SetFirstLine(line);
        else if (line >= m_firstLine + m_visibleLines)
            moved = SetFirstLine(line - m_visibleLines + 1);
    }
    // Sideways scrolling needs ES_AUTOHSCROLL and a nonzero width.
    if (!(m_style & ES_AUTOHSCROLL) || m_width <= 0)
        return moved;
    int caretX = CaretX();
    int old = m_scrollX;
    // The view jumps by a third of its width. With width 90 and scroll 0, a caret at 100 gives 100
    // - 90 + 1 + 30 = 41, leaving the caret at 59; a caret moving back to 20 then gives max(0, 20
    // - 30) = 0.
    if (caretX < m_scrollX)
        m_scrollX = std::max(0, caretX - m_width / 3);
    else if (caretX > m_scrollX + m_width - 1)
        m_scrollX = caretX - m_width + 1 + m_width / 3;
    return moved || m_scrollX != old;
}

void PaintEdit(HDC dc, const EditModel& model, const RECT& area, bool focused, bool caretOn, bool enabled,
               int lineHeight)
{
    SetBkMode(dc, TRANSPARENT);
    const std::string& text = model.Text();
    bool password = model.Style() & ES_PASSWORD;
    // A password shows one '*' per stored character; other text is made valid UTF-8 first.
    auto shown = [&](const std::string& s) { return password ? std::string(StoredLength(s), '*') : core::ValidUtf8(s); };
    bool showSelection = focused || (model.Style() & ES_NOHIDESEL);
    // Walks from the first visible line and stops at the first line that starts at or below the
    // area's bottom.
    for (int line = model.FirstVisibleLine(); line < model.LineCount(); ++line) {
        int start = model.LineIndex(line);
        // LineLength takes a character index, which is why start is passed.
        int length = model.LineLength(start);
        int y = area.top + (line - model.FirstVisibleLine()) * lineHeight;
        if (y >= area.bottom)
            break;
        std::string s = shown(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
        SIZE full{0, 0};
        GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &full);
        int x = area.left - model.ScrollX();
        // Centred and right-aligned lines are placed by their painted width and ignore ScrollX.
        DWORD align = model.Style() & (ES_CENTER | ES_RIGHT);
        if (align == ES_CENTER)
            x = area.left + (area.right - area.left - full.cx) / 2;
        else if (align == ES_RIGHT)
            x = area.right - full.cx - 1;
        // Measures the shown prefix up to index, clamped into the line, so the selection and caret
        // line up with password stars as well.
        auto xAt = [&](int index) {
            std::string before = shown(text.substr(static_cast<size_t>(start), static_cast<size_t>(std::clamp(index - start, 0, length))));
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, before.c_str(), static_cast<int>(before.size()), &size);
            return x + static_cast<int>(size.cx);
        };
        // The selection clipped to this line; a line outside the selection gives selFrom >= selTo.
        int selFrom = std::max(model.SelStart(), start), selTo = std::min(model.SelEnd(), start + length);
        if (showSelection && selFrom < selTo) {
            RECT sel{xAt(selFrom), y, xAt(selTo), y + lineHeight};
            FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        TextOut(dc, x, y, s.c_str(), static_cast<int>(s.size()));
        if (showSelection && selFrom < selTo) {
            // The selected part again, in the highlight's text colour.
            std::string part = shown(text.substr(static_cast<size_t>(selFrom), static_cast<size_t>(selTo - selFrom)));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOut(dc, xAt(selFrom), y, part.c_str(), static_cast<int>(part.size()));
        }
        // The caret is a one-pixel vertical line, drawn only on its own line, only when focused
        // and in the blink's on phase.
        if (focused && caretOn && model.LineFromChar(model.Caret()) == line) {
            int cx = xAt(model.Caret());
            MoveToEx(dc, cx, y, nullptr);
            LineTo(dc, cx, y + lineHeight);
        }
    }
}

}  // namespace platform::ui
