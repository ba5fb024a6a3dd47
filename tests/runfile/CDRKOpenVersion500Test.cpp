// Opening a version-500 run file in full: its samples come from the logger data it keeps, and
// records that do not describe that data, or data that cannot be decoded, are refused.

#include "runfile/CDRK.h"
#include "runfile/LoggerDownload.h"
#include "tests/support/LoggerDataWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Version500RunFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace trov::test {
namespace {

// Two channels sampled alternately, two laps and a third left open; the second cycle is bad.
LoggerDataWriter TwoChannelsTwoLaps()
{
    // Six cycles of the scan list give each channel six samples, and the lap left open after
    // LapEnd(2) becomes the third lap record the open test counts.
    LoggerDataWriter writer;
    writer.AddChannel(0, 3, 5, "Speed", 1, 2);
    writer.AddChannel(1, 1, 5, "Rpm", 7);
    writer.SetScanList({0, 1});
    writer.Cycle({100, 200});
    // The true flag marks this cycle as the bad one; after the open both channels read zero in
    // this second slot.
    writer.Cycle({101, 201}, true);
    writer.LapInformation(1, 1, 0, 0, 1);
    writer.Cycle({102, 202});
    writer.Cycle({103, 203});
    writer.Cycle({104, 204});
    writer.LapEnd(2);
    writer.Cycle({105, 205});
    writer.Tail();
    return writer;
}

// Opens with the same arguments as the other open tests and returns the open's 1 or 0, leaving the
// detailed code in result.
int OpenFull(CDRK& model, const std::string& path, int* result)
{
    return model.OpenRunFile(path.c_str(), 1, 1, 1, result, 4, 0, 0);
}

// memcpy lets a value be written at any offset, aligned or not, in the host's byte order.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Reads the same way, so the data offset can be taken from built bytes without an aligned pointer.
template <typename T>
T Get(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

constexpr size_t FILE_LENGTH_AT = 84;
// The data offset field sits right after the header, so its place follows from the header struct's
// size.
constexpr size_t DATA_OFFSET_AT = sizeof(DRK_HEADER);
constexpr size_t FIRST_CHANNEL_AT = DRK_FIXED_SIZE_V500;
constexpr size_t SAMPLE_COUNT_AT = 72;
// The logger channel number inside a channel record; changing it makes the record name a channel
// the logger data do not hold.
constexpr size_t LOGGER_CHANNEL_AT = 660;
constexpr size_t RATE_CODE_AT = 70;

TEST(CDRKOpenVersion500, OpensWithTheSamplesDecodedFromItsLoggerData)
{
    TempFolder folder;
    const std::string path = folder / "Logged.drk";
    ASSERT_TRUE(WriteVersion500RunFile(path, TwoChannelsTwoLaps().Bytes(), 3));
    // Kept so the end of the test can show the open did not write to the file.
    const std::string before = folder.ReadFile("Logged.drk");

    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    ASSERT_EQ(1, OpenFull(model, path, &result)) << result;
    EXPECT_EQ(DRK_ALL_OK, result);
    EXPECT_EQ(1, model.IsOpened());
    ASSERT_EQ(2, model.GetMeasureCount());
    EXPECT_STREQ("Rpm", model.GetMeasureRecord(1)->name);
    ASSERT_EQ(3, model.GetLapRecordCount());
    EXPECT_EQ(1, int{model.GetLapRecord(0)->kind});
    EXPECT_EQ(2, int{model.GetLapRecord(1)->kind});
    EXPECT_EQ(10, int{model.GetLapRecord(2)->kind}) << "the open lap is closed as the final one";
    // The bad second cycle reads as zeros; every other sample is the logger's own.
    const std::vector<uint16_t> speed{100, 0, 102, 103, 104, 105};
    const std::vector<uint16_t> rpm{200, 0, 202, 203, 204, 205};
    // Six samples, one per cycle, including the bad cycle.
    ASSERT_EQ(6u, model.GetMeasureRecord(0)->sampleCount);
    const uint16_t* raw0 = model.GetRawSamples(0);
    const uint16_t* raw1 = model.GetRawSamples(1);
    ASSERT_NE(nullptr, raw0);
    ASSERT_NE(nullptr, raw1);
    EXPECT_EQ(speed, std::vector<uint16_t>(raw0, raw0 + 6));
    EXPECT_EQ(rpm, std::vector<uint16_t>(raw1, raw1 + 6));
    EXPECT_NE(nullptr, model.GetFloatSamples(1));
    EXPECT_EQ(before, folder.ReadFile("Logged.drk")) << "opening leaves the file as it was";
}

TEST(CDRKOpenVersion500, RecordsThatDoNotDescribeTheLoggerDataAreRefused)
{
    TempFolder folder;
    const std::vector<uint8_t> good = Version500RunFile(TwoChannelsTwoLaps().Bytes(), 3);
    ASSERT_FALSE(good.empty());
    // Taken from the good file so the cases that clear or cut the logger data know where it
    // starts.
    const uint32_t dataAt = Get<uint32_t>(good, DATA_OFFSET_AT);
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        int code;
    };
    // The expected code shows which check refuses the file: mismatches between records and logger
    // data come back as logger codes, while an offset or count the file cannot hold gives
    // DRK_WRONG_LENGTH.
    const Case cases[] = {
        {"a sample count the data do not hold",
         [](std::vector<uint8_t>& b) { Put<uint32_t>(b, FIRST_CHANNEL_AT + SAMPLE_COUNT_AT, 7); }, LOGGER_GENERIC_ERROR},
        {"another logger channel",
         [](std::vector<uint8_t>& b) { b[FIRST_CHANNEL_AT + LOGGER_CHANNEL_AT] = 5; }, LOGGER_GENERIC_ERROR},
        {"another sampling rate",
         [](std::vector<uint8_t>& b) { Put<uint16_t>(b, FIRST_CHANNEL_AT + RATE_CODE_AT, 6); }, LOGGER_GENERIC_ERROR},
        {"no channel in the logger data",
         [dataAt](std::vector<uint8_t>& b) { std::memset(b.data() + dataAt, 0, 24); }, LOGGER_NO_CHANNELS},
        {"logger data cut inside its setup area",
         [dataAt](std::vector<uint8_t>& b) {
             // Cuts the file 1000 bytes into the logger data.
             b.resize(dataAt + 1000);
             // The length field is set to the cut size, so the header still agrees with the file
             // and the refusal comes from the logger data alone.
             Put<uint32_t>(b, FILE_LENGTH_AT, static_cast<uint32_t>(b.size()));
         },
         LOGGER_CANNOT_OPEN},
        {"data offset past the end",
         [](std::vector<uint8_t>& b) { Put<uint32_t>(b, DATA_OFFSET_AT, static_cast<uint32_t>(b.size() + 10)); },
         DRK_WRONG_LENGTH},
        {"a sample count larger than the logger data",
         [](std::vector<uint8_t>& b) { Put<uint32_t>(b, FIRST_CHANNEL_AT + SAMPLE_COUNT_AT, 0x7FFFFFFF); },
         DRK_WRONG_LENGTH},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so no damage carries over to the next one.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        folder.WriteFile("Damaged.drk", std::string(bytes.begin(), bytes.end()));
        // A fresh model per case, so a refused open is checked on a model nothing else has
        // touched.
        CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = -1;
        EXPECT_EQ(0, OpenFull(model, folder / "Damaged.drk", &result)) << c.what;
        EXPECT_EQ(c.code, result) << c.what;
        // A refused open must leave the model closed with no channels, and the file exactly as
        // written.
        EXPECT_EQ(0, model.IsOpened()) << c.what;
        EXPECT_EQ(0, model.GetMeasureCount()) << c.what;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), folder.ReadFile("Damaged.drk")) << c.what;
    }
}

TEST(CDRKOpenVersion500, MessagesOfTheLoggerCodes)
{
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    // GetMessage fills all three strings; only the text is checked here.
    CString text, key, table;
    model.GetMessage(LOGGER_GENERIC_ERROR, text, key, table);
    EXPECT_STREQ("Generic error in ULM4 files management.", text);
    model.GetMessage(LOGGER_CANNOT_OPEN, text, key, table);
    EXPECT_STREQ("Error opening the file.", text);
}

} // namespace
} // namespace trov::test
