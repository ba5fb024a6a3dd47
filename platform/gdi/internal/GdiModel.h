#pragma once
// The state behind GDI handles: objects, device contexts and their saved states.

#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/gdi/internal/Region.h"

namespace platform::gdi {

class Recorder;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region };

struct PenData {
    UINT style = PS_SOLID;  // full style word: type, end cap, join and dash bits
    int width = 0;          // logical units; 0 is cosmetic (one device pixel)
    COLORREF color = 0;
};

struct BitmapData {
    SurfacePtr surface;  // RGB24, or ARGB32 for pictures and icons with transparency
    int width = 0;
    int height = 0;
};

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    ObjectKind kind;
    bool stock = false;
    bool deletePending = false;  // deleted while selected: freed when the last DC lets go
    int selectedIn = 0;
    PenData pen;
    LOGBRUSH brush{};
    LOGFONT font{};
    BitmapData bitmap;
    Region region;
};

enum class DeviceKind { Memory, Window, Printer, Recording };

// Everything SaveDC pushes and RestoreDC pops.
struct DcState {
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    uint64_t pen = 0, brush = 0, font = 0, bitmap = 0;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    POINT currentPos{0, 0};
    int dashPhase = 0;              // device pixels into the pen's dash pattern
    std::optional<Region> clip;     // device coordinates; none = the whole device
};

struct DeviceContext {
    DeviceKind kind = DeviceKind::Memory;
    DcState state;
    std::vector<DcState> saved;
    int dpiX = 96, dpiY = 96;
    bool printing = false;
    bool fakeFont = false;          // measure and draw every font with the fake font
    bool bitBlt = true;             // the device reports RC_BITBLT among its raster capabilities
    // The drawing surface (a selected bitmap's, a window's top-level surface, a page) and where
    // device (0,0) lies on it. Null: nothing is drawn (a recording DC that does not tee).
    cairo_surface_t* surface = nullptr;
    POINT surfaceOrigin{0, 0};
    // Device area the DC may touch before any clip region: the bitmap, the window's visible region.
    Region visible;
    SIZE deviceSize{1, 1};
    std::shared_ptr<Recorder> recorder;
    int recorderId = 0;
    std::function<void(const RECT& surfaceRect)> onDamage;  // window DCs report what they touched
    SurfacePtr ownedSurface;        // a printer or stand-alone surface this DC owns
    std::shared_ptr<struct PrintJob> printJob;  // printer and preview DCs: the document and its pages
    // The effective clip as rectangles, kept until the clip or the visible area changes.
    mutable std::vector<RECT> clipRects;
    mutable bool clipValid = false;
};

struct GdiWorld {
    HandleTable<GdiObject> objects{0x47};
    HandleTable<DeviceContext> dcs{0x44};
    uint64_t stock[20] = {};
};

GdiWorld& World();

GdiObject* FindObject(HGDIOBJ h);
DeviceContext* FindDC(HDC h);

inline uint64_t Raw(const void* h) { return reinterpret_cast<uintptr_t>(h); }
template <typename H>
H ToHandle(uint64_t raw)
{
    return reinterpret_cast<H>(static_cast<uintptr_t>(raw));
}

HDC AddDC(std::unique_ptr<DeviceContext> dc);
// Selects the device defaults (black pen, white brush, system font, the 1x1 bitmap of memory DCs).
void SelectDefaults(DeviceContext& dc);
// Releases the DC's selections (deferred deletes happen here) and frees it.
BOOL RemoveDC(HDC h);

// Replaces one selection slot, keeping the objects' selection counts.
void SwapSelection(uint64_t& slot, uint64_t h);
// SaveDC and RestoreDC: pop until `keep` saved states remain.
void PushState(DeviceContext& dc);
void PopState(DeviceContext& dc, size_t keep);

// Effective clip in device coordinates: the clip region, if any, inside the visible area.
Region EffectiveClip(const DeviceContext& dc);
const std::vector<RECT>& ClipRects(const DeviceContext& dc);
inline void ClipChanged(DeviceContext& dc) { dc.clipValid = false; }
// Points a memory DC at its selected bitmap's surface.
void AttachSelectedBitmap(DeviceContext& dc);

// Logical <-> device mapping of a DC.
struct Mapping {
    double sx, sy, tx, ty;  // device = logical * s + t
    double X(double lx) const { return lx * sx + tx; }
    double Y(double ly) const { return ly * sy + ty; }
};
Mapping MappingOf(const DcState& s);
POINT ToDevice(const DcState& s, POINT p);
POINT ToLogical(const DcState& s, POINT p);
// A logical length along x or y in device pixels (absolute, rounded).
int DeviceLengthX(const DcState& s, int len);
int DeviceLengthY(const DcState& s, int len);
int LogicalLengthX(const DcState& s, int len);
int LogicalLengthY(const DcState& s, int len);
// A logical rectangle in device pixels, normalised (primitives fill right- and bottom-exclusive).
RECT ToDeviceRect(const DcState& s, const RECT& r);
// A new RGB24 surface painted white, like a freshly erased window; null when none can be made.
SurfacePtr NewWhiteRgbSurface(int width, int height);

}  // namespace platform::gdi
