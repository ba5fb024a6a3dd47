/*
 * Encodes an RGB picture to JPEG in memory with libjpeg. jpeg_mem_dest collects the output in a
 * library-allocated buffer, and rows are built one scanline at a time from the pixel callback. The
 * result is copied into a vector. The second overload paints every pixel one colour.
 */
#include "tests/support/PictureBytes.h"

#include <cstdio>  // before the JPEG library, which needs FILE
#include <cstdlib>

#include <jpeglib.h>

namespace trov::test {

std::vector<uint8_t> JpegBytes(int width, int height, const std::function<Rgb(int x, int y)>& pixel, int dpi)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Density unit 1 means dots per inch, so the JFIF header carries dpi as the resolution.
    info.density_unit = 1;
    info.X_density = info.Y_density = static_cast<UINT16>(dpi);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            Rgb c = pixel(x, y);
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    // jpeg_mem_dest allocates with malloc, so free, not delete, releases it.
    std::free(buffer);
    return bytes;
}

std::vector<uint8_t> JpegBytes(int width, int height, Rgb colour, int dpi)
{
    return JpegBytes(width, height, [colour](int, int) { return colour; }, dpi);
}

}  // namespace trov::test
