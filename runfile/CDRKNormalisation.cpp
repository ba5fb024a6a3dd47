// Normalisation of a loaded run file: header counts, old math channels, channel records, laps and
// run records made consistent, and the fastest laps of the runs and of the file.

#include "runfile/CDRK.h"

#include "channels/CConversioneSensori.h"
#include "channels/MathLanguage.h"
#include "runfile/CDRKRuns.h"
#include "runfile/StoredText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t NO_LAP = 0xFFFF;
// Stands for no best time found yet; being the largest value, any real time compares smaller.
constexpr uint32_t NO_TIME = 0xFFFFFFFF;
constexpr uint16_t CATEGORY_NO_SENSOR = 4;
constexpr uint16_t CATEGORY_FAMILY4_SECOND = 1;
constexpr uint16_t CODE_BRACKET = '[';
constexpr uint16_t CODE_UNDERSCORE = '_';
constexpr BYTE FAMILY_4 = 4;
constexpr uint32_t FIRMWARE_KEEPS_RUN_IDS = 0x200010;
constexpr uint16_t REVISION_KEEPS_RUN_IDS = 0x0137;
constexpr int32_t CURRENT_MATH_LAYOUT = 1;
constexpr uint32_t LAP_DURATION_TOLERANCE_MS = 100;

// Channel records are read from the file as raw bytes, so these fields must stay at fixed offsets.
static_assert(offsetof(DRK_MEASURE, madeBySystem) == 656);
static_assert(offsetof(DRK_MEASURE, shown) == 664);

// Channels whose sensor code is listed here get the speed category in NormaliseMeasureRecords.
bool IsSpeedSensorCode(uint16_t code)
{
    switch (code) {
    case 1: case 2: case 38: case 49: case 50: case 93: case 111: case 3001: return true;
    default: return false;
    }
}

bool IsTimedLap(const DRK_LAP& lap) { return lap.kind == 1 || lap.kind == 0x81 || lap.kind == 0x82; }

// Index of the lap with the smallest value among those the filter accepts; -1 when none.
template <class Accept, class Value>
int SmallestLap(const DRK_LAP* laps, int first, int last, Accept accept, Value value)
{
    int best = -1;
    for (int i = first; i <= last; ++i) {
        if (accept(laps[i]) && (best < 0 || value(laps[i]) < value(laps[best])))
            best = i;
    }
    return best;
}

uint32_t Duration(const DRK_LAP& lap) { return lap.duration; }
uint32_t Time2(const DRK_LAP& lap) { return lap.time2; }

} // namespace

void CDRK::RepairHeaderCounts()
{
    const int channels = GetMeasureCount();
    const int logged = GetLoggedMeasureCount();
    // Math channels are those past the logged ones; a logged count above the channel count gives 0
    // rather than a negative count.
    m_header.mathCount = static_cast<int16_t>(std::max(m_header.channelCount - m_header.loggedCount, 0));
    if (m_measureRecords.empty())
        return;
    uint64_t loggedSamples = 0;
    int64_t loggedHz = 0;
    for (int c = 0; c < logged; ++c) {
        loggedSamples += m_measureRecords[c].sampleCount;
        loggedHz += RateFrequency(m_measureRecords[c]);
    }
    if (m_header.version >= DRK_VERSION_500) {
        // Two bytes per logged sample, never below the stored size: 1000 logged samples with a
        // stored size of 1500 give 2000.
        m_header.rawSize = static_cast<uint32_t>(std::clamp<uint64_t>(2 * loggedSamples, m_header.rawSize, UINT32_MAX));
    } else {
        // What the file holds after its records; a file shorter than its records holds none.
        const int64_t rest = int64_t{m_header.fileLength} - int64_t{sizeof(DRK_LAP)} * m_header.lapCount -
                             int64_t{sizeof(DRK_MEASURE)} * m_header.channelCount - DRK_FIXED_SIZE_V400;
        m_header.rawSize = static_cast<uint32_t>(std::clamp<int64_t>(rest, 0, UINT32_MAX));
    }
    if (logged == 0 || channels == 0)
        return;
    int64_t mathHz = 0;
    for (int c = logged; c < channels; ++c)
        mathHz += RateFrequency(m_measureRecords[c]);
    if (loggedHz > 0) {
        // The raw size doubled (raw samples take two bytes, floats four) is scaled by all channel
        // rates over logged rates. Logged 100 Hz, math 50 Hz and raw 2000 give 150 / 100 * 2000 *
        // 2 = 6000; a larger stored size is kept.
        const double floats = static_cast<double>(mathHz + loggedHz) / loggedHz * m_header.rawSize * 2.0;
        m_header.floatSize = static_cast<uint32_t>(std::clamp(floats, static_cast<double>(m_header.floatSize),
                                                              static_cast<double>(UINT32_MAX)));
    }
    // Math channel sample counts follow from their rates and must be set before the loop below,
    // which sums every channel's sample count.
    for (int c = logged; c < channels; ++c)
        m_measureRecords[c].sampleCount = GetSampleCountAtRate(RateFrequency(m_measureRecords[c]));
    uint64_t longest = 0;
    uint64_t allSamples = 0;
    for (int c = 0; c < channels; ++c) {
        // A negative period counts as 0. A period of 10 ms over 5000 samples gives 50000 ms, and
        // the longest channel sets the total duration.
        const uint64_t period = static_cast<uint64_t>(std::max<int16_t>(RatePeriod(m_measureRecords[c]), 0));
        longest = std::max(longest, period * m_measureRecords[c].sampleCount);
        allSamples += m_measureRecords[c].sampleCount;
    }
    m_header.totalDuration = static_cast<uint32_t>(std::min<uint64_t>(longest, UINT32_MAX));
    m_header.floatSize = static_cast<uint32_t>(std::clamp<uint64_t>(4 * allSamples, m_header.floatSize, UINT32_MAX));
}

int CDRK::DropOldMathChannels(CFile& file)
{
    if (m_header.mathCount == 0)
        return 0;
    const int channels = std::max<int>(m_header.channelCount, 0);
    const int logged = std::clamp<int>(m_header.loggedCount, 0, channels);
    int dropped = 0;
    try {
        std::vector<DRK_MEASURE> scratch(static_cast<size_t>(channels));
        const UINT bytes = static_cast<UINT>(scratch.size() * sizeof(DRK_MEASURE));
        // A file too short for its channel records has no math channel to judge.
        if (logged < channels && file.Read(scratch.data(), bytes) == bytes &&
            scratch[logged].madeBySystem != CURRENT_MATH_LAYOUT) {
            dropped = m_header.mathCount;
            RemoveMathChannels();
        }
    } catch (const std::bad_alloc&) {
        dropped = 0;
    }
    // Rewinds to the end of the fixed part in every case, so the caller reads the channel records
    // again from there.
    file.Seek(DRK_FIXED_SIZE_V400, CFile::begin);
    return dropped;
}

int CDRK::RemoveMathChannels()
{
    m_header.channelCount = m_header.loggedCount;
    m_header.mathCount = 0;
    // With only logged channels left, the float size is twice the raw size (four bytes per sample
    // against two).
    m_header.floatSize = static_cast<uint32_t>(std::min<uint64_t>(2ull * m_header.rawSize, UINT32_MAX));
    // When the speed channel was a math channel, the first speed-category channel takes its place
    // and the distance table is rebuilt from it.
    if (m_header.speedChannel >= m_header.channelCount) {
        m_header.speedChannel = static_cast<int16_t>(FindNextSpeedCategoryChannel(-1));
        BuildDistanceTable();
    }
    m_header.fileLength = ComputeFileLength();
    m_modified = 1;
    // The channel objects point into the record arrays, so they are rebuilt after the counts
    // change.
    RebuildChannelObjects();
    return 0;
}

void CDRK::NormaliseMeasureRecords()
{
    const int channels = GetMeasureCount();
    const int logged = GetLoggedMeasureCount();
    for (int c = logged; c < channels; ++c)
        m_measureRecords[c].sampleCount = GetSampleCountAtRate(RateFrequency(m_measureRecords[c]));
    for (int c = 0; c < channels; ++c) {
        DRK_MEASURE& record = m_measureRecords[c];
        // One byte longer than the field, so the copy is terminated even when the name fills it.
        char name[sizeof(record.name) + 1] = {};
        std::memcpy(name, record.name, sizeof(record.name));
        TrimSpaces(name);
        // A blank name becomes the channel index: channel 3 is named ch_3.
        if (name[0] == '\0')
            std::snprintf(name, sizeof(name), "ch_%d", c);
        std::memset(record.name, 0, sizeof(record.name));
        std::memcpy(record.name, name, strnlen(name, sizeof(record.name)));
        // No sensor code gives category 4 and a speed code the speed category; any other code
        // keeps its category.
        if (record.sensorCode == 0)
            record.category = CATEGORY_NO_SENSOR;
        else if (IsSpeedSensorCode(record.sensorCode))
            record.category = DRK_CATEGORY_SPEED;
        DRK_MEASURE_RT& runtime = m_measureRuntime[c];
        runtime.periodMs = RatePeriod(record);
        runtime.frequencyHz = RateFrequency(record);
        if (record.shown != 1) {
            runtime.scaleOverlapped = 0;
            runtime.scaleMixed = 0;
        }
    }
    // On family 4 loggers the second channel is forced to code '[' with category 1 unless it
    // already has '[' or '_'.
    if (m_header.loggerFamily == FAMILY_4 && channels >= 2) {
        DRK_MEASURE& second = m_measureRecords[1];
        if (second.sensorCode != CODE_BRACKET && second.sensorCode != CODE_UNDERSCORE) {
            second.sensorCode = CODE_BRACKET;
            second.category = CATEGORY_FAMILY4_SECOND;
        }
    }
}

void CDRK::NormaliseLaps()
{
    const int laps = GetLapRecordCount();
    const int logged = GetLoggedMeasureCount();
    DRK_LAP* lap = m_lapRecords.data();
    const int family = m_header.loggerFamily;
    const int version = m_header.version;
    int64_t loggedHz = 0;
    for (int c = 0; c < logged; ++c)
        loggedHz += RateFrequency(m_measureRecords[c]);

    // Without any logged rate no duration can be derived from sample tallies, so both corrections
    // are skipped.
    if (loggedHz >= 1) {
        if (version == DRK_VERSION_500 && family > 3) {
            for (int i = 0; i < laps; ++i) {
                // The tally is converted to ms over the summed logged rate: 12000 at 200 Hz gives
                // 60000 ms. A stored 59950 is kept; 61000 is replaced.
                const int64_t fromTally = int64_t{lap[i].sampleTally} * 1000 / loggedHz;
                if (std::llabs(int64_t{lap[i].duration} - fromTally) > LAP_DURATION_TOLERANCE_MS)
                    lap[i].duration = static_cast<uint32_t>(std::min<int64_t>(fromTally, UINT32_MAX));
            }
        }
        if (family >= 3) {
            const uint64_t total = m_header.totalDuration;
            uint64_t sum = 0;
            for (int i = 0; i < laps; ++i) {
                // Durations may not add up past the total duration. With 100000 ms and laps of
                // 60000, 50000 and 30000, the second is cut to 40000 and the third to 0, each with
                // its tally recomputed.
                if (sum + lap[i].duration > total) {
                    lap[i].duration = static_cast<uint32_t>(total - std::min(sum, total));
                    lap[i].sampleTally = static_cast<uint32_t>(uint64_t{lap[i].duration} * loggedHz / 1000);
                }
                sum += lap[i].duration;
            }
        }
    }
    for (int i = 0; i < laps; ++i) {
        if (lap[i].time2 == 0 || lap[i].time2 == DRK_LAP_TIME2_UNSET)
            lap[i].time2 = lap[i].duration;
        if (lap[i].duration == 0)
            lap[i].zeroWhenNoDuration = 0;
    }
    // Starts are running sums, so they follow the duration corrections above: durations 60000 and
    // 40000 give starts 0 and 60000.
    for (int i = 0; i < laps; ++i)
        lap[i].start = i == 0 ? 0 : lap[i - 1].start + lap[i - 1].duration;

    // Below the given firmware version, on family 3, and on families 5, 9 and 10 below the given
    // revision, every lap is put in run 1.
    if (version == DRK_VERSION_500 || version == DRK_VERSION_550) {
        bool oneRun = m_header.firmwareVersion < FIRMWARE_KEEPS_RUN_IDS;
        if (family == 3)
            oneRun = true;
        else if (family == 5 || family == 9 || family == 10)
            oneRun = oneRun || m_header.loggerRevision < REVISION_KEEPS_RUN_IDS;
        if (oneRun) {
            for (int i = 0; i < laps; ++i)
                lap[i].runId = 1;
        }
    }
    // Run ids may not fall. A block of laps whose id is below the previous lap's is renumbered to
    // one past it, so 1, 1, 2, 1, 1 becomes 1, 1, 2, 3, 3.
    for (int i = 1; i < laps; ++i) {
        if (lap[i].runId >= lap[i - 1].runId)
            continue;
        const int16_t old = lap[i].runId;
        const int16_t next = static_cast<int16_t>(lap[i - 1].runId + 1);
        for (int j = i; j < laps && lap[j].runId == old; ++j)
            lap[j].runId = next;
    }
    // Within a run lap numbers must rise, and each fix builds on the one before: 1, 1, 1 becomes
    // 1, 2, 3.
    for (int i = 1; i < laps; ++i) {
        if (lap[i].runId == lap[i - 1].runId && lap[i].lapNumber <= lap[i - 1].lapNumber)
            lap[i].lapNumber = static_cast<int16_t>(lap[i - 1].lapNumber + 1);
    }
    FindBestRunTimes();
}

int CDRK::SyncRunRecords()
{
    const int laps = GetLapRecordCount();
    std::vector<int16_t> ids;
    for (int i = 0; i < laps; ++i) {
        const int16_t id = m_lapRecords[i].runId;
        // Ids are kept in order of first appearance. The search keeps a run whose laps return
        // after another run's from being listed twice.
        if ((i == 0 || id != m_lapRecords[i - 1].runId) && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    if (ids.empty())
        return 0;
    const int runs = GetRunRecordCount();
    std::vector<DRK_RUN> records;
    std::vector<DRK_RUN_SUMMARY> summaries;
    records.reserve(ids.size());
    summaries.reserve(ids.size());
    // A run keeps the first record with its id and that record's summary, or else gets a fresh
    // record and an empty summary. Records whose id no lap uses are dropped.
    for (const int16_t id : ids) {
        int existing = -1;
        for (int r = 0; r < runs && existing < 0; ++r) {
            if (m_runRecords[r].runId == id)
                existing = r;
        }
        DRK_RUN record = existing >= 0 ? m_runRecords[existing] : MakeFreshRunRecord();
        record.runId = id;
        records.push_back(record);
        summaries.push_back(existing >= 0 && static_cast<size_t>(existing) < m_runSummaries.size()
                                ? m_runSummaries[existing]
                                : DRK_RUN_SUMMARY{});
    }
    m_runRecords = std::move(records);
    m_runSummaries = std::move(summaries);
    m_fileInfo.runCount = static_cast<uint16_t>(m_runRecords.size());
    if (m_header.version == DRK_VERSION_600)
        m_header.fileLength = ComputeFileLength();
    return 1;
}

int CDRK::GetRunLapRange(int runIdOrIndex, BOOL byIndex, int* firstLap, int* lastLap)
{
    const int runs = GetRunRecordCount();
    if (runs == 0)
        return 0;
    // An id is cut to 16 bits; an index is checked and turned into its run's id.
    int16_t id = static_cast<int16_t>(runIdOrIndex);
    if (byIndex) {
        if (runIdOrIndex < 0 || runIdOrIndex >= runs)
            return 0;
        id = m_runRecords[runIdOrIndex].runId;
    }
    const int laps = GetLapRecordCount();
    int first = 0;
    // The range is the first block of consecutive laps with the id; laps with the id after another
    // run's are left out.
    while (first < laps && m_lapRecords[first].runId != id)
        ++first;
    if (first == laps)
        return 0;
    int last = first;
    while (last + 1 < laps && m_lapRecords[last + 1].runId == id)
        ++last;
    if (firstLap != nullptr)
        *firstLap = first;
    if (lastLap != nullptr)
        *lastLap = last;
    return 1;
}

void CDRK::ComputeRunSummary(int runIndex, int mode, int firstLap, int lastLap)
{
    DRK_RUN_SUMMARY* summary = runIndex < GetRunRecordCount() ? GetRunSummary(runIndex) : nullptr;
    if (summary == nullptr)
        return;
    // Reset first, so a run with no usable lap keeps no best time.
    summary->bestLapTime = NO_TIME;
    summary->bestLap2Time = NO_TIME;
    const int laps = GetLapRecordCount();
    // NO_LAP in either bound asks for the run's own lap range, with runIndex then read as an
    // index.
    if (firstLap == NO_LAP || lastLap == NO_LAP) {
        if (!GetRunLapRange(runIndex, TRUE, &firstLap, &lastLap))
            return;
    }
    if (firstLap < 0 || lastLap >= laps || firstLap > lastLap)
        return;
    const DRK_LAP* lap = m_lapRecords.data();
    const bool anyKind = mode == 1;
    const auto counts = [anyKind](const DRK_LAP& l) { return l.included != 0 && (anyKind || IsTimedLap(l)); };
    // Mode 1 counts every included lap, other modes only included timed laps. A zero duration
    // never wins the best lap, but a zero second time may win.
    const int best = SmallestLap(lap, firstLap, lastLap, [&](const DRK_LAP& l) { return counts(l) && l.duration != 0; },
                                 Duration);
    const int best2 = SmallestLap(lap, firstLap, lastLap, counts, Time2);
    if (best >= 0) {
        summary->bestLapIndex = static_cast<uint16_t>(best);
        summary->bestLapTime = lap[best].duration;
    } else if (anyKind) {
        summary->bestLapIndex = static_cast<uint16_t>(firstLap);
        summary->bestLapTime = lap[firstLap].duration;
    }
    if (best2 >= 0) {
        summary->bestLap2Index = static_cast<uint16_t>(best2);
        summary->bestLap2Time = lap[best2].time2;
    } else if (anyKind) {
        summary->bestLap2Index = static_cast<uint16_t>(firstLap);
        summary->bestLap2Time = lap[firstLap].time2;
    }
}

void CDRK::FindBestRunTimes()
{
    const int laps = GetLapRecordCount();
    if (laps == 0)
        return;
    const DRK_LAP* lap = m_lapRecords.data();
    // The file's bests start at the first lap with no time, so a run with a real time always
    // replaces them.
    m_header.bestLapNumber = lap[0].lapNumber;
    m_header.bestLapRunId = lap[0].runId;
    m_header.bestLapTime = NO_TIME;
    m_fileInfo.bestLap2Number = lap[0].lapNumber;
    m_fileInfo.bestLap2RunId = lap[0].runId;
    m_fileInfo.bestLap2Time = NO_TIME;

    const int runs = GetRunRecordCount();
    for (int r = 0; r < runs; ++r) {
        ComputeRunSummary(r, 0, NO_LAP, NO_LAP);
        const DRK_RUN_SUMMARY& summary = m_runSummaries[r];
        if (summary.bestLapTime < m_header.bestLapTime && summary.bestLapIndex < laps) {
            m_header.bestLapTime = summary.bestLapTime;
            m_header.bestLapNumber = lap[summary.bestLapIndex].lapNumber;
            m_header.bestLapRunId = m_runRecords[r].runId;
        }
        if (summary.bestLap2Time < m_fileInfo.bestLap2Time && summary.bestLap2Index < laps) {
            m_fileInfo.bestLap2Time = summary.bestLap2Time;
            m_fileInfo.bestLap2Number = lap[summary.bestLap2Index].lapNumber;
            m_fileInfo.bestLap2RunId = m_runRecords[r].runId;
        }
        // A run left without a time is summarised again in mode 1 for its own record; the file
        // bests above used only the mode 0 result.
        if (summary.bestLapTime == NO_TIME || summary.bestLap2Time == NO_TIME)
            ComputeRunSummary(r, 1, NO_LAP, NO_LAP);
    }
    const auto included = [](const DRK_LAP& l) { return l.included != 0; };
    const auto includedTimed = [](const DRK_LAP& l) { return l.included != 0 && IsTimedLap(l); };
    // When no run gave a best lap, it is sought over all laps: first among included timed laps
    // with a duration, then among any included laps with one.
    if (m_header.bestLapTime == NO_TIME) {
        int best = SmallestLap(lap, 0, laps - 1, [&](const DRK_LAP& l) { return includedTimed(l) && l.duration != 0; },
                               Duration);
        if (best < 0)
            best = SmallestLap(lap, 0, laps - 1, [&](const DRK_LAP& l) { return included(l) && l.duration != 0; },
                               Duration);
        for (int i = 0; best < 0 && i < laps; ++i) {
            if (included(lap[i]) && lap[i].duration != 0 && lap[i].duration != NO_TIME)
                best = i;
        }
        if (best >= 0) {
            m_header.bestLapNumber = lap[best].lapNumber;
            m_header.bestLapRunId = lap[best].runId;
            m_header.bestLapTime = lap[best].duration;
        }
    }
    // The second best falls back likewise, and to the first lap when no lap is included.
    if (m_fileInfo.bestLap2Time == NO_TIME) {
        int best = SmallestLap(lap, 0, laps - 1, includedTimed, Time2);
        if (best < 0)
            best = SmallestLap(lap, 0, laps - 1, included, Time2);
        if (best < 0)
            best = 0;
        m_fileInfo.bestLap2Number = lap[best].lapNumber;
        m_fileInfo.bestLap2RunId = lap[best].runId;
        m_fileInfo.bestLap2Time = lap[best].time2;
    }
}

BOOL CDRK::SetLapIncluded(int lap, BOOL include)
{
    DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    if (record == nullptr)
        return FALSE;
    BOOL changed = FALSE;
    if (include) {
        record->included = 1;
        m_modified = 1;
        changed = TRUE;
    } else if (CountIncludedLaps() > 1) {
        record->included = 0;
        m_modified = 1;
        // Only excluding the file's best lap calls for the bests to be sought again.
        if (record->lapNumber == m_header.bestLapNumber && record->runId == m_header.bestLapRunId)
            FindBestRunTimes();
        changed = TRUE;
    }
    // Distances and splits are rebuilt whether or not anything changed.
    BuildLapDistances(0);
    if (m_runs != nullptr)
        m_runs->ComputeAllSplits();
    return changed;
}

int CDRK::FindBestLapKind2(BOOL requireDuration)
{
    const int laps = GetLapRecordCount();
    for (int i = 0; i < laps; ++i) {
        const DRK_LAP& l = m_lapRecords[i];
        if (l.lapNumber == m_fileInfo.bestLap2Number && l.runId == m_fileInfo.bestLap2RunId &&
            (!requireDuration || l.duration != 0))
            return i;
    }
    return 0;
}

int CDRK::GetRunLapCount(int runIdOrIndex, BOOL byIndex)
{
    int first = 0;
    int last = 0;
    // Counts the run's block of consecutive laps; 0 when the run is not found.
    return GetRunLapRange(runIdOrIndex, byIndex, &first, &last) ? last - first + 1 : 0;
}

uint32_t CDRK::GetRunLongestLap(int runIdOrIndex, BOOL byIndex)
{
    int first = 0;
    int last = -1;
    if (!GetRunLapRange(runIdOrIndex, byIndex, &first, &last))
        return 0;
    uint32_t longest = 0;
    for (int i = first; i <= last; ++i) {
        if (m_lapRecords[i].included != 0)
            longest = std::max(longest, uint32_t{m_lapRecords[i].duration});
    }
    return longest;
}
