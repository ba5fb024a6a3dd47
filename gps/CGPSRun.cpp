/*
 * Holds one track in three stages (receiver ECEF, local East/North/Up and processed) together with
 * its provenance record, bounds, reference points and a trajectory cursor. Append concatenates
 * another run's processed samples onto this one. UpdateSampleCount and RebuildTrajectory derive
 * the count, sample period and cursor from the processed list, so they are called after that list
 * changes. Trajectory ids come from one counter shared by every run.
 */
#include "gps/CGPSRun.h"

#include <algorithm>

namespace {

// Each RebuildTrajectory on any run takes the next value.
uint32_t g_nextTrajectoryId = 1;

} // namespace

CGPSRun::CGPSRun(uint16_t key)
    : m_key(key)
{
}

CGPSRun::~CGPSRun() = default;

void CGPSRun::Append(CGPSRun& other, uint32_t offsetMs)
{
    const size_t n = other.m_processed.size();
    // Pads the other run's colour list with the default colour so every copied sample has a
    // colour; this changes other.
    if (other.m_colours.size() < n)
        other.m_colours.resize(n, GPS_DEFAULT_COLOUR);
    m_processed.reserve(m_processed.size() + n);
    m_colours.reserve(m_colours.size() + n);
    for (size_t i = 0; i < n; ++i) {
        PSOL_SAMPLE copy = other.m_processed[i];
        copy.masterClk_ms += offsetMs; // unsigned 32-bit addition
        m_processed.push_back(copy);
        m_colours.push_back(other.m_colours[i]);
    }
    // Adds to the stored count instead of recounting; UpdateSampleCount later sets it from the
    // list size.
    m_prov.sampleCount += static_cast<uint32_t>(n);
    // The box widens to cover both runs. With both runs at their ±5000 defaults it stays that box.
    m_bounds.minEast = std::min(m_bounds.minEast, other.m_bounds.minEast);
    m_bounds.maxEast = std::max(m_bounds.maxEast, other.m_bounds.maxEast);
    m_bounds.minNorth = std::min(m_bounds.minNorth, other.m_bounds.minNorth);
    m_bounds.maxNorth = std::max(m_bounds.maxNorth, other.m_bounds.maxNorth);
    m_bounds.minUp = std::min(m_bounds.minUp, other.m_bounds.minUp);
    m_bounds.maxUp = std::max(m_bounds.maxUp, other.m_bounds.maxUp);
}

const PSOL_SAMPLE& CGPSRun::LastSample() const
{
    // One default sample, shared by every run that has no samples.
    static const PSOL_SAMPLE NONE;
    return m_processed.empty() ? NONE : m_processed.back();
}

void CGPSRun::CopyHeadInfo(const HEAD_RECORD& head)
{
    m_prov.version = head.version;
    m_prov.sampleCount = head.recordCount;
}

void CGPSRun::SetReferencePosition(double x, double y, double z)
{
    m_reference = {x, y, z};
    m_prov.refX = x;
    m_prov.refY = y;
    m_prov.refZ = z;
}

void CGPSRun::SetFirstFixPosition(double x, double y, double z)
{
    m_firstFix = {x, y, z};
}

void CGPSRun::SetProvRecord(const PROV_RECORD& prov)
{
    m_prov = prov;
    m_reference = {prov.refX, prov.refY, prov.refZ};
    // Unlike SetReferencePosition, this also moves the origin to the reference.
    m_origin = m_reference;
}

void CGPSRun::SetBounds(double minEast, double maxEast, double minNorth, double maxNorth, double minUp, double maxUp)
{
    m_bounds = {minEast, maxEast, minNorth, maxNorth, minUp, maxUp};
}

void CGPSRun::UpdateSampleCount()
{
    const size_t n = m_processed.size();
    m_prov.sampleCount = static_cast<uint32_t>(n);
    if (n == 0)
        return;
    // Average ms per sample, rounded to nearest. For example, a last clock of 10,000 over 80
    // samples gives 125 + 0.5, which truncates to 125.
    const double period = static_cast<double>(m_processed.back().masterClk_ms) / static_cast<double>(n) + 0.5;
    // Only the low 16 bits are kept: 70,000 becomes 4,464. A result of 0 becomes 1.
    const auto rounded = static_cast<uint16_t>(static_cast<uint64_t>(period) & 0xFFFFu);
    m_samplePeriod = rounded == 0 ? 1 : rounded;
}

void CGPSRun::RebuildTrajectory()
{
    // A fresh cursor replaces the old one, spans every sample and selects the first. For an empty
    // run only id and runKey are set.
    auto cursor = std::make_unique<GPS_TRAJECTORY_CURSOR>();
    cursor->id = g_nextTrajectoryId++;
    cursor->runKey = m_key;
    cursor->firstIndex = 0;
    cursor->count = m_processed.size();
    if (!m_processed.empty()) {
        cursor->first = m_processed.front();
        cursor->last = m_processed.back();
        const PSOL_SAMPLE& selected = m_processed.front();
        cursor->position = {selected.P_EAST, selected.P_NORTH, selected.P_UP};
        cursor->velocity = {selected.V_EAST, selected.V_NORTH, selected.V_UP};
        cursor->masterClk_ms = selected.masterClk_ms;
    }
    m_trajectory = std::move(cursor);
}
