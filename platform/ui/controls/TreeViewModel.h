#pragma once
// A tree view apart from its window: items linked to parent, children and siblings (ids from 1,
// 0 = none), text, data and state, one selection, expanding and collapsing, the top visible row,
// hit tests and the mouse and key machine.
// Notices: TVN_SELCHANGING (vetoable) and TVN_SELCHANGED carry the new item in item, the old one in
// subItem and the TVC_ cause in key; TVN_ITEMEXPANDING (vetoable) and TVN_ITEMEXPANDED carry the
// item and the TVE_ action in key; NM_CLICK and NM_DBLCLK (nonzero answer = no default) the item.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/TreeViewDefs.h"

namespace platform::ui {

class TreeViewModel {
public:
    struct Item {
        std::string text;
        LPARAM data = 0;
        UINT state = 0;  // TVIS_ bits but TVIS_SELECTED, which follows the selection
        int parent = 0;
        int firstChild = 0;
        int next = 0;
        int prev = 0;
    };
    static constexpr int kFirst = -1, kLast = -2, kSort = -3;  // where Insert puts an item
    using Measure = std::function<int(const std::string&)>;

    // Adds under parent (0 = the top level) after the sibling "after" (or kFirst/kLast/kSort);
    // the new id, 0 when parent or after is unknown.
    int Insert(int parent, int after, const std::string& text, LPARAM data = 0, UINT state = 0);
    // Deletes the item with all below it; 0 deletes everything. The selection, when deleted, goes.
    bool Delete(int id);
    int Count() const { return static_cast<int>(m_items.size()); }
    const Item* At(int id) const;
    bool SetText(int id, const std::string& text);
    bool SetData(int id, LPARAM data);
    // The TVIS_ state bits of an item (TVIS_SELECTED from the selection); changing the selected
    // or expanded bits here moves no selection and tells nobody.
    UINT State(int id) const;
    bool SetState(int id, UINT state, UINT mask);

    int FirstRoot() const { return m_firstRoot; }
    int FirstChild(int id) const;
    int Next(int id) const;
    int Prev(int id) const;
    int Parent(int id) const;
    int Depth(int id) const;
    bool Expanded(int id) const { return State(id) & TVIS_EXPANDED; }
    // The items on screen from the top of the tree down (children of collapsed items are hidden).
    std::vector<int> VisibleItems() const;

    int Selected() const { return m_selected; }
    // Moves the selection, asking first; false when refused or bad. 0 clears it.
    bool Select(int id, UINT cause, ControlSink& sink);
    // TVE_EXPAND/COLLAPSE/TOGGLE; byUser asks the parent every time, a programmatic expand only
    // until the item has once been expanded. False when refused, bad or nothing changed.
    bool Expand(int id, UINT action, bool byUser, ControlSink& sink);

    void SetView(int itemHeight, int height, int indent, bool rootLines, Measure measure);
    int ItemHeight() const { return m_itemHeight; }
    int Indent() const { return m_indent; }
    int TopRow() const { return m_top; }
    bool SetTopRow(int row);
    int VisibleCount() const { return m_itemHeight > 0 ? m_height / m_itemHeight : 0; }
    // Scrolled sideways by this many pixels (0 at the left edge).
    int Left() const { return m_left; }
    bool SetLeft(int left);  // false when unchanged; never below 0
    // The widest shown row: where its label ends when not scrolled sideways.
    int ContentWidth() const;
    // Where an item's lines and button start (its level's indent), and its label.
    int ItemOrigin(int id) const;
    RECT LabelRect(int id) const;  // client coordinates; empty when the item is not visible
    bool EnsureVisible(int id);    // expands its ancestors and scrolls it into view
    int HitTest(POINT pt, UINT& flags) const;

    void ButtonDown(POINT pt, bool buttons, ControlSink& sink);
    void ButtonUp(ControlSink& sink);
    void DoubleClick(POINT pt, ControlSink& sink);
    void KeyDown(UINT vk, ControlSink& sink);

private:
    Item* Find(int id);
    void Unlink(int id);
    void Erase(int id);
    bool IsBelow(int id, int ancestor) const;
    int RowOf(int id) const;

    std::map<int, Item> m_items;
    int m_firstRoot = 0;
    int m_lastId = 0;
    int m_selected = 0;
    int m_top = 0;
    int m_left = 0;
    int m_itemHeight = 16;
    int m_height = 0;
    int m_indent = 19;
    bool m_rootLines = false;
    bool m_pressed = false;
    int m_pressedItem = 0;
    Measure m_measure = [](const std::string& text) { return static_cast<int>(text.size()) * 8; };
};

struct TreePaintStyle {
    bool buttons = false;
    bool lines = false;
    bool rootLines = false;
    bool showSelAlways = false;
    bool focused = false;
    HFONT boldFont = nullptr;  // for TVIS_BOLD items; the DC's font when null
};

// Paints the visible rows that meet the update area: lines, buttons and labels.
void PaintTreeView(HDC dc, const TreeViewModel& model, const RECT& client, const RECT& update,
                   const TreePaintStyle& style);

}  // namespace platform::ui
