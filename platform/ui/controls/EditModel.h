#pragma once
// An edit control apart from its window: the text, caret and selection, the limit, read-only and
// modified states, typing, deleting, moving, copy and paste, and the horizontal scroll that
// keeps the caret in view (single line). Notices: EN_CHANGE after each change, EN_MAXTEXT when
// the limit refuses text.

#include <functional>
#include <string>

#include "platform/ui/controls/ControlSupport.h"

namespace platform::ui {

class EditModel {
public:
    // The width in pixels of a run of the text, for caret placement and scrolling.
    using Measure = std::function<int(const std::string&)>;

    void SetStyle(DWORD style) { m_style = style; }
    DWORD Style() const { return m_style; }
    bool Multiline() const { return m_style & ES_MULTILINE; }
    const std::string& Text() const { return m_text; }
    // WM_SETTEXT: replaces the text, caret at the start, not modified; no EN_CHANGE is due.
    void SetText(const std::string& text);
    int SelStart() const { return std::min(m_anchor, m_caret); }
    int SelEnd() const { return std::max(m_anchor, m_caret); }
    int Caret() const { return m_caret; }
    void SetSel(int start, int end);  // -1 end: to the end; start -1: no selection
    void SetLimit(int limit) { m_limit = limit > 0 ? limit : 0x7FFFFFFE; }
    int Limit() const { return m_limit; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void SetReadOnly(bool readOnly) { m_style = readOnly ? (m_style | ES_READONLY) : (m_style & ~ES_READONLY); }
    bool ReadOnly() const { return m_style & ES_READONLY; }
    bool CanUndo() const { return m_hasUndo; }

    // Replaces the selection (EM_REPLACESEL, typing, paste); false when nothing could go in.
    bool ReplaceSel(const std::string& text, ControlSink& sink);
    void Char(UINT ch, ControlSink& sink);
    void KeyDown(UINT vk, bool shift, bool control, ControlSink& sink);
    void Undo(ControlSink& sink);
    std::string Selection() const { return m_text.substr(SelStart(), SelEnd() - SelStart()); }
    void Cut(ControlSink& sink);
    void Clear(ControlSink& sink);

    // Mouse, with x in text coordinates (before scrolling): places the caret, extends with shift
    // or while dragging.
    void ButtonDown(int x, int line, bool shift, const Measure& measure, ControlSink& sink);
    void MouseMove(int x, int line, const Measure& measure, ControlSink& sink);
    void ButtonUp(ControlSink& sink);

    // Lines (multi-line): their starts in the text.
    int LineCount() const;
    int LineIndex(int line) const;  // -1 for a bad line
    int LineFromChar(int index) const;
    int LineLength(int index) const;
    // Keeps the caret visible in a field of the given width; true when the scroll moved.
    bool ScrollToCaret(int width, const Measure& measure);
    int ScrollX() const { return m_scrollX; }

private:
    int PositionAt(int line, int x, const Measure& measure) const;
    void MoveCaret(int to, bool extend);
    void Changed(ControlSink& sink);

    DWORD m_style = 0;
    std::string m_text;
    int m_caret = 0;
    int m_anchor = 0;
    int m_limit = 0x7FFFFFFE;
    bool m_modified = false;
    bool m_tracking = false;
    int m_scrollX = 0;
    std::string m_undoText;
    int m_undoCaret = 0;
    bool m_hasUndo = false;
};

// Paints the text with the selection and, when focused, the caret.
void PaintEdit(HDC dc, const EditModel& model, const RECT& area, bool focused, bool enabled, int lineHeight);

}  // namespace platform::ui
