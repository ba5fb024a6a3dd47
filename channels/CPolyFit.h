#pragma once
// Least-squares polynomial fit through the normal equations, in double precision.

class CPolyFit
{
public:
    CPolyFit() = default;
    virtual ~CPolyFit() = default;

    // Fits c[0] + c[1] x + ... + c[degree] x^degree to the n points (x[i], y[i]).
    // coefficients holds degree + 1 elements, fitted, residuals and scaledResiduals n each.
    // residuals are fitted minus measured; scaledResiduals one tenth of them.
    // With fewer than degree + 2 points (or a negative degree) only *failed is written.
    // An ill-conditioned system still writes the outputs but sets *failed.
    void Fit(const double* x, const double* y, int n, int degree, double* coefficients,
             double* fitted, double* residuals, double* scaledResiduals, bool* failed);
};
