#include "gps/CDATFileParser.h"

#include "gps/CParserException.h"
#include "gps/GpsByteCursor.h"
#include "platform/core/FileSystem.h"

#include <algorithm>

namespace {

// 0.01 as the receiver's single-precision factor, widened.
constexpr double CENTI = static_cast<double>(0.01f);

void ReadChunkHeader(gps_io::ByteCursor& cursor, const char (&expected)[4])
{
    CHUNK_HEADER header; // "CKSM" stays when the read stops short
    cursor.Read(&header, sizeof(header));
    if (!GpsTagIs(header.tag, expected))
        throw CParserException(CParserException::RAW_STRUCTURE);
}

void ReadSegment(gps_io::ByteCursor& cursor, GPS_RAW_SEGMENT_LIST& list)
{
    list.emplace_back();
    GPS_RAW_SEGMENT& segment = list.back();
    ReadChunkHeader(cursor, GPS_TAG_HEAD);
    if (!cursor.Read(&segment.head, sizeof(segment.head)) || !GpsTagIs(segment.head.tag, GPS_TAG_HEAD))
        throw CParserException(CParserException::RAW_STRUCTURE);
    ReadChunkHeader(cursor, GPS_TAG_NSOL);

    // The count comes from the file: reserve no more than the bytes left can hold.
    const uint32_t count = segment.head.recordCount;
    segment.samples.reserve(std::min<size_t>(count, cursor.Remaining() / sizeof(NSOL_RECORD)));
    for (uint32_t i = 0; i < count; ++i) {
        NSOL_RECORD record;
        if (!cursor.Read(&record, sizeof(record)) || !GpsTagIs(record.tag, GPS_TAG_NSOL))
            throw CParserException(CParserException::RAW_STRUCTURE);
        segment.samples.push_back(ConvertNsolRecord(record));
    }
}

} // namespace

CDATFileParser::CDATFileParser()
{
    const std::string rule(68, '=');
    m_log << rule << '\n' << "Log File For .dat File Parsing" << '\n' << rule << '\n';
}

void CDATFileParser::ReadRrk(const std::string& path, GPS_RAW_SEGMENT_LIST* list)
{
    if (list == nullptr)
        return;
    std::string bytes;
    if (!platform::core::ReadWholeFile(path, bytes))
        throw CParserException(CParserException::RAW_OPEN);
    ParseRrk(bytes, *list);
}

void CDATFileParser::ParseRrk(std::string_view bytes, GPS_RAW_SEGMENT_LIST& list)
{
    gps_io::ByteCursor cursor(bytes);
    ReadSegment(cursor, list);
    // The first head tells how many segments follow; later heads' indices are not used.
    const uint16_t lastSegment = list.back().head.lastSegment;
    for (uint32_t i = 1; i <= lastSegment; ++i)
        ReadSegment(cursor, list);
}

IDATFileParser* CreateDATFileParser(int kind)
{
    return kind == 0 ? new CDATFileParser() : nullptr;
}

NAV_SOL_SAMPLE ConvertNsolRecord(const NSOL_RECORD& r)
{
    NAV_SOL_SAMPLE s;
    s.masterClk_ms = r.masterClk_ms;
    s.week = r.week;
    s.ITOW = r.ITOW;
    s.frac = r.frac;
    s.GPSfix = r.GPSfix;
    s.Flags = r.Flags;
    s.ECEF_X = r.ECEF_X * CENTI;
    s.ECEF_Y = r.ECEF_Y * CENTI;
    s.ECEF_Z = r.ECEF_Z * CENTI;
    s.Pacc = r.Pacc * CENTI;
    s.ECEFVX = r.ECEFVX * CENTI;
    s.ECEFVY = r.ECEFVY * CENTI;
    s.ECEFVZ = r.ECEFVZ * CENTI;
    s.Sacc = r.Sacc * CENTI;
    s.PDOP = r.PDOP * CENTI;
    s.numSV = r.numSV;
    // AGCCnt 0 gives an infinite ratio (not a number when both are 0); it is only carried along.
    s.noiseRatio = static_cast<float>(r.NoisePerMS) / static_cast<float>(r.AGCCnt);
    return s;
}
