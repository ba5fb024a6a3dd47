#pragma once
// Discrete Fourier transforms: the selection and transform behind a channel's spectrum, and
// a general set of complex, real, cosine and sine transforms in one and two dimensions.
//
// A complex array of M points is 2M doubles, interleaved (real part, imaginary part).
// Lengths named n count doubles and are powers of two.

#include <cstdint>

// --- The spectrum's path ---------------------------------------------------------------------

// Transforms the centred window of the largest power of two N below *count samples
// (n = 1024 gives N = 512, n = 1025 gives N = 1024). On return *count = N and *re, *im point
// to new arrays of N floats that the caller frees with delete[]. Nothing is written when an
// argument is null, fewer than 2 samples are given or memory runs out.
void ComputeFft(const float* samples, uint32_t* count, float** re, float** im);

// In-place complex DFT of length / 2 points: X[k] = sum x[j] exp(+2 pi i j k / M) when called
// with cos(pi / M), sin(pi / M), the opposite sign with -sin(pi / M). Unnormalised, natural
// order. The twiddle factors come from a recurrence, not from a table.
void FftComplex(int length, double cosTheta, double sinTheta, double* a);

// Permutes the length / 2 complex points of a into bit-reversed index order (a count that is
// not a power of two is left alone).
void FftBitReverse(int length, double* a);

// --- Direct DFT and averaged power spectrum --------------------------------------------------

// O(n^2) DFT of n complex points in place. direction 1: exp(-2 pi i j k / n), unscaled; any
// other d: exp(-d 2 pi i j k / n) divided by n (d = -1 is the inverse). Returns -1 on success,
// 0 without change for a null array, 0 with both arrays cleared when n <= 1 or without memory.
int DftDirect(int direction, uint32_t n, double* re, double* im);

constexpr int AVERAGED_FRAME_LENGTH = 128;

struct AVERAGED_SPECTRUM
{
    int frameLength = 0;   // L: 128, or the largest power of two not above a shorter count
    int frameCount = 0;    // F = n / L
    int blockStart = 0;    // first sample of the centred block of F x L samples
    float dt = 0.0f;       // seconds between samples
    float nyquist = 0.0f;  // 0.5 / dt
    const float* block = nullptr;
    float re[AVERAGED_FRAME_LENGTH] = {};  // frame-averaged transform
    float im[AVERAGED_FRAME_LENGTH] = {};
    float power[AVERAGED_FRAME_LENGTH / 2 + 1] = {};
    float frequency[AVERAGED_FRAME_LENGTH / 2 + 1] = {};
    float mean = 0.0f;      // mean of the block, removed before the transforms
    float maxPower = 0.0f;  // largest of power[0..L/2 - 1] before it is scaled to 950
};

// Frame-averaged power spectrum in single precision; nothing is done when samplePeriodMs is 0
// or fewer than 2 samples are given.
void PowerSpectrumAveraged(const float* samples, int n, int samplePeriodMs,
                           AVERAGED_SPECTRUM* record);

// --- Transforms with recurrence twiddles -----------------------------------------------------
// Called with the cosine and sine of a base angle theta; the sign of sinTheta selects the
// direction. theta is pi / n for FftReal, FftCosine and FftSine, pi / (2n) for FftDct and
// FftDst. Lengths that are not powers of two (or below 2) leave the data unchanged.

// Real DFT of n samples. sinTheta >= 0: a[0] = R[0], a[1] = R[n/2], a[2k] = R[k],
// a[2k+1] = I[k] with R[k] = sum a[j] cos(2 pi j k / n), I[k] = sum a[j] sin(2 pi j k / n);
// sinTheta < 0 takes that packing back to the samples, multiplied by n / 2.
void FftReal(int n, double cosTheta, double sinTheta, double* a);
// sinTheta >= 0: C[k] = sum a[j] cos(pi j (k + 1/2) / n) (the inverse transform, unscaled);
// sinTheta < 0: C[k] = sum a[j] cos(pi (j + 1/2) k / n).
void FftDct(int n, double cosTheta, double sinTheta, double* a);
// sinTheta >= 0: S[k] = sum over j = 1..n of A[j] sin(pi j (k + 1/2) / n) with A[n] read
// from a[0]; sinTheta < 0: S[k] = sum a[j] sin(pi (j + 1/2) k / n) for k = 1..n, S[n]
// written to a[0].
void FftDst(int n, double cosTheta, double sinTheta, double* a);
// C[k] = sum over j = 0..n of a[j] cos(pi j k / n), k = 0..n (n + 1 values).
void FftCosine(int n, double cosTheta, double sinTheta, double* a);
// S[k] = sum over j = 1..n-1 of a[j] sin(pi j k / n), k = 1..n-1; a[0] becomes 0.
void FftSine(int n, double cosTheta, double sinTheta, double* a);
// Permutes n doubles into bit-reversed index order (an involution).
void FftBitReverseReal(int n, double* a);

// --- Transforms with twiddle tables -----------------------------------------------------------
// ip[0] and ip[1] hold the sizes of the twiddle table and of the cosine table kept in w
// (twiddle table first, cosine table after it); ip[0] = 0 makes the first call build them.
// w holds n/4 doubles for the complex transform, n/2 for the real one, 5n/4 for the cosine
// and sine transforms and 5n/8 for the symmetric ones. isgn >= 0 and < 0 select the
// direction as the sign of sinTheta does above; the results are those of the functions above.

void FftTabComplex(int n, int isgn, double* a, int* ip, double* w);
void FftTabReal(int n, int isgn, double* a, int* ip, double* w);
void FftTabDct(int n, int isgn, double* a, int* ip, double* w);
void FftTabDst(int n, int isgn, double* a, int* ip, double* w);
// t: work area of n/2 + 1 doubles (not needed here; kept for the callers' layout).
void FftTabCosine(int n, double* a, double* t, int* ip, double* w);
void FftTabSine(int n, double* a, double* t, int* ip, double* w);

// The same six transforms, tables and results.
void FftTab2Complex(int n, int isgn, double* a, int* ip, double* w);
void FftTab2Real(int n, int isgn, double* a, int* ip, double* w);
void FftTab2Dct(int n, int isgn, double* a, int* ip, double* w);
void FftTab2Dst(int n, int isgn, double* a, int* ip, double* w);
void FftTab2Cosine(int n, double* a, double* t, int* ip, double* w);
void FftTab2Sine(int n, double* a, double* t, int* ip, double* w);

// Builds the twiddle table of nw entries (cos and sin of q pi / nw, q < nw / 2, in
// bit-reversed order of the pairs) and the cosine table of nc entries (0.5 cos(j pi / 2nc)).
void FftMakeTwiddleTable(int nw, int* ip, double* w);
void FftMakeCosTable(int nc, int* ip, double* c);

// --- Two-dimensional transforms ---------------------------------------------------------------
// a: `rows` pointers to rows of `columns` doubles. Complex: each row holds columns / 2 complex
// points; X[k1][k2] = sum x[j1][j2] exp(+-2 pi i (j1 k1 / rows + j2 k2 / (columns / 2))).
// Real (isgn >= 0): R + iI = sum a[j1][j2] exp(+2 pi i (j1 k1 / rows + j2 k2 / columns)),
// packed as a[k1][2 k2] = R[k1][k2], a[k1][2 k2 + 1] = I[k1][k2] for 0 < k2 < columns / 2;
// columns 0 and 1 hold k2 = 0 and k2 = columns / 2: a[k1][0] = R[k1][0], a[k1][1] = I[k1][0]
// and a[rows - k1][1] = R[k1][columns / 2], a[rows - k1][0] = -I[k1][columns / 2] for
// 0 < k1 < rows / 2; a[0][0], a[0][1], a[rows/2][0], a[rows/2][1] hold R of (0, 0),
// (0, columns/2), (rows/2, 0), (rows/2, columns/2). isgn < 0 takes that packing back,
// multiplied by rows x columns / 2. Cosine and sine: the one-dimensional transform of each
// row, then of each column. Tables as above, sized for the longer of rows and columns.

void Fft2dComplex(int rows, int columns, int isgn, double** a, int* ip, double* w);
void Fft2dReal(int rows, int columns, int isgn, double** a, int* ip, double* w);
void Fft2dDct(int rows, int columns, int isgn, double** a, int* ip, double* w);
void Fft2dDst(int rows, int columns, int isgn, double** a, int* ip, double* w);

// The same, with t a work area of 2 x rows doubles for the columns.
void Fft2dRowsComplex(int rows, int columns, int isgn, double** a, double* t, int* ip, double* w);
void Fft2dRowsReal(int rows, int columns, int isgn, double** a, double* t, int* ip, double* w);
void Fft2dRowsDct(int rows, int columns, int isgn, double** a, double* t, int* ip, double* w);
void Fft2dRowsDst(int rows, int columns, int isgn, double** a, double* t, int* ip, double* w);

// Orthonormal two-dimensional cosine transforms of 8 x 8 and 16 x 16 values:
// isgn < 0: C[k1][k2] = (2 / N) w(k1) w(k2) sum a[j1][j2] cos(pi (j1 + 1/2) k1 / N)
// cos(pi (j2 + 1/2) k2 / N), w(0) = 1 / sqrt 2, w(k) = 1 otherwise; isgn >= 0 the inverse.
void Dct8x8(int isgn, double** a);
void Dct16x16(int isgn, double** a);
