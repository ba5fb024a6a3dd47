// The length a run file has with the model's current counts, by its layout.

#include "runfile/CDRK.h"

#include <algorithm>

uint32_t CDRK::ComputeFileLength()
{
    // The counts the header and file info state, not the records held: a reader stores this length
    // while it drops old math channels, before it holds any record.
    const uint64_t m = static_cast<uint64_t>(std::max<int>(m_header.channelCount, 0));
    const uint64_t l = static_cast<uint64_t>(std::max<int>(m_header.lapCount, 0));
    const uint64_t r = m_fileInfo.runCount;
    const uint64_t c = m_fileInfo.ccCount;
    const uint64_t raw = m_header.rawSize;
    const uint64_t tail = static_cast<uint64_t>(std::max(m_loggerDataSize, 0));
    const int version = m_header.version;
    uint64_t length = 0;
    if (version < DRK_VERSION_500) {
        length = DRK_FIXED_SIZE_V400 + sizeof(DRK_MEASURE) * m + sizeof(DRK_LAP) * l + raw;
    } else if (version < DRK_VERSION_600) {
        // The logger data that the writers carry over, behind the records and sample areas.
        length = ComputeLoggerLayout(version >= DRK_VERSION_550).dataOffset + tail;
    } else {
        length = 32 * (33 * m + 3 * c + 129 * r + 9 * l + 71) + raw;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
}

CDRK::LoggerLayout CDRK::ComputeLoggerLayout(BOOL withSampleAreas) const
{
    const uint64_t recordsEnd = DRK_FIXED_SIZE_V500 +
                                uint64_t(GetMeasureCount()) * (sizeof(DRK_MEASURE) + sizeof(DRK_MEASURE_EXT)) +
                                uint64_t(GetLapRecordCount()) * (sizeof(DRK_LAP) + sizeof(DRK_LAP_INFO));
    LoggerLayout layout;
    uint64_t end = recordsEnd;
    if (withSampleAreas) {
        layout.sampleAreas = std::min(GetLoggedMeasureCount(), 2);
        for (int c = 0; c < layout.sampleAreas; ++c) {
            layout.sampleAreaAt[c] = NextLoggerLayoutBoundary(end);
            end = layout.sampleAreaAt[c] + 2 * uint64_t{m_measureRecords[c].sampleCount};
        }
    }
    layout.dataOffset = NextLoggerLayoutBoundary(end);
    return layout;
}
