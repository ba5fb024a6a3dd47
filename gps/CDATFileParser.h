#pragma once
// Reader of GPS receiver logs (".rrk"): segments of receiver navigation solutions.

#include "gps/GpsRecords.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// One segment as read: its head and its samples in file order.
struct GPS_RAW_SEGMENT
{
    HEAD_RECORD head;
    std::vector<NAV_SOL_SAMPLE> samples;
};

using GPS_RAW_SEGMENT_LIST = std::vector<GPS_RAW_SEGMENT>;

class IDATFileParser
{
public:
    virtual ~IDATFileParser() = default;
    // Appends the segments of the receiver log at path to list. Throws CParserException 0 or 3.
    virtual void ReadRrk(const std::string& path, GPS_RAW_SEGMENT_LIST* list) = 0;
};

class CDATFileParser : public IDATFileParser
{
public:
    CDATFileParser();

    // A null list returns at once. Segments read before a failure stay in the list.
    void ReadRrk(const std::string& path, GPS_RAW_SEGMENT_LIST* list) override;

    // Parses a whole log held in memory, as ReadRrk does with a file.
    static void ParseRrk(std::string_view bytes, GPS_RAW_SEGMENT_LIST& list);

private:
    std::ostringstream m_log; // parse log; nothing reads it
};

// A new parser for kind 0, null for any other kind; the caller deletes it.
IDATFileParser* CreateDATFileParser(int kind);

// One receiver record converted to metres and metres per second.
NAV_SOL_SAMPLE ConvertNsolRecord(const NSOL_RECORD& record);
