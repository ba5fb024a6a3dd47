// Decodes a download built from the input and assembles its analysis file, checking that the
// file's sizes agree with its records.

#include "fuzz/LoggerDataInput.h"
#include "runfile/LoggerDownload.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> BuildDownload(const uint8_t* data, size_t size)
{
    using namespace logger_fuzz;
    // Bit 0 picks the extended model and bit 1 the old layout, whose stream starts at 0x6000
    // instead of 0x10000.
    const bool extended = data[LAYOUT] & 1;
    const bool oldLayout = data[LAYOUT] & 2;
    const size_t dataStart = oldLayout ? 0x6000 : 0x10000;
    std::vector<BYTE> download(dataStart, 0);
    // In the old layout the model block lies inside the stream, which then decides the layout.
    if (!oldLayout) {
        const uint32_t model = extended ? 42 : 1;
        // The model word is stored in host byte order at 0x8004: 42 when extended, 1 otherwise.
        std::memcpy(&download[0x8004], &model, 4);
    }
    download[192 + 1] = oldLayout ? 0x01 : 0x02;   // firmware 0x0102xx or 0x0201xx, big-endian
    for (size_t j = 0; j < 4; ++j) {
        download[j] = data[CATEGORIES + j];
        download[48 + j] = data[SAMPLING_CODES + j];
        download[7696 + j] = data[EXTRA_CATEGORIES + j];
    }
    // Scan slots default to 255, and the first 32 are then overwritten from the input.
    std::memset(&download[200], 255, extended ? 2000 : 5000);
    std::memcpy(&download[200], data + SCAN_LIST, SCAN_ENTRIES);
    // Every input byte after the compact setup becomes the stream that follows the setup area.
    download.insert(download.end(), data + STREAM, data + size);
    return download;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs shorter than the compact setup are skipped, so BuildDownload can read all its fixed
    // offsets.
    if (size < logger_fuzz::STREAM)
        return 0;
    const std::vector<BYTE> download = BuildDownload(data, size);
    const LOGGER_DOWNLOAD decoded = DecodeLoggerDownload(download, data[logger_fuzz::FAMILY], "01-01-26 00:00:00");
    if (decoded.code != LOGGER_OK)
        return 0;
    const std::vector<BYTE> file = BuildAnalysisFile(decoded, download);
    uint32_t samples = 0;
    for (size_t m = 0; m < decoded.measures.size(); ++m) {
        Check(decoded.measures[m].sampleCount == decoded.samples[m].size());
        samples += decoded.measures[m].sampleCount;
    }
    // The raw size counts two bytes per sample, summed over all measures.
    Check(decoded.header.rawSize == 2 * samples);
    Check(!decoded.laps.empty());
    Check(static_cast<size_t>(decoded.header.lapCount) == decoded.laps.size());
    uint32_t length;
    uint32_t offset;
    // The file's total length is at byte 84 and the download's offset at byte 150. The download
    // must start on a 64 KB boundary and end the file.
    std::memcpy(&length, &file[84], 4);
    std::memcpy(&offset, &file[150], 4);
    Check(length == file.size() && offset % 65536 == 0 && offset + download.size() == file.size());
    return 0;
}
