#pragma once
// An edit control apart from its window: the text, caret and selection, the limit, read-only and
// modified states, typing, deleting, moving, copy and paste, the lines of a multi-line edit
// (word-wrapped to the view's width unless it scrolls sideways) and the scrolling that keeps the
// caret in view. Notices: EN_UPDATE and EN_CHANGE after each change, EN_MAXTEXT when the limit
// refuses text.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class EditModel {
public:
    // The width in pixels of a run of the text, for caret placement and scrolling: always whole
    // characters of valid UTF-8.
    using Measure = std::function<int(const std::string&)>;

    void SetStyle(DWORD style);
    DWORD Style() const { return m_style; }
    bool Multiline() const { return m_style & ES_MULTILINE; }
    // The text area: its width in pixels, how many whole lines show, and how text is measured.
    // Until it is given, text measures one pixel a character and nothing wraps.
    void SetView(int width, int visibleLines, Measure measure);
    const std::string& Text() const { return m_text; }
    // WM_SETTEXT: replaces the text, kept whole past the limit; caret at the start, not modified;
    // no EN_CHANGE is due.
    void SetText(const std::string& text);
    int SelStart() const { return std::min(m_anchor, m_caret); }
    int SelEnd() const { return std::max(m_anchor, m_caret); }
    int Caret() const { return m_caret; }
    // Byte offsets into the UTF-8 text, moved back to the start of the character they fall in.
    void SetSel(int start, int end);  // -1 end: to the end; start -1: no selection
    // The most characters typing may bring the text to, counted as stored (one Windows-1252 byte
    // each); text set by code may be longer.
    void SetLimit(int limit) { m_limit = limit > 0 ? limit : 0x7FFFFFFE; }
    int Limit() const { return m_limit; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void SetReadOnly(bool readOnly) { m_style = readOnly ? (m_style | ES_READONLY) : (m_style & ~ES_READONLY); }
    bool ReadOnly() const { return m_style & ES_READONLY; }
    bool CanUndo() const { return m_hasUndo; }

    // Replaces the selection (EM_REPLACESEL, typing, paste); false when nothing could go in.
    // Characters Windows-1252 cannot hold are refused, as is everything past the limit.
    bool ReplaceSel(const std::string& text, ControlSink& sink);
    void Char(UINT ch, ControlSink& sink);
    void KeyDown(UINT vk, bool shift, bool control, ControlSink& sink);
    void Undo(ControlSink& sink);
    std::string Selection() const { return m_text.substr(SelStart(), SelEnd() - SelStart()); }
    void Cut(ControlSink& sink);
    void Clear(ControlSink& sink);

    // Mouse, with x in text coordinates (before scrolling) and the line of the text (not of the
    // view): places the caret, extends with shift or while dragging.
    void ButtonDown(int x, int line, bool shift, ControlSink& sink);
    bool MouseMove(int x, int line, ControlSink& sink);  // true when a drag moved the caret
    void ButtonUp(ControlSink& sink);

    // Lines as shown: a multi-line edit breaks at line breaks and, when it wraps, at the last
    // blank that fits (a longer word at the edge). A single-line edit is one line.
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    int LineIndex(int line) const;  // -1 for a bad line
    int LineFromChar(int index) const;
    int LineLength(int index) const;  // of the line holding index, without its break
    bool Wraps() const;

    // Scrolling: the first line shown (multi-line) and the horizontal offset in pixels.
    int FirstVisibleLine() const { return m_firstLine; }
    int VisibleLines() const { return m_visibleLines; }
    // Scrolls so that line comes first, as far as the text allows; true when the view moved.
    bool SetFirstLine(int line);
    // Keeps the caret in view; true when the scroll moved.
    bool ScrollToCaret();
    int ScrollX() const { return m_scrollX; }

private:
    struct Line {
        int start;
        int length;
    };
    int Width(const std::string& s) const;
    void Layout();
    void WrapLine(int start, int end);
    int PositionAt(int line, int x) const;
    int LineEnd(int line) const;
    int CaretX() const;
    void MoveCaret(int to, bool extend);
    void MoveLines(int delta, bool extend);
    void Changed(ControlSink& sink);

    DWORD m_style = 0;
    std::string m_text;
    int m_caret = 0;
    int m_anchor = 0;
    int m_limit = 0x7FFFFFFE;
    bool m_modified = false;
    bool m_tracking = false;
    int m_scrollX = 0;
    int m_firstLine = 0;
    int m_width = 0;
    int m_visibleLines = 1;
    Measure m_measure;
    std::vector<Line> m_lines{{0, 0}};
    std::string m_undoText;
    int m_undoCaret = 0;
    bool m_hasUndo = false;
};

// Paints the lines in view with the selection (when focused, or always with ES_NOHIDESEL) and,
// when caretOn, the caret.
void PaintEdit(HDC dc, const EditModel& model, const RECT& area, bool focused, bool caretOn, bool enabled,
               int lineHeight);

}  // namespace platform::ui
