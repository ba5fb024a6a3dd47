// Lap split analysis of runs: sector and cumulative times from the split markers, best sectors,
// best cumulative times, the best rolling lap across laps, differences to the reference lap, and
// the tables rebuilt by the open and by including or excluding a lap.

#include "runfile/CDRKRuns.h"
#include "tests/runfile/RunFileFixture.h"
#include "tests/runfile/RunModel.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace trov::test {
namespace {

RunModelLap Lap(uint32_t time, std::vector<uint32_t> splits, int16_t runId = 1)
{
    RunModelLap lap;
    lap.duration = time;
    lap.runId = runId;
    std::copy(splits.begin(), splits.end(), lap.splits.begin());
    return lap;
}

class CDRKRunSplits : public ::testing::Test
{
protected:
    // One run over the laps; a speed channel is not needed for splits.
    CDRKRun& MakeRun(const std::vector<RunModelLap>& laps)
    {
        m_model = std::make_unique<RunModel>(std::vector<RunModelChannel>{}, laps, std::vector<DRK_RUN>{RunRecord(1)});
        m_runs = std::make_unique<CDRKRuns>(m_model.get(), 4, 0);
        return *m_runs->GetAt(0);
    }

    TempProgramHome m_home;
    std::unique_ptr<RunModel> m_model;
    std::unique_ptr<CDRKRuns> m_runs;
};

TEST_F(CDRKRunSplits, SectorsAndCumulativeTimesOfOneLap)
{
    struct Case
    {
        const char* what;
        RunModelLap lap;
        std::vector<float> sectors;     // slots 0..10
        std::vector<float> cumulative;
    };
    const std::vector<float> none(11, -1.0f);
    std::vector<float> tenSectors(11, 1.0f);
    std::vector<float> tenCumulative;
    for (int k = 1; k <= 10; ++k)
        tenCumulative.push_back(static_cast<float>(k));
    tenSectors[9] = 2.0f;      // the finish replaces the tenth split
    tenSectors[10] = -1.0f;
    tenCumulative[9] = 12.0f;
    tenCumulative.push_back(-1.0f);
    const Case cases[] = {
        {"two splits", Lap(60000, {20000, 41000}), {20, 21, 19, -1, -1, -1, -1, -1, -1, -1, -1},
         {20, 41, 60, -1, -1, -1, -1, -1, -1, -1, -1}},
        // The second split lies past the lap time: the finish sector follows the first split.
        {"split past the lap time", Lap(60000, {20000, 70000}), {20, 40, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         {20, 60, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"no split", Lap(60000, {}), none, none},
        {"ten splits", Lap(12000, {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000}), tenSectors,
         tenCumulative},
    };
    for (const Case& c : cases) {
        CDRKRun& run = MakeRun({c.lap});
        ASSERT_EQ(1, m_model->IsOpened());
        for (int slot = 0; slot < SPLIT_SLOTS; ++slot) {
            EXPECT_FLOAT_EQ(c.sectors[slot], run.GetSplitValue(0, slot, false, false)) << c.what << " slot " << slot;
            EXPECT_FLOAT_EQ(c.cumulative[slot], run.GetSplitValue(0, slot, true, false)) << c.what << " slot " << slot;
        }
    }
}

TEST_F(CDRKRunSplits, BestSectorsCumulativesAndRollingLapAcrossTwoLaps)
{
    // Sectors 10, 12, 11 (33 s) then 9, 13, 10 (32 s): the fastest three running sectors are 12 and
    // 11 of the first lap with 9 of the second (32 s, found before the second lap's own 32 s).
    CDRKRun& run = MakeRun({Lap(33000, {10000, 22000}), Lap(32000, {9000, 22000})});
    EXPECT_EQ(3, run.GetMaxSectors());
    EXPECT_EQ(1, run.IsRollingValid());
    EXPECT_FLOAT_EQ(32.0f, run.GetBestRollingTotal());
    int16_t lap = -2;
    EXPECT_FLOAT_EQ(9.0f, run.GetBestRollingEntry(0, &lap));
    EXPECT_EQ(1, lap);
    EXPECT_FLOAT_EQ(12.0f, run.GetBestRollingEntry(1, &lap));
    EXPECT_EQ(0, lap);
    EXPECT_EQ(0, run.GetBestRollingFirstLap());
    EXPECT_EQ(1, run.GetBestRollingLastLap());
    EXPECT_EQ(1, run.GetBestRollingFirstLapNumber());
    EXPECT_EQ(2, run.GetBestRollingLastLapNumber());

    EXPECT_FLOAT_EQ(31.0f, run.GetIdealLapTotal());    // 9 + 12 + 10
    EXPECT_FLOAT_EQ(9.0f, run.GetBestSectorEntry(0, &lap));
    EXPECT_EQ(1, lap);
    EXPECT_FLOAT_EQ(32.0f, run.GetBestLapTime());
    EXPECT_FLOAT_EQ(22.0f, run.GetBestCumulativeEntry(1));

    const std::vector<SPLIT_SECTOR>& records = run.GetSectorRecords();
    ASSERT_EQ(22u, records.size());
    EXPECT_EQ(1, records[11].bestSector);
    EXPECT_EQ(1, records[1].bestSector);
    EXPECT_EQ(0, records[0].bestSector);
    for (int r : {1, 2, 11})
        EXPECT_EQ(1, records[r].inBestRolling) << r;
    EXPECT_EQ(0, records[12].inBestRolling);

    // The second lap is the reference (fastest of the second kind).
    EXPECT_FLOAT_EQ(1.0f, run.GetSplitValue(0, 0, false, true));
    EXPECT_FLOAT_EQ(-1.0f, run.GetSplitValue(0, 1, false, true));
    EXPECT_FLOAT_EQ(0.0f, run.GetSplitValue(0, 1, true, true));
    CString text;
    run.FormatSplit(&text, 0, 1, true, true);
    EXPECT_EQ("-o-", text);
    run.FormatSplit(&text, 0, 1, false, true);
    EXPECT_EQ("-1.000", text);
    run.FormatSplit(&text, 1, 2, false, false);
    EXPECT_EQ("10.000", text);
    run.FormatSplit(&text, 1, 3, false, false);
    EXPECT_EQ("-o-", text);
    // Laps and slots outside the run have no split.
    run.FormatSplit(&text, 5, 0, false, false);
    EXPECT_EQ("-o-", text);
    EXPECT_FLOAT_EQ(-1.0f, run.GetSplitValue(0, 11, false, false));
    EXPECT_FLOAT_EQ(-1.0f, run.GetSplitValue(-1, 0, true, false));
}

TEST_F(CDRKRunSplits, UsualSectorCountSizesTheRollingLap)
{
    struct Case
    {
        std::vector<int> splitCounts;   // per lap; each lap also has its finish sector
        int usual;
    };
    const Case cases[] = {{{1, 1, 2}, 2}, {{1, 2, 2}, 3}, {{1, 2}, 3}, {{0, 0}, 0}};
    for (const Case& c : cases) {
        std::vector<RunModelLap> laps;
        for (int count : c.splitCounts) {
            std::vector<uint32_t> splits;
            for (int k = 1; k <= count; ++k)
                splits.push_back(static_cast<uint32_t>(k * 1000));
            laps.push_back(Lap(10000, splits));
        }
        CDRKRun& run = MakeRun(laps);
        int entries = 0;
        for (int slot = 0; slot < SPLIT_SLOTS; ++slot) {
            int16_t lap = -1;
            run.GetBestRollingEntry(slot, &lap);
            entries += lap != -1 ? 1 : 0;
        }
        EXPECT_EQ(c.usual, entries) << c.splitCounts.size() << " laps";
        EXPECT_EQ(c.usual > 0 ? 1 : 0, run.IsRollingValid());
    }
}

TEST_F(CDRKRunSplits, ModelNotLoadedOrReferenceLapOutsideTheRun)
{
    CDRKRun& run = MakeRun({Lap(33000, {10000, 22000}), Lap(32000, {9000, 22000})});
    // A reference lap that names no lap of the run gives no differences.
    m_model->GetRunSummary(0)->bestLap2Index = 7;
    ASSERT_TRUE(run.ComputeSplits());
    EXPECT_FLOAT_EQ(0.0f, run.GetSplitValue(0, 0, false, true));
    EXPECT_FLOAT_EQ(10.0f, run.GetSplitValue(0, 0, false, false));

    m_model->SetOpened(0);
    EXPECT_FALSE(run.ComputeSplits());
    EXPECT_TRUE(run.GetSectorRecords().empty());
    EXPECT_EQ(0, run.GetMaxSectors());
    EXPECT_FLOAT_EQ(-1.0f, run.GetSplitValue(0, 0, false, false));

    RunModel empty({}, {}, {});
    const CDRKRuns none(&empty, 4, 0);
    int raised = 0;
    for (int (CDRKRuns::*query)() const : {&CDRKRuns::GetMaxSectorCount, &CDRKRuns::AnyRollingBest}) {
        try {
            (none.*query)();
        } catch (CException* e) {
            raised += e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)) ? 1 : 0;
            e->Delete();
        }
    }
    EXPECT_EQ(2, raised);
}

// A written file with two runs of several laps: the open builds the split tables once the file is
// loaded, and including or excluding a lap rebuilds them.
TEST_F(CDRKRunSplits, WrittenFileGetsItsTablesOnOpenAndAfterLapExclusion)
{
    TempFolder folder;
    RunFileContent content = SampleRunFile(600);
    content.laps = {{.duration = 33000, .runId = 1, .splits = {10000, 22000}},
                    {.duration = 32000, .runId = 1, .splits = {9000, 22000}},
                    {.duration = 40000, .runId = 2, .splits = {15000}}};
    const std::string path = WriteRunFile(folder, "Splits.drk", content);
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = -1;
    ASSERT_EQ(1, model.OpenRunFile(path.c_str(), 1, 1, 1, &result, 4, 0, 0)) << result;
    ASSERT_NE(nullptr, model.GetRuns());
    ASSERT_EQ(2, model.GetRuns()->GetCount());
    CDRKRun& first = *model.GetRuns()->GetAt(0);
    CDRKRun& second = *model.GetRuns()->GetAt(1);
    EXPECT_EQ(2, first.GetLapCount());
    EXPECT_EQ(2, second.GetFirstLap());
    EXPECT_FLOAT_EQ(32.0f, first.GetBestRollingTotal());
    EXPECT_FLOAT_EQ(31.0f, first.GetIdealLapTotal());
    EXPECT_FLOAT_EQ(25.0f, second.GetSplitValue(2, 1, false, false));
    EXPECT_EQ(3, model.GetRuns()->GetMaxSectorCount());
    EXPECT_EQ(1, model.GetRuns()->AnyRollingBest());
    EXPECT_EQ(nullptr, model.GetRuns()->GetAt(2));

    ASSERT_TRUE(model.SetLapIncluded(1, FALSE));
    EXPECT_FLOAT_EQ(33.0f, first.GetIdealLapTotal());
    EXPECT_FLOAT_EQ(33.0f, first.GetBestRollingTotal());
    EXPECT_FLOAT_EQ(-1.0f, first.GetSplitValue(1, 0, false, false));
    ASSERT_TRUE(model.SetLapIncluded(1, TRUE));
    EXPECT_FLOAT_EQ(31.0f, first.GetIdealLapTotal());
}

} // namespace
} // namespace trov::test
