// System colours and metrics of a standard 96-dpi desktop with the classic look.

#include <cstdlib>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/internal/GdiModel.h"

using namespace platform::gdi;

namespace {

// Indices 0 to 30 are valid; GetSysColor, GetSysColorBrush and SetSysColorForTest all answer an
// index outside that range with 0, null or nothing.
constexpr int kColorCount = 31;

// Per index, the colour and the object id of its brush, which GetSysColorBrush makes on first
// request.
struct SystemColors {
    COLORREF colors[kColorCount];
    uint64_t brushes[kColorCount] = {};
};

// One function-local static shared by every function here; SetSysColorForTest changes it in place,
// so later GetSysColor calls see the new colour.
SystemColors& Colors()
{
    static SystemColors c = {{
        RGB(212, 208, 200),  // COLOR_SCROLLBAR
        RGB(58, 110, 165),   // COLOR_BACKGROUND
        RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
        RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
        RGB(212, 208, 200),  // COLOR_MENU
        RGB(255, 255, 255),  // COLOR_WINDOW
        RGB(0, 0, 0),        // COLOR_WINDOWFRAME
        RGB(0, 0, 0),        // COLOR_MENUTEXT
        RGB(0, 0, 0),        // COLOR_WINDOWTEXT
        RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
        RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
        RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
        RGB(128, 128, 128),  // COLOR_APPWORKSPACE
        RGB(10, 36, 106),    // COLOR_HIGHLIGHT
        RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
        RGB(212, 208, 200),  // COLOR_BTNFACE
        RGB(128, 128, 128),  // COLOR_BTNSHADOW
        RGB(128, 128, 128),  // COLOR_GRAYTEXT
        RGB(0, 0, 0),        // COLOR_BTNTEXT
        RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
        RGB(64, 64, 64),     // COLOR_3DDKSHADOW
        RGB(212, 208, 200),  // COLOR_3DLIGHT
        RGB(0, 0, 0),        // COLOR_INFOTEXT
        RGB(255, 255, 225),  // COLOR_INFOBK
        RGB(181, 181, 181),  // 25, unused
        RGB(0, 0, 128),      // COLOR_HOTLIGHT
        RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
        RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
        RGB(10, 36, 106),    // COLOR_MENUHILIGHT
        RGB(212, 208, 200),  // COLOR_MENUBAR
    }};
    return c;
}

// Changed only through SetScreenSize; GetSystemMetrics reads it on every call, so a new size shows
// at once.
SIZE& Screen()
{
    static SIZE size{1920, 1080};
    return size;
}

}  // namespace

DWORD GetSysColor(int index)
{
    return index >= 0 && index < kColorCount ? Colors().colors[index] : 0;
}

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kColorCount)
        return nullptr;
    SystemColors& c = Colors();
    // The stored id is looked up on each call. When no object is found, a solid brush of the
    // current colour is added and its id kept, so later calls return the same handle.
    GdiObject* brush = World().objects.Get(c.brushes[index]);
    if (!brush) {
        GdiObject o{ObjectKind::Brush};
        o.stock = true;  // never deleted, like the system's own brushes
        o.brush = {BS_SOLID, c.colors[index], 0};
        c.brushes[index] = World().objects.Add(std::make_unique<GdiObject>(std::move(o)));
    }
    return ToHandle<HBRUSH>(c.brushes[index]);
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return Screen().cx;
    case SM_CYSCREEN: return Screen().cy;
    // The full-screen height leaves out one caption bar of 19 pixels: 1080 - 19 = 1061.
    case SM_CYFULLSCREEN: return Screen().cy - 19;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: case SM_CYMENU: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMIN: case SM_CXMINTRACK: return 112;
    case SM_CYMIN: case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    // Metrics not listed report 0.
    default: return 0;
    }
}

// Computes number * numerator / denominator, rounded half away from zero. For example, (5, 3, 2)
// gives product 15 and half 1, so (15 + 1) / 2 = 8; (-5, 3, 2) gives -8. A zero denominator
// returns -1.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // Widening before the multiply keeps products such as 100000 * 100000 from overflowing int.
    int64_t product = int64_t{number} * numerator;
    int64_t half = std::llabs(int64_t{denominator}) / 2;
    bool negative = (product < 0) != (denominator < 0);
    int64_t q = (std::llabs(product) + half) / std::llabs(int64_t{denominator});
    return static_cast<int>(negative ? -q : q);
}

namespace platform::gdi {

void SetSysColorForTest(int index, COLORREF color)
{
    if (index < 0 || index >= kColorCount)
        return;
    SystemColors& c = Colors();
    c.colors[index] = color;
    // The existing brush takes the new colour in place, so brush handles already handed out draw
    // with it too.
    if (GdiObject* brush = World().objects.Get(c.brushes[index]))
        brush->brush.lbColor = color;
    // The hook runs after both the colour and its brush have changed, so it sees the new values.
    if (SysColorChangedHook())
        SysColorChangedHook()();
}

// Returns a reference to the stored pointer, so callers both read and assign the hook through it;
// null means none is set.
void (*&SysColorChangedHook())()
{
    static void (*hook)() = nullptr;
    return hook;
}

void SetScreenSize(int width, int height) { Screen() = {width, height}; }

}  // namespace platform::gdi
