/*
 * Tests the binary gpk run file by writing runs through CGpkFile::Write, checking bytes at fixed
 * offsets, and reading them back. The layout under test is a chunk starting "PROV" at 0, a PROV
 * record at 16 holding the sample count and reference position, a "PSOL" chunk at 80, then one
 * 144-byte sample per record from offset 96. Read reports failures only by throwing
 * CParserException, so ReadCode turns the outcome into a code. Each failing case also checks how
 * many samples Read had already appended before it threw.
 */
#include "gps/CGPSRun.h"
#include "gps/CGpkFile.h"
#include "gps/CParserException.h"
#include "tests/support/ReceiverLogWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace trov::test;

// Every field gets a value derived from clock and value, so the byte-wise comparisons later catch
// any field that is dropped or shifted. For example, clock 50 and value 1.5 give ITOW 5050, P_EAST
// 1.5 and Distanza 15.
PSOL_SAMPLE Sample(uint32_t clock, double value)
{
    PSOL_SAMPLE s;
    s.masterClk_ms = clock;
    s.week = 2300;
    s.ITOW = 5000 + clock;
    s.GPSfix = 3;
    s.Flags = 0x0D;
    s.P_EAST = value;
    s.P_NORTH = -value;
    s.P_UP = value / 3;
    s.P_StDev = 0.5;
    s.V_EAST = value * 2;
    s.V_NORTH = value * 4;
    s.V_UP = -0.25;
    s.V_StDev = 0.1;
    s.Vel = value + 1;
    s.Pendenza = 0.01;
    s.Distanza = value * 10;
    s.numSV = 8;
    s.ACC_T = -0.5;
    s.ACC_L = 3.25;
    s.heading = 1.5;
    s.Omega = -0.125;
    s.noiseRatio = 0.02f;
    s.fracLow = 0xBEEF;
    return s;
}

// Sample i has clock i*50 and value 1.5*i, so sample 1 carries clock 50 and P_EAST 1.5, which the
// layout test reads back at the second record. The colours pushed here differ from
// GPS_DEFAULT_COLOUR, which lets the round trip show that colours are not kept.
std::unique_ptr<CGPSRun> RunWith(size_t count)
{
    auto run = std::make_unique<CGPSRun>(3);
    run->SetReferencePosition(4420604.77, 715981.74, 4526554.79);
    for (size_t i = 0; i < count; ++i) {
        run->Samples().push_back(Sample(static_cast<uint32_t>(i * 50), 1.5 * static_cast<double>(i)));
        run->Colours().push_back(0xFF0000FFu);
    }
    run->UpdateSampleCount();
    return run;
}

// Returns -1 when Read finishes without throwing, so callers can still inspect what the run holds
// after a failed read.
int ReadCode(const std::string& path, CGPSRun& run)
{
    try {
        CGpkFile(path, &run).Read();
    } catch (const CParserException& e) {
        return e.GetCode();
    }
    return -1;
}

// memcpy copies the value from an arbitrary offset without needing that offset to be aligned for
// T. The bytes are taken in host order.
template <typename T>
T At(const std::string& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

TEST(CGpkFile, WritesTheDocumentedLayoutAndReadsItBack)
{
    TempFolder folder;
    const std::string path = folder / "run.gpk";
    auto written = RunWith(4);
    CGpkFile(path, written.get()).Write();

    const std::string bytes = folder.ReadFile("run.gpk");
    // The file is the 96-byte prefix plus 144 bytes per sample, so 4 samples give 96 + 576 = 672
    // bytes.
    ASSERT_EQ(bytes.size(), 96u + 4 * 144u);
    EXPECT_EQ(std::memcmp(bytes.data(), "PROV", 4), 0);
    EXPECT_EQ(At<uint16_t>(bytes, 4), 256);
    EXPECT_EQ(std::memcmp(bytes.data() + 16, "PROV", 4), 0);
    // The sample count sits 10 bytes into the PROV record and is 4 bytes wide. The reference X and
    // Z doubles sit 14 and 30 bytes into the record.
    EXPECT_EQ(At<uint32_t>(bytes, 16 + 10), 4u);
    EXPECT_EQ(At<double>(bytes, 16 + 14), 4420604.77);
    EXPECT_EQ(At<double>(bytes, 16 + 30), 4526554.79);
    EXPECT_EQ(std::memcmp(bytes.data() + 80, "PSOL", 4), 0);
    // Sample 1 starts at 96 + 144 = 240. Its clock is 1 * 50, which is why 50 is expected at
    // offset 4 of the record.
    const size_t second = 96 + 144;
    EXPECT_EQ(std::memcmp(bytes.data() + second, "PSOL", 4), 0);
    EXPECT_EQ(At<uint32_t>(bytes, second + 4), 50u);
    EXPECT_EQ(At<double>(bytes, second + 16), 1.5);   // P_EAST
    EXPECT_EQ(At<uint8_t>(bytes, second + 104), 8);   // numSV
    EXPECT_EQ(At<double>(bytes, second + 113), 3.25); // ACC_L
    EXPECT_EQ(At<uint16_t>(bytes, second + 141), 0xBEEF);
    // The final byte of each 144-byte sample record is written as zero.
    EXPECT_EQ(At<uint8_t>(bytes, second + 143), 0);

    CGPSRun read(3);
    CGpkFile(path, &read).Read();
    ASSERT_EQ(read.Samples().size(), 4u);
    // Comparing whole structs byte by byte proves that every field of every sample and of the PROV
    // record survives the round trip.
    EXPECT_EQ(std::memcmp(read.Samples().data(), written->Samples().data(), 4 * sizeof(PSOL_SAMPLE)), 0);
    EXPECT_EQ(std::memcmp(&read.GetProvRecord(), &written->GetProvRecord(), sizeof(PROV_RECORD)), 0);
    EXPECT_EQ(read.GetReferencePosition().z, 4526554.79);
    EXPECT_EQ(read.GetOrigin().x, 4420604.77);
    EXPECT_EQ(read.Colours(), std::vector<uint32_t>(4, GPS_DEFAULT_COLOUR)); // colours are not stored
    EXPECT_EQ(read.GetSamplePeriod(), 38); // 150 / 4, rounded
    ASSERT_NE(read.GetTrajectory(), nullptr);
    EXPECT_EQ(read.GetTrajectory()->count, 4u);
}

TEST(CGpkFile, EmptyRunsAndOverwrites)
{
    TempFolder folder;
    const std::string path = folder / "run.gpk";
    auto big = RunWith(5);
    CGpkFile(path, big.get()).Write();
    auto empty = RunWith(0);
    CGpkFile(path, empty.get()).Write(); // replaces the file completely
    // Only the 96-byte prefix remains, so none of the earlier file's five samples are left behind.
    EXPECT_EQ(std::filesystem::file_size(path), 96u);
    CGPSRun read(0);
    EXPECT_EQ(ReadCode(path, read), -1);
    EXPECT_TRUE(read.Samples().empty());
    // With no samples read, the run reports a sample period of 125.
    EXPECT_EQ(read.GetSamplePeriod(), 125);
    // Only the written file is left: the temporary one was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(CGpkFile, ReadsOnlyTheDeclaredSamples)
{
    TempFolder folder;
    const std::string path = folder / "run.gpk";
    auto run = RunWith(4);
    std::string bytes = CGpkFile::Serialize(*run);
    // This overwrites the low byte of the count field, changing 4 to 3 while the bytes of all four
    // samples stay in the file. Read stops after three samples and does not treat the extra bytes
    // as an error.
    bytes[16 + 10] = 3;
    folder.WriteFile("run.gpk", bytes);
    CGPSRun read(0);
    EXPECT_EQ(ReadCode(path, read), -1);
    EXPECT_EQ(read.Samples().size(), 3u);
    // Unary + turns the field into a plain value before it is passed to the assertion.
    EXPECT_EQ(+read.GetProvRecord().sampleCount, 3u);
}

TEST(CGpkFile, MalformedFilesFailWithTheStructureCode)
{
    TempFolder folder;
    const std::string path = folder / "run.gpk";
    const std::string good = CGpkFile::Serialize(*RunWith(2));
    // The lambda swaps the 4-byte tag at the given offset in a copy of a good file, leaving the
    // length and all other bytes unchanged.
    const auto retag = [&good](size_t offset, const char* tag) {
        std::string bytes = good;
        std::memcpy(bytes.data() + offset, tag, 4);
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::string bytes;
        // This is the number of samples Read has appended to the run when it throws.
        size_t samplesKept;
    };
    std::string hugeCount = good;
    // Byte 13 of the record is the top byte of the 4-byte count, so the declared count jumps far
    // past the 2 samples present. Read keeps both real samples and then fails.
    hugeCount[16 + 13] = 0xFF;
    const Case cases[] = {
        {"first chunk", retag(0, "HEAD"), 0},
        {"prov record", retag(16, "PSOL"), 0},
        {"second chunk NSOL", retag(80, "NSOL"), 0},
        {"sample tag", retag(96 + 144, "NSOL"), 1},
        {"empty", {}, 0},
        {"inside the prov record", good.substr(0, 50), 0},
        {"inside the last sample", good.substr(0, good.size() - 1), 1},
        {"count beyond the file", hugeCount, 2},
    };
    // Every case overwrites the same file and reads it into a fresh run, so samples kept from one
    // case cannot leak into the next.
    for (const Case& c : cases) {
        folder.WriteFile("run.gpk", c.bytes);
        CGPSRun read(0);
        EXPECT_EQ(ReadCode(path, read), CParserException::GPS_STRUCTURE) << c.what;
        EXPECT_EQ(read.Samples().size(), c.samplesKept) << c.what;
    }
}

TEST(CGpkFile, UnopenableFilesFailWithTheOpenCode)
{
    TempFolder folder;
    CGPSRun read(0);
    EXPECT_EQ(ReadCode(folder / "missing.gpk", read), CParserException::GPS_OPEN);
    // Passing the folder itself as the file path also fails with the open code.
    EXPECT_EQ(ReadCode(folder.Path(), read), CParserException::GPS_OPEN); // a folder
    auto run = RunWith(1);
    try {
        // The parent folders do not exist, so Write cannot create its file and throws the open
        // code with a fixed message.
        CGpkFile(folder / "no/such/folder/run.gpk", run.get()).Write();
        ADD_FAILURE();
    } catch (const CParserException& e) {
        EXPECT_EQ(e.GetCode(), CParserException::GPS_OPEN);
        EXPECT_STREQ(e.GetMessage(), "Error opening file gps!");
    }
}

} // namespace
