#pragma once
// Pictures from JPEG, PNG and BMP bytes, drawn stretched onto any DC.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiDefs.h"

namespace platform::gdi {

class Picture {
public:
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int Width() const { return m_width; }    // pixels
    int Height() const { return m_height; }
    // The size in 0.01 mm, from the file's density (96 dpi when it gives none).
    SIZE HimetricSize() const { return m_himetric; }
    COLORREF PixelAt(int x, int y) const;
    // Draws the whole picture stretched (bilinear) into a logical rectangle of dc.
    BOOL Draw(HDC dc, const RECT& dest) const;
    // The decoded image (cairo_surface_t*, ARGB32), for icons made from pictures.
    void* CairoSurface() const { return m_surface; }

private:
    friend std::unique_ptr<Picture> LoadPicture(const std::vector<uint8_t>& bytes);
    Picture() = default;
    void* m_surface = nullptr;  // cairo_surface_t, ARGB32
    int m_width = 0;
    int m_height = 0;
    SIZE m_himetric{0, 0};
};

// Null when the bytes are not a picture of a known kind, or are damaged.
std::unique_ptr<Picture> LoadPicture(const std::vector<uint8_t>& bytes);
std::unique_ptr<Picture> LoadPictureFile(const std::string& path);
// A new bitmap of the picture, transparent parts white (the usual mask colour of image-list
// strips); null when the bytes are no picture. The caller deletes it.
HBITMAP CreateBitmapFromImageBytes(const std::vector<uint8_t>& bytes);

}  // namespace platform::gdi
