#pragma once
// The two GPS types that the run file and the GPS processing exchange. Header only: the run
// file includes it without linking the GPS library.

#include <cstdint>
#include <map>
#include <vector>

#pragma pack(push, 1)
// The run file's time base that the GPS track is resampled onto.
struct GPS_TIMEBASE
{
    uint16_t rate;     // samples per second, always 10
    uint32_t count;    // number of samples of the run file's time base
    int32_t syncValue; // the run file's GPS synchronisation value, carried back unchanged
};
#pragma pack(pop)
static_assert(sizeof(GPS_TIMEBASE) == 10, "GPS_TIMEBASE is a 10-byte packed record");

// Keys of GPS_CHANNEL_MAP, in the order the run file adds its GPS channels.
enum GpsChannelKey : int32_t
{
    GPS_KEY_SPEED = 0,
    GPS_KEY_NSAT = 1,
    GPS_KEY_LAT_ACC = 2,
    GPS_KEY_LON_ACC = 3,
    GPS_KEY_SLOPE = 4,
    GPS_KEY_HEADING = 5,
    GPS_KEY_YAW_RATE = 6,
};
constexpr int GPS_CHANNEL_COUNT = 7;

// Resampled GPS channels of one run, keyed 0..6, each holding the time base's count of samples.
// The map owns its arrays; the run file copies them when it takes them over.
using GPS_CHANNEL_MAP = std::map<int32_t, std::vector<float>>;
