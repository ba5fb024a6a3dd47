#include "platform/ui/controls/EditModel.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/Display.h"

namespace platform::ui {

namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

void EditModel::SetText(const std::string& text)
{
    m_text = text;
    if (m_text.size() > static_cast<size_t>(m_limit))
        m_text.resize(static_cast<size_t>(m_limit));
    m_caret = m_anchor = 0;
    m_scrollX = 0;
    m_firstLine = 0;
    m_modified = false;
    m_hasUndo = false;
    Layout();
}

void EditModel::SetStyle(DWORD style)
{
    if (style == m_style)
        return;
    m_style = style;
    Layout();
}

void EditModel::SetView(int width, int visibleLines, Measure measure)
{
    m_width = std::max(0, width);
    m_visibleLines = std::max(1, visibleLines);
    m_measure = std::move(measure);
    Layout();
}

void EditModel::SetSel(int start, int end)
{
    int size = static_cast<int>(m_text.size());
    if (start < 0) {
        m_anchor = m_caret = std::clamp(m_caret, 0, size);
        return;
    }
    if (end < 0)
        end = size;
    m_anchor = std::clamp(start, 0, size);
    m_caret = std::clamp(end, 0, size);
}

void EditModel::Changed(ControlSink& sink)
{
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
    std::string text = input;
    if (!Multiline()) {
        // One line: a pasted line break ends what goes in.
        size_t cut = text.find_first_of("\r\n");
        if (cut != std::string::npos)
            text.resize(cut);
    }
    if (m_style & ES_UPPERCASE)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    if (m_style & ES_LOWERCASE)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t room = static_cast<size_t>(m_limit) - (m_text.size() - (SelEnd() - SelStart()));
    bool refused = false;
    if (text.size() > room) {
        text.resize(room);
        while (!text.empty() && IsContinuation(text.back()))
            text.pop_back();  // never half a character
        if (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0xC0)
            text.pop_back();
        refused = true;
    }
    if (!Multiline() && !(m_style & ES_AUTOHSCROLL) && m_width > 0) {
        // A field that does not scroll takes only what fits in it.
        std::string before = m_text.substr(0, static_cast<size_t>(SelStart()));
        std::string after = m_text.substr(static_cast<size_t>(SelEnd()));
        while (!text.empty() && Width(before + text + after) > m_width) {
            while (IsContinuation(text.back()))
                text.pop_back();
            text.pop_back();  // the whole last character
            refused = true;
        }
    }
    if (refused) {
        Notice n;
        n.code = EN_MAXTEXT;
        sink.Notify(n);
    }
    if (text.empty() && SelStart() == SelEnd())
        return false;
    m_undoText = m_text;
    m_undoCaret = m_caret;
    m_hasUndo = true;
    int start = SelStart();
    m_text.replace(start, SelEnd() - start, text);
    m_caret = m_anchor = start + static_cast<int>(text.size());
    Changed(sink);
    return true;
}

void EditModel::Char(UINT ch, ControlSink& sink)
{
    if (ReadOnly())
        return;
    if (ch == '\b') {
        if (SelStart() == SelEnd() && m_caret > 0) {
            int from = m_caret - 1;
            while (from > 0 && IsContinuation(m_text[from]))
                --from;
            m_anchor = from;
        }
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
    if (ch < 0x20 && ch != '\t')
        return;
    if ((m_style & ES_NUMBER) && (ch < '0' || ch > '9'))
        return;
    // The character as UTF-8.
    std::string s;
    if (ch < 0x80) {
        s += static_cast<char>(ch);
    } else if (ch < 0x800) {
        s += static_cast<char>(0xC0 | (ch >> 6));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        s += static_cast<char>(0xE0 | (ch >> 12));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (ch >> 18));
        s += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    }
    ReplaceSel(s, sink);
}

void EditModel::MoveCaret(int to, bool extend)
{
    m_caret = std::clamp(to, 0, static_cast<int>(m_text.size()));
    while (m_caret > 0 && m_caret < static_cast<int>(m_text.size()) && IsContinuation(m_text[m_caret]))
        ++m_caret;
    if (!extend)
        m_anchor = m_caret;
}

void EditModel::KeyDown(UINT vk, bool shift, bool control, ControlSink& sink)
{
    int size = static_cast<int>(m_text.size());
    int line = LineFromChar(m_caret);
    switch (vk) {
    case 0x25: {  // left
        int to = m_caret - 1;
        while (to > 0 && IsContinuation(m_text[to]))
            --to;
        MoveCaret(shift || SelStart() == SelEnd() ? to : SelStart(), shift);
        break;
    }
    case 0x27:  // right
        MoveCaret(shift || SelStart() == SelEnd() ? m_caret + 1 : SelEnd(), shift);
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
        MoveLines(vk == 0x21 ? -m_visibleLines : m_visibleLines, shift);
        break;
    case 0x2E:  // delete
        if (ReadOnly())
            return;
        if (shift) {
            Cut(sink);
            return;
        }
        if (SelStart() == SelEnd())
            MoveCaret(m_caret + 1, true);
        ReplaceSel(std::string(), sink);
        return;
    case 'A':
        if (control)
            SetSel(0, -1);
        break;
    case 'C':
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
    sink.Invalidate(nullptr);
}

void EditModel::Undo(ControlSink& sink)
{
    if (!m_hasUndo || ReadOnly())
        return;
    std::swap(m_text, m_undoText);
    std::swap(m_caret, m_undoCaret);
    m_anchor = m_caret = std::min(m_caret, static_cast<int>(m_text.size()));
    Changed(sink);
}

void EditModel::Cut(ControlSink& sink)
{
    if (SelStart() == SelEnd() || ReadOnly())
        return;
    CurrentDisplay().SetClipboardText(Selection());
    ReplaceSel(std::string(), sink);
}

void EditModel::Clear(ControlSink& sink)
{
    if (SelStart() != SelEnd() && !ReadOnly())
        ReplaceSel(std::string(), sink);
}

void EditModel::Layout()
{
    m_lines.clear();
    int size = static_cast<int>(m_text.size());
    if (!Multiline()) {
        m_lines.push_back({0, size});
    } else {
        int start = 0;
        while (true) {
            size_t next = m_text.find('\n', static_cast<size_t>(start));
            int end = next == std::string::npos ? size : static_cast<int>(next);
            int shown = end > start && m_text[end - 1] == '\r' ? end - 1 : end;
            WrapLine(start, shown);
            if (next == std::string::npos)
                break;
            start = end + 1;
        }
    }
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
        for (int i = start + 1; i <= end; ++i) {
            if (i < end && IsContinuation(m_text[i]))
                continue;
            if (Width(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start))) > m_width)
                break;
            fit = i;
        }
        int cut = end;
        if (fit < end) {
            cut = fit;
            // Back to the last blank that fits; a word wider than the view breaks where it must.
            while (cut > start && m_text[cut] != ' ' && m_text[cut - 1] != ' ')
                --cut;
            if (cut == start) {
                cut = std::max(fit, start + 1);
                while (cut < end && IsContinuation(m_text[cut]))
                    ++cut;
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

int EditModel::LineLength(int index) const { return m_lines[static_cast<size_t>(LineFromChar(index))].length; }

int EditModel::PositionAt(int line, int x) const
{
    line = std::clamp(line, 0, LineCount() - 1);
    const Line& l = m_lines[static_cast<size_t>(line)];
    std::string text = m_text.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length));
    int best = 0;
    for (int i = 0; i <= l.length; ++i) {
        if (i < l.length && IsContinuation(text[i]))
            continue;
        int w = Width(text.substr(0, i));
        int next = i < l.length ? Width(text.substr(0, i + 1)) : w;
        best = i;
        if (x < (w + next) / 2)
            break;
    }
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
    if (wrapped && end > l.start) {
        --end;
        while (end > l.start && IsContinuation(m_text[end]))
            --end;
    }
    return end;
}

int EditModel::CaretX() const
{
    int start = LineIndex(LineFromChar(m_caret));
    return Width(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(m_caret - start)));
}

void EditModel::MoveLines(int delta, bool extend)
{
    int line = LineFromChar(m_caret);
    int target = std::clamp(line + delta, 0, LineCount() - 1);
    if (target != line)
        MoveCaret(PositionAt(target, CaretX()), extend);
    else if (!extend)
        m_anchor = m_caret;
}

void EditModel::ButtonDown(int x, int line, bool shift, ControlSink& sink)
{
    MoveCaret(PositionAt(line, x), shift);
    m_tracking = true;
    sink.Capture(true);
    sink.Invalidate(nullptr);
}

bool EditModel::MouseMove(int x, int line, ControlSink& sink)
{
    if (!m_tracking)
        return false;
    int to = PositionAt(line, x);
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
        if (line < m_firstLine)
            moved = SetFirstLine(line);
        else if (line >= m_firstLine + m_visibleLines)
            moved = SetFirstLine(line - m_visibleLines + 1);
    }
    if (!(m_style & ES_AUTOHSCROLL) || m_width <= 0)
        return moved;
    int caretX = CaretX();
    int old = m_scrollX;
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
    auto shown = [&](const std::string& s) { return password ? std::string(s.size(), '*') : s; };
    bool showSelection = focused || (model.Style() & ES_NOHIDESEL);
    for (int line = model.FirstVisibleLine(); line < model.LineCount(); ++line) {
        int start = model.LineIndex(line);
        int length = model.LineLength(start);
        int y = area.top + (line - model.FirstVisibleLine()) * lineHeight;
        if (y >= area.bottom)
            break;
        std::string s = shown(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
        SIZE full{0, 0};
        GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &full);
        int x = area.left - model.ScrollX();
        DWORD align = model.Style() & (ES_CENTER | ES_RIGHT);
        if (align == ES_CENTER)
            x = area.left + (area.right - area.left - full.cx) / 2;
        else if (align == ES_RIGHT)
            x = area.right - full.cx - 1;
        auto xAt = [&](int index) {
            SIZE size{0, 0};
            GetTextExtentPoint32(dc, s.c_str(), std::clamp(index - start, 0, length), &size);
            return x + static_cast<int>(size.cx);
        };
        int selFrom = std::max(model.SelStart(), start), selTo = std::min(model.SelEnd(), start + length);
        if (showSelection && selFrom < selTo) {
            RECT sel{xAt(selFrom), y, xAt(selTo), y + lineHeight};
            FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        TextOut(dc, x, y, s.c_str(), static_cast<int>(s.size()));
        if (showSelection && selFrom < selTo) {
            // The selected part again, in the highlight's text colour.
            std::string part = s.substr(static_cast<size_t>(selFrom - start), static_cast<size_t>(selTo - selFrom));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOut(dc, xAt(selFrom), y, part.c_str(), static_cast<int>(part.size()));
        }
        if (focused && caretOn && model.LineFromChar(model.Caret()) == line) {
            int cx = xAt(model.Caret());
            MoveToEx(dc, cx, y, nullptr);
            LineTo(dc, cx, y + lineHeight);
        }
    }
}

}  // namespace platform::ui
