/*
 * Turns the resource table's icon, cursor and bitmap file bytes into GDI objects. Icons and
 * cursors share one cache keyed by kind and id, so each is built once and the same handle comes
 * back for the rest of the process. A failed build is not cached and is tried again on the next
 * call. Each bitmap call decodes afresh into a new bitmap that the caller owns.
 */
#include "platform/ui/ResourceImages.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ResourceTable.h"

namespace platform::ui {

namespace {

HICON Load(FileResourceKind kind, int id)
{
    static std::map<std::pair<FileResourceKind, int>, HICON> loaded;
    auto it = loaded.find({kind, id});
    if (it != loaded.end())
        return it->second;
    const FileResource* file = ResourceTable::FindFile(kind, id);
    if (!file)
        return nullptr;
    // The bytes are copied because the icon builder takes a vector; the hot spot fields matter
    // only for cursors.
    std::vector<uint8_t> bytes(file->bytes, file->bytes + file->size);
    HICON icon = gdi::CreateIconFromImageBytes(bytes, POINT{file->hotX, file->hotY});
    if (icon)
        loaded[{kind, id}] = icon;
    return icon;
}

}  // namespace

HCURSOR LoadResourceCursor(int id) { return Load(FileResourceKind::Cursor, id); }

HBITMAP LoadResourceBitmap(int id)
{
    const FileResource* file = ResourceTable::FindFile(FileResourceKind::Bitmap, id);
    if (!file)
        return nullptr;
    std::unique_ptr<gdi::Picture> picture = gdi::LoadPicture(std::vector<uint8_t>(file->bytes, file->bytes + file->size));
    if (!picture)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    // If the bitmap cannot be made, null is returned, and the memory DC is still deleted below.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, picture->Width(), picture->Height());
    if (bitmap) {
        // One picture pixel on one bitmap pixel: no blending, so mask colours stay exact.
        HGDIOBJ old = SelectObject(dc, bitmap);
        picture->Draw(dc, RECT{0, 0, picture->Width(), picture->Height()});
        SelectObject(dc, old);
    }
    DeleteDC(dc);
    return bitmap;
}

}  // namespace platform::ui

HICON LoadIcon(HINSTANCE, LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    // A MAKEINTRESOURCE id is carried in the pointer's value, so a cast recovers it; named
    // resources were refused above.
    return platform::ui::Load(platform::ui::FileResourceKind::Icon, static_cast<int>(reinterpret_cast<uintptr_t>(name)));
}
