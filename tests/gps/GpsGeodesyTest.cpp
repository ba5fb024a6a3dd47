/*
 * Checks the geodesy helpers against reference values. It covers ECEF to geodetic latitude,
 * longitude and height, rotating an ECEF difference vector into local East/North/Up at a given
 * latitude and longitude, and GPS week plus millisecond-of-week arithmetic. The edge cases are the
 * poles, the equator, the Earth's centre and week boundaries.
 */
#include "gps/GpsGeodesy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ECEF -> geodetic computed with GeographicLib 2.1.2 (CartConvert -r -p 12).
struct GeodeticCase
{
    double x, y, z;
    double latitude, longitude, height;
};

// The cases span both hemispheres, a negative height, a point 0.01 degree from the pole and a
// longitude close to 180.
const GeodeticCase GEODETIC_CASES[] = {
    {4420604.771238385, 715981.740463690, 4526554.795878930, 45.499999999999993, 9.199999999999992, 120.0000000008},
    {5028535.993877746, 1672771.283331828, -3537253.992954445, -33.899999999999999, 18.399999999999999, 15.4999999996},
    {2591981.013224509, -1041969.686503035, 5714629.050537535, 64.099999999999994, -21.899999999999999, 39.9999999998},
    {-6378077.285610791, 11131.856161250, -11.057340316, -0.000100000000003, 179.900000000000006, -50.0000000007},
    {790.165939792, 790.165939792, 6359752.216728102, 89.989999999999995, 45.000000000000000, 3000.0000000002},
    {-2374824.416105864, -4660855.347779504, 3638268.412883541, 35.000000000000007, -117.000000000000000, 699.9999999994},
};

TEST(GpsGeodesy, EcefToGeodeticAgreesWithGeographicLib)
{
    for (const GeodeticCase& c : GEODETIC_CASES) {
        GEODETIC_POSITION g;
        // ASSERT_TRUE ends the test on the first refused point, because g would hold no result
        // worth comparing.
        ASSERT_TRUE(EcefToGeodetic({c.x, c.y, c.z}, g)) << c.x;
        EXPECT_NEAR(g.latitude, c.latitude, 1e-9) << c.x;
        EXPECT_NEAR(g.longitude, c.longitude, 1e-9) << c.x;
        // Height is compared in metres with 1e-5, while the angles use 1e-9 degree.
        EXPECT_NEAR(g.height, c.height, 1e-5) << c.x;
    }
}

TEST(GpsGeodesy, EcefToGeodeticOnTheAxesAndAtTheCentre)
{
    GEODETIC_POSITION g;
    // A point on the equator at the semi-major axis, 6378137 m, lies on the ellipsoid, so its
    // height is 0.
    ASSERT_TRUE(EcefToGeodetic({6378137.0, 0, 0}, g));
    EXPECT_NEAR(g.latitude, 0, 1e-12);
    EXPECT_NEAR(g.longitude, 0, 1e-12);
    EXPECT_NEAR(g.height, 0, 1e-6);

    // On the polar axis the latitude must come out as exactly 90. The longitude is 0 because x and
    // y are both zero.
    ASSERT_TRUE(EcefToGeodetic({0, 0, 6356752.314}, g));
    EXPECT_EQ(g.latitude, 90.0);
    EXPECT_EQ(g.longitude, 0.0);
    EXPECT_NEAR(g.height, 0, 1e-3);

    ASSERT_TRUE(EcefToGeodetic({0, 0, -6356752.314}, g));
    EXPECT_EQ(g.latitude, -90.0);

    g = {1, 2, 3};
    // The centre has no defined latitude, so the call returns false. g is first filled with 1, 2,
    // 3 to show that the output is reset to zeros rather than left unchanged.
    EXPECT_FALSE(EcefToGeodetic({0, 0, 0}, g));
    EXPECT_EQ(g.latitude, 0.0);
    EXPECT_EQ(g.longitude, 0.0);
    EXPECT_EQ(g.height, 0.0);
}

// Local East/North/Up of points about (45.5, 9.2, 120) from GeographicLib (CartConvert -l).
struct EnuCase
{
    double x, y, z;          // ECEF of the point
    double east, north, up;  // expected local coordinates
};

const EnuCase ENU_CASES[] = {
    {4420262.764766831, 716330.130175409, 4526838.799267230, 398.588519686, 400.130208519, 4.974996127},
    {4420701.095198842, 715838.982871259, 4526469.761202699, -156.321585805, -111.141512836, -10.002882220},
    {4420673.960533717, 715992.946684255, 4526626.120923845, 0, 0, 100},
    {4419396.286025207, 713411.517363396, 4528094.716676210, -2343.946380438, 2223.305680831, -25.818072469},
};

TEST(GpsGeodesy, EcefToEnuAgreesWithGeographicLib)
{
    const GPS_VECTOR3 reference{4420604.771238385, 715981.740463690, 4526554.795878930};
    for (const EnuCase& c : ENU_CASES) {
        // The reference is the first geodetic case, so its latitude 45.5 and longitude 9.2 set the
        // local frame. The third ENU case is a point 100 m straight up.
        const GPS_VECTOR3 enu = EcefToEnu(45.5, 9.2, GPS_VECTOR3{c.x, c.y, c.z} - reference);
        EXPECT_NEAR(enu.x, c.east, 2e-6) << c.x;
        EXPECT_NEAR(enu.y, c.north, 2e-6) << c.x;
        EXPECT_NEAR(enu.z, c.up, 2e-6) << c.x;
    }
    // At latitude 0 and longitude 0, the ECEF X axis points local up and the Y axis points local
    // east.
    const GPS_VECTOR3 up = EcefToEnu(0, 0, {1, 0, 0});
    EXPECT_NEAR(up.x, 0, 1e-15);
    EXPECT_NEAR(up.y, 0, 1e-15);
    EXPECT_NEAR(up.z, 1, 1e-15);
    EXPECT_NEAR(EcefToEnu(0, 0, {0, 1, 0}).x, 1, 1e-15);
}

TEST(GpsGeodesy, GpsTimeArithmeticCarriesAcrossWeeks)
{
    struct Case
    {
        GPS_TIME time;
        double add;
        GPS_TIME expected;
    };
    // A week holds 604800000 ms. For example, 604799000 + 1500 = 604800500 carries into the next
    // week as 500. In the last case, 1000 - 1200000000 = -1199999000, and adding two weeks gives
    // 9601000 in week 1498.
    const Case cases[] = {
        {{1500, 604799000}, 1500, {1501, 500}},
        {{1500, 200}, -300, {1499, 604799900}},
        {{1500, 604799900}, 200, {1501, 100}},
        {{1500, 604799000}, 1000, {1500, 604800000}}, // exactly a week stays in its week
        {{1500, 1000}, 62.5, {1500, 1062}},           // truncated toward zero
        {{1500, 1000}, -1200000000.0, {1498, 9601000}},
    };
    for (const Case& c : cases) {
        const GPS_TIME result = AddGpsTimeMs(c.time, c.add);
        EXPECT_EQ(result.week, c.expected.week) << c.add;
        EXPECT_EQ(result.timeOfWeek, c.expected.timeOfWeek) << c.add;
    }
    // The difference is the first time minus the second, in milliseconds, counted across the week
    // boundary.
    EXPECT_EQ(GpsTimeDiffMs({1501, 500}, {1500, 604799000}), 1500.0);
    EXPECT_EQ(GpsTimeDiffMs({1500, 604799000}, {1501, 500}), -1500.0);
}

} // namespace
