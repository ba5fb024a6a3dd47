/*
 * Wraps a logger download in a version-500 run file. The download is decoded, BuildAnalysisFile
 * lays out the analysis file with the download at its end, and the bytes between the records and
 * the download are then zeroed. WriteVersion500RunFile stores the result on disk.
 */
#include "tests/support/Version500RunFile.h"

#include "runfile/LoggerDownload.h"

#include <algorithm>
#include <cstdio>

namespace trov::test {

std::vector<uint8_t> Version500RunFile(const std::vector<uint8_t>& download, BYTE familyCode)
{
    const LOGGER_DOWNLOAD decoded = DecodeLoggerDownload(download, familyCode, "14-12-26 12:00:00");
    // A download that does not decode yields an empty vector, which the writer reports as a
    // failure.
    if (decoded.code != LOGGER_OK)
        return {};
    // The run file is the analysis file without its sample areas: those stay in the download.
    std::vector<uint8_t> file = BuildAnalysisFile(decoded, download);
    // The records are the fixed part, then a measure and its extension for each channel, then a
    // lap and its lap info for each lap. For example, two measures and three laps add 2 × (measure
    // + extension) + 3 × (lap + info) bytes.
    const size_t records = DRK_FIXED_SIZE_V500 + (sizeof(DRK_MEASURE) + sizeof(DRK_MEASURE_EXT)) * decoded.measures.size() +
                           (sizeof(DRK_LAP) + sizeof(DRK_LAP_INFO)) * decoded.laps.size();
    std::fill(file.begin() + static_cast<std::ptrdiff_t>(records),
              file.end() - static_cast<std::ptrdiff_t>(download.size()), uint8_t{0});
    return file;
}

bool WriteVersion500RunFile(const std::string& path, const std::vector<uint8_t>& download, BYTE familyCode)
{
    const std::vector<uint8_t> bytes = Version500RunFile(download, familyCode);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The file is created even when there are no bytes, and the result is then false. fclose runs
    // in every case, so an error that surfaces on closing also gives false.
    const bool written = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace trov::test
