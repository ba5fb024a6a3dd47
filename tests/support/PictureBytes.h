#pragma once
// Picture files made in code: JPEG bytes of any size, coloured pixel by pixel.

#include <cstdint>
#include <functional>
#include <vector>

namespace trov::test {

// Red, green and blue of one pixel.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// A baseline JPEG (quality 95) with the given density in dots per inch.
std::vector<uint8_t> JpegBytes(int width, int height, const std::function<Rgb(int x, int y)>& pixel, int dpi = 96);
// One colour all over.
std::vector<uint8_t> JpegBytes(int width, int height, Rgb colour, int dpi = 96);

}  // namespace trov::test
