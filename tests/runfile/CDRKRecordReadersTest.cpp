// Reading single records from files on disk, for every written version, and from damaged files.

#include "runfile/CDRK.h"
#include "tests/runfile/RunFileFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace trov::test {
namespace {

class RecordReaders : public ::testing::Test
{
protected:
    // Writes the bytes and points the model at them.
    void UseFile(const std::vector<uint8_t>& bytes)
    {
        // The readers take only the path and read the file themselves, so no open is needed.
        m_model.SetFilePath(WriteRunFile(m_folder, "run.drk", bytes).c_str());
    }

    TempFolder m_folder;
    CDRK m_model{nullptr, nullptr, DRK_DEFAULT_SEGMENTS};
};

template <class T>
void Fill(T* record)
{
    // 0xAB fill so a buffer the reader cleared can be told from one it never touched.
    std::memset(record, 0xAB, sizeof(T));
}

template <class T>
bool IsZero(const T& record)
{
    // A value-initialised T compared byte by byte, so padding counts too.
    const T zero{};
    return std::memcmp(&record, &zero, sizeof(T)) == 0;
}

TEST_F(RecordReaders, ReadEveryRecordOfEveryWrittenVersion)
{
    for (int version : {100, 200, 320, 400, 450, 451, 550, 600}) {
        SCOPED_TRACE(version);
        const RunFileContent content = SampleRunFile(version);
        UseFile(BuildRunFile(content));
        const bool old = version < 400;
        const bool extended = version >= 500;
        const bool blocks = version >= 600;

        for (int i = 0; i < static_cast<int>(content.channels.size()); ++i) {
            DRK_MEASURE measure;
            Fill(&measure);
            const int at = m_model.ReadMeasureRecord(&measure, i);
            if (old) {
                EXPECT_EQ(-1, at); // their channel records have another layout
                EXPECT_TRUE(IsZero(measure));
                continue;
            }
            // Version 600 puts channel i at 2304 + 1056i (channel 2 at 4416), versions 500 to 599
            // at 1024(i + 2), versions 400 to 499 at 510 + 668i.
            EXPECT_EQ(blocks ? 2304 + 1056 * i : extended ? 1024 * (i + 2) : 510 + 668 * i, at);
            EXPECT_STREQ(content.channels[i].name.c_str(), measure.name);
            DRK_MEASURE_EXT ext;
            // In extended files the extra channel record follows the 668-byte channel record.
            EXPECT_EQ(extended ? at + 668 : -1, m_model.ReadMeasureExtRecord(&ext, i));
        }

        const int m = static_cast<int>(content.channels.size());
        uint32_t start = 0;
        for (int i = 0; i < static_cast<int>(content.laps.size()); ++i) {
            DRK_LAP lap;
            const int at = m_model.ReadLapRecord(&lap, i);
            // Older versions lay out 98 bytes per channel record; with 3 channels version 451 puts
            // lap 1 at 510 + 3 × 668 + 134 = 2648, and version 550 puts lap 0 at 256 × 20 = 5120.
            EXPECT_EQ(blocks ? 2304 + 1056 * m + 288 * i : extended ? 256 * (i + 4 * m + 8)
                                                                    : 510 + (old ? 98 : 668) * m + 134 * i,
                      at);
            EXPECT_EQ(content.laps[i].duration, +lap.duration);
            EXPECT_EQ(content.laps[i].runId, +lap.runId);
            // Lap starts are running sums of the durations before them.
            EXPECT_EQ(start, +lap.start);
            start += lap.duration;
            DRK_LAP_INFO info;
            EXPECT_EQ(extended ? at + 134 : -1, m_model.ReadLapInfoRecord(&info, i));
        }

        DRK_RUN run;
        // Only version 600 holds run records; run 1 carries id 2, and older versions leave the
        // buffer zero.
        EXPECT_EQ(blocks ? 2304 + 1056 * m + 288 * 3 + 4128 : -1, m_model.ReadRunRecord(&run, 1));
        EXPECT_EQ(blocks ? 2 : 0, +run.runId);
        DRK_CC cc;
        // With 3 channels the first CC record lies at 96 × (33 + 86 + 9 + 24) = 14592.
        EXPECT_EQ(blocks ? 96 * (11 * m + 43 * 2 + 3 * 3 + 24) : -1, m_model.ReadCcRecord(&cc, 0));
        EXPECT_EQ(blocks ? 0xCC : 0, cc.data[63]);

        DRK_DESCRIPTION description;
        EXPECT_EQ(blocks ? 1088 : extended ? 1024 : 150, m_model.ReadDescription(&description));
        EXPECT_STREQ("Test day", description.testName);
        DRK_DESCRIPTION_EXT descriptionExt;
        EXPECT_EQ(blocks ? 1448 : extended ? 1384 : -1, m_model.ReadDescriptionExt(&descriptionExt));
        DRK_DEVICE device;
        EXPECT_EQ(blocks ? 2144 : -1, m_model.ReadDevice(&device));
        EXPECT_EQ(blocks ? 1234u : 0u, +device.modelCode);

        DRK_HEADER header;
        DRK_FILE_INFO info;
        int headerAt = 0, infoAt = 0;
        // Version 600 keeps the header at 32 behind a block, other versions at 0; the file info
        // follows the 150-byte header in extended files only.
        EXPECT_EQ(blocks ? 32 : 0, m_model.ReadHeaderAndFileInfo(&header, &info, &headerAt, &infoAt));
        EXPECT_EQ(blocks ? 32 : 0, headerAt);
        EXPECT_EQ(extended ? headerAt + 150 : -1, infoAt);
        EXPECT_EQ(version, +header.version);
        EXPECT_EQ(blocks ? 2 : 0, +info.runCount);
    }
}

TEST_F(RecordReaders, AThirdChannelRecordOfVersion600IsReadAt4416)
{
    UseFile(BuildRunFile(SampleRunFile(600)));
    DRK_MEASURE measure;
    EXPECT_EQ(4416, m_model.ReadMeasureRecord(&measure, 2));
    EXPECT_STREQ("Power", measure.name);
}

TEST_F(RecordReaders, AFileThatDoesNotOpenGivesMinusOneAndClearedBuffers)
{
    m_model.SetFilePath((m_folder / "missing.drk").c_str());
    DRK_MEASURE measure;
    Fill(&measure);
    EXPECT_EQ(-1, m_model.ReadMeasureRecord(&measure, 0));
    // The buffer is cleared even when the file cannot be opened.
    EXPECT_TRUE(IsZero(measure));
    DRK_DESCRIPTION description;
    EXPECT_EQ(-1, m_model.ReadDescription(&description));
    DRK_HEADER header;
    DRK_FILE_INFO info;
    Fill(&header);
    int headerAt = 0, infoAt = 0;
    EXPECT_EQ(-1, m_model.ReadHeaderAndFileInfo(&header, &info, &headerAt, &infoAt));
    EXPECT_EQ(-1, headerAt);
    EXPECT_EQ(-1, infoAt);
    EXPECT_TRUE(IsZero(header));
}

// Damaged files: every read that would leave the file or the file's records gives -1.
TEST_F(RecordReaders, DamagedFilesGiveMinusOneInsteadOfReadingOutOfRange)
{
    // Writes a signed 16-bit count, so negative and huge counts can be planted.
    auto put16 = [](std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(b.data() + at, &v, 2); };
    struct Case
    {
        const char* what;
        int version;
        void (*damage)(std::vector<uint8_t>&);
        int (*read)(const CDRK&);
        int expected;
    };
    // Case holds plain function pointers, so its lambdas cannot capture; these static helpers are
    // reachable from them without a capture.
    static auto readMeasure = [](const CDRK& m, int i) { DRK_MEASURE r; return m.ReadMeasureRecord(&r, i); };
    static auto readLap = [](const CDRK& m, int i) { DRK_LAP r; return m.ReadLapRecord(&r, i); };
    static auto readRun = [](const CDRK& m, int i) { DRK_RUN r; return m.ReadRunRecord(&r, i); };
    static auto readCc = [](const CDRK& m, int i) { DRK_CC r; return m.ReadCcRecord(&r, i); };
    // The same static copy lets the case lambdas call put16.
    static auto put = put16;
    const Case cases[] = {
        {"header cut short", 451, [](std::vector<uint8_t>& b) { b.resize(100); },
         [](const CDRK& m) { DRK_DESCRIPTION r; return m.ReadDescription(&r); }, -1},
        {"version-600 header behind the block cut short", 600, [](std::vector<uint8_t>& b) { b.resize(170); },
         [](const CDRK& m) { DRK_DESCRIPTION r; return m.ReadDescription(&r); }, -1},
        {"file info cut short", 600, [](std::vector<uint8_t>& b) { b.resize(600); },
         [](const CDRK& m) { return readMeasure(m, 0); }, -1},
        {"run records cut off", 600, [](std::vector<uint8_t>& b) { b.resize(2304 + 3 * 1056 + 3 * 288 + 100); },
         [](const CDRK& m) { return readRun(m, 0); }, -1},
        {"lap records still whole in that file", 600, [](std::vector<uint8_t>& b) { b.resize(2304 + 3 * 1056 + 3 * 288); },
         [](const CDRK& m) { return readLap(m, 2); }, 2304 + 3 * 1056 + 2 * 288},
        {"absurd channel count moves laps past the end", 451, [](std::vector<uint8_t>& b) { put(b, 96, 30000); },
         [](const CDRK& m) { return readLap(m, 0); }, -1},
        {"absurd channel count, channel past the end", 451, [](std::vector<uint8_t>& b) { put(b, 96, 30000); },
         [](const CDRK& m) { return readMeasure(m, 100); }, -1},
        {"negative lap count", 451, [](std::vector<uint8_t>& b) { put(b, 98, -5); },
         [](const CDRK& m) { return readLap(m, 0); }, -1},
        {"negative channel count", 600, [](std::vector<uint8_t>& b) { put(b, 32 + 96, -1); },
         [](const CDRK& m) { return readMeasure(m, 0); }, -1},
        {"absurd run count", 600, [](std::vector<uint8_t>& b) { put(b, 32 + 150 + 18, -1); },
         [](const CDRK& m) { return readRun(m, 60000); }, -1},
        {"absurd CC count", 600, [](std::vector<uint8_t>& b) { put(b, 32 + 150 + 22, 5000); },
         [](const CDRK& m) { return readCc(m, 4999); }, -1},
        {"channel index beyond the count", 451, [](std::vector<uint8_t>&) {},
         [](const CDRK& m) { return readMeasure(m, 3); }, -1},
        {"negative lap index", 600, [](std::vector<uint8_t>&) {}, [](const CDRK& m) { return readLap(m, -1); }, -1},
        // The readers take records where the layout puts them; lengths and block sums are the
        // opening's checks.
        {"wrong length field", 451, [](std::vector<uint8_t>& b) { b[84] ^= 0xFF; },
         [](const CDRK& m) { return readLap(m, 1); }, 510 + 3 * 668 + 134},
        {"wrong block sum", 600, [](std::vector<uint8_t>& b) { b[2304 + 3 * 1056 + 10] ^= 1; },
         [](const CDRK& m) { return readLap(m, 0); }, 2304 + 3 * 1056},
    };
    for (const Case& c : cases) {
        // Each case damages a freshly built file of its own version.
        std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(c.version));
        c.damage(bytes);
        UseFile(bytes);
        EXPECT_EQ(c.expected, c.read(m_model)) << c.what;
    }
}

} // namespace
} // namespace trov::test
