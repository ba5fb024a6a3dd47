// The self-drawn list: its per-row records and their checks, what each cell kind looks like, what
// a click tells the parent, tooltips, the worksheet export and the printed grid.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/gdi/Printing.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "tests/controls/ListFixture.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorksheetReader.h"

using trov::test::ListFixture;
using Log = std::vector<std::string>;

namespace {

// The list view's own item data holds a pointer to the row's records, one per column. The
// control's GetItemData gives the caller's value instead, so this reaches past it through the base
// class.
const XLISTCTRL_ROW& Records(const CXListCtrl& list, int row)
{
    return *reinterpret_cast<const XLISTCTRL_ROW*>(list.CListCtrl::GetItemData(row));
}

}  // namespace

// ---- records and operations ----

TEST(CXListCtrl, EveryOperationRefusesABadRowOrColumn)
{
    CXListCtrl list;
    ListFixture f(list, 3);
    // A column added once rows exist has no record in them: it is a bad column of those rows.
    list.InsertColumn(4, "Late", LVCFMT_LEFT, 40);
    // Four columns from the fixture plus the late one.
    ASSERT_EQ(list.GetColumnCount(), 5);
    struct Operation {
        const char* name;
        std::function<long long(int row, int column)> call;
        // What the operation returns for a bad cell: -1 for GetCheckbox and 0 for every other
        // operation.
        long long refused;
    };
    CStringArray choices;
    choices.Add("a");
    const Operation operations[] = {
        {"SetCellTextAndColors", [&](int r, int c) { return list.SetCellTextAndColors(r, c, "x", 0, 0, 0, 0); }, 0},
        {"SetItemText", [&](int r, int c) { return list.SetItemText(r, c, "x"); }, 0},
        {"SetButtonCell", [&](int r, int c) { return list.SetButtonCell(r, c, TRUE, TRUE); }, 0},
        {"IsButtonCell", [&](int r, int c) { return list.IsButtonCell(r, c); }, 0},
        {"IsButtonRaised", [&](int r, int c) { return list.IsButtonRaised(r, c); }, 0},
        {"SetBold", [&](int r, int c) { return list.SetBold(r, c, TRUE); }, 0},
        {"GetBold", [&](int r, int c) { return list.GetBold(r, c); }, 0},
        {"SetModified", [&](int r, int c) { return list.SetModified(r, c, TRUE); }, 0},
        {"SetItemImage", [&](int r, int c) { return list.SetItemImage(r, c, 1); }, 0},
        {"GetItemTextColor", [&](int r, int c) { return list.GetItemTextColor(r, c); }, 0},
        {"GetItemBkColor", [&](int r, int c) { return list.GetItemBkColor(r, c); }, 0},
        {"GetItemBarColor", [&](int r, int c) { return list.GetItemBarColor(r, c); }, 0},
        {"SetCheckbox", [&](int r, int c) { return list.SetCheckbox(r, c, 1); }, 0},
        {"GetCheckbox", [&](int r, int c) { return list.GetCheckbox(r, c); }, -1},
        {"SetProgress", [&](int r, int c) { return list.SetProgress(r, c); }, 0},
        {"UpdateProgress", [&](int r, int c) { return list.UpdateProgress(r, c, 50); }, 0},
        {"SetFloatBar", [&](int r, int c) { return list.SetFloatBar(r, c, -1.0f, 1.0f); }, 0},
        {"SetFloatValue", [&](int r, int c) { return list.SetFloatValue(r, c, 0.5f); }, 0},
        {"SetComboBox", [&](int r, int c) { return list.SetComboBox(r, c, TRUE, &choices, 5, 0); }, 0},
        {"SetItemToolTipText", [&](int r, int c) { return list.SetItemToolTipText(r, c, "tip"); }, 0},
        {"GetCellText", [&](int r, int c) { return list.GetCellText(r, c).GetLength(); }, 0},
    };
    // Row -1, row 3 (the row count), column -1, column 5 (the column count) and column 4, which
    // has no record in these three rows.
    const CPoint bad[] = {{-1, 1}, {3, 1}, {1, -1}, {1, 5}, {1, 4}};
    for (const Operation& op : operations) {
        for (CPoint cell : bad) {
            EXPECT_EQ(op.call(cell.x, cell.y), op.refused) << op.name << " at " << cell.x << "." << cell.y;
            list.InvalidateCell(cell.x, cell.y);  // nothing to do, and nothing touched
        }
    }
    // The whole-list calls refuse in the same way: row -1 or 3, column 5 or 9, and an insert at
    // -1, which returns -1.
    EXPECT_EQ(list.GetItemData(-1), 0u);
    EXPECT_FALSE(list.SetItemData(3, 1));
    EXPECT_EQ(list.GetHeaderCheckedState(5), -1);
    EXPECT_FALSE(list.SetHeaderCheckedState(-1, 1));
    EXPECT_EQ(list.CountCheckedItems(9), 0);
    CRect rect;
    EXPECT_FALSE(list.GetSubItemRect(0, 5, LVIR_BOUNDS, rect));
    EXPECT_EQ(list.InsertItem(-1, "x"), -1);
    // A row inserted after the new column has a record for it.
    int row = list.InsertItem(3, "new");
    EXPECT_TRUE(list.SetButtonCell(row, 4, TRUE, TRUE));
    // Five records, against the four of a row made before the late column.
    EXPECT_EQ(Records(list, row).size(), 5u);
    EXPECT_EQ(Records(list, 0).size(), 4u);
}

TEST(CXListCtrl, DefaultColoursAndTheCallersRowValue)
{
    CXListCtrl list;
    ListFixture f(list, 3);
    // A NULL text changes only the colours; -1 takes the control's colours, the second pair the first.
    EXPECT_TRUE(list.SetCellTextAndColors(0, 1, nullptr, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1),
                                          static_cast<COLORREF>(-1), static_cast<COLORREF>(-1)));
    // The NULL text left the row's texts as they were.
    EXPECT_EQ(list.GetCellText(0, 0), CString("row 0"));
    const XLISTCTRL_CELL& plain = Records(list, 0)[1];
    EXPECT_EQ(plain.crText, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(plain.crBackground, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(plain.crText2, plain.crText);
    EXPECT_EQ(plain.crBackground2, plain.crBackground);
    // Only the second pair is -1 here, so it copies the first: crBackground2 becomes the blue of
    // crBackground.
    EXPECT_TRUE(list.SetCellTextAndColors(1, 2, "2.50", RGB(0, 0, 0), RGB(0, 0, 255), static_cast<COLORREF>(-1),
                                          static_cast<COLORREF>(-1)));
    const XLISTCTRL_CELL& red = Records(list, 1)[2];
    EXPECT_EQ(red.crBackground2, RGB(0, 0, 255));
    EXPECT_EQ(list.GetCellText(1, 2), CString("2.50"));

    // The caller's value lives in the first record; the list view's own data holds the records.
    EXPECT_TRUE(list.SetItemData(2, 77));
    EXPECT_EQ(list.GetItemData(2), 77u);
    EXPECT_EQ(Records(list, 2)[0].dwItemData, 77u);
    EXPECT_EQ(list.GetItemData(3), 0u);  // the row count itself is past the rows
    // Row 3 is out of range, so the value is refused.
    EXPECT_FALSE(list.SetItemData(3, 5));
}

TEST(CXListCtrl, AColourChangeRepaintsOnlyThatCellAtTheNextPaint)
{
    CXListCtrl list;
    ListFixture f(list, 3);
    auto& recorder = f.session.RecordPaints(list);
    // Only the colours change here; the control marks the cell's rectangle for repainting and
    // draws nothing itself.
    list.SetCellTextAndColors(1, 2, nullptr, RGB(0, 0, 0), RGB(255, 255, 0));
    EXPECT_TRUE(recorder.Ops().empty());
    CRect pending, cell;
    ASSERT_TRUE(GetUpdateRect(list, &pending, FALSE));
    list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell);
    // The pending region is exactly that cell's bounds, not the row or the whole list.
    EXPECT_EQ(pending, cell);
    f.session.Pump();
    // The sample lies inside the cell, left of its centre, where the new yellow fill shows.
    EXPECT_EQ(f.session.Capture(f.parent).At(5 + cell.CenterPoint().x - 20, 5 + cell.CenterPoint().y + 1),
              RGB(255, 255, 0));
}

TEST(CXListCtrl, RecordsAreFreedWithTheirRows)
{
    // Leaks and double frees show under the address sanitizer.
    CXListCtrl list;
    ListFixture f(list, 5);
    // Deleting row 1 moves the later rows up, so row 2's text is now at index 1.
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetCellText(1, 0), CString("row 2"));
    // With four rows left, index 4 is past the end.
    EXPECT_FALSE(list.DeleteItem(4));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_TRUE(list.DeleteAllItems());  // an empty list only asks the list view
    for (int r = 0; r < 3; ++r)
        list.InsertItem(r, "again");
    // The rest go with the window.
}

// ---- worksheet and printing ----

TEST(CXListCtrl, AnExportReadsBackInAnOutsideReader)
{
    CXListCtrl list;
    ListFixture f(list, 2);
    // Column 3 of row 1 becomes a value bar from -1 to 1 whose value is shown with "%.2f".
    list.SetFloatBar(1, 3, -1.0f, 1.0f, TRUE, "%.2f");
    list.SetFloatValue(1, 3, -0.5f);
    // Inserted as row 2, after the fixture's two rows; its non-ASCII text is read back unchanged
    // below.
    list.InsertWholeRowItem(2, "Über all", RGB(0, 0, 0), RGB(255, 255, 255));
    list.CListCtrl::SetItemText(2, 1, "hidden");  // a whole-row row exports column 0 only
    // Two header cells, each given as row, column and text.
    const XLISTCTRL_HEADER_CELL header[] = {{0, 0, "Gear chart"}, {1, 2, "Ratio"}};
    trov::test::TempFolder folder;
    std::string path = folder / "export.xls";
    ASSERT_TRUE(list.ExportToWorksheet(path.c_str(), header, 2));
    // Each header cell keeps its own position. List row r is written as worksheet row r + 2, below
    // the two header rows, and the value bar's cell shows its formatted value, -0.50.
    EXPECT_EQ(trov::test::ReadWorksheet(path), "20 5 4\n"
                                               "0 0 'Gear chart'\n"
                                               "1 2 'Ratio'\n"
                                               "2 0 'row 0'\n"
                                               "2 2 '0.00'\n"
                                               "3 0 'row 1'\n"
                                               "3 2 '1.25'\n"
                                               "3 3 '-0.50'\n"
                                               "4 0 'Über all'\n");

    // A folder that does not exist makes the export return false.
    EXPECT_FALSE(list.ExportToWorksheet((folder / "missing/export.xls").c_str(), header, 2));
    // A write that stops short reports it and leaves the old file whole.
    auto writeBeyondTheLimit = [&] {
        // A write past the file size limit would otherwise raise SIGXFSZ and end the process. With
        // the signal ignored, the write fails and the export can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 40;
        setrlimit(RLIMIT_FSIZE, &limit);
        bool written = list.ExportToWorksheet(path.c_str(), header, 2);
        // The exit code is 0 only when the export returned false and the file still begins with
        // the old export's first line; _Exit skips destructors and exit handlers.
        std::_Exit(!written && trov::test::ReadWorksheet(path).rfind("20 5 4", 0) == 0 ? 0 : 1);
    };
    // EXPECT_EXIT runs the lambda in a child process, so the lowered limit and the ignored signal
    // never reach the other tests.
    EXPECT_EXIT(writeBeyondTheLimit(), ::testing::ExitedWithCode(0), "");
}

TEST(CXListCtrl, GridPagesRunAcrossTheColumnsFirst)
{
    CXListCtrl list;
    ListFixture f(list, 0);
    // Three rows; a run of wide letters marks the cells (0,0), (0,3) and (2,3).
    const char* block = "MMMMMMMMMM";
    // Only row 0 gets the block in column 0; rows 1 and 2 start empty.
    for (int r = 0; r < 3; ++r)
        list.InsertItem(r, r == 0 ? block : "");
    list.SetItemText(0, 3, block);
    list.SetItemText(2, 3, block);

    trov::test::TempFolder folder;
    std::string path = folder / "grid.pdf";
    // With TROV_PNG_DIR set, the PDF is kept there instead of in the temporary folder.
    if (const char* keep = std::getenv("TROV_PNG_DIR"))
        path = std::string(keep) + "/grid.pdf";
    CDC dc;
    ASSERT_TRUE(dc.Attach(platform::gdi::CreatePrinterDC(platform::gdi::Paper::A4, false)));
    DOCINFO info{sizeof(DOCINFO), "Grid", path.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    // Two columns and two rows a page: pages 1-2 hold rows 0-1, pages 3-4 row 2.
    CRect area(1000, -1000, 11000, -5000);  // 100 x 40 mm at (10 mm, 10 mm)
    for (int page = 1; page <= 4; ++page) {
        dc.StartPage();
        // HIMETRIC units are 0.01 mm with y growing upwards, so the area's top of -1000 is 10 mm
        // down and its bottom of -5000 is 50 mm down.
        dc.SetMapMode(MM_HIMETRIC);
        // Pages count from 1. Four columns at 2 a page give 2 pages across, and 3 rows at 2 a page
        // give 2 pages down, so 4 pages in all.
        EXPECT_TRUE(list.PrintGridPage(&dc, area, page, 50, 2, 2)) << page;  // letters 5 mm high
        dc.EndPage();
    }
    EXPECT_FALSE(list.PrintGridPage(&dc, area, 1, 8, 0, 2));  // no columns a page: nothing to draw
    dc.EndDoc();
    dc.DeleteDC();

    constexpr int kDpi = 100;
    // Millimetres to pixels at 100 dpi: 10 mm gives 1000 / 25.4, cut to 39.
    auto px = [](double mm) { return static_cast<int>(mm * kDpi / 25.4); };
    std::vector<trov::test::GreyPage> pages = trov::test::RenderPdfPages(path, kDpi);
    ASSERT_EQ(pages.size(), 4u);
    // Each cell is 50 x 20 mm; the mean of its left half tells text from an empty cell.
    auto inked = [&](int page, int column, int row) {
        // The box starts 2 mm into the cell and 5 mm below its top and spans 20 by 10 mm, within
        // the cell's left half. A mean below 230 counts as text.
        int left = px(10 + 50 * column + 2), top = px(10 + 20 * row + 5);
        return pages[page].Mean(left, top, left + px(20), top + px(10)) < 230;
    };
    EXPECT_TRUE(inked(0, 0, 0));    // page 1: columns 0-1, rows 0-1
    EXPECT_FALSE(inked(0, 1, 0));
    EXPECT_FALSE(inked(0, 0, 1));
    EXPECT_TRUE(inked(1, 1, 0));    // page 2: columns 2-3; (0,3) is its second column
    EXPECT_FALSE(inked(1, 0, 0));
    EXPECT_FALSE(inked(2, 0, 0));   // page 3: row 2, columns 0-1
    // Column 3 is the second column of its page, so it is column index 1 here.
    EXPECT_TRUE(inked(3, 1, 0));    // page 4: row 2, column 3
    // The grid: a black line at the page's top-left cell edge, white beyond the area.
    EXPECT_LT(pages[0].Mean(px(10) - 1, px(30), px(10) + 2, px(40)), 230);
    // x from 120 to 200 mm lies right of the area's 110 mm edge.
    EXPECT_GT(pages[0].Mean(px(120), px(10), px(200), px(50)), 250);
}

// ---- drawing ----

TEST(CXListCtrl, CellKindsTakeTheirColoursAndSelectionWhereItApplies)
{
    const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE),
                   highlight = GetSysColor(COLOR_HIGHLIGHT), yellow = RGB(255, 255, 0);
    struct Case {
        const char* name;
        int column;         // 0 text, 1 button, 2 coloured text, 3 check box
        bool focused;       // the list has the focus
        bool fullRow;       // LVS_EX_FULLROWSELECT
        COLORREF expected;  // the fill near the cell's left edge of the selected row
    };
    const Case cases[] = {
        {"first column, focused", 0, true, false, highlight},
        {"first column, unfocused, shown always", 0, false, false, face},
        {"coloured cell beside the first column keeps its colour", 2, true, false, yellow},
        {"coloured cell with full-row select", 2, true, true, highlight},
        {"unfocused full-row select", 2, false, true, face},
        {"a button never takes selection colours", 1, true, true, face},
        {"a selected check box cell shows the selection, so its text stays readable", 3, true, true, highlight},
        {"an unselected-looking check box cell keeps its row's fill", 3, true, false, window},
    };
    for (const Case& c : cases) {
        CXListCtrl list;
        ListFixture f(list, 3);
        // A value of 0 clears every extended style, LVS_EX_FULLROWSELECT included.
        list.SetExtendedStyle(c.fullRow ? LVS_EX_FULLROWSELECT : 0);
        for (int r = 0; r < 3; ++r) {
            list.SetCellTextAndColors(r, 1, "Set", RGB(0, 0, 255), face);
            list.SetButtonCell(r, 1, TRUE, TRUE);
            list.SetCellTextAndColors(r, 2, nullptr, RGB(0, 0, 0), yellow);
            // r % 2 checks row 1 only: the states are 0, 1, 0.
            list.SetCheckbox(r, 3, r % 2);
            list.SetItemText(r, 3, "on");
        }
        // Row 1 is the selected row in every case.
        list.SetCurSel(1);
        if (c.focused)
            ::SetFocus(list);
        f.session.Pump();
        CRect cell;
        list.GetSubItemRect(1, c.column, LVIR_BOUNDS, cell);
        // Clear of any text: right of the short first-column text, left of the others.
        int x = c.column == 0 ? cell.right - 5 : cell.left + 5;
        platform::ui::Image image = f.session.Capture(f.parent);
        // The list sits 6 pixels into the parent's capture.
        EXPECT_EQ(image.At(6 + x, 6 + cell.CenterPoint().y), c.expected) << c.name;
        // The row below is not selected: plain colours.
        EXPECT_EQ(image.At(6 + x, 6 + cell.CenterPoint().y + cell.Height()),
                  c.column == 2 ? yellow : c.column == 1 ? face : window)
            << c.name;
        if (c.focused && c.fullRow)
            trov::test::SavePngWhenAsked(f.session, f.parent, "xlistctrl-selection");
    }
}

TEST(CXListCtrl, PaintersFollowTheRecords)
{
    CXListCtrl list;
    ListFixture f(list, 6);
    list.SetBold(0, 0, TRUE);
    list.SetModified(0, 2, TRUE);
    list.SetCellTextAndColors(1, 1, "Raised", RGB(0, 0, 255), GetSysColor(COLOR_BTNFACE));
    list.SetButtonCell(1, 1, TRUE, TRUE);
    list.SetCheckbox(2, 3, 1);
    // State 2 draws the grey box checked below.
    list.SetCheckbox(3, 3, 2);
    list.SetProgress(4, 1);
    // 40 percent, drawn as the text "40%".
    list.UpdateProgress(4, 1, 40);
    list.SetFloatBar(4, 3, -1.0f, 1.0f);
    list.SetFloatValue(4, 3, -0.5f);
    list.SetFloatBar(5, 3, -1.0f, 1.0f);
    list.SetFloatValue(5, 3, 0.5f);
    list.SetEnabled(5, FALSE);
    // Recording starts after the setup, so only the full repaint below is captured.
    auto& recorder = f.session.RecordPaints(list);
    list.Invalidate();
    f.session.Pump();
    trov::test::SavePngWhenAsked(f.session, f.parent, "xlistctrl-cells");

    std::vector<std::string> texts;
    for (const auto& op : recorder.Named("DrawText"))
        texts.push_back(op.text + (op.state.fontWeight >= 700 ? "/bold" : ""));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "row 0/bold"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "40%"), texts.end());
    // With no format given, the value bar's text shows three decimals: -0.5 as "-0.500".
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-0.500"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Raised"), texts.end());

    platform::ui::Image image = f.session.Capture(f.parent);
    auto pixel = [&](int row, int column, int dx, int dy) {
        CRect cell;
        list.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
        // A negative dy counts up from the cell's bottom, so -1 is its last pixel row.
        return image.At(6 + cell.left + dx, 6 + (dy >= 0 ? cell.top + dy : cell.bottom + dy));
    };
    EXPECT_EQ(pixel(0, 2, 10, -1), GetSysColor(COLOR_GRAYTEXT));  // the modified line
    CRect box;
    list.GetSubItemRect(3, 3, LVIR_BOUNDS, box);
    EXPECT_EQ(pixel(3, 3, box.Width() / 2, box.Height() / 2), RGB(200, 200, 200));  // the grey box, centred
    // Value bars: the zero line sits mid-cell; negative values run left of it in the second colour.
    int middle = box.Width() / 2;
    // Row 4 holds -0.5, so left of the line is filled and right of it shows the bar's light grey;
    // row 5 holds 0.5, the other way round.
    EXPECT_EQ(pixel(4, 3, middle - 10, 3), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixel(4, 3, middle + 10, 3), RGB(224, 224, 224));
    EXPECT_EQ(pixel(5, 3, middle + 10, 3), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixel(5, 3, middle - 10, 3), RGB(224, 224, 224));
    // The disabled row's text is grey.
    for (const auto& op : recorder.Named("DrawText")) {
        if (op.text == "row 5")
            EXPECT_EQ(op.state.textColor, GetSysColor(COLOR_GRAYTEXT));
    }
}

TEST(CXListCtrl, TheShiftJisCharacterSetKeepsOneFontForTheControlsLife)
{
    // 128 is the character set passed to the constructor; the font is made at height 15.
    CXListCtrl list(128);
    ListFixture f(list, 2);
    HFONT first = static_cast<HFONT>(list.GetFont()->GetSafeHandle());
    LOGFONT lf{};
    list.GetFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(lf.lfHeight, 15);
    list.Invalidate();
    f.session.Pump();
    // The repaint did not replace the font: the handle is the one read before it.
    EXPECT_EQ(static_cast<HFONT>(list.GetFont()->GetSafeHandle()), first);
}

TEST(CXListCtrl, AnEmptyListShowsTheWindowColourBelowItsHeader)
{
    CXListCtrl list;
    ListFixture f(list, 0);
    list.SetBkColor(RGB(0, 128, 0));  // what the list view itself would paint
    list.Invalidate();
    f.session.Pump();
    CRect header;
    list.GetHeaderCtrl()->GetItemRect(0, &header);
    platform::ui::Image image = f.session.Capture(f.parent);
    // 20 pixels below the header, where no row is, the window colour shows instead of the green; 5
    // pixels below, it is still the green.
    EXPECT_EQ(image.At(100, 6 + header.bottom + 20), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(image.At(100, 6 + header.bottom + 5), RGB(0, 128, 0));
}

// ---- mouse and notifications ----

TEST(CXListCtrl, ClicksTellTheParentWhatTheyHit)
{
    CXListCtrl list;
    ListFixture f(list, 4);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);  // as the gear chart: a click on any cell selects the row
    list.SetButtonCell(1, 1, TRUE, TRUE);
    list.SetCheckbox(0, 3, 0);
    list.SetCheckbox(2, 3, 2);
    list.SetEnabled(3, FALSE);
    CRect last;
    list.GetItemRect(3, &last, LVIR_BOUNDS);
    struct Step {
        const char* name;
        CPoint at;
        Log heard;
        int selected;
    };
    // Each click first logs "button" for the cell. A button cell logs it twice, and a check box
    // adds "check"; then come "selected" and "click" with the row. Below the rows the cell is
    // -1.-1 and the clicked row is -1.
    const Step script[] = {
        {"a text cell", f.At(0, 0), {"button 0.0", "selected 0.0", "click 0"}, 0},
        {"a push button twice, then the row", f.At(1, 1),
         {"button 1.1", "button 1.1", "selected 1.1", "click 1"}, 1},
        {"a check box", f.At(0, 3), {"button 0.3", "check 0.3", "selected 0.3", "click 0"}, 0},
        {"a grey check box stays grey", f.At(2, 3), {"button 2.3", "check 2.3", "selected 2.3", "click 2"}, 2},
        {"a disabled row swallows the click", f.At(3, 0), {}, 2},
        {"below the rows", CPoint(20, last.bottom + 20), {"selected -1.-1", "click -1"}, -1},
    };
    for (const Step& step : script) {
        f.parent.log.clear();
        f.session.Advance(1000);  // clicks, not double clicks
        f.session.Click(list, step.at);
        EXPECT_EQ(f.parent.log, step.heard) << step.name;
        EXPECT_EQ(list.GetCurSel(), step.selected) << step.name;
    }
    // The click checked the box at (0,3), turning 0 into 1, while the grey one at (2,3) kept 2.
    EXPECT_EQ(list.GetCheckbox(0, 3), 1);
    EXPECT_EQ(list.GetCheckbox(2, 3), 2);
    // The button is still raised after its click.
    EXPECT_TRUE(list.IsButtonRaised(1, 1));
    // The last click, below the rows, left no clicked row.
    EXPECT_EQ(list.GetLastClickedRow(), -1);
}

TEST(CXListCtrl, AClickOnAnEmptyListDoesNothing)
{
    CXListCtrl list;
    ListFixture f(list, 0);
    f.session.Click(list, CPoint(20, 40));
    EXPECT_TRUE(f.parent.log.empty());
    EXPECT_EQ(list.GetLastClickedRow(), -1);
}

TEST(CXListCtrl, HeaderCheckBoxesFollowAndSetTheirColumn)
{
    CXListCtrl list;
    ListFixture f(list, 3);
    for (int r = 0; r < 3; ++r)
        list.SetCheckbox(r, 3, 0);
    // State 1 gives the column an unchecked header check box; state 0 means none, as the end of
    // the test shows.
    list.SetHeaderCheckedState(3, 1);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    CRect item;
    header->GetItemRect(3, &item);
    f.session.Advance(1000);
    // Clicking it sets state 2 and checks every cell below it: 3 of 3.
    f.session.Click(*header, item.CenterPoint());
    EXPECT_EQ(list.GetHeaderCheckedState(3), 2);
    EXPECT_EQ(list.CountCheckedItems(3), 3);
    EXPECT_EQ(f.parent.log, (Log{"column 3"}));  // the parent hears the click too
    // Unchecking one cell unchecks the header; checking it again checks it.
    f.session.Advance(1000);
    f.session.Click(list, f.At(1, 3));
    EXPECT_EQ(list.GetHeaderCheckedState(3), 1);
    f.session.Advance(1000);
    f.session.Click(list, f.At(1, 3));
    EXPECT_EQ(list.GetHeaderCheckedState(3), 2);
    f.session.Advance(1000);
    // A click on the checked header unchecks all three cells.
    f.session.Click(*header, item.CenterPoint());
    EXPECT_EQ(list.CountCheckedItems(3), 0);
    // A column without a header check box ignores header clicks.
    list.SetCheckbox(0, 2, 1);
    header->GetItemRect(2, &item);
    f.session.Advance(1000);
    f.session.Click(*header, item.CenterPoint());
    EXPECT_EQ(list.GetCheckbox(0, 2), 1);
    EXPECT_EQ(list.GetHeaderCheckedState(2), 0);
}

TEST(CXListCtrl, ATooltipShowsTheCellsTextCutToTheBuffer)
{
    CWinApp app("tips");
    CXListCtrl list;
    ListFixture f(list, 3);
    list.EnableToolTips(TRUE);
    std::string longText(100, 'x');
    list.SetItemToolTipText(1, 2, longText.c_str());
    TOOLINFO ti{};
    // The tool ID is row * 1000 + column + 1: for cell (1,2), 1 * 1000 + 2 + 1 = 1003.
    EXPECT_EQ(list.OnToolHitTest(f.At(1, 2), &ti), 1 * 1000 + 2 + 1);
    // The text is given on request, not stored in the tool.
    EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACK);
    f.session.MouseMove(list, f.At(1, 2));
    // After 500 ms of hovering, the framework's tooltip is shown.
    f.session.Advance(500);
    HWND tip = platform::ui::FrameworkToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    auto& recorder = f.session.RecordPaints(tip);
    InvalidateRect(tip, nullptr, TRUE);
    f.session.Pump();
    ASSERT_EQ(recorder.Named("DrawText").size(), 1u);
    // The 100 x's are cut to 79.
    EXPECT_EQ(recorder.Named("DrawText")[0].text, std::string(79, 'x'));
    // A cell without a text shows none.
    f.session.MouseMove(list, f.At(0, 2));
    f.session.Advance(500);
    EXPECT_FALSE(IsWindowVisible(tip));

    // The wide form, which only handlers written for both ever get, is cut the same way.
    list.SetItemToolTipText(1, 2, ("\u00E9" + longText).c_str());
    TOOLTIPTEXTW wide{};
    wide.hdr.code = TTN_NEEDTEXTW;
    f.session.MouseMove(list, f.At(1, 2));
    EXPECT_EQ(list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide.hdr)), 0);
    EXPECT_EQ(std::wstring(wide.szText), L"\u00E9" + std::wstring(77, L'x'));  // 79 bytes, one character cut whole
    list.EnableToolTips(FALSE);  // the framework's watch list outlives the test's windows
    DestroyWindow(platform::ui::FrameworkToolTip());  // the thread's tooltip lives on otherwise
}

namespace {

// A list without a parent window: a popup of its own.
class TimeSlipLikeList : public CXListCtrl {
public:
    // One row value per left press, in order.
    std::vector<DWORD> fieldCodes;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point)
    {
        // The base handler runs first; it sets the last clicked row that the next line reads.
        CXListCtrl::OnLButtonDown(flags, point);
        fieldCodes.push_back(GetItemData(GetLastClickedRow()));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TimeSlipLikeList, CXListCtrl)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

}  // namespace

TEST(CXListCtrl, ADerivedHandlerCallsTheBaseThenReadsTheRowValue)
{
    TimeSlipLikeList list;
    ListFixture f(list, 3, LVS_REPORT | WS_CAPTION);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.SetWindowText("Time slip");
    for (int r = 0; r < 3; ++r)
        list.SetItemData(r, 100 + r);
    f.session.Click(list, f.At(2, 2));
    EXPECT_EQ(list.fieldCodes, (std::vector<DWORD>{102}));
    // The base handler still sends the parent its usual three messages.
    EXPECT_EQ(f.parent.log, (Log{"button 2.2", "selected 2.2", "click 2"}));
    EXPECT_EQ(list.GetCurSel(), 2);
}

TEST(CXListCtrl, AListWithoutAParentTellsNobody)
{
    // A session of its own, since no ListFixture is used.
    platform::headless::TestSession session;
    CXListCtrl list;
    ASSERT_TRUE(list.CreateEx(0, WC_LISTVIEW, nullptr, WS_POPUP | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 120, nullptr,
                              nullptr));
    list.InsertColumn(0, "Only", LVCFMT_LEFT, 150);
    list.InsertItem(0, "one");
    list.SetButtonCell(0, 0, TRUE, TRUE);
    session.Pump();
    CRect row;
    list.GetItemRect(0, &row, LVIR_BOUNDS);
    session.Click(list, row.CenterPoint());
    // The click still selects the row.
    EXPECT_EQ(list.GetCurSel(), 0);
    list.DestroyWindow();
}

TEST(CXListCtrl, AListTakenOverFromADialogGetsItsHeaderToo)
{
    platform::headless::TestSession session;
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), "dialog", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    // A plain list view made outside the control, as a dialog would make it, with ID 12.
    HWND control = CreateWindowEx(0, WC_LISTVIEW, nullptr, WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 280, 180, parent,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(12)), nullptr, nullptr);
    CXListCtrl list;
    // Attaching the control to the existing window also swaps its header for a CXHeaderCtrl.
    ASSERT_TRUE(list.SubclassWindow(control));
    EXPECT_TRUE(list.GetHeaderCtrl()->IsKindOf(RUNTIME_CLASS(CXHeaderCtrl)));
    list.InsertColumn(0, "Colour", LVCFMT_LEFT, 100);
    EXPECT_EQ(list.InsertItem(0, "red"), 0);
    // Rows inserted after the takeover get records, so a cell colour can be set.
    EXPECT_TRUE(list.SetCellTextAndColors(0, 0, nullptr, RGB(0, 0, 0), RGB(255, 0, 0)));
    // The list, a child window, goes with its parent.
    parent.DestroyWindow();
}
