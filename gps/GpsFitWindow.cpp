/*
 * Keeps one sliding window of samples as parallel lists, oldest first, and fits a polynomial to
 * each of its six series about a chosen time. Callers append at the back and remove from the front
 * as the window moves, and count the entries on either side of a time. They then call FitAbout
 * before reading Fitted values, which come from the coefficients of the last FitAbout.
 */
#include "gps/GpsFitWindow.h"

#include <algorithm>
#include <cmath>

void CGpsFitWindow::Clear()
{
    m_t.clear();
    for (auto& values : m_series)
        values.clear();
    m_positionSigma.clear();
    m_velocitySigma.clear();
}

void CGpsFitWindow::Append(double t, const GPS_VECTOR3& position, double positionSigma, const GPS_VECTOR3& velocity,
                           double velocitySigma)
{
    m_t.push_back(t);
    m_series[EAST].push_back(position.x);
    m_series[NORTH].push_back(position.y);
    m_series[UP].push_back(position.z);
    m_series[V_EAST].push_back(velocity.x);
    m_series[V_NORTH].push_back(velocity.y);
    m_series[V_UP].push_back(velocity.z);
    m_positionSigma.push_back(positionSigma);
    m_velocitySigma.push_back(velocitySigma);
}

void CGpsFitWindow::RemoveOldest()
{
    if (m_t.empty())
        return;
    m_t.erase(m_t.begin());
    for (auto& values : m_series)
        values.erase(values.begin());
    m_positionSigma.erase(m_positionSigma.begin());
    m_velocitySigma.erase(m_velocitySigma.begin());
}

void CGpsFitWindow::CountAround(double tc, uint8_t& before, uint8_t& after) const
{
    before = 0;
    after = 0;
    // Entries within 1 ms of tc, such as the sample at tc itself, count on neither side; with
    // times 0, 250 and 500 and tc 250, before is 1 and after is 1.
    for (double t : m_t) {
        if (t < tc - 1.0)
            ++before;
        else if (t > tc + 1.0)
            ++after;
    }
}

void CGpsFitWindow::FitAbout(double tc, const GPS_FIT_PARAMS& params, CGPSPolyFit& fitter)
{
    m_x.resize(m_t.size());
    for (size_t i = 0; i < m_t.size(); ++i)
        m_x[i] = m_t[i] - tc;
    // With five entries the limit is 3, so a setting of 2 gives degree 2 and a setting of 4 gives
    // degree 3.
    const auto limit = static_cast<uint8_t>(m_t.size() - 2);
    const auto degree = [limit](uint16_t setting) {
        return static_cast<uint8_t>(std::min<unsigned>(setting, limit));
    };
    const uint8_t degrees[SERIES_COUNT] = {
        degree(params.degreeEast), degree(params.degreeNorth), degree(params.degreeUp),
        degree(params.degreeEast), degree(params.degreeNorth), degree(params.degreeUp),
    };
    for (int s = 0; s < SERIES_COUNT; ++s) {
        // A fit that fails reads 0, never an earlier window's coefficients.
        m_coefficients[s].clear();
        const std::vector<double>& sigma = s < V_EAST ? m_positionSigma : m_velocitySigma;
        fitter.Fit(m_x, m_series[s], sigma, degrees[s], m_coefficients[s]);
    }
}

double CGpsFitWindow::Fitted(Series series, double x) const
{
    const double value = EvaluatePolynomial(m_coefficients[series], x);
    return std::isfinite(value) ? value : 0.0;
}
