/*
 * Run drives one segment through the passes in a fixed order. LoadRawSamples copies the receiver
 * samples and picks a first-fix point. ConvertToLocal rewrites positions and velocities to
 * East/North/Up about the reference. Free functions then generate, smooth, close altitude loops,
 * apply grid altitude, smooth again and derive motion. m_speeds carries speeds from generation to
 * motion, and m_grid carries the altitude grid from loop closure to grid application. Count and
 * sample period are recomputed last, from the final list.
 */
#include "gps/CGPSTrackProcessor.h"

#include "gps/CDATFileParser.h"
#include "gps/CGPSRun.h"
#include "gps/GpsGeodesy.h"
#include "gps/GpsMotion.h"
#include "gps/GpsSampleGeneration.h"

CGPSTrackProcessor::CGPSTrackProcessor(const GPS_RAW_SEGMENT* segment, CGPSRun* run, const GPS_FIT_PARAMS* params,
                                       const GPS_VECTOR3& referencePosition)
    : m_segment(segment)
    , m_run(run)
    , m_params(params)
    , m_reference(referencePosition)
{
}

void CGPSTrackProcessor::Run()
{
    if (m_segment == nullptr || m_run == nullptr)
        return;
    // Missing parameters fall back to default-constructed ones.
    const GPS_FIT_PARAMS params = m_params != nullptr ? *m_params : GPS_FIT_PARAMS{};
    // The head's record count stands only until UpdateSampleCount replaces it.
    m_run->CopyHeadInfo(m_segment->head);
    LoadRawSamples();
    ConvertToLocal();
    GenerateSamples(*m_run, params, m_speeds);
    SmoothSamples(m_run->Samples(), params);
    CloseAltitudeLoops(m_grid, m_run->Samples());
    ApplyGridAltitude(m_grid, m_run->Samples());
    SmoothSamples(m_run->Samples(), params);
    ComputeMotion(*m_run, m_speeds);
    m_run->RebuildTrajectory();
    m_run->UpdateSampleCount();
}

void CGPSTrackProcessor::LoadRawSamples()
{
    std::vector<NAV_SOL_SAMPLE>& raw = m_run->RawSamples();
    raw.clear();
    raw.reserve(m_segment->samples.size() + 100);
    const NAV_SOL_SAMPLE* first3d = nullptr;
    const NAV_SOL_SAMPLE* first2d = nullptr;
    for (const NAV_SOL_SAMPLE& sample : m_segment->samples) {
        raw.push_back(sample);
        // First fix: the first 3D fix, else the first 2D fix, else the first sample. An empty
        // segment leaves the run's first fix as it was.
        if (sample.GPSfix == 3 && first3d == nullptr)
            first3d = &sample;
        if (sample.GPSfix == 2 && first2d == nullptr)
            first2d = &sample;
    }
    const NAV_SOL_SAMPLE* firstFix = first3d != nullptr ? first3d : first2d;
    if (firstFix == nullptr && !raw.empty())
        firstFix = &raw.front();
    if (firstFix != nullptr)
        m_run->SetFirstFixPosition(firstFix->ECEF_X, firstFix->ECEF_Y, firstFix->ECEF_Z);
    // ConvertToLocal reads this reference, so this call must run first.
    m_run->SetReferencePosition(m_reference.x, m_reference.y, m_reference.z);
    m_run->SetOrigin(m_reference);
}

void CGPSTrackProcessor::ConvertToLocal()
{
    // Only a reference at the Earth's centre fails, and then latitude and longitude stay 0.
    GEODETIC_POSITION geodetic;
    // The reference's latitude and longitude set the one rotation used for every sample.
    EcefToGeodetic(m_run->GetReferencePosition(), geodetic);
    const double lat = geodetic.latitude;
    const double lon = geodetic.longitude;
    // From here on the first fix is an ENU offset, no longer ECEF.
    m_run->SetFirstFixPosition(EcefToEnu(lat, lon, m_run->GetFirstFixPosition() - m_reference));

    std::vector<NAV_SOL_SAMPLE>& local = m_run->LocalSamples();
    local.clear();
    local.reserve(m_run->RawSamples().size());
    for (const NAV_SOL_SAMPLE& raw : m_run->RawSamples()) {
        NAV_SOL_SAMPLE s = raw;
        // Positions are offsets from the reference and then rotated. Velocities are only rotated,
        // because they are not relative to a point. The ECEF fields now hold East, North and Up.
        const GPS_VECTOR3 position = EcefToEnu(lat, lon, GPS_VECTOR3{raw.ECEF_X, raw.ECEF_Y, raw.ECEF_Z} - m_reference);
        const GPS_VECTOR3 velocity = EcefToEnu(lat, lon, {raw.ECEFVX, raw.ECEFVY, raw.ECEFVZ});
        s.ECEF_X = position.x;
        s.ECEF_Y = position.y;
        s.ECEF_Z = position.z;
        s.ECEFVX = velocity.x;
        s.ECEFVY = velocity.y;
        s.ECEFVZ = velocity.z;
        local.push_back(s);
    }
}
