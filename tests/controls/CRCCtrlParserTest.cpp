/*
 * Checks CRCCtrlParser, which turns dialog-resource control statements into CRunTimeControl
 * records. One statement per keyword goes through AddRCControl, and every field of the resulting
 * record is compared with the table. Whole texts are then split into statements by
 * ParseRCControls. Last, the static style, class and client-edge lookups are tested on their own.
 * Each statement gets a fresh parser because controls collect in the parser's list, and Controls
 * copies that list into a vector for comparison.
 */
#include "controls/CRCCtrlParser.h"
#include "platform/ui/WindowStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Names that stand for combinations agree with their parts.
static_assert(WS_OVERLAPPEDWINDOW ==
              (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
static_assert(WS_POPUPWINDOW == (WS_POPUP | WS_BORDER | WS_SYSMENU));
static_assert(WS_CAPTION == (WS_BORDER | WS_DLGFRAME));
static_assert(WS_EX_OVERLAPPEDWINDOW == (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE));
static_assert(WS_EX_PALETTEWINDOW == (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
static_assert(LBS_STANDARD == (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER));
static_assert(DS_SHELLFONT == (DS_SETFONT | DS_FIXEDSYS));
// BS_CENTER and BS_VCENTER own no bits: each is both ends of one axis set together, so a test for
// BS_LEFT alone also matches centred text.
static_assert(BS_CENTER == (BS_LEFT | BS_RIGHT) && BS_VCENTER == (BS_TOP | BS_BOTTOM));

// One statement and the control record AddRCControl is expected to make from it.
struct Expected
{
    const char* statement;
    // The index GetRCControlType gives the keyword, from 0 for AUTO3STATE up to 18 for STATE3.
    int type;
    const char* windowClass;
    const char* caption;
    // A symbolic id such as IDC_NAME is not resolved and yields 0.
    UINT id;
    // Left, top, right and bottom: x and y, then each plus the width or height. AUTO3STATE at 1, 2
    // sized 30 by 10 becomes {1, 2, 31, 12}.
    CRect rect;
    // Each expected style carries WS_CHILD | WS_VISIBLE (0x50000000), or only WS_CHILD where NOT
    // WS_VISIBLE is written. A style list other than a lone NOT WS_VISIBLE takes the place of the
    // keyword's default. AUTOCHECKBOX with BS_LEFTTEXT | WS_TABSTOP gives 0x50010020, with no
    // checkbox type bits. A bare LTEXT keeps its default WS_GROUP, giving 0x50020000.
    DWORD style;
    // WS_EX_CLIENTEDGE is expected for COMBOBOX, EDITTEXT and LISTBOX even where the statement
    // names no extended style.
    DWORD exStyle;
    // Only ICON sets this: its first argument is the icon resource, so "ICON 128, 108, ..." gives
    // icon 128 and id 108.
    UINT iconId;
};

// One statement of every keyword, in keyword-table order.
const Expected EVERY_KEYWORD[] = {
    {"AUTO3STATE \"A3\", 101, 1, 2, 30, 10", 0, "button", "A3", 101, {1, 2, 31, 12}, 0x50010006, 0, 0},
    {"AUTOCHECKBOX \"Check\", 102, 5, 6, 40, 10, BS_LEFTTEXT | WS_TABSTOP",
     1,
     "button",
     "Check",
     102,
     {5, 6, 45, 16},
     0x50010020,
     0,
     0},
    {"AUTORADIOBUTTON \"R\", 103, 0, 0, 10, 10, WS_GROUP, WS_EX_STATICEDGE",
     2,
     "button",
     "R",
     103,
     {0, 0, 10, 10},
     0x50020000,
     WS_EX_STATICEDGE,
     0},
    {"CHECKBOX \"C\", 104, 0, 0, 10, 10", 3, "button", "C", 104, {0, 0, 10, 10}, 0x50010002, 0, 0},
    {"COMBOBOX 105, 7, 8, 60, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP",
     4,
     "combobox",
     "",
     105,
     {7, 8, 67, 88},
     0x50210003,
     WS_EX_CLIENTEDGE,
     0},
    {"CONTROL \"\", 1007, \"Static\", SS_BITMAP, 7, 7, 140, 71",
     5,
     "Static",
     "",
     1007,
     {7, 7, 147, 78},
     0x5000000E,
     0,
     0},
    {"CTEXT \"Mid\", 106, 0, 0, 20, 8", 6, "static", "Mid", 106, {0, 0, 20, 8}, 0x50020001, 0, 0},
    {"DEFPUSHBUTTON \"OK\", 1, 10, 10, 50, 14", 7, "button", "OK", 1, {10, 10, 60, 24}, 0x50010001, 0, 0},
    {"EDITTEXT 1003, 10, 10, 80, 12, ES_AUTOHSCROLL | WS_TABSTOP",
     8,
     "edit",
     "",
     1003,
     {10, 10, 90, 22},
     0x50010080,
     WS_EX_CLIENTEDGE,
     0},
    {"GROUPBOX \"Group\", 107, 0, 0, 100, 50", 9, "button", "Group", 107, {0, 0, 100, 50}, 0x50000007, 0, 0},
    {"ICON 128, 108, 5, 5, 21, 20", 10, "static", "", 108, {5, 5, 26, 25}, 0x50000003, 0, 128},
    {"LISTBOX 109, 0, 0, 50, 60, LBS_SORT | WS_VSCROLL",
     11,
     "listbox",
     "",
     109,
     {0, 0, 50, 60},
     0x50200002,
     WS_EX_CLIENTEDGE,
     0},
    {"LTEXT \"OK\", 1002, 157, 8, 178, 12, SS_SUNKEN",
     12,
     "static",
     "OK",
     1002,
     {157, 8, 335, 20},
     0x50001000,
     0,
     0},
    {"PUSHBOX \"PB\", 110, 0, 0, 10, 10", 13, "button", "PB", 110, {0, 0, 10, 10}, 0x50010000, 0, 0},
    {"PUSHBUTTON \"OK\", 1, 10, 10, 50, 14", 14, "button", "OK", 1, {10, 10, 60, 24}, 0x50010000, 0, 0},
    {"RADIOBUTTON \"Radio\", 111, 0, 0, 10, 10, NOT WS_VISIBLE | WS_TABSTOP",
     15,
     "button",
     "Radio",
     111,
     {0, 0, 10, 10},
     0x40010000,
     0,
     0},
    {"RTEXT \"Right\", 112, 0, 0, 10, 10, NOT WS_VISIBLE",
     16,
     "static",
     "Right",
     112,
     {0, 0, 10, 10},
     0x40020002,
     0,
     0},
    {"SCROLLBAR 113, 0, 0, 10, 100, SBS_VERT", 17, "scrollbar", "", 113, {0, 0, 10, 100}, 0x50000001, 0, 0},
    {"STATE3 \"S3\", IDC_NAME, 0, 0, 10, 10", 18, "button", "S3", 0, {0, 0, 10, 10}, 0x50010005, 0, 0},
    // Quoted commas stay in the caption; a CONTROL without class keeps an empty one.
    {"LTEXT \"a, b, c\", 5, 1, 2, 3, 4", 12, "static", "a, b, c", 5, {1, 2, 4, 6}, 0x50020000, 0, 0},
    {"CONTROL \"x\", 6, , WS_BORDER, 1, 1, 1, 1", 5, "", "x", 6, {1, 1, 2, 2}, 0x50800000, 0, 0},
    // A keyword at the start of a longer word counts; the rest of the word joins the first argument.
    {"LTEXTX \"z\", 7, 0, 0, 1, 1", 12, "static", "X z", 7, {0, 0, 1, 1}, 0x50020000, 0, 0},
};

// Gathers the parser's controls into a vector. A new list is used on each call because
// GetRCControls appends to whatever the list already holds.
std::vector<CRunTimeControl> Controls(const CRCCtrlParser& parser)
{
    CRunTimeControlList list;
    parser.GetRCControls(list);
    std::vector<CRunTimeControl> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

} // namespace

TEST(CRCCtrlParser, ParsesAStatementOfEveryKeyword)
{
    for (const Expected& e : EVERY_KEYWORD) {
        CRCCtrlParser parser;
        ASSERT_TRUE(parser.AddRCControl(e.statement)) << e.statement;
        const std::vector<CRunTimeControl> controls = Controls(parser);
        ASSERT_EQ(controls.size(), 1u);
        const CRunTimeControl& c = controls[0];
        EXPECT_EQ(CRCCtrlParser::GetRCControlType(e.statement), e.type) << e.statement;
        EXPECT_EQ(c.m_sClass, e.windowClass) << e.statement;
        EXPECT_EQ(c.m_sCaption, e.caption) << e.statement;
        EXPECT_EQ(c.m_nID, e.id) << e.statement;
        EXPECT_EQ(c.m_rect, e.rect) << e.statement;
        EXPECT_EQ(c.m_dwStyle, e.style) << std::hex << e.statement;
        EXPECT_EQ(c.m_dwExStyle, e.exStyle) << std::hex << e.statement;
        EXPECT_EQ(c.m_nIconID, e.iconId) << e.statement;
        // Every parsed control is kept in dialog units and has no window until a dialog creates
        // one.
        EXPECT_TRUE(c.m_bDLU);
        EXPECT_EQ(c.m_pWnd, nullptr);
    }
    CRCCtrlParser parser;
    EXPECT_FALSE(parser.AddRCControl("  PUSHBUTTON \"OK\", 1, 0, 0, 1, 1")) << "the keyword must come first";
    EXPECT_FALSE(parser.AddRCControl("ltext \"x\", 1, 0, 0, 1, 1")) << "keywords are case-sensitive here";
    EXPECT_FALSE(parser.AddRCControl(""));
}

// The constructor parses the text at once. The comment line and the indentation are passed over
// because only keywords start statements.
TEST(CRCCtrlParser, SplitsTextIntoStatements)
{
    CRCCtrlParser parser("// a dialog\n"
                         "    LTEXT           \"Race length:\", IDC_STATIC, 7, 9, 60, 8\n"
                         "    EDITTEXT        1003, 70, 7, 80, 12, ES_AUTOHSCROLL\n"
                         "    DEFPUSHBUTTON   \"OK\", IDOK, 150, 160, 50, 14\n");
    const std::vector<CRunTimeControl> controls = Controls(parser);
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0].m_sCaption, "Race length:");
    EXPECT_EQ(controls[1].m_nID, 1003u);
    // ES_AUTOHSCROLL alone replaces EDITTEXT's default, so only 0x50000000 | 0x80 remains and
    // WS_TABSTOP is absent.
    EXPECT_EQ(controls[1].m_dwStyle, 0x50000080u);
    // Right and bottom are 150 + 50 = 200 and 160 + 14 = 174.
    EXPECT_EQ(controls[2].m_rect, CRect(150, 160, 200, 174));

    // A statement at position 0, one directly after another on the same line.
    EXPECT_EQ(parser.ParseRCControls("PUSHBUTTON \"A\", 1, 0, 0, 1, 1 PUSHBUTTON \"B\", 2, 0, 0, 1, 1"), 2);
    // ParseRCControls dropped the three earlier controls and found two, so the second control is
    // B.
    EXPECT_EQ(Controls(parser)[1].m_sCaption, "B");
    CRunTimeControlList twice;
    parser.GetRCControls(twice);
    // GetRCControls returns the parser's own count, 2, not the list's size. The second call
    // appends, so the list ends with 4.
    EXPECT_EQ(parser.GetRCControls(twice), 2);
    EXPECT_EQ(twice.GetCount(), 4);

    // Only a keyword's first occurrence is looked at: the one inside SS_ICON hides the ICON
    // statement after it, which stays part of the statement before.
    EXPECT_EQ(parser.ParseRCControls("LTEXT \"x\", 1, 0, 0, 1, 1, SS_ICON\nICON 5, 2, 0, 0, 1, 1"), 1);
    EXPECT_EQ(parser.ParseRCControls("no statement here"), 0);
    EXPECT_EQ(parser.ParseRCControls(""), 0);
}

TEST(CRCCtrlParser, StyleListsAndTables)
{
    // Window and control styles are added together: WS_CHILD 0x40000000 plus LVS_REPORT 1. The
    // extended style, the hex number and the unknown name add nothing.
    EXPECT_EQ(CRCCtrlParser::GetRCStyle("WS_CHILD | LVS_REPORT | WS_EX_CLIENTEDGE | 0x10 | unknown"),
              0x40000001u);
    EXPECT_EQ(CRCCtrlParser::GetRCStyle(" not ws_visible |"), 0x80000000u);
    EXPECT_EQ(CRCCtrlParser::GetRCStyle(""), 0u);
    // 0x200 from WS_EX_CLIENTEDGE plus 1 from LVS_EX_GRIDLINES. WS_CHILD is not an extended style
    // and is dropped.
    EXPECT_EQ(CRCCtrlParser::GetRCExStyle("WS_EX_CLIENTEDGE | LVS_EX_GRIDLINES | WS_CHILD"), 0x201u);

    // Each table is searched on its own and by exact case, so a name from another table, or in
    // lower case, gives 0.
    EXPECT_EQ(CRCCtrlParser::LookupWindowStyle("WS_TABSTOP"), WS_TABSTOP);
    EXPECT_EQ(CRCCtrlParser::LookupWindowStyle("ws_tabstop"), 0u);
    EXPECT_EQ(CRCCtrlParser::LookupWindowStyle("LVS_REPORT"), 0u);
    EXPECT_EQ(CRCCtrlParser::LookupWindowExStyle("WS_EX_APPWINDOW"), WS_EX_APPWINDOW);
    EXPECT_EQ(CRCCtrlParser::LookupControlStyle("HDS_BUTTONS"), HDS_BUTTONS);
    EXPECT_EQ(CRCCtrlParser::LookupControlStyle("TTS_BALLOON"), TTS_BALLOON);
    EXPECT_EQ(CRCCtrlParser::LookupControlStyle("WS_CHILD"), 0u);

    CStringArray names;
    // Pieces are trimmed and the empty one between "||" is dropped, leaving A, B and C.
    EXPECT_EQ(CRCCtrlParser::SplitStyles(" A |B|| C ", names), 3);
    EXPECT_EQ(names[2], "C");

    CString windowClass;
    // Unlike AddRCControl, the class lookup ignores case and needs the whole word, so LTEXTX
    // fails. CONTROL succeeds with an empty class, which its statement must supply.
    EXPECT_TRUE(CRCCtrlParser::GetRCControlClass("edittext", windowClass));
    EXPECT_EQ(windowClass, "edit");
    EXPECT_TRUE(CRCCtrlParser::GetRCControlClass("CONTROL", windowClass));
    EXPECT_EQ(windowClass, "");
    EXPECT_FALSE(CRCCtrlParser::GetRCControlClass("LTEXTX", windowClass));
    // The default holds only the keyword's own bits, without WS_CHILD | WS_VISIBLE, and is 0 for
    // an unknown keyword.
    EXPECT_EQ(CRCCtrlParser::GetRCControlDefaultStyle("Ltext"), 0x00020000u);
    EXPECT_EQ(CRCCtrlParser::GetRCControlDefaultStyle("nothing"), 0u);

    // The class match ignores case: list views and extended combo boxes get a client edge, buttons
    // do not.
    EXPECT_TRUE(CRCCtrlParser::WantsClientEdge("SYSLISTVIEW32"));
    EXPECT_TRUE(CRCCtrlParser::WantsClientEdge("ComboBoxEx32"));
    EXPECT_FALSE(CRCCtrlParser::WantsClientEdge("button"));
}
