/*
 * Turns a motion model into receiver log bytes. SimulatedDragRun gives distance and speed along a
 * track in closed form, and At projects them onto East/North/Up. SimulateSolutions samples any
 * such motion at a fixed rate, rotates it into ECEF about the site and stamps each sample with GPS
 * week, time of week and logger clock. BuildReceiverLog then lays the solutions out in chunks. The
 * encoders write each field at a fixed offset through Put, so the bytes do not depend on how any
 * struct sits in memory.
 */
#include "tests/support/ReceiverLogWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace trov::test {

namespace {

constexpr double PI = 3.141592653589793;
// Semi-major axis in metres and squared first eccentricity of the WGS-84 ellipsoid, used by
// GeodeticToEcef.
constexpr double A = 6378137.0;
constexpr double E2 = 0.00669437999014133;
// Milliseconds in one GPS week; a time of week at or above it rolls into the next week.
constexpr uint32_t WEEK_MS = 604800000u;

// Writes the low sizeof(T) bytes of value, least significant first; callers cast signed fields to
// their unsigned width, so an int32 of -1 goes out as FF FF FF FF.
template <typename T>
void Put(std::string& bytes, size_t offset, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[offset + i] = static_cast<char>(static_cast<uint64_t>(value) >> (8 * i));
}

void PutTag(std::string& bytes, size_t offset, const char* tag)
{
    std::memcpy(bytes.data() + offset, tag, 4);
}

// A chunk header is 16 bytes: the four-character tag, 256 as a 16-bit value at offset 4, and
// zeros.
void AppendChunkHeader(std::string& bytes, const char* tag)
{
    const size_t at = bytes.size();
    bytes.resize(at + 16, '\0');
    PutTag(bytes, at, tag);
    Put<uint16_t>(bytes, at + 4, 256);
}

// The HEAD record is 32 bytes; count, index and last land at offsets 14, 18 and 20, which
// RRK_COUNT_OFFSET and RRK_LAST_SEGMENT_OFFSET reach once the 16-byte chunk header before it is
// added.
void AppendHeadRecord(std::string& bytes, uint32_t count, uint16_t index, uint16_t last)
{
    const size_t at = bytes.size();
    bytes.resize(at + 32, '\0');
    PutTag(bytes, at, "HEAD");
    Put<uint16_t>(bytes, at + 4, 256);
    Put<uint32_t>(bytes, at + 14, count);
    Put<uint16_t>(bytes, at + 18, index);
    Put<uint16_t>(bytes, at + 20, last);
}

// Each solution is one 64-byte record; bytes 60 to 63 stay zero.
void AppendSolution(std::string& bytes, const ReceiverSolution& s)
{
    const size_t at = bytes.size();
    bytes.resize(at + 64, '\0');
    PutTag(bytes, at, "NSOL");
    Put<uint32_t>(bytes, at + 4, s.masterClk_ms);
    Put<uint32_t>(bytes, at + 8, s.itow);
    Put<uint32_t>(bytes, at + 12, static_cast<uint32_t>(s.frac));
    Put<uint16_t>(bytes, at + 16, s.week);
    Put<uint8_t>(bytes, at + 18, s.fix);
    Put<uint8_t>(bytes, at + 19, s.flags);
    Put<uint32_t>(bytes, at + 20, static_cast<uint32_t>(s.x));
    Put<uint32_t>(bytes, at + 24, static_cast<uint32_t>(s.y));
    Put<uint32_t>(bytes, at + 28, static_cast<uint32_t>(s.z));
    Put<uint32_t>(bytes, at + 32, s.pacc);
    Put<uint32_t>(bytes, at + 36, static_cast<uint32_t>(s.vx));
    Put<uint32_t>(bytes, at + 40, static_cast<uint32_t>(s.vy));
    Put<uint32_t>(bytes, at + 44, static_cast<uint32_t>(s.vz));
    Put<uint32_t>(bytes, at + 48, s.sacc);
    Put<uint16_t>(bytes, at + 52, s.pdop);
    Put<uint8_t>(bytes, at + 54, s.antenna);
    Put<uint8_t>(bytes, at + 55, s.numSV);
    Put<uint16_t>(bytes, at + 56, s.agcCount);
    Put<uint16_t>(bytes, at + 58, s.noisePerMs);
}

// Rounds metres to whole centimetres, e.g. 1.236 gives 124.
int32_t Centi(double value) { return static_cast<int32_t>(std::llround(value * 100.0)); }

} // namespace

// With the defaults (15 m/s², tau 4 s, 400 m, 2 s standing) the launch lasts about 10.4 s, so the
// finish comes at about 12.4 s.
double SimulatedDragRun::FinishTime() const
{
    // DistanceAt grows monotonically during the launch: bisect.
    double low = standSeconds, high = standSeconds + 1000.0;
    // Two hundred halvings shrink the 1000 s window far below double precision; the search covers
    // only finishes within 1000 s of the launch.
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        const double launch = mid - standSeconds;
        const double e = std::exp(-launch / tau);
        // Distance under an acceleration a0·e^(-t/tau), integrated twice from rest.
        const double x = launchAcceleration * tau * (launch - tau * (1 - e));
        (x < trackLength ? low : high) = mid;
    }
    return (low + high) / 2;
}

double SimulatedDragRun::StopTime() const
{
    const double launch = FinishTime() - standSeconds;
    // Speed at the finish as in SpeedAt; constant braking then takes speed / braking seconds,
    // about 55.5 / 8 ≈ 6.9 s with the defaults.
    const double finishSpeed = launchAcceleration * tau * (1 - std::exp(-launch / tau));
    return FinishTime() + finishSpeed / braking;
}

double SimulatedDragRun::SpeedAt(double t) const
{
    if (t <= standSeconds)
        return 0;
    const double finish = FinishTime();
    const double launch = std::min(t, finish) - standSeconds;
    const double speed = launchAcceleration * tau * (1 - std::exp(-launch / tau));
    if (t <= finish)
        return speed;
    // After the finish the speed falls linearly and is held at zero once braking is over.
    return std::max(0.0, speed - braking * (t - finish));
}

double SimulatedDragRun::DistanceAt(double t) const
{
    if (t <= standSeconds)
        return 0;
    const double finish = FinishTime();
    const double launch = std::min(t, finish) - standSeconds;
    const double x = launchAcceleration * tau * (launch - tau * (1 - std::exp(-launch / tau)));
    if (t <= finish)
        return x;
    const double speed = SpeedAt(finish);
    // Clamped at StopTime so the distance stops growing once the run stands still; the two terms
    // are travel under constant deceleration.
    const double after = std::min(t, StopTime()) - finish;
    return x + speed * after - braking * after * after / 2;
}

double SimulatedDragRun::AccelerationAt(double t) const
{
    // Zero while standing before the launch and from StopTime on; a fading push up to the finish,
    // then constant braking.
    if (t <= standSeconds || t >= StopTime())
        return 0;
    if (t <= FinishTime())
        return launchAcceleration * std::exp(-(t - standSeconds) / tau);
    return -braking;
}

LocalMotion SimulatedDragRun::At(double t) const
{
    // Unit direction of travel: azimuth counted from north towards east, tilted up by grade;
    // horizontal keeps the length at 1, e.g. grade 1 gives about 0.707 horizontal and 0.707 up.
    const double horizontal = 1 / std::sqrt(1 + grade * grade);
    const double unit[3] = {std::sin(azimuth) * horizontal, std::cos(azimuth) * horizontal, grade * horizontal};
    const double s = DistanceAt(t), v = SpeedAt(t);
    return {s * unit[0], s * unit[1], s * unit[2], v * unit[0], v * unit[1], v * unit[2]};
}

std::vector<ReceiverSolution> SimulateSolutions(const MotionAt& motion, double durationSeconds,
                                                const SolutionOptions& options)
{
    double origin[3];
    GeodeticToEcef(options.site.latitude, options.site.longitude, options.site.height, origin);
    std::vector<ReceiverSolution> solutions;
    // Both ends are included; the 1e-9 keeps a product such as 2 s × 10 Hz that lands just below
    // 20 from losing a sample, so that case gives 21 solutions.
    const auto count = static_cast<size_t>(std::floor(durationSeconds * options.rateHz + 1e-9)) + 1;
    solutions.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / options.rateHz;
        // Milliseconds since the first solution, rounded, so 0.1 s steps give exactly 100, 200 and
        // so on.
        const auto ms = static_cast<uint32_t>(std::llround(t * 1000.0));
        const LocalMotion m = motion(t);
        const double enu[3] = {m.east, m.north, m.up};
        const double venu[3] = {m.vEast, m.vNorth, m.vUp};
        double offset[3], velocity[3];
        EnuToEcef(options.site.latitude, options.site.longitude, enu, offset);
        // Velocities go through the same rotation; the origin is added only to the positions
        // below.
        EnuToEcef(options.site.latitude, options.site.longitude, venu, velocity);

        ReceiverSolution s;
        s.masterClk_ms = options.startClock + ms;
        // Summed in 64 bits so it cannot overflow before the rollover: with the default start
        // 604795000, the solution at 5 s has 604800000, giving week 2301 and itow 0.
        const uint64_t tow = static_cast<uint64_t>(options.startTimeOfWeek) + ms;
        s.week = static_cast<uint16_t>(options.week + tow / WEEK_MS);
        s.itow = static_cast<uint32_t>(tow % WEEK_MS);
        // Traced: i = 0 gives -250000 and i = 3 gives -247000; the pattern repeats every 1000
        // solutions.
        s.frac = static_cast<int32_t>(i % 1000) * 1000 - 250000;
        s.fix = options.fix;
        s.x = Centi(origin[0] + offset[0]);
        s.y = Centi(origin[1] + offset[1]);
        s.z = Centi(origin[2] + offset[2]);
        s.vx = Centi(velocity[0]);
        s.vy = Centi(velocity[1]);
        s.vz = Centi(velocity[2]);
        s.pacc = options.pacc;
        s.sacc = options.sacc;
        s.numSV = options.numSV;
        solutions.push_back(s);
    }
    return solutions;
}

std::string BuildReceiverLog(const std::vector<std::vector<ReceiverSolution>>& segments)
{
    std::string bytes;
    // Every HEAD record carries the index of the final segment; an empty list writes no bytes.
    const auto last = static_cast<uint16_t>(segments.empty() ? 0 : segments.size() - 1);
    for (size_t index = 0; index < segments.size(); ++index) {
        // Per segment: HEAD chunk header, its HEAD record, NSOL chunk header, then the solutions;
        // for one segment this gives the offsets declared with RRK_.
        AppendChunkHeader(bytes, "HEAD");
        AppendHeadRecord(bytes, static_cast<uint32_t>(segments[index].size()), static_cast<uint16_t>(index), last);
        AppendChunkHeader(bytes, "NSOL");
        for (const ReceiverSolution& s : segments[index])
            AppendSolution(bytes, s);
    }
    return bytes;
}

void GeodeticToEcef(double latitude, double longitude, double height, double ecef[3])
{
    const double phi = latitude * PI / 180, lambda = longitude * PI / 180;
    // Prime vertical radius of curvature at the latitude.
    const double n = A / std::sqrt(1 - E2 * std::sin(phi) * std::sin(phi));
    ecef[0] = (n + height) * std::cos(phi) * std::cos(lambda);
    ecef[1] = (n + height) * std::cos(phi) * std::sin(lambda);
    ecef[2] = (n * (1 - E2) + height) * std::sin(phi);
}

// Applies the transpose of the ECEF-to-ENU rotation at the site with no translation, so it serves
// both offsets and velocities.
void EnuToEcef(double latitude, double longitude, const double enu[3], double ecef[3])
{
    const double phi = latitude * PI / 180, lambda = longitude * PI / 180;
    const double sp = std::sin(phi), cp = std::cos(phi), sl = std::sin(lambda), cl = std::cos(lambda);
    ecef[0] = -sl * enu[0] - sp * cl * enu[1] + cp * cl * enu[2];
    ecef[1] = cl * enu[0] - sp * sl * enu[1] + cp * sl * enu[2];
    ecef[2] = cp * enu[1] + sp * enu[2];
}

} // namespace trov::test
