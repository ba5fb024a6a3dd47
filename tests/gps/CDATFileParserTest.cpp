/*
 * Exercises the receiver-log parser on byte images built by BuildReceiverLog, either through
 * CDATFileParser::ParseRrk on a string or through the IDATFileParser made by
 * CreateDATFileParser(0) on a file in a temporary folder. The tests cover field conversion, how
 * the first segment head limits how many segments are read, and structural damage that must raise
 * CParserException::RAW_STRUCTURE while keeping what was already parsed. They also cover
 * unopenable paths raising RAW_OPEN and the message text for each exception code.
 */
#include "gps/CDATFileParser.h"
#include "gps/CParserException.h"
#include "tests/support/ReceiverLogWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using namespace trov::test;

// The float 0.01 widened to double is not exactly the decimal 0.01, so the exact comparisons below
// hold only if the parser scales raw integers by this same float value.
constexpr double K = static_cast<double>(0.01f);

// Every field except the clock and the time of week (100000 plus the clock) is the same in each
// solution, so samples are told apart by their clock.
ReceiverSolution Solution(uint32_t clock)
{
    ReceiverSolution s;
    s.masterClk_ms = clock;
    s.itow = 100000 + clock;
    s.week = 2300;
    s.x = 442060477;
    s.y = -71598174;
    s.z = 452655479;
    s.vx = -1234;
    s.vy = 5678;
    s.vz = -9;
    return s;
}

// Parses bytes and returns the exception code, or -1 when the parse succeeded.
int ParseCode(const std::string& bytes, GPS_RAW_SEGMENT_LIST& list)
{
    // ParseRrk fills the list as it goes, so after a failure the caller still sees the segments
    // appended before the exception.
    try {
        CDATFileParser::ParseRrk(bytes, list);
    } catch (const CParserException& e) {
        return e.GetCode();
    }
    return -1;
}

TEST(CDATFileParser, ReadsEverySegmentAndConvertsEachField)
{
    ReceiverSolution odd = Solution(250);
    odd.frac = -123456;
    odd.fix = 2;
    odd.flags = 0x4F;
    odd.pacc = 0xFFFFFFFFu; // unsigned: never negative
    odd.sacc = 0x80000000u;
    odd.pdop = 150;
    odd.numSV = 11;
    odd.agcCount = 0; // infinite ratio, no error
    odd.noisePerMs = 7;
    // silent sets both the AGC count and the noise to 0, so its ratio is 0 over 0 and comes out
    // NaN.
    ReceiverSolution silent = Solution(500);
    silent.agcCount = 0;
    silent.noisePerMs = 0;

    TempFolder folder;
    const std::string path = folder / "run.rrk";
    // Three segments hold two solutions, none and one; the empty middle segment must still be read
    // for the third to be reached.
    folder.WriteFile("run.rrk", BuildReceiverLog({{Solution(0), odd}, {}, {silent}}));
    GPS_RAW_SEGMENT_LIST list;
    std::unique_ptr<IDATFileParser> parser(CreateDATFileParser(0));
    ASSERT_NE(parser, nullptr);
    parser->ReadRrk(path, &list);

    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].samples.size(), 2u);
    EXPECT_TRUE(list[1].samples.empty()); // a count of 0 still has its NSOL chunk
    EXPECT_EQ(list[2].samples.size(), 1u);
    EXPECT_EQ(+list[1].head.segmentIndex, 1);
    EXPECT_EQ(+list[0].head.lastSegment, 2);
    EXPECT_EQ(+list[0].head.version, 256);

    const NAV_SOL_SAMPLE& s = list[0].samples[1];
    EXPECT_EQ(+s.masterClk_ms, 250u);
    EXPECT_EQ(+s.ITOW, 100250u);
    EXPECT_EQ(+s.week, 2300);
    EXPECT_EQ(+s.frac, -123456);
    EXPECT_EQ(+s.GPSfix, 2);
    EXPECT_EQ(+s.Flags, 0x4F);
    // Positions and velocities are raw signed integers times K, so ECEF_Y stays negative instead
    // of being read as a large unsigned value.
    EXPECT_EQ(+s.ECEF_X, 442060477 * K);
    EXPECT_EQ(+s.ECEF_Y, -71598174 * K);
    EXPECT_LT(+s.ECEF_Y, 0);
    EXPECT_EQ(+s.ECEFVX, -1234 * K);
    EXPECT_EQ(+s.ECEFVZ, -9 * K);
    // Pacc and Sacc are read as unsigned 32-bit values: 0xFFFFFFFF gives 4294967295 times K and
    // 0x80000000 gives 2147483648 times K, never a negative number.
    EXPECT_EQ(+s.Pacc, 4294967295.0 * K);
    EXPECT_EQ(+s.Sacc, 2147483648.0 * K);
    // This is 150 times K in double arithmetic, so PDOP uses the same float scale factor.
    EXPECT_EQ(+s.PDOP, 1.4999999664723873);
    EXPECT_EQ(+s.numSV, 11);
    EXPECT_TRUE(std::isinf(+s.noiseRatio));
    EXPECT_TRUE(std::isnan(+list[2].samples[0].noiseRatio));
    // The first sample keeps the log writer's default AGC and noise values, whose ratio the test
    // expects to be 80/4000.
    EXPECT_FLOAT_EQ(+list[0].samples[0].noiseRatio, 80.0f / 4000.0f);
}

TEST(CDATFileParser, TheFirstHeadTellsHowManySegmentsAreRead)
{
    std::string bytes = BuildReceiverLog({{Solution(0)}, {Solution(100)}, {Solution(200)}});
    // Setting the first head's last-segment byte to 0 makes segment 0 the last, so the parse
    // succeeds with one segment.
    bytes[RRK_LAST_SEGMENT_OFFSET] = 0; // later heads still say 2: they are not read
    GPS_RAW_SEGMENT_LIST list;
    EXPECT_EQ(ParseCode(bytes, list), -1);
    EXPECT_EQ(list.size(), 1u);

    // Bytes after the last declared segment are ignored.
    bytes = BuildReceiverLog({{Solution(0)}});
    // The appended bytes form no valid chunk, so success shows that parsing stops after the
    // declared last segment.
    bytes.append(100, '\xAB');
    list.clear();
    EXPECT_EQ(ParseCode(bytes, list), -1);
    EXPECT_EQ(list.size(), 1u);
}

TEST(CDATFileParser, MalformedLogsFailWithTheStructureCode)
{
    const std::string good = BuildReceiverLog({{Solution(0), Solution(100)}, {Solution(200), Solution(300)}});
    // The first segment holds two records, so the second segment's head starts right after them.
    const size_t secondHead = RRK_FIRST_RECORD_OFFSET + 2 * RRK_RECORD_SIZE;
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // retag copies the good log and overwrites four bytes at offset with tag; cut keeps only the
    // first length bytes.
    const auto retag = [&good](size_t offset, const char* tag) {
        std::string bytes = good;
        std::memcpy(bytes.data() + offset, tag, 4);
        return bytes;
    };
    const auto cut = [&good](size_t length) { return good.substr(0, length); };
    // A log must open with its expected chunk tag; each of these other tags at offset 0 must be
    // rejected.
    for (const char* tag : {"RUNS", "LAPS", "VLAP", "PSOL", "CKSM"})
        cases.push_back({tag, retag(0, tag)});
    cases.push_back({"head record tag", retag(RRK_HEAD_RECORD_OFFSET, "NSOL")});
    cases.push_back({"nsol chunk tag", retag(RRK_NSOL_CHUNK_OFFSET, "HEAD")});
    cases.push_back({"record tag", retag(RRK_FIRST_RECORD_OFFSET + RRK_RECORD_SIZE, "PSOL")});
    cases.push_back({"second head tag", retag(secondHead, "PROV")});
    cases.push_back({"empty file", {}});
    cases.push_back({"inside the first chunk header", cut(10)});
    cases.push_back({"inside the head record", cut(40)});
    cases.push_back({"inside a record", cut(RRK_FIRST_RECORD_OFFSET + 70)});
    cases.push_back({"inside the last segment", cut(good.size() - 1)});
    // Cutting exactly at the second head leaves a complete first segment, but the first head
    // promised another, so this still fails.
    cases.push_back({"second segment missing", cut(secondHead)});
    std::string hugeCount = good;
    hugeCount[RRK_COUNT_OFFSET + 3] = 0xFF; // declares far more records than the file holds
    cases.push_back({"count beyond the file", hugeCount});

    for (const Case& c : cases) {
        GPS_RAW_SEGMENT_LIST list;
        EXPECT_EQ(ParseCode(c.bytes, list), CParserException::RAW_STRUCTURE) << c.what;
        EXPECT_FALSE(list.empty()) << c.what; // the segment being read stays with the caller
    }

    // What was read before the damage stays in the list.
    GPS_RAW_SEGMENT_LIST list;
    // Cut one byte short, the second segment keeps its first record and drops the incomplete
    // second one.
    ParseCode(cut(good.size() - 1), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].samples.size(), 2u);
    EXPECT_EQ(list[1].samples.size(), 1u);
}

TEST(CDATFileParser, UnopenableLogsFailWithTheOpenCode)
{
    TempFolder folder;
    std::unique_ptr<IDATFileParser> parser(CreateDATFileParser(0));
    // Both a missing file and a directory fail to open, with code RAW_OPEN and its message.
    for (const std::string& path : {folder / "missing.rrk", folder.Path()}) {
        GPS_RAW_SEGMENT_LIST list;
        try {
            parser->ReadRrk(path, &list);
            ADD_FAILURE() << path;
        } catch (const CParserException& e) {
            EXPECT_EQ(e.GetCode(), CParserException::RAW_OPEN);
            EXPECT_STREQ(e.GetMessage(), "Error opening file raw!");
        }
    }
    // With a null list, ReadRrk returns without throwing even though the file is missing.
    EXPECT_NO_THROW(parser->ReadRrk(folder / "missing.rrk", nullptr));
    // Only kind 0 makes a parser; kind 1 gives null.
    EXPECT_EQ(CreateDATFileParser(1), nullptr);
}

TEST(CParserException, MessagesFollowTheCodes)
{
    const char* expected[] = {
        "Error opening file raw!", "Error opening file gps!",  "Error opening file kml!", "Raw file structure unknown!",
        "Gps file structure unknown!", "Gps samples not found!", "Unknown Error!",
    };
    // Codes 0 to 6 index the expected messages in order; code 6 and any code outside the range,
    // such as 99, give "Unknown Error!".
    for (int code = 0; code < 7; ++code)
        EXPECT_STREQ(CParserException(code).GetMessage(), expected[code]);
    EXPECT_STREQ(CParserException(99).GetMessage(), "Unknown Error!");
}

} // namespace
