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
    m_modified = false;
    m_hasUndo = false;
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
    sink.Invalidate(nullptr);
    Notice n;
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
        if (Multiline() && (m_style & ES_WANTRETURN))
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
        MoveCaret(control ? size : LineIndex(line) + LineLength(m_caret), shift);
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

int EditModel::LineCount() const
{
    if (!Multiline())
        return 1;
    int count = 1;
    for (size_t at = m_text.find('\n'); at != std::string::npos; at = m_text.find('\n', at + 1))
        ++count;
    return count;
}

int EditModel::LineIndex(int line) const
{
    if (line < 0)
        return -1;
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        size_t next = m_text.find('\n', start);
        if (next == std::string::npos || !Multiline())
            return -1;
        start = next + 1;
    }
    return static_cast<int>(start);
}

int EditModel::LineFromChar(int index) const
{
    if (!Multiline())
        return 0;
    index = std::clamp(index, 0, static_cast<int>(m_text.size()));
    return static_cast<int>(std::count(m_text.begin(), m_text.begin() + index, '\n'));
}

int EditModel::LineLength(int index) const
{
    int start = LineIndex(LineFromChar(index));
    size_t end = Multiline() ? m_text.find_first_of("\r\n", static_cast<size_t>(start)) : std::string::npos;
    return static_cast<int>((end == std::string::npos ? m_text.size() : end) - static_cast<size_t>(start));
}

int EditModel::PositionAt(int line, int x, const Measure& measure) const
{
    int start = LineIndex(std::clamp(line, 0, LineCount() - 1));
    int length = LineLength(start);
    std::string text = m_text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    int best = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && IsContinuation(text[i]))
            continue;
        int w = measure(text.substr(0, i));
        int next = i < length ? measure(text.substr(0, i + 1)) : w;
        best = i;
        if (x < (w + next) / 2)
            break;
    }
    return start + best;
}

void EditModel::ButtonDown(int x, int line, bool shift, const Measure& measure, ControlSink& sink)
{
    MoveCaret(PositionAt(line, x, measure), shift);
    m_tracking = true;
    sink.Capture(true);
    sink.Invalidate(nullptr);
}

void EditModel::MouseMove(int x, int line, const Measure& measure, ControlSink& sink)
{
    if (!m_tracking)
        return;
    int to = PositionAt(line, x, measure);
    if (to != m_caret) {
        MoveCaret(to, true);
        sink.Invalidate(nullptr);
    }
}

void EditModel::ButtonUp(ControlSink& sink)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    sink.Capture(false);
}

bool EditModel::ScrollToCaret(int width, const Measure& measure)
{
    if (Multiline() || !(m_style & ES_AUTOHSCROLL))
        return false;
    int caretX = measure(m_text.substr(0, static_cast<size_t>(m_caret)));
    int old = m_scrollX;
    if (caretX < m_scrollX)
        m_scrollX = std::max(0, caretX - width / 3);
    else if (caretX > m_scrollX + width - 1)
        m_scrollX = caretX - width + 1 + width / 3;
    return m_scrollX != old;
}

void PaintEdit(HDC dc, const EditModel& model, const RECT& area, bool focused, bool enabled, int lineHeight)
{
    SetBkMode(dc, TRANSPARENT);
    const std::string& text = model.Text();
    bool password = model.Style() & ES_PASSWORD;
    auto shown = [&](const std::string& s) { return password ? std::string(s.size(), '*') : s; };
    bool showSelection = focused || (model.Style() & ES_NOHIDESEL);
    for (int line = 0; line < model.LineCount(); ++line) {
        int start = model.LineIndex(line);
        int length = model.LineLength(start);
        int y = area.top + line * lineHeight;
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
        if (focused && model.LineFromChar(model.Caret()) == line) {
            int cx = xAt(model.Caret());
            MoveToEx(dc, cx, y, nullptr);
            LineTo(dc, cx, y + lineHeight);
        }
    }
}

}  // namespace platform::ui
