#pragma once
// Dense row-major matrix of doubles for the polynomial fits. Its storage is kept between
// resizes, so a pass that fits window after window allocates only when a window grows.

#include <cstddef>
#include <cstdint>
#include <vector>

struct GPS_MATRIX
{
    std::vector<double> data;
    uint16_t rows = 0;
    uint16_t columns = 0;

    // Reallocates only when the storage is too small; zero-fills when asked.
    void Resize(uint16_t newRows, uint16_t newColumns, bool zeroFill);
    double& At(uint16_t r, uint16_t c) { return data[static_cast<size_t>(r) * columns + c]; }
    double At(uint16_t r, uint16_t c) const { return data[static_cast<size_t>(r) * columns + c]; }
};
