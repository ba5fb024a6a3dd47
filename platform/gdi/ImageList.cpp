/*
 * Stores each image list in a handle table as a cell size, flags, a background colour and a vector
 * of separate premultiplied ARGB32 cells. Bitmaps are cut into cells, with transparency taken from
 * a mask colour or a mask bitmap, and icons are scaled into a cell; ImageList_DrawEx paints one
 * cell onto a device context with a background, a blend or as a mask. A single drag state holds a
 * private one-cell copy list, which the Drag functions move and show, and each change calls the
 * registered listener so a display can redraw its overlay. CImageList wraps handles: attached
 * wrappers are tracked as permanent, while FromHandle creates owned temporary wrappers that never
 * destroy their list and are discarded with it.
 */
#include "platform/gdi/ImageList.h"

#include <cairo.h>

#include <functional>
#include <map>

#include "platform/gdi/CDC.h"
#include "platform/gdi/internal/Canvas.h"
#include "platform/gdi/internal/GdiModel.h"

namespace platform::gdi {

namespace {

// Every cell is exactly cx by cy, fixed when the list is created.
struct ImageListData {
    int cx = 0, cy = 0;
    UINT flags = 0;
    // CLR_NONE means no fill; DrawEx uses this colour when it is given CLR_DEFAULT.
    COLORREF background = CLR_NONE;
    std::vector<SurfacePtr> cells;  // ARGB32, premultiplied
};

HandleTable<ImageListData>& Lists()
{
    static HandleTable<ImageListData>* lists = new HandleTable<ImageListData>(0x4C);
    return *lists;
}

ImageListData* FindList(HIMAGELIST h) { return Lists().Get(Raw(h)); }

// The permanent map points at wrappers the caller owns; the temporary map owns the wrappers made
// by FromHandle. After Attach, a handle appears in only one of the two maps.
struct Wrappers {
    std::map<HIMAGELIST, CImageList*> permanent;
    std::map<HIMAGELIST, std::unique_ptr<CImageList>> temporary;
};
Wrappers& WrapperMap()
{
    static Wrappers* w = new Wrappers;
    return *w;
}

// Only one drag exists at a time; BeginDrag refuses to start a second.
DragImage& Drag()
{
    static DragImage drag;
    return drag;
}
// Kept outside DragImage and subtracted from every point given to DragEnter and DragMove.
POINT g_dragHotSpot{0, 0};
std::function<void()> g_dragListener;

void DragImageChanged()
{
    if (g_dragListener)
        g_dragListener();
}

// A fresh cell is fully transparent because cairo clears new image surfaces.
SurfacePtr NewCell(int cx, int cy)
{
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cx, cy));
    return s;
}

uint32_t* Row(cairo_surface_t* s, int y)
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s));
}

// The unused top byte of an RGB24 pixel is forced to 0xFF, so opaque pixels compare equal to the
// colour key.
uint32_t OpaqueAt(cairo_surface_t* s, int x, int y)
{
    uint32_t p = Row(s, y)[x];
    return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? (p | 0xFF000000u) : p;
}

// Cuts a bitmap into cells; a pixel is transparent where the mask is white or equals maskColor.
std::vector<SurfacePtr> CutCells(const ImageListData& list, HBITMAP image, HBITMAP mask, COLORREF maskColor)
{
    std::vector<SurfacePtr> cells;
    GdiObject* img = FindObject(image);
    GdiObject* msk = mask ? FindObject(mask) : nullptr;
    if (!img || img->kind != ObjectKind::Bitmap || (mask && (!msk || msk->kind != ObjectKind::Bitmap)))
        return cells;
    cairo_surface_t* src = img->bitmap.surface.get();
    cairo_surface_flush(src);
    if (msk)
        cairo_surface_flush(msk->bitmap.surface.get());
    // Integer division drops a partial trailing cell: a bitmap 50 wide with cx 16 gives 3 cells,
    // and the last 2 columns are ignored. Rows below cy are never read.
    int count = img->bitmap.width / list.cx;
    if (img->bitmap.height < list.cy)
        return cells;
    // With CLR_NONE the key is 0 and the colour test below is skipped; any real key has its alpha
    // byte set, so it is never 0.
    uint32_t key = maskColor == CLR_NONE ? 0 : (PixelOf(maskColor) | 0xFF000000u);
    for (int i = 0; i < count; ++i) {
        SurfacePtr cell = NewCell(list.cx, list.cy);
        cairo_surface_flush(cell.get());
        for (int y = 0; y < list.cy; ++y) {
            uint32_t* out = Row(cell.get(), y);
            for (int x = 0; x < list.cx; ++x) {
                int sx = i * list.cx + x;
                uint32_t p = OpaqueAt(src, sx, y);
                bool transparent = (key && p == key);
                // Where the mask is smaller than the image, pixels outside it depend on the colour
                // key alone.
                if (msk && sx < msk->bitmap.width && y < msk->bitmap.height)
                    transparent = transparent || (OpaqueAt(msk->bitmap.surface.get(), sx, y) & 0xFFFFFF) == 0xFFFFFF;
                // Transparent pixels become 0 and the others are copied as read, so RGB24 sources
                // give opaque pixels and the cell stays valid premultiplied data.
                out[x] = transparent ? 0 : p;
            }
        }
        cairo_surface_mark_dirty(cell.get());
        cells.push_back(std::move(cell));
    }
    return cells;
}

SurfacePtr CellFromIcon(const ImageListData& list, HICON icon)
{
    auto* src = static_cast<cairo_surface_t*>(IconSurface(icon));
    if (!src)
        return nullptr;
    SIZE size = IconSize(icon);
    SurfacePtr cell = NewCell(list.cx, list.cy);
    cairo_t* cr = cairo_create(cell.get());
    // The icon is stretched to the cell: a 32x32 icon in a 16x16 list is scaled by 0.5 on both
    // axes.
    cairo_scale(cr, double(list.cx) / size.cx, double(list.cy) / size.cy);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return cell;
}

}  // namespace

const DragImage& CurrentDragImage() { return Drag(); }

void* DragImageSurface()
{
    // The drag's copy list holds one cell, so its front is the dragged image.
    ImageListData* list = FindList(Drag().list);
    return list && !list->cells.empty() ? list->cells.front().get() : nullptr;
}

SIZE DragImageSize()
{
    ImageListData* list = FindList(Drag().list);
    return list ? SIZE{list->cx, list->cy} : SIZE{0, 0};
}

void SetDragImageListener(std::function<void()> listener) { g_dragListener = std::move(listener); }

void DrawDragImage(HDC dc, POINT at)
{
    const DragImage& d = Drag();
    // ILD_TRANSPARENT keeps the list's background colour off the overlay.
    if (d.dragging && d.visible)
        ImageList_Draw(d.list, d.index, dc, at.x, at.y, ILD_TRANSPARENT);
}

}  // namespace platform::gdi

using namespace platform::gdi;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    // The product is taken in 64 bits so it cannot overflow; 4096x4096 (exactly 2^24 pixels) is
    // accepted, 4097x4096 is refused. The initial and grow counts are not used.
    if (cx <= 0 || cy <= 0 || int64_t{cx} * cy > (int64_t{1} << 24))
        return nullptr;
    auto list = std::make_unique<ImageListData>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    return ToHandle<HIMAGELIST>(Lists().Add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST h)
{
    // The temporary wrapper is dropped first; its destructor clears its handle, so dropping it
    // does not destroy the list a second time.
    WrapperMap().temporary.erase(h);
    return Lists().Remove(Raw(h)) != nullptr;
}

int ImageList_GetImageCount(HIMAGELIST h)
{
    ImageListData* list = FindList(h);
    return list ? static_cast<int>(list->cells.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT count)
{
    ImageListData* list = FindList(h);
    // Shrinking drops cells from the end; growing appends transparent cells.
    if (!list || count > 65536)
        return FALSE;
    while (list->cells.size() > count)
        list->cells.pop_back();
    while (list->cells.size() < count)
        list->cells.push_back(NewCell(list->cx, list->cy));
    return TRUE;
}

namespace {
int AppendCells(HIMAGELIST h, HBITMAP image, HBITMAP mask, COLORREF maskColor)
{
    ImageListData* list = FindList(h);
    if (!list)
        return -1;
    // The mask colour only takes effect on lists created with ILC_MASK; otherwise transparency
    // comes from the mask bitmap alone.
    auto cells = CutCells(*list, image, mask, (list->flags & ILC_MASK) ? maskColor : CLR_NONE);
    if (cells.empty())
        return -1;
    // Returns the index of the first new cell: a list holding 3 cells that gets a 48-wide strip at
    // cx 16 returns 3 and then holds 6.
    int first = static_cast<int>(list->cells.size());
    for (auto& c : cells)
        list->cells.push_back(std::move(c));
    return first;
}
}  // namespace

int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) { return AppendCells(h, image, mask, CLR_NONE); }

int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF maskColor)
{
    return AppendCells(h, image, nullptr, maskColor);
}

int ImageList_ReplaceIcon(HIMAGELIST h, int index, HICON icon)
{
    ImageListData* list = FindList(h);
    // -1 appends; any other index must name an existing cell.
    if (!list || index < -1 || index >= static_cast<int>(list->cells.size()))
        return -1;
    SurfacePtr cell = CellFromIcon(*list, icon);
    if (!cell)
        return -1;
    if (index == -1) {
        list->cells.push_back(std::move(cell));
        return static_cast<int>(list->cells.size()) - 1;
    }
    list->cells[index] = std::move(cell);
    return index;
}

BOOL ImageList_Replace(HIMAGELIST h, int index, HBITMAP image, HBITMAP mask)
{
    ImageListData* list = FindList(h);
    if (!list || index < 0 || index >= static_cast<int>(list->cells.size()))
        return FALSE;
    // Only the first cell cut from the bitmap replaces the slot, and no mask colour is applied.
    auto cells = CutCells(*list, image, mask, CLR_NONE);
    if (cells.empty())
        return FALSE;
    list->cells[index] = std::move(cells.front());
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST h, int index)
{
    ImageListData* list = FindList(h);
    if (!list || index < -1 || index >= static_cast<int>(list->cells.size()))
        return FALSE;
    // Erasing shifts later cells down by one, so indices kept elsewhere for those cells change.
    if (index == -1)
        list->cells.clear();
    else
        list->cells.erase(list->cells.begin() + index);
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST h, int index, UINT)
{
    ImageListData* list = FindList(h);
    if (!list || index < 0 || index >= static_cast<int>(list->cells.size()))
        return nullptr;
    // Through a colour and mask bitmap pair, as the icon interface takes them.
    HDC screen = CreateCompatibleDC(nullptr);
    HBITMAP color = CreateCompatibleBitmap(screen, list->cx, list->cy);
    HBITMAP mask = CreateCompatibleBitmap(screen, list->cx, list->cy);
    DeleteDC(screen);
    GdiObject* c = FindObject(color);
    GdiObject* m = FindObject(mask);
    HICON icon = nullptr;
    if (c && m) {
        cairo_surface_t* cell = list->cells[index].get();
        cairo_surface_flush(cell);
        cairo_surface_flush(c->bitmap.surface.get());
        cairo_surface_flush(m->bitmap.surface.get());
        for (int y = 0; y < list->cy; ++y)
            for (int x = 0; x < list->cx; ++x) {
                // The colour gets the pixel without alpha, and the mask is white where alpha is 0,
                // matching CreateIconIndirect's rule; p = 0x80402010 gives colour 0x402010 and a
                // black mask pixel.
                uint32_t p = Row(cell, y)[x];
                Row(c->bitmap.surface.get(), y)[x] = p & 0x00FFFFFF;
                Row(m->bitmap.surface.get(), y)[x] = (p >> 24) == 0 ? 0x00FFFFFF : 0;
            }
        cairo_surface_mark_dirty(c->bitmap.surface.get());
        cairo_surface_mark_dirty(m->bitmap.surface.get());
        ICONINFO info{TRUE, 0, 0, mask, color};
        icon = CreateIconIndirect(&info);
    }
    // CreateIconIndirect copies the pixels into its own surface, so both temporary bitmaps are
    // deleted whether or not it succeeded.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy)
{
    ImageListData* list = FindList(h);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST h, int index, IMAGEINFO* info)
{
    // Index 2 with cx 16 gives rcImage {32, 0, 48, cy}.
    ImageListData* list = FindList(h);
    if (!list || !info || index < 0 || index >= static_cast<int>(list->cells.size()))
        return FALSE;
    // Cells are stored apart, so no strip bitmap is handed out; the cell's place is as if they
    // stood side by side.
    *info = IMAGEINFO{nullptr, nullptr, 0, 0, {index * list->cx, 0, (index + 1) * list->cx, list->cy}};
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF color)
{
    ImageListData* list = FindList(h);
    if (!list)
        return CLR_NONE;
    // Returns the previous colour; a bad handle also returns CLR_NONE.
    COLORREF old = list->background;
    list->background = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST h)
{
    ImageListData* list = FindList(h);
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_DrawEx(HIMAGELIST h, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF background,
                      COLORREF foreground, UINT style)
{
    ImageListData* list = FindList(h);
    DeviceContext* dc = FindDC(hdc);
    if (!list || !dc || index < 0 || index >= static_cast<int>(list->cells.size()))
        return FALSE;
    // dx and dy only shrink the drawn area: dx 40 with cx 16 draws 16 columns, and dx 10 draws 10.
    int width = dx > 0 ? std::min(dx, list->cx) : list->cx;
    int height = dy > 0 ? std::min(dy, list->cy) : list->cy;
    RECT d = ToDeviceRect(dc->state, {x, y, x + width, y + height});
    Record(*dc, "ImageListDraw", {index, x, y, width, height, static_cast<LONG>(style)},
           {{d.left, d.top}, {d.right, d.bottom}});
    Canvas canvas(*dc);
    // The call has already been recorded; if nothing can be drawn, or the mapped rectangle is
    // empty, it still reports success.
    if (!canvas.Drawable() || d.right <= d.left || d.bottom <= d.top)
        return TRUE;
    // CLR_DEFAULT is resolved to the list's colour first, so ILD_TRANSPARENT then overrides either
    // one.
    if (background == CLR_DEFAULT)
        background = list->background;
    if (style & ILD_TRANSPARENT)
        background = CLR_NONE;
    cairo_t* cr = canvas.Cairo();
    // Save, clip and restore keep this call's clip and source from affecting later drawing on the
    // same context.
    cairo_save(cr);
    cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
    cairo_clip(cr);
    if (background != CLR_NONE && !(style & ILD_MASK)) {
        SetSource(cr, background);
        cairo_paint(cr);
    }
    cairo_surface_t* cell = list->cells[index].get();
    if (style & ILD_MASK) {
        // The mask: black where the image is, white where it is transparent.
        SetSource(cr, RGB(255, 255, 255));
        cairo_paint(cr);
        SetSource(cr, RGB(0, 0, 0));
        // The cell's alpha is the mask, so opaque pixels turn black, transparent ones stay white,
        // and partly transparent ones come out grey.
        cairo_mask_surface(cr, cell, d.left, d.top);
    } else {
        cairo_set_source_surface(cr, cell, d.left, d.top);
        cairo_paint(cr);
        // ILD_SELECTED shares ILD_BLEND50's bit and ILD_FOCUS shares ILD_BLEND25's; when both bits
        // are set, the 0.5 blend wins.
        if (style & (ILD_BLEND50 | ILD_BLEND25)) {
            COLORREF blend = (foreground == CLR_DEFAULT || foreground == CLR_NONE) ? GetSysColor(COLOR_HIGHLIGHT)
                                                                                     : foreground;
            // The group holds the blend colour only where the cell has alpha; it is then laid over
            // the drawn image at a quarter or a half strength.
            cairo_push_group(cr);
            SetSource(cr, blend);
            cairo_mask_surface(cr, cell, d.left, d.top);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, (style & ILD_BLEND50) ? 0.5 : 0.25);
        }
    }
    cairo_restore(cr);
    canvas.Touch(d);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST h, int index, HDC dc, int x, int y, UINT style)
{
    // Draws the whole cell, with the list's background unless the style asks for transparency.
    return ImageList_DrawEx(h, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_BeginDrag(HIMAGELIST h, int index, int dxHotspot, int dyHotspot)
{
    ImageListData* list = FindList(h);
    // A second BeginDrag fails while a drag is active.
    if (!list || index < 0 || index >= static_cast<int>(list->cells.size()) || Drag().dragging)
        return FALSE;
    // The drag keeps its own copy of the cell, so the caller may free its list while dragging.
    HIMAGELIST copy = ImageList_Create(list->cx, list->cy, list->flags, 1, 0);
    ImageListData* own = FindList(copy);
    if (!own)
        return FALSE;
    own->cells.push_back(NewCell(list->cx, list->cy));
    cairo_t* cr = cairo_create(own->cells.back().get());
    cairo_set_source_surface(cr, list->cells[index].get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The drag starts hidden until DragEnter; index 0 refers to the copy's only cell.
    Drag() = DragImage{true, false, nullptr, {0, 0}, copy, 0};
    g_dragHotSpot = {dxHotspot, dyHotspot};
    DragImageChanged();
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y)
{
    if (!Drag().dragging)
        return FALSE;
    Drag().lock = lock;
    Drag().visible = true;
    // With hot spot (8, 4), the point (100, 50) puts the cell's top-left at (92, 46).
    Drag().position = {x - g_dragHotSpot.x, y - g_dragHotSpot.y};
    DragImageChanged();
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y)
{
    if (!Drag().dragging)
        return FALSE;
    Drag().position = {x - g_dragHotSpot.x, y - g_dragHotSpot.y};
    DragImageChanged();
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show)
{
    if (!Drag().dragging)
        return FALSE;
    // Changes only visibility; the lock window and position stay as they are.
    Drag().visible = show;
    DragImageChanged();
    return TRUE;
}

BOOL ImageList_DragLeave(HWND)
{
    if (!Drag().dragging)
        return FALSE;
    // The window argument is not checked; the lock is always cleared.
    Drag().visible = false;
    Drag().lock = nullptr;
    DragImageChanged();
    return TRUE;
}

void ImageList_EndDrag()
{
    if (!Drag().dragging)
        return;
    // The state is reset before the copy is destroyed, so Drag never refers to a freed list, and
    // the listener runs last and sees no drag.
    HIMAGELIST copy = Drag().list;
    Drag() = DragImage{};
    ImageList_Destroy(copy);
    DragImageChanged();
}

// ---- CImageList ----

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    // The new list is attached, so this wrapper's destructor destroys it.
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Attach(HIMAGELIST list)
{
    // Fails on a null handle or when this wrapper already holds a list.
    if (!list || m_hImageList)
        return FALSE;
    m_hImageList = list;
    // Any temporary wrapper for the handle is dropped, so FromHandle returns this one from now on.
    WrapperMap().temporary.erase(list);
    WrapperMap().permanent[list] = this;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    if (list) {
        auto& permanent = WrapperMap().permanent;
        // The entry is erased only if it points at this wrapper, so detaching one wrapper never
        // unregisters another.
        if (auto it = permanent.find(list); it != permanent.end() && it->second == this)
            permanent.erase(it);
    }
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detaching first clears the map entry before the list is destroyed.
    return ImageList_Destroy(Detach());
}

CImageList* CImageList::FromHandle(HIMAGELIST list)
{
    if (!list || !FindList(list))
        return nullptr;
    Wrappers& w = WrapperMap();
    if (auto it = w.permanent.find(list); it != w.permanent.end())
        return it->second;
    // A temporary wrapper lives as long as its list; it never owns it.
    auto& temp = w.temporary[list];
    if (!temp) {
        struct Borrowed : CImageList {
            // Clearing the handle before the base destructor runs makes DeleteImageList return
            // early, so the borrowed list survives its wrapper.
            ~Borrowed() override { m_hImageList = nullptr; }
        };
        temp = std::make_unique<Borrowed>();
        temp->m_hImageList = list;
    }
    return temp.get();
}

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    // Null CBitmap pointers are passed on as null handles.
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                         mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF maskColor)
{
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, maskColor);
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask)
{
    return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(*image) : nullptr,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style)
{
    // A null dc returns FALSE without drawing.
    return dc && ImageList_Draw(m_hImageList, index, dc->m_hDC, pt.x, pt.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT pt, SIZE size, COLORREF background, COLORREF foreground,
                        UINT style)
{
    return dc && ImageList_DrawEx(m_hImageList, index, dc->m_hDC, pt.x, pt.y, size.cx, size.cy, background,
                                  foreground, style);
}
