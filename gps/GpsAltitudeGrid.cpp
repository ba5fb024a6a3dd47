/*
 * CloseAltitudeLoops walks the samples in order, keys each one to a 0.5 m grid node, and keeps a
 * running mean altitude and last-visit time for each node. A return to a node more than REVISIT_MS
 * later counts as a closure. Its error, current altitude minus node mean, is spread back over the
 * samples since the previous closure and added to an offset that every later sample has removed.
 * ApplyGridAltitude then replaces each altitude with GridAltitude's weighted mean of the
 * surrounding nodes. The grid is shared: the first function builds it and the last reads it.
 */
#include "gps/GpsAltitudeGrid.h"

#include "gps/GpsGeodesy.h"

#include <cmath>

namespace {

constexpr double REVISIT_MS = 20000.0;
constexpr double NEAR_ZERO = 1e-6;

GPS_TIME TimeOf(const PSOL_SAMPLE& s) { return {s.week, s.ITOW}; }

// For example, 1.3: trunc(2.6)·0.5 = 1.0, and the remainder 0.3 > 0.25 gives 1.5. For 1.25 the
// remainder is not above 0.25, so the result stays 1.0. For −1.3 the result is −1.5.
double RoundToHalf(double v)
{
    const double d = std::trunc(v * 2) * 0.5;
    if (v > 0 && v - d > 0.25)
        return d + 0.5;
    if (v <= 0 && d - v > 0.25)
        return d - 0.5;
    return d;
}

} // namespace

ALTITUDE_NODE GridKey(double east, double north)
{
    return {RoundToHalf(east), RoundToHalf(north)};
}

void CloseAltitudeLoops(ALTITUDE_GRID& grid, std::vector<PSOL_SAMPLE>& samples)
{
    double offset = 0;
    size_t stretchStart = 0;
    bool firstClosure = true;
    for (size_t p = 0; p < samples.size(); ++p) {
        PSOL_SAMPLE& sample = samples[p];
        const GPS_TIME now = TimeOf(sample);
        const auto [found, added] = grid.try_emplace(GridKey(sample.P_EAST, sample.P_NORTH));
        ALTITUDE_CELL* cell = &found->second;
        // A new node's last visit is now, so dt is 0 and its first visit never closes a loop.
        if (added) {
            cell->week = now.week;
            cell->timeOfWeek = now.timeOfWeek;
        }
        const GPS_TIME lastVisit{cell->week, cell->timeOfWeek};
        const double dt = GpsTimeDiffMs(now, lastVisit);
        // Removes the error of earlier closures before comparing with the node's mean.
        sample.P_UP -= offset;
        if (dt > REVISIT_MS) {
            if (firstClosure) {
                // The first stretch starts where this node was last visited.
                while (stretchStart < p && GpsTimeDiffMs(TimeOf(samples[stretchStart]), lastVisit) < 0)
                    ++stretchStart;
                firstClosure = false;
            }
            // After DistributeAltitudeError takes x off this sample, it sits at the node's mean.
            // The same x goes into the offset so later samples follow.
            const double x = sample.P_UP - cell->mean;
            DistributeAltitudeError(grid, samples, stretchStart, p, x);
            stretchStart = p;
            offset += x;
        }
        // Running mean: mean 10 over 3 visits plus 14 gives 10·3/4 + 14/4 = 11.
        cell->mean = cell->mean * cell->count / (cell->count + 1.0) + sample.P_UP / (cell->count + 1.0);
        ++cell->count;
        cell->week = now.week;
        cell->timeOfWeek = now.timeOfWeek;
    }
}

void DistributeAltitudeError(ALTITUDE_GRID& grid, std::vector<PSOL_SAMPLE>& samples, size_t o, size_t p, double x)
{
    if (p >= samples.size() || o > p)
        return;
    const GPS_TIME start = TimeOf(samples[o]);
    const double span = GpsTimeDiffMs(TimeOf(samples[p]), start);
    // A stretch of no time has nothing to spread over: the closing sample takes the whole error.
    if (span != 0) {
        for (size_t s = o; s < p; ++s) {
            // The correction grows linearly with time. For example, x = 2 over a 10,000 ms stretch
            // gives 0.5 at 2,500 ms. Each sample's node mean moves by c divided by that node's
            // visit count.
            const double c = x / span * GpsTimeDiffMs(TimeOf(samples[s]), start);
            const auto cell = grid.find(GridKey(samples[s].P_EAST, samples[s].P_NORTH));
            if (cell != grid.end() && cell->second.count != 0)
                cell->second.mean -= c / cell->second.count;
            samples[s].P_UP -= c;
        }
    }
    samples[p].P_UP -= x;
}

void ApplyGridAltitude(const ALTITUDE_GRID& grid, std::vector<PSOL_SAMPLE>& samples)
{
    for (PSOL_SAMPLE& sample : samples) {
        double altitude = sample.P_UP;
        if (GridAltitude(grid, sample.P_EAST, sample.P_NORTH, altitude))
            sample.P_UP = altitude;
    }
}

bool GridAltitude(const ALTITUDE_GRID& grid, double east, double north, double& altitude)
{
    const auto [kx, ky] = GridKey(east, north);
    const double dx = east - kx;
    const double dy = north - ky;
    ALTITUDE_NODE nodes[4];
    // Picks the quarter of the surrounding nodes that faces the point. For example, (1.2, 1.1)
    // keys to (1, 1); dx·dy > 0 and s = 0.5 give nodes (1, 1), (1.5, 1), (1.5, 1.5) and (1, 1.5).
    if (dx * dy >= 0) {
        const double s = dy < 0 ? -0.5 : 0.5;
        nodes[0] = {kx, ky};
        nodes[1] = {kx + s, ky};
        nodes[2] = {kx + s, ky + s};
        nodes[3] = {kx, ky + s};
    } else {
        const double t = dx < 0 ? 0.5 : -0.5;
        nodes[0] = {kx, ky};
        nodes[1] = {kx, ky + t};
        nodes[2] = {kx - t, ky + t};
        nodes[3] = {kx - t, ky};
    }
    double weights = 0;
    double weighted = 0;
    for (const ALTITUDE_NODE& node : nodes) {
        const auto cell = grid.find(node);
        if (cell == grid.end())
            continue;
        const double a = std::fabs(east - node.first);
        const double b = std::fabs(north - node.second);
        // Weight is the North distance over the East distance. With either distance within 1e-6 it
        // is 1. For example, node (1, 1) against (1.2, 1.1) gets 0.1 / 0.2 = 0.5.
        const double weight = a > NEAR_ZERO && b > NEAR_ZERO ? b / a : 1.0;
        weights += weight;
        weighted += weight * cell->second.mean;
    }
    if (weights == 0)
        return false;
    altitude = weighted / weights;
    return true;
}
