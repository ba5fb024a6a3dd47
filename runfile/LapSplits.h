#pragma once
// The lap split tables of one run: a record per sector slot of each lap, and the best sector,
// best cumulative time and best rolling lap per slot. Memory only; never stored.

#include <cstdint>

// Slots per lap: up to ten intermediate markers and the finish.
constexpr int SPLIT_SLOTS = 11;
// Intermediate markers a lap record can hold.
constexpr int SPLIT_MARKERS = 10;

// One sector of one lap; times in seconds, -1 when the lap has no such sector.
struct SPLIT_SECTOR
{
    float sector = -1.0f;
    float sectorDifference = 0.0f;     // to the same slot of the run's reference lap
    float cumulative = -1.0f;
    float cumulativeDifference = 0.0f;
    int32_t inBestRolling = 0;
    int32_t bestSector = 0;
    int32_t bestCumulative = 0;
};

// One entry of the best tables; lap -1 while the entry names no lap.
struct SPLIT_BEST
{
    int16_t lap = -1;
    float time = -1.0f;
    int32_t record = -1;               // index into the run's sector records
};
