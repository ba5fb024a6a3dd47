#pragma once
// WGS-84 geodesy of the track processing and arithmetic on GPS time.

#include "gps/GpsRecords.h"

#include <cstdint>

inline constexpr double WGS84_A = 6378137.0;
inline constexpr double WGS84_E2 = 0.00669437999014133;
inline constexpr double GPS_PI = 3.141592653589793;
inline constexpr double GPS_WEEK_MS = 604800000.0;

// A GPS week and a time of week in milliseconds.
struct GPS_TIME
{
    uint16_t week = 0;
    uint32_t timeOfWeek = 0; // ms
};

struct GEODETIC_POSITION
{
    double latitude = 0;  // degrees
    double longitude = 0; // degrees
    double height = 0;    // metres above the ellipsoid
};

// ECEF position to latitude, longitude and height. Fails (all three 0) near the Earth's centre.
bool EcefToGeodetic(const GPS_VECTOR3& ecef, GEODETIC_POSITION& result);

// Rotates an ECEF vector into East, North, Up (x, y, z) at the given latitude and longitude.
GPS_VECTOR3 EcefToEnu(double latitudeDeg, double longitudeDeg, const GPS_VECTOR3& vector);

// a - b in milliseconds, signed.
double GpsTimeDiffMs(const GPS_TIME& a, const GPS_TIME& b);

// time + ms (may be negative), carried across week ends.
GPS_TIME AddGpsTimeMs(const GPS_TIME& time, double ms);
