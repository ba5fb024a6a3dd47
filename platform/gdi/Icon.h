#pragma once
// Icons: ARGB images with a hot spot, made from a colour and a mask bitmap (or picture bytes)
// and drawn with their transparency.

#include <cstdint>
#include <vector>

#include "platform/gdi/GdiDefs.h"

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

constexpr UINT DI_MASK = 0x1, DI_IMAGE = 0x2, DI_NORMAL = 0x3;

// A mask pixel that is white leaves the icon transparent there; without a colour bitmap the
// icon is black where the mask is black.
HICON CreateIconIndirect(const ICONINFO* info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
// Fills info with new bitmaps (colour and mask) that the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// width/height 0: the icon's own size.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                UINT flags);

namespace platform::gdi {
// An icon from PNG, BMP or JPEG bytes (what resource icons are stored as); null when unreadable.
HICON CreateIconFromImageBytes(const std::vector<uint8_t>& bytes, POINT hotSpot = {0, 0});
// The icon's size in pixels ({0, 0} for a bad handle).
SIZE IconSize(HICON icon);
// The icon's ARGB surface (cairo_surface_t*), for the image list and the display; null for a bad handle.
void* IconSurface(HICON icon);
}  // namespace platform::gdi
