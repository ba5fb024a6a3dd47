// The test writer itself: lengths, length fields, block sums and placements of each layout, checked
// against the layout rules independently of the readers.

#include "tests/support/RunFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace trov::test {
namespace {

template <class T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

RunFileContent Sized(int version, int channels, int laps, int runs, uint32_t rawBytes)
{
    RunFileContent content;
    content.version = version;
    for (int i = 0; i < channels; ++i) {
        RunFileChannel c;
        c.name = "ch" + std::to_string(i);
        c.rawSamples.assign(i == 0 ? rawBytes / 2 : 0, 0x1234);
        content.channels.push_back(c);
    }
    content.laps.assign(laps, RunFileLap{.duration = 1000});
    content.runs.assign(runs, DRK_RUN{});
    return content;
}

TEST(RunFileWriter, LengthsFollowTheLayoutFormulasAndTheHeaderSaysSo)
{
    struct Case
    {
        int version, channels, laps, runs;
        uint32_t rawBytes;
        size_t length;
    };
    const Case cases[] = {
        {400, 3, 2, 0, 1000, 3782},
        {451, 1, 1, 0, 10, 510 + 668 + 134 + 10},
        {600, 2, 3, 1, 500, 9876},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = BuildRunFile(Sized(c.version, c.channels, c.laps, c.runs, c.rawBytes));
        const size_t headerAt = c.version >= 600 ? 32 : 0;
        EXPECT_EQ(c.length, bytes.size()) << c.version;
        EXPECT_EQ(c.length, At<uint32_t>(bytes, headerAt + 84)) << c.version;
        EXPECT_EQ(c.rawBytes, At<uint32_t>(bytes, headerAt + 121)) << c.version;
    }
}

TEST(RunFileWriter, Version600BlocksCarryTagsAndTheByteSumOfTheirPayload)
{
    const std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(600));
    // Blocks in file order with their payload sizes: RD, PP, II, 3 x MM, 3 x GG, 2 x RR, 1 x CC.
    struct Block
    {
        const char* tag;
        size_t payload;
    };
    const Block blocks[] = {{"RD", 1024}, {"PP", 1024}, {"II", 128},  {"MM", 1024}, {"MM", 1024}, {"MM", 1024},
                            {"GG", 256},  {"GG", 256},  {"GG", 256},  {"RR", 4096}, {"RR", 4096}, {"CC", 64}};
    size_t at = 0;
    for (const Block& b : blocks) {
        ASSERT_LE(at + 32 + b.payload, bytes.size());
        EXPECT_EQ(0, std::memcmp(bytes.data() + at, b.tag, 2)) << at;
        EXPECT_EQ(600, At<uint16_t>(bytes, at + 2)) << at;
        EXPECT_EQ(ByteSum(bytes.data() + at + 32, b.payload), At<uint32_t>(bytes, at + 4)) << b.tag << " at " << at;
        for (size_t i = 8; i < 32; ++i)
            EXPECT_EQ(0, bytes[at + i]);
        at += 32 + b.payload;
    }
    // The raw samples follow without a block header: 30 speed and 60 rpm samples.
    EXPECT_EQ(bytes.size(), at + 2 * 90);
    EXPECT_EQ(100, At<uint16_t>(bytes, at));
    // The header's signature and version sit 32 bytes in, behind the block's own "RD" and 600.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 32, "RD", 2));
}

TEST(RunFileWriter, Version600WithoutCcRecordsHasNoCcBlock)
{
    RunFileContent content = SampleRunFile(600);
    content.ccRecords.clear();
    const std::vector<uint8_t> bytes = BuildRunFile(content);
    const size_t rawAt = 2272 + 3 * 1056 + 3 * 288 + 2 * 4128;
    EXPECT_EQ(rawAt + 180, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data() + rawAt - 4128, "RR", 2));
}

TEST(RunFileWriter, Version550PlacesTwoSampleRegionsAndTheLoggerDataOn64KBoundaries)
{
    const std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(550));
    const size_t boundary = 65536;
    EXPECT_EQ(100, At<uint16_t>(bytes, boundary));                // first speed sample
    EXPECT_EQ(2000, At<uint16_t>(bytes, 2 * boundary));           // first rpm sample
    EXPECT_EQ(3 * boundary, At<uint32_t>(bytes, 150));            // data offset in the file info
    EXPECT_EQ(3 * boundary + 8, bytes.size());
    EXPECT_EQ(1, bytes[3 * boundary]);                            // the logger data
    EXPECT_EQ(bytes.size(), At<uint32_t>(bytes, 84));
    EXPECT_EQ(0, bytes[boundary - 1]);
}

TEST(RunFileWriter, OldVersionsKeepShortChannelRecordsAndAFloatDataArea)
{
    const std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(320));
    const size_t dataAt = 510 + 2 * 98 + 3 * 134;
    EXPECT_EQ(dataAt + 4 * 90, bytes.size());
    EXPECT_EQ(bytes.size(), At<uint32_t>(bytes, 84));
    EXPECT_EQ(4u * 90, At<uint32_t>(bytes, 92));
    EXPECT_EQ(3000u, At<uint32_t>(bytes, 88));                    // 30 samples x 100 ms
    EXPECT_EQ(1, At<uint16_t>(bytes, 510 + 46));                  // rate code 2 stored as 1
    EXPECT_EQ(1.5f, At<float>(bytes, dataAt + 4));
}

} // namespace
} // namespace trov::test
