// Opening a run file in full: every version the test writer makes, the old-version rewrite, and
// damaged bodies refused with an empty model left behind.

#include "runfile/CDRK.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace trov::test {
namespace {

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int OpenFull(CDRK& model, const std::string& path, int* result)
{
    return model.OpenRunFile(path.c_str(), 1, 1, 1, result, 4, 0, 0);
}

TEST(CDRKOpenRunFile, EveryVersionOpensWithItsChannelsLapsAndRuns)
{
    TempFolder folder;
    for (int version : {400, 450, 451, 550, 600}) {
        const RunFileContent content = SampleRunFile(version);
        const std::string path = WriteRunFile(folder, "Run" + std::to_string(version) + ".drk", content);
        CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        ASSERT_EQ(1, OpenFull(model, path, &result)) << version << " code " << result;
        EXPECT_EQ(DRK_ALL_OK, result) << version;
        EXPECT_EQ(1, model.IsOpened());
        EXPECT_EQ(3, model.GetMeasureCount()) << version;
        EXPECT_EQ(3, model.GetLapRecordCount()) << version;
        // Below version 600 (and for old logger firmware) every lap belongs to one run.
        EXPECT_EQ(version == 600 ? 2 : 1, model.GetRunRecordCount()) << version;
        for (int c = 0; c < 2; ++c) {
            const uint16_t* raw = model.GetRawSamples(c);
            ASSERT_NE(nullptr, raw) << version;
            EXPECT_EQ(content.channels[c].rawSamples, std::vector<uint16_t>(raw, raw + content.channels[c].rawSamples.size()))
                << version << " channel " << c;
            EXPECT_NE(nullptr, model.GetFloatSamples(c));
        }
    }
}

TEST(CDRKOpenRunFile, OldVersionIsRewrittenAsVersion451KeepingEverySample)
{
    TempFolder folder;
    const RunFileContent content = SampleRunFile(320);
    const std::string path = WriteRunFile(folder, "Old.drk", content);
    {
        CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        ASSERT_EQ(1, OpenFull(model, path, &result)) << result;
        EXPECT_EQ(451, int{model.GetHeader().version});
    }
    const std::vector<uint8_t> rewritten = FileBytes(path);
    ASSERT_GE(rewritten.size(), 4u);
    uint16_t version = 0;
    std::memcpy(&version, rewritten.data() + 2, sizeof(version));
    EXPECT_EQ(451, version);
    EXPECT_FALSE(std::filesystem::exists((folder / "QOR_AnalysisDrk.bak")));
    EXPECT_TRUE(std::filesystem::exists((folder / "Old.bak")));

    CDRK again(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    ASSERT_EQ(1, OpenFull(again, path, &result)) << result;
    EXPECT_EQ(2, again.GetMeasureCount());
    EXPECT_EQ(30u, again.GetMeasureRecord(0)->sampleCount);
    EXPECT_EQ(60u, again.GetMeasureRecord(1)->sampleCount);
}

TEST(CDRKOpenRunFile, BodyDamageIsRefusedAndLeavesAnEmptyModel)
{
    TempFolder folder;
    struct Case
    {
        const char* what;
        int version;
        size_t offset;
        int code;
    };
    // Offsets inside the first channel record of each layout.
    const Case cases[] = {
        {"v600 channel block sum", 600, DRK_FIXED_SIZE_V600 + 40, DRK_CHECKSUM_ERROR},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(c.version));
        bytes[c.offset] ^= 0x5A;
        const std::string path = WriteRunFile(folder, "Damaged.drk", bytes);
        CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        EXPECT_EQ(0, OpenFull(model, path, &result)) << c.what;
        EXPECT_EQ(c.code, result) << c.what;
        EXPECT_EQ(0, model.IsOpened());
        EXPECT_EQ(0, model.GetMeasureCount());
        EXPECT_EQ(bytes, FileBytes(path)) << c.what;
    }
}

TEST(CDRKOpenRunFile, SampleCountsBeyondTheRawSizeAreRefused)
{
    TempFolder folder;
    std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(451));
    // The first channel claims far more samples than the file holds.
    const size_t sampleCountAt = DRK_FIXED_SIZE_V400 + 72;
    const uint32_t huge = 1000000;
    std::memcpy(bytes.data() + sampleCountAt, &huge, sizeof(huge));
    const std::string path = WriteRunFile(folder, "Counts.drk", bytes);
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    EXPECT_EQ(0, OpenFull(model, path, &result));
    EXPECT_NE(DRK_ALL_OK, result);
    EXPECT_EQ(0, model.GetMeasureCount());
}

TEST(CDRKOpenRunFile, HeaderOnlyOpenBuildsNoCollections)
{
    TempFolder folder;
    const std::string path = WriteRunFile(folder, "Header.drk", SampleRunFile(600));
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    EXPECT_EQ(1, model.OpenRunFile(path.c_str(), 0, 0, 0, &result, 4, 0, 0));
    EXPECT_EQ(nullptr, model.GetLaps());
    EXPECT_EQ(0, model.IsOpened());
    EXPECT_EQ(3, int{model.GetHeader().lapCount});
}

} // namespace
} // namespace trov::test
