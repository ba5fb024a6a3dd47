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

// Permutes the length / 2 complex points of a into bit-reversed index order.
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
