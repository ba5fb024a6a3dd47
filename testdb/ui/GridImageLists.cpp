/*
 * Builds the image lists that the run manager's tree grids draw with. Each list is cut from a
 * bitmap resource into 16-pixel pictures, and their cyan pixels become transparent through the
 * mask. SetUpGridImages loads the row list, gives it to the grid and reads the first picture's
 * size into the caller's indent and height. It then loads the cell pictures into a local list and
 * copies them, icon by icon, into the caller's cells list.
 */
#include "testdb/ui/GridImageLists.h"

#include "controls/CXSuperGridCtrl.h"
#include "platform/gdi/CBitmap.h"
#include "resources/ids.h"
#include "platform/ui/ResourceImages.h"

namespace {

constexpr int PICTURE_SIZE = 16;
constexpr COLORREF IMAGE_KEY = RGB(0, 255, 255);

} // namespace

BOOL LoadGridImageList(CImageList& list, int bitmapId)
{
    HBITMAP handle = platform::ui::LoadResourceBitmap(bitmapId);
    if (!handle)
        return FALSE;
    CBitmap bitmap;
    // Attaching hands the loaded handle to the CBitmap object, which owns it from here on, on
    // every return path.
    bitmap.Attach(handle);
    if (!list.Create(PICTURE_SIZE, PICTURE_SIZE, ILC_COLOR24 | ILC_MASK, 0, 1))
        return FALSE;
    return list.Add(&bitmap, IMAGE_KEY) != -1;
}

BOOL CopyGridImageList(CImageList& source, CImageList& target)
{
    // Deleting first means a second call starts from an empty list instead of creating over an
    // existing one.
    target.DeleteImageList();
    if (!target.Create(PICTURE_SIZE, PICTURE_SIZE, ILC_COLOR24 | ILC_MASK, 0, 1))
        return FALSE;
    for (int i = 0; i < source.GetImageCount(); ++i) {
        // Each extracted icon is a new handle, so it is destroyed once Add has taken its picture.
        HICON icon = source.ExtractIcon(i);
        target.Add(icon);
        DestroyIcon(icon);
    }
    return TRUE;
}

BOOL SetUpGridImages(CXSuperGridCtrl& grid, CImageList& rows, CImageList& cells, int& cxImage, int& cyImage)
{
    if (!LoadGridImageList(rows, IDB_SELECTION_TREE))
        return FALSE;
    grid.SetImageList(&rows, LVSIL_SMALL);
    IMAGEINFO info{};
    // When the row list has no picture 0, cxImage and cyImage keep the values the caller passed
    // in.
    if (rows.GetImageInfo(0, &info)) {
        cxImage = info.rcImage.right - info.rcImage.left;
        cyImage = info.rcImage.bottom - info.rcImage.top;
    }
    CImageList cellPictures;
    return LoadGridImageList(cellPictures, IDB_SELECTION_TREE_CELLS) && CopyGridImageList(cellPictures, cells);
}
