/*
 * Turns resource-script control statements into CRunTimeControl records. ParseRCControls cuts the
 * text at keyword positions and hands each piece to AddRCControl. ParseRCControl then picks the
 * statement's keyword row and splits its comma-separated arguments with ExtractArgs, following the
 * row's layout. Style lists are resolved by name through the style tables, and classes get a
 * client edge from CLIENT_EDGE_CLASSES. The records are kept in m_lstControls, with rects in
 * dialog units, and GetRCControls copies them out. The keyword table and style tables are searched
 * from their last row.
 */
#include "controls/CRCCtrlParser.h"

#include "platform/ui/WindowStyles.h"

#include <cctype>
#include <cstdlib>
#include <iterator>

namespace {

// Which arguments follow the keyword, in order.
enum class ArgumentLayout
{
    Text,    // caption, id, x, y, cx, cy, style, ex-style
    NoText,  // id, x, y, cx, cy, style, ex-style
    Control, // caption, id, class, style, x, y, cx, cy, ex-style
    Icon,    // icon, id, x, y, cx, cy
};

// windowClass applies when the statement names no class; defaultStyle applies when the style list
// resolves to 0.
struct Keyword
{
    const char* keyword;
    const char* windowClass;
    DWORD defaultStyle;
    ArgumentLayout layout;
};

// The row number is the control's type.
const Keyword KEYWORDS[] = {
    {"AUTO3STATE", "button", 0x00010006, ArgumentLayout::Text},
    {"AUTOCHECKBOX", "button", 0x00010003, ArgumentLayout::Text},
    {"AUTORADIOBUTTON", "button", 0x00010009, ArgumentLayout::Text},
    {"CHECKBOX", "button", 0x00010002, ArgumentLayout::Text},
    {"COMBOBOX", "combobox", 0x00010001, ArgumentLayout::NoText},
    {"CONTROL", "", 0, ArgumentLayout::Control},
    {"CTEXT", "static", 0x00020001, ArgumentLayout::Text},
    {"DEFPUSHBUTTON", "button", 0x00010001, ArgumentLayout::Text},
    {"EDITTEXT", "edit", 0x00810000, ArgumentLayout::NoText},
    {"GROUPBOX", "button", 0x00000007, ArgumentLayout::Text},
    {"ICON", "static", 0x00000003, ArgumentLayout::Icon},
    {"LISTBOX", "listbox", 0x00800001, ArgumentLayout::NoText},
    {"LTEXT", "static", 0x00020000, ArgumentLayout::Text},
    {"PUSHBOX", "button", 0x00010000, ArgumentLayout::Text},
    {"PUSHBUTTON", "button", 0x00010000, ArgumentLayout::Text},
    {"RADIOBUTTON", "button", 0x00010004, ArgumentLayout::Text},
    {"RTEXT", "static", 0x00020002, ArgumentLayout::Text},
    {"SCROLLBAR", "scrollbar", 0, ArgumentLayout::NoText},
    {"STATE3", "button", 0x00010005, ArgumentLayout::Text},
};
constexpr int KEYWORD_COUNT = static_cast<int>(std::size(KEYWORDS));

// Argument slots of each layout; -1 where the layout has no such argument.
struct Slots
{
    // count is how many arguments ExtractArgs reads; the other fields are argument indices into
    // that list.
    int count, caption, id, windowClass, style, x, y, cx, cy, exStyle, icon;
};

Slots SlotsOf(ArgumentLayout layout)
{
    switch (layout) {
    case ArgumentLayout::Text:
        // For LTEXT "Name:",101,5,5,40,8 the caption is "Name:", the id 101 and the rect starts at
        // 5,5 with size 40 by 8. Slots 6 and 7 stay empty, so the style and extended style are 0.
        return {8, 0, 1, -1, 6, 2, 3, 4, 5, 7, -1};
    case ArgumentLayout::NoText:
        return {7, -1, 0, -1, 5, 1, 2, 3, 4, 6, -1};
    case ArgumentLayout::Control:
        return {9, 0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
    case ArgumentLayout::Icon:
        // The icon argument is read through atoi, so an icon given by name gives 0.
        return {6, -1, 1, -1, -1, 2, 3, 4, 5, -1, 0};
    }
    // Count 0 makes ExtractArgs size the argument array to nothing.
    return {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
}

struct StyleName
{
    const char* name;
    DWORD value;
};
// Stringizing pairs each style's spelling with its value, so a row's name always matches the
// constant it holds.
#define STYLE_ROW(name)                                                                                      \
    {                                                                                                        \
#name, name                                                                                          \
    }

const StyleName WINDOW_STYLES[] = {
    STYLE_ROW(WS_OVERLAPPED), STYLE_ROW(WS_POPUP),    STYLE_ROW(WS_CHILD),        STYLE_ROW(WS_MINIMIZE),
    STYLE_ROW(WS_VISIBLE),    STYLE_ROW(WS_DISABLED), STYLE_ROW(WS_CLIPSIBLINGS), STYLE_ROW(WS_CLIPCHILDREN),
    STYLE_ROW(WS_MAXIMIZE),   STYLE_ROW(WS_CAPTION),  STYLE_ROW(WS_BORDER),       STYLE_ROW(WS_DLGFRAME),
    STYLE_ROW(WS_VSCROLL),    STYLE_ROW(WS_HSCROLL),  STYLE_ROW(WS_SYSMENU),      STYLE_ROW(WS_THICKFRAME),
    STYLE_ROW(WS_GROUP),      STYLE_ROW(WS_TABSTOP),  STYLE_ROW(WS_MINIMIZEBOX),  STYLE_ROW(WS_MAXIMIZEBOX),
};

const StyleName WINDOW_EX_STYLES[] = {
    STYLE_ROW(WS_EX_DLGMODALFRAME),  STYLE_ROW(WS_EX_NOPARENTNOTIFY), STYLE_ROW(WS_EX_TOPMOST),
    STYLE_ROW(WS_EX_ACCEPTFILES),    STYLE_ROW(WS_EX_TRANSPARENT),    STYLE_ROW(WS_EX_MDICHILD),
    STYLE_ROW(WS_EX_TOOLWINDOW),     STYLE_ROW(WS_EX_WINDOWEDGE),     STYLE_ROW(WS_EX_CLIENTEDGE),
    STYLE_ROW(WS_EX_CONTEXTHELP),    STYLE_ROW(WS_EX_RIGHT),          STYLE_ROW(WS_EX_LEFT),
    STYLE_ROW(WS_EX_RTLREADING),     STYLE_ROW(WS_EX_LTRREADING),     STYLE_ROW(WS_EX_LEFTSCROLLBAR),
    STYLE_ROW(WS_EX_RIGHTSCROLLBAR), STYLE_ROW(WS_EX_CONTROLPARENT),  STYLE_ROW(WS_EX_STATICEDGE),
    STYLE_ROW(WS_EX_APPWINDOW),
};

// Styles of the standard and common controls, their extended flags included.
// clang-format off
const StyleName CONTROL_STYLES[] = {
    // buttons
    STYLE_ROW(BS_PUSHBUTTON), STYLE_ROW(BS_DEFPUSHBUTTON), STYLE_ROW(BS_CHECKBOX), STYLE_ROW(BS_AUTOCHECKBOX),
    STYLE_ROW(BS_RADIOBUTTON), STYLE_ROW(BS_3STATE), STYLE_ROW(BS_AUTO3STATE), STYLE_ROW(BS_GROUPBOX),
    STYLE_ROW(BS_USERBUTTON), STYLE_ROW(BS_AUTORADIOBUTTON), STYLE_ROW(BS_OWNERDRAW), STYLE_ROW(BS_LEFTTEXT),
    STYLE_ROW(BS_TEXT), STYLE_ROW(BS_ICON), STYLE_ROW(BS_BITMAP), STYLE_ROW(BS_LEFT), STYLE_ROW(BS_RIGHT),
    STYLE_ROW(BS_CENTER), STYLE_ROW(BS_TOP), STYLE_ROW(BS_BOTTOM), STYLE_ROW(BS_VCENTER),
    STYLE_ROW(BS_PUSHLIKE), STYLE_ROW(BS_MULTILINE), STYLE_ROW(BS_NOTIFY), STYLE_ROW(BS_FLAT),
    STYLE_ROW(BS_RIGHTBUTTON),
    // statics
    STYLE_ROW(SS_LEFT), STYLE_ROW(SS_CENTER), STYLE_ROW(SS_RIGHT), STYLE_ROW(SS_ICON), STYLE_ROW(SS_BLACKRECT),
    STYLE_ROW(SS_GRAYRECT), STYLE_ROW(SS_WHITERECT), STYLE_ROW(SS_BLACKFRAME), STYLE_ROW(SS_GRAYFRAME),
    STYLE_ROW(SS_WHITEFRAME), STYLE_ROW(SS_USERITEM), STYLE_ROW(SS_SIMPLE), STYLE_ROW(SS_LEFTNOWORDWRAP),
    STYLE_ROW(SS_OWNERDRAW), STYLE_ROW(SS_BITMAP), STYLE_ROW(SS_ENHMETAFILE), STYLE_ROW(SS_ETCHEDHORZ),
    STYLE_ROW(SS_ETCHEDVERT), STYLE_ROW(SS_ETCHEDFRAME), STYLE_ROW(SS_NOPREFIX), STYLE_ROW(SS_NOTIFY),
    STYLE_ROW(SS_CENTERIMAGE), STYLE_ROW(SS_RIGHTJUST), STYLE_ROW(SS_REALSIZEIMAGE), STYLE_ROW(SS_SUNKEN),
    STYLE_ROW(SS_ENDELLIPSIS), STYLE_ROW(SS_PATHELLIPSIS), STYLE_ROW(SS_WORDELLIPSIS),
    // edits
    STYLE_ROW(ES_LEFT), STYLE_ROW(ES_CENTER), STYLE_ROW(ES_RIGHT), STYLE_ROW(ES_MULTILINE),
    STYLE_ROW(ES_UPPERCASE), STYLE_ROW(ES_LOWERCASE), STYLE_ROW(ES_PASSWORD), STYLE_ROW(ES_AUTOVSCROLL),
    STYLE_ROW(ES_AUTOHSCROLL), STYLE_ROW(ES_NOHIDESEL), STYLE_ROW(ES_OEMCONVERT), STYLE_ROW(ES_READONLY),
    STYLE_ROW(ES_WANTRETURN), STYLE_ROW(ES_NUMBER),
    // combo boxes
    STYLE_ROW(CBS_SIMPLE), STYLE_ROW(CBS_DROPDOWN), STYLE_ROW(CBS_DROPDOWNLIST), STYLE_ROW(CBS_OWNERDRAWFIXED),
    STYLE_ROW(CBS_OWNERDRAWVARIABLE), STYLE_ROW(CBS_AUTOHSCROLL), STYLE_ROW(CBS_OEMCONVERT),
    STYLE_ROW(CBS_SORT), STYLE_ROW(CBS_HASSTRINGS), STYLE_ROW(CBS_NOINTEGRALHEIGHT),
    STYLE_ROW(CBS_DISABLENOSCROLL), STYLE_ROW(CBS_UPPERCASE), STYLE_ROW(CBS_LOWERCASE),
    // list boxes
    STYLE_ROW(LBS_NOTIFY), STYLE_ROW(LBS_SORT), STYLE_ROW(LBS_NOREDRAW), STYLE_ROW(LBS_MULTIPLESEL),
    STYLE_ROW(LBS_OWNERDRAWFIXED), STYLE_ROW(LBS_OWNERDRAWVARIABLE), STYLE_ROW(LBS_HASSTRINGS),
    STYLE_ROW(LBS_USETABSTOPS), STYLE_ROW(LBS_NOINTEGRALHEIGHT), STYLE_ROW(LBS_MULTICOLUMN),
    STYLE_ROW(LBS_WANTKEYBOARDINPUT), STYLE_ROW(LBS_EXTENDEDSEL), STYLE_ROW(LBS_DISABLENOSCROLL),
    STYLE_ROW(LBS_NODATA), STYLE_ROW(LBS_NOSEL), STYLE_ROW(LBS_STANDARD),
    // scroll bars
    STYLE_ROW(SBS_HORZ), STYLE_ROW(SBS_VERT), STYLE_ROW(SBS_TOPALIGN), STYLE_ROW(SBS_LEFTALIGN),
    STYLE_ROW(SBS_BOTTOMALIGN), STYLE_ROW(SBS_RIGHTALIGN), STYLE_ROW(SBS_SIZEBOXTOPLEFTALIGN),
    STYLE_ROW(SBS_SIZEBOXBOTTOMRIGHTALIGN), STYLE_ROW(SBS_SIZEBOX), STYLE_ROW(SBS_SIZEGRIP),
    // toolbars
    STYLE_ROW(TBSTYLE_AUTOSIZE), STYLE_ROW(TBSTYLE_NOPREFIX), STYLE_ROW(TBSTYLE_TOOLTIPS),
    STYLE_ROW(TBSTYLE_WRAPABLE), STYLE_ROW(TBSTYLE_ALTDRAG), STYLE_ROW(TBSTYLE_FLAT), STYLE_ROW(TBSTYLE_LIST),
    STYLE_ROW(TBSTYLE_CUSTOMERASE), STYLE_ROW(TBSTYLE_REGISTERDROP), STYLE_ROW(TBSTYLE_TRANSPARENT),
    STYLE_ROW(TBSTYLE_EX_DRAWDDARROWS),
    // common-control placement
    STYLE_ROW(CCS_TOP), STYLE_ROW(CCS_NOMOVEY), STYLE_ROW(CCS_BOTTOM), STYLE_ROW(CCS_NORESIZE),
    STYLE_ROW(CCS_NOPARENTALIGN), STYLE_ROW(CCS_ADJUSTABLE), STYLE_ROW(CCS_NODIVIDER), STYLE_ROW(CCS_VERT),
    // up-down controls
    STYLE_ROW(UDS_WRAP), STYLE_ROW(UDS_SETBUDDYINT), STYLE_ROW(UDS_ALIGNRIGHT), STYLE_ROW(UDS_ALIGNLEFT),
    STYLE_ROW(UDS_AUTOBUDDY), STYLE_ROW(UDS_ARROWKEYS), STYLE_ROW(UDS_HORZ), STYLE_ROW(UDS_NOTHOUSANDS),
    STYLE_ROW(UDS_HOTTRACK),
    // progress bars
    STYLE_ROW(PBS_SMOOTH), STYLE_ROW(PBS_VERTICAL),
    // trackbars
    STYLE_ROW(TBS_AUTOTICKS), STYLE_ROW(TBS_VERT), STYLE_ROW(TBS_HORZ), STYLE_ROW(TBS_TOP),
    STYLE_ROW(TBS_BOTTOM), STYLE_ROW(TBS_LEFT), STYLE_ROW(TBS_RIGHT), STYLE_ROW(TBS_BOTH),
    STYLE_ROW(TBS_NOTICKS), STYLE_ROW(TBS_ENABLESELRANGE), STYLE_ROW(TBS_FIXEDLENGTH), STYLE_ROW(TBS_NOTHUMB),
    STYLE_ROW(TBS_TOOLTIPS),
    // list views
    STYLE_ROW(LVS_ICON), STYLE_ROW(LVS_REPORT), STYLE_ROW(LVS_SMALLICON), STYLE_ROW(LVS_LIST),
    STYLE_ROW(LVS_SINGLESEL), STYLE_ROW(LVS_SHOWSELALWAYS), STYLE_ROW(LVS_SORTASCENDING),
    STYLE_ROW(LVS_SORTDESCENDING), STYLE_ROW(LVS_SHAREIMAGELISTS), STYLE_ROW(LVS_NOLABELWRAP),
    STYLE_ROW(LVS_AUTOARRANGE), STYLE_ROW(LVS_EDITLABELS), STYLE_ROW(LVS_OWNERDATA), STYLE_ROW(LVS_NOSCROLL),
    STYLE_ROW(LVS_ALIGNTOP), STYLE_ROW(LVS_ALIGNLEFT), STYLE_ROW(LVS_OWNERDRAWFIXED),
    STYLE_ROW(LVS_NOCOLUMNHEADER), STYLE_ROW(LVS_NOSORTHEADER), STYLE_ROW(LVS_EX_GRIDLINES),
    STYLE_ROW(LVS_EX_SUBITEMIMAGES), STYLE_ROW(LVS_EX_CHECKBOXES), STYLE_ROW(LVS_EX_TRACKSELECT),
    STYLE_ROW(LVS_EX_HEADERDRAGDROP), STYLE_ROW(LVS_EX_FULLROWSELECT), STYLE_ROW(LVS_EX_ONECLICKACTIVATE),
    STYLE_ROW(LVS_EX_TWOCLICKACTIVATE), STYLE_ROW(LVS_EX_FLATSB), STYLE_ROW(LVS_EX_REGIONAL),
    STYLE_ROW(LVS_EX_INFOTIP), STYLE_ROW(LVS_EX_UNDERLINEHOT), STYLE_ROW(LVS_EX_UNDERLINECOLD),
    STYLE_ROW(LVS_EX_MULTIWORKAREAS),
    // tree views
    STYLE_ROW(TVS_HASBUTTONS), STYLE_ROW(TVS_HASLINES), STYLE_ROW(TVS_LINESATROOT), STYLE_ROW(TVS_EDITLABELS),
    STYLE_ROW(TVS_DISABLEDRAGDROP), STYLE_ROW(TVS_SHOWSELALWAYS), STYLE_ROW(TVS_RTLREADING),
    STYLE_ROW(TVS_NOTOOLTIPS), STYLE_ROW(TVS_CHECKBOXES), STYLE_ROW(TVS_TRACKSELECT),
    STYLE_ROW(TVS_SINGLEEXPAND), STYLE_ROW(TVS_INFOTIP), STYLE_ROW(TVS_FULLROWSELECT), STYLE_ROW(TVS_NOSCROLL),
    STYLE_ROW(TVS_NONEVENHEIGHT),
    // tab controls
    STYLE_ROW(TCS_SCROLLOPPOSITE), STYLE_ROW(TCS_BOTTOM), STYLE_ROW(TCS_RIGHT), STYLE_ROW(TCS_MULTISELECT),
    STYLE_ROW(TCS_FLATBUTTONS), STYLE_ROW(TCS_FORCEICONLEFT), STYLE_ROW(TCS_FORCELABELLEFT),
    STYLE_ROW(TCS_HOTTRACK), STYLE_ROW(TCS_VERTICAL), STYLE_ROW(TCS_TABS), STYLE_ROW(TCS_BUTTONS),
    STYLE_ROW(TCS_SINGLELINE), STYLE_ROW(TCS_MULTILINE), STYLE_ROW(TCS_RIGHTJUSTIFY), STYLE_ROW(TCS_FIXEDWIDTH),
    STYLE_ROW(TCS_RAGGEDRIGHT), STYLE_ROW(TCS_FOCUSONBUTTONDOWN), STYLE_ROW(TCS_OWNERDRAWFIXED),
    STYLE_ROW(TCS_TOOLTIPS), STYLE_ROW(TCS_FOCUSNEVER), STYLE_ROW(TCS_EX_FLATSEPARATORS),
    STYLE_ROW(TCS_EX_REGISTERDROP),
    // animation
    STYLE_ROW(ACS_CENTER), STYLE_ROW(ACS_TRANSPARENT), STYLE_ROW(ACS_AUTOPLAY), STYLE_ROW(ACS_TIMER),
    // rich edits
    STYLE_ROW(ES_SAVESEL), STYLE_ROW(ES_SUNKEN), STYLE_ROW(ES_DISABLENOSCROLL), STYLE_ROW(ES_SELECTIONBAR),
    STYLE_ROW(ES_NOOLEDRAGDROP), STYLE_ROW(ENM_NONE), STYLE_ROW(ENM_CHANGE), STYLE_ROW(ENM_UPDATE),
    STYLE_ROW(ENM_SCROLL), STYLE_ROW(ENM_KEYEVENTS), STYLE_ROW(ENM_MOUSEEVENTS), STYLE_ROW(ENM_REQUESTRESIZE),
    STYLE_ROW(ENM_SELCHANGE), STYLE_ROW(ENM_DROPFILES), STYLE_ROW(ENM_PROTECTED), STYLE_ROW(ENM_CORRECTTEXT),
    STYLE_ROW(ENM_SCROLLEVENTS), STYLE_ROW(ENM_DRAGDROPDONE), STYLE_ROW(ENM_IMECHANGE),
    STYLE_ROW(ENM_LANGCHANGE), STYLE_ROW(ENM_OBJECTPOSITIONS), STYLE_ROW(ENM_LINK),
    // date and time pickers
    STYLE_ROW(DTS_UPDOWN), STYLE_ROW(DTS_SHOWNONE), STYLE_ROW(DTS_SHORTDATEFORMAT),
    STYLE_ROW(DTS_LONGDATEFORMAT), STYLE_ROW(DTS_TIMEFORMAT), STYLE_ROW(DTS_APPCANPARSE),
    STYLE_ROW(DTS_RIGHTALIGN),
    // month calendars
    STYLE_ROW(MCS_DAYSTATE), STYLE_ROW(MCS_MULTISELECT), STYLE_ROW(MCS_WEEKNUMBERS),
    STYLE_ROW(MCS_NOTODAYCIRCLE), STYLE_ROW(MCS_NOTODAY),
    // pagers
    STYLE_ROW(PGS_VERT), STYLE_ROW(PGS_HORZ), STYLE_ROW(PGS_AUTOSCROLL), STYLE_ROW(PGS_DRAGNDROP),
    // extended combo boxes
    STYLE_ROW(CBES_EX_NOEDITIMAGE), STYLE_ROW(CBES_EX_NOEDITIMAGEINDENT), STYLE_ROW(CBES_EX_PATHWORDBREAKPROC),
    STYLE_ROW(CBES_EX_NOSIZELIMIT), STYLE_ROW(CBES_EX_CASESENSITIVE),
    // status bars
    STYLE_ROW(SBARS_SIZEGRIP),
    // rebar bands
    STYLE_ROW(RBBS_BREAK), STYLE_ROW(RBBS_FIXEDSIZE), STYLE_ROW(RBBS_CHILDEDGE), STYLE_ROW(RBBS_HIDDEN),
    STYLE_ROW(RBBS_NOVERT), STYLE_ROW(RBBS_FIXEDBMP), STYLE_ROW(RBBS_VARIABLEHEIGHT),
    STYLE_ROW(RBBS_GRIPPERALWAYS), STYLE_ROW(RBBS_NOGRIPPER),
    // headers (HDS_BUTTONS stands twice, as it always has)
    STYLE_ROW(HDS_HORZ), STYLE_ROW(HDS_VERT), STYLE_ROW(HDS_BUTTONS), STYLE_ROW(HDS_HOTTRACK),
    STYLE_ROW(HDS_HIDDEN), STYLE_ROW(HDS_DRAGDROP), STYLE_ROW(HDS_FULLDRAG), STYLE_ROW(HDS_BUTTONS),
    // dialogs
    STYLE_ROW(DS_ABSALIGN), STYLE_ROW(DS_SYSMODAL), STYLE_ROW(DS_LOCALEDIT), STYLE_ROW(DS_SETFONT),
    STYLE_ROW(DS_MODALFRAME), STYLE_ROW(DS_NOIDLEMSG), STYLE_ROW(DS_SETFOREGROUND), STYLE_ROW(DS_3DLOOK),
    STYLE_ROW(DS_FIXEDSYS), STYLE_ROW(DS_NOFAILCREATE), STYLE_ROW(DS_CONTROL), STYLE_ROW(DS_CENTER),
    STYLE_ROW(DS_CENTERMOUSE), STYLE_ROW(DS_CONTEXTHELP),
    // tooltips
    STYLE_ROW(TTS_ALWAYSTIP), STYLE_ROW(TTS_NOPREFIX), STYLE_ROW(TTS_NOANIMATE), STYLE_ROW(TTS_NOFADE),
    STYLE_ROW(TTS_BALLOON),
};
// clang-format on
#undef STYLE_ROW

// Compared case-insensitively by WantsClientEdge; a control of any of these classes is given
// WS_EX_CLIENTEDGE.
const char* const CLIENT_EDGE_CLASSES[] = {
    "Edit",          "ComboBox", "ComboLBox",         "ListBox",        "msctls_hotkey32", "SysListView32",
    "SysTreeView32", "Richedit", "SysDateTimePick32", "SysIPAddress32", "SysPager32",      "ComboBoxEx32",
};

// Bit 31 marks "NOT WS_VISIBLE" while a style list is read.
constexpr DWORD NOT_VISIBLE = 0x80000000;

template <size_t N>
DWORD LookupFromLast(const StyleName (&table)[N], const CString& name)
{
    // Searching from the end means a name listed twice yields its later row. An unknown name gives
    // 0, the same as a style whose value is 0.
    for (size_t i = N; i-- > 0;) {
        if (name == table[i].name)
            return table[i].value;
    }
    return 0;
}

int KeywordRow(const CString& keyword)
{
    for (int i = KEYWORD_COUNT - 1; i >= 0; --i) {
        // A case-insensitive whole-word match, unlike GetRCControlType, which matches
        // case-sensitively at the start of a statement.
        if (keyword.CompareNoCase(KEYWORDS[i].keyword) == 0)
            return i;
    }
    return -1;
}

bool IsSpace(char c)
{
    // The cast keeps characters above 127 out of isspace's undefined negative range.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

CString WithoutQuotes(CString text)
{
    // Every quote is removed, inner ones included.
    text.Remove('"');
    return text;
}

} // namespace

CRCCtrlParser::CRCCtrlParser(const char* rcControls) : m_lstControls(10)
{
    // A null pointer leaves the list empty.
    if (rcControls)
        ParseRCControls(rcControls);
}

CRCCtrlParser::~CRCCtrlParser()
{
    m_lstControls.RemoveAll();
}

int CRCCtrlParser::ParseRCControls(const CString& rcControls)
{
    // Each call replaces the earlier result.
    m_lstControls.RemoveAll();
    int current = 0;
    int next = FindNextRCControl(rcControls, 0);
    for (;;) {
        // A statement runs from its keyword up to the next keyword, so any trailing text stays
        // with the last statement.
        CString statement = next < 0 ? rcControls.Mid(current) : rcControls.Mid(current, next - current);
        statement.Trim();
        AddRCControl(statement); // text before the first statement does not begin with a keyword
        if (next < 0)
            break;
        current = next;
        // Searching from current + 1 skips the keyword that starts the current statement. Example:
        // in LTEXT "A",1,0,0,10,8 EDITTEXT 2,0,10,40,12, the first piece is empty and is refused,
        // then the LTEXT and EDITTEXT statements are added, giving 2.
        next = FindNextRCControl(rcControls, current + 1);
    }
    // Only statements that were accepted are counted.
    return static_cast<int>(m_lstControls.GetCount());
}

int CRCCtrlParser::GetRCControls(CRunTimeControlList& controls) const
{
    // Appends copies without clearing controls first, and returns this parser's count, not the
    // size of controls.
    for (POSITION pos = m_lstControls.GetHeadPosition(); pos;) {
        CRunTimeControl control = m_lstControls.GetNext(pos);
        controls.AddTail(control);
    }
    return static_cast<int>(m_lstControls.GetCount());
}

BOOL CRCCtrlParser::AddRCControl(const CString& rcControl)
{
    CRunTimeControl control;
    CPoint position;
    CSize size;
    if (ParseRCControl(rcControl, control.m_sCaption, control.m_nID, control.m_sClass, control.m_dwStyle,
                       position, size, control.m_dwExStyle, control.m_nIconID) < 0)
        return FALSE;
    // The rect is built from position and size; m_bDLU marks its numbers as dialog units.
    control.m_rect = CRect(position.x, position.y, position.x + size.cx, position.y + size.cy);
    control.m_bDLU = TRUE;
    m_lstControls.AddTail(control);
    return TRUE;
}

int CRCCtrlParser::ParseRCControl(const CString& rcControl, CString& caption, UINT& id, CString& windowClass,
                                  DWORD& style, CPoint& position, CSize& size, DWORD& exStyle, UINT& iconId)
{
    // A statement that does not start with a keyword is rejected with -1 and adds nothing.
    const int type = GetRCControlType(rcControl);
    if (type < 0)
        return -1;
    const Keyword& keyword = KEYWORDS[type];
    const Slots slots = SlotsOf(keyword.layout);
    CStringArray args;
    ExtractArgs(rcControl, type, args);
    // A slot of -1 yields an empty string, which number turns into 0. Symbolic ids such as IDOK
    // also give 0 through atoi.
    auto arg = [&](int slot) { return slot < 0 ? CString() : args[slot]; };
    auto number = [&](int slot) { return std::atoi(arg(slot)); };

    caption = arg(slots.caption);
    windowClass = arg(slots.windowClass);
    // Only CONTROL carries a class argument, and its row's class is empty, so a CONTROL with no
    // class gets no class at all.
    if (windowClass.IsEmpty())
        windowClass = keyword.windowClass;

    // Example: "WS_TABSTOP | NOT WS_VISIBLE" resolves to WS_TABSTOP plus bit 31. visible becomes
    // false, the bit is stripped and WS_CHILD is added. If the list holds only NOT WS_VISIBLE, the
    // style becomes 0 after stripping, so the keyword's default is used.
    style = GetRCStyle(arg(slots.style));
    const bool visible = (style & NOT_VISIBLE) == 0;
    style &= ~NOT_VISIBLE;
    // Any style that is given replaces the default entirely instead of adding to it.
    if (style == 0)
        style = keyword.defaultStyle;
    style |= WS_CHILD;
    if (visible)
        style |= WS_VISIBLE;

    exStyle = GetRCExStyle(arg(slots.exStyle));
    // The client edge is added because of the class, whatever the extended-style list says.
    if (WantsClientEdge(windowClass))
        exStyle |= WS_EX_CLIENTEDGE;

    id = static_cast<UINT>(number(slots.id));
    position = CPoint(number(slots.x), number(slots.y));
    size = CSize(number(slots.cx), number(slots.cy));
    iconId = static_cast<UINT>(number(slots.icon));
    // The keyword row doubles as the control type returned to callers.
    return type;
}

int CRCCtrlParser::GetRCControlType(const CString& rcControl)
{
    for (int i = KEYWORD_COUNT - 1; i >= 0; --i) {
        // Matches case-sensitively, and only when the keyword stands at position 0 of the
        // statement.
        if (rcControl.Find(KEYWORDS[i].keyword) == 0)
            return i;
    }
    return -1;
}

int CRCCtrlParser::FindNextRCControl(const CString& text, int start)
{
    // Only each keyword's first occurrence is looked at: one inside a word (SS_ICON) hides a
    // later statement of that keyword in this search.
    int found = -1;
    for (int i = KEYWORD_COUNT - 1; i >= 0; --i) {
        const int at = text.Find(KEYWORDS[i].keyword, start);
        // A hit must be at the start of the text or follow whitespace, so IDC_LTEXT does not start
        // a statement.
        if (at < 0 || (at > 0 && !IsSpace(text[at - 1])))
            continue;
        // Keeps the smallest position over all keywords, which is the nearest statement start.
        if (found < 0 || at < found)
            found = at;
    }
    return found;
}

BOOL CRCCtrlParser::GetRCControlClass(const CString& keyword, CString& windowClass)
{
    const int row = KeywordRow(keyword);
    if (row < 0)
        return FALSE;
    // Unknown keywords leave windowClass untouched and return FALSE.
    windowClass = KEYWORDS[row].windowClass;
    return TRUE;
}

DWORD CRCCtrlParser::GetRCControlDefaultStyle(const CString& keyword)
{
    const int row = KeywordRow(keyword);
    return row < 0 ? 0 : KEYWORDS[row].defaultStyle;
}

DWORD CRCCtrlParser::GetRCStyle(const CString& styles)
{
    CStringArray names;
    SplitStyles(styles, names);
    DWORD style = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // NOT WS_VISIBLE is matched as a whole name, case-insensitively, and sets the marker bit
        // that ParseRCControl strips.
        if (names[i].CompareNoCase("NOT WS_VISIBLE") == 0)
            style |= NOT_VISIBLE;
        else
            style |= LookupWindowStyle(names[i]) | LookupControlStyle(names[i]);
    }
    return style;
}

DWORD CRCCtrlParser::GetRCExStyle(const CString& styles)
{
    CStringArray names;
    SplitStyles(styles, names);
    DWORD style = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        style |= LookupWindowExStyle(names[i]) | LookupControlStyle(names[i]);
    return style;
}

BOOL CRCCtrlParser::WantsClientEdge(const CString& windowClass)
{
    for (const char* edgeClass : CLIENT_EDGE_CLASSES) {
        if (windowClass.CompareNoCase(edgeClass) == 0)
            return TRUE;
    }
    return FALSE;
}

DWORD CRCCtrlParser::LookupWindowStyle(const CString& name)
{
    return LookupFromLast(WINDOW_STYLES, name);
}

DWORD CRCCtrlParser::LookupWindowExStyle(const CString& name)
{
    return LookupFromLast(WINDOW_EX_STYLES, name);
}

DWORD CRCCtrlParser::LookupControlStyle(const CString& name)
{
    return LookupFromLast(CONTROL_STYLES, name);
}

int CRCCtrlParser::SplitStyles(const CString& styles, CStringArray& names)
{
    names.RemoveAll();
    int start = 0;
    for (;;) {
        const int bar = styles.Find('|', start);
        // Pieces are cut at each '|' and trimmed, and empty pieces are dropped: "A||B " gives 2
        // names.
        CString name = bar < 0 ? styles.Mid(start) : styles.Mid(start, bar - start);
        name.Trim();
        if (!name.IsEmpty())
            names.Add(name);
        if (bar < 0)
            break;
        start = bar + 1;
    }
    return static_cast<int>(names.GetSize());
}

void CRCCtrlParser::ExtractArgs(const CString& rcControl, int controlType, CStringArray& args)
{
    args.RemoveAll();
    // An out-of-range type leaves args empty.
    if (controlType < 0 || controlType >= KEYWORD_COUNT)
        return;
    const Keyword& keyword = KEYWORDS[controlType];
    const int wanted = SlotsOf(keyword.layout).count;
    // The array is sized to the layout's count, so every slot below count exists. Arguments
    // missing at the end stay empty strings.
    args.SetSize(wanted);

    // Skips the keyword's characters; the text after it holds the arguments.
    CString rest = rcControl.Mid(static_cast<int>(std::char_traits<char>::length(keyword.keyword)));
    rest.TrimLeft();
    for (int i = 0; i < wanted; ++i) {
        int searchFrom = 0;
        // For a quoted argument, the comma search starts after the closing quote, so commas inside
        // a caption do not split it.
        if (!rest.IsEmpty() && rest[0] == '"') {
            const int closingQuote = rest.Find('"', 1);
            // An unclosed quote takes the rest of the text as this argument, and the remaining
            // slots stay empty.
            if (closingQuote < 0) {
                args[i] = WithoutQuotes(rest);
                return;
            }
            searchFrom = closingQuote + 1;
        }
        const int comma = rest.Find(',', searchFrom);
        // With no comma left, this is the last argument. Example: PUSHBUTTON "OK",IDOK,10,20,50,14
        // fills slots 0 to 5 as "OK", "IDOK", 10, 20, 50 and 14, and stops here with the style and
        // extended style left empty.
        if (comma < 0) {
            args[i] = WithoutQuotes(rest);
            return;
        }
        args[i] = WithoutQuotes(rest.Left(comma));
        rest = rest.Mid(comma + 1);
        rest.TrimLeft();
    }
}
