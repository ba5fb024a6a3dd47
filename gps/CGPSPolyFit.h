#pragma once
// Weighted least-squares polynomial fit y(x), each point weighted by 1 / sigma², solved through
// the Cholesky inverse of the normal matrix.

#include "gps/GpsMatrix.h"

#include <cstdint>
#include <vector>

class CGPSPolyFit
{
public:
    // Writes degree + 1 coefficients, lowest power first. Returns 0 on success. Lists of unequal
    // length or more than 30,000 points leave the coefficients untouched; a normal matrix that is
    // not positive definite leaves them empty.
    int Fit(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& sigma,
            uint8_t degree, std::vector<double>& coefficients);

    // Normal-equation solution over the current design, values and weights. >= 0 on success, -1 on failure.
    int Solve(const GPS_MATRIX& values, const GPS_MATRIX& design, const GPS_MATRIX& weights,
              std::vector<double>& coefficients, GPS_MATRIX& inverse);

    // Inverse of a symmetric positive definite matrix; false when a pivot falls below the tolerance
    // or the matrix is not symmetric.
    static bool CholeskyInverse(const GPS_MATRIX& matrix, GPS_MATRIX& result, double tolerance);

private:
    // The last fit's points, sigmas and degree: a fit over the same ones reuses its gain (the
    // passes fit three series of one window against the same times and sigmas in a row).
    bool SameAsLastFit(const std::vector<double>& x, const std::vector<double>& sigma, uint8_t degree) const;
    void ApplyGain(const std::vector<double>& y, std::vector<double>& coefficients) const;

    std::vector<double> m_lastX;
    std::vector<double> m_lastSigma;
    int m_lastDegree = -1;
    int m_lastResult = -1;

    GPS_MATRIX m_design;
    GPS_MATRIX m_values;
    GPS_MATRIX m_weights;
    GPS_MATRIX m_normal;
    GPS_MATRIX m_gain;
    GPS_MATRIX m_inverse;
};

// Sum of c_i x^i; 0 for an empty list.
double EvaluatePolynomial(const std::vector<double>& coefficients, double x);
