/*
 * Weighted least-squares polynomial fit. Fit builds a design matrix of the powers of x with
 * weights 1/σ². Solve forms XᵀWX, inverts it by Cholesky and keeps the gain (XᵀWX)⁻¹XᵀW, so that
 * the coefficients are the gain times y. The gain and the last x, σ and degree persist between
 * calls, so a repeat fit with the same x, σ and degree only multiplies the new y by the cached
 * gain. Coefficients come lowest power first, the order EvaluatePolynomial reads them in.
 */
#include "gps/CGPSPolyFit.h"

#include <cmath>

namespace {

// Keeps the point count within the uint16_t row counts that the matrices use.
constexpr size_t MAX_POINTS = 30000;
// Smallest Cholesky pivot accepted. Below it, the normal matrix counts as singular and the fit
// fails.
constexpr double CHOLESKY_TOLERANCE = 1e-10;

// Square-and-multiply. For exponent 5 (binary 101), result picks up x, skips x², then picks up x⁴,
// which gives x⁵.
double IntegerPower(double x, unsigned exponent)
{
    double result = 1.0;
    while (exponent != 0) {
        if (exponent & 1u)
            result *= x;
        x *= x;
        exponent >>= 1;
    }
    return result;
}

// Index into a packed lower triangle.
size_t Tri(size_t r, size_t c) { return r * (r + 1) / 2 + c; }

} // namespace

int CGPSPolyFit::Fit(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& sigma,
                     uint8_t degree, std::vector<double>& coefficients)
{
    const size_t n = x.size();
    if (y.size() != n || sigma.size() != n || n > MAX_POINTS)
        return -1;
    // Checked before any matrix is touched, so a cache hit costs only the gain product.
    if (SameAsLastFit(x, sigma, degree)) {
        // Same design and weights: the same normal matrix and gain, so the same outcome.
        coefficients.clear();
        // A failed earlier fit returns -1 again, with the coefficients left empty.
        if (m_lastResult == 0)
            ApplyGain(y, coefficients);
        return m_lastResult;
    }
    const auto rows = static_cast<uint16_t>(n);
    // Degree 255 gives 256 columns, which still fits uint16_t.
    const auto m = static_cast<uint16_t>(degree + 1);
    m_design.Resize(rows, m, false);
    m_values.Resize(rows, 1, false);
    m_weights.Resize(rows, 1, false);
    for (uint16_t i = 0; i < rows; ++i) {
        for (uint16_t j = 0; j < m; ++j)
            m_design.At(i, j) = IntegerPower(x[i], j);
        m_values.At(i, 0) = y[i];
        m_weights.At(i, 0) = 1.0 / sigma[i] / sigma[i];
    }
    m_inverse.Resize(m, m, true);
    m_lastResult = Solve(m_values, m_design, m_weights, coefficients, m_inverse) < 0 ? -1 : 0;
    // The cache is recorded only after Solve, which has invalidated it on entry, so the recorded
    // x, σ and degree always match the gain just built, or the failure just found.
    m_lastX = x;
    m_lastSigma = sigma;
    m_lastDegree = degree;
    return m_lastResult;
}

bool CGPSPolyFit::SameAsLastFit(const std::vector<double>& x, const std::vector<double>& sigma, uint8_t degree) const
{
    return degree == m_lastDegree && x == m_lastX && sigma == m_lastSigma;
}

void CGPSPolyFit::ApplyGain(const std::vector<double>& y, std::vector<double>& coefficients) const
{
    for (uint16_t j = 0; j < m_gain.rows; ++j) {
        double sum = 0;
        for (uint16_t i = 0; i < m_gain.columns; ++i)
            sum += m_gain.At(j, i) * y[i];
        coefficients.push_back(sum);
    }
}

int CGPSPolyFit::Solve(const GPS_MATRIX& values, const GPS_MATRIX& design, const GPS_MATRIX& weights,
                       std::vector<double>& coefficients, GPS_MATRIX& inverse)
{
    m_lastDegree = -1; // the gain is about to change: no later fit may reuse it unchecked
    const uint16_t n = design.rows;
    const uint16_t m = design.columns;
    if (values.rows != n || values.columns != 1 || weights.rows != n || weights.columns != 1
        || inverse.rows != m || inverse.columns != m)
        return -1;
    coefficients.clear();

    // XᵀWX, each sum computed once and mirrored so the matrix is exactly symmetric.
    m_normal.Resize(m, m, false);
    // Only k ≥ j is summed. For degree 2 that is 6 sums for the 3×3 matrix instead of 9.
    for (uint16_t j = 0; j < m; ++j) {
        for (uint16_t k = j; k < m; ++k) {
            double sum = 0;
            for (uint16_t i = 0; i < n; ++i)
                sum += design.At(i, j) * weights.At(i, 0) * design.At(i, k);
            m_normal.At(j, k) = sum;
            m_normal.At(k, j) = sum;
        }
    }
    if (!CholeskyInverse(m_normal, inverse, CHOLESKY_TOLERANCE))
        return -1;

    // Row j of the gain weights each y value's share in coefficient j. ApplyGain repeats exactly
    // this product for a cached fit.
    m_gain.Resize(m, n, false);
    for (uint16_t j = 0; j < m; ++j) {
        for (uint16_t i = 0; i < n; ++i) {
            double sum = 0;
            for (uint16_t k = 0; k < m; ++k)
                sum += inverse.At(j, k) * design.At(i, k) * weights.At(i, 0);
            m_gain.At(j, i) = sum;
        }
    }
    for (uint16_t j = 0; j < m; ++j) {
        double sum = 0;
        for (uint16_t i = 0; i < n; ++i)
            sum += m_gain.At(j, i) * values.At(i, 0);
        coefficients.push_back(sum);
    }
    return 0;
}

bool CGPSPolyFit::CholeskyInverse(const GPS_MATRIX& a, GPS_MATRIX& result, double tolerance)
{
    const uint16_t m = a.rows;
    if (a.columns != m || result.rows != m || result.columns != m)
        return false;
    // Tri(m, 0) is m(m+1)/2 entries: 6 for a 3×3 matrix.
    std::vector<double> l(Tri(m, 0));    // L, packed lower triangle
    std::vector<double> lInv(Tri(m, 0)); // L⁻¹, packed lower triangle
    for (uint16_t c = 0; c < m; ++c) {
        double q = 0;
        for (uint16_t i = c; i < m; ++i) {
            // The symmetry test is exact, which holds here because Solve mirrors each sum.
            if (a.At(i, c) != a.At(c, i))
                return false;
            double e = a.At(i, c);
            for (uint16_t j = 0; j < c; ++j)
                e -= l[Tri(i, j)] * l[Tri(c, j)];
            if (i == c) {
                if (!(e >= tolerance)) // also refuses a pivot that is not a number
                    return false;
                // l(c,c) becomes √e, and the entries below it become e/√e. For e = 4, q = 0.5 and
                // l(c,c) = 2.
                q = 1.0 / std::sqrt(e);
                l[Tri(c, c)] = e * q;
            } else {
                l[Tri(i, c)] = e * q;
            }
        }
        // Row c of L⁻¹ by forward substitution.
        lInv[Tri(c, c)] = q;
        for (uint16_t j = 0; j < c; ++j) {
            double sum = 0;
            for (uint16_t k = j; k < c; ++k)
                sum += l[Tri(c, k)] * lInv[Tri(k, j)];
            lInv[Tri(c, j)] = -q * sum;
        }
    }
    // A⁻¹ = (L⁻¹)ᵀ L⁻¹
    for (uint16_t i = 0; i < m; ++i) {
        for (uint16_t j = 0; j <= i; ++j) {
            double sum = 0;
            for (uint16_t k = i; k < m; ++k)
                sum += lInv[Tri(k, i)] * lInv[Tri(k, j)];
            result.At(i, j) = sum;
            result.At(j, i) = sum;
        }
    }
    return true;
}

// Ascending powers, so {1, 2, 3} at x = 2 gives 1 + 4 + 12 = 17. Empty coefficients give 0.
double EvaluatePolynomial(const std::vector<double>& coefficients, double x)
{
    double sum = 0;
    double power = 1.0;
    for (double c : coefficients) {
        sum += c * power;
        power *= x;
    }
    return sum;
}
