/*
 * Sizes a reusable row-major matrix; the storage never shrinks, and without zero-fill the earlier
 * values stay.
 */
#include "gps/GpsMatrix.h"

#include <algorithm>

void GPS_MATRIX::Resize(uint16_t newRows, uint16_t newColumns, bool zeroFill)
{
    const size_t needed = static_cast<size_t>(newRows) * newColumns;
    if (data.size() < needed)
        data.resize(needed);
    if (zeroFill)
        std::fill(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(needed), 0.0);
    rows = newRows;
    columns = newColumns;
}
