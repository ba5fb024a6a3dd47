#pragma once
// Altitude correction on a 0.5 m grid of the horizontal plane: where the track passes a spot again
// more than 20 s later, the altitude drift since the last correction is removed, and every
// sample's altitude becomes a weighted mean of the grid nodes around it.

#include "gps/GpsRecords.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct ALTITUDE_CELL
{
    double mean = 0;      // running mean of the altitudes recorded at the node, m
    uint32_t count = 0;
    uint16_t week = 0;    // GPS time of the last visit
    uint32_t timeOfWeek = 0;
};

// (East, North) of a node, multiples of 0.5 m, ordered by East then North.
using ALTITUDE_NODE = std::pair<double, double>;
using ALTITUDE_GRID = std::map<ALTITUDE_NODE, ALTITUDE_CELL>;

// The nearest node; a coordinate exactly between two goes to the one nearer zero.
ALTITUDE_NODE GridKey(double east, double north);

void CloseAltitudeLoops(ALTITUDE_GRID& grid, std::vector<PSOL_SAMPLE>& samples);

// Removes error x along samples [o, p]: in full at p, in proportion to elapsed time before it.
void DistributeAltitudeError(ALTITUDE_GRID& grid, std::vector<PSOL_SAMPLE>& samples, size_t o, size_t p, double x);

void ApplyGridAltitude(const ALTITUDE_GRID& grid, std::vector<PSOL_SAMPLE>& samples);

// Weighted mean of the node altitudes of the cell around (east, north). False, altitude untouched,
// when none of the cell's nodes is in the grid.
bool GridAltitude(const ALTITUDE_GRID& grid, double east, double north, double& altitude);
