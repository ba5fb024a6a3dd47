/*
 * Declares the tree view's window class name, the pseudo-handles that stand for positions in the
 * tree, the message, flag and notification constants, and the records exchanged with the control.
 * A caller fills a TVITEM, alone or inside a TVINSERTSTRUCT, and passes it with a TVM_ message;
 * the control reports through an NMTREEVIEW that begins with the common NMHDR, and fills a
 * TVHITTESTINFO for a hit test.
 */
#pragma once
// Messages, notifications and records of the tree view (values as publicly documented).
// The TVS_ style bits live in platform/ui/StyleNames.def.

#include "platform/ui/controls/ControlDefs.h"

#define WC_TREEVIEW "SysTreeView32"

// An item's handle: opaque to callers; the control numbers its items from 1 and never reuses one.
struct TreeItemHandle;
using HTREEITEM = TreeItemHandle*;

// Pseudo-handles for the parent and insert-after slots: negative values, so none can equal a real
// item handle, which counts up from 1.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD)))

constexpr UINT TV_FIRST = 0x1100;
// Each message is an offset from TV_FIRST, so the whole family sits in one block of message
// numbers.
constexpr UINT TVM_INSERTITEM = TV_FIRST + 0, TVM_DELETEITEM = TV_FIRST + 1, TVM_EXPAND = TV_FIRST + 2,
               TVM_GETITEMRECT = TV_FIRST + 4, TVM_GETCOUNT = TV_FIRST + 5, TVM_GETNEXTITEM = TV_FIRST + 10,
               TVM_SELECTITEM = TV_FIRST + 11, TVM_GETITEM = TV_FIRST + 12, TVM_SETITEM = TV_FIRST + 13,
               TVM_GETVISIBLECOUNT = TV_FIRST + 16, TVM_HITTEST = TV_FIRST + 17, TVM_ENSUREVISIBLE = TV_FIRST + 20,
               TVM_GETITEMSTATE = TV_FIRST + 39;
// Relations passed with TVM_GETNEXTITEM to choose which neighbour of an item to fetch.
constexpr UINT TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3, TVGN_CHILD = 0x4,
               TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6, TVGN_PREVIOUSVISIBLE = 0x7, TVGN_CARET = 0x9;
constexpr UINT TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3;
// Bits for TVITEM::mask, which say which of the record's fields carry meaning in a call.
constexpr UINT TVIF_TEXT = 0x1, TVIF_IMAGE = 0x2, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10,
               TVIF_SELECTEDIMAGE = 0x20, TVIF_CHILDREN = 0x40;
constexpr UINT TVIS_SELECTED = 0x2, TVIS_BOLD = 0x10, TVIS_EXPANDED = 0x20, TVIS_EXPANDEDONCE = 0x40;
// TVHT_ONITEM joins the icon, label and state-icon hits, so testing with & matches any of those
// three but not the button, the indent or the space to the right.
constexpr UINT TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4, TVHT_ONITEMINDENT = 0x8,
               TVHT_ONITEMBUTTON = 0x10, TVHT_ONITEMRIGHT = 0x20, TVHT_ONITEMSTATEICON = 0x40,
               TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON, TVHT_ABOVE = 0x100,
               TVHT_BELOW = 0x200, TVHT_TORIGHT = 0x400, TVHT_TOLEFT = 0x800;
constexpr UINT TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2;
// Notification codes are negative numbers stored as UINT, so they wrap to large unsigned values
// and cannot clash with the small TVM_ and TVGN_ constants.
constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401), TVN_SELCHANGED = static_cast<UINT>(-402),
               TVN_ITEMEXPANDING = static_cast<UINT>(-405), TVN_ITEMEXPANDED = static_cast<UINT>(-406);

struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    // Only the state bits named here are read or written; the rest of state is left alone.
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using LPTVITEM = TVITEM*;

struct TVINSERTSTRUCT {
    HTREEITEM hParent;
    // Either a sibling's handle or one of TVI_FIRST, TVI_LAST or TVI_SORT.
    HTREEITEM hInsertAfter;
    TVITEM item;
};
using LPTVINSERTSTRUCT = TVINSERTSTRUCT*;

struct NMTREEVIEW {
    NMHDR hdr;
    // The cause of a selection change (TVC_) or the action of an expansion (TVE_), depending on
    // the notification.
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;
