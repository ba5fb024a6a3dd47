/*
 * Checks how a logger's raw download is decoded into channel records, per-channel samples, laps,
 * header and file info. It also checks how the result is wrapped into an analysis file, written as
 * a version-500 run file, and converted through work files. LoggerDataWriter builds each download
 * stream word by word, and DecodeLoggerDownload reads it for a given logger family and test date.
 * Decoded values are compared to worked sample times, using (samples − 1.5) / samples per second.
 */
#include "runfile/CDRKvers500.h"
#include "runfile/LoggerDownload.h"
#include "tests/runfile/RunFileFixture.h"
#include "tests/support/LoggerDataWriter.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/Version500RunFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using trov::test::LoggerDataWriter;

namespace {

// Passed to each decode and expected back unchanged in header.testDate.
constexpr const char* DATE = "14-12-26 16:00:00";

// Family 3 unless a test picks another one. The scan length depends on the family (see
// ScanLengthFollowsTheFamily).
LOGGER_DOWNLOAD Decode(const LoggerDataWriter& writer, BYTE family = 3)
{
    const std::vector<uint8_t> bytes = writer.Bytes();
    return DecodeLoggerDownload(bytes, family, DATE);
}

// Two channels sampled alternately: S = 2 samples per second.
LoggerDataWriter TwoChannels()
{
    LoggerDataWriter writer;
    // As the decode test checks, the arguments come back as logger channel, category, rate code,
    // name, sensor code and math kind.
    writer.AddChannel(0, 3, 5, "Speed", 1, 2);
    writer.AddChannel(1, 1, 5, "Rpm", 7);
    writer.SetScanList({0, 30, 1});   // 30 is a skipped entry
    writer.SetSetupByte(76, 0);       // speed channel
    return writer;
}

// One channel, scanned `perSecond` times a second.
LoggerDataWriter OneChannel(size_t perSecond)
{
    LoggerDataWriter writer;
    writer.AddChannel(0, 1, 5, "Rpm");
    // Every scan slot holds channel 0, so each scan gives that one channel perSecond samples.
    writer.SetScanList(std::vector<uint8_t>(perSecond, 0));
    return writer;
}

// Packed record fields are read by value: the checks bind references.
template <typename T>
T Copy(T value)
{
    // Taking the value makes EXPECT_EQ bind to a temporary instead of to a field inside a packed
    // record.
    return value;
}

template <typename T>
T At(const std::vector<BYTE>& bytes, size_t offset)
{
    T value;
    // memcpy reads at any byte offset without an aligned access. The value is taken in host byte
    // order.
    std::memcpy(&value, &bytes[offset], sizeof(T));
    return value;
}

TEST(LoggerDownload, DecodesChannelsSamplesLapsAndHeader)
{
    LoggerDataWriter writer = TwoChannels();
    writer.SetSetupByte(73, 1);
    writer.SetSetupByte(72, 1);
    // Comes back as header.loggerDetail below.
    writer.SetSetupDword(0x8010, 0x12345678);
    // Three cycles before the lap end and two after give each channel samples 100..104 and
    // 200..204.
    for (uint16_t i = 0; i < 3; ++i)
        writer.Cycle({static_cast<uint16_t>(100 + i), static_cast<uint16_t>(200 + i)});
    writer.LapEnd(1);
    writer.Cycle({103, 203});
    writer.Cycle({104, 204});
    writer.Tail();

    const LOGGER_DOWNLOAD decoded = Decode(writer);
    ASSERT_EQ(LOGGER_OK, decoded.code);
    ASSERT_EQ(2u, decoded.measures.size());
    EXPECT_STREQ("Speed", decoded.measures[0].name);
    EXPECT_EQ(3, Copy(decoded.measures[0].category));
    EXPECT_EQ(5, Copy(decoded.measures[0].rateCode));
    EXPECT_EQ(2, Copy(decoded.measures[0].mathKind));
    EXPECT_EQ(1.0f, Copy(decoded.measures[0].gain));
    EXPECT_EQ(100.0f, Copy(decoded.measures[0].plotMax));
    EXPECT_EQ(7, Copy(decoded.measures[1].sensorCode));
    EXPECT_EQ(1, Copy(decoded.measures[1].loggerChannel));
    EXPECT_EQ(5u, Copy(decoded.measures[1].sampleCount));
    EXPECT_EQ((std::vector<uint16_t>{100, 101, 102, 103, 104}), decoded.samples[0]);
    EXPECT_EQ((std::vector<uint16_t>{200, 201, 202, 203, 204}), decoded.samples[1]);
    EXPECT_TRUE(decoded.badRecords.empty());

    // The marked lap had no logged time: it gets its sample time, (6 - 1.5) / 2 s, and the flag.
    ASSERT_EQ(2u, decoded.laps.size());
    EXPECT_EQ(1, Copy(decoded.laps[0].kind));
    EXPECT_EQ(2250u, Copy(decoded.laps[0].duration));
    EXPECT_EQ(DRK_LAP_FLAG_SAMPLE_TIME, Copy(decoded.laps[0].flags));
    EXPECT_EQ(6u, Copy(decoded.laps[0].sampleTally));
    // The unclosed rest is the final lap: kind 10, next number, flags 0.
    EXPECT_EQ(10, Copy(decoded.laps[1].kind));
    EXPECT_EQ(1, Copy(decoded.laps[1].lapNumber));
    // The final lap holds four samples: (4 − 1.5) / 2 s = 1250 ms.
    EXPECT_EQ(1250u, Copy(decoded.laps[1].duration));
    EXPECT_EQ(2250u, Copy(decoded.laps[1].start));
    EXPECT_EQ(0, Copy(decoded.laps[1].flags));
    EXPECT_EQ(1, Copy(decoded.laps[1].included));

    const DRK_HEADER& header = decoded.header;
    EXPECT_EQ(DRK_SIGNATURE, Copy(header.signature));
    EXPECT_EQ(500, Copy(header.version));
    EXPECT_STREQ(DATE, header.testDate);
    EXPECT_EQ(2, Copy(header.channelCount));
    EXPECT_EQ(2, Copy(header.loggedCount));
    EXPECT_EQ(2, Copy(header.lapCount));
    // 2250 + 1250. The recording time below is larger because 1.5 is subtracted once over all 10
    // samples, not once per lap.
    EXPECT_EQ(3500u, Copy(header.lapDurationSum));
    // 10 samples at 2 bytes each, and the same 10 as 4-byte floats.
    EXPECT_EQ(20u, Copy(header.rawSize));
    EXPECT_EQ(40u, Copy(header.floatSize));
    EXPECT_EQ(4250u, Copy(header.recordingDuration));   // (10 - 1.5) / 2 s
    EXPECT_EQ(1, Copy(header.bestLapNumber));
    EXPECT_EQ(2250u, Copy(header.bestLapTime));
    EXPECT_EQ(0x81, Copy(header.loggerDetails[3]));
    EXPECT_EQ(0xFF, Copy(header.loggerDetails[4]));
    EXPECT_EQ(0x215050u, Copy(header.firmwareVersion));
    EXPECT_EQ(0x12345678u, Copy(header.loggerDetail));
    EXPECT_EQ(1, Copy(decoded.fileInfo.runCount));
    EXPECT_EQ(1u, Copy(decoded.fileInfo.loggerDetail12));   // the model code stands in for a 0 value
}

TEST(LoggerDownload, BuildsTheAnalysisFileAroundTheDownload)
{
    LoggerDataWriter writer = TwoChannels();
    writer.Cycle({100, 200});
    writer.Cycle({101, 201});
    writer.Tail(300);
    const std::vector<uint8_t> download = writer.Bytes();
    const LOGGER_DOWNLOAD decoded = DecodeLoggerDownload(download, 3, DATE);
    const std::vector<BYTE> file = BuildAnalysisFile(decoded, download);

    // 17 × 256 = 4352. Channel 0's two samples come first and channel 1's follow at +4, so
    // channels are stored one after another.
    const size_t samples = (1 + 4 * 2 + 8) * 256;   // one lap, two channels
    EXPECT_EQ(100, At<uint16_t>(file, samples));
    EXPECT_EQ(101, At<uint16_t>(file, samples + 2));
    EXPECT_EQ(200, At<uint16_t>(file, samples + 4));
    EXPECT_EQ(0, file[samples + 8]);
    // Offset 150 holds the download's position, 65536, which is the same dataOffset the
    // version-500 test reads back.
    const uint32_t offset = At<uint32_t>(file, 150);
    EXPECT_EQ(65536u, offset);
    // Exactly the download follows, nothing past its end.
    ASSERT_EQ(offset + download.size(), file.size());
    // Offset 84 is DRK_HEADER fileLength.
    EXPECT_EQ(file.size(), At<uint32_t>(file, 84));
    EXPECT_TRUE(std::equal(download.begin(), download.end(), file.begin() + offset));
    // By the offset table, sampleCount sits at 72 in DRK_MEASURE and included at 112 in DRK_LAP.
    // Measure records start at 2048 in 1024-byte slots, and the lap follows the two channel slots.
    EXPECT_EQ(2u, At<uint32_t>(file, 2048 + 72));                // first channel's sample count
    EXPECT_EQ(1, At<int16_t>(file, 2048 + 2 * 1024 + 112));      // lap included
}

TEST(LoggerDownload, ImplausibleLapTimesAreReplacedBySampleTime)
{
    struct Case
    {
        uint32_t logged;
        uint32_t expected;
        uint16_t flags;
    };
    // 10001 samples at 1000 a second span 9999.5 ms.
    for (const Case& c : {Case{9700, 9700, 0x0004}, Case{9400, 9999, 0x8004}}) {
        LoggerDataWriter writer = OneChannel(1000);
        for (int cycle = 0; cycle < 10; ++cycle)
            writer.Cycle(std::vector<uint16_t>(1000, 7));
        writer.Word(0x9000);
        writer.Word(7);
        // A mark record places its kind and split at its own index, 2, in the lap that follows.
        writer.LapInformation(14, 0x3000, 1234, 0, 5);     // a mark, index 2
        writer.LapInformation(1, 42, c.logged, 0x0004, 9);
        writer.Tail();
        const LOGGER_DOWNLOAD decoded = Decode(writer);
        ASSERT_EQ(LOGGER_OK, decoded.code);
        ASSERT_EQ(1u, decoded.laps.size()) << "a lap information record as last item leaves no final lap";
        const DRK_LAP& lap = decoded.laps[0];
        EXPECT_EQ(c.expected, Copy(lap.duration));
        EXPECT_EQ(c.flags, Copy(lap.flags));
        EXPECT_EQ(42, Copy(lap.lapNumber));
        EXPECT_EQ(9, Copy(lap.runId));
        EXPECT_EQ(10001u, Copy(lap.sampleTally));
        EXPECT_EQ(14, Copy(lap.markerKinds[2]));
        EXPECT_EQ(1234u, Copy(lap.splits[2]));
        EXPECT_EQ(9, Copy(decoded.header.bestLapRunId));
        EXPECT_TRUE(decoded.badRecords.empty());
    }
}

TEST(LoggerDownload, ErasedMemoryEndsTheDataOnlyFromTheLongRun)
{
    for (size_t run : {255u, 256u}) {
        LoggerDataWriter writer = OneChannel(1);
        writer.Cycle({1});
        writer.Tail(run);
        // The data go on past the look-ahead of 4096 words, so only the run itself decides.
        for (int i = 0; i < 1400; ++i)
            writer.Cycle({2});
        writer.Tail();
        const LOGGER_DOWNLOAD decoded = Decode(writer);
        ASSERT_EQ(LOGGER_OK, decoded.code);
        if (run == 255) {
            // With a run of 255, the erased words count as zero samples. Index 0 holds 1, indices
            // 1..255 hold 0, and the 1400 later samples hold 2.
            std::vector<uint16_t> expected(1 + 255 + 1400, 2);
            std::fill_n(expected.begin(), 256, 0);
            expected.front() = 1;
            EXPECT_EQ(expected, decoded.samples[0]);
            EXPECT_TRUE(decoded.badRecords.empty());
        } else {
            // A run of 256 ends the data after the first sample.
            EXPECT_EQ(std::vector<uint16_t>{1}, decoded.samples[0]);
        }
    }
}

TEST(LoggerDownload, BadRecordsAreZeroedAndCountedWithoutLimit)
{
    LoggerDataWriter writer = TwoChannels();
    writer.Cycle({10, 20});
    for (int i = 0; i < 2100; ++i)
        writer.Cycle({11, 21}, true);
    writer.Cycle({12, 22});
    writer.Tail();
    const LOGGER_DOWNLOAD decoded = Decode(writer);
    ASSERT_EQ(LOGGER_OK, decoded.code);
    // Every bad cycle is counted, even past 2048.
    EXPECT_EQ(2100u, decoded.badRecords.size());
    // Records are numbered in order: a cycle start ends one, its record end the next.
    EXPECT_EQ(4u, decoded.badRecords.front());
    ASSERT_EQ(2102u, decoded.samples[0].size());
    EXPECT_EQ(10, decoded.samples[0].front());
    EXPECT_EQ(12, decoded.samples[0].back());
    EXPECT_EQ(22, decoded.samples[1].back());
    // Both channels' samples from each bad cycle are kept as zeros, so only the first and last
    // samples carry data.
    for (size_t i = 1; i + 1 < decoded.samples[0].size(); ++i)
        ASSERT_EQ(0, decoded.samples[0][i] | decoded.samples[1][i]) << "sample " << i;
    EXPECT_EQ(2100, Copy(decoded.laps.back().badRecords));
}

TEST(LoggerDownload, RecordEndingInsideAScanIsBad)
{
    LoggerDataWriter writer = TwoChannels();
    writer.Cycle({10});          // one of two channels: the position is not back at 0
    writer.Cycle({11, 21});
    writer.Tail();
    const LOGGER_DOWNLOAD decoded = Decode(writer);
    // The record end and the next cycle start both find the scan half done.
    EXPECT_EQ((std::vector<uint32_t>{2, 3}), decoded.badRecords);
    // The half scan adds a zero for channel 0 and nothing for channel 1, which leaves channel 1
    // with one sample.
    EXPECT_EQ((std::vector<uint16_t>{0, 11}), decoded.samples[0]);
    EXPECT_EQ((std::vector<uint16_t>{21}), decoded.samples[1]);
}

TEST(LoggerDownload, DamagedStreamsKeepWhatPrecedesTheDamage)
{
    LoggerDataWriter whole = TwoChannels();
    whole.Cycle({10, 20});
    whole.Cycle({11, 21});
    std::vector<uint8_t> noTail = whole.Bytes();
    whole.Tail();
    std::vector<uint8_t> withTail = whole.Bytes();
    LoggerDataWriter cut = TwoChannels();
    cut.Cycle({10, 20});
    cut.Cycle({11, 21});
    cut.LapInformation(1, 1, 1000, 0, 1);
    std::vector<uint8_t> cutInLapInformation = cut.Bytes();
    // Dropping the last 4 bytes cuts the lap information record short.
    cutInLapInformation.resize(cutInLapInformation.size() - 4);
    std::vector<uint8_t> oddByte = noTail;
    oddByte.push_back(0x33);

    // Four different endings must give the same result: two samples per channel and one final lap
    // of (4 − 1.5) / 2 s = 1250 ms.
    for (const auto* bytes : {&noTail, &withTail, &cutInLapInformation, &oddByte}) {
        const LOGGER_DOWNLOAD decoded = DecodeLoggerDownload(*bytes, 3, DATE);
        ASSERT_EQ(LOGGER_OK, decoded.code);
        EXPECT_EQ((std::vector<uint16_t>{10, 11}), decoded.samples[0]);
        ASSERT_EQ(1u, decoded.laps.size());
        EXPECT_EQ(10, Copy(decoded.laps[0].kind));
        EXPECT_EQ(1250u, Copy(decoded.laps[0].duration));
    }
}

TEST(LoggerDownload, OpenSamplesAlwaysEndInAFinalLap)
{
    LoggerDataWriter lapInformationOnly = OneChannel(2);
    lapInformationOnly.LapInformation(1, 1, 1000, 0, 1);   // no sample before it: dropped
    lapInformationOnly.Tail();
    LoggerDataWriter endsOnMark = OneChannel(2);
    endsOnMark.Cycle({1, 2});
    endsOnMark.LapEnd(1);
    endsOnMark.Cycle({3, 4});
    endsOnMark.LapInformation(15, 0x1000, 300, 0, 1);
    endsOnMark.Tail();

    const LOGGER_DOWNLOAD empty = Decode(lapInformationOnly);
    // The dropped lap information still leaves a final lap, of kind 10 and zero duration.
    ASSERT_EQ(1u, empty.laps.size());
    EXPECT_EQ(10, Copy(empty.laps[0].kind));
    EXPECT_EQ(0u, Copy(empty.laps[0].duration));
    const LOGGER_DOWNLOAD marked = Decode(endsOnMark);
    ASSERT_EQ(2u, marked.laps.size());
    // The mark after the last cycle goes into the final lap, which holds that cycle's two samples,
    // with the mark in slot 0.
    EXPECT_EQ(2u, Copy(marked.laps[1].sampleTally));
    EXPECT_EQ(15, Copy(marked.laps[1].markerKinds[0]));
    EXPECT_EQ(300u, Copy(marked.laps[1].splits[0]));
}

TEST(LoggerDownload, UnusableDownloadsGetTheirCodes)
{
    LoggerDataWriter noChannel;
    noChannel.SetScanList({0});
    noChannel.Tail();
    LoggerDataWriter unusedOnly;
    unusedOnly.AddChannel(0, 1, 10, "Rpm");
    unusedOnly.Tail();
    std::vector<uint8_t> shortDownload = TwoChannels().Bytes();
    // Cut to 0x8000 bytes, the download cannot be opened, and an empty one fails in the same way.
    shortDownload.resize(0x8000);

    EXPECT_EQ(LOGGER_NO_CHANNELS, Decode(noChannel).code);
    EXPECT_EQ(LOGGER_NO_CHANNELS, Decode(unusedOnly).code);
    EXPECT_EQ(LOGGER_CANNOT_OPEN, DecodeLoggerDownload(shortDownload, 3, DATE).code);
    EXPECT_EQ(LOGGER_CANNOT_OPEN, DecodeLoggerDownload({}, 3, DATE).code);
}

TEST(LoggerDownload, ScanLengthFollowsTheFamily)
{
    struct Case
    {
        BYTE family;
        size_t secondSlot;
        size_t firstCount;
        size_t secondCount;
    };
    // Channel 1 sits in the given slot; slots the family does not use give all samples to channel 0.
    for (const Case& c : {Case{5, 499, 2, 2}, Case{5, 500, 4, 0}, Case{3, 3999, 2, 2}, Case{3, 4500, 2, 2},
                          Case{7, 999, 2, 2}, Case{7, 1000, 4, 0}}) {
        LoggerDataWriter writer;
        writer.AddChannel(0, 1, 5, "A");
        writer.AddChannel(1, 1, 5, "B");
        std::vector<uint8_t> list(5000, 255);
        list[0] = 0;
        list[c.secondSlot] = 1;
        writer.SetScanList(list);
        writer.Cycle({1, 2});
        writer.Cycle({3, 4});
        writer.Tail();
        const LOGGER_DOWNLOAD decoded = Decode(writer, c.family);
        EXPECT_EQ(c.firstCount, decoded.samples[0].size()) << int{c.family} << " slot " << c.secondSlot;
        EXPECT_EQ(c.secondCount, decoded.samples[1].size()) << int{c.family} << " slot " << c.secondSlot;
    }
}

TEST(LoggerDownload, ExtraChannelsOfTheExtendedLayout)
{
    for (BYTE family : {BYTE{7}, BYTE{3}}) {
        LoggerDataWriter writer(42);
        writer.AddChannel(2, 1, 5, "Rpm");
        writer.AddChannel(40, 4, 6, "Lambda", 9, 3);
        writer.SetScanList({2, 40});
        writer.Cycle({1, 2});
        writer.Tail();
        const LOGGER_DOWNLOAD decoded = Decode(writer, family);
        if (family == 7) {
            ASSERT_EQ(2u, decoded.measures.size());
            EXPECT_STREQ("Lambda", decoded.measures[1].name);
            EXPECT_EQ(40, Copy(decoded.measures[1].loggerChannel));
            EXPECT_EQ(6, Copy(decoded.measures[1].rateCode));
            EXPECT_EQ(3, Copy(decoded.measures[1].mathKind));
            // Channel 40 gets the second cycle value, 2.
            EXPECT_EQ(std::vector<uint16_t>{2}, decoded.samples[1]);
        } else {
            // Other families log no extra channels: their samples have no record.
            ASSERT_EQ(1u, decoded.measures.size());
            // One remaining sample at 2 bytes.
            EXPECT_EQ(2u, Copy(decoded.header.rawSize));
        }
        EXPECT_EQ(std::vector<uint16_t>{1}, decoded.samples[0]);
    }
}

TEST(LoggerDownload, OldLayoutClosesTheStoredLaps)
{
    LoggerDataWriter writer(1, 0x10200);
    writer.AddChannel(0, 1, 5, "Rpm");
    writer.SetScanList({0});
    writer.SetOldLapDuration(1, 3000);
    writer.SetOldLapDuration(2, 50000);
    for (uint16_t i = 0; i < 4; ++i)
        writer.Cycle({i});
    writer.LapEnd(1);
    for (uint16_t i = 0; i < 4; ++i)
        writer.Cycle({i});
    writer.LapEnd(2);
    writer.Tail();
    const LOGGER_DOWNLOAD decoded = Decode(writer);
    ASSERT_EQ(LOGGER_OK, decoded.code);
    ASSERT_EQ(2u, decoded.laps.size());
    EXPECT_EQ(3000u, Copy(decoded.laps[0].duration));
    EXPECT_EQ(1, Copy(decoded.laps[0].lapNumber));
    // Lap 2 falls back to sample time, 4 samples at one a second: (4 − 1.5) s = 2500 ms. Lap 1's
    // stored 3000 is kept and sets lap 2's start.
    EXPECT_EQ(2500u, Copy(decoded.laps[1].duration));   // 50 s is no plausible time for 4 samples
    EXPECT_EQ(2, Copy(decoded.laps[1].lapNumber));
    EXPECT_EQ(3000u, Copy(decoded.laps[1].start));
}

TEST(LoggerDownload, EveryLapIsKeptBeyondAThousand)
{
    LoggerDataWriter writer = OneChannel(1);
    for (int lap = 0; lap < 1100; ++lap) {
        writer.Cycle({1});
        writer.LapEnd(lap == 700 ? 1 : 2);
    }
    writer.Tail();
    const LOGGER_DOWNLOAD decoded = Decode(writer);
    ASSERT_EQ(1100u, decoded.laps.size());
    EXPECT_EQ(1100, Copy(decoded.header.lapCount));
    // Lap index 700 is the only lap ended with kind 1, which makes it lap number 701.
    EXPECT_EQ(701, Copy(decoded.header.bestLapNumber));   // the only lap of kind 1
    EXPECT_EQ(1100u, Copy(decoded.measures[0].sampleCount));
}

TEST(LoggerDownload, Version500RunFileKeepsTheDecodedRecordsAndTheDownload)
{
    trov::test::TempFolder temp;
    LoggerDataWriter writer = TwoChannels();
    writer.Cycle({100, 200});
    writer.LapInformation(1, 7, 0, 0, 3);
    writer.Cycle({101, 201});
    writer.Tail();
    const std::string path = temp / "run.drk";
    ASSERT_TRUE(trov::test::WriteVersion500RunFile(path, writer.Bytes(), 3));

    trov::test::LoadedModel model;
    ASSERT_TRUE(model.LoadRecords(path));
    EXPECT_EQ(500, Copy(model.GetHeader().version));
    EXPECT_EQ(2, model.GetMeasureCount());
    EXPECT_EQ(2, model.GetLapRecordCount());
    EXPECT_STREQ("Rpm", model.GetMeasureRecord(1)->name);
    EXPECT_EQ(2u, Copy(model.GetMeasureRecord(1)->sampleCount));
    EXPECT_EQ(7, Copy(model.GetLapRecord(0)->lapNumber));
    EXPECT_EQ(65536u, Copy(model.GetFileInfo().dataOffset));
    // The run file is the 65536-byte record area followed by the whole download.
    EXPECT_EQ(std::filesystem::file_size(path), 65536 + writer.Bytes().size());
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CDRKvers500, ConvertsThroughPrivateWorkFiles)
{
    trov::test::TempFolder temp;
    const std::string tmp = temp.Path();
    // While this is in scope, TMPDIR points at the temporary folder, so the converter's work
    // folder is created inside it, as checked below.
    trov::test::ScopedEnv tmpdir("TMPDIR", tmp.c_str());
    LoggerDataWriter writer = TwoChannels();
    writer.Cycle({100, 200});
    writer.Tail();
    std::filesystem::path folder;
    {
        CDRK::CDRKvers500 converter;
        int result = -1;
        // Before CreateWorkFiles there is nothing to read: the call returns 0 and reports
        // LOGGER_CANNOT_OPEN.
        EXPECT_EQ(0, converter.ConvertDownload(3, &result)) << "no download yet";
        EXPECT_EQ(LOGGER_CANNOT_OPEN, result);

        ASSERT_TRUE(converter.CreateWorkFiles());
        folder = std::filesystem::path(converter.GetDownloadPath()).parent_path();
        EXPECT_TRUE(std::filesystem::equivalent(tmp, folder.parent_path()));
        EXPECT_EQ(0, converter.ConvertDownload(3, &result)) << "the download file is missing";
        EXPECT_EQ(LOGGER_CANNOT_OPEN, result);

        std::ofstream(converter.GetDownloadPath(), std::ios::binary) << writer.Text();
        ASSERT_EQ(1, converter.ConvertDownload(3, &result));
        EXPECT_EQ(LOGGER_OK, result);
        const std::string built = ReadAll(converter.GetAnalysisPath());
        ASSERT_EQ(65536 + writer.Bytes().size(), built.size());
        // The built file begins with the RD tag, which the block tag test shows equals
        // DRK_SIGNATURE.
        EXPECT_EQ("RD", built.substr(0, 2));
        EXPECT_EQ(writer.Text(), built.substr(65536));
    }
    // The work folder is gone once the converter's scope ends.
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the work files go with the converter";
}

} // namespace
