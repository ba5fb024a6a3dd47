// Pictures: JPEG, PNG and BMP bytes built here, decoded, sized and drawn stretched.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/CDC.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/support/PictureBytes.h"

using platform::gdi::LoadPicture;

namespace {

std::vector<uint8_t> Png(int width, int height, COLORREF color)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> bytes;
    // The callback appends each chunk of encoded bytes to the vector. Returning success lets cairo
    // go on writing.
    cairo_surface_write_to_png_stream(
        s,
        [](void* out, const unsigned char* data, unsigned int length) {
            auto* v = static_cast<std::vector<uint8_t>*>(out);
            v->insert(v->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

std::vector<uint8_t> Jpeg(int width, int height, COLORREF color, int dpi)
{
    return trov::test::JpegBytes(width, height, {GetRValue(color), GetGValue(color), GetBValue(color)}, dpi);
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    // The value is written little-endian. For example, 40 becomes the bytes 28 00 00 00.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A BMP with the given bit count, compression, palette and pixel data (bottom-up rows).
std::vector<uint8_t> Bmp(int width, int height, uint16_t bits, uint32_t compression, std::vector<uint32_t> palette,
                         std::vector<uint8_t> data)
{
    std::vector<uint8_t> b{'B', 'M'};
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry. With two entries it starts at 62.
    uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    Put32(b, offset + static_cast<uint32_t>(data.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height));
    // Planes is a 16-bit 1. The bit count below is also 16-bit, with only its low byte written.
    b.push_back(1);
    b.push_back(0);
    b.push_back(static_cast<uint8_t>(bits));
    b.push_back(0);
    // 0 is uncompressed BI_RGB and 1 is BI_RLE8.
    Put32(b, compression);
    Put32(b, static_cast<uint32_t>(data.size()));
    // The value is in pixels per metre: 7874 × 0.0254 ≈ 200 dpi.
    Put32(b, 7874);  // 200 dpi
    Put32(b, 7874);
    // The number of colours used is the palette size, and 0 means all of them are important.
    Put32(b, static_cast<uint32_t>(palette.size()));
    Put32(b, 0);
    for (uint32_t c : palette)
        Put32(b, c);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace

TEST(Picture, PngAndJpegDecodeWithTheirSizes)
{
    auto png = LoadPicture(Png(30, 20, RGB(10, 200, 30)));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->Width(), 30);
    EXPECT_EQ(png->PixelAt(29, 19), RGB(10, 200, 30));
    // 30 / 96 in = 7.9375 mm, which is 793.75 hundredths of a millimetre, rounded to 794.
    EXPECT_EQ(png->HimetricSize().cx, 794);  // 30 px at 96 dpi

    auto jpeg = LoadPicture(Jpeg(16, 8, RGB(200, 40, 40), 300));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->Height(), 8);
    COLORREF c = jpeg->PixelAt(8, 4);
    // JPEG is lossy, so the channels are compared within 6 levels.
    EXPECT_NEAR(GetRValue(c), 200, 6);
    EXPECT_NEAR(GetGValue(c), 40, 6);
    EXPECT_EQ(jpeg->HimetricSize().cx, 135);  // 16 px at 300 dpi
}

TEST(Picture, BmpKindsDecodeAndDamagedFilesAreRefused)
{
    // 24-bit, bottom-up, rows padded to 4 bytes: bottom row blue, top row red.
    auto bgr = LoadPicture(Bmp(1, 2, 24, 0, {}, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}));
    ASSERT_TRUE(bgr);
    // Rows are stored bottom-up, so the first stored row (BGR FF 00 00, blue) is y = 1. The second
    // (00 00 FF, red) is y = 0.
    EXPECT_EQ(bgr->PixelAt(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(bgr->PixelAt(0, 1), RGB(0, 0, 255));
    // 1 px at 200 dpi is 0.127 mm, which is 12.7 hundredths of a millimetre, rounded to 13.
    EXPECT_EQ(bgr->HimetricSize().cx, 13);  // 200 dpi

    // 8-bit RLE: a run of three index 1, an absolute run of 1, 0, 1 on the next row, end.
    std::vector<uint32_t> palette{0x000000, 0x00FF00};
    // The data reads: 3,1 is three pixels of green index 1 on the bottom row; 0,0 ends the line;
    // 0,3 is an absolute run of 1,0,1 padded to an even length; 0,1 ends the bitmap.
    auto rle = LoadPicture(Bmp(3, 2, 8, 1, palette, {3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1}));
    ASSERT_TRUE(rle);
    EXPECT_EQ(rle->PixelAt(2, 1), RGB(0, 255, 0));
    EXPECT_EQ(rle->PixelAt(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(rle->PixelAt(2, 0), RGB(0, 255, 0));

    // 1-bit with its two-colour palette.
    auto mono = LoadPicture(Bmp(8, 1, 1, 0, {0x000000, 0xFFFFFF}, {0x80, 0, 0, 0}));
    ASSERT_TRUE(mono);
    // The top bit of 0x80 is pixel 0, index 1 (white). The other bits are index 0 (black), and the
    // row is padded to 4 bytes.
    EXPECT_EQ(mono->PixelAt(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(mono->PixelAt(1, 0), RGB(0, 0, 0));

    // The header claims 100x100 at 24 bits, but only 3 bytes of pixels follow.
    std::vector<uint8_t> truncated = Bmp(100, 100, 24, 0, {}, {1, 2, 3});
    EXPECT_FALSE(LoadPicture(truncated));
    EXPECT_FALSE(LoadPicture(Bmp(0, 5, 24, 0, {}, {})));
    // Four rows of 8 bytes would hold a 4x4 16-bit image, yet this kind is refused.
    EXPECT_FALSE(LoadPicture(Bmp(4, 4, 16, 0, {}, std::vector<uint8_t>(32))));
    std::vector<uint8_t> jpeg = Jpeg(8, 8, 0, 96);
    // The JPEG is cut to a third of its length.
    jpeg.resize(jpeg.size() / 3);
    EXPECT_FALSE(LoadPicture(jpeg));
    EXPECT_FALSE(LoadPicture({'n', 'o', 'p', 'e'}));
}

TEST(Picture, DrawsStretchedIntoALogicalRectangle)
{
    // Decoded by Cairo (PNG) and by our own decoders (JPEG, BMP) alike.
    for (const auto& bytes : {Png(2, 2, RGB(0, 0, 200)), Jpeg(2, 2, RGB(0, 0, 200), 96),
                              Bmp(1, 1, 24, 0, {}, {200, 0, 0, 0})}) {
        auto picture = LoadPicture(bytes);
        ASSERT_TRUE(picture);
        platform::gdi::RecordingDC dc({100, 100, true, true});
        dc.SetMapMode(MM_HIMETRIC);
        // MM_HIMETRIC has y pointing up, so the bottom is negative. 1270 units are 12.7 mm, half
        // an inch, which covers pixels 0 to 47.
        picture->Draw(dc, {0, 0, 1270, -1270});  // half an inch: 48 pixels
        // The map mode goes back to MM_TEXT so that GetPixel takes device pixels.
        dc.SetMapMode(MM_TEXT);
        COLORREF inside = dc.GetPixel(47, 47);  // JPEG may round a level
        EXPECT_LE(GetRValue(inside) + GetGValue(inside), 2);
        EXPECT_NEAR(GetBValue(inside), 200, 2);
        // (48,48) is the first pixel outside the rectangle, so the stretch must stop exactly
        // there.
        EXPECT_EQ(dc.GetPixel(48, 48), RGB(255, 255, 255));
        EXPECT_EQ(dc.GetRecorder().Named("DrawPicture").size(), 1u);
    }
}
