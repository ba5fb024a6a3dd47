#pragma once
// Decoding of the memory image a data logger delivers when it is downloaded (kept at the end of a
// version-500 run file) into the records and samples of an analysis file. Pure functions over
// bytes: the caller decides where the bytes come from and where the built file goes.

#include "runfile/DrkRecords.h"

#include <cstdint>
#include <span>
#include <vector>

// Result codes of the conversion, above those of the run-file opening.
constexpr int LOGGER_OK = 0;
constexpr int LOGGER_NO_CHANNELS = 1001;
constexpr int LOGGER_NO_MEMORY = 1002;
constexpr int LOGGER_CANNOT_OPEN = 1003;
// The logger data decode, but not into the channels the run file's records describe.
constexpr int LOGGER_GENERIC_ERROR = 1004;

struct LOGGER_DOWNLOAD
{
    int code = LOGGER_OK;
    DRK_HEADER header{};
    DRK_FILE_INFO fileInfo{};
    std::vector<DRK_MEASURE> measures;
    std::vector<DRK_LAP> laps;
    std::vector<std::vector<uint16_t>> samples;   // per channel record, in the records' order
    std::vector<uint32_t> badRecords;             // numbers of the bad records, 1-based, in stream order
};

// Decodes a download; conversionDate ("%d-%m-%y %H:%M:%S") goes into the header.
LOGGER_DOWNLOAD DecodeLoggerDownload(std::span<const BYTE> download, BYTE familyCode, const char* conversionDate);

// The analysis file: records, sample areas, padding to 64 KB and the download appended whole.
std::vector<BYTE> BuildAnalysisFile(const LOGGER_DOWNLOAD& decoded, std::span<const BYTE> download);
