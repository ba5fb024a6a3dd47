/*
 * Walks the processed samples once with a sliding window of 3-D samples, two on each side of the
 * current time. From it each sample gets its speed, distance, slope, heading, turn rate and
 * accelerations, and the run gets the east, north and up bounds of its 3-D samples. Samples
 * without a 3-D fix take the motion of the last 3-D sample.
 */
#include "gps/GpsMotion.h"

#include "gps/CGPSRun.h"
#include "gps/GpsFitWindow.h"
#include "gps/GpsGeodesy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint8_t FIX_3D = 3;
constexpr unsigned MOTION_HALF_WINDOW = 2;
constexpr double MIN_SPEED = 2.0;                            // m/s
constexpr double MIN_INTERVAL_S = static_cast<double>(0.001f); // the receiver's single-precision millisecond
constexpr double KERNEL[4] = {0.125, 0.375, 0.375, 0.125};

using W = CGpsFitWindow;

GPS_TIME TimeOf(const PSOL_SAMPLE& s) { return {s.week, s.ITOW}; }

// Entries are numbered from 1 as in the window rules; an entry the window does not hold is absent.
bool Has(const CGpsFitWindow& window, size_t entry) { return entry >= 1 && entry <= window.Size(); }
double T(const CGpsFitWindow& window, size_t entry) { return window.Time(entry - 1); }
double V(const CGpsFitWindow& window, W::Series series, size_t entry) { return window.Value(series, entry - 1); }

// Mean turn rate over the intervals (2, 3) and (3, 4) around the current entry; clockwise positive.
double TurnRate(const CGpsFitWindow& window)
{
    // Each interval adds half its rate, so two intervals give their mean. An interval is skipped
    // when the product of the two horizontal speeds is at most 1 or the entries are at most 1 ms
    // apart. For example, a clockwise change of 0.1 rad over 0.25 s adds 0.1 × 0.5 / 0.25 = 0.2
    // rad/s.
    double omega = 0;
    for (size_t a = 2; a <= 3; ++a) {
        const size_t b = a + 1;
        if (!Has(window, b))
            continue;
        const double ea = V(window, W::V_EAST, a), na = V(window, W::V_NORTH, a);
        const double eb = V(window, W::V_EAST, b), nb = V(window, W::V_NORTH, b);
        const double product = std::sqrt(ea * ea + na * na) * std::sqrt(eb * eb + nb * nb);
        // Rounding may carry the dot product past ±product; arccos needs it within.
        const double dot = std::clamp(ea * eb + na * nb, -product, product);
        // A positive cross product ea·nb − na·eb is a turn from east toward north, which is
        // counterclockwise, so it gets the negative sign.
        const double sign = ea * nb > eb * na ? -1.0 : 1.0;
        const double delta = (T(window, b) - T(window, a)) / 1000.0;
        if (product > 1.0 && delta > MIN_INTERVAL_S)
            omega += std::acos(dot / product) * sign * 0.5 / delta;
    }
    return omega;
}

// Velocity change per second over the window, smoothed by the kernel.
GPS_VECTOR3 Acceleration(const CGpsFitWindow& window)
{
    GPS_VECTOR3 a;
    // The kernel weights sum to 1 over four intervals; with only three entries, just intervals 1
    // and 2 count, with weights 0.125 and 0.375.
    for (size_t j = 1; j <= 4; ++j) {
        if (!Has(window, j + 1))
            break;
        const double delta = (T(window, j + 1) - T(window, j)) / 1000.0;
        if (delta <= MIN_INTERVAL_S)
            continue;
        const double k = KERNEL[j - 1];
        a.x += k * (V(window, W::V_EAST, j + 1) - V(window, W::V_EAST, j)) / delta;
        a.y += k * (V(window, W::V_NORTH, j + 1) - V(window, W::V_NORTH, j)) / delta;
        a.z += k * (V(window, W::V_UP, j + 1) - V(window, W::V_UP, j)) / delta;
    }
    return a;
}

void CarryMotion(PSOL_SAMPLE& to, const PSOL_SAMPLE& from)
{
    to.Pendenza = from.Pendenza;
    to.heading = from.heading;
    to.Omega = from.Omega;
    to.ACC_L = from.ACC_L;
    to.ACC_T = from.ACC_T;
}

} // namespace

void ComputeMotion(CGPSRun& run, const std::vector<double>& speeds)
{
    std::vector<PSOL_SAMPLE>& samples = run.Samples();
    size_t first3d = 0;
    while (first3d < samples.size() && samples[first3d].GPSfix != FIX_3D)
        ++first3d;
    if (first3d == samples.size())
        return;

    const GPS_TIME t0 = TimeOf(samples[first3d]);
    CGpsFitWindow window;
    const auto append = [&window, &t0](const PSOL_SAMPLE& s) {
        window.Append(GpsTimeDiffMs(TimeOf(s), t0), {s.P_EAST, s.P_NORTH, s.P_UP}, s.P_StDev,
                      {s.V_EAST, s.V_NORTH, s.V_UP}, s.V_StDev);
    };
    append(samples[first3d]);
    size_t p = first3d;

    PSOL_SAMPLE last3d;
    double last3dStep = 0;
    size_t previous = first3d;
    constexpr double LOWEST = std::numeric_limits<double>::lowest();
    double minE = 1e10, minN = 1e10, minU = 1e10;
    double maxE = LOWEST, maxN = LOWEST, maxU = LOWEST;

    for (size_t c = first3d; c < samples.size(); ++c) {
        PSOL_SAMPLE& s = samples[c];
        const double tc = GpsTimeDiffMs(TimeOf(s), t0);
        uint8_t before = 0, after = 0;
        window.CountAround(tc, before, after);
        // Grows until two entries lie after tc and four lie around it; at the track start, with
        // none before, that means four after. Only 3-D samples enter.
        while (p + 1 < samples.size() && !(after >= MOTION_HALF_WINDOW && after + before >= 2 * MOTION_HALF_WINDOW)) {
            ++p;
            if (samples[p].GPSfix == FIX_3D) {
                append(samples[p]);
                ++after;
            }
        }
        while (before > MOTION_HALF_WINDOW && after + before > 2 * MOTION_HALF_WINDOW) {
            window.RemoveOldest();
            --before;
        }

        if (s.GPSfix == FIX_3D) {
            s.Vel = std::sqrt(s.V_EAST * s.V_EAST + s.V_NORTH * s.V_NORTH + s.V_UP * s.V_UP);
            // A window too short to hold entries 2 and 3 (fewer than three 3-D samples) has no step.
            const double dt = Has(window, 3) ? (T(window, 3) - T(window, 2)) / 1000.0 : 0.0;
            // Distance adds the speed times the step between window entries 2 and 3 to the
            // previous sample's distance; 10 m/s over 0.25 s adds 2.5 m.
            s.Distanza = s.Vel * dt + samples[previous].Distanza;
            const double h = std::sqrt(s.V_EAST * s.V_EAST + s.V_NORTH * s.V_NORTH);
            if (h > MIN_SPEED) {
                s.Pendenza = std::atan2(s.V_UP, h);
                // Heading is the angle from north, from 0 to pi; when the horizontal speed is 2
                // m/s or less, both angles are 0.
                s.heading = std::acos(s.V_NORTH / h);
            } else {
                s.Pendenza = 0;
                s.heading = 0;
            }
            s.Omega = TurnRate(window);
            const GPS_VECTOR3 a = Acceleration(window);
            const bool moving = s.Vel > MIN_SPEED;
            // ACC_L projects the acceleration onto the velocity direction. For ACC_T, moving north
            // with an eastward acceleration gives a positive value, so positive points to the
            // right of the motion.
            s.ACC_L = moving ? (s.V_EAST * a.x + s.V_NORTH * a.y + s.V_UP * a.z) / s.Vel : 0.0;
            // Across the horizontal velocity; a purely vertical motion has no such direction.
            s.ACC_T = moving && h > 0 ? (s.V_NORTH * a.x - s.V_EAST * a.y) / h : 0.0;
            const double east = s.P_EAST, north = s.P_NORTH, up = s.P_UP; // copies: the record is packed
            minE = std::min(minE, east);
            maxE = std::max(maxE, east);
            minN = std::min(minN, north);
            maxN = std::max(maxN, north);
            minU = std::min(minU, up);
            maxU = std::max(maxU, up);
            // last3d is copied before the speeds override below, so later samples without a 3-D
            // fix carry the computed speed.
            last3d = s;
            last3dStep = dt;
        } else {
            s.Vel = last3d.Vel;
            // Distance is counted from the last 3-D sample, not from the previous sample, so
            // consecutive samples without a 3-D fix all get the same distance, such as 100 m + 10
            // m/s × 0.25 s = 102.5 m each.
            s.Distanza = s.Vel * last3dStep + last3d.Distanza;
            CarryMotion(s, last3d);
        }
        previous = c;
        // Samples past the end of speeds keep the computed speed.
        if (c < speeds.size())
            s.Vel = speeds[c];
    }
    run.SetBounds(minE, maxE, minN, maxN, minU, maxU);
}
