// Edits of the lap structure of an open run file (mark times, beacon shift, split, merge) and the
// texts that label laps. A split or merge builds its new lap arrays whole before it touches the
// model, so that running out of memory leaves the laps as they were.

#include "runfile/CDRK.h"

#include "runfile/CDRKGiri.h"
#include "runfile/CDRKGiro.h"
#include "runfile/CDRKRuns.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

constexpr int MARK_COUNT = 5;
constexpr int MARK_SLOTS = 10;
constexpr BYTE KIND_SPLIT_FIRST_PART = 12;
constexpr BYTE KIND_MERGED = 13;
constexpr BYTE MARK_KIND_CLEARED = 12;
constexpr int NO_UPGRADE = 0;

// Laps whose end the beacon marks: only their ends can be moved by a distance.
bool IsTravelKind(BYTE kind) { return kind == 0 || kind == 1 || kind == 129 || kind == 130; }

int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// The record is packed: its fields are written one by one, never through pointers that would
// assume their alignment.
void ClearMarks(DRK_LAP& lap)
{
    for (int m = 0; m < MARK_SLOTS; ++m) {
        lap.splits[m] = 0;
        lap.markerKinds[m] = MARK_KIND_CLEARED;
    }
}

float Smaller(float a, float b) { return b < a ? b : a; }
float Larger(float a, float b) { return b > a ? b : a; }

template <class T>
T RecordOrEmpty(const std::vector<T>& records, int index)
{
    return index >= 0 && static_cast<size_t>(index) < records.size() ? records[index] : T{};
}

// "<a> <run id> - <b> <lap number> <time>".
CString FormatTitle(const DRK_LAP& lap, const CString& textA, const CString& textB, uint32_t time)
{
    CString title;
    title.Format("%s %d - %s %d ", textA.GetString(), int{lap.runId}, textB.GetString(), int{lap.lapNumber});
    return title + CDRKGiro::FormatLapTimeText(time);
}

} // namespace

// ---- mark times

int CDRK::SetLapMarks(int16_t lap, uint32_t* marks)
{
    DRK_LAP* record = GetLapRecord(lap);
    if (record == nullptr || lap >= GetLapRecordCount() || marks == nullptr)
        return 0;
    for (int m = 0; m < MARK_COUNT; ++m) {
        if (marks[m] > record->time2)
            marks[m] = 0;
    }
    for (int m = 1; m < MARK_COUNT; ++m) {
        if (marks[m] < marks[m - 1])
            marks[m] = 0;
    }
    bool cleared = false;
    for (int m = 0; m < MARK_COUNT; ++m) {
        cleared = cleared || marks[m] == 0;
        if (cleared)
            marks[m] = 0;
        record->splits[m] = marks[m];
    }
    // The marks are stored in the lap record: the next save must keep them.
    m_modified = 1;
    if (m_runs != nullptr)
        m_runs->ComputeAllSplits();
    return 1;
}

// ---- beacon shift

int CDRK::GetTravelSpeedChannel()
{
    const int speed = m_header.speedChannel;
    if (speed < 0 || speed >= GetMeasureCount() || GetFloatSamples(speed) == nullptr)
        return -1;
    const DRK_MEASURE_RT& rate = m_measureRuntime[speed];
    return rate.periodMs > 0 && rate.frequencyHz > 0 ? speed : -1;
}

int CDRK::GetTimeToTravel(int16_t lap, float distance)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    const int speed = GetTravelSpeedChannel();
    if (record == nullptr || !IsTravelKind(record->kind) || speed < 0 || !std::isfinite(distance))
        return 0;
    const float* samples = GetFloatSamples(speed);
    const int64_t period = m_measureRuntime[speed].periodMs;
    const double frequency = m_measureRuntime[speed].frequencyHz;
    const double factor = m_speedFactor;
    // The walk stays within the file's duration and within the samples the channel holds.
    const int64_t sampleEnd = std::min<int64_t>(GetLongestDuration() / period, m_measureRecords[speed].sampleCount);
    const int64_t endSample = (int64_t{record->start} + record->duration) / period;
    const double target = std::fabs(static_cast<double>(distance));
    const bool forward = distance > 0.0f;

    int64_t travelled = 0;
    double covered = 0.0;
    const auto reached = [&](int64_t i, int64_t* time) {
        const double speedNow = factor * samples[i];
        const double step = speedNow / frequency;
        if (covered + step < target) {
            covered += step;
            travelled += period;
            return false;
        }
        // A crawl over the last bit can take longer than any int: the time is held within one.
        const double fraction = speedNow > 0.0 ? (target - covered) / speedNow * 1000.0 : 0.0;
        *time = travelled + static_cast<int64_t>(std::min(fraction, static_cast<double>(INT_MAX)));
        return true;
    };

    int64_t time = 0;
    if (forward) {
        if (endSample >= sampleEnd)
            return 0;
        for (int64_t i = endSample; i < sampleEnd; ++i) {
            if (reached(i, &time))
                return ClampToInt(time);
        }
        return ClampToInt(travelled);
    }
    for (int64_t i = std::min(endSample, sampleEnd) - 1; i >= 0; --i) {
        if (reached(i, &time))
            return ClampToInt(-time);
    }
    return ClampToInt(-travelled);
}

BOOL CDRK::ShiftLaps(float distance, int* result)
{
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    *result = DRK_ALL_OK;
    const int laps = GetLapRecordCount();
    if (distance == 0.0f)
        *result = DRK_ZERO_SHIFT;
    else if (laps < 2)
        *result = DRK_TOO_FEW_LAPS;
    else if (GetTravelSpeedChannel() < 0)
        *result = DRK_WRONG_DISTCODE;
    if (*result != DRK_ALL_OK)
        return FALSE;

    int64_t sum = 0;
    int64_t moved = 0;
    for (int l = 0; l < laps; ++l) {
        const int shift = GetTimeToTravel(static_cast<int16_t>(l), distance);
        sum += shift;
        moved += shift != 0 ? 1 : 0;
    }
    const int64_t duration = GetLongestDuration();
    if (moved == 0 || std::llabs(sum) >= duration) {
        *result = DRK_IMPOSSIBLE;
        return FALSE;
    }
    const int64_t shift = sum / moved;

    std::vector<int64_t> starts(static_cast<size_t>(laps));
    for (int l = 0; l < laps; ++l)
        starts[l] = m_lapRecords[l].start;
    // A lap that starts where its neighbour on the moving side starts (a lap of no length) keeps
    // its start.
    if (shift < 1) {
        const int64_t earlier = -shift;
        const auto moveEarlier = [earlier](int64_t start) { return start < earlier ? 0 : start - earlier; };
        for (int l = laps - 1; l >= 1; --l) {
            if (m_lapRecords[l].start != m_lapRecords[l - 1].start)
                starts[l] = moveEarlier(starts[l]);
        }
        starts[0] = moveEarlier(starts[0]);
    } else {
        const auto moveLater = [shift, duration](int64_t start) { return std::min(start + shift, duration); };
        starts[0] = 0;
        for (int l = 1; l < laps - 1; ++l) {
            if (m_lapRecords[l].start != m_lapRecords[l + 1].start)
                starts[l] = moveLater(starts[l]);
        }
        starts[laps - 1] = moveLater(starts[laps - 1]);
    }
    for (int l = 0; l < laps; ++l) {
        const int64_t end = l + 1 < laps ? starts[l + 1] : duration;
        m_lapRecords[l].start = static_cast<uint32_t>(starts[l]);
        m_lapRecords[l].duration = static_cast<uint32_t>(std::max<int64_t>(end - starts[l], 0));
    }
    RebuildAfterLapEdit();
    return TRUE;
}

// ---- split and merge

BOOL CDRK::SplitLap(int lap, uint32_t timeFromLapStart, int* result)
{
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    *result = DRK_ALL_OK;
    const int laps = GetLapRecordCount();
    if (lap < 0 || lap >= laps || laps >= INT16_MAX) {
        *result = DRK_MODIFYING_LAPS;
        return FALSE;
    }
    const DRK_LAP old = m_lapRecords[lap];
    if (timeFromLapStart == 0 || timeFromLapStart >= old.duration)
        return FALSE;

    LapArrays edited;
    if (!ReserveLapArrays(edited, static_cast<size_t>(laps) + 1)) {
        *result = DRK_MODIFYING_LAPS;
        return FALSE;
    }
    // Reserved above: the pushes below do not allocate.
    for (int l = 0; l < laps; ++l) {
        const DRK_LAP_INFO info = RecordOrEmpty(m_lapInfoRecords, l);
        const LAP_DISTANCE lapDistance = RecordOrEmpty(m_lapDistances, l);
        if (l != lap) {
            DRK_LAP moved = m_lapRecords[l];
            if (l > lap && moved.runId == old.runId)
                ++moved.lapNumber;
            edited.laps.push_back(moved);
            edited.infos.push_back(info);
            edited.distances.push_back(lapDistance);
            continue;
        }
        DRK_LAP first = old;
        first.duration = timeFromLapStart;
        first.time2 = timeFromLapStart;
        first.included = 1;
        first.kind = KIND_SPLIT_FIRST_PART;
        first.sampleTally = static_cast<uint32_t>(static_cast<double>(timeFromLapStart) / old.duration * old.sampleTally);
        ClearMarks(first);

        DRK_LAP second = old;
        second.start = old.start + timeFromLapStart;
        second.duration = old.duration - timeFromLapStart;
        // A lap time of the second kind shorter than the first part leaves nothing to the second.
        second.time2 = old.time2 > timeFromLapStart ? old.time2 - timeFromLapStart : 0;
        second.included = 1;
        ++second.lapNumber;
        second.sampleTally = old.sampleTally > first.sampleTally ? old.sampleTally - first.sampleTally : 0;
        second.flags = 0;
        second.badRecords = 0;
        second.zeroWhenNoDuration = 0;
        ClearMarks(second);

        edited.laps.push_back(first);
        edited.laps.push_back(second);
        edited.infos.insert(edited.infos.end(), 2, info);
        edited.distances.insert(edited.distances.end(), 2, lapDistance);
    }
    InstallLapArrays(edited);
    FinishLapCountChange(result);
    return TRUE;
}

BOOL CDRK::MergeLapWithNext(int lap, int* result)
{
    int ignored = DRK_ALL_OK;
    if (result == nullptr)
        result = &ignored;
    *result = DRK_ALL_OK;
    const int laps = GetLapRecordCount();
    if (laps < 2 || lap < 0 || lap >= laps - 1) {
        *result = DRK_MODIFYING_LAPS;
        return FALSE;
    }

    LapArrays edited;
    if (!ReserveLapArrays(edited, static_cast<size_t>(laps) - 1)) {
        *result = DRK_MODIFYING_LAPS;
        return FALSE;
    }
    DRK_LAP merged = m_lapRecords[lap];
    const DRK_LAP& next = m_lapRecords[lap + 1];
    merged.duration += next.duration;
    merged.time2 += next.time2;
    merged.included = 1;
    merged.value8 = Smaller(merged.value8, next.value8);
    merged.value12 = Larger(merged.value12, next.value12);
    // sizeof, not std::size: the packed record's array may sit unaligned, so no reference may bind to it.
    for (size_t v = 0; v < sizeof(merged.values18) / sizeof(float); ++v)
        merged.values18[v] = Larger(merged.values18[v], next.values18[v]);
    merged.sampleTally += next.sampleTally;
    merged.kind = KIND_MERGED;
    merged.flags |= next.flags;
    merged.badRecords = static_cast<uint16_t>(merged.badRecords + next.badRecords);
    merged.zeroWhenNoDuration = merged.zeroWhenNoDuration != 0 || next.zeroWhenNoDuration != 0 ? 1 : 0;

    // Lap information and lap distances move down from the later lap, so the merged lap keeps
    // the later lap's.
    for (int l = 0; l < laps; ++l) {
        if (l != lap + 1)
            edited.laps.push_back(l == lap ? merged : m_lapRecords[l]);
        if (l != lap) {
            edited.infos.push_back(RecordOrEmpty(m_lapInfoRecords, l));
            edited.distances.push_back(RecordOrEmpty(m_lapDistances, l));
        }
    }
    InstallLapArrays(edited);
    FinishLapCountChange(result);
    return TRUE;
}

bool CDRK::ReserveLapArrays(LapArrays& arrays, size_t count)
{
    try {
        arrays.laps.reserve(count);
        arrays.infos.reserve(count);
        arrays.distances.reserve(count);
        arrays.table.assign(count, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CDRK::InstallLapArrays(LapArrays& arrays)
{
    m_lapRecords.swap(arrays.laps);
    m_lapInfoRecords.swap(arrays.infos);
    m_lapDistances.swap(arrays.distances);
    m_lapTable.swap(arrays.table);
    m_header.lapCount = static_cast<int16_t>(m_lapRecords.size());
}

void CDRK::FinishLapCountChange(int* result)
{
    RebuildAfterLapEdit();
    SaveAnalysis(result, NO_UPGRADE);
}

void CDRK::RebuildAfterLapEdit()
{
    m_header.fileLength = ComputeFileLength();
    m_modified = 1;
    // Only a full open builds the collections and computes the channels.
    if (!m_opened)
        return;
    // The lap objects point into the lap arrays, and every run holds the range of its laps.
    if (m_laps != nullptr) {
        delete m_laps;
        m_laps = new CDRKGiri(this); // owned by the model, as the open's
    }
    if (m_runs != nullptr) {
        const CDRKRun* first = m_runs->GetAt(0);
        const int raceLength = first != nullptr ? first->GetRaceLength() : RACE_LENGTH_NONE;
        m_runs = std::make_unique<CDRKRuns>(this, GetFileType(), raceLength);
    }
    for (int c = GetLoggedMeasureCount(); c < GetMeasureCount(); ++c)
        ComputeMeasure(c, 0);
    if (m_runs != nullptr)
        m_runs->ComputeAllPerformance();
    FindBestRunTimes();
    BuildLapDistances(0);
    if (m_runs != nullptr)
        m_runs->ComputeAllSplits();
    RebuildChannelObjects();
}

// ---- lap kind and lap texts

BOOL CDRK::CheckLapKind(int16_t lap)
{
    const int laps = GetLapRecordCount();
    if (laps == 0)
        return FALSE;
    const int index = (lap % laps + laps) % laps;
    switch (m_lapRecords[index].kind) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
    case 128: case 131: case 133: case 134: case 135: case 137: case 138:
        return FALSE;
    default:
        return TRUE;
    }
}

void CDRK::FormatLapTime(CString* out, int16_t lap)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    *out = record != nullptr ? CDRKGiro::FormatLapTimeText(record->time2) : CString();
}

void CDRK::FormatLapMarkTime(CString* out, int lap, int16_t mark, BYTE relative)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    if (record == nullptr || mark < 0 || mark >= MARK_SLOTS) {
        out->Empty();
        return;
    }
    uint32_t time = record->splits[mark];
    // A mark not passed (0) after a passed one has no interval: it reads 0, not a wrapped time.
    if (relative && mark > 0)
        time = time >= record->splits[mark - 1] ? time - record->splits[mark - 1] : 0;
    *out = CDRKGiro::FormatLapTimeText(time);
}

void CDRK::FormatLapTitle(CString* out, int lap, const CString& textA, const CString& textB)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    *out = record != nullptr ? FormatTitle(*record, textA, textB, record->time2) : CString();
}

void CDRK::FormatLapStartTitle(CString* out, int lap, const CString& textA, const CString& textB)
{
    const DRK_LAP* record = lap < GetLapRecordCount() ? GetLapRecord(lap) : nullptr;
    *out = record != nullptr ? FormatTitle(*record, textA, textB, record->start) : CString();
}
