// The samples of a version-500 run file: the file keeps no sample area of its own, only the logger
// data it was made from, which is decoded here straight from the file's bytes.

#include "runfile/CDRK.h"

#include "platform/core/CFile.h"
#include "runfile/CDRKvers500.h"
#include "runfile/LoggerDownload.h"

#include <algorithm>
#include <new>

namespace {

// The decoded channels must be the file's logged channels, in order: same logger channel, rate
// and sample count. Only then does each record get its own samples.
bool MatchesDecodedChannels(CDRK& model, const LOGGER_DOWNLOAD& decoded)
{
    const int logged = model.GetLoggedMeasureCount();
    if (static_cast<size_t>(logged) != decoded.measures.size())
        return false;
    for (int c = 0; c < logged; ++c) {
        const DRK_MEASURE& stored = *model.GetMeasureRecord(c);
        const DRK_MEASURE& found = decoded.measures[static_cast<size_t>(c)];
        if (stored.loggerChannel != found.loggerChannel || stored.rateCode != found.rateCode ||
            stored.sampleCount != found.sampleCount)
            return false;
    }
    return true;
}

} // namespace

int CDRK::ReadSamplesFromLoggerData(CFile& file, uint64_t fileLength, int* result)
{
    const uint64_t dataAt = m_fileInfo.dataOffset;
    const uint64_t dataSize = fileLength > dataAt ? fileLength - dataAt : 0;
    if (dataSize > UINT32_MAX) {
        *result = LOGGER_CANNOT_OPEN;
        return 0;
    }
    std::vector<BYTE> loggerData;
    try {
        loggerData.resize(dataSize);
    } catch (const std::bad_alloc&) {
        *result = LOGGER_NO_MEMORY;
        return 0;
    }
    try {
        file.Seek(static_cast<LONGLONG>(dataAt), CFile::begin);
        if (file.Read(loggerData.data(), static_cast<UINT>(dataSize)) != dataSize) {
            *result = LOGGER_CANNOT_OPEN;
            return 0;
        }
    } catch (CFileException* error) {
        error->Delete();
        *result = LOGGER_CANNOT_OPEN;
        return 0;
    }

    CDRKvers500 converter;
    LOGGER_DOWNLOAD decoded;
    if (!converter.DecodeDownload(loggerData, m_header.loggerFamily, &decoded, result))
        return 0;
    if (!MatchesDecodedChannels(*this, decoded)) {
        *result = LOGGER_GENERIC_ERROR;
        return 0;
    }
    // The raw buffer holds at least every logged sample (the header counts were repaired for the
    // records); what it holds past them stays zero.
    auto at = m_rawSamples.begin();
    for (const std::vector<uint16_t>& samples : decoded.samples) {
        if (static_cast<size_t>(m_rawSamples.end() - at) < samples.size()) {
            *result = LOGGER_GENERIC_ERROR;
            return 0;
        }
        at = std::copy(samples.begin(), samples.end(), at);
    }
    BindSamplePointers(TRUE, TRUE);
    return 1;
}
