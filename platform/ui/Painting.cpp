// Invalidation, paint order, erase and non-client painting, window DCs and damage.

#include "platform/ui/Painting.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/internal/WindowHooks.h"

namespace platform::ui {

namespace {

using gdi::Region;

// Any window without WS_CHILD counts as a top-level and owns a surface.
bool IsTopLevel(const WindowRecord& w) { return !(w.style & WS_CHILD); }

// Follows parent links up to the first top-level. It returns null when a link breaks before
// reaching one.
WindowRecord* TopLevelOf(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    while (w && !IsTopLevel(*w))
        w = FindWindow(w->parent);
    return w;
}

// Where a window's top-left corner lies on its top-level's surface.
POINT OriginOnSurface(const WindowRecord& w)
{
    // The recursion adds, at each level, the parent's client offset within its own window and the
    // child's window offset within that client. For example: top-level client.left 4 and child
    // window.left 10 give 14; the grandchild's client.left 2 plus window.left 5 then gives 21.
    if (IsTopLevel(w))
        return {0, 0};
    const WindowRecord* parent = FindWindow(w.parent);
    if (!parent)
        return {0, 0};
    POINT p = OriginOnSurface(*parent);
    return {p.x + parent->client.left + w.window.left, p.y + parent->client.top + w.window.top};
}

RECT Offset(RECT r, POINT by)
{
    OffsetRect(&r, by.x, by.y);
    return r;
}

RECT WindowOnSurface(const WindowRecord& w)
{
    POINT o = OriginOnSurface(w);
    return {o.x, o.y, o.x + (w.window.right - w.window.left), o.y + (w.window.bottom - w.window.top)};
}

RECT ClientOnSurface(const WindowRecord& w) { return Offset(w.client, OriginOnSurface(w)); }

void DetachDCs(WindowRecord& top)
{
    // Each DC drawing on a top-level is tracked in top.dcs, so resizing or destroying the window
    // can turn those DCs into no-ops instead of leaving them pointing at a freed surface.
    for (HDC h : top.dcs)
        if (gdi::DeviceContext* dc = gdi::FindDC(h))
            dc->surface = nullptr;  // the surface it drew on is gone: it draws nothing now
}

void EnsureSurface(WindowRecord& top)
{
    // Width and height are at least 1. A collapsed 0×0 window still gets a 1×1 surface, so surface
    // and DC code never deal with a missing image.
    int width = std::max(1L, static_cast<long>(top.window.right - top.window.left));
    int height = std::max(1L, static_cast<long>(top.window.bottom - top.window.top));
    // An unchanged size keeps the surface and its pixels. Any other size replaces it and marks the
    // whole new surface as damage.
    if (top.surface && cairo_image_surface_get_width(top.surface.get()) == width &&
        cairo_image_surface_get_height(top.surface.get()) == height)
        return;
    DetachDCs(top);
    top.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    top.damage = Region(RECT{0, 0, width, height});
    // A new surface holds nothing of the frame either (the menu bar is drawn there).
    top.frameDirty = true;
}

// What of a window's area (client or whole window) a DC may touch, in surface coordinates:
// inside every ancestor's client area, minus visible siblings above it at every level that clips
// its siblings, minus
// its visible children when it clips them.
Region VisibleOnSurface(const WindowRecord& w, bool client)
{
    // Built in surface coordinates. Every step only shrinks the region, so the order of the
    // intersections and subtractions does not change the result.
    Region visible(client ? ClientOnSurface(w) : WindowOnSurface(w));
    for (const WindowRecord* level = &w; level && !IsTopLevel(*level); level = FindWindow(level->parent)) {
        const WindowRecord* parent = FindWindow(level->parent);
        if (!parent)
            break;
        visible.Intersect(ClientOnSurface(*parent));
        // As on the desktop, siblings above clip a window only when it asks for it: a dialog's
        // group box lies above the controls it frames and must not hide them.
        if (!(level->style & WS_CLIPSIBLINGS))
            continue;
        // Children are kept topmost first: the siblings listed before a window lie above it and
        // clip it.
        for (HWND sibling : parent->children) {
            if (sibling == level->self)
                break;  // the rest lie below
            if (const WindowRecord* s = FindWindow(sibling); s && (s->style & WS_VISIBLE))
                visible.Subtract(WindowOnSurface(*s));
        }
    }
    // Children are cut from the client area only. A window DC covering the frame is never clipped
    // by them.
    if (client && (w.style & WS_CLIPCHILDREN))
        for (HWND child : w.children)
            if (const WindowRecord* c = FindWindow(child); c && (c->style & WS_VISIBLE))
                visible.Subtract(WindowOnSurface(*c));
    return visible;
}

HDC MakeWindowDC(WindowRecord& w, bool client, const Region* paintClip)
{
    // DCs draw onto the top-level's surface. A window whose parent chain does not reach a
    // top-level gets no DC.
    WindowRecord* top = TopLevelOf(w.self);
    if (!top)
        return nullptr;
    if (!top->surface)
        EnsureSurface(*top);
    auto dc = std::make_unique<gdi::DeviceContext>();
    dc->kind = gdi::DeviceKind::Window;
    RECT area = client ? ClientOnSurface(w) : WindowOnSurface(w);
    dc->surface = top->surface.get();
    dc->surfaceOrigin = {area.left, area.top};
    dc->deviceSize = {area.right - area.left, area.bottom - area.top};
    // A hidden window gets an empty visible region, so its DC is valid but draws nothing.
    Region visible = IsWindowVisible(w.self) ? VisibleOnSurface(w, client) : Region();
    visible.Intersect(RECT{0, 0, cairo_image_surface_get_width(top->surface.get()),
                           cairo_image_surface_get_height(top->surface.get())});
    // The surface-coordinate region is moved into DC coordinates. The DC origin is the top-left of
    // the client area or the window area, which is also where the paint clip's coordinates start.
    visible.Translate(-area.left, -area.top);
    if (paintClip) {
        Region clip = *paintClip;  // client coordinates, as is the DC
        visible.Intersect(clip);
    }
    dc->visible = visible;
    if (w.recorder) {
        dc->recorder = w.recorder;
        dc->recorderId = w.recorder->NextDcId();
    }
    HWND topHandle = top->self;
    // The lambda captures the handle, not the record, so a DC that outlives its window adds damage
    // to nothing instead of touching a freed record.
    dc->onDamage = [topHandle](const RECT& r) {
        if (WindowRecord* t = FindWindow(topHandle))
            t->damage.Unite(r);
    };
    gdi::SelectDefaults(*dc);
    HDC hdc = gdi::AddDC(std::move(dc));
    // The DC is recorded with its top-level so that DetachDCs and ReleaseDC can find it later.
    top->dcs.push_back(hdc);
    return hdc;
}

// Adds to a window's update region (client coordinates) and to the covered parts of the
// children it paints over.
void Invalidate(WindowRecord& w, Region region, bool erase, bool allChildren)
{
    // Hidden windows and windows with WM_SETREDRAW off collect no update region. Their later paint
    // therefore starts empty.
    if (!IsWindowVisible(w.self) || w.redrawOff)
        return;
    // Clipped to the client size. An invalid area outside the client area is discarded for this
    // window.
    region.Intersect(RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top});
    if (!region.IsEmpty()) {
        w.update.Unite(region);
        w.erase = w.erase || erase;
    }
    // Children are reached when the parent paints over them: always with RDW_ALLCHILDREN,
    // otherwise only when the parent does not clip its children.
    bool coversChildren = allChildren || !(w.style & WS_CLIPCHILDREN);
    if (!coversChildren)
        return;
    for (HWND child : w.children) {
        WindowRecord* c = FindWindow(child);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        Region part = region;
        part.Intersect(c->window);
        if (part.IsEmpty())
            continue;
        // The child's client rectangle in parent-client coordinates. Any covered part outside it
        // is the child's frame, which gets a repaint flag instead of an update region.
        RECT clientInParent = Offset(c->client, POINT{c->window.left, c->window.top});
        Region frame = part;
        frame.Subtract(clientInParent);
        if (!frame.IsEmpty())
            c->frameDirty = true;
        Region clientPart = part;
        // Example: a child at window (20,30) with client (2,2) gives clientInParent left 22, top
        // 32. Parent point (25,40) becomes child-client point (3,8).
        clientPart.Translate(-clientInParent.left, -clientInParent.top);
        Invalidate(*c, clientPart, erase, allChildren);
    }
}

void InvalidateWhole(WindowRecord& w, bool erase, bool allChildren)
{
    // Only a child with a non-client area gets its frame marked, meaning a client rectangle
    // smaller than its window. Top-level frames belong to the window manager, and zero-width
    // windows are skipped.
    if (!IsTopLevel(w) && (w.window.right > w.window.left))
        w.frameDirty = w.frameDirty || w.client.left > 0 || w.client.top > 0 ||
                       w.client.right < w.window.right - w.window.left ||
                       w.client.bottom < w.window.bottom - w.window.top;
    Invalidate(w, Region(RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}), erase,
               allChildren);
}

// Invalidates the part of the parent that a child covers (its window rectangle, parent client).
void InvalidateParentArea(const WindowRecord& child)
{
    if (IsTopLevel(child))
        return;
    // The parent erases there, but its other children are not reached because allChildren is
    // false.
    if (WindowRecord* parent = FindWindow(child.parent))
        Invalidate(*parent, Region(child.window), true, false);
}

// WM_SETREDRAW off hides a pending paint entirely, so such a window is never chosen until redraw
// is turned back on.
bool NeedsPaint(const WindowRecord& w) { return !w.redrawOff && (w.frameDirty || !w.update.IsEmpty()); }

// The first window needing paint in pre-order: parent before children, lower sibling first.
WindowRecord* FirstToPaint(const std::vector<HWND>& siblings, HWND within)
{
    // Reverse order gives the lowest sibling first, so windows underneath paint before the windows
    // that overlap them.
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        WindowRecord* w = FindWindow(*it);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        // With a filter, only windows on the way down to `within`, `within` itself and its
        // descendants are considered. Everything else is skipped.
        if (within && *it != within) {
            // An ancestor of `within` is not painted here, but the way to it leads through.
            if (IsChild(*it, within)) {
                if (WindowRecord* inner = FirstToPaint(w->children, within))
                    return inner;
                continue;
            }
            if (!IsChild(within, *it))
                continue;
        }
        if (NeedsPaint(*w))
            return w;
        // Below `within`, the filter is dropped because its whole subtree qualifies.
        if (WindowRecord* inner = FirstToPaint(w->children, within == *it ? nullptr : within))
            return inner;
    }
    return nullptr;
}

void DrawChildFrame(WindowRecord& w)
{
    HDC hdc = MakeWindowDC(w, false, nullptr);
    if (!hdc)
        return;
    // The rectangle shrinks inward with each edge drawn, through BF_ADJUST or InflateRect. Later
    // edges and the caption therefore sit inside the earlier ones.
    RECT r{0, 0, w.window.right - w.window.left, w.window.bottom - w.window.top};
    if ((w.style & WS_THICKFRAME) || (w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        // WS_THICKFRAME adds two face-coloured rings after the raised edge; a dialog frame adds
        // one.
        int extra = (w.style & WS_THICKFRAME) ? 2 : 1;
        for (int i = 0; i < extra; ++i) {
            FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
            InflateRect(&r, -1, -1);
        }
    } else if (w.style & WS_BORDER) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    } else if (w.exStyle & WS_EX_STATICEDGE) {
        DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    if (w.exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // WS_CAPTION is two bits, and both must be set for a caption. The caption band takes the
    // small-caption height for tool windows.
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        RECT caption = r;
        caption.bottom = caption.top + ((w.exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                                                         : GetSystemMetrics(SM_CYCAPTION));
        FillRect(hdc, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
        SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        caption.left += 4;
        DrawText(hdc, w.text.c_str(), -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    DrawNonClientScrollBars(w, hdc);
    ReleaseDC(w.self, hdc);
}

HBRUSH ClassBrush(const WindowRecord& w)
{
    HBRUSH brush = w.windowClass->background;
    uintptr_t raw = reinterpret_cast<uintptr_t>(brush);
    // Small values are the class-background convention of (HBRUSH)(COLOR_x + 1). For example, a
    // raw value of 6 gives GetSysColorBrush(5). Larger values are real brush handles.
    if (raw > 0 && raw <= 31)
        return GetSysColorBrush(static_cast<int>(raw - 1));  // (HBRUSH)(COLOR_x + 1), as documented
    return brush;
}

bool NextTimer(MSG& msg, HWND filter, bool remove)
{
    uint64_t now = core::MonotonicMilliseconds();
    auto& timers = Registry().timers;
    Timer* best = nullptr;
    // Picks the earliest-due timer among those already due. When due times tie, the first one in
    // the list wins.
    for (Timer& t : timers)
        if (t.due <= now && (!filter || t.hwnd == filter) && (!best || t.due < best->due))
            best = &t;
    if (!best)
        return false;
    // The timer callback rides in lParam, and DispatchMessage calls it directly when it is set.
    msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now), {0, 0}};
    // Rescheduling counts from now, not from the missed due time. With period 100, due 1000 and
    // now 1350, the next due time is 1450 and only one WM_TIMER is produced. A peek without
    // removal leaves the timer due.
    if (remove)
        best->due = now + best->period;  // no catch-up, no pile-up
    return true;
}

}  // namespace

// ---- hooks of the registry ----

void WindowShown(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    // Showing a top-level creates or resizes its surface before anything is invalidated on it.
    if (IsTopLevel(*w))
        EnsureSurface(*w);
    if (IsWindowVisible(hwnd))
        InvalidateWhole(*w, true, true);
}

void WindowHidden(HWND hwnd)
{
    // Checked before the window disappears, while it is still visible, so the parent repaints the
    // area the window covered.
    if (WindowRecord* w = FindWindow(hwnd); w && IsWindowVisible(hwnd))
        InvalidateParentArea(*w);
    InputWindowHidden(hwnd);
    ToolTipWindowHidden(hwnd);
    ToolTipControlsWindowHidden(hwnd);
}

void WindowMoving(HWND hwnd, UINT flags)
{
    // Invalidates the old position in the parent before the move. WindowMoved then invalidates the
    // window at its new place.
    if (WindowRecord* w = FindWindow(hwnd); w && !(flags & SWP_NOREDRAW) && IsWindowVisible(hwnd))
        InvalidateParentArea(*w);
}

void WindowMoved(HWND hwnd, UINT flags)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return;
    // A resize of a top-level replaces its surface, and EnsureSurface marks it fully damaged.
    if (IsTopLevel(*w))
        EnsureSurface(*w);
    if (!(flags & SWP_NOREDRAW))
        InvalidateWhole(*w, true, true);
}

void WindowDisabled(HWND hwnd) { InputWindowGone(hwnd); }

void WindowDestroyed(HWND hwnd)
{
    InputWindowGone(hwnd);
    ToolTipWindowGone(hwnd);
    auto& timers = Registry().timers;
    // A destroyed window's timers go with it, so no WM_TIMER is generated for a dead handle.
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
    if (WindowRecord* w = FindWindow(hwnd); w && IsTopLevel(*w))
        DetachDCs(*w);
}

void FrameChanged(HWND hwnd)
{
    if (WindowRecord* w = FindWindow(hwnd))
        w->frameDirty = true;
}

LRESULT DefaultPaintAndInput(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Scroll-bar input in the non-client area is tried first. The switch below only runs for
    // messages it did not handle.
    if (w.style & (WS_HSCROLL | WS_VSCROLL)) {
        bool handled = false;
        LRESULT result = NonClientScrollInput(w, message, wParam, lParam, handled);
        if (handled)
            return result;
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // An unhandled WM_PAINT still begins and ends painting. That empties the update region, so
        // the same window is not picked for painting again.
        BeginPaint(w.self, &ps);
        EndPaint(w.self, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = ClassBrush(w);
        if (!brush)
            return 0;
        RECT r{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        // Returning 1 tells BeginPaint the background was erased, so fErase becomes FALSE.
        return 1;
    }
    case WM_NCPAINT:
        // Top-levels' frames belong to the window manager; the layer draws children's.
        if (!IsTopLevel(w)) {
            DrawChildFrame(w);
        } else if (w.style & (WS_HSCROLL | WS_VSCROLL)) {
            if (HDC hdc = MakeWindowDC(w, false, nullptr)) {
                DrawNonClientScrollBars(w, hdc);
                ReleaseDC(w.self, hdc);
            }
        }
        return 0;
    case WM_SETCURSOR:
        // The parent decides first; else the class cursor in the client area.
        if (!IsTopLevel(w) && SendMessage(w.parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The hit-test code sits in the low word of lParam.
        if (static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && w.windowClass->cursor)
            SetCursor(w.windowClass->cursor);
        else
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return FALSE;
    case WM_SETREDRAW:
        // Turning redraw back on only clears the flag. Areas invalidated while it was off were
        // already dropped, so the caller must invalidate again.
        w.redrawOff = !wParam;  // TRUE again repaints nothing by itself
        return 0;
    case WM_NCHITTEST: {
        // The point arrives in screen coordinates and is compared against the window rectangle,
        // then made window-relative.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT window;
        GetWindowRect(w.self, &window);
        if (!PtInRect(&window, p))
            return HTNOWHERE;
        POINT in{p.x - window.left, p.y - window.top};
        if (PtInRect(&w.client, in))
            return HTCLIENT;
        // The insets are computed without the scroll-bar bits, so they measure only the border and
        // caption. The scroll-bar bands are tested separately against the client edges.
        RECT insets = NonClientInsets(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle);
        if ((w.style & WS_VSCROLL) && in.x >= w.client.right && in.y >= w.client.top && in.y < w.client.bottom)
            return HTVSCROLL;
        if ((w.style & WS_HSCROLL) && in.y >= w.client.bottom && in.x >= w.client.left && in.x < w.client.right)
            return HTHSCROLL;
        int border = insets.left;
        if ((w.style & WS_CAPTION) == WS_CAPTION && in.y >= border && in.y < insets.top && in.x >= border &&
            in.x < window.right - window.left - border)
            return HTCAPTION;
        return HTBORDER;
    }
    default:
        return 0;
    }
}

bool NextGeneratedMessage(MSG& msg, HWND filter, bool remove)
{
    // Input comes before painting, and painting comes before timers.
    if (NextInputMessage(msg, filter, remove))
        return true;
    if (WindowRecord* w = FirstToPaint(Registry().topLevels, filter)) {
        DWORD now = static_cast<DWORD>(core::MonotonicMilliseconds());
        // A window's frame paints before its client area. Only the WM_NCPAINT clears a flag here.
        // WM_PAINT stays pending until BeginPaint or ValidateRect empties the update region.
        if (w->frameDirty) {
            msg = MSG{w->self, WM_NCPAINT, 1, 0, now, {0, 0}};
            if (remove)
                w->frameDirty = false;
        } else {
            msg = MSG{w->self, WM_PAINT, 0, 0, now, {0, 0}};
        }
        return true;
    }
    return NextTimer(msg, filter, remove);
}

// ---- test support ----

gdi::Recorder& RecordPaints(HWND hwnd)
{
    // An unknown handle gets a shared static recorder, so the caller always has a valid object to
    // read.
    static gdi::Recorder none;
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return none;
    if (!w->recorder)
        w->recorder = std::make_shared<gdi::Recorder>();
    return *w->recorder;
}

COLORREF Image::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return CLR_INVALID;
    // Pixels are stored as 0x00RRGGBB, so 0x00336699 reads as RGB(0x33, 0x66, 0x99). Outside the
    // image the result is CLR_INVALID.
    uint32_t p = pixels[static_cast<size_t>(y) * width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

Image CaptureWindow(HWND hwnd)
{
    Image image;
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !w->surface)
        return image;
    cairo_surface_t* s = w->surface.get();
    // The flush makes pending cairo drawing visible in the image data before it is read.
    cairo_surface_flush(s);
    image.width = cairo_image_surface_get_width(s);
    image.height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stride bytes apart, which can be more than width × 4. The unused top byte of
        // each RGB24 pixel is masked off.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<size_t>(y) * image.width + x] = row[x] & 0x00FFFFFF;
    }
    return image;
}

bool SaveWindowPng(HWND hwnd, const char* path)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !w->surface || !path)
        return false;
    cairo_surface_flush(w->surface.get());
    return cairo_surface_write_to_png(w->surface.get(), path) == CAIRO_STATUS_SUCCESS;
}

void* BackingSurface(HWND top)
{
    WindowRecord* w = FindWindow(top);
    return w ? w->surface.get() : nullptr;
}

void PresentDamage()
{
    for (HWND top : Registry().topLevels) {
        WindowRecord* w = FindWindow(top);
        if (!w || w->damage.IsEmpty())
            continue;
        // Only the bounding rectangle of the damage is presented. The damage is cleared first, so
        // drawing during Present counts as new damage.
        RECT damage = w->damage.Bounds();
        w->damage = Region();
        CurrentDisplay().Present(top, damage);
    }
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    // A null rectangle means the whole client area, which also marks a child's frame.
    if (!rect)
        InvalidateWhole(*w, erase, false);
    else
        Invalidate(*w, platform::gdi::Region(*rect), erase, false);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    if (!region) {
        InvalidateWhole(*w, erase, false);
        return TRUE;
    }
    platform::gdi::GdiObject* o = platform::gdi::FindObject(region);
    if (!o || o->kind != platform::gdi::ObjectKind::Region)
        return FALSE;
    Invalidate(*w, o->region, erase, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    // Removing the last update area also clears the pending erase, since no WM_ERASEBKGND is
    // needed for an empty region.
    if (rect)
        w->update.Subtract(*rect);
    else
        w->update = platform::gdi::Region();
    if (w->update.IsEmpty())
        w->erase = false;
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    // A rectangle takes priority over a region. When neither is usable, the whole client area is
    // invalidated.
    bool all = flags & RDW_ALLCHILDREN;
    if (flags & RDW_INVALIDATE) {
        platform::gdi::Region area(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
        if (rect)
            area = platform::gdi::Region(*rect);
        else if (platform::gdi::GdiObject* o = platform::gdi::FindObject(region);
                 o && o->kind == platform::gdi::ObjectKind::Region)
            area = o->region;
        Invalidate(*w, area, flags & RDW_ERASE, all);
        if (flags & RDW_FRAME)
            w->frameDirty = true;
    }
    if (flags & RDW_VALIDATE)
        ValidateRect(hwnd, rect);
    if (flags & RDW_UPDATENOW) {
        // Paints the window, then (with RDW_ALLCHILDREN) its descendants, now.
        MSG msg;
        int guard = 10000;
        // Sends each pending message the painting code generates for this window, and its
        // descendants with RDW_ALLCHILDREN. It stops at the first timer, at the first message for
        // another window without that flag, when nothing is left, or after 10000 messages.
        while (guard-- > 0 && NextGeneratedMessage(msg, hwnd, true) && msg.message != WM_TIMER) {
            if (!all && msg.hwnd != hwnd)
                break;
            SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        }
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    if (w->frameDirty && IsWindowVisible(hwnd)) {
        // The flag is cleared before sending, so a WM_NCPAINT that invalidates again marks the
        // frame anew instead of being lost.
        w->frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
    // The record is looked up again because the window procedure ran in between.
    if ((w = FindWindow(hwnd)) && !w->update.IsEmpty() && IsWindowVisible(hwnd) && !w->redrawOff)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.Bounds();
    return !w->update.IsEmpty();
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    WindowRecord* w = FindWindow(hwnd);
    if (!w || !paint)
        return nullptr;
    platform::gdi::Region update = w->update;
    bool erase = w->erase;
    // The update region is emptied before the erase and before the caller draws. Anything
    // invalidated during painting is therefore kept for the next WM_PAINT.
    w->update = platform::gdi::Region();  // validated
    w->erase = false;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = update.Bounds();
    // The DC is clipped to the update region, so drawing outside the invalid area has no effect.
    paint->hdc = MakeWindowDC(*w, true, &update);
    paint->fErase = TRUE;
    if (erase && paint->hdc)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    return w ? MakeWindowDC(*w, true, nullptr) : nullptr;
}

HDC GetWindowDC(HWND hwnd)
{
    WindowRecord* w = FindWindow(hwnd);
    return w ? MakeWindowDC(*w, false, nullptr) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    if (!hdc)
        return 0;
    // The DC may outlive its window; find its top-level by the DC itself.
    Registry().windows.ForEach([hdc](uint64_t, WindowRecord& w) {
        w.dcs.erase(std::remove(w.dcs.begin(), w.dcs.end(), hdc), w.dcs.end());
    });
    return platform::gdi::RemoveDC(hdc);
}
