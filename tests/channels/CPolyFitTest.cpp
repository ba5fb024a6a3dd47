/*
 * Tests of CPolyFit::Fit, a least-squares polynomial fit that writes into caller-owned arrays the
 * coefficients, constant term first, the fitted values, the residuals as fitted minus measured and
 * the residuals scaled by 100 / 1000, and sets a failure flag. RunFit prefills every output with a
 * marker, so tests can tell whether a refused fit wrote anything. Results are checked against
 * numpy, against an exact quadratic and against the mean for degree zero.
 */
#include "channels/CPolyFit.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

struct FitResult
{
    std::vector<double> coefficients;
    std::vector<double> fitted;
    std::vector<double> residuals;
    std::vector<double> scaled;
    bool failed = false;
};

// Output arrays start at a marker so that a refused fit can be seen to leave them alone.
constexpr double UNTOUCHED = -12345.0;

FitResult RunFit(const std::vector<double>& x, const std::vector<double>& y, int degree)
{
    const size_t n = x.size();
    // degree + 1 coefficients and one value per point for the other three arrays.
    FitResult result{std::vector<double>(degree + 1, UNTOUCHED), std::vector<double>(n, UNTOUCHED),
                     std::vector<double>(n, UNTOUCHED), std::vector<double>(n, UNTOUCHED), false};
    CPolyFit fit;
    fit.Fit(x.data(), y.data(), static_cast<int>(n), degree, result.coefficients.data(),
            result.fitted.data(), result.residuals.data(), result.scaled.data(), &result.failed);
    return result;
}

const std::vector<double> X = {0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<double> Y = {1.5, 2.25, 4.0, 8.75, 15.5, 27.0, 41.0, 60.25};

} // namespace

// Coefficients and residuals (fitted minus measured) from numpy.polyfit / polyval.
TEST(CPolyFit, MatchesNumpyLeastSquares)
{
    struct Case
    {
        int degree;
        std::vector<double> coefficients;
        std::vector<double> residuals;
    };
    const Case cases[] = {
        {1, {-8.3333333333333375, 8.1041666666666661},
         {-9.8333333333333375, -2.4791666666666714, 3.8749999999999947, 7.2291666666666625,
          8.5833333333333286, 5.1874999999999929, -0.7083333333333357, -11.854166666666671}},
        {2, {2.5520833333333219, -2.7812499999999969, 1.5550595238095228},
         {1.0520833333333219, -0.92410714285715212, -0.7901785714285805, -0.54613095238096321,
          0.80803571428570109, 0.52232142857140573, 0.84672619047616848, -0.96875000000002842}},
        {3, {1.5909090909091006, -0.26388888888890732, 0.59388528138528507, 0.091540404040403825},
         {0.090909090909100598, -0.23755411255411785, 0.17099567099565682, -0.13419913419915375,
          0.39610389610387564, -0.43885281385283292, 0.16017316017315153, -0.0075757575757720019}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        // Coefficients run from the constant term upward, e.g. degree 1 gives intercept -8.33 and
        // slope 8.10.
        const FitResult r = RunFit(X, Y, c.degree);
        EXPECT_FALSE(r.failed);
        for (size_t j = 0; j < c.coefficients.size(); ++j)
            EXPECT_NEAR(r.coefficients[j], c.coefficients[j], 1e-9);
        for (size_t i = 0; i < X.size(); ++i) {
            EXPECT_NEAR(r.residuals[i], c.residuals[i], 1e-9);
            EXPECT_DOUBLE_EQ(r.fitted[i] - Y[i], r.residuals[i]);
            // Each scaled value is the residual divided by 1000 and multiplied by 100.
            EXPECT_DOUBLE_EQ(r.scaled[i], r.residuals[i] / 1000.0 * 100.0);
        }
    }
}

TEST(CPolyFit, DegreeZeroFitsTheMean)
{
    const FitResult r = RunFit(X, Y, 0);
    const double mean = std::accumulate(Y.begin(), Y.end(), 0.0) / Y.size();
    EXPECT_FALSE(r.failed);
    // A degree-zero fit is a constant, and the least-squares constant is the mean of y.
    EXPECT_NEAR(r.coefficients[0], mean, 1e-12);
    EXPECT_NEAR(r.residuals[2], mean - Y[2], 1e-12);
}

TEST(CPolyFit, ExactPolynomialLeavesNoResidual)
{
    std::vector<double> y;
    for (double x : X)
        y.push_back(2.0 - 3.0 * x + 0.5 * x * x);
    const FitResult r = RunFit(X, y, 2);
    EXPECT_FALSE(r.failed);
    EXPECT_NEAR(r.coefficients[0], 2.0, 1e-9);
    EXPECT_NEAR(r.coefficients[1], -3.0, 1e-9);
    EXPECT_NEAR(r.coefficients[2], 0.5, 1e-9);
    for (double residual : r.residuals)
        EXPECT_NEAR(residual, 0.0, 1e-9);
}

TEST(CPolyFit, TooFewPointsAreRefusedWithoutWritingOutputs)
{
    const std::vector<double> x = {0, 1, 2};
    const std::vector<double> y = {1, 2, 5};
    // Three points with degree 2 are refused although they would fit exactly: the fit needs more
    // points than coefficients.
    const FitResult refused = RunFit(x, y, 2);
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.coefficients[0], UNTOUCHED);
    EXPECT_EQ(refused.fitted[0], UNTOUCHED);
    EXPECT_EQ(refused.residuals[2], UNTOUCHED);

    // Four points are enough for degree 2, and a negative degree is refused.
    const FitResult fourPoints = RunFit({0, 1, 2, 3}, {1, 2, 5, 10}, 2);
    EXPECT_FALSE(fourPoints.failed);
    EXPECT_TRUE(RunFit(x, y, -1).failed);
}

// The failure flag compares the determinant of the normal matrix with an absolute threshold.
TEST(CPolyFit, IllConditionedOrSingularSystemsFail)
{
    // All x equal makes the normal matrix singular.
    EXPECT_TRUE(RunFit({2, 2, 2, 2}, {1, 2, 3, 4}, 1).failed);
    // A short span of x: the fit is exact but the determinant is tiny.
    const FitResult narrow = RunFit({0, 0.001, 0.002, 0.003}, {1, 1.001, 1.002, 1.003}, 2);
    EXPECT_TRUE(narrow.failed);
    // Unlike too few points, this failure still writes the outputs; only the flag reports the tiny
    // determinant.
    EXPECT_NE(narrow.coefficients[0], UNTOUCHED);
}
