// The length a run file has with the model's current counts, by its layout.

#include "runfile/CDRK.h"

#include <algorithm>

uint32_t CDRK::ComputeFileLength()
{
    const uint64_t m = static_cast<uint64_t>(GetMeasureCount());
    const uint64_t l = static_cast<uint64_t>(GetLapRecordCount());
    const uint64_t r = static_cast<uint64_t>(GetRunRecordCount());
    const uint64_t c = m_fileInfo.ccCount;
    const uint64_t raw = m_header.rawSize;
    const uint64_t tail = static_cast<uint64_t>(std::max(m_loggerDataSize, 0));
    const int version = m_header.version;
    uint64_t length = 0;
    if (version < DRK_VERSION_500) {
        length = DRK_FIXED_SIZE_V400 + sizeof(DRK_MEASURE) * m + sizeof(DRK_LAP) * l + raw;
    } else if (version < DRK_VERSION_600) {
        // The record area takes whole 64-KiB regions; only the low 16 bits of its count are kept.
        const uint64_t regions = static_cast<uint16_t>((l + 4 * m + 8) / 256);
        const uint64_t extra = version < DRK_VERSION_550 ? 1 : 3;
        length = uint64_t{DRK_V550_ALIGNMENT} * (regions + extra) + tail;
    } else {
        length = 32 * (33 * m + 3 * c + 129 * r + 9 * l + 71) + raw;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
}
