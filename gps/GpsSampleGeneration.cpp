/*
 * Turns the local receiver samples of a run into processed samples, then smooths them.
 * GenerateSamples moves a window of 3-D samples along the log, fits polynomials about each sample
 * time and emits k + 1 evenly spaced samples per input, each with its speed. SmoothSamples refits
 * the processed samples in place with twice the half window. Samples without a 3-D fix take the
 * position of the last 3-D output, and no fit is made where the window span is 0 or 10 s or more.
 */
#include "gps/GpsSampleGeneration.h"

#include "gps/CGPSRun.h"
#include "gps/GpsFitWindow.h"
#include "gps/GpsGeodesy.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t FIX_3D = 3;
constexpr double MAX_FIT_SPAN_MS = 10000.0;
constexpr double DEFAULT_STEP_MS = 250.0;

GPS_TIME TimeOf(const NAV_SOL_SAMPLE& s) { return {s.week, s.ITOW}; }
GPS_TIME TimeOf(const PSOL_SAMPLE& s) { return {s.week, s.ITOW}; }

double Speed(const PSOL_SAMPLE& s)
{
    return std::sqrt(s.V_EAST * s.V_EAST + s.V_NORTH * s.V_NORTH + s.V_UP * s.V_UP);
}

// A processed sample from a local one; positions, velocities and motion quantities are left 0.
PSOL_SAMPLE BuildSample(const NAV_SOL_SAMPLE& s, uint32_t masterClk, const GPS_TIME& time)
{
    PSOL_SAMPLE p;
    p.masterClk_ms = masterClk;
    p.week = time.week;
    p.ITOW = time.timeOfWeek;
    p.GPSfix = s.GPSfix;
    p.Flags = s.Flags;
    p.numSV = s.numSV;
    p.P_StDev = s.Pacc;
    p.V_StDev = s.Sacc;
    p.noiseRatio = s.noiseRatio;
    // The low 16 bits of frac, taken as unsigned: -1 ns gives 0xFFFF.
    p.fracLow = static_cast<uint16_t>(static_cast<uint32_t>(s.frac) & 0xFFFFu);
    p.zero = 0;
    return p;
}

void SetPosition(PSOL_SAMPLE& p, double e, double n, double u, double ve, double vn, double vu)
{
    p.P_EAST = e;
    p.P_NORTH = n;
    p.P_UP = u;
    p.V_EAST = ve;
    p.V_NORTH = vn;
    p.V_UP = vu;
}

void CopyPosition(PSOL_SAMPLE& to, const PSOL_SAMPLE& from)
{
    SetPosition(to, from.P_EAST, from.P_NORTH, from.P_UP, from.V_EAST, from.V_NORTH, from.V_UP);
}

void SetFitted(PSOL_SAMPLE& p, const CGpsFitWindow& window, double x)
{
    using W = CGpsFitWindow;
    SetPosition(p, window.Fitted(W::EAST, x), window.Fitted(W::NORTH, x), window.Fitted(W::UP, x),
                window.Fitted(W::V_EAST, x), window.Fitted(W::V_NORTH, x), window.Fitted(W::V_UP, x));
}

void AppendLocal(CGpsFitWindow& window, double t, const NAV_SOL_SAMPLE& s)
{
    window.Append(t, {s.ECEF_X, s.ECEF_Y, s.ECEF_Z}, s.Pacc, {s.ECEFVX, s.ECEFVY, s.ECEFVZ}, s.Sacc);
}

void AppendProcessed(CGpsFitWindow& window, double t, const PSOL_SAMPLE& s)
{
    window.Append(t, {s.P_EAST, s.P_NORTH, s.P_UP}, s.P_StDev, {s.V_EAST, s.V_NORTH, s.V_UP}, s.V_StDev);
}

// masterClk + offset, truncated toward zero and kept to 32 bits as the logger clock wraps.
uint32_t ShiftClock(uint32_t masterClk, double offset)
{
    // The sum passes through 64 bits so that a negative value wraps: clock 0 with an offset of
    // -125.5 gives -125, stored as 2^32 − 125.
    return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(static_cast<double>(masterClk) + offset)));
}

// The window rule: grow until `reach` entries lie after tc and 2·reach around it, then drop the
// oldest while more than `reach` lie before it. Only 3-D samples enter.
template <typename SAMPLE, typename APPEND>
void MoveWindow(CGpsFitWindow& window, const std::vector<SAMPLE>& samples, size_t& p, const GPS_TIME& t0, double tc,
                unsigned reach, uint8_t& before, uint8_t& after, APPEND append)
{
    window.CountAround(tc, before, after);
    // With reach 2 and a sample at the very start, before is 0, so the window grows until four
    // entries lie after tc. With evenly spaced samples in the middle of the track, it holds two
    // before, two after and the entry at tc, which counts on neither side.
    while (p + 1 < samples.size() && !(after >= reach && after + before >= 2 * reach)) {
        ++p;
        if (samples[p].GPSfix == FIX_3D) {
            append(window, GpsTimeDiffMs(TimeOf(samples[p]), t0), samples[p]);
            ++after;
        }
    }
    while (before > reach && after + before > 2 * reach) {
        window.RemoveOldest();
        --before;
    }
}

} // namespace

void GenerateSamples(CGPSRun& run, const GPS_FIT_PARAMS& params, std::vector<double>& speeds)
{
    const std::vector<NAV_SOL_SAMPLE>& local = run.LocalSamples();
    std::vector<PSOL_SAMPLE>& out = run.Samples();
    std::vector<uint32_t>& colours = run.Colours();
    out.clear();
    colours.clear();
    speeds.clear();
    // This is only a reserve hint; an upsampling above 3 still emits K + 1 samples per input,
    // beyond the reservation.
    const size_t expected = local.size() * (std::min<size_t>(params.upsampling, 3) + 1);
    out.reserve(expected);
    colours.reserve(expected);
    speeds.reserve(expected);
    const auto emit = [&](const PSOL_SAMPLE& sample, double speed) {
        out.push_back(sample);
        speeds.push_back(speed);
        colours.push_back(GPS_DEFAULT_COLOUR);
    };

    // Before the first 3-D fix there is nothing to fit: the samples hold the first-fix position.
    size_t first3d = 0;
    const GPS_VECTOR3& firstFix = run.GetFirstFixPosition();
    while (first3d < local.size() && local[first3d].GPSfix != FIX_3D) {
        const NAV_SOL_SAMPLE& s = local[first3d];
        PSOL_SAMPLE sample = BuildSample(s, s.masterClk_ms, TimeOf(s));
        SetPosition(sample, firstFix.x, firstFix.y, firstFix.z, 0, 0, 0);
        emit(sample, 0.0);
        ++first3d;
    }
    if (first3d == local.size())
        return;

    const unsigned w = params.halfWindow;
    const unsigned k = params.upsampling;
    const GPS_TIME t0 = TimeOf(local[first3d]);
    CGpsFitWindow window;
    CGPSPolyFit fitter;
    AppendLocal(window, 0.0, local[first3d]);
    size_t p = first3d;
    PSOL_SAMPLE last3d;

    for (size_t c = first3d; c < local.size(); ++c) {
        const NAV_SOL_SAMPLE& s = local[c];
        const bool is3d = s.GPSfix == FIX_3D;
        const double tc = GpsTimeDiffMs(TimeOf(s), t0);
        uint8_t before = 0, after = 0;
        MoveWindow(window, local, p, t0, tc, w, before, after, AppendLocal);

        const double span = window.Span();
        // A span of 0 means a single entry with nothing to fit, and a span of 10 s or more is too
        // wide. Either way the sample is passed through once, at its own time and clock, without
        // upsampling.
        if (!(span > 0 && span < MAX_FIT_SPAN_MS)) {
            PSOL_SAMPLE sample = BuildSample(s, s.masterClk_ms, TimeOf(s));
            if (is3d) {
                SetPosition(sample, s.ECEF_X, s.ECEF_Y, s.ECEF_Z, s.ECEFVX, s.ECEFVY, s.ECEFVZ);
                last3d = sample;
            } else {
                CopyPosition(sample, last3d);
            }
            emit(sample, Speed(sample));
            continue;
        }

        window.FitAbout(tc, params, fitter);
        // Step to the neighbouring sample (after, else before, else the receiver's 250 ms).
        double clockStep = DEFAULT_STEP_MS;
        double timeStep = DEFAULT_STEP_MS;
        if (after > 0 && c + 1 < local.size()) {
            // The clock difference is taken in unsigned 32 bits so that a wrap of the logger clock
            // still gives the small positive step; 0xFFFFFFFB to 5 gives 10 ms.
            clockStep = static_cast<uint32_t>(local[c + 1].masterClk_ms - s.masterClk_ms);
            timeStep = GpsTimeDiffMs(TimeOf(local[c + 1]), TimeOf(s));
        } else if (before > 0 && c > 0) {
            clockStep = static_cast<uint32_t>(s.masterClk_ms - local[c - 1].masterClk_ms);
            timeStep = GpsTimeDiffMs(TimeOf(s), TimeOf(local[c - 1]));
        }
        clockStep /= (k + 1);
        timeStep /= (k + 1);
        // Offsets run from -floor(k/2) to ceil(k/2), k + 1 in all. k = 1 gives 0 and +1/2 step; k
        // = 2 gives -1/3, 0 and +1/3; k = 3 gives -1/4 to +2/4.
        const int firstK = -static_cast<int>(k / 2);
        const int lastK = static_cast<int>((k + 1) / 2);
        for (int j = firstK; j <= lastK; ++j) {
            const double x = j * timeStep;
            PSOL_SAMPLE sample = BuildSample(s, ShiftClock(s.masterClk_ms, j * clockStep), AddGpsTimeMs(TimeOf(s), x));
            if (is3d) {
                SetFitted(sample, window, x);
                last3d = sample;
            } else {
                // Samples without a 3-D fix keep their own shifted times but all take the position
                // and velocity of the last 3-D output.
                CopyPosition(sample, last3d);
            }
            emit(sample, Speed(sample));
        }
    }
}

void SmoothSamples(std::vector<PSOL_SAMPLE>& samples, const GPS_FIT_PARAMS& params)
{
    size_t first3d = 0;
    while (first3d < samples.size() && samples[first3d].GPSfix != FIX_3D)
        ++first3d;
    if (first3d == samples.size())
        return;

    // The smoothing window reaches 2W entries on each side of tc.
    const unsigned reach = 2u * params.halfWindow;
    const GPS_TIME t0 = TimeOf(samples[first3d]);
    CGpsFitWindow window;
    CGPSPolyFit fitter;
    AppendProcessed(window, 0.0, samples[first3d]);
    size_t p = first3d;
    PSOL_SAMPLE last3d;

    for (size_t c = first3d; c < samples.size(); ++c) {
        PSOL_SAMPLE& s = samples[c];
        const double tc = GpsTimeDiffMs(TimeOf(s), t0);
        uint8_t before = 0, after = 0;
        // The window holds copies taken before c is rewritten, so every fit sees unsmoothed values.
        MoveWindow(window, samples, p, t0, tc, reach, before, after, AppendProcessed);

        const double span = window.Span();
        // Samples whose window span is 0 or 10 s or more are left unchanged and do not update
        // last3d.
        if (!(span > 0 && span < MAX_FIT_SPAN_MS))
            continue;
        if (s.GPSfix == FIX_3D) {
            window.FitAbout(tc, params, fitter);
            // The fit is evaluated at x = 0, the sample's own time, replacing its positions and
            // velocities with the fitted values.
            SetFitted(s, window, 0.0);
            last3d = s;
        } else {
            CopyPosition(s, last3d);
        }
    }
}
