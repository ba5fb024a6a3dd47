#pragma once
// The runs of a run file, one CDRKRun per run record in record order. Built with the run file's
// other collections on every full open; the run file owns it.

#include "runfile/CDRKRun.h"

#include <memory>
#include <vector>

class CDRK;

class CDRKRuns
{
public:
    // One run per run record; each run's split tables are computed as it is added (they stay
    // empty while the run file is not yet loaded).
    CDRKRuns(CDRK* owner, int fileType, int raceLength);
    ~CDRKRuns();
    CDRKRuns(const CDRKRuns&) = delete;
    CDRKRuns& operator=(const CDRKRuns&) = delete;

    CDRK* GetOwner() const { return m_owner; }
    int GetCount() const { return static_cast<int>(m_runs.size()); }
    // The run at index; null outside the runs.
    CDRKRun* GetAt(int index) const;

    void ComputeAllPerformance();
    void ComputeAllSplits();
    void RebuildSegmentChannels();
    // Each run computes the channel over its own samples; true only when every run did.
    bool ComputeScaledChannel(int channel);
    bool ComputeShaftSpeedChannel(int channel);
    bool ComputeAccelerationChannel(int channel);
    // The largest sector count and the OR of the rolling-lap flags of all runs; with no runs they
    // raise the invalid-argument exception.
    int GetMaxSectorCount() const;
    int AnyRollingBest() const;

private:
    CDRK* m_owner;
    std::vector<std::unique_ptr<CDRKRun>> m_runs;
};
