// Lap edits on a written run file: mark times, the beacon moved both ways, split and merge with
// their refusals, the lap kind test and the lap texts.

#include "runfile/CDRK.h"
#include "runfile/CDRKGiri.h"
#include "runfile/CDRKRuns.h"
#include "tests/runfile/LapFileFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace trov::test;

namespace {

// Laps 0 and 1 form run 1, laps 2 and 3 run 2; starts 0, 1000, 2500, 4500. The file lasts 6100 ms
// (61 speed samples at 10 Hz, sample k = k) and every lap tallies 30 samples per second.
const std::vector<uint32_t> FOUR_LAPS = {1000, 1500, 2000, 1500};
// The four laps end at 6000, leaving 100 ms between the last lap's end and the file's end.
constexpr int64_t FILE_DURATION = 6100;

// The modified flag is cleared so each test can see whether its own edit sets it.
std::unique_ptr<LapFile> OpenFourLaps()
{
    auto file = OpenLapFile(FOUR_LAPS, 2);
    if (file->model != nullptr)
        file->model->SetModified(0);
    return file;
}

std::unique_ptr<CDRK> Reopen(LapFile& file)
{
    // A fresh model on the same converter, with processing off, reads back what the edits saved;
    // it is nullptr unless the open returns 1.
    auto model = std::make_unique<CDRK>(&file.converter, nullptr, DRK_DEFAULT_SEGMENTS);
    model->SetProcessingOn(0);
    int result = -1;
    if (model->OpenRunFile(file.model->GetFilePath(), 1, 1, 1, &result, 4, 0, 0) != 1)
        return nullptr;
    return model;
}

// One field of every lap. The records are packed: fields are read through the record, never
// through a pointer to a member, which would assume their alignment.
template <class Field>
std::vector<int64_t> LapField(CDRK& model, Field field)
{
    std::vector<int64_t> values;
    for (int l = 0; l < model.GetLapRecordCount(); ++l)
        values.push_back(field(*model.GetLapRecord(l)));
    return values;
}
// LAP(name) makes a reader of that field, widened to int64_t, for LapField.
#define LAP(name) [](const DRK_LAP& lap) { return static_cast<int64_t>(lap.name); }

// The bytes of every lap record in order, so whole records can be compared before and after an
// edit or across a reopen.
std::vector<uint8_t> LapBytes(CDRK& model)
{
    std::vector<uint8_t> bytes;
    for (int l = 0; l < model.GetLapRecordCount(); ++l) {
        const auto* record = reinterpret_cast<const uint8_t*>(model.GetLapRecord(l));
        bytes.insert(bytes.end(), record, record + sizeof(DRK_LAP));
    }
    return bytes;
}

} // namespace

TEST(LapEdits, MarksRiseWithinTheLapTimeAndStopAtTheFirstUnpassedOne)
{
    auto file = OpenFourLaps();
    ASSERT_NE(file->model, nullptr);
    CDRK& model = *file->model;
    model.GetLapRecord(0)->time2 = 450;

    struct Case
    {
        int16_t lap;
        std::vector<uint32_t> marks;
        std::vector<uint32_t> expected;
    };
    // Marks must rise and may reach the lap time but not pass it. The first mark that breaks this,
    // and every later one, become 0, both in the stored splits and in the caller's array. So 50
    // after 100 stops lap 0, 0 stops lap 1, 1500 equals lap 1's time and stays, and 1501 does not.
    const Case cases[] = {
        {0, {100, 50, 300, 400, 500}, {100, 0, 0, 0, 0}},
        {1, {100, 200, 0, 400, 500}, {100, 200, 0, 0, 0}},
        {1, {100, 200, 300, 400, 1500}, {100, 200, 300, 400, 1500}},
        {1, {100, 200, 300, 400, 1501}, {100, 200, 300, 400, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> marks = c.marks;
        EXPECT_EQ(model.SetLapMarks(c.lap, marks.data()), 1);
        EXPECT_EQ(marks, c.expected);
        const DRK_LAP* lap = model.GetLapRecord(c.lap);
        std::vector<uint32_t> stored;
        for (int m = 0; m < 5; ++m)
            stored.push_back(+lap->splits[m]);
        EXPECT_EQ(stored, c.expected);
    }
    EXPECT_EQ(model.IsModified(), 1);

    std::vector<uint32_t> outside = {1, 2, 3, 4, 5};
    // A lap outside 0..3 is refused with 0, and the caller's array is left as it was.
    EXPECT_EQ(model.SetLapMarks(4, outside.data()), 0);
    EXPECT_EQ(model.SetLapMarks(-1, outside.data()), 0);
    EXPECT_EQ(outside, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

TEST(LapEdits, TimeToTravelIntegratesTheSpeedFromTheLapEnd)
{
    auto file = OpenFourLaps();
    ASSERT_NE(file->model, nullptr);
    CDRK& model = *file->model;
    // Imperial speed (mph) to metres per second.
    ASSERT_FLOAT_EQ(model.GetSpeedFactor(), 0.44704f);

    // Lap 0 ends at sample 10: forwards 10 and 11 cover 0.939 m, sample 12 (5.364 m/s) the
    // remaining 0.061 m in 11 ms; backwards 9 and 8 cover 0.760 m, sample 7 the rest in 76 ms.
    EXPECT_EQ(model.GetTimeToTravel(0, 1.0f), 211);
    EXPECT_EQ(model.GetTimeToTravel(0, -1.0f), -276);
    // Past the file's end or start the whole walk counts.
    EXPECT_EQ(model.GetTimeToTravel(0, 1.0e6f), 5100);
    EXPECT_EQ(model.GetTimeToTravel(0, -1.0e6f), -1000);
    EXPECT_EQ(model.GetTimeToTravel(3, 1.0e6f), 100);
    // A NaN distance moves nothing.
    EXPECT_EQ(model.GetTimeToTravel(0, std::numeric_limits<float>::quiet_NaN()), 0);
    // Laps of other kinds and laps outside the file are not moved.
    model.GetLapRecord(1)->kind = 2;
    EXPECT_EQ(model.GetTimeToTravel(1, 1.0f), 0);
    EXPECT_EQ(model.GetTimeToTravel(4, 1.0f), 0);
    EXPECT_EQ(model.GetTimeToTravel(-1, 1.0f), 0);
}

TEST(LapEdits, BeaconMovedLaterAndEarlierKeepsTheLapsEndToEnd)
{
    // The test runs once moving the beacon 1 m later and once 1 m earlier.
    for (const float distance : {1.0f, -1.0f}) {
        SCOPED_TRACE(distance);
        auto file = OpenFourLaps();
        ASSERT_NE(file->model, nullptr);
        CDRK& model = *file->model;
        int64_t sum = 0;
        int64_t moved = 0;
        for (int16_t l = 0; l < 4; ++l) {
            const int s = model.GetTimeToTravel(l, distance);
            sum += s;
            moved += s != 0;
        }
        // The expected shift w is the mean travel time of the laps that got one, truncated toward
        // zero by the integer division. Its sign must follow the distance.
        const int64_t w = sum / moved;
        ASSERT_EQ(w > 0, distance > 0);

        int result = -1;
        ASSERT_TRUE(model.ShiftLaps(distance, &result));
        EXPECT_EQ(result, DRK_ALL_OK);
        // Later: the first lap still starts the file; earlier: its start cannot go below 0.
        const std::vector<int64_t> starts = {0, 1000 + w, 2500 + w, 4500 + w};
        EXPECT_EQ(LapField(model, LAP(start)), starts);
        // Lap 0's duration absorbs w because its start stays fixed. The last lap's duration runs
        // to the file's end: 6100 minus its new start.
        EXPECT_EQ(LapField(model, LAP(duration)),
                  (std::vector<int64_t>{1000 + w, 1500, 2000, FILE_DURATION - starts[3]}));
        EXPECT_EQ(+model.GetHeader().fileLength, model.ComputeFileLength());
        EXPECT_EQ(model.IsModified(), 1);
        // What follows the laps moved with them.
        EXPECT_EQ(model.GetLapDistanceRecord(2)->start, static_cast<uint32_t>(starts[2]));
        EXPECT_EQ(model.GetRuns()->GetAt(1)->GetStart(), static_cast<uint32_t>(starts[2]));
    }
}

TEST(LapEdits, SplitNumbersTheLaterLapsOfTheRunAndSharesTheTally)
{
    auto file = OpenFourLaps();
    ASSERT_NE(file->model, nullptr);
    CDRK& model = *file->model;
    // Lap 2 gets three marks and a recognisable lap info byte, to show what each part of the split
    // inherits.
    std::vector<uint32_t> marks = {100, 200, 300, 0, 0};
    model.SetLapMarks(2, marks.data());
    model.GetLapInfoRecord(2)->data[0] = 0x5A;

    int result = -1;
    // Lap 2 starts at 2500 and lasts 2000. Split at 800, it becomes 800 + 1200 starting at 2500
    // and 3300, and the later laps of run 2 are renumbered 1, 2, 3.
    ASSERT_TRUE(model.SplitLap(2, 800, &result));
    EXPECT_EQ(result, DRK_ALL_OK);
    EXPECT_EQ(model.GetLapRecordCount(), 5);
    EXPECT_EQ(LapField(model, LAP(lapNumber)), (std::vector<int64_t>{1, 2, 1, 2, 3}));
    EXPECT_EQ(LapField(model, LAP(runId)), (std::vector<int64_t>{1, 1, 2, 2, 2}));
    EXPECT_EQ(LapField(model, LAP(start)), (std::vector<int64_t>{0, 1000, 2500, 3300, 4500}));
    EXPECT_EQ(LapField(model, LAP(duration)), (std::vector<int64_t>{1000, 1500, 800, 1200, 1500}));
    EXPECT_EQ(LapField(model, LAP(time2)), (std::vector<int64_t>{1000, 1500, 800, 1200, 1500}));
    EXPECT_EQ(LapField(model, LAP(kind)), (std::vector<int64_t>{1, 1, 12, 1, 1}));
    // Both parts take kind 12, and tallies follow 30 samples a second: 800 ms gives 24 and 1200 ms
    // gives 36.
    EXPECT_EQ(LapField(model, LAP(sampleTally)), (std::vector<int64_t>{30, 45, 24, 36, 45}));
    // Each part starts with its first mark cleared and marker kind 12, and keeps the split lap's
    // info byte.
    for (int part : {2, 3}) {
        const DRK_LAP* lap = model.GetLapRecord(part);
        EXPECT_EQ(+lap->splits[0], 0u);
        EXPECT_EQ(+lap->markerKinds[0], 12);
        EXPECT_EQ(model.GetLapInfoRecord(part)->data[0], 0x5A);
    }
    // Laps, runs and lap distances follow the new laps.
    EXPECT_EQ(model.GetLaps()->GetCount(), 5);
    EXPECT_EQ(model.GetLaps()->GetAtWrapped(3)->GetLapRecord(), model.GetLapRecord(3));
    EXPECT_EQ(model.GetRuns()->GetAt(1)->GetFirstLap(), 2);
    EXPECT_EQ(model.GetRuns()->GetAt(1)->GetLapCount(), 3);
    EXPECT_EQ(model.GetLapDistanceRecord(3)->start, 3300u);

    // The split saved the file: reopened, it holds the five laps.
    auto reopened = Reopen(*file);
    ASSERT_NE(reopened, nullptr);
    // The saved lap records must match the in-memory ones byte for byte.
    EXPECT_EQ(LapBytes(*reopened), LapBytes(model));

    // Merging the parts again gives the old lap back, as a merged lap.
    ASSERT_TRUE(model.MergeLapWithNext(2, &result));
    EXPECT_EQ(LapField(model, LAP(duration)), (std::vector<int64_t>{1000, 1500, 2000, 1500}));
    // Durations and tallies add back up to 2000 and 60, and the merged lap is of kind 13.
    EXPECT_EQ(LapField(model, LAP(sampleTally)), (std::vector<int64_t>{30, 45, 60, 45}));
    EXPECT_EQ(LapField(model, LAP(kind)), (std::vector<int64_t>{1, 1, 13, 1}));
}

TEST(LapEdits, MergeTakesTheExtremesAndTheLaterLapInformation)
{
    auto file = OpenFourLaps();
    ASSERT_NE(file->model, nullptr);
    CDRK& model = *file->model;
    // Laps 0 and 1 get differing values in each merged field so that each merge rule shows in the
    // result.
    DRK_LAP& first = *model.GetLapRecord(0);
    DRK_LAP& second = *model.GetLapRecord(1);
    first.value8 = 5.0f;
    second.value8 = 3.0f;
    first.value12 = 7.0f;
    second.value12 = 9.0f;
    first.values18[2] = 4.0f;
    second.values18[2] = 1.0f;
    first.flags = 0x0001;
    second.flags = 0x8000;
    first.badRecords = 2;
    second.badRecords = 3;
    first.zeroWhenNoDuration = 0;
    second.zeroWhenNoDuration = 7;
    model.GetLapInfoRecord(0)->data[0] = 0x11;
    model.GetLapInfoRecord(1)->data[0] = 0x22;

    int result = -1;
    ASSERT_TRUE(model.MergeLapWithNext(0, &result));
    EXPECT_EQ(result, DRK_ALL_OK);
    EXPECT_EQ(model.GetLapRecordCount(), 3);
    const DRK_LAP& merged = *model.GetLapRecord(0);
    // Duration, time2 and tally are summed (1000 + 1500 and 30 + 45), and kind 13 marks the merged
    // lap.
    EXPECT_EQ(+merged.duration, 2500u);
    EXPECT_EQ(+merged.time2, 2500u);
    EXPECT_EQ(+merged.sampleTally, 75u);
    EXPECT_EQ(+merged.kind, 13);
    // value8 keeps the smaller value; value12 and values18[2] keep the larger.
    EXPECT_FLOAT_EQ(+merged.value8, 3.0f);
    EXPECT_FLOAT_EQ(+merged.value12, 9.0f);
    EXPECT_FLOAT_EQ(+merged.values18[2], 4.0f);
    // Flags are combined bit by bit (0x0001 | 0x8000), bad records are summed, and the lap info
    // comes from the later lap.
    EXPECT_EQ(+merged.flags, 0x8001);
    EXPECT_EQ(+merged.badRecords, 5);
    EXPECT_EQ(+merged.zeroWhenNoDuration, 1u);
    EXPECT_EQ(model.GetLapInfoRecord(0)->data[0], 0x22);
    // The laps after the merge move down one index: run 1 now holds one lap and run 2 starts at
    // lap 1.
    EXPECT_EQ(LapField(model, LAP(start)), (std::vector<int64_t>{0, 2500, 4500}));
    EXPECT_EQ(model.GetRuns()->GetAt(0)->GetLapCount(), 1);
    EXPECT_EQ(model.GetRuns()->GetAt(1)->GetFirstLap(), 1);
    EXPECT_EQ(model.GetLaps()->GetCount(), 3);

    auto reopened = Reopen(*file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(LapBytes(*reopened), LapBytes(model));
}

// Each refusal returns FALSE, reports its code and leaves every lap record and the lap object
// count unchanged.
TEST(LapEdits, RefusalsReportTheirCodeAndLeaveTheLapsAsTheyWere)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> laps;
        std::function<BOOL(CDRK&, int*)> edit;
        int expected;
        std::function<void(CDRK&)> prepare = nullptr;
    };
    // A split at offset 0, or at the lap's full 1500 ms, is refused while the code stays
    // DRK_ALL_OK. DRK_IMPOSSIBLE comes from a distance beyond the file and from every lap set to
    // kind 2.
    const Case cases[] = {
        {"merge of the last lap", FOUR_LAPS, [](CDRK& m, int* r) { return m.MergeLapWithNext(3, r); }, DRK_MODIFYING_LAPS},
        {"merge of a lap outside", FOUR_LAPS, [](CDRK& m, int* r) { return m.MergeLapWithNext(-1, r); }, DRK_MODIFYING_LAPS},
        {"merge of a single lap", {1000}, [](CDRK& m, int* r) { return m.MergeLapWithNext(0, r); }, DRK_MODIFYING_LAPS},
        {"split of a lap outside", FOUR_LAPS, [](CDRK& m, int* r) { return m.SplitLap(4, 10, r); }, DRK_MODIFYING_LAPS},
        {"split of a negative lap", FOUR_LAPS, [](CDRK& m, int* r) { return m.SplitLap(-1, 10, r); }, DRK_MODIFYING_LAPS},
        {"split at the lap start", FOUR_LAPS, [](CDRK& m, int* r) { return m.SplitLap(1, 0, r); }, DRK_ALL_OK},
        {"split at the lap end", FOUR_LAPS, [](CDRK& m, int* r) { return m.SplitLap(1, 1500, r); }, DRK_ALL_OK},
        {"shift past the file", FOUR_LAPS, [](CDRK& m, int* r) { return m.ShiftLaps(1.0e6f, r); }, DRK_IMPOSSIBLE},
        {"shift of no lap of a run", FOUR_LAPS, [](CDRK& m, int* r) { return m.ShiftLaps(1.0f, r); }, DRK_IMPOSSIBLE,
         [](CDRK& m) {
             for (int l = 0; l < 4; ++l)
                 m.GetLapRecord(l)->kind = 2;
         }},
        {"shift by zero", FOUR_LAPS, [](CDRK& m, int* r) { return m.ShiftLaps(0.0f, r); }, DRK_ZERO_SHIFT},
        {"shift of one lap", {1000}, [](CDRK& m, int* r) { return m.ShiftLaps(1.0f, r); }, DRK_TOO_FEW_LAPS},
        {"shift without speed", FOUR_LAPS, [](CDRK& m, int* r) { return m.ShiftLaps(1.0f, r); }, DRK_WRONG_DISTCODE,
         [](CDRK& m) { m.GetHeader().speedChannel = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = OpenLapFile(c.laps, 2);
        ASSERT_NE(file->model, nullptr);
        CDRK& model = *file->model;
        if (c.prepare)
            c.prepare(model);
        const std::vector<uint8_t> before = LapBytes(model);
        int result = -1;
        EXPECT_FALSE(c.edit(model, &result));
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(LapBytes(model), before);
        EXPECT_EQ(model.GetLaps()->GetCount(), static_cast<int>(c.laps.size()));
    }

    // A model with no converter serves only to read the message texts of the refusal codes.
    CDRK model(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    const std::pair<int, const char*> texts[] = {
        {DRK_MODIFYING_LAPS, "Error modifying laps."},
        {DRK_IMPOSSIBLE, "Test data make impossible to move beacon."},
        {DRK_ZERO_SHIFT, "Zero distance shift requested."},
        {DRK_TOO_FEW_LAPS, "Too few laps to be able to move beacon."},
        {DRK_WRONG_DISTCODE, "Reference speed is not selected."},
    };
    for (const auto& [code, text] : texts) {
        CString message;
        CString key;
        CString table;
        model.GetMessage(code, message, key, table);
        EXPECT_STREQ(message.GetString(), text);
    }
}

TEST(LapEdits, LapKindTableAndIndexModuloTheLapCount)
{
    auto file = OpenFourLaps();
    ASSERT_NE(file->model, nullptr);
    CDRK& model = *file->model;
    const std::pair<int, BOOL> kinds[] = {
        {0, TRUE},    {1, TRUE},    {2, FALSE},   {7, FALSE},   {11, FALSE},  {12, TRUE},   {13, TRUE},
        {127, TRUE},  {128, FALSE}, {129, TRUE},  {130, TRUE},  {131, FALSE}, {132, TRUE},  {133, FALSE},
        {134, FALSE}, {135, FALSE}, {136, TRUE},  {137, FALSE}, {138, FALSE}, {139, TRUE},  {255, TRUE},
    };
    // Indices 5 and -3 both fold onto lap 1 of four laps: 5 mod 4 = 1 and -3 + 4 = 1, so negative
    // indices wrap too.
    for (const auto& [kind, expected] : kinds) {
        model.GetLapRecord(1)->kind = static_cast<BYTE>(kind);
        EXPECT_EQ(model.CheckLapKind(1), expected) << kind;
        EXPECT_EQ(model.CheckLapKind(5), expected) << kind;
        EXPECT_EQ(model.CheckLapKind(-3), expected) << kind;
    }
}

TEST(LapEdits, LapTimesMarksAndTitles)
{
    auto file = OpenFourLaps();
    ASSERT_NE(file->model, nullptr);
    CDRK& model = *file->model;
    CString text;

    // 3723004 ms is 1 h 2 min 3 s 4 ms and gains an hours field; 65432 ms is 1 min 5 s 432 ms.
    model.GetLapRecord(0)->time2 = 3723004;
    model.FormatLapTime(&text, 0);
    EXPECT_STREQ(text.GetString(), "01.02.03.004");
    model.GetLapRecord(0)->time2 = 65432;
    model.FormatLapTime(&text, 0);
    EXPECT_STREQ(text.GetString(), "01.05.432");

    // Lap 1 gets marks at 250 and 1100. Relative times count from the previous mark, so mark 1
    // gives 1100 - 250 = 850. Mark 2, never set, gives 00.00.000. Mark 10 lies outside the five
    // and gives empty text.
    std::vector<uint32_t> marks = {250, 1100, 0, 0, 0};
    model.SetLapMarks(1, marks.data());
    const struct
    {
        int16_t mark;
        BYTE relative;
        const char* expected;
    } markCases[] = {
        {0, 0, "00.00.250"}, {0, 1, "00.00.250"}, {1, 0, "00.01.100"},
        {1, 1, "00.00.850"}, {2, 1, "00.00.000"}, {10, 0, ""},
    };
    for (const auto& c : markCases) {
        model.FormatLapMarkTime(&text, 1, c.mark, c.relative);
        EXPECT_STREQ(text.GetString(), c.expected) << c.mark << " " << int{c.relative};
    }

    // Lap 3 is lap 2 of run 2. The title shows its 1500 ms duration and the start title its start
    // at 4500; lap 4 does not exist and gives empty text.
    model.FormatLapTitle(&text, 3, "Run", "Lap");
    EXPECT_STREQ(text.GetString(), "Run 2 - Lap 2 00.01.500");
    model.FormatLapStartTitle(&text, 3, "Run", "Lap");
    EXPECT_STREQ(text.GetString(), "Run 2 - Lap 2 00.04.500");
    model.FormatLapTitle(&text, 4, "Run", "Lap");
    EXPECT_STREQ(text.GetString(), "");
}
