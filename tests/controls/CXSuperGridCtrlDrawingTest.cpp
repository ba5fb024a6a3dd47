// How the tree grid draws a row, on the recording DC with the fake font (every advance half the
// font height), and once for real in a window.

#include <cstdlib>
#include <set>
#include <tuple>

#include "platform/gdi/CFont.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/controls/TreeGridFixture.h"

using namespace trov::test;
using platform::gdi::RecordedOp;
using platform::gdi::RecordingDC;

namespace {

// The text as cutting one character at a time from the end would leave it.
CString FitOneAtATime(CDC* dc, const CString& text, int width, int offset)
{
    if (text.IsEmpty() || dc->GetTextExtent(text.GetString(), text.GetLength()).cx + offset <= width)
        return text;
    int dots = dc->GetTextExtent("...", 3).cx;
    std::string copy(text.GetString());
    auto characters = [&] {
        int n = 0;
        for (unsigned char c : copy)
            n += (c & 0xC0) != 0x80;
        return n;
    };
    while (characters() > 1) {
        // One character off the end: its continuation bytes, then its first byte.
        while ((static_cast<unsigned char>(copy.back()) & 0xC0) == 0x80)
            copy.pop_back();
        copy.pop_back();
        if (dots + offset + dc->GetTextExtent(copy.c_str(), static_cast<int>(copy.size())).cx < width)
            break;
    }
    return CString(copy.c_str()) + "...";
}

struct FontDC {
    explicit FontDC(bool fake)
    {
        if (fake) {
            recording = std::make_unique<RecordingDC>();
            dc = recording.get();
        } else {
            own.Attach(platform::gdi::CreateImageDC(200, 50, false));
            dc = &own;
        }
        font.CreateFont(fake ? -10 : -13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
        dc->SelectObject(&font);
    }
    ~FontDC()
    {
        if (!recording)
            own.DeleteDC();
    }
    std::unique_ptr<RecordingDC> recording;
    CDC own;
    CDC* dc = nullptr;
    CFont font;
};

}  // namespace

TEST(TreeGridDrawing, FitTextToWidthCases)
{
    FontDC f(true);  // 5 pixels a character
    struct {
        const char* text;
        int width, offset;
        const char* expected;
    } cases[] = {
        {"", 0, 2, ""},
        {"abcd", 22, 2, "abcd"},        // 20 + 2 fits exactly
        {"abcdefghij", 40, 6, "abc..."},  // 15 + 6 + 15 < 40, 20 does not
        {"W", 3, 2, "W..."},            // one character stays, dots after it
        {"abcdefghij", 10, 2, "a..."},  // nothing fits: one character is left
        {"\xc3\xa9t\xc3\xa9 long", 32, 2, "\xc3\xa9t..."},  // cut between characters, never inside one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::string(CXSuperGridCtrl::FitTextToWidth(f.dc, c.text, c.width, c.offset)), c.expected);
    }
}

// The fast search gives exactly what cutting one character at a time gives, with the fake font
// and with a real one (proportional advances).
TEST(TreeGridDrawing, FitTextToWidthMatchesCuttingOneCharacterAtATime)
{
    const char* texts[] = {"C:/Runs/2024/Bakersfield/Qualifying/run_0042_left_lane.drk",
                           "Wide WWW and narrow iii mixed",
                           "x",
                           "\xc3\xa9preuve r\xc3\xa9glage \xc3\xa0 chaud",
                           "12.3456"};
    for (bool fake : {true, false}) {
        FontDC f(fake);
        for (const char* text : texts)
            for (int width = 0; width <= 420; width += 3)
                for (int offset : {2, 6}) {
                    SCOPED_TRACE(std::string(text) + " width " + std::to_string(width) + (fake ? " fake" : " real"));
                    ASSERT_EQ(std::string(CXSuperGridCtrl::FitTextToWidth(f.dc, text, width, offset)),
                              std::string(FitOneAtATime(f.dc, text, width, offset)));
                }
    }
}

namespace {

struct Segment {
    int x1, y1, x2, y2;
    auto operator<=>(const Segment&) const = default;
};

// A row drawn alone into a recording DC.
struct DrawnRow {
    DrawnRow(TestGrid& grid, int row)
    {
        font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
        dc.SelectObject(&font);
        grid.GetItemRect(row, &bounds, LVIR_BOUNDS);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = static_cast<UINT>(row);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = grid.GetSafeHwnd();
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = bounds;
        dis.itemData = grid.GetItemData(row);
        grid.DrawItem(&dis);
    }
    std::vector<RecordedOp> Named(const char* name) { return dc.GetRecorder().Named(name); }
    // The lines drawn in one pen colour: each LineTo from the point before it.
    std::set<Segment> Lines(COLORREF pen)
    {
        std::set<Segment> lines;
        POINT at{0, 0};
        for (const RecordedOp& op : dc.GetRecorder().Ops()) {
            if (op.name == "MoveTo") {
                at = {op.args[0], op.args[1]};
            } else if (op.name == "LineTo") {
                if (op.state.penColor == pen)
                    lines.insert({at.x, at.y, op.args[0], op.args[1]});
                at = {op.args[0], op.args[1]};
            }
        }
        return lines;
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const RecordedOp& op : Named("DrawText"))
            texts.push_back(op.text);
        return texts;
    }
    CFont font;
    RecordingDC dc;
    CRect bounds;
};

constexpr COLORREF kLinePen = RGB(0xC0, 0xC0, 0xC0);

}  // namespace

TEST(TreeGridDrawing, TreeLinesOfAThreeLevelTree)
{
    TreeGridWindow w;
    CTreeItem* root = w.Root("root");
    CTreeItem* a = w.Child(root, "a");
    w.Child(a, "a1");
    w.Child(root, "b");
    int last = 0;
    w.grid.ExpandAll(root, last);
    ASSERT_EQ(w.RowTexts(), (std::vector<std::string>{"root", "a", "a1", "b"}));

    auto expectLines = [&](int row, auto expected) {
        SCOPED_TRACE("row " + std::to_string(row));
        DrawnRow drawn(w.grid, row);
        CRect b = drawn.bounds;
        int lineY = b.top + (b.Height() - 16) / 2 + 8;
        EXPECT_EQ(drawn.Lines(kLinePen), expected(b, lineY));
    };
    // The root: no lines of its own, a line from its box down to its first child.
    expectLines(0, [](CRect b, int) { return std::set<Segment>{{24, b.top + (b.Height() - 16) / 2 + 16, 24, b.bottom}}; });
    // a has a later sibling: a tee; it is open: the line down to a1.
    expectLines(1, [](CRect b, int y) {
        return std::set<Segment>{{24, y, 32, y}, {24, b.top, 24, b.bottom}, {40, b.top + (b.Height() - 16) / 2 + 16, 40, b.bottom}};
    });
    // a1 is a last child: a corner; its parent's level goes on down to b.
    expectLines(2, [](CRect b, int y) { return std::set<Segment>{{40, b.top, 40, y}, {40, y, 48, y}, {24, b.top, 24, b.bottom}}; });
    // b is the last child: a corner, and nothing for the root's level.
    expectLines(3, [](CRect b, int y) { return std::set<Segment>{{24, b.top, 24, y}, {24, y, 32, y}}; });

    // The open items' boxes show a minus, in the sign pen: one horizontal line each.
    DrawnRow rootRow(w.grid, 0);
    std::set<Segment> signs = rootRow.Lines(RGB(0, 0, 0));
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs.begin()->y1, signs.begin()->y2);
    // Collapsed: a plus, two lines.
    w.grid.Collapse(a);
    DrawnRow closed(w.grid, 1);
    EXPECT_EQ(closed.Lines(RGB(0, 0, 0)).size(), 2u);
}

TEST(TreeGridDrawing, ALevelTooDeepForTheFirstColumnLosesImageAndLinesButKeepsItsText)
{
    TreeGridWindow w;
    w.grid.SetColumnWidth(0, 60);
    CTreeItem* item = w.Root("r");
    for (const char* text : {"a", "b", "c"})
        item = w.grid.InsertItem(item, Info(text), FALSE);
    int last = 0;
    w.grid.ExpandAll(w.grid.GetRootItem(0), last);
    ASSERT_EQ(w.grid.GetItemCount(), 4);

    DrawnRow partly(w.grid, 2);  // level 3 ends at 64: 12 of its 16 pixels show
    auto images = partly.Named("ImageListDraw");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].args[3], 12);
    EXPECT_FALSE(partly.Lines(kLinePen).empty());

    DrawnRow tooDeep(w.grid, 3);  // level 4 ends at 80
    EXPECT_TRUE(tooDeep.Named("ImageListDraw").empty());
    EXPECT_TRUE(tooDeep.Lines(kLinePen).empty());
    ASSERT_FALSE(tooDeep.Texts().empty());
    EXPECT_EQ(tooDeep.Texts()[0].substr(0, 1), "c");
}

TEST(TreeGridDrawing, DropTargetBlendsItsImage)
{
    TreeGridWindow w;
    w.Root("one");
    w.Root("two");
    w.grid.SetItemState(1, LVIS_DROPHILITED, LVIS_DROPHILITED);
    for (int row : {0, 1}) {
        DrawnRow drawn(w.grid, row);
        auto images = drawn.Named("ImageListDraw");
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ((images[0].args[5] & ILD_BLEND50) != 0, row == 1) << "row " << row;
    }
}

TEST(TreeGridDrawing, FocusCellAlignmentAndComboButton)
{
    TreeGridWindow w;
    CTreeItem* fits = w.Root("fits", {"12.5", "note"});
    CTreeItem* longer = w.Root("long", {"1234567890123456789012345", "x"});
    longer->m_info->SetControlType(1, CItemInfo::combobox);  // column 2
    fits->m_info->SetControlType(1, CItemInfo::combobox);
    auto focusFills = [](DrawnRow& drawn) {
        std::vector<RecordedOp> fills;
        for (const RecordedOp& op : drawn.Named("FillSolidRect"))
            if (op.state.bkColor == RGB(0xC0, 0, 0))
                fills.push_back(op);
        return fills;
    };
    {
        // Not selected: no focus cell, no combo button; a fitting text keeps the column's alignment.
        DrawnRow drawn(w.grid, 0);
        EXPECT_TRUE(focusFills(drawn).empty());
        EXPECT_TRUE(drawn.Named("DrawFrameControl").empty());
        auto texts = drawn.Named("DrawText");
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[1].text, "12.5");
        EXPECT_TRUE(texts[1].args[4] & DT_RIGHT);
    }
    {
        // Shortened: left-aligned so its start shows.
        DrawnRow drawn(w.grid, 1);
        auto texts = drawn.Named("DrawText");
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[1].text.substr(texts[1].text.size() - 3), "...");
        EXPECT_FALSE(texts[1].args[4] & DT_RIGHT);
    }
    w.grid.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CRect label, note;
    w.grid.GetItemRect(1, &label, LVIR_LABEL);
    w.grid.GetSubItemRect(1, 2, LVIR_BOUNDS, note);
    {
        // Current column 0: the first cell in the focus colour with a focus rectangle.
        DrawnRow drawn(w.grid, 1);
        auto fills = focusFills(drawn);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].args[2], label.right);
        EXPECT_EQ(drawn.Named("DrawFocusRect").size(), 1u);
        // The combo cell's button, at the cell's right end, only in the selected row.
        auto buttons = drawn.Named("DrawFrameControl");
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0].args[2], note.right);
        EXPECT_EQ(buttons[0].args[0], note.right - GetSystemMetrics(SM_CYVSCROLL));
        EXPECT_EQ(buttons[0].args[4], static_cast<LONG>(DFC_SCROLL));
    }
    w.grid.m_currentColumn = 2;
    {
        DrawnRow drawn(w.grid, 1);
        auto fills = focusFills(drawn);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].args[0], note.left);
    }
    w.grid.m_dragging = TRUE;  // no focus cell while dragging
    {
        DrawnRow drawn(w.grid, 1);
        EXPECT_TRUE(focusFills(drawn).empty());
    }
    w.grid.m_dragging = FALSE;
}

TEST(TreeGridDrawing, RowHeightAndDragImage)
{
    TreeGridWindow w;
    w.Root("first row");
    CDC* dc = w.grid.GetDC();
    CFont* old = dc->SelectObject(w.grid.GetFont());
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    w.grid.ReleaseDC(dc);
    CRect row;
    w.grid.GetItemRect(0, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.Height(), tm.tmHeight + tm.tmExternalLeading + 4);

    CImageList* image = w.grid.CreateTreeDragImage(0);
    ASSERT_NE(image, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(image->GetSafeHandle(), &cx, &cy);
    EXPECT_EQ(cx, w.grid.GetColumnWidth(0));
    EXPECT_EQ(cy, row.Height());
    EXPECT_EQ(image->GetImageCount(), 1);
    delete image;
}

// The grid as the user sees it: a tree with open and closed items, a selected row with its focus
// cell and combo button, cell colours and images, and a shortened text.
TEST(TreeGridDrawing, AWindowShowsTheTree)
{
    TreeGridWindow w(0, 0, CSize(420, 200));
    CTreeItem* season = w.Root("Season 2024", {"12", "all tracks"});
    CTreeItem* north = w.Child(season, "North Raceway");
    CTreeItem* q = w.grid.InsertItem(north, Info("Qualifying", {"9.873", "C:/Runs/2024/North/Qualifying/left lane"}));
    w.grid.InsertItem(north, Info("Eliminations", {"9.901", "dry"}));
    w.grid.InsertItem(season, Info("South Dragway", {"10.2", "closed"}));
    w.Root("Season 2023", {"8", ""});
    w.Child(w.grid.GetRootItem(1), "East");
    q->m_info->SetCellColor(0, RGB(0xFF, 0xF0, 0xC0));
    q->m_info->SetCellImage(1, 2);
    q->m_info->SetControlType(1, CItemInfo::combobox);
    int last = 0;
    w.grid.ExpandAll(season, last);
    w.grid.m_currentColumn = 1;
    w.grid.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    w.grid.Invalidate();
    w.session.Pump();
    if (const char* dir = std::getenv("TROV_PNG_DIR"))
        w.session.SavePng(w.parent, (std::string(dir) + "/tree_grid.png").c_str());
    // The focus cell of the selected row shows the focus colour.
    CRect value;
    w.grid.GetSubItemRect(2, 1, LVIR_BOUNDS, value);
    CPoint inCell(value.left + 3, value.top + 3);
    w.grid.ClientToScreen(&inCell);
    w.parent.ScreenToClient(&inCell);
    EXPECT_EQ(w.session.Capture(w.parent).At(inCell.x, inCell.y), RGB(0xC0, 0, 0));
}
