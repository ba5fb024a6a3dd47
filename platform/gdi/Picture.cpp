/*
 * Decodes PNG, JPEG and BMP bytes into Cairo ARGB32 image surfaces and wraps each one in a
 * Picture, which owns the surface and destroys it. LoadPicture picks the decoder from the leading
 * bytes. PNG goes through Cairo's stream reader. JPEG goes through libjpeg, whose fatal errors
 * longjmp back to the decoder. BMP is read here, for uncompressed 1, 4, 8, 24 and 32 bit data and
 * for 8-bit run-length data. The stored density becomes a size in hundredths of a millimetre. Draw
 * records the call, then paints the surface stretched into a DC rectangle.
 */
#include "platform/gdi/Picture.h"

#include <cairo.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/gdi/internal/Canvas.h"

namespace platform::gdi {

namespace {

// Largest width or height accepted for a new surface; BMP headers are checked against it before
// any palette or pixel data is read.
constexpr int kMaxSide = 32768;
// Hundredths of a millimetre in an inch (25.4 mm).
constexpr double kHimetricPerInch = 2540.0;

SIZE Himetric(int width, int height, double dpiX, double dpiY)
{
    // A density of zero, which is what formats that store none leave behind, falls back to 96 dpi
    // on both axes. Example: 200 pixels at 72 dpi gives 200 * 2540 / 72 = 7055.6, which the + 0.5
    // rounds to 7056.
    if (dpiX <= 0 || dpiY <= 0)
        dpiX = dpiY = 96.0;
    return {static_cast<LONG>(width * kHimetricPerInch / dpiX + 0.5),
            static_cast<LONG>(height * kHimetricPerInch / dpiY + 0.5)};
}

cairo_surface_t* NewSurface(int width, int height)
{
    // Empty or oversized sizes fail before Cairo is asked, and a surface Cairo could not make is
    // destroyed, so callers only ever test for null.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Our decoders write the pixels themselves: without telling Cairo, it takes a new surface as
// still clear and paints nothing from it.
cairo_surface_t* MarkWritten(cairo_surface_t* s)
{
    if (s)
        cairo_surface_mark_dirty(s);
    return s;
}

// Writes one opaque pixel with red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to
// 7. The row is found through the stride because rows may be padded. Nothing checks bounds here:
// callers must keep x and y inside the surface.
void PutPixel(cairo_surface_t* s, int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    row[x] = 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

// ---- PNG (Cairo) ----

struct ByteReader {
    // The whole input plus the offset of the next unread byte, which ReadBytes advances.
    const std::vector<uint8_t>* bytes;
    size_t at;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<ByteReader*>(closure);
    // A request past the end fails the read, so Cairo ends with an error status instead of reading
    // outside the vector.
    if (r->at + length > r->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* DecodePng(const std::vector<uint8_t>& bytes)
{
    ByteReader reader{&bytes, 0};
    // Cairo calls ReadBytes repeatedly with the reader as closure; even on failure it returns a
    // surface, which must then be destroyed.
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&ReadBytes, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// ---- JPEG (libjpeg) ----

struct JpegError {
    // The manager comes first, so the pointer libjpeg keeps in info.err can be cast back to the
    // whole JpegError in JpegFail.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info)
{
    // libjpeg must not end the process: return to the decoder, which fails softly.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Only trivially destructible locals live between setjmp and a possible longjmp.
cairo_surface_t* DecodeJpeg(const std::vector<uint8_t>& bytes, double& dpiX, double& dpiY)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &JpegFail;
    // Volatile because it changes after setjmp and is read again after a longjmp, so the error
    // branch sees the surface that was really made.
    cairo_surface_t* volatile surface = nullptr;
    // Returns nonzero, a second time, when libjpeg reports a fatal error in any call below.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Requests RGB output, so each scanline holds three bytes per pixel with red first.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    surface = NewSurface(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    // Only three-component output is copied, matching the three bytes per pixel of the row buffer.
    if (!surface || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        if (surface)
            cairo_surface_destroy(surface);
        return nullptr;
    }
    // One scanline buffer from libjpeg's image pool, which jpeg_destroy_decompress releases.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, row, 1);
        for (JDIMENSION x = 0; x < info.output_width; ++x)
            PutPixel(surface, static_cast<int>(x), y, row[0][x * 3], row[0][x * 3 + 1], row[0][x * 3 + 2]);
    }
    // JFIF density units: 1 means dots per inch and 2 means dots per centimetre, so it is
    // multiplied by 2.54. Any other unit leaves dpiX and dpiY at zero, and the 96 dpi fallback
    // applies.
    if (info.density_unit == 1) {
        dpiX = info.X_density;
        dpiY = info.Y_density;
    } else if (info.density_unit == 2) {
        dpiX = info.X_density * 2.54;
        dpiY = info.Y_density * 2.54;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return surface;
}

// ---- BMP (our reader) ----

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

cairo_surface_t* DecodeBmp(const std::vector<uint8_t>& b, double& dpiX, double& dpiY)
{
    // File header (14 bytes) and BITMAPINFOHEADER (at least 40); every size checked against the file.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return nullptr;
    uint32_t dataOffset = U32(&b[10]);
    uint32_t headerSize = U32(&b[14]);
    // The info header must fit in the file, since the palette starts right after it at 14 +
    // headerSize.
    if (headerSize < 40 || 14 + static_cast<uint64_t>(headerSize) > b.size())
        return nullptr;
    int32_t width = static_cast<int32_t>(U32(&b[18]));
    int32_t rawHeight = static_cast<int32_t>(U32(&b[22]));
    uint16_t bits = U16(&b[28]);
    uint32_t compression = U32(&b[30]);
    uint32_t colorsUsed = U32(&b[46]);
    // A negative height means rows are stored top to bottom. Its magnitude is taken in 64 bits so
    // the most negative int32 cannot overflow.
    bool topDown = rawHeight < 0;
    int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    bool rle8 = compression == 1;
    if (!((compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) ||
          (rle8 && bits == 8)))
        return nullptr;
    // The header stores pixels per metre, and 0.0254 metres make an inch, so 3780 becomes about 96
    // dpi. A zero stays zero and later means 96 dpi.
    dpiX = U32(&b[38]) * 0.0254;
    dpiY = U32(&b[42]) * 0.0254;

    std::vector<uint32_t> palette;
    if (bits <= 8) {
        // Zero colours used means the full 2^bits table, for example 256 for 8 bits. Each entry is
        // four bytes with blue first.
        uint32_t count = colorsUsed ? colorsUsed : (1u << bits);
        if (count > 256)
            return nullptr;
        uint64_t at = 14 + static_cast<uint64_t>(headerSize);
        // Together with the 256 limit, this keeps every palette read inside the file.
        if (at + count * 4ull > b.size())
            return nullptr;
        for (uint32_t i = 0; i < count; ++i)
            palette.push_back(U32(&b[at + i * 4]));
    }
    if (dataOffset >= b.size())
        return nullptr;
    cairo_surface_t* s = NewSurface(width, static_cast<int>(height));
    if (!s)
        return nullptr;
    // Cairo is flushed before its pixel memory is written directly.
    cairo_surface_flush(s);
    auto put = [&](int x, int row, uint32_t bgr) {
        // Bottom-up files store the lowest row first: with a height of 4, row 0 lands on y 3.
        int y = topDown ? row : static_cast<int>(height) - 1 - row;
        PutPixel(s, x, y, (bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    };
    // Indexes beyond the palette read as black instead of failing the picture.
    auto fromPalette = [&](uint32_t index) { return index < palette.size() ? palette[index] : 0u; };
    const uint8_t* data = b.data() + dataOffset;
    size_t available = b.size() - dataOffset;
    bool ok = true;
    if (rle8) {
        // Pixels not written by the runs stay as the first palette entry, as documented.
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
                put(x, row, fromPalette(0));
        size_t i = 0;
        int x = 0, row = 0;
        // Each step reads a count byte and a value byte. Decoding stops at the end of the data,
        // after the last row, or at a damaged escape.
        while (ok && i + 1 < available && row < height) {
            uint8_t count = data[i], value = data[i + 1];
            i += 2;
            // An encoded run: count copies of one palette index, cut off at the right edge.
            if (count > 0) {
                for (int k = 0; k < count && x < width; ++k)
                    put(x++, row, fromPalette(value));
            } else if (value == 0) {
                // Escape 0,0 ends the line.
                x = 0;
                ++row;
            } else if (value == 1) {
                // Escape 0,1 ends the bitmap; the rows not yet reached keep the background.
                break;
            } else if (value == 2) {
                // Escape 0,2 moves right and down by the two bytes that follow.
                if (i + 1 >= available)
                    ok = false;
                else {
                    x += data[i];
                    row += data[i + 1];
                    i += 2;
                }
            } else {
                // An absolute run of `value` indexes, padded to a whole word.
                if (i + value > available)
                    ok = false;
                for (int k = 0; ok && k < value; ++k)
                    if (x < width)
                        put(x++, row, fromPalette(data[i + k]));
                // An odd run skips one padding byte, so 5 indexes consume 6 bytes.
                i += value + (value & 1);
            }
        }
    } else {
        // Rows are padded to whole 4-byte words: width 10 at 24 bits needs 30 bytes, stored in 32.
        uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
        // Every row must be present before any is read.
        if (stride * static_cast<uint64_t>(height) > available)
            ok = false;
        for (int row = 0; ok && row < height; ++row) {
            const uint8_t* p = data + stride * row;
            for (int x = 0; x < width; ++x) {
                switch (bits) {
                // Bit 7 of each byte is the leftmost pixel, so x 10 is bit 5 of byte 1.
                case 1: put(x, row, fromPalette((p[x / 8] >> (7 - x % 8)) & 1)); break;
                // An even x takes the high nibble and an odd x the low one.
                case 4: put(x, row, fromPalette((p[x / 2] >> (x % 2 ? 0 : 4)) & 0xF)); break;
                case 8: put(x, row, fromPalette(p[x])); break;
                // Blue, green and red bytes, assembled into the same layout as a palette entry.
                case 24: put(x, row, p[x * 3] | (p[x * 3 + 1] << 8) | (p[x * 3 + 2] << 16)); break;
                // The fourth byte is ignored, and PutPixel makes the pixel opaque.
                default: put(x, row, U32(p + x * 4) & 0xFFFFFF); break;
                }
            }
        }
    }
    if (!ok) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // Tells Cairo its pixel memory changed after the flush.
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

Picture::~Picture()
{
    if (m_surface)
        cairo_surface_destroy(static_cast<cairo_surface_t*>(m_surface));
}

COLORREF Picture::PixelAt(int x, int y) const
{
    // Coordinates outside the picture give CLR_INVALID instead of reading past the surface.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    auto* s = static_cast<cairo_surface_t*>(m_surface);
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    return ColorOf(row[x]);
}

BOOL Picture::Draw(HDC hdc, const RECT& dest) const
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return FALSE;
    RECT d = ToDeviceRect(dc->state, dest);
    // The recorded arguments are the logical rectangle and the picture size; the points are its
    // device corners.
    Record(*dc, "DrawPicture", {dest.left, dest.top, dest.right, dest.bottom, m_width, m_height},
           {{d.left, d.top}, {d.right, d.bottom}});
    PaintSurface(*dc, static_cast<cairo_surface_t*>(m_surface), d, CAIRO_FILTER_BILINEAR);
    return TRUE;
}

std::unique_ptr<Picture> LoadPicture(const std::vector<uint8_t>& bytes)
{
    double dpiX = 0, dpiY = 0;
    cairo_surface_t* s = nullptr;
    // The format comes from the signature, not the file name: the eight-byte PNG signature, the
    // JPEG start marker followed by 0xFF, or "BM". Anything else stays null.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
        s = DecodePng(bytes);
    else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        s = MarkWritten(DecodeJpeg(bytes, dpiX, dpiY));
    else if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        s = MarkWritten(DecodeBmp(bytes, dpiX, dpiY));
    if (!s)
        return nullptr;
    // Built with new because the constructor is private and only this friend may call it.
    std::unique_ptr<Picture> picture(new Picture);
    picture->m_surface = s;
    picture->m_width = cairo_image_surface_get_width(s);
    picture->m_height = cairo_image_surface_get_height(s);
    // dpiX and dpiY are still 0 for a PNG and for a JPEG without density, and Himetric turns that
    // into 96 dpi.
    picture->m_himetric = Himetric(picture->m_width, picture->m_height, dpiX, dpiY);
    return picture;
}

std::unique_ptr<Picture> LoadPictureFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    // The whole file is read into memory; an empty or unrecognised file gets null from
    // LoadPicture.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadPicture(bytes);
}

}  // namespace platform::gdi
