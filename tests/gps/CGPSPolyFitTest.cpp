#include "gps/CGPSPolyFit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CGPSPolyFit, DegreeZeroIsTheWeightedMean)
{
    CGPSPolyFit fit;
    std::vector<double> c;
    ASSERT_EQ(fit.Fit({-1, 1}, {2, 5}, {1, 2}, 0, c), 0);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_NEAR(c[0], (2 * 1.0 + 5 * 0.25) / 1.25, 1e-12);
    EXPECT_EQ(EvaluatePolynomial(c, 0), c[0]);
}

TEST(CGPSPolyFit, ThreePointsAndDegreeTwoInterpolate)
{
    CGPSPolyFit fit;
    std::vector<double> c;
    const std::vector<double> x{-100, 0, 150}, y{3, -1, 7};
    ASSERT_EQ(fit.Fit(x, y, {0.5, 0.5, 0.5}, 2, c), 0);
    ASSERT_EQ(c.size(), 3u);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(EvaluatePolynomial(c, x[i]), y[i], 1e-9);
}

TEST(CGPSPolyFit, OverdeterminedFitSatisfiesTheWeightedNormalEquations)
{
    // At the weighted least-squares optimum Xᵀ W (y - Xc) = 0 for every power.
    const std::vector<double> x{-200, -150, -100, -50, 0, 50, 100, 150, 200};
    const std::vector<double> y{1.3, 0.2, -0.4, -0.1, 0.6, 1.9, 3.1, 5.4, 7.7};
    const std::vector<double> sigma{0.5, 0.3, 0.8, 0.5, 0.2, 0.5, 1.0, 0.4, 0.6};
    CGPSPolyFit fit;
    std::vector<double> c;
    ASSERT_EQ(fit.Fit(x, y, sigma, 2, c), 0);
    ASSERT_EQ(c.size(), 3u);
    for (int power = 0; power <= 2; ++power) {
        double gradient = 0, scale = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double w = 1 / (sigma[i] * sigma[i]);
            gradient += std::pow(x[i], power) * w * (y[i] - EvaluatePolynomial(c, x[i]));
            scale += std::pow(std::fabs(x[i]), power) * w * std::fabs(y[i]);
        }
        EXPECT_NEAR(gradient / scale, 0, 1e-10) << power;
    }
}

TEST(CGPSPolyFit, FailuresLeaveNoOrPreviousCoefficients)
{
    CGPSPolyFit fit;
    std::vector<double> c{9, 9};
    // All x equal and degree 1: the second pivot is exactly 0.
    EXPECT_NE(fit.Fit({0, 0, 0}, {1, 2, 3}, {1, 1, 1}, 1, c), 0);
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(EvaluatePolynomial(c, 5), 0.0);

    c = {9, 9};
    EXPECT_NE(fit.Fit({0, 1}, {1}, {1, 1}, 1, c), 0); // unequal lengths
    EXPECT_EQ(c, (std::vector<double>{9, 9}));

    // A standard deviation of 0 gives no usable value (the passes store 0 for it).
    c.clear();
    fit.Fit({-1, 0, 1}, {1, 2, 3}, {1, 0, 1}, 1, c);
    EXPECT_FALSE(!c.empty() && std::isfinite(EvaluatePolynomial(c, 0.5)));
}

TEST(CGPSPolyFit, ReusedFitsEqualFreshOnes)
{
    // One fitter across a sequence of fits, as the passes use it, against a fresh fitter each time.
    struct Step
    {
        std::vector<double> x, y, sigma;
        uint8_t degree;
    };
    const Step steps[] = {
        {{-100, 0, 100, 200}, {1, 2, 4, 7}, {0.5, 0.5, 0.5, 0.5}, 2},
        {{-100, 0, 100, 200}, {3, -1, 0, 2}, {0.5, 0.5, 0.5, 0.5}, 2}, // same times and sigmas
        {{-100, 0, 100, 200}, {3, -1, 0, 2}, {0.5, 0.1, 0.5, 0.5}, 2}, // another sigma
        {{-100, 0, 100, 200}, {3, -1, 0, 2}, {0.5, 0.1, 0.5, 0.5}, 1}, // another degree
        {{-50, 0, 100, 200}, {3, -1, 0, 2}, {0.5, 0.1, 0.5, 0.5}, 1},  // another time
        {{0, 0, 0}, {1, 2, 3}, {1, 1, 1}, 1},                           // fails
        {{0, 0, 0}, {4, 5, 6}, {1, 1, 1}, 1},                           // fails again
        {{0, 1, 2}, {4, 5, 6}, {1, 1, 1}, 1},
    };
    CGPSPolyFit reused;
    for (const Step& step : steps) {
        std::vector<double> kept{7}, fresh{7};
        const int keptResult = reused.Fit(step.x, step.y, step.sigma, step.degree, kept);
        const int freshResult = CGPSPolyFit().Fit(step.x, step.y, step.sigma, step.degree, fresh);
        EXPECT_EQ(keptResult, freshResult);
        EXPECT_EQ(kept, fresh);
    }
}

} // namespace
