/*
 * Fits a polynomial by least squares. Fit builds a design matrix of powers of x and forms the
 * normal equations from it. SolveGaussJordan solves them in place and returns a determinant that
 * Fit uses to judge the result. Fit then evaluates the polynomial at every x to produce fitted
 * values and residuals.
 */
#include "channels/CPolyFit.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The determinant is kept only to judge the conditioning; capping it stops it overflowing.
constexpr double DETERMINANT_CAP = 1e20;
// A determinant below this marks the fit as failed, though the outputs are still written.
constexpr double SINGULAR_DETERMINANT = 1e-7;

// Solves a c = r (a is size x size, row-major) by Gauss-Jordan elimination with full pivoting.
// r receives the solution; the result is the capped determinant, 0 when a pivot was missing.
double SolveGaussJordan(std::vector<double>& a, std::vector<double>& r, int size)
{
    double det = 1.0;
    std::vector<bool> columnUsed(size, false);
    for (int step = 0; step < size; ++step) {
        double best = 0.0;
        int pivotRow = -1;
        int pivotColumn = -1;
        // Full pivoting takes the largest magnitude among unused rows and columns. Rows are
        // skipped by columnUsed because each finished pivot row has been moved to the row whose
        // index equals its column.
        for (int row = 0; row < size; ++row) {
            if (columnUsed[row])
                continue;
            for (int column = 0; column < size; ++column) {
                if (columnUsed[column])
                    continue;
                const double magnitude = std::fabs(a[row * size + column]);
                if (magnitude > best) {
                    best = magnitude;
                    pivotRow = row;
                    pivotColumn = column;
                }
            }
        }
        // When every remaining entry is zero, the determinant becomes 0 and the step is skipped.
        if (pivotColumn < 0) {
            det = 0.0;
            continue;
        }
        columnUsed[pivotColumn] = true;
        // Moving the pivot row to the row of its column leaves each unknown in its own slot of r,
        // with no final permutation; each swap flips the determinant's sign.
        if (pivotRow != pivotColumn) {
            for (int column = 0; column < size; ++column)
                std::swap(a[pivotRow * size + column], a[pivotColumn * size + column]);
            std::swap(r[pivotRow], r[pivotColumn]);
            det = -det;
        }
        double* pivotLine = &a[pivotColumn * size];
        const double pivot = pivotLine[pivotColumn];
        det = pivot * det;
        if (det > DETERMINANT_CAP)
            det = DETERMINANT_CAP;
        pivotLine[pivotColumn] = 1.0;
        // Scales the pivot row to a unit pivot, then removes the pivot column from every other
        // row, above and below.
        for (int column = 0; column < size; ++column)
            pivotLine[column] /= pivot;
        r[pivotColumn] /= pivot;
        for (int row = 0; row < size; ++row) {
            if (row == pivotColumn)
                continue;
            double* line = &a[row * size];
            const double factor = line[pivotColumn];
            line[pivotColumn] = 0.0;
            for (int column = 0; column < size; ++column)
                line[column] -= factor * pivotLine[column];
            r[row] -= factor * r[pivotColumn];
        }
    }
    return det;
}

} // namespace

void CPolyFit::Fit(const double* x, const double* y, int n, int degree, double* coefficients,
                   double* fitted, double* residuals, double* scaledResiduals, bool* failed)
{
    // The long long sum cannot overflow even when degree is INT_MAX.
    if (degree < 0 || static_cast<long long>(degree) + 1 >= n) {
        *failed = true;
        return;
    }
    const int terms = degree + 1;

    // Design matrix: one row per point, 1, x, x^2, ... with each power the previous one times x.
    std::vector<double> design(static_cast<size_t>(n) * terms);
    for (int i = 0; i < n; ++i) {
        double power = 1.0;
        // For x = 2 and degree 2 the row is 1, 2, 4.
        for (int j = 0; j < terms; ++j) {
            design[i * terms + j] = power;
            power *= x[i];
        }
    }

    std::vector<double> normal(static_cast<size_t>(terms) * terms, 0.0);
    std::vector<double> rhs(terms, 0.0);
    // normal[d][i] sums design[k][i] × design[k][d], the design matrix's transpose times itself;
    // rhs is the transpose times y.
    for (int d = 0; d < terms; ++d) {
        for (int i = 0; i < terms; ++i) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += design[k * terms + i] * design[k * terms + d];
            normal[d * terms + i] = sum;
        }
    }
    for (int i = 0; i < terms; ++i) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k)
            sum += y[k] * design[k * terms + i];
        rhs[i] = sum;
    }

    // The solved rhs becomes the coefficients even when the determinant falls below the threshold.
    const double det = SolveGaussJordan(normal, rhs, terms);
    for (int j = 0; j < terms; ++j)
        coefficients[j] = rhs[j];

    for (int i = 0; i < n; ++i) {
        double value = 0.0;
        for (int j = 0; j < terms; ++j)
            value += coefficients[j] * design[i * terms + j];
        fitted[i] = value;
        residuals[i] = value - y[i];
        // A residual of 50 gives a scaled residual of 5.
        scaledResiduals[i] = residuals[i] / 1000.0 * 100.0;
    }
    *failed = det < SINGULAR_DETERMINANT;
}
