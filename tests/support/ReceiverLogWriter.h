#pragma once
// Builds GPS receiver logs (".rrk") from simulated motion: positions and velocities in a local
// East/North/Up frame about a site become ECEF solutions stamped with GPS time and the logger
// clock. Records are written field by field at their documented offsets, independent of the
// reader's record structs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace trov::test {

// Where the local frame sits on the WGS-84 ellipsoid.
struct GpsSite
{
    double latitude = 45.5;  // degrees
    double longitude = 9.2;  // degrees
    double height = 120.0;   // metres
};

// Position (m) and velocity (m/s) East/North/Up about the site.
struct LocalMotion
{
    double east = 0, north = 0, up = 0;
    double vEast = 0, vNorth = 0, vUp = 0;
};

using MotionAt = std::function<LocalMotion(double seconds)>;

// A drag run along a straight line: a standing start, an acceleration that fades from
// launchAcceleration with time constant tau until the finish line at trackLength, then constant
// braking to a stop, then standing again.
struct SimulatedDragRun
{
    double standSeconds = 2.0;
    double launchAcceleration = 15.0; // m/s²
    double tau = 4.0;                 // s
    double trackLength = 400.0;       // m
    double braking = 8.0;             // m/s²
    double standAfterSeconds = 2.0;
    double azimuth = 0.5;             // direction of travel, radians clockwise from north
    double grade = 0.0;               // rise over horizontal run

    double FinishTime() const;        // s, when DistanceAt reaches trackLength
    double StopTime() const;          // s, when braking ends
    double EndTime() const { return StopTime() + standAfterSeconds; }
    double SpeedAt(double t) const;        // m/s along the track
    double DistanceAt(double t) const;     // m along the track
    double AccelerationAt(double t) const; // m/s² along the track
    LocalMotion At(double t) const;
};

// One receiver solution, in the units of the log (cm, cm/s, ms).
struct ReceiverSolution
{
    uint32_t masterClk_ms = 0;
    uint32_t itow = 0;
    int32_t frac = 0;
    uint16_t week = 0;
    uint8_t fix = 3;
    uint8_t flags = 0x0D;
    int32_t x = 0, y = 0, z = 0;
    uint32_t pacc = 50;
    int32_t vx = 0, vy = 0, vz = 0;
    uint32_t sacc = 10;
    uint16_t pdop = 150;
    uint8_t antenna = 0x21;
    uint8_t numSV = 9;
    uint16_t agcCount = 4000;
    uint16_t noisePerMs = 80;
};

struct SolutionOptions
{
    GpsSite site;
    double rateHz = 10.0;
    uint16_t week = 2300;
    uint32_t startTimeOfWeek = 604795000; // a week ends 5 s in
    uint32_t startClock = 0;              // logger clock of the first solution
    uint32_t pacc = 50;                   // cm
    uint32_t sacc = 10;                   // cm/s
    uint8_t fix = 3;
    uint8_t numSV = 9;
};

// Solutions at options.rateHz from t = 0 to durationSeconds inclusive.
std::vector<ReceiverSolution> SimulateSolutions(const MotionAt& motion, double durationSeconds,
                                                const SolutionOptions& options);

// Layout offsets of a one-segment log, for tests that damage a log.
constexpr size_t RRK_HEAD_RECORD_OFFSET = 16;   // after the HEAD chunk header
constexpr size_t RRK_COUNT_OFFSET = 16 + 14;    // NSOL count in the first HEAD_RECORD
constexpr size_t RRK_LAST_SEGMENT_OFFSET = 16 + 20;
constexpr size_t RRK_NSOL_CHUNK_OFFSET = 48;
constexpr size_t RRK_FIRST_RECORD_OFFSET = 64;
constexpr size_t RRK_RECORD_SIZE = 64;

// The bytes of a receiver log holding the segments in order.
std::string BuildReceiverLog(const std::vector<std::vector<ReceiverSolution>>& segments);

// ECEF of a geodetic position, and of a local vector about a site (velocities: rotation only).
void GeodeticToEcef(double latitude, double longitude, double height, double ecef[3]);
void EnuToEcef(double latitude, double longitude, const double enu[3], double ecef[3]);


} // namespace trov::test
