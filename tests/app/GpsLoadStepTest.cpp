// The GPS step of a load on real run files beside real companions: a track file is only read; a
// receiver log becomes the track file and, while the run file is not synchronised, seven GPS
// channels that the run file saves; damaged companions change nothing and throw nothing.

#include "app/GpsLoadStep.h"
#include "gps/CGPSDataManager.h"
#include "runfile/CDRK.h"
#include "tests/support/ReceiverLogWriter.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace trov::test;

// Builds a receiver log from a simulated drag run with track length 100, sampled up to the run's
// end time with default solution options.
std::string DragLog()
{
    SimulatedDragRun drag;
    drag.trackLength = 100;
    SolutionOptions options;
    return BuildReceiverLog({SimulateSolutions([&drag](double t) { return drag.At(t); }, drag.EndTime(), options)});
}

// Each test starts with a version-600 sample run file, Pass.drk, written at construction, and adds
// its own companions beside it.
class GpsLoadStep : public ::testing::Test
{
protected:
    GpsLoadStep() { m_folder.WriteFile("Pass.drk", AsText(BuildRunFile(SampleRunFile(600)))); }

    // Opens a fresh object from disk on each call, so a second Open shows only what the step
    // saved. A failed open is reported through the result code, but the object is still returned.
    std::unique_ptr<CDRK> Open()
    {
        auto file = std::make_unique<CDRK>(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
        int result = 0;
        EXPECT_TRUE(file->OpenRunFile(RunFile(), 1, 1, 0, &result, 4, 0, 0)) << result;
        return file;
    }
    CString RunFile() const { return CString((m_folder / "Pass.drk").c_str()); }
    // Counts only the measures whose origin is GPS, so the run file's own channels are not
    // included.
    static int GpsChannels(const CDRK& file)
    {
        int count = 0;
        for (int c = 0; c < file.GetMeasureCount(); ++c)
            count += file.GetMeasureRecord(c)->origin == DRK_ORIGIN_GPS ? 1 : 0;
        return count;
    }

    TempFolder m_folder;
};

TEST_F(GpsLoadStep, ReceiverLogBecomesTrackFileAndSevenSavedChannels)
{
    m_folder.WriteFile("Pass.rrk", DragLog());
    auto file = Open();
    const int before = file->GetMeasureCount();
    RunGpsLoadStep(*file, RunFile(), 1);

    EXPECT_TRUE(m_folder.Exists("Pass.gpk"));
    EXPECT_EQ(GpsChannels(*file), 7);
    EXPECT_EQ(file->GetMeasureCount(), before + 7);
    // The file was saved with them, so they are there when it is read again.
    EXPECT_EQ(GpsChannels(*Open()), 7);
}

// A track file built beforehand from the same log leaves nothing to convert. The step adds no
// channels, and the run file's bytes stay identical.
TEST_F(GpsLoadStep, TrackFilePresentIsOnlyRead)
{
    m_folder.WriteFile("Pass.rrk", DragLog());
    CGPSDataManager maker;
    maker.ReadRrkFile(m_folder / "Pass.rrk");
    maker.BuildGpkFile(m_folder / "Pass.gpk", 0, {0});
    const std::string runFileBytes = m_folder.ReadFile("Pass.drk");

    auto file = Open();
    const int before = file->GetMeasureCount();
    RunGpsLoadStep(*file, RunFile(), 0);
    EXPECT_EQ(file->GetMeasureCount(), before);
    EXPECT_EQ(GpsChannels(*file), 0);
    EXPECT_EQ(m_folder.ReadFile("Pass.drk"), runFileBytes);
}

TEST_F(GpsLoadStep, SynchronisedFileGetsTheTrackFileButKeepsItsChannels)
{
    m_folder.WriteFile("Pass.rrk", DragLog());
    auto file = Open();
    // A nonzero sync value marks the file as synchronised. The track file is still made, but no
    // channels are added.
    file->GetFileInfo().gpsSyncValue = 250;
    const int before = file->GetMeasureCount();
    RunGpsLoadStep(*file, RunFile(), 0);
    EXPECT_TRUE(m_folder.Exists("Pass.gpk"));
    EXPECT_EQ(file->GetMeasureCount(), before);
}

TEST_F(GpsLoadStep, DamagedCompanionsLoadSilently)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        bool trackFileAfter;
    };
    // A damaged receiver log yields no track file. The damaged track file stays because the test
    // wrote it.
    const Case cases[] = {
        {"Pass.rrk", "not a receiver log", false},
        {"Pass.gpk", "not a track file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.WriteFile(c.name, c.bytes);
        auto file = Open();
        const int before = file->GetMeasureCount();
        EXPECT_NO_THROW(RunGpsLoadStep(*file, RunFile(), 0));
        EXPECT_EQ(file->GetMeasureCount(), before);
        EXPECT_EQ(m_folder.Exists("Pass.gpk"), c.trackFileAfter);
        // Removed so the next case starts with only the run file beside it.
        std::remove((m_folder / c.name).c_str());
    }
}

TEST(CompanionPath, ExtensionOfTheFileNameOnly)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    // Only the last path component's final extension is replaced, case-insensitively. A name with
    // no extension gives an empty string, even when a folder in the path contains a '.'.
    const Case cases[] = {
        {"/runs/Pass.drk", "/runs/Pass.gpk"},
        {"/runs/Pass.final.drk", "/runs/Pass.final.gpk"},
        {"/home/u/.local/Pass", ""},     // the '.' of a folder does not count
        {"/runs/Pass", ""},
        {"Pass.DRK", "Pass.gpk"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CompanionPath(c.path, ".gpk").GetString(), c.expected) << c.path;
}

} // namespace
