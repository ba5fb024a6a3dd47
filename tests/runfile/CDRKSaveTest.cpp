// Saving a run file back in its own version: round trips with every sample compared, the lengths
// and offsets of each layout, the header-only save, failed saves that leave the old file whole, and
// the per-run export.

#include "runfile/CDRK.h"
#include "channels/MathRecords.h"
#include "tests/runfile/RunFileEngines.h"
#include "tests/runfile/RunFileFixture.h"
#include "platform/core/FileCalls.h"
#include "platform/core/PendingFiles.h"
#include "tests/support/FatImageMount.h"
#include "tests/support/FileFaultWalk.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trov::test {
namespace {

constexpr const char* SAVE_COPY = "QOR_AnalysisDrk.bak";

// Everything a save must carry over, read from an opened model.
struct ModelSnapshot
{
    int version = 0;
    std::vector<std::vector<uint16_t>> raw;     // per logged channel
    std::vector<std::vector<float>> floats;     // per channel
    std::vector<std::string> names;
    std::vector<std::pair<uint32_t, uint32_t>> laps; // start, duration
    std::vector<std::string> runNames;
    std::string driver;
};

ModelSnapshot Snapshot(CDRK& model)
{
    ModelSnapshot s;
    s.version = model.GetHeader().version;
    for (int c = 0; c < model.GetMeasureCount(); ++c) {
        const DRK_MEASURE* record = model.GetMeasureRecord(c);
        s.names.emplace_back(record->name, strnlen(record->name, sizeof(record->name)));
        const float* floats = model.GetFloatSamples(c);
        s.floats.emplace_back(floats, floats + (floats ? record->sampleCount : 0));
        if (c < model.GetLoggedMeasureCount()) {
            const uint16_t* raw = model.GetRawSamples(c);
            s.raw.emplace_back(raw, raw + (raw ? record->sampleCount : 0));
        }
    }
    for (int l = 0; l < model.GetLapRecordCount(); ++l)
        s.laps.emplace_back(+model.GetLapRecord(l)->start, +model.GetLapRecord(l)->duration);
    for (int r = 0; r < model.GetRunRecordCount(); ++r)
        s.runNames.emplace_back(model.GetRunRecord(r)->runName);
    s.driver = model.GetDescription().driver;
    return s;
}

void ExpectSameModel(const ModelSnapshot& expected, const ModelSnapshot& actual, const std::string& what)
{
    EXPECT_EQ(expected.version, actual.version) << what;
    EXPECT_EQ(expected.names, actual.names) << what;
    ASSERT_EQ(expected.raw.size(), actual.raw.size()) << what;
    for (size_t c = 0; c < expected.raw.size(); ++c)
        EXPECT_EQ(expected.raw[c], actual.raw[c]) << what << " raw samples of channel " << c;
    ASSERT_EQ(expected.floats.size(), actual.floats.size()) << what;
    for (size_t c = 0; c < expected.floats.size(); ++c)
        EXPECT_EQ(expected.floats[c], actual.floats[c]) << what << " values of channel " << c;
    EXPECT_EQ(expected.laps, actual.laps) << what;
    EXPECT_EQ(expected.runNames, actual.runNames) << what;
    EXPECT_EQ(expected.driver, actual.driver) << what;
}

// The file length a saved file states in its header.
size_t StoredLength(const std::vector<uint8_t>& bytes)
{
    // The version stands at offset 2 of the header and of the first block header alike.
    uint16_t version = 0;
    std::memcpy(&version, bytes.data() + 2, sizeof(version));
    const size_t headerAt = version >= DRK_VERSION_600 ? sizeof(DRK_BLOCK_HEADER) : 0;
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + headerAt + offsetof(DRK_HEADER, fileLength), sizeof(length));
    return length;
}

void SetDriver(CDRK& model, const char* driver)
{
    std::memset(model.GetDescription().driver, 0, sizeof(model.GetDescription().driver));
    std::strncpy(model.GetDescription().driver, driver, sizeof(model.GetDescription().driver) - 1);
}

// Names in the folder that no test put there: temporary files of a save.
std::vector<std::string> LeftOverFiles(const TempFolder& folder, const std::vector<std::string>& expected)
{
    std::vector<std::string> extra;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            extra.push_back(name);
    }
    return extra;
}

class Save : public ::testing::Test
{
protected:
    RunFileEngines m_engines;
    TempFolder m_folder;
};

TEST_F(Save, EveryVersionSavedAndReopenedKeepsEverySample)
{
    for (int version : {320, 400, 450, 451, 550, 600}) {
        const std::string what = "version " + std::to_string(version);
        const std::string path = WriteRunFile(m_folder, "Run" + std::to_string(version) + ".drk", SampleRunFile(version));
        ModelSnapshot before;
        {
            auto model = m_engines.NewModel();
            int result = -1;
            ASSERT_EQ(1, OpenFull(*model, path, &result)) << what << " code " << result;
            SetDriver(*model, "Someone else");
            before = Snapshot(*model);
            ASSERT_TRUE(model->SaveAnalysis(&result, -1)) << what;
            EXPECT_EQ(DRK_ALL_OK, result) << what;
        }
        EXPECT_FALSE(m_folder.Exists(SAVE_COPY)) << what;
        const std::vector<uint8_t> bytes = FileBytes(path);
        EXPECT_EQ(bytes.size(), StoredLength(bytes)) << what;
        auto reopened = m_engines.NewModel();
        int result = -1;
        ASSERT_EQ(1, OpenFull(*reopened, path, &result)) << what << " code " << result;
        ModelSnapshot after = Snapshot(*reopened);
        // Files of the oldest layouts get their run record when they are first read as 451.
        if (version < DRK_VERSION_400)
            after.runNames.clear();
        ExpectSameModel(before, after, what);
        // Converted values: RPM (sensor code 0) reads its counts; the math channel is twice RPM.
        if (version >= DRK_VERSION_400) {
            EXPECT_EQ(2000.0f, reopened->GetFloatSamples(1)[0]) << what;
            EXPECT_EQ(2013.0f, reopened->GetFloatSamples(1)[1]) << what;
            EXPECT_EQ(4026.0f, reopened->GetFloatSamples(2)[1]) << what;
        }
    }
}

TEST_F(Save, Version550KeepsItsLoggerDataBehindTheSamples)
{
    const RunFileContent content = SampleRunFile(550);
    const std::string path = WriteRunFile(m_folder, "Logger.drk", content);
    auto model = m_engines.NewModel();
    int result = -1;
    ASSERT_EQ(1, OpenFull(*model, path, &result)) << result;
    ASSERT_TRUE(model->SaveAnalysis(&result, -1));
    const std::vector<uint8_t> bytes = FileBytes(path);
    // Records below 64 KB, channel 0 and channel 1 each in their own 64 KB region, then the data.
    ASSERT_EQ(3u * DRK_V550_ALIGNMENT + content.loggerData.size(), bytes.size());
    EXPECT_TRUE(std::equal(content.loggerData.begin(), content.loggerData.end(), bytes.end() - content.loggerData.size()));
    uint32_t dataOffset = 0;
    std::memcpy(&dataOffset, bytes.data() + sizeof(DRK_HEADER), sizeof(dataOffset));
    EXPECT_EQ(3u * DRK_V550_ALIGNMENT, dataOffset);
    uint16_t secondChannelFirst = 0;
    std::memcpy(&secondChannelFirst, bytes.data() + 2 * DRK_V550_ALIGNMENT, sizeof(secondChannelFirst));
    EXPECT_EQ(content.channels[1].rawSamples[0], secondChannelFirst);
}

MATH_CHANNEL_DEF Definition(const char* name, const char* formula, int16_t rateCode)
{
    MATH_CHANNEL_DEF d{};
    std::strncpy(d.Name, name, sizeof(d.Name) - 1);
    std::strncpy(d.Formula, formula, sizeof(d.Formula) - 1);
    d.Frequency = rateCode;
    d.Span = 100.0f;
    return d;
}

// Saves the model, checks that the file states its own length, reopens it and compares.
void ExpectSavedAndReopenedAlike(RunFileEngines& engines, CDRK& model, const std::string& path, const std::string& what)
{
    const ModelSnapshot before = Snapshot(model);
    int result = -1;
    ASSERT_TRUE(model.SaveAnalysis(&result, -1)) << what;
    const std::vector<uint8_t> bytes = FileBytes(path);
    EXPECT_EQ(bytes.size(), StoredLength(bytes)) << what;
    EXPECT_EQ(bytes.size(), size_t{model.ComputeFileLength()}) << what;
    auto reopened = engines.NewModel();
    ASSERT_EQ(1, OpenFull(*reopened, path, &result)) << what << " code " << result;
    ExpectSameModel(before, Snapshot(*reopened), what);
}

TEST_F(Save, Version550CountChangesAreSavedAndReopenedWithEverySample)
{
    struct Case
    {
        const char* what;
        bool (*change)(CDRK&);
    };
    const Case cases[] = {
        {"math channel added", [](CDRK& m) { return m.AddMathMeasure(Definition("Half", "RPM/2", 3), 0, 0) == 1; }},
        {"math channel removed", [](CDRK& m) { return m.RemoveMeasure(2) == 0; }},
        {"math channel rate changed", [](CDRK& m) { return m.SetMathMeasure(Definition("Power", "RPM*2", 2), 2) == 1; }},
        {"lap split", [](CDRK& m) { int r = -1; return m.SplitLap(1, 700, &r) && r == DRK_ALL_OK; }},
        {"laps merged", [](CDRK& m) { int r = -1; return m.MergeLapWithNext(0, &r) && r == DRK_ALL_OK; }},
        {"laps shifted", [](CDRK& m) { int r = -1; return m.ShiftLaps(5.0f, &r) && r == DRK_ALL_OK; }},
    };
    for (const Case& c : cases) {
        const std::string path = WriteRunFile(m_folder, "Counts550.drk", SampleRunFile(550));
        auto model = m_engines.NewModel();
        int result = -1;
        ASSERT_EQ(1, OpenFull(*model, path, &result)) << c.what << " code " << result;
        ASSERT_TRUE(c.change(*model)) << c.what;
        EXPECT_EQ(model->ComputeFileLength(), +model->GetHeader().fileLength) << c.what;
        ExpectSavedAndReopenedAlike(m_engines, *model, path, c.what);
    }
}

TEST_F(Save, Version550SampleAreasFollowTheWritersBoundaries)
{
    auto recordsEndOnABoundary = [] {
        // 2048 + 3 x 1024 + 237 x 256 = 65536.
        RunFileContent c = SampleRunFile(550);
        c.laps.assign(237, RunFileLap{.duration = 12});
        return c;
    };
    auto channelFillsItsArea = [](size_t channel) {
        RunFileContent c = SampleRunFile(550);
        std::vector<uint16_t>& raw = c.channels[channel].rawSamples;
        raw.resize(DRK_V550_ALIGNMENT / sizeof(uint16_t));
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = static_cast<uint16_t>(i * 3 + channel);
        return c;
    };
    struct Case
    {
        const char* what;
        RunFileContent content;
    };
    const Case cases[] = {
        {"records end exactly at 65536", recordsEndOnABoundary()},
        {"channel 0 of exactly 32768 samples", channelFillsItsArea(0)},
        {"channel 1 of exactly 32768 samples", channelFillsItsArea(1)},
    };
    for (const Case& c : cases) {
        const std::string path = WriteRunFile(m_folder, "Areas550.drk", c.content);
        const size_t size = FileBytes(path).size();
        auto model = m_engines.NewModel();
        int result = -1;
        ASSERT_EQ(1, OpenFull(*model, path, &result)) << c.what << " code " << result;
        for (int channel = 0; channel < 2; ++channel) {
            const std::vector<uint16_t>& expected = c.content.channels[channel].rawSamples;
            const uint16_t* raw = model->GetRawSamples(channel);
            ASSERT_NE(nullptr, raw) << c.what;
            EXPECT_EQ(expected, std::vector<uint16_t>(raw, raw + expected.size())) << c.what << " channel " << channel;
        }
        EXPECT_EQ(size, size_t{model->ComputeFileLength()}) << c.what;
        ASSERT_TRUE(model->AddMathMeasure(Definition("Half", "RPM/2", 3), 0, 0)) << c.what;
        ExpectSavedAndReopenedAlike(m_engines, *model, path, c.what);
    }
}

TEST_F(Save, LengthsOfTheSavedLayouts)
{
    // Version 451 with its own version: 510 + 668 x channels + 134 x laps + raw bytes.
    const std::string path451 = WriteRunFile(m_folder, "Old.drk", SampleRunFile(451));
    auto model = m_engines.NewModel();
    int result = -1;
    ASSERT_EQ(1, OpenFull(*model, path451, &result));
    ASSERT_TRUE(model->SaveAnalysis(&result, -1));
    EXPECT_EQ(size_t{510 + 668 * 3 + 134 * 3 + 2 * (30 + 60)}, FileBytes(path451).size());

    // The upgrade to version 600 records the version the file came from (450 after the first step).
    ASSERT_TRUE(model->SaveAnalysis(&result, 400));
    EXPECT_EQ(600, int{model->GetHeader().version});
    EXPECT_EQ(450, int{model->GetFileInfo().previousVersion});
    const size_t upgradedSize = FileBytes(path451).size();
    EXPECT_EQ(upgradedSize, size_t{model->GetHeader().fileLength});
    EXPECT_EQ(upgradedSize, size_t{model->ComputeFileLength()});

    auto upgraded = m_engines.NewModel();
    ASSERT_EQ(1, OpenFull(*upgraded, path451, &result)) << result;
    EXPECT_EQ(600, int{upgraded->GetHeader().version});
    EXPECT_EQ(upgradedSize, StoredLength(FileBytes(path451)));
    const uint16_t* raw = upgraded->GetRawSamples(1);
    ASSERT_NE(nullptr, raw);
    EXPECT_EQ(2000 + 59 * 13, int{raw[59]});
}

TEST_F(Save, Version500WriterPutsTheLoggerDataOnTheNext64KBoundary)
{
    // 66 channels and 3 laps: the records end at 2048 + 66 x 1024 + 3 x 256 = 70400.
    RunFileContent content = SampleRunFile(550);
    content.channels.resize(2);
    for (int c = 2; c < 66; ++c) {
        RunFileChannel extra = content.channels[1];
        extra.name = "Ch" + std::to_string(c);
        content.channels.push_back(extra);
    }
    const std::string path = WriteRunFile(m_folder, "Logger500.drk", content);
    LoadedModel model;
    ASSERT_TRUE(model.LoadRecords(path));
    model.GetHeader().version = DRK_VERSION_500;
    int result = -1;
    ASSERT_TRUE(model.WriteRunFileV500(path.c_str(), &result));
    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(131072u + content.loggerData.size(), bytes.size());
    EXPECT_TRUE(std::equal(content.loggerData.begin(), content.loggerData.end(), bytes.begin() + 131072));
    EXPECT_EQ(131072u, +model.GetFileInfo().dataOffset);
    DRK_FILE_INFO stored{};
    std::memcpy(&stored, bytes.data() + sizeof(DRK_HEADER), sizeof(stored));
    EXPECT_EQ(131072u, +stored.dataOffset);
    EXPECT_TRUE(std::all_of(bytes.begin() + 70400, bytes.begin() + 131072, [](uint8_t b) { return b == 0; }));
}

TEST_F(Save, HeaderOnlyModelRewritesItsFixedBlocksAndKeepsTheRest)
{
    struct Case
    {
        int version;
        size_t fixedSize;
    };
    for (const Case c : {Case{451, DRK_FIXED_SIZE_V400}, Case{550, DRK_FIXED_SIZE_V500}, Case{600, DRK_FIXED_SIZE_V600}}) {
        const std::string what = "version " + std::to_string(c.version);
        const std::string path = WriteRunFile(m_folder, "Header" + std::to_string(c.version) + ".drk", SampleRunFile(c.version));
        const std::vector<uint8_t> before = FileBytes(path);
        auto model = m_engines.NewModel();
        int result = -1;
        ASSERT_EQ(1, model->OpenRunFile(path.c_str(), 0, 0, 0, &result, 4, 0, 0)) << what;
        SetDriver(*model, "Renamed");
        ASSERT_TRUE(model->SaveAnalysis(&result, -1)) << what;
        const std::vector<uint8_t> after = FileBytes(path);
        ASSERT_EQ(before.size(), after.size()) << what;
        EXPECT_TRUE(std::equal(before.begin() + c.fixedSize, before.end(), after.begin() + c.fixedSize)) << what;
        EXPECT_NE(before, after) << what;
        EXPECT_FALSE(m_folder.Exists(SAVE_COPY)) << what;

        auto reopened = m_engines.NewModel();
        ASSERT_EQ(1, OpenFull(*reopened, path, &result)) << what << " code " << result;
        EXPECT_STREQ("Renamed", reopened->GetDescription().driver) << what;
    }
}

// The copy of the file as it was stays after the failed save; the file is whole, and the next
// start removes the copy.
TEST_F(Save, ReadOnlyFileIsNotReplaced)
{
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    const std::string path = WriteRunFile(m_folder, "Locked.drk", SampleRunFile(600));
    auto model = m_engines.NewModel();
    int result = -1;
    ASSERT_EQ(1, OpenFull(*model, path, &result));
    const std::vector<uint8_t> before = FileBytes(path);
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
    SetDriver(*model, "Nobody");
    EXPECT_FALSE(model->SaveAnalysis(&result, -1));
    EXPECT_EQ(DRK_ERROR_WRITING, result);
    EXPECT_EQ(before, FileBytes(path));
    EXPECT_TRUE(m_folder.Exists(SAVE_COPY));
    platform::core::RemoveMadeCutShort();
    EXPECT_FALSE(m_folder.Exists(SAVE_COPY));
    chmod(path.c_str(), 0644);
}

// What lies at or beside the name of the save's copy of the file as it was: a save and the next
// start take only that name, the program's own, where a save could put its copy (the copy replaces
// a file there, as every save does, and goes once the file is written or at the next start). What
// the copy may not replace (a read-only file, a folder), what a link there leads to and files of
// other names stay, after a save that worked and after one that failed, and after the start.
TEST_F(Save, ASaveAndTheNextStartTakeOnlyTheCopysOwnName)
{
    TempFolder home, racers;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    const std::string copy = m_folder / SAVE_COPY;
    const struct {
        const char* what;
        std::function<void()> plant;
        std::map<std::string, std::string> kept; // path: its bytes, or "/" for a folder
        bool copyNameStays;
    } cases[] = {
        {"a file at the copy's name", [&] { m_folder.WriteFile(SAVE_COPY, "the racer's"); }, {}, false},
        {"a read-only file at the copy's name",
         [&] {
             m_folder.WriteFile(SAVE_COPY, "the racer's");
             chmod(copy.c_str(), 0444);
         },
         {{copy, "the racer's"}}, true},
        {"a link at the copy's name, to a file of the racer's",
         [&] {
             racers.WriteFile("race.bak", "the racer's");
             std::filesystem::create_symlink(racers / "race.bak", copy);
         },
         {{racers / "race.bak", "the racer's"}}, false},
        {"a second name of another file of the racer's at the copy's name",
         [&] {
             racers.WriteFile("other.drk", "the racer's");
             std::filesystem::create_hard_link(racers / "other.drk", copy);
         },
         {{racers / "other.drk", "the racer's"}}, false},
        {"a folder at the copy's name",
         [&] {
             std::filesystem::create_directory(copy);
             m_folder.WriteFile(std::string(SAVE_COPY) + "/notes.txt", "the racer's");
         },
         {{copy, "/"}, {copy + "/notes.txt", "the racer's"}}, true},
        {"files of other names beside it",
         [&] {
             for (const char* name : {"qor_analysisdrk.bak", "QOR_AnalysisDrk.bak.1", "QOR_AnalysisDrk.drk"})
                 m_folder.WriteFile(name, "the racer's");
         },
         {{m_folder / "qor_analysisdrk.bak", "the racer's"},
          {m_folder / "QOR_AnalysisDrk.bak.1", "the racer's"},
          {m_folder / "QOR_AnalysisDrk.drk", "the racer's"}},
         false},
    };
    const auto expectKept = [](const std::map<std::string, std::string>& kept, const char* when) {
        for (const auto& [path, bytes] : kept) {
            if (bytes == "/") {
                EXPECT_TRUE(std::filesystem::is_directory(path)) << when << ": " << path;
                continue;
            }
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << when << ": " << path;
        }
    };
    const auto start = [] {
        platform::core::RemoveTemporariesCutShort();
        platform::core::RemoveMadeCutShort();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool fails : {false, true}) {
            const std::string path = WriteRunFile(m_folder, "Case.drk", SampleRunFile(600));
            auto model = m_engines.NewModel();
            int result = -1;
            ASSERT_EQ(1, OpenFull(*model, path, &result));
            c.plant();
            SetDriver(*model, "Saved");
            if (fails)
                chmod(path.c_str(), 0444); // the save is refused
            EXPECT_NE(model->SaveAnalysis(&result, -1), fails);
            expectKept(c.kept, fails ? "after a failed save" : "after a save");
            start();
            expectKept(c.kept, "after the next start");
            EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(copy)), c.copyNameStays);
            chmod(path.c_str(), 0644);
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(copy)))
                chmod(copy.c_str(), 0644);
            for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
                std::filesystem::remove_all(entry.path());
            for (const auto& entry : std::filesystem::directory_iterator(racers.Path()))
                std::filesystem::remove_all(entry.path());
        }
    }
}

// A refused save of a read-only file leaves its copy of the file as it was, read-only like the
// file, for the next start. Whatever saves come after, once a save of that folder writes its file
// no copy of ours stays there, after that save and after the next start; each save in between gets
// its own copy of the file as it was. What is ours is known by its record: a read-only file the
// racer put at the copy's name stays.
TEST_F(Save, NoCopyOfOursStaysOnceASaveOfItsFolderWritesItsFile)
{
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    enum Step
    {
        REFUSED,     // another program writes the file anew, read-only; its save is refused
        SAVED,       // the racer makes the file writable, and its save writes it
        OTHER_SAVED, // a save of another file of the folder, opened with its header only
        RACERS_COPY, // the racer puts a read-only file of theirs at the copy's name
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a refused save, then a save of the file made writable", {REFUSED, SAVED}},
        {"two refused saves, then a save", {REFUSED, REFUSED, SAVED}},
        {"a refused save, a save, then the exit's", {REFUSED, SAVED, SAVED}},
        {"a refused save, then a save of another file of the folder", {REFUSED, OTHER_SAVED}},
        {"two refused saves and no save after", {REFUSED, REFUSED}},
        {"a refused save, the racer's read-only file at the copy's name, then a save", {REFUSED, RACERS_COPY, SAVED}},
    };
    const std::string path = m_folder / "Locked.drk";
    const std::string copy = m_folder / SAVE_COPY;
    const std::string racers = "the racer's";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRunFile(m_folder, "Locked.drk", SampleRunFile(600));
        auto model = m_engines.NewModel();
        int result = -1;
        ASSERT_EQ(1, OpenFull(*model, path, &result));
        SetDriver(*model, "Saved");
        bool racersCopy = false;
        for (size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE("step " + std::to_string(s + 1));
            switch (c.steps[s]) {
            case REFUSED: {
                RunFileContent content = SampleRunFile(600);
                std::snprintf(content.description.driver, sizeof content.description.driver, "Written %zu", s);
                chmod(path.c_str(), 0644);
                const std::vector<uint8_t> asItWas = BuildRunFile(content);
                WriteRunFile(m_folder, "Locked.drk", asItWas);
                chmod(path.c_str(), 0444);
                EXPECT_FALSE(model->SaveAnalysis(&result, -1));
                EXPECT_TRUE(FileBytes(copy) == asItWas) << "the copy is not the file as it was";
                break;
            }
            case SAVED:
                chmod(path.c_str(), 0644);
                EXPECT_TRUE(model->SaveAnalysis(&result, -1)) << result;
                break;
            case OTHER_SAVED: {
                const std::string other = WriteRunFile(m_folder, "Other.drk", SampleRunFile(600));
                auto headerOnly = m_engines.NewModel();
                ASSERT_EQ(1, headerOnly->OpenRunFile(other.c_str(), 0, 0, 0, &result, 4, 0, 0));
                EXPECT_TRUE(headerOnly->SaveAnalysis(&result, -1)) << result;
                break;
            }
            case RACERS_COPY:
                m_folder.WriteFile("racers.bak", racers);
                chmod((m_folder / "racers.bak").c_str(), 0444);
                std::filesystem::rename(m_folder / "racers.bak", copy);
                racersCopy = true;
                break;
            }
        }
        const auto expectNoCopyOfOurs = [&](const char* when) {
            if (racersCopy)
                EXPECT_EQ(m_folder.ReadFile(SAVE_COPY), racers) << when;
            else
                EXPECT_FALSE(m_folder.Exists(SAVE_COPY)) << when;
        };
        if (c.steps.back() != REFUSED)
            expectNoCopyOfOurs("after the save");
        platform::core::RemoveTemporariesCutShort();
        platform::core::RemoveMadeCutShort();
        expectNoCopyOfOurs("after the next start");
        model.reset();
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
            chmod(entry.path().c_str(), 0644);
            std::filesystem::remove_all(entry.path());
        }
    }
}

// Where the program home cannot hold a record, nothing knows a copy for ours by more than its name:
// a save removes its own copy as before, and a read-only copy that a refused save left stays.
TEST_F(Save, WhereTheHomeHoldsNoRecordASaveRemovesItsCopyAsBefore)
{
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    home.WriteFile(".trov-pending", "a file of the user's");
    const std::string path = WriteRunFile(m_folder, "Unrecorded.drk", SampleRunFile(600));
    auto model = m_engines.NewModel();
    int result = -1;
    ASSERT_EQ(1, OpenFull(*model, path, &result));
    SetDriver(*model, "Saved");
    EXPECT_TRUE(model->SaveAnalysis(&result, -1)) << result;
    EXPECT_FALSE(m_folder.Exists(SAVE_COPY));
    chmod(path.c_str(), 0444);
    EXPECT_FALSE(model->SaveAnalysis(&result, -1));
    chmod(path.c_str(), 0644);
    EXPECT_TRUE(model->SaveAnalysis(&result, -1)) << result;
    platform::core::RemoveMadeCutShort();
    EXPECT_TRUE(m_folder.Exists(SAVE_COPY));
    chmod((m_folder / SAVE_COPY).c_str(), 0644);
}

// Writes fail once a file would grow past the limit, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

TEST_F(Save, WriteFailingPartWayLeavesTheOldFileWhole)
{
    const std::string path = WriteRunFile(m_folder, "Full.drk", SampleRunFile(451));
    auto model = m_engines.NewModel();
    int result = -1;
    ASSERT_EQ(1, OpenFull(*model, path, &result));
    const std::vector<uint8_t> before = FileBytes(path);
    BOOL saved = TRUE;
    {
        // The copy of the old file still fits; the larger upgraded file does not.
        FileSizeLimit limit(before.size());
        saved = model->SaveAnalysis(&result, 600);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(DRK_ERROR_WRITING, result);
    EXPECT_EQ(before, FileBytes(path));
    EXPECT_EQ(before, FileBytes(m_folder / SAVE_COPY));
    EXPECT_EQ(std::vector<std::string>{}, LeftOverFiles(m_folder, {"Full.drk", "Full.bak", SAVE_COPY}));

    // Once there is room the same model saves, and the copy goes.
    ASSERT_TRUE(model->SaveAnalysis(&result, -1)) << result;
    EXPECT_FALSE(m_folder.Exists(SAVE_COPY));
    auto reopened = m_engines.NewModel();
    ASSERT_EQ(1, OpenFull(*reopened, path, &result)) << result;
    EXPECT_EQ(600, int{reopened->GetHeader().version});
}

// Whether the file is a whole saved file: it opens in full and carries the saved driver.
bool IsWholeSavedFile(RunFileEngines& engines, const std::string& path, const char* driver)
{
    auto reopened = engines.NewModel();
    int result = -1;
    return OpenFull(*reopened, path, &result) == 1 && std::strcmp(reopened->GetDescription().driver, driver) == 0;
}

// Another program writes "Locked.drk" anew with a driver of its own and makes it read-only, so
// that a save of it is refused; its bytes.
std::vector<uint8_t> WriteAnewReadOnly(const TempFolder& folder, const char* driver)
{
    const std::string path = folder / "Locked.drk";
    RunFileContent content = SampleRunFile(600);
    std::snprintf(content.description.driver, sizeof content.description.driver, "%s", driver);
    const std::vector<uint8_t> bytes = BuildRunFile(content);
    chmod(path.c_str(), 0644);
    WriteRunFile(folder, "Locked.drk", bytes);
    chmod(path.c_str(), 0444);
    return bytes;
}

// Where the records folder of the home cannot be searched no record can be kept, and a save does
// as where the home holds no record: a writable file at the copy's name goes by its name once the
// file is written, and a refused save leaves its copy of the file as it was. That copy is read-only
// like the file, and nothing knows it for ours: later saves and the start leave it.
void ExpectCopiesAsWhereTheHomeHoldsNoRecord(RunFileEngines& engines, const TempFolder& folder)
{
    const auto start = [] {
        platform::core::RemoveTemporariesCutShort();
        platform::core::RemoveMadeCutShort();
    };
    folder.WriteFile(SAVE_COPY, "an older copy");
    const std::string path = WriteRunFile(folder, "Locked.drk", SampleRunFile(600));
    auto model = engines.NewModel();
    int result = -1;
    ASSERT_EQ(1, OpenFull(*model, path, &result));
    SetDriver(*model, "Saved");
    EXPECT_TRUE(model->SaveAnalysis(&result, -1)) << result;
    EXPECT_FALSE(folder.Exists(SAVE_COPY)) << "after a save";

    const std::vector<uint8_t> asItWas = WriteAnewReadOnly(folder, "Written");
    EXPECT_FALSE(model->SaveAnalysis(&result, -1));
    EXPECT_TRUE(FileBytes(folder / SAVE_COPY) == asItWas) << "after a refused save, the copy is not the file as it was";
    start();
    EXPECT_TRUE(FileBytes(folder / SAVE_COPY) == asItWas) << "after the next start";
    chmod(path.c_str(), 0644);
    EXPECT_TRUE(model->SaveAnalysis(&result, -1)) << result;
    EXPECT_TRUE(IsWholeSavedFile(engines, path, "Saved"));
    start();
    EXPECT_TRUE(FileBytes(folder / SAVE_COPY) == asItWas) << "after a save and the next start";
}

// The effective ids of a user who is not root for its lifetime, where the test runs as root (the
// superuser searches a folder of mode 000 all the same), with the folders handed to that user.
class AsAUserWhoIsNotRoot
{
public:
    explicit AsAUserWhoIsNotRoot(std::initializer_list<const TempFolder*> folders)
    {
        if (geteuid() == 0)
            m_whyNot = Switch(folders);
    }
    ~AsAUserWhoIsNotRoot()
    {
        if (m_switched && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort(); // the tests after this one would run without the rights they count on
    }
    AsAUserWhoIsNotRoot(const AsAUserWhoIsNotRoot&) = delete;
    AsAUserWhoIsNotRoot& operator=(const AsAUserWhoIsNotRoot&) = delete;

    // Empty once the ids are another user's.
    const std::string& WhyNot() const { return m_whyNot; }

private:
    static constexpr uid_t NOBODY = 65534;

    // Why the ids could not go to that user's; empty once they did.
    std::string Switch(std::initializer_list<const TempFolder*> folders)
    {
        const auto refused = [](const char* call) {
            return std::string("running as root, and ") + call + " to the user " + std::to_string(NOBODY) +
                   " failed: " + std::strerror(errno);
        };
        for (const TempFolder* folder : folders)
            if (chown(folder->Path().c_str(), NOBODY, NOBODY) != 0)
                return refused("chown");
        if (setegid(NOBODY) != 0)
            return refused("setegid");
        if (seteuid(NOBODY) != 0) {
            std::string why = refused("seteuid");
            setegid(0);
            return why;
        }
        m_switched = true;
        return std::string();
    }

    bool m_switched = false;
    std::string m_whyNot;
};

TEST_F(Save, WhereTheRecordsFolderIsALinkLoopASaveMakesItsCopyAsWhereTheHomeHoldsNoRecord)
{
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    std::filesystem::create_symlink(".trov-pending", home / ".trov-pending");
    ExpectCopiesAsWhereTheHomeHoldsNoRecord(m_engines, m_folder);
}

TEST_F(Save, WhereTheRecordsFolderCannotBeSearchedByTheUserASaveMakesItsCopyAsWhereTheHomeHoldsNoRecord)
{
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    AsAUserWhoIsNotRoot user({&home, &m_folder});
    if (!user.WhyNot().empty())
        GTEST_SKIP() << "a folder of mode 000 holds back only a user who is not root: " << user.WhyNot();
    ASSERT_EQ(0, mkdir((home / ".trov-pending").c_str(), 0));
    ExpectCopiesAsWhereTheHomeHoldsNoRecord(m_engines, m_folder);
}

// A save after a refused save whose first step on the earlier copy of ours fails: the record that
// names it cannot be opened, or the copy cannot be removed. That save makes no copy of its own, and
// the earlier copy, read-only, goes once the file is written, known by its record; a refused save
// leaves it and its record for the next start.
TEST_F(Save, AnEarlierCopyOfOursThatASaveCannotTakeFirstGoesOnceTheFileIsWritten)
{
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    const struct {
        const char* what;
        unsigned calls;
        int error;
        bool refused;
    } cases[] = {
        {"the record cannot be opened, and the save is refused", platform::core::FILE_CALL_OPEN, EACCES, true},
        {"the record cannot be opened", platform::core::FILE_CALL_OPEN, EACCES, false},
        {"the copy cannot be removed", platform::core::FILE_CALL_UNLINK, EIO, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = WriteRunFile(folder, "Locked.drk", SampleRunFile(600));
        auto model = m_engines.NewModel();
        int result = -1;
        ASSERT_EQ(1, OpenFull(*model, path, &result));
        SetDriver(*model, "Saved");
        const std::vector<uint8_t> earlier = WriteAnewReadOnly(folder, "Earlier");
        ASSERT_FALSE(model->SaveAnalysis(&result, -1));
        ASSERT_TRUE(FileBytes(folder / SAVE_COPY) == earlier);
        if (c.refused)
            WriteAnewReadOnly(folder, "Later");
        else
            chmod(path.c_str(), 0644);
        {
            platform::core::FileFaultScope fault(1, c.error, c.calls);
            EXPECT_NE(model->SaveAnalysis(&result, -1), c.refused);
            EXPECT_TRUE(platform::core::FileFaultFired());
        }
        if (c.refused)
            EXPECT_TRUE(FileBytes(folder / SAVE_COPY) == earlier) << "after the save, the earlier copy is not kept";
        else
            EXPECT_FALSE(folder.Exists(SAVE_COPY)) << "after the save";
        platform::core::RemoveTemporariesCutShort();
        platform::core::RemoveMadeCutShort();
        EXPECT_FALSE(folder.Exists(SAVE_COPY)) << "after the next start";
    }
}

// Every save path with a failure injected at each of its file calls in turn: the run file is the
// old one byte for byte (the save then FALSE, code 11, with the system's reason) or the whole new
// one, and no temporary is left. A failure in the copy to QOR_AnalysisDrk.bak or in its removal
// does not stop the save: that copy's outcome is ignored. The copy replaces a file of its name
// whole or not at all; one that stays holds the file as it was, and goes at the next start. A
// read-only copy of ours that a refused save left goes with the save that follows, whichever call
// fails. Where the home can hold no record, a copy that a failure leaves holds the file as it was.
TEST_F(Save, AFailureAtAnyFileCallOfASaveKeepsTheOldFileWhole)
{
    struct Case
    {
        const char* what;
        int version;
        int upgrade;
        int loadBody;
        bool afterARefusedSave = false; // else a file of the racer's lies at the copy's name
        bool homeHoldsRecords = true;   // else its records folder is a link loop
    };
    const Case cases[] = {
        {"version 600", 600, -1, 1},
        {"version 451 upgraded", 451, 400, 1},
        {"version 550 upgraded", 550, 600, 1},
        {"version 550 with its logger data", 550, -1, 1},
        {"version 600 header only", 600, -1, 0},
        {"version 600 after a refused save", 600, -1, 1, true},
        {"version 600 header only after a refused save", 600, -1, 0, true},
        {"version 600 where the home can hold no record", 600, -1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder caseHome;
        ScopedEnv caseHomeEnv("TROV_HOME", caseHome.Path().c_str());
        if (!c.homeHoldsRecords)
            std::filesystem::create_symlink(".trov-pending", caseHome / ".trov-pending");
        const std::string path = m_folder / "Walk.drk";
        std::unique_ptr<CDRK> model;
        auto prepare = [&] {
            if (!c.afterARefusedSave)
                m_folder.WriteFile(SAVE_COPY, "an older copy");
            WriteRunFile(m_folder, "Walk.drk", SampleRunFile(c.version));
            model = m_engines.NewModel();
            int opened = -1;
            ASSERT_EQ(1, model->OpenRunFile(path.c_str(), c.loadBody, c.loadBody, 0, &opened, 4, 0, 0));
            if (c.afterARefusedSave) {
                chmod(path.c_str(), 0444);
                ASSERT_FALSE(model->SaveAnalysis(&opened, -1));
                ASSERT_TRUE(m_folder.Exists(SAVE_COPY));
                chmod(path.c_str(), 0644);
            }
            SetDriver(*model, "Walked");
        };
        prepare();
        const std::vector<uint8_t> before = FileBytes(path);
        int result = -1;

        unsigned savedAnyway = 0;
        const unsigned failures = WalkFileFaults(
            EIO, [&] { return model->SaveAnalysis(&result, c.upgrade) != FALSE; },
            [&](unsigned n, bool saved) {
                const std::vector<uint8_t> now = FileBytes(path);
                if (saved) {
                    ++savedAnyway;
                    EXPECT_TRUE(IsWholeSavedFile(m_engines, path, "Walked")) << "call " << n;
                } else {
                    EXPECT_EQ(before, now) << "call " << n;
                    EXPECT_EQ(DRK_ERROR_WRITING, result) << "call " << n;
                    EXPECT_EQ(EIO, model->GetSaveError()) << "call " << n;
                }
                EXPECT_EQ(std::vector<std::string>{}, SaveTemporariesIn(m_folder.Path())) << "call " << n;
                // Removed, or left by a failure as the file was: never cut, never a mix.
                if (m_folder.Exists(SAVE_COPY)) {
                    EXPECT_EQ(before, FileBytes(m_folder / SAVE_COPY)) << "call " << n;
                } else {
                    EXPECT_TRUE(saved) << "call " << n;
                }
                platform::core::RemoveMadeCutShort();
                // Where no record can be kept, nothing knows a copy left by a failure for ours: it
                // stays, the file as it was.
                if (!c.homeHoldsRecords && m_folder.Exists(SAVE_COPY))
                    EXPECT_EQ(before, FileBytes(m_folder / SAVE_COPY)) << "call " << n;
                else
                    EXPECT_FALSE(m_folder.Exists(SAVE_COPY)) << "call " << n;
            },
            prepare);
        EXPECT_TRUE(IsWholeSavedFile(m_engines, path, "Walked"));
        EXPECT_GE(failures, 8u);
        // The calls of the copy, and of the removal of each copy of ours: its record read, then the file.
        EXPECT_LE(savedAnyway, c.afterARefusedSave ? 11u : 9u);
        std::printf("run-file save, %s: %u injected failures (%u in the ignored copy)\n", c.what, failures, savedAnyway);
    }
}

// A kill at any file call of a save leaves the run file old and whole or new and whole, and after
// the next start no copy of ours, nor one that a refused save left before it.
TEST_F(Save, AKillAtAnyFileCallOfASaveLeavesAWholeFile)
{
    TempFolder home;
    ScopedEnv homeEnv("TROV_HOME", home.Path().c_str());
    const struct {
        const char* what;
        int version;
        int upgrade;
        bool afterARefusedSave;
    } cases[] = {
        {"version 451 upgraded", 451, 400, false},
        {"version 600 after a refused save", 600, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_folder / "Killed.drk";
        std::unique_ptr<CDRK> model;
        auto prepare = [&] {
            WriteRunFile(m_folder, "Killed.drk", SampleRunFile(c.version));
            model = m_engines.NewModel();
            int opened = -1;
            ASSERT_EQ(1, OpenFull(*model, path, &opened));
            if (c.afterARefusedSave) {
                chmod(path.c_str(), 0444);
                ASSERT_FALSE(model->SaveAnalysis(&opened, -1));
                chmod(path.c_str(), 0644);
            }
            SetDriver(*model, "Killed");
        };
        prepare();
        const std::vector<uint8_t> before = FileBytes(path);
        int result = -1;
        const unsigned kills = WalkFileKills(
            [&] { model->SaveAnalysis(&result, c.upgrade); },
            [&](unsigned n) {
                EXPECT_TRUE(FileBytes(path) == before || IsWholeSavedFile(m_engines, path, "Killed")) << "call " << n;
                platform::core::RemoveTemporariesCutShort();
                platform::core::RemoveMadeCutShort();
                EXPECT_EQ(std::vector<std::string>{}, LeftOverFiles(m_folder, {"Killed.drk", "Killed.bak"})) << "call " << n;
            },
            [&] {
                EXPECT_TRUE(IsWholeSavedFile(m_engines, path, "Killed"));
                EXPECT_FALSE(m_folder.Exists(SAVE_COPY));
            },
            prepare);
        EXPECT_GE(kills, 8u);
        std::printf("run-file save, %s, killed: %u kills\n", c.what, kills);
    }
}

// Saves a new sample file of the version in the folder, with a new driver, while the file calls
// are refused so; the saved file's bytes.
std::vector<uint8_t> SavedOn(RunFileEngines& engines, const std::string& folder, int version,
                             const std::vector<platform::core::FileCallRefusal>& refusals = {})
{
    const std::string path = folder + "/Stick" + std::to_string(version) + ".drk";
    std::filesystem::remove(path);
    const std::vector<uint8_t> bytes = BuildRunFile(SampleRunFile(version));
    EXPECT_TRUE(std::ofstream(path, std::ios::binary).write(AsText(bytes).data(), std::streamsize(bytes.size())));
    auto model = engines.NewModel();
    int result = -1;
    EXPECT_EQ(1, OpenFull(*model, path, &result)) << result;
    SetDriver(*model, "On a stick");
    BOOL saved = FALSE;
    {
        platform::core::FileRefusalScope refused(refusals);
        saved = model->SaveAnalysis(&result, -1);
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(DRK_ALL_OK, result);
    EXPECT_FALSE(std::filesystem::exists(folder + "/" + SAVE_COPY));
    EXPECT_EQ(std::vector<std::string>{}, SaveTemporariesIn(folder));
    return FileBytes(path);
}

// A stick that keeps no Unix permissions (FAT, exFAT) refuses the mode of the saved file, as the
// FUSE drivers and the kernel's refuse it: the file is saved all the same, as on this disk.
TEST_F(Save, ASaveWhereTheFileSystemHoldsNoModeWritesTheSameFile)
{
    const std::vector<uint8_t> onDisk = SavedOn(m_engines, m_folder.Path(), 600);
    for (int refusal : {EPERM, ENOSYS, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(std::strerror(refusal));
        EXPECT_EQ(onDisk, SavedOn(m_engines, m_folder.Path(), 600, {{platform::core::FILE_CALL_FCHMOD, refusal}}));
    }
}

// The same on a real FAT file system, where neither modes, nor hard links, nor the rename that
// refuses a target are offered.
TEST_F(Save, ASaveOnAFatStickWritesTheSameFileAsOnDisk)
{
    FatImageMount stick;
    if (!stick.IsMounted())
        GTEST_SKIP() << stick.SkipReason();
    for (int version : {550, 600}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(SavedOn(m_engines, m_folder.Path(), version), SavedOn(m_engines, stick.Path(), version));
    }
}

TEST_F(Save, PerRunExportWritesOneFileOfEachRun)
{
    const RunFileContent content = SampleRunFile(600);
    const std::string path = WriteRunFile(m_folder, "Runs.drk", content);
    auto model = m_engines.NewModel();
    int result = -1;
    ASSERT_EQ(1, OpenFull(*model, path, &result));
    const DRK_HEADER header = model->GetHeader();
    ASSERT_TRUE(model->WriteRunFileV600((m_folder / "Export").c_str(), &result));
    EXPECT_EQ(0, std::memcmp(&header, &model->GetHeader(), sizeof(header))) << "the model's header is put back";

    // The second run is the last lap: 500 ms from 2500 ms, 5 samples at 10 Hz and 10 at 20 Hz.
    auto second = m_engines.NewModel();
    ASSERT_EQ(1, OpenFull(*second, m_folder / "Export001", &result)) << result;
    const std::vector<uint8_t> secondBytes = FileBytes(m_folder / "Export001");
    EXPECT_EQ(secondBytes.size(), StoredLength(secondBytes));
    EXPECT_EQ(1, second->GetRunRecordCount());
    EXPECT_STREQ("Second pass", second->GetRunRecord(0)->runName);
    ASSERT_EQ(1, second->GetLapRecordCount());
    EXPECT_EQ(0u, +second->GetLapRecord(0)->start);
    EXPECT_EQ(500u, +second->GetLapRecord(0)->duration);
    ASSERT_EQ(5u, +second->GetMeasureRecord(0)->sampleCount);
    ASSERT_EQ(10u, +second->GetMeasureRecord(1)->sampleCount);
    const uint16_t* speed = second->GetRawSamples(0);
    const uint16_t* rpm = second->GetRawSamples(1);
    EXPECT_EQ(std::vector<uint16_t>(content.channels[0].rawSamples.begin() + 25, content.channels[0].rawSamples.end()),
              std::vector<uint16_t>(speed, speed + 5));
    EXPECT_EQ(std::vector<uint16_t>(content.channels[1].rawSamples.begin() + 50, content.channels[1].rawSamples.end()),
              std::vector<uint16_t>(rpm, rpm + 10));
    EXPECT_TRUE(m_folder.Exists("Export000"));
}

} // namespace
} // namespace trov::test
