// Lap split analysis of a run: sector and cumulative times of every included lap from its
// intermediate markers, their differences to the run's reference lap, the best sector and best
// cumulative time of each slot and the best rolling lap, which may span two laps.

#include "runfile/CDRKRun.h"

#include "runfile/CDRK.h"

#include <algorithm>
#include <map>

// Any earlier tables are freed first, so a failed allocation leaves the run with no split tables
// and m_splitTablesAllocated false. Each lap gets SPLIT_SLOTS consecutive records, so lap offset t
// owns indexes t*SPLIT_SLOTS up to t*SPLIT_SLOTS+SPLIT_SLOTS-1.
bool CDRKRun::AllocSplitTables()
{
    FreeSplitTables();
    try {
        m_sectorRecords.assign(size_t{m_lapCount} * SPLIT_SLOTS, SPLIT_SECTOR{});
    } catch (const std::bad_alloc&) {
        FreeSplitTables();
        return false;
    }
    ResetSplitTables();
    m_splitTablesAllocated = true;
    return true;
}

void CDRKRun::ResetSplitTables()
{
    // Best tables and counters are cleared on every allocation and free, so no best from an
    // earlier computation points into a replaced record table.
    m_bestSectors.fill(SPLIT_BEST{});
    m_bestCumulatives.fill(SPLIT_BEST{});
    m_bestRolling.fill(SPLIT_BEST{});
    m_maxSectors = 0;
    m_rollingValid = 0;
}

void CDRKRun::FreeSplitTables()
{
    m_sectorRecords.clear();
    // shrink_to_fit releases the memory, not just the size, and the size check in GetSplitValue
    // then rejects every lookup.
    m_sectorRecords.shrink_to_fit();
    ResetSplitTables();
    m_splitTablesAllocated = false;
}

// A best whose time is negative accepts any value, even -1. Otherwise only a positive time lower
// than the current one replaces it, so on a tie the earlier lap stays.
void CDRKRun::RaiseBest(SPLIT_BEST& best, int16_t lap, float time, int32_t record)
{
    if (best.time < 0.0f || (time > 0.0f && time < best.time))
        best = {lap, time, record};
}

bool CDRKRun::ComputeSplits()
{
    // Without an opened file the lap records cannot be read, so the tables are dropped and callers
    // see no splits.
    if (!m_owner->IsOpened()) {
        FreeSplitTables();
        return false;
    }
    if (!AllocSplitTables())
        return false;

    // lapsPerCount counts laps by their number of valid sectors, from 0 up to SPLIT_MARKERS, so
    // the usual count can be picked later.
    int lapsPerCount[SPLIT_MARKERS + 1] = {};
    std::vector<int> distinctCounts;
    for (int t = 0; t < m_lapCount; ++t) {
        // t is the offset within the run and indexes the records, while lapIndex is the lap's
        // index in the file and is what the best tables store.
        const int lapIndex = m_firstLap + t;
        const DRK_LAP* lap = m_owner->GetLapRecord(lapIndex);
        if (lap == nullptr || lap->included == 0)
            continue;
        const uint32_t lapTime = lap->time2;
        const int16_t fileLap = static_cast<int16_t>(lapIndex);
        uint32_t previous = 0;
        int valid = 0;
        bool any = false;
        for (int k = 0; k < SPLIT_MARKERS; ++k) {
            const uint32_t split = lap->splits[k];
            const int32_t index = t * SPLIT_SLOTS + k;
            SPLIT_SECTOR& sector = m_sectorRecords[index];
            // A zero marker, or one past the lap time, counts as missing and is stored as -1.
            // previous is not advanced, so the next valid marker's sector spans the gap.
            if (split == 0 || lapTime < split) {
                sector.sector = -1.0f;
                sector.cumulative = -1.0f;
            } else {
                // Marker times are in milliseconds and are stored in seconds; e.g. markers 30000
                // and 65000 give sectors 30.000 and 35.000 with cumulatives 30.000 and 65.000.
                sector.sector = static_cast<float>(split - previous) / 1000.0f;
                sector.cumulative = static_cast<float>(split) / 1000.0f;
                previous = split;
                ++valid;
                any = true;
            }
            RaiseBest(m_bestCumulatives[k], fileLap, sector.cumulative, index);
            RaiseBest(m_bestSectors[k], fileLap, sector.sector, index);
        }
        float finishSector = -1.0f;
        float finishCumulative = -1.0f;
        // The finish sector runs from the last valid marker to the lap time; with a lap time of
        // 100000 after the markers above it is 35.000, with cumulative 100.000.
        if (any && lapTime >= previous) {
            finishSector = static_cast<float>(lapTime - previous) / 1000.0f;
            finishCumulative = static_cast<float>(lapTime) / 1000.0f;
            // valid then names the slot after the last valid marker, but it never exceeds
            // SPLIT_MARKERS, so for a lap with every marker valid the finish overwrites the last
            // marker slot.
            if (valid < SPLIT_MARKERS)
                ++valid;
        }
        if (valid > 0) {
            // Slot valid-1 follows the last valid marker only when the valid markers run
            // contiguously from slot 0. In the example it is slot 2, overwriting the -1 the marker
            // loop stored there.
            const int32_t index = t * SPLIT_SLOTS + valid - 1;
            m_sectorRecords[index].sector = finishSector;
            m_sectorRecords[index].cumulative = finishCumulative;
            RaiseBest(m_bestCumulatives[valid - 1], fileLap, finishCumulative, index);
            RaiseBest(m_bestSectors[valid - 1], fileLap, finishSector, index);
        }
        m_maxSectors = std::max(m_maxSectors, valid);
        // Distinct counts are kept only to tell whether every included lap had no sectors.
        if (std::find(distinctCounts.begin(), distinctCounts.end(), valid) == distinctCounts.end())
            distinctCounts.push_back(valid);
        ++lapsPerCount[valid];
    }

    // Flags go on the records the best tables point to, so each slot marks at most one lap as best
    // sector and one as best cumulative.
    for (int k = 0; k < SPLIT_SLOTS; ++k) {
        if (m_bestSectors[k].lap != -1)
            m_sectorRecords[m_bestSectors[k].record].bestSector = 1;
        if (m_bestCumulatives[k].lap != -1)
            m_sectorRecords[m_bestCumulatives[k].record].bestCumulative = 1;
    }

    // The usual sector count: the one most laps have, the larger one on a tie.
    int usual = 0;
    for (int count = 0; count <= SPLIT_MARKERS; ++count) {
        if (lapsPerCount[count] > 0 && lapsPerCount[count] >= lapsPerCount[usual])
            usual = count;
    }
    // Rolling bests are searched unless no lap was included or every included lap had zero
    // sectors; e.g. laps with 4, 4 and 5 sectors make the search look for 4-sector windows.
    if (!(distinctCounts.size() == 1 && distinctCounts[0] == 0) && !distinctCounts.empty()) {
        m_rollingValid = 1;
        FindBestRolling(usual);
    } else {
        m_rollingValid = 0;
    }
    // Differences are computed only after all records are filled, because any lap may be the
    // reference.
    ComputeDifferences();
    return true;
}

void CDRKRun::FindBestRolling(int sectorsPerLap)
{
    // A window of SPLIT_SLOTS consecutive records starts at each record index below this bound, so
    // a window beginning mid-lap continues into the next lap's early slots.
    const int starts = (m_lastLap - m_firstLap) * SPLIT_SLOTS;
    const int records = static_cast<int>(m_sectorRecords.size());
    int best = -1;
    float bestSum = 0.0f;
    for (int j = 0; j < starts; ++j) {
        float sum = 0.0f;
        int taken = 0;
        // Only positive sectors count, so missing -1 slots are skipped and the window takes the
        // first sectorsPerLap sectors it finds. records bounds the windows near the end of the
        // table.
        for (int r = j; r <= j + SPLIT_SLOTS - 1 && r < records && taken != sectorsPerLap; ++r) {
            if (m_sectorRecords[r].sector > 0.0f) {
                sum += m_sectorRecords[r].sector;
                ++taken;
            }
        }
        // A window that cannot gather sectorsPerLap sectors is not a full lap and is ignored; on a
        // tie the first window wins.
        if (taken == sectorsPerLap && sum > 0.0f && (best < 0 || sum < bestSum)) {
            best = j;
            bestSum = sum;
        }
    }
    if (best < 0)
        return;
    int taken = 0;
    for (int r = best; r <= best + SPLIT_SLOTS - 1 && r < records && taken < sectorsPerLap; ++r) {
        if (m_sectorRecords[r].sector > 0.0f) {
            // Within one window each slot position occurs once, so r % SPLIT_SLOTS never collides.
            // The lap stored is the offset r / SPLIT_SLOTS within the run, not the file lap index.
            m_bestRolling[r % SPLIT_SLOTS] = {static_cast<int16_t>(r / SPLIT_SLOTS), m_sectorRecords[r].sector, r};
            ++taken;
        }
    }
    for (const SPLIT_BEST& entry : m_bestRolling) {
        if (entry.lap != -1)
            m_sectorRecords[entry.record].inBestRolling = 1;
    }
}

void CDRKRun::ComputeDifferences()
{
    const DRK_RUN_SUMMARY* summary = GetSummary();
    if (summary == nullptr)
        return;
    // A reference lap outside the run has no records to compare with.
    const int reference = summary->bestLap2Index;
    if (reference < m_firstLap || reference > m_lastLap)
        return;
    // The reference lap's records start at its offset times SPLIT_SLOTS and are read from the same
    // table as the lap being compared.
    const int referenceBase = (reference - m_firstLap) * SPLIT_SLOTS;
    for (int t = 0; t < m_lapCount; ++t) {
        const DRK_LAP* lap = m_owner->GetLapRecord(m_firstLap + t);
        if (lap == nullptr || lap->included == 0)
            continue;
        for (int k = 0; k < SPLIT_MARKERS; ++k) {
            SPLIT_SECTOR& sector = m_sectorRecords[t * SPLIT_SLOTS + k];
            const SPLIT_SECTOR& referenceSector = m_sectorRecords[referenceBase + k];
            // Only present values get a difference; e.g. a sector of 31.250 against a reference of
            // 30.900 gives 0.350.
            if (sector.cumulative >= 0.0f)
                sector.cumulativeDifference = sector.cumulative - referenceSector.cumulative;
            if (sector.sector >= 0.0f)
                sector.sectorDifference = sector.sector - referenceSector.sector;
        }
    }
}

float CDRKRun::GetSplitValue(int lap, int slot, bool cumulative, bool difference) const
{
    const int t = lap - m_firstLap;
    // Out-of-range requests give -1 for times and 0 for differences, the same values FormatSplit
    // shows as "-o-".
    const float none = difference ? 0.0f : -1.0f;
    if (t < 0 || t >= m_lapCount || slot < 0 || slot >= SPLIT_SLOTS)
        return none;
    // The size check also covers freed tables, whose size is zero.
    const size_t index = static_cast<size_t>(t) * SPLIT_SLOTS + slot;
    if (index >= m_sectorRecords.size())
        return none;
    const SPLIT_SECTOR& record = m_sectorRecords[index];
    if (cumulative)
        return difference ? record.cumulativeDifference : record.cumulative;
    return difference ? record.sectorDifference : record.sector;
}

void CDRKRun::FormatSplit(CString* out, int lap, int slot, bool cumulative, bool difference) const
{
    if (out == nullptr)
        return;
    const float value = GetSplitValue(lap, slot, cumulative, difference);
    // A difference of exactly 0, which includes every value of the reference lap compared with
    // itself, prints as "-o-". Other values print with three decimals, e.g. 0.35 as "0.350".
    if ((!difference && value < 0.0f) || (difference && value == 0.0f))
        *out = "-o-";
    else
        out->Format("%.3f", value);
}

namespace {

// Negative entries, which stand for empty or missing times, are left out of the sum.
float SumOfPositiveTimes(const std::array<SPLIT_BEST, SPLIT_SLOTS>& table)
{
    float sum = 0.0f;
    for (const SPLIT_BEST& entry : table) {
        if (entry.time > 0.0f)
            sum += entry.time;
    }
    return sum;
}

} // namespace

float CDRKRun::GetBestRollingTotal() const { return SumOfPositiveTimes(m_bestRolling); }

// The ideal lap adds each slot's best sector, and those sectors may come from different laps.
float CDRKRun::GetIdealLapTotal() const { return SumOfPositiveTimes(m_bestSectors); }

float CDRKRun::GetBestLapTime() const
{
    // Walking up the slots, each positive best cumulative replaces the last one, so the highest
    // slot with a positive time is returned.
    float last = 0.0f;
    for (const SPLIT_BEST& entry : m_bestCumulatives) {
        if (entry.time > 0.0f)
            last = entry.time;
    }
    return last;
}

float CDRKRun::GetBestRollingEntry(int slot, int16_t* lap) const
{
    // An out-of-range slot returns -1 and leaves *lap unchanged.
    if (slot < 0 || slot >= SPLIT_SLOTS)
        return -1.0f;
    // The lap written is an offset within the run, as FindBestRolling stores it.
    if (lap != nullptr)
        *lap = m_bestRolling[slot].lap;
    return m_bestRolling[slot].time;
}

float CDRKRun::GetBestSectorEntry(int slot, int16_t* lap) const
{
    if (slot < 0 || slot >= SPLIT_SLOTS)
        return -1.0f;
    // Unlike the rolling table, this table holds the lap's index in the file.
    if (lap != nullptr)
        *lap = m_bestSectors[slot].lap;
    return m_bestSectors[slot].time;
}

float CDRKRun::GetBestCumulativeEntry(int slot) const
{
    return slot >= 0 && slot < SPLIT_SLOTS ? m_bestCumulatives[slot].time : -1.0f;
}

uint16_t CDRKRun::GetBestRollingFirstLap() const
{
    // The cast turns an empty slot's -1 into 0xFFFF, so the minimum ignores it unless every slot
    // is empty, which yields NO_LAP.
    uint16_t lowest = static_cast<uint16_t>(m_bestRolling[0].lap);
    for (int k = 1; k < SPLIT_SLOTS; ++k) {
        if (m_bestRolling[k].lap != -1)
            lowest = std::min(lowest, static_cast<uint16_t>(m_bestRolling[k].lap));
    }
    return lowest;
}

uint16_t CDRKRun::GetBestRollingLastLap() const
{
    // Slot 0 seeds the maximum as it does in GetBestRollingFirstLap, and the loop skips later
    // empty slots.
    uint16_t highest = static_cast<uint16_t>(m_bestRolling[0].lap);
    for (int k = 1; k < SPLIT_SLOTS; ++k) {
        if (m_bestRolling[k].lap != -1)
            highest = std::max(highest, static_cast<uint16_t>(m_bestRolling[k].lap));
    }
    return highest;
}

namespace {

// NO_LAP equals a lap of -1 after the uint16_t cast, the value the rolling getters return when
// nothing was found.
constexpr uint16_t NO_LAP = 0xFFFF;

} // namespace

// The rolling table holds lap offsets within the run; the run file's laps are counted from its first.
uint16_t CDRKRun::GetBestRollingFirstLapNumber() const
{
    const uint16_t offset = GetBestRollingFirstLap();
    // NO_LAP skips the lookup; otherwise the offset is turned back into a file lap index before
    // the record is read.
    const DRK_LAP* lap = offset == NO_LAP ? nullptr : m_owner->GetLapRecord(m_firstLap + offset);
    // The reported number is the record's own lapNumber field, and a missing record also gives
    // NO_LAP.
    return lap != nullptr ? static_cast<uint16_t>(lap->lapNumber) : NO_LAP;
}

uint16_t CDRKRun::GetBestRollingLastLapNumber() const
{
    const uint16_t offset = GetBestRollingLastLap();
    const DRK_LAP* lap = offset == NO_LAP ? nullptr : m_owner->GetLapRecord(m_firstLap + offset);
    return lap != nullptr ? static_cast<uint16_t>(lap->lapNumber) : NO_LAP;
}
