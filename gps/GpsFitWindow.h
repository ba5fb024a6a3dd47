#pragma once
// The sliding window of 3-D samples that the generation, smoothing and motion passes fit over:
// parallel lists, oldest first, times in ms since the first 3-D sample of the list.

#include "gps/CGPSPolyFit.h"
#include "gps/GpsRecords.h"

#include <array>
#include <cstdint>
#include <vector>

class CGpsFitWindow
{
public:
    enum Series { EAST, NORTH, UP, V_EAST, V_NORTH, V_UP, SERIES_COUNT };

    void Clear();
    void Append(double t, const GPS_VECTOR3& position, double positionSigma, const GPS_VECTOR3& velocity,
                double velocitySigma);
    void RemoveOldest();

    size_t Size() const { return m_t.size(); }
    bool Empty() const { return m_t.empty(); }
    // Last time minus first time; 0 for fewer than two entries.
    double Span() const { return m_t.empty() ? 0 : m_t.back() - m_t.front(); }
    double Time(size_t index) const { return m_t[index]; }
    double Value(Series series, size_t index) const { return m_series[series][index]; }

    // Entries more than 1 ms before (before) and after (after) tc. 8-bit counters, as the
    // window rules count.
    void CountAround(double tc, uint8_t& before, uint8_t& after) const;

    // Six fits about tc (positions against the position sigmas, velocities against the velocity
    // sigmas), each of degree min(its setting, n - 2 in 8 bits).
    void FitAbout(double tc, const GPS_FIT_PARAMS& params, CGPSPolyFit& fitter);
    // A fitted value at x = t - tc; a failed fit or a value that is not a number reads 0.
    double Fitted(Series series, double x) const;

private:
    std::vector<double> m_t;
    std::array<std::vector<double>, SERIES_COUNT> m_series;
    std::vector<double> m_positionSigma;
    std::vector<double> m_velocitySigma;
    std::vector<double> m_x; // work list of t - tc
    std::array<std::vector<double>, SERIES_COUNT> m_coefficients;
};
