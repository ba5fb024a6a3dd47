// Opening a run file in full: every version the test writer makes, the old-version rewrite, and
// damaged bodies refused with an empty model left behind.

#include "runfile/CDRK.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace trov::test {
namespace {

// Reads the whole file as bytes, so the tests can compare it before and after an open and read
// header fields straight from disk.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens with every load flag set. The header-only tests further down pass 0, 0, 0 in their place,
// which reads the header and builds no collections. Returns 1 on success and leaves the outcome
// code in result.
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
            // Only the first two channels are compared, because they hold raw samples; the third
            // is a math channel.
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
        // Opening a version-320 file rewrites it on disk as version 451. The model is destroyed at
        // the end of this block, before the file is read back.
        EXPECT_EQ(451, int{model.GetHeader().version});
    }
    const std::vector<uint8_t> rewritten = FileBytes(path);
    ASSERT_GE(rewritten.size(), 4u);
    uint16_t version = 0;
    // The version field is read from bytes 2 and 3 of the rewritten file.
    std::memcpy(&version, rewritten.data() + 2, sizeof(version));
    EXPECT_EQ(451, version);
    // The backup is named after the opened file, not given a fixed name.
    EXPECT_FALSE(std::filesystem::exists((folder / "QOR_AnalysisDrk.bak")));
    EXPECT_TRUE(std::filesystem::exists((folder / "Old.bak")));

    CDRK again(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    ASSERT_EQ(1, OpenFull(again, path, &result)) << result;
    EXPECT_EQ(2, again.GetMeasureCount());
    EXPECT_EQ(30u, again.GetMeasureRecord(0)->sampleCount);
    EXPECT_EQ(60u, again.GetMeasureRecord(1)->sampleCount);
}

TEST(CDRKOpenRunFile, MathChannelsOfTheOlderLayoutAreDroppedAndTheFileWrittenBackWithoutThem)
{
    TempFolder folder;
    for (int version : {400, 450, 451}) {
        const RunFileContent content = SampleRunFile(version);
        std::vector<uint8_t> bytes = BuildRunFile(content);
        // The first (and only) math channel lacks the mark of the current layout.
        bytes[DRK_FIXED_SIZE_V400 + 2 * sizeof(DRK_MEASURE) + offsetof(DRK_MEASURE, madeBySystem)] = 0;
        const std::string path = WriteRunFile(folder, "OldMath" + std::to_string(version) + ".drk", bytes);
        CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        ASSERT_EQ(1, OpenFull(model, path, &result)) << version << " code " << result;
        EXPECT_EQ(DRK_ALL_OK, result) << version;
        EXPECT_EQ(2, model.GetMeasureCount()) << version;
        EXPECT_EQ(3, model.GetLapRecordCount()) << version;
        EXPECT_EQ(1000u, model.GetLapRecord(0)->duration) << version << ": the laps are read behind the dropped record";
        for (int c = 0; c < 2; ++c) {
            const uint16_t* raw = model.GetRawSamples(c);
            ASSERT_NE(nullptr, raw) << version;
            EXPECT_EQ(content.channels[c].rawSamples, std::vector<uint16_t>(raw, raw + content.channels[c].rawSamples.size()))
                << version << " channel " << c;
        }

        // The file on disk no longer holds the math channel's record, and its header says so.
        const std::vector<uint8_t> written = FileBytes(path);
        const size_t rawBytes = 2 * (30 + 60);
        // What remains is the fixed part, two channel records, three lap records and 2 bytes × (30
        // + 60) raw samples. The header's length and counts are rewritten to match.
        ASSERT_EQ(DRK_FIXED_SIZE_V400 + 2 * sizeof(DRK_MEASURE) + 3 * sizeof(DRK_LAP) + rawBytes, written.size()) << version;
        DRK_HEADER header{};
        std::memcpy(&header, written.data(), sizeof(header));
        EXPECT_EQ(version, int{header.version});
        EXPECT_EQ(written.size(), size_t{header.fileLength}) << version;
        EXPECT_EQ(2, int{header.channelCount}) << version;
        EXPECT_EQ(0, int{header.mathCount}) << version;
        EXPECT_EQ(rawBytes, size_t{header.rawSize}) << version;

        CDRK again(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        ASSERT_EQ(1, OpenFull(again, path, &result)) << version << " code " << result;
        EXPECT_EQ(2, again.GetMeasureCount()) << version;
        // A second open finds no old math channel and leaves the file byte for byte unchanged.
        EXPECT_EQ(written, FileBytes(path)) << version << ": nothing is left to drop";
    }
}

// Writes a value into the version-600 header or file info and mends the "RD" block's byte sum, so
// that only the value is wrong.
template <class T>
void PatchFixedBlock(std::vector<uint8_t>& bytes, size_t offsetInBlock, T value)
{
    // The offset is counted from the end of the block header, where the header and file info
    // begin.
    std::memcpy(bytes.data() + sizeof(DRK_BLOCK_HEADER) + offsetInBlock, &value, sizeof(value));
    // The byte sum covers the header and the file info together.
    const uint32_t sum = ByteSum(bytes.data() + sizeof(DRK_BLOCK_HEADER), sizeof(DRK_HEADER) + sizeof(DRK_FILE_INFO));
    // Storing the new sum in the block header makes the changed value the only fault in the block.
    std::memcpy(bytes.data() + offsetof(DRK_BLOCK_HEADER, byteSum), &sum, sizeof(sum));
}

TEST(CDRKOpenRunFile, BodyDamageIsRefusedAndLeavesAnEmptyModel)
{
    TempFolder folder;
    using Damage = void (*)(std::vector<uint8_t>&);
    struct Case
    {
        const char* what;
        Damage damage;
    };
    // This is measured inside the block body: PatchFixedBlock adds the block header size itself.
    constexpr size_t runCountAt = sizeof(DRK_HEADER) + offsetof(DRK_FILE_INFO, runCount);
    // Every version-600 block that cannot be read whole or whose byte sum differs gives code 3.
    const Case cases[] = {
        {"channel block sum", [](auto& b) { b[DRK_FIXED_SIZE_V600 + 40] ^= 0x5A; }},
        {"one channel block more than the file holds",
         [](auto& b) { PatchFixedBlock<int16_t>(b, offsetof(DRK_HEADER, channelCount), 4); }},
        {"one lap block more", [](auto& b) { PatchFixedBlock<int16_t>(b, offsetof(DRK_HEADER, lapCount), 4); }},
        {"one run block more", [](auto& b) { PatchFixedBlock<uint16_t>(b, runCountAt, 3); }},
        {"thousands of run blocks", [](auto& b) { PatchFixedBlock<uint16_t>(b, runCountAt, 60000); }},
        {"cut inside a lap block", [](auto& b) { b.resize(DRK_FIXED_SIZE_V600 + 3 * DRK_V600_BLOCK_MM + 100); }},
        {"cut inside the raw samples", [](auto& b) { b.resize(b.size() - 10); }},
    };
    // Every damage must fail with DRK_CHECKSUM_ERROR, leave the model with no channels or laps,
    // and leave the file on disk untouched.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(600));
        c.damage(bytes);
        const std::string path = WriteRunFile(folder, "Damaged.drk", bytes);
        CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        EXPECT_EQ(0, OpenFull(model, path, &result)) << c.what;
        EXPECT_EQ(DRK_CHECKSUM_ERROR, result) << c.what;
        EXPECT_EQ(0, model.IsOpened());
        EXPECT_EQ(0, model.GetMeasureCount());
        EXPECT_EQ(0, model.GetLapRecordCount());
        EXPECT_EQ(bytes, FileBytes(path)) << c.what;
    }
}

TEST(CDRKOpenRunFile, OldVersionKeepsItsLoggedChannelsAndOnlyTheListedBytes)
{
    TempFolder folder;
    const RunFileContent content = SampleRunFile(320);
    std::vector<uint8_t> bytes = BuildRunFile(content);
    // Of the two channels the header calls only the first logged; the first channel's bytes at 78
    // of its old record are not among those a channel record takes over.
    const int16_t oneLogged = 1;
    // loggedCount is a field of the header, which in this old layout starts at byte 0.
    std::memcpy(bytes.data() + offsetof(DRK_HEADER, loggedCount), &oneLogged, sizeof(oneLogged));
    std::memset(bytes.data() + DRK_FIXED_SIZE_V400 + offsetof(DRK_OLD_MEASURE, reserved78), 0xAB, 20);
    const std::string path = WriteRunFile(folder, "Old.drk", bytes);
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    ASSERT_EQ(1, OpenFull(model, path, &result)) << result;
    ASSERT_EQ(1, model.GetMeasureCount());
    EXPECT_EQ(1, model.GetLoggedMeasureCount());
    const DRK_MEASURE* record = model.GetMeasureRecord(0);
    EXPECT_STREQ("Speed", record->name);
    // The 0xAB bytes written into the old record never reach params2, which stays all zero.
    EXPECT_TRUE(std::all_of(std::begin(record->params2), std::end(record->params2), [](BYTE b) { return b == 0; }));
    // rawSize is recomputed from the one kept channel at 2 bytes per sample, and the rewritten
    // file's length matches its header.
    EXPECT_EQ(2u * content.channels[0].floatSamples.size(), +model.GetHeader().rawSize);
    EXPECT_EQ(FileBytes(path).size(), size_t{model.GetHeader().fileLength});

    // A file that calls no channel logged keeps nothing to read and is left as it was.
    std::vector<uint8_t> none = BuildRunFile(content);
    const int16_t noneLogged = 0;
    std::memcpy(none.data() + offsetof(DRK_HEADER, loggedCount), &noneLogged, sizeof(noneLogged));
    const std::string nonePath = WriteRunFile(folder, "None.drk", none);
    // The same model object is reused. With no channel logged the open fails with DRK_NO_MEASURES
    // and the file is not rewritten.
    EXPECT_EQ(0, OpenFull(model, nonePath, &result));
    EXPECT_EQ(DRK_NO_MEASURES, result);
    EXPECT_EQ(none, FileBytes(nonePath));
}

TEST(CDRKOpenRunFile, ReadBodyReadsTheRecordsOfEveryVersionAndLeavesTheFileAsItWas)
{
    TempFolder folder;
    for (int version : {100, 200, 320, 400, 450, 451, 550, 600}) {
        const std::string path = WriteRunFile(folder, "Body" + std::to_string(version) + ".drk", SampleRunFile(version));
        const std::vector<uint8_t> before = FileBytes(path);
        CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        // This is a header-only open; ReadBody then reads the channel and lap records without
        // reading any samples.
        ASSERT_EQ(1, model.OpenRunFile(path.c_str(), 0, 0, 0, &result, 4, 0, 0)) << version;
        ASSERT_EQ(1, model.ReadBody(path.c_str(), &result)) << version << " code " << result;
        EXPECT_EQ(DRK_ALL_OK, result) << version;
        EXPECT_EQ(3, model.GetLapRecordCount()) << version;
        // Versions below 400 carry two channels in the sample file, and the others three.
        EXPECT_EQ(version < 400 ? 2 : 3, model.GetMeasureCount()) << version;
        // No samples were read, so none may be written: the old versions stay as they are.
        EXPECT_EQ(before, FileBytes(path)) << version;
    }
    CDRK empty(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    // On a model that was never opened, ReadBody returns 0 while result still reads DRK_ALL_OK.
    EXPECT_EQ(0, empty.ReadBody((folder / "Body600.drk").c_str(), &result));
    EXPECT_EQ(DRK_ALL_OK, result);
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
    // The refused open leaves no channels in the model.
    EXPECT_EQ(0, model.GetMeasureCount());
}

TEST(CDRKOpenRunFile, HeaderOnlyOpenBuildsNoCollections)
{
    TempFolder folder;
    const std::string path = WriteRunFile(folder, "Header.drk", SampleRunFile(600));
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    // The header is read, which is why lapCount is set, but no lap collection is built and the
    // model does not count as opened.
    EXPECT_EQ(1, model.OpenRunFile(path.c_str(), 0, 0, 0, &result, 4, 0, 0));
    EXPECT_EQ(nullptr, model.GetLaps());
    EXPECT_EQ(0, model.IsOpened());
    EXPECT_EQ(3, int{model.GetHeader().lapCount});
}

} // namespace
} // namespace trov::test
