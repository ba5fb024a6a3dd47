// Sizes in a run file's header that no buffer may be allocated for: the open checks them against
// the channels and the file before allocating.

#include "runfile/CDRK.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace trov::test {
namespace {

constexpr size_t FLOAT_SIZE_AT = 92;
constexpr size_t FIRST_CHANNEL_AT = DRK_FIXED_SIZE_V400;
constexpr size_t RATE_CODE_AT = 70;
constexpr size_t SAMPLE_COUNT_AT = 72;

void PutAt(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

TEST(CDRKOpenSizes, AFloatSizeBeyondTheChannelsIsBroughtDownAndTheFileOpens)
{
    TempFolder folder;
    const RunFileContent content = SampleRunFile(451);
    std::vector<uint8_t> bytes = BuildRunFile(content);
    PutAt(bytes, FLOAT_SIZE_AT, 0xFFFFFFF0u);   // 4 GB of floats for a file of a few KB
    const std::string path = WriteRunFile(folder, "Floats.drk", bytes);
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    ASSERT_EQ(1, model.OpenRunFile(path.c_str(), 1, 1, 1, &result, 4, 0, 0)) << result;
    uint32_t samples = 0;
    for (int c = 0; c < model.GetMeasureCount(); ++c)
        samples += model.GetMeasureRecord(c)->sampleCount;
    EXPECT_EQ(4 * samples, uint32_t{model.GetHeader().floatSize});
    const uint16_t* raw = model.GetRawSamples(0);
    ASSERT_NE(nullptr, raw);
    EXPECT_EQ(content.channels[0].rawSamples, std::vector<uint16_t>(raw, raw + content.channels[0].rawSamples.size()));
}

TEST(CDRKOpenSizes, ASampleCountBeyondEveryLimitIsRefused)
{
    TempFolder folder;
    std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(451));
    // A 1-Hz channel claiming 2^32 - 1 samples: the 10-Hz math channel would need ten times more.
    bytes[FIRST_CHANNEL_AT + RATE_CODE_AT] = 0;
    PutAt(bytes, FIRST_CHANNEL_AT + SAMPLE_COUNT_AT, 0xFFFFFFFFu);
    const std::string path = WriteRunFile(folder, "Counts.drk", bytes);

    LoadedModel records;
    ASSERT_TRUE(records.LoadRecords(path));
    EXPECT_EQ(UINT32_MAX, records.GetSampleCountAtRate(10)) << "the largest count that fits";

    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    EXPECT_EQ(0, model.OpenRunFile(path.c_str(), 1, 1, 1, &result, 4, 0, 0));
    EXPECT_EQ(DRK_WRONG_LENGTH, result);
}

} // namespace
} // namespace trov::test
