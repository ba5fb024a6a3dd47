/*
 * Builds one CDRKRun per run record of the owning CDRK and computes each run's splits as soon as
 * it is created. The other methods apply one operation to every run in order. The channel
 * computations report true only if every run succeeded. The sector-count and rolling-best queries
 * combine all runs and throw when there are none.
 */
#include "runfile/CDRKRuns.h"

#include "runfile/CDRK.h"

CDRKRuns::CDRKRuns(CDRK* owner, int fileType, int raceLength) : m_owner(owner)
{
    const int count = m_owner->GetRunRecordCount();
    m_runs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_runs.push_back(std::make_unique<CDRKRun>(owner, fileType, raceLength, i));
        // A run whose file is not opened keeps no split tables here, and ComputeAllSplits can
        // repeat the computation later.
        m_runs.back()->ComputeSplits();
    }
}

CDRKRuns::~CDRKRuns() = default;

CDRKRun* CDRKRuns::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_runs[static_cast<size_t>(index)].get() : nullptr;
}

void CDRKRuns::ComputeAllPerformance()
{
    for (const auto& run : m_runs)
        run->ComputePerformance();
}

void CDRKRuns::ComputeAllSplits()
{
    for (const auto& run : m_runs)
        run->ComputeSplits();
}

void CDRKRuns::RebuildSegmentChannels()
{
    for (const auto& run : m_runs)
        run->RebuildSegmentChannels();
}

bool CDRKRuns::ComputeScaledChannel(int channel)
{
    bool all = true;
    for (const auto& run : m_runs)
        all = run->ComputeScaledChannel(channel) && all;
    return all;
}

bool CDRKRuns::ComputeShaftSpeedChannel(int channel)
{
    bool all = true;
    for (const auto& run : m_runs)
        all = run->ComputeShaftSpeedChannel(channel) && all;
    return all;
}

bool CDRKRuns::ComputeAccelerationChannel(int channel)
{
    bool all = true;
    for (const auto& run : m_runs)
        all = run->ComputeAccelerationChannel(channel) && all;
    return all;
}

int CDRKRuns::GetMaxSectorCount() const
{
    // front() needs at least one run, so an empty collection raises MFC's invalid-argument
    // exception instead.
    if (m_runs.empty())
        AfxThrowInvalidArgException();
    int largest = m_runs.front()->GetMaxSectors();
    for (const auto& run : m_runs)
        largest = std::max(largest, run->GetMaxSectors());
    return largest;
}

int CDRKRuns::AnyRollingBest() const
{
    if (m_runs.empty())
        AfxThrowInvalidArgException();
    int any = 0;
    // Each run's flag is ORed in, so the result is nonzero when any run has a rolling best.
    for (const auto& run : m_runs)
        any |= run->IsRollingValid();
    return any;
}
