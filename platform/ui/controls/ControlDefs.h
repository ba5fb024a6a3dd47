/*
 * Gives the built-in controls and their parents one shared set of names: message numbers,
 * notification codes, flag bits, and the records passed by pointer in wParam or lParam. Every
 * notification record here starts with an NMHDR, either directly or through NMCUSTOMDRAW. That way
 * the header address SendNotify passes in WM_NOTIFY is also the record's address. Negative
 * notification codes are stored as UINT through static_cast, so they wrap to large values and
 * match only these same constants. Some names share a value, so one switch cannot hold both as
 * separate cases.
 */
#pragma once
// Messages, notifications and records of the built-in controls (values as publicly documented).
// The style bits live in platform/ui/StyleNames.def.

#include "platform/gdi/ImageList.h"
#include "platform/ui/WindowMessages.h"

// ---- common ----
constexpr UINT WM_GETDLGCODE = 0x0087, WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_CLEAR = 0x0303,
               WM_UNDO = 0x0304;
// Bits of a WM_GETDLGCODE answer, ORed together. The date-time picker answers DLGC_WANTARROWS |
// DLGC_WANTCHARS and adds DLGC_WANTALLKEYS while its calendar is dropped.
constexpr UINT DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_HASSETSEL = 0x8,
               DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20, DLGC_RADIOBUTTON = 0x40,
               DLGC_WANTCHARS = 0x80, DLGC_STATIC = 0x100, DLGC_BUTTON = 0x2000;
constexpr UINT ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_STATIC = 5, ODT_HEADER = 100,
               ODT_TAB = 101, ODT_LISTVIEW = 102;
// ODA_* say what an owner-draw call must redraw, and ODS_* give the item's state. Each is a single
// bit, so several can arrive together and must be tested with &.
constexpr UINT ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4;
constexpr UINT ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8, ODS_FOCUS = 0x10,
               ODS_DEFAULT = 0x20, ODS_HOTLIGHT = 0x40, ODS_COMBOBOXEDIT = 0x1000;
// Shared notification codes, small negative numbers wrapped to UINT; NM_CLICK, for instance, is
// 0xFFFFFFFE.
constexpr UINT NM_CLICK = static_cast<UINT>(-2), NM_DBLCLK = static_cast<UINT>(-3), NM_RETURN = static_cast<UINT>(-4),
               NM_RCLICK = static_cast<UINT>(-5), NM_RDBLCLK = static_cast<UINT>(-6),
               NM_SETFOCUS = static_cast<UINT>(-7), NM_KILLFOCUS = static_cast<UINT>(-8),
               NM_CUSTOMDRAW = static_cast<UINT>(-12);
// Item stages are CDDS_ITEM ORed with a paint stage, e.g. CDDS_ITEMPREPAINT = 0x10000 | 0x1, so
// dwDrawStage & CDDS_ITEM tells item stages from whole-control ones.
constexpr DWORD CDDS_PREPAINT = 0x1, CDDS_POSTPAINT = 0x2, CDDS_ITEM = 0x10000, CDDS_ITEMPREPAINT = 0x10001,
                CDDS_ITEMPOSTPAINT = 0x10002, CDDS_SUBITEM = 0x20000;
// The parent's answer to NM_CUSTOMDRAW. CDRF_NOTIFYITEMDRAW and CDRF_NOTIFYSUBITEMDRAW are both
// 0x20, so a control cannot tell a request for subitem calls from one for item calls.
constexpr LRESULT CDRF_DODEFAULT = 0x0, CDRF_NEWFONT = 0x2, CDRF_SKIPDEFAULT = 0x4, CDRF_NOTIFYPOSTPAINT = 0x10,
                  CDRF_NOTIFYITEMDRAW = 0x20, CDRF_NOTIFYSUBITEMDRAW = 0x20;
// Item state bits carried in uItemState, each tested on its own with &.
constexpr UINT CDIS_SELECTED = 0x1, CDIS_GRAYED = 0x2, CDIS_DISABLED = 0x4, CDIS_CHECKED = 0x8, CDIS_FOCUS = 0x10,
               CDIS_HOT = 0x40;
// The all-ones pointer value, which can stand in for item text; compare pszText with it before
// reading pszText as a string.
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<intptr_t>(-1)))
constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1;

// NMHDR comes first, so a pointer to this record doubles as the WM_NOTIFY header, and
// NMLVCUSTOMDRAW can extend it.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage;
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec;
    UINT uItemState;
    LPARAM lItemlParam;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

// ---- button ----
constexpr UINT BM_GETCHECK = 0xF0, BM_SETCHECK = 0xF1, BM_GETSTATE = 0xF2, BM_SETSTATE = 0xF3, BM_SETSTYLE = 0xF4,
               BM_CLICK = 0xF5, BM_GETIMAGE = 0xF6, BM_SETIMAGE = 0xF7;
// 0 to 2 are check values. BST_PUSHED and BST_FOCUS are bits that do not overlap them, so mask
// them off before comparing with BST_CHECKED.
constexpr UINT BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4, BST_FOCUS = 8;
constexpr UINT BN_DOUBLECLICKED = 5, BN_SETFOCUS = 6, BN_KILLFOCUS = 7;

// ---- static ----
constexpr UINT STM_SETICON = 0x170, STM_GETICON = 0x171, STM_SETIMAGE = 0x172, STM_GETIMAGE = 0x173;
constexpr UINT STN_CLICKED = 0, STN_DBLCLK = 1;

// ---- edit ----
constexpr UINT EM_GETSEL = 0xB0, EM_SETSEL = 0xB1, EM_GETRECT = 0xB2, EM_LINESCROLL = 0xB6, EM_SCROLLCARET = 0xB7,
               EM_GETMODIFY = 0xB8, EM_SETMODIFY = 0xB9, EM_GETLINECOUNT = 0xBA, EM_LINEINDEX = 0xBB, EM_LINELENGTH = 0xC1,
               EM_REPLACESEL = 0xC2, EM_GETLINE = 0xC4, EM_LIMITTEXT = 0xC5, EM_SETLIMITTEXT = 0xC5,
               EM_CANUNDO = 0xC6, EM_UNDO = 0xC7, EM_LINEFROMCHAR = 0xC9, EM_GETFIRSTVISIBLELINE = 0xCE,
               EM_SETREADONLY = 0xCF, EM_GETLIMITTEXT = 0xD5;
// Like the LBN_ and CBN_ codes, these all fit in the 16-bit word that SendCommand packs into
// WM_COMMAND's wParam.
constexpr UINT EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300, EN_UPDATE = 0x400, EN_MAXTEXT = 0x501;

// ---- list box ----
constexpr UINT LB_ADDSTRING = 0x180, LB_INSERTSTRING = 0x181, LB_DELETESTRING = 0x182, LB_RESETCONTENT = 0x184,
               LB_SETSEL = 0x185, LB_SETCURSEL = 0x186, LB_GETSEL = 0x187, LB_GETCURSEL = 0x188, LB_GETTEXT = 0x189,
               LB_GETTEXTLEN = 0x18A, LB_GETCOUNT = 0x18B, LB_SELECTSTRING = 0x18C, LB_GETTOPINDEX = 0x18E,
               LB_FINDSTRING = 0x18F, LB_GETSELCOUNT = 0x190, LB_GETSELITEMS = 0x191, LB_SETTOPINDEX = 0x197,
               LB_GETITEMRECT = 0x198, LB_GETITEMDATA = 0x199, LB_SETITEMDATA = 0x19A, LB_SETITEMHEIGHT = 0x1A0,
               LB_GETITEMHEIGHT = 0x1A1, LB_FINDSTRINGEXACT = 0x1A2, LB_ITEMFROMPOINT = 0x1A9;
// LB_ERR is -1, so it can never be a valid item index.
constexpr int LB_OKAY = 0, LB_ERR = -1;
// LBN_ and CBN_ codes reuse small values across classes (LBN_SELCHANGE and CBN_SELCHANGE are both
// 1), so a parent must tell its controls apart by id or handle, not by code.
constexpr UINT LBN_SELCHANGE = 1, LBN_DBLCLK = 2, LBN_SELCANCEL = 3, LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5;

// ---- combo box ----
constexpr UINT CB_GETEDITSEL = 0x140, CB_LIMITTEXT = 0x141, CB_SETEDITSEL = 0x142, CB_ADDSTRING = 0x143,
               CB_DELETESTRING = 0x144, CB_GETCOUNT = 0x146, CB_GETCURSEL = 0x147, CB_GETLBTEXT = 0x148,
               CB_GETLBTEXTLEN = 0x149, CB_INSERTSTRING = 0x14A, CB_RESETCONTENT = 0x14B, CB_FINDSTRING = 0x14C,
               CB_SELECTSTRING = 0x14D, CB_SETCURSEL = 0x14E, CB_SHOWDROPDOWN = 0x14F, CB_GETITEMDATA = 0x150,
               CB_SETITEMDATA = 0x151, CB_GETDROPPEDCONTROLRECT = 0x152, CB_SETITEMHEIGHT = 0x153,
               CB_GETITEMHEIGHT = 0x154, CB_GETDROPPEDSTATE = 0x157, CB_FINDSTRINGEXACT = 0x158,
               CB_GETTOPINDEX = 0x15B, CB_GETDROPPEDWIDTH = 0x15F, CB_SETDROPPEDWIDTH = 0x160;
constexpr int CB_OKAY = 0, CB_ERR = -1;
constexpr UINT CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5,
               CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8, CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10;

// ---- scroll bars ----
constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
// Each horizontal name shares its value with a vertical one, so ScrollTarget's vertical cases also
// serve WM_HSCROLL.
constexpr UINT SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
               SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6,
               SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
// SIF_ALL = 0x17 is RANGE | PAGE | POS | TRACKPOS (1 + 2 + 4 + 0x10). SIF_DISABLENOSCROLL (8) is
// not part of it and must be ORed in separately.
constexpr UINT SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
               SIF_ALL = 0x17;
constexpr UINT SBM_SETPOS = 0xE0, SBM_GETPOS = 0xE1, SBM_SETRANGE = 0xE2, SBM_GETRANGE = 0xE3,
               SBM_SETRANGEREDRAW = 0xE6, SBM_SETSCROLLINFO = 0xE9, SBM_GETSCROLLINFO = 0xEA;
// fMask picks which of the fields after it are meant, as the SIF_* bits above.
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;

// ---- header ----
constexpr UINT HDM_GETITEMCOUNT = 0x1200, HDM_INSERTITEM = 0x1201, HDM_DELETEITEM = 0x1202, HDM_GETITEM = 0x1203,
               HDM_SETITEM = 0x1204, HDM_LAYOUT = 0x1205, HDM_HITTEST = 0x1206, HDM_GETITEMRECT = 0x1207,
               HDM_SETIMAGELIST = 0x1208, HDM_GETIMAGELIST = 0x1209, HDM_ORDERTOINDEX = 0x120F,
               HDM_GETORDERARRAY = 0x1211, HDM_SETORDERARRAY = 0x1212;
// Only the narrow form is ever sent; the wide number exists so that maps naming both compile.
constexpr UINT HDM_INSERTITEMA = HDM_INSERTITEM, HDM_INSERTITEMW = 0x120A;
// HDI_WIDTH and HDI_HEIGHT are both 1, so the one bit stands for the single cxy field under either
// name.
constexpr UINT HDI_WIDTH = 0x1, HDI_HEIGHT = 0x1, HDI_TEXT = 0x2, HDI_FORMAT = 0x4, HDI_LPARAM = 0x8,
               HDI_BITMAP = 0x10, HDI_IMAGE = 0x20, HDI_ORDER = 0x80;
// fmt & HDF_JUSTIFYMASK gives the alignment; e.g. HDF_STRING | HDF_RIGHT = 0x4001, masked to 1 =
// HDF_RIGHT. The other values are flag bits above the mask.
constexpr int HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_JUSTIFYMASK = 3, HDF_IMAGE = 0x800,
              HDF_BITMAP_ON_RIGHT = 0x1000, HDF_BITMAP = 0x2000, HDF_STRING = 0x4000, HDF_OWNERDRAW = 0x8000;
constexpr UINT HHT_NOWHERE = 0x1, HHT_ONHEADER = 0x2, HHT_ONDIVIDER = 0x4;
constexpr UINT HDN_ITEMCHANGING = static_cast<UINT>(-300), HDN_ITEMCHANGED = static_cast<UINT>(-301),
               HDN_ITEMCLICK = static_cast<UINT>(-302), HDN_ITEMDBLCLICK = static_cast<UINT>(-303),
               HDN_DIVIDERDBLCLICK = static_cast<UINT>(-305), HDN_BEGINTRACK = static_cast<UINT>(-306),
               HDN_ENDTRACK = static_cast<UINT>(-307), HDN_TRACK = static_cast<UINT>(-308);
// These narrow-name aliases equal the plain codes above, so they cannot be separate cases in one
// switch.
constexpr UINT HDN_ITEMCLICKA = HDN_ITEMCLICK, HDN_BEGINTRACKA = HDN_BEGINTRACK, HDN_ENDTRACKA = HDN_ENDTRACK,
               HDN_TRACKA = HDN_TRACK, HDN_ITEMCHANGEDA = HDN_ITEMCHANGED, HDN_ITEMCHANGINGA = HDN_ITEMCHANGING;
// mask says which members are meant; e.g. HDI_TEXT | HDI_WIDTH covers only the text and cxy.
struct HDITEM {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};
using LPHDITEM = HDITEM*;
// Both members point to the caller's storage; the record holds no data of its own.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};
struct HDHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
};
struct NMHEADER {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEM* pitem;
};
using LPNMHEADER = NMHEADER*;

// ---- list view ----
constexpr UINT LVM_GETBKCOLOR = 0x1000, LVM_SETBKCOLOR = 0x1001, LVM_GETIMAGELIST = 0x1002,
               LVM_SETIMAGELIST = 0x1003, LVM_GETITEMCOUNT = 0x1004, LVM_GETITEM = 0x1005, LVM_SETITEM = 0x1006,
               LVM_INSERTITEM = 0x1007, LVM_DELETEITEM = 0x1008, LVM_DELETEALLITEMS = 0x1009,
               LVM_GETNEXTITEM = 0x100C, LVM_GETITEMRECT = 0x100E, LVM_GETSTRINGWIDTH = 0x1011, LVM_HITTEST = 0x1012,
               LVM_ENSUREVISIBLE = 0x1013, LVM_SCROLL = 0x1014, LVM_REDRAWITEMS = 0x1015, LVM_GETCOLUMN = 0x1019,
               LVM_SETCOLUMN = 0x101A, LVM_INSERTCOLUMN = 0x101B, LVM_DELETECOLUMN = 0x101C,
               LVM_GETCOLUMNWIDTH = 0x101D, LVM_SETCOLUMNWIDTH = 0x101E, LVM_GETHEADER = 0x101F,
               LVM_GETTEXTCOLOR = 0x1023, LVM_SETTEXTCOLOR = 0x1024, LVM_GETTEXTBKCOLOR = 0x1025,
               LVM_SETTEXTBKCOLOR = 0x1026, LVM_GETTOPINDEX = 0x1027, LVM_GETCOUNTPERPAGE = 0x1028,
               LVM_UPDATE = 0x102A, LVM_SETITEMSTATE = 0x102B, LVM_GETITEMSTATE = 0x102C,
               LVM_GETITEMTEXT = 0x102D, LVM_SETITEMTEXT = 0x102E, LVM_GETSELECTEDCOUNT = 0x1032,
               LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036, LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037,
               LVM_GETSUBITEMRECT = 0x1038, LVM_SUBITEMHITTEST = 0x1039, LVM_SETCOLUMNORDERARRAY = 0x103A,
               LVM_GETCOLUMNORDERARRAY = 0x103B;
// Bits of LVITEM::mask, tested one at a time with &.
constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8, LVIF_INDENT = 0x10;
// LVIS_STATEIMAGEMASK covers bits 12 to 15, where INDEXTOSTATEIMAGEMASK places a state image
// index.
constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_CUT = 0x4, LVIS_DROPHILITED = 0x8,
               LVIS_STATEIMAGEMASK = 0xF000;
// LVNI_ALL is 0, so ORing it onto the other bits adds nothing.
constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2, LVNI_ABOVE = 0x100, LVNI_BELOW = 0x200;
// Same value as LVIS_DROPHILITED.
constexpr UINT LVNI_DROPHILITED = 0x8;
constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3;
// LVHT_ONITEM = 0xE is ICON | LABEL | STATEICON (2 + 4 + 8), so flags & LVHT_ONITEM is nonzero for
// a hit on any of those parts.
constexpr UINT LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEMSTATEICON = 0x8,
               LVHT_ONITEM = 0xE;
constexpr UINT LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8, LVCF_IMAGE = 0x10,
               LVCF_ORDER = 0x20;
// Same scheme as HDF_*: fmt & LVCFMT_JUSTIFYMASK gives 0, 1 or 2.
constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2, LVCFMT_JUSTIFYMASK = 3;
constexpr int LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2;
// Negative, so these cannot be mistaken for a real column width.
constexpr int LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2;
constexpr UINT LVN_ITEMCHANGING = static_cast<UINT>(-100), LVN_ITEMCHANGED = static_cast<UINT>(-101),
               LVN_INSERTITEM = static_cast<UINT>(-102), LVN_DELETEITEM = static_cast<UINT>(-103),
               LVN_DELETEALLITEMS = static_cast<UINT>(-104), LVN_BEGINLABELEDIT = static_cast<UINT>(-105),
               LVN_ENDLABELEDIT = static_cast<UINT>(-106), LVN_COLUMNCLICK = static_cast<UINT>(-108),
               LVN_BEGINDRAG = static_cast<UINT>(-109), LVN_BEGINRDRAG = static_cast<UINT>(-111),
               LVN_KEYDOWN = static_cast<UINT>(-155);
constexpr UINT LVN_BEGINLABELEDITA = LVN_BEGINLABELEDIT, LVN_ENDLABELEDITA = LVN_ENDLABELEDIT;
// Shifts a state image index into bits 12 to 15; index 2 gives 0x2000, inside LVIS_STATEIMAGEMASK.
// Only indexes 0 to 15 fit within that mask.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }

// mask says which members are meant, and stateMask which bits of state.
struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    // May hold LPSTR_TEXTCALLBACK instead of a real string.
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
};
using LPLVITEM = LVITEM*;
struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};
using LPLVCOLUMN = LVCOLUMN*;
struct LVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
};
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;
using NM_LISTVIEW = NMLISTVIEW;
// Has the same members in the same order as NMLISTVIEW, with uKeyFlags added at the end, so a
// pointer to it can also be read as NMLISTVIEW.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;
// Starts with NMCUSTOMDRAW, so the common part can be filled as for any control and the colours
// and subitem after it by the list view.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText;
    COLORREF clrTextBk;
    int iSubItem;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
// Carries a whole LVITEM by value after the header.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using LV_DISPINFO = NMLVDISPINFO;

// ---- tab control ----
constexpr UINT TCM_GETIMAGELIST = 0x1302, TCM_SETIMAGELIST = 0x1303, TCM_GETITEMCOUNT = 0x1304,
               TCM_GETITEM = 0x1305, TCM_SETITEM = 0x1306, TCM_INSERTITEM = 0x1307, TCM_DELETEITEM = 0x1308,
               TCM_DELETEALLITEMS = 0x1309, TCM_GETITEMRECT = 0x130A, TCM_GETCURSEL = 0x130B,
               TCM_SETCURSEL = 0x130C, TCM_HITTEST = 0x130D, TCM_ADJUSTRECT = 0x1328, TCM_SETITEMSIZE = 0x1329,
               TCM_GETCURFOCUS = 0x132F, TCM_SETCURFOCUS = 0x1330;
constexpr UINT TCIF_TEXT = 0x1, TCIF_IMAGE = 0x2, TCIF_PARAM = 0x8, TCIF_STATE = 0x10;
// TCHT_ONITEM = 0x6 is ONITEMICON | ONITEMLABEL (2 + 4).
constexpr UINT TCHT_NOWHERE = 0x1, TCHT_ONITEMICON = 0x2, TCHT_ONITEMLABEL = 0x4, TCHT_ONITEM = 0x6;
constexpr UINT TCN_KEYDOWN = static_cast<UINT>(-550), TCN_SELCHANGE = static_cast<UINT>(-551),
               TCN_SELCHANGING = static_cast<UINT>(-552);
struct TCITEM {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LPTCITEM = TCITEM*;
using TC_ITEM = TCITEM;
struct TCHITTESTINFO {
    POINT pt;
    UINT flags;
};

// ---- tooltips ----
constexpr UINT TTM_ACTIVATE = 0x401, TTM_SETDELAYTIME = 0x403, TTM_ADDTOOL = 0x404, TTM_DELTOOL = 0x405,
               TTM_NEWTOOLRECT = 0x406, TTM_RELAYEVENT = 0x407, TTM_GETTOOLINFO = 0x408, TTM_SETTOOLINFO = 0x409,
               TTM_HITTEST = 0x40A, TTM_GETTEXT = 0x40B, TTM_UPDATETIPTEXT = 0x40C, TTM_GETTOOLCOUNT = 0x40D,
               TTM_SETMAXTIPWIDTH = 0x418, TTM_POP = 0x41C, TTM_UPDATE = 0x41D;
// Single bits, ORed into TOOLINFO::uFlags.
constexpr UINT TTF_IDISHWND = 0x1, TTF_CENTERTIP = 0x2, TTF_SUBCLASS = 0x10, TTF_TRACK = 0x20,
               TTF_ABSOLUTE = 0x80, TTF_TRANSPARENT = 0x100;
constexpr UINT TTN_GETDISPINFO = static_cast<UINT>(-520), TTN_SHOW = static_cast<UINT>(-521),
               TTN_POP = static_cast<UINT>(-522), TTN_GETDISPINFOW = static_cast<UINT>(-530);
// The narrow NEEDTEXT names equal TTN_GETDISPINFO; the wide one equals TTN_GETDISPINFOW, a
// separate code.
constexpr UINT TTN_NEEDTEXT = TTN_GETDISPINFO, TTN_NEEDTEXTA = TTN_GETDISPINFO, TTN_NEEDTEXTW = TTN_GETDISPINFOW;
struct TOOLINFO {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
using LPTOOLINFO = TOOLINFO*;
struct TOOLTIPTEXT {
    NMHDR hdr;
    LPSTR lpszText;
    // Room for at most 79 characters plus the ending zero.
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using TOOLTIPTEXTA = TOOLTIPTEXT;
using NMTTDISPINFO = TOOLTIPTEXT;
// Only the narrow form is ever sent; the wide record lets handlers written for both compile.
struct TOOLTIPTEXTW {
    NMHDR hdr;
    wchar_t* lpszText;
    // Wide, so this buffer holds 80 wchar_t rather than 80 bytes.
    wchar_t szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};

// Window class names
#define WC_BUTTON "Button"
#define WC_STATIC "Static"
#define WC_EDIT "Edit"
#define WC_LISTBOX "ListBox"
#define WC_COMBOBOX "ComboBox"
#define WC_COMBOLBOX "ComboLBox"
#define WC_SCROLLBAR "ScrollBar"
#define WC_HEADER "SysHeader32"
#define WC_LISTVIEW "SysListView32"
#define WC_TABCONTROL "SysTabControl32"
#define TOOLTIPS_CLASS "tooltips_class32"
