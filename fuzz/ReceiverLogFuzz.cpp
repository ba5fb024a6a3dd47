// Feeds arbitrary bytes to the receiver-log parser as a whole log, and converts every record it
// accepts the way the track processing does.

#include "gps/CDATFileParser.h"
#include "gps/CParserException.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GPS_RAW_SEGMENT_LIST segments;
    try {
        CDATFileParser::ParseRrk(std::string_view(reinterpret_cast<const char*>(data), size), segments);
    } catch (const CParserException&) {
        // A refused log keeps the segments read before the failure; they are walked below.
    }
    double total = 0.0;
    for (const GPS_RAW_SEGMENT& segment : segments) {
        for (const NAV_SOL_SAMPLE& sample : segment.samples)
            total += static_cast<double>(sample.masterClk_ms);
    }
    return total < 0.0 ? -1 : 0;
}
