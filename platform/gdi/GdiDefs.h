/*
 * Declares the opaque handle types, error sentinels, flag and index constants, and the plain
 * records (LOGPEN, LOGBRUSH, LOGFONT, TEXTMETRIC, BITMAP) that the drawing interface takes and
 * returns. Each typed handle is a pointer to its own incomplete struct, so an HPEN cannot be
 * passed where an HBRUSH is wanted, while HGDIOBJ and HANDLE stay void* and accept any of them.
 * Most flag groups sit in separate bit ranges with a mask per range, so callers OR them together
 * and the object code pulls a field back out with the matching mask. GetObject copies records
 * whole with memcpy, so the layout of each record is what callers receive.
 */
#pragma once
// Handles, records and constants of the drawing interface (values as publicly documented).

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

// Each handle type points to a distinct incomplete struct, so it cannot be dereferenced and never
// converts to another handle type implicitly; going back from HGDIOBJ needs an explicit cast.
#define TROV_DECLARE_HANDLE(name) \
    struct name##__;              \
    using name = name##__*

using HANDLE = void*;
using HGDIOBJ = void*;
// HDC is its own type, but GetObjectType also accepts a DC handle passed as HGDIOBJ and reports
// OBJ_DC or OBJ_MEMDC for it.
TROV_DECLARE_HANDLE(HDC);
TROV_DECLARE_HANDLE(HPEN);
TROV_DECLARE_HANDLE(HBRUSH);
TROV_DECLARE_HANDLE(HFONT);
TROV_DECLARE_HANDLE(HBITMAP);
TROV_DECLARE_HANDLE(HRGN);
TROV_DECLARE_HANDLE(HWND);
TROV_DECLARE_HANDLE(HICON);
using HCURSOR = HICON;

// The pointer with every bit set, so it never compares equal to nullptr.
#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(-1)))
// CLR_INVALID is also what the colour getters return for an unknown DC, so a stored colour with
// every bit set reads the same as a failure.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
// SetTextAlign and GetTextAlign cast this to UINT and return the result, every bit set, as their
// failure value.
constexpr int GDI_ERROR = -1;

// Pens
constexpr UINT PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
               PS_INSIDEFRAME = 6, PS_STYLE_MASK = 0xF;
// The pen style word holds four fields: style in bits 0–3, end cap in bits 8–11, join in bits
// 12–15 and type in bits 16–19. PS_GEOMETRIC|PS_ENDCAP_FLAT|PS_DASH is 0x10201; masking with
// PS_STYLE_MASK gives 1 (PS_DASH), and with PS_TYPE_MASK gives 0x10000.
constexpr UINT PS_ENDCAP_ROUND = 0, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00;
// Round cap and round join are both zero, so a style word with no cap or join bits means round.
constexpr UINT PS_JOIN_ROUND = 0, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000;
constexpr UINT PS_COSMETIC = 0, PS_GEOMETRIC = 0x10000, PS_TYPE_MASK = 0xF0000;

// Brushes
constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2;
// When a LOGBRUSH has lbStyle BS_HATCHED, one of these indices goes in lbHatch.
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5;

// Stock objects
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
              HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11,
              ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEVICE_DEFAULT_FONT = 14, SYSTEM_FIXED_FONT = 16,
              DEFAULT_GUI_FONT = 17;

// Object types (GetObjectType)
constexpr DWORD OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_FONT = 6, OBJ_BITMAP = 7, OBJ_REGION = 8,
                OBJ_MEMDC = 10, OBJ_EXTPEN = 11;

// Mapping modes
constexpr int MM_TEXT = 1, MM_HIMETRIC = 3, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;

// Background modes, fill modes, raster operations
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// SetPolyFillMode accepts only these two values.
constexpr int ALTERNATE = 1, WINDING = 2;
// The only raster mode SetROP2 accepts and GetROP2 reports.
constexpr int R2_COPYPEN = 13;
constexpr DWORD SRCCOPY = 0x00CC0020;

// Text alignment
constexpr UINT TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
               TA_BOTTOM = 8, TA_BASELINE = 24;

// DrawText
constexpr UINT DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
               DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80,
               DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
               DT_END_ELLIPSIS = 0x8000;

// DrawEdge
constexpr UINT BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
               BDR_OUTER = 0x3, BDR_INNER = 0xC;
// Each edge style ORs one outer and one inner border bit: EDGE_RAISED 0x5 is BDR_RAISEDOUTER 0x1 |
// BDR_RAISEDINNER 0x4, and EDGE_ETCHED 0x6 is BDR_SUNKENOUTER 0x2 | BDR_RAISEDINNER 0x4.
constexpr UINT EDGE_RAISED = 0x5, EDGE_SUNKEN = 0xA, EDGE_ETCHED = 0x6, EDGE_BUMP = 0x9;
// The four side bits combine, BF_TOPLEFT 0x3 being LEFT|TOP and BF_RECT 0xF all four; the
// remaining flags start at 0x800 and never overlap them.
constexpr UINT BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_TOPLEFT = 0x3,
               BF_BOTTOMRIGHT = 0xC, BF_RECT = 0xF, BF_MIDDLE = 0x800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000,
               BF_FLAT = 0x4000, BF_MONO = 0x8000;

// DrawFrameControl
constexpr UINT DFC_SCROLL = 3, DFC_BUTTON = 4;
// The kind values of the button and scroll groups overlap (both start at 0), so the DFC_ type
// argument decides which group a state value belongs to.
constexpr UINT DFCS_BUTTONCHECK = 0x0, DFCS_BUTTONRADIO = 0x4, DFCS_BUTTONPUSH = 0x10;
// State flags from 0x100 up are ORed onto one of these kind values in the state argument.
constexpr UINT DFCS_SCROLLUP = 0x0, DFCS_SCROLLDOWN = 0x1, DFCS_SCROLLLEFT = 0x2, DFCS_SCROLLRIGHT = 0x3,
               DFCS_SCROLLCOMBOBOX = 0x5;
// DFCS_TRANSPARENT: the rectangle around a check box keeps its pixels (a check box never paints
// outside its box, so a cell's own background shows around it).
constexpr UINT DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200, DFCS_CHECKED = 0x400, DFCS_TRANSPARENT = 0x800,
               DFCS_FLAT = 0x4000, DFCS_MONO = 0x8000;

// Fonts
constexpr int LF_FACESIZE = 32;
// Weights go in lfWeight; FW_DONTCARE leaves the weight unspecified.
constexpr LONG FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
               FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_TT_PRECIS = 4, CLIP_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0,
               ANTIALIASED_QUALITY = 4;
// Pitch uses the low two bits and family the high nibble, so FIXED_PITCH | FF_MODERN is 0x31.
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, FF_DONTCARE = 0x00, FF_ROMAN = 0x10,
               FF_SWISS = 0x20, FF_MODERN = 0x30;

// Device capabilities
constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
              NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110,
              PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113, TECHNOLOGY = 2;
// RC_BITBLT is the RASTERCAPS bit; DT_RASDISPLAY and DT_RASPRINTER are TECHNOLOGY results and
// share a value with DrawText flags (1 is also DT_CENTER), so they only mean something for their
// own query.
constexpr int RC_BITBLT = 1, DT_RASDISPLAY = 1, DT_RASPRINTER = 2;

// Regions
constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
// Region and clip calls return ERROR through COMPLEXREGION; ERROR is 0, so a failed call reads as
// false. CombineRgn ignores its second source for RGN_COPY.
constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;

// System colours
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
              COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7,
              COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11,
              COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15,
              COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19,
              COLOR_BTNHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23,
              COLOR_INFOBK = 24, COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27,
              COLOR_GRADIENTINACTIVECAPTION = 28, COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30;
// These aliases share indices with the originals, so COLOR_3DFACE and COLOR_BTNFACE read and
// change the same entry.
constexpr int COLOR_3DFACE = COLOR_BTNFACE, COLOR_3DSHADOW = COLOR_BTNSHADOW,
              COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT, COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT,
              COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT, COLOR_DESKTOP = COLOR_BACKGROUND;

// System metrics
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
              SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CYVTHUMB = 9,
              SM_CXHTHUMB = 10, SM_CXICON = 11, SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14,
              SM_CYMENU = 15, SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_CYVSCROLL = 20,
              SM_CXHSCROLL = 21, SM_CXMIN = 28, SM_CYMIN = 29, SM_CXSIZE = 30, SM_CYSIZE = 31,
              SM_CXFRAME = 32, SM_CYFRAME = 33, SM_CXMINTRACK = 34, SM_CYMINTRACK = 35,
              SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37, SM_CXEDGE = 45, SM_CYEDGE = 46, SM_CXSMICON = 49,
              SM_CYSMICON = 50, SM_CYSMCAPTION = 51, SM_CXDRAG = 68, SM_CYDRAG = 69,
              SM_CXMENUCHECK = 71, SM_CYMENUCHECK = 72;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME, SM_CYFIXEDFRAME = SM_CYDLGFRAME, SM_CXSIZEFRAME = SM_CXFRAME,
              SM_CYSIZEFRAME = SM_CYFRAME;


// Only lopnWidth.x carries the width: CreatePenIndirect reads x alone, and GetObject writes y as
// 0.
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// CreateBrushIndirect stores this record exactly as given and rejects lbStyle above BS_HATCHED.
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Holds the HS_ hatch index for hatched brushes; CreateSolidBrush sets it to 0.
    ULONG_PTR lbHatch;
};

// CreateFontIndirect forces the last face-name byte to NUL, so a face name can hold at most 31
// characters.
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
using LOGFONTA = LOGFONT;
using LPLOGFONT = LOGFONT*;

// The record GetTextMetrics fills for the font selected in a DC.
struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    char tmFirstChar;
    char tmLastChar;
    char tmDefaultChar;
    char tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using LPTEXTMETRIC = TEXTMETRIC*;

// GetObject reports each bitmap as type 0, one plane, 32 bits per pixel, width × 4 bytes per row
// and a null bmBits; a 100-pixel-wide bitmap gives bmWidthBytes 400.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
