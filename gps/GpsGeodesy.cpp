/*
 * Converts ECEF positions to geodetic coordinates, rotates ECEF vectors into a local East-North-Up
 * frame, and does signed millisecond arithmetic on week and time-of-week pairs.
 */
#include "gps/GpsGeodesy.h"

#include <cmath>

namespace {

constexpr double DEG_TO_RAD = GPS_PI / 180.0;
constexpr double RAD_TO_DEG = 180.0 / GPS_PI;
constexpr double TINY = 1e-10;
constexpr int MAX_ITERATIONS = 50;

} // namespace

bool EcefToGeodetic(const GPS_VECTOR3& ecef, GEODETIC_POSITION& result)
{
    result = {};
    const double p2 = ecef.x * ecef.x + ecef.y * ecef.y;
    double dZ = WGS84_E2 * ecef.z;
    double zd = 0;
    double s = 0;
    double n = 0;
    // Iterates the correction dZ along the normal until it changes by at most 1e-10 or 50 passes
    // are made; n is the prime-vertical radius at the current latitude.
    for (int iteration = 1;; ++iteration) {
        zd = ecef.z + dZ;
        s = std::sqrt(p2 + zd * zd);
        if (s < TINY)
            return false;
        const double sinPhi = zd / s;
        const double q = 1.0 - WGS84_E2 * sinPhi * sinPhi;
        if (q < TINY)
            return false;
        n = WGS84_A / std::sqrt(q);
        const double dZNew = n * WGS84_E2 * sinPhi;
        if (iteration >= MAX_ITERATIONS || std::fabs(dZNew - dZ) <= TINY)
            break;
        dZ = dZNew;
    }
    result.height = s - n;
    // Close to the polar axis longitude is undefined, so it is set to 0 and latitude is set to a
    // pole by the sign of z.
    if (p2 < TINY) {
        result.latitude = ecef.z > 0 ? 90.0 : -90.0;
        result.longitude = 0;
    } else {
        result.latitude = std::atan2(zd, std::sqrt(p2)) * RAD_TO_DEG;
        result.longitude = std::atan2(ecef.y, ecef.x) * RAD_TO_DEG;
    }
    return true;
}

GPS_VECTOR3 EcefToEnu(double latitudeDeg, double longitudeDeg, const GPS_VECTOR3& v)
{
    const double phi = latitudeDeg * DEG_TO_RAD;
    const double lambda = longitudeDeg * DEG_TO_RAD;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
    // The rows are the East, North and Up unit vectors; at latitude 0 and longitude 0, ECEF x
    // becomes Up, y becomes East and z becomes North.
    return {
        -sinLambda * v.x + cosLambda * v.y,
        -sinPhi * cosLambda * v.x - sinPhi * sinLambda * v.y + cosPhi * v.z,
        cosPhi * cosLambda * v.x + cosPhi * sinLambda * v.y + sinPhi * v.z,
    };
}

double GpsTimeDiffMs(const GPS_TIME& a, const GPS_TIME& b)
{
    // Week 2 at 1000 ms minus week 1 at 604799000 ms gives 604800000 + 1000 - 604799000 = 2000 ms.
    return (static_cast<double>(a.week) - static_cast<double>(b.week)) * GPS_WEEK_MS
        + static_cast<double>(a.timeOfWeek) - static_cast<double>(b.timeOfWeek);
}

GPS_TIME AddGpsTimeMs(const GPS_TIME& time, double ms)
{
    GPS_TIME result = time;
    if (!std::isfinite(ms))
        return result; // nothing sensible to add; keeps the conversion below defined
    double t = static_cast<double>(time.timeOfWeek) + ms;
    // A time of week of exactly one week stays in its week, as the receiver's arithmetic does.
    while (t > GPS_WEEK_MS) {
        t -= GPS_WEEK_MS;
        ++result.week;
    }
    // A time of week of 100 plus -300 gives -200, which becomes 604799800 in the week before.
    while (t < 0) {
        t += GPS_WEEK_MS;
        --result.week;
    }
    result.timeOfWeek = static_cast<uint32_t>(std::trunc(t));
    return result;
}
