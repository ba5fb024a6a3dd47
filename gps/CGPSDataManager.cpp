/*
 * Holds the GPS state of one load: raw receiver-log segments, the fit parameters and the runs
 * stored by key. ReadRrkFile fills the raw segments. BuildGpkFile processes each segment into a
 * temporary run, merges those runs into one run under the caller's key, drops the raw segments and
 * writes the track file, so it must follow ReadRrkFile and does its work once per read.
 * LoadGpkFile is the other way to fill a run, and ResampleRun followed by GetRunChannels puts a
 * stored run onto a run file's time base.
 */
#include "gps/CGPSDataManager.h"

#include "gps/CGPSResampler.h"
#include "gps/CGPSTrackProcessor.h"
#include "gps/CGpkFile.h"
#include "platform/core/CFile.h"

#include <cmath>

namespace {

// Temporary segment runs are keyed from here upward: segment 0 gets 256 and segment 3 gets 259.
// They live only inside BuildGpkFile and are never stored in m_runs.
constexpr uint16_t SEGMENT_RUN_KEY_BASE = 256;
// Only 3-D fixes strictly faster than this count as fast in ComputeReferencePosition; 10 m/s is 36
// km/h.
constexpr double FAST_SPEED = 10.0; // m/s

} // namespace

bool CGPSDataManager::FileExists(const std::string& path)
{
    CFile file; // refuses folders; closed again when it goes out of scope
    return file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone) != FALSE;
}

void CGPSDataManager::LoadGpkFile(const std::string& path, uint16_t key)
{
    auto run = std::make_unique<CGPSRun>(key);
    // The raw pointer is taken before Insert, because Insert receives the owning pointer and run
    // may no longer hold it afterwards.
    CGPSRun* target = run.get();
    // A key already taken keeps its run; the file is still read, into a run dropped here.
    m_runs.Insert(key, run);
    CGpkFile(path, target).Read();
}

void CGPSDataManager::ReadRrkFile(const std::string& path)
{
    // A fresh list is made before parsing, so the segments read before a throw stay with the
    // manager.
    m_rawSegments = std::make_unique<GPS_RAW_SEGMENT_LIST>();
    // Kind 0 is the only kind for which CreateDATFileParser returns a parser, and the unique_ptr
    // deletes that parser even when ReadRrk throws.
    std::unique_ptr<IDATFileParser> parser(CreateDATFileParser(0));
    parser->ReadRrk(path, m_rawSegments.get());
}

void CGPSDataManager::BuildGpkFile(const std::string& path, uint16_t key, const std::vector<uint32_t>& runStarts)
{
    if (!m_rawSegments)
        return;
    // One reference over all segments together, so every segment is processed against the same
    // origin.
    const GPS_VECTOR3 reference = ComputeReferencePosition(*m_rawSegments);

    std::vector<std::unique_ptr<CGPSRun>> segmentRuns;
    for (size_t i = 0; i < m_rawSegments->size(); ++i) {
        auto run = std::make_unique<CGPSRun>(static_cast<uint16_t>(SEGMENT_RUN_KEY_BASE + i));
        CGPSTrackProcessor(&(*m_rawSegments)[i], run.get(), &m_fitParams, reference).Run();
        segmentRuns.push_back(std::move(run));
    }

    auto merged = std::make_unique<CGPSRun>(key);
    CGPSRun* target = merged.get();
    m_runs.Insert(key, merged);
    if (!segmentRuns.empty()) {
        // Only the first segment's provenance is kept, with its sample count set to zero.
        PROV_RECORD prov = segmentRuns.front()->GetProvRecord();
        prov.sampleCount = 0;
        target->SetProvRecord(prov);
    } else {
        // An empty log still records where its (zero) reference lies.
        target->SetReferencePosition(reference.x, reference.y, reference.z);
        target->SetOrigin(reference);
    }
    // Segment i belongs to run i: segments beyond the runs are dropped, runs beyond the segments
    // get no track.
    for (size_t i = 0; i < segmentRuns.size() && i < runStarts.size(); ++i)
        target->Append(*segmentRuns[i], runStarts[i]);
    segmentRuns.clear();
    target->RebuildTrajectory();
    // Dropping the raw segments makes any later BuildGpkFile return at once until ReadRrkFile runs
    // again.
    m_rawSegments.reset();
    // The merged run is already stored under key, so it stays in m_runs even if Write throws.
    CGpkFile(path, target).Write();
}

bool CGPSDataManager::ResampleRun(uint16_t key, const GPS_TIMEBASE& timeBase)
{
    CGPSRun* run = m_runs.Find(key);
    if (run == nullptr || run->Samples().empty())
        return false;
    return CGPSResampler().Resample(*run, timeBase);
}

GPS_CHANNEL_MAP* CGPSDataManager::GetRunChannels(uint16_t key)
{
    CGPSRun* run = m_runs.Find(key);
    return run != nullptr ? &run->Channels() : nullptr;
}

GPS_VECTOR3 CGPSDataManager::ComputeReferencePosition(const GPS_RAW_SEGMENT_LIST& segments)
{
    GPS_VECTOR3 fastSum, sum2d;
    size_t fastCount = 0, count2d = 0;
    for (const GPS_RAW_SEGMENT& segment : segments) {
        for (const NAV_SOL_SAMPLE& s : segment.samples) {
            const double speed = std::sqrt(s.ECEFVX * s.ECEFVX + s.ECEFVY * s.ECEFVY + s.ECEFVZ * s.ECEFVZ);
            GPS_VECTOR3* sum = nullptr;
            // A velocity of (6, 8, 0) gives a speed of exactly 10, which is not fast. A slow 3-D
            // fix, like any fix other than 2-D or fast 3-D, adds to neither sum.
            if (s.GPSfix == 3 && speed > FAST_SPEED) {
                sum = &fastSum;
                ++fastCount;
            } else if (s.GPSfix == 2) {
                sum = &sum2d;
                ++count2d;
            }
            if (sum != nullptr) {
                sum->x += s.ECEF_X;
                sum->y += s.ECEF_Y;
                sum->z += s.ECEF_Z;
            }
        }
    }
    const auto mean = [](const GPS_VECTOR3& total, size_t n) {
        return GPS_VECTOR3{total.x / n, total.y / n, total.z / n};
    };
    if (fastCount > 0)
        return mean(fastSum, fastCount);
    if (count2d > 0)
        return mean(sum2d, count2d);
    // With no 2-D or fast 3-D fix, the first sample of the first segment is used, whatever its
    // fix.
    if (!segments.empty() && !segments.front().samples.empty()) {
        const NAV_SOL_SAMPLE& first = segments.front().samples.front();
        return {first.ECEF_X, first.ECEF_Y, first.ECEF_Z};
    }
    return {};
}

void DeleteGPSDataManager(CGPSDataManager* manager)
{
    delete manager;
}
