// [SECTION] index
// - Shared engine: twiddle recurrence, radix-2 decimation in frequency
// - The spectrum's path: ComputeFft, FftComplex, FftBitReverse
// - Direct DFT and averaged power spectrum
// - Transforms built on one complex engine: twiddle sources (recurrence, tables), real,
//   cosine and sine transforms, and the public recurrence and table functions
// - Two-dimensional transforms and the square cosine transforms

#include "channels/FourierTransforms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double PI = std::numbers::pi;

bool IsPowerOfTwo(uint64_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// --- Shared engine --------------------------------------------------------------------------

// cos and sin of k phi for k < count from those of phi, by the three-term recurrence
// cos((k + 1) phi) = cos((k - 1) phi) - 2 sin(phi) sin(k phi) (and its sine twin).
void FillByRecurrence(int count, double cosPhi, double sinPhi, double* c, double* s)
{
    for (int k = 0; k < count; ++k) {
        if (k == 0) {
            c[k] = 1.0;
            s[k] = 0.0;
        } else if (k == 1) {
            c[k] = cosPhi;
            s[k] = sinPhi;
        } else {
            c[k] = c[k - 2] - 2.0 * sinPhi * s[k - 1];
            s[k] = s[k - 2] + 2.0 * sinPhi * c[k - 1];
        }
    }
}

// Radix-2 decimation in frequency over `points` complex points (a power of two), in place,
// natural order out. stageTwiddles(span, half, cos, sin) gives w^j, j < half, of the stage
// whose butterflies span `span` points; the sign of w decides the transform's sign.
template <class StageTwiddles>
void RunDecimationInFrequency(double* a, int points, StageTwiddles&& stageTwiddles)
{
    if (points < 2)
        return;
    std::vector<double> wCos(points / 2);
    std::vector<double> wSin(points / 2);
    for (int span = points; span >= 4; span /= 2) {
        const int half = span / 2;
        stageTwiddles(span, half, wCos.data(), wSin.data());
        for (int block = 0; block < points; block += span) {
            for (int j = 0; j < half; ++j) {
                double* top = a + 2 * (block + j);
                double* bottom = a + 2 * (block + j + half);
                const double diffRe = top[0] - bottom[0];
                const double diffIm = top[1] - bottom[1];
                top[0] += bottom[0];
                top[1] += bottom[1];
                bottom[0] = diffRe * wCos[j] - diffIm * wSin[j];
                bottom[1] = diffRe * wSin[j] + diffIm * wCos[j];
            }
        }
    }
    for (int k = 0; k < points; k += 2) {
        double* first = a + 2 * k;
        double* second = first + 2;
        const double sumRe = first[0] + second[0];
        const double sumIm = first[1] + second[1];
        second[0] = first[0] - second[0];
        second[1] = first[1] - second[1];
        first[0] = sumRe;
        first[1] = sumIm;
    }
    if (points > 2)
        FftBitReverse(2 * points, a);
}

} // namespace

// --- The spectrum's path ---------------------------------------------------------------------

void ComputeFft(const float* samples, uint32_t* count, float** re, float** im)
{
    if (!samples || !count || !re || !im || *count < 2)
        return;
    const uint32_t n = *count;
    uint64_t power = 2;
    while (power < n)
        power *= 2;
    const uint32_t length = static_cast<uint32_t>(power / 2);
    const uint32_t start = (n - length) / 2;

    // The transform takes its length as an int of doubles.
    if (length > static_cast<uint32_t>(INT32_MAX / 2))
        return;
    std::vector<double> buffer;
    std::unique_ptr<float[]> outRe(new (std::nothrow) float[length]);
    std::unique_ptr<float[]> outIm(new (std::nothrow) float[length]);
    if (!outRe || !outIm)
        return;
    try {
        buffer.assign(2 * static_cast<size_t>(length), 0.0);
        for (uint32_t k = 0; k < length; ++k)
            buffer[2 * k] = samples[start + k];
        FftComplex(static_cast<int>(2 * length), std::cos(PI / length), std::sin(PI / length),
                   buffer.data());
    } catch (const std::bad_alloc&) {
        return;
    }
    for (uint32_t k = 0; k < length; ++k) {
        outRe[k] = static_cast<float>(buffer[2 * k]);
        outIm[k] = static_cast<float>(buffer[2 * k + 1]);
    }
    *re = outRe.release();
    *im = outIm.release();
    *count = length;
}

void FftComplex(int length, double cosTheta, double sinTheta, double* a)
{
    const int points = length / 2;
    if (points < 2 || !IsPowerOfTwo(points))
        return;
    // Each stage doubles the angle of the one before, starting from pi / M.
    double halfCos = cosTheta;
    double halfSin = sinTheta;
    RunDecimationInFrequency(a, points, [&](int, int half, double* wCos, double* wSin) {
        const double stageCos = 1.0 - 2.0 * halfSin * halfSin;
        const double stageSin = 2.0 * halfSin * halfCos;
        halfCos = stageCos;
        halfSin = stageSin;
        FillByRecurrence(half, stageCos, stageSin, wCos, wSin);
    });
}

void FftBitReverse(int length, double* a)
{
    const int points = length / 2;
    if (points < 2 || !IsPowerOfTwo(points))
        return;
    for (int i = 0, reversed = 0; i < points; ++i) {
        if (i < reversed) {
            std::swap(a[2 * i], a[2 * reversed]);
            std::swap(a[2 * i + 1], a[2 * reversed + 1]);
        }
        // Increment the bit-reversed counter: carry from the top bit downwards.
        int bit = points / 2;
        while (bit >= 1 && (reversed & bit)) {
            reversed ^= bit;
            bit /= 2;
        }
        reversed |= bit;
    }
}

// --- Direct DFT and averaged power spectrum --------------------------------------------------

int DftDirect(int direction, uint32_t n, double* re, double* im)
{
    if (!re || !im)
        return 0;
    const auto clear = [&] {
        for (uint32_t k = 0; k < n; ++k) {
            re[k] = 0.0;
            im[k] = 0.0;
        }
    };
    if (n <= 1) {
        clear();
        return 0;
    }
    std::vector<double> outRe;
    std::vector<double> outIm;
    try {
        outRe.assign(n, 0.0);
        outIm.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        clear();
        return 0;
    }
    for (uint32_t k = 0; k < n; ++k) {
        double sumRe = 0.0;
        double sumIm = 0.0;
        for (uint32_t j = 0; j < n; ++j) {
            // j k taken modulo n keeps the angle small and exact.
            const uint64_t turn = static_cast<uint64_t>(j) * k % n;
            const double angle = -direction * 2.0 * PI * static_cast<double>(turn) / n;
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            sumRe += re[j] * c - im[j] * s;
            sumIm += re[j] * s + im[j] * c;
        }
        outRe[k] = sumRe;
        outIm[k] = sumIm;
    }
    const double scale = direction == 1 ? 1.0 : 1.0 / n;
    for (uint32_t k = 0; k < n; ++k) {
        re[k] = outRe[k] * scale;
        im[k] = outIm[k] * scale;
    }
    return -1;
}

namespace {

// Forward (exp(-i)) radix-2 FFT of `length` complex floats: bit reversal, then butterflies.
void FrameFft(float* re, float* im, int length)
{
    for (int i = 0, reversed = 0; i < length; ++i) {
        if (i < reversed) {
            std::swap(re[i], re[reversed]);
            std::swap(im[i], im[reversed]);
        }
        int bit = length / 2;
        while (bit >= 1 && (reversed & bit)) {
            reversed ^= bit;
            bit /= 2;
        }
        reversed |= bit;
    }
    float twiddleCos[AVERAGED_FRAME_LENGTH / 2];
    float twiddleSin[AVERAGED_FRAME_LENGTH / 2];
    for (int j = 0; j < length / 2; ++j) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) /
                            static_cast<float>(length);
        twiddleCos[j] = std::cos(angle);
        twiddleSin[j] = -std::sin(angle);
    }
    for (int span = 2; span <= length; span *= 2) {
        const int half = span / 2;
        const int stride = length / span;
        for (int block = 0; block < length; block += span) {
            for (int j = 0; j < half; ++j) {
                const float wr = twiddleCos[j * stride];
                const float wi = twiddleSin[j * stride];
                const int top = block + j;
                const int bottom = top + half;
                const float tr = re[bottom] * wr - im[bottom] * wi;
                const float ti = re[bottom] * wi + im[bottom] * wr;
                re[bottom] = re[top] - tr;
                im[bottom] = im[top] - ti;
                re[top] += tr;
                im[top] += ti;
            }
        }
    }
}

} // namespace

void PowerSpectrumAveraged(const float* samples, int n, int samplePeriodMs,
                           AVERAGED_SPECTRUM* record)
{
    if (!samples || !record || samplePeriodMs == 0 || n < 2)
        return;
    int frame = AVERAGED_FRAME_LENGTH;
    while (frame > n)
        frame /= 2;
    const int frames = n / frame;
    const int start = (n - frames * frame) / 2;
    record->frameLength = frame;
    record->frameCount = frames;
    record->blockStart = start;
    record->dt = static_cast<float>(samplePeriodMs) / 1000.0f;
    record->nyquist = 0.5f / record->dt;
    record->block = samples + start;

    float sum = 0.0f;
    for (int k = 0; k < frames * frame; ++k)
        sum += record->block[k];
    record->mean = sum / static_cast<float>(frames * frame);

    for (int k = 0; k < AVERAGED_FRAME_LENGTH; ++k) {
        record->re[k] = 0.0f;
        record->im[k] = 0.0f;
    }
    float re[AVERAGED_FRAME_LENGTH];
    float im[AVERAGED_FRAME_LENGTH];
    for (int f = 0; f < frames; ++f) {
        for (int k = 0; k < frame; ++k) {
            re[k] = record->block[f * frame + k] - record->mean;
            im[k] = 0.0f;
        }
        FrameFft(re, im, frame);
        for (int k = 0; k < frame; ++k) {
            record->re[k] += re[k];
            record->im[k] += im[k];
        }
    }
    for (int k = 0; k < frame; ++k) {
        record->re[k] /= static_cast<float>(frames);
        record->im[k] /= static_cast<float>(frames);
    }

    const float scale = static_cast<float>(frame) * static_cast<float>(frame);
    const auto power = [&](int k) { return record->re[k] * record->re[k] + record->im[k] * record->im[k]; };
    const int half = frame / 2;
    for (int k = 0; k <= AVERAGED_FRAME_LENGTH / 2; ++k) {
        record->power[k] = 0.0f;
        record->frequency[k] = 0.0f;
    }
    record->power[0] = power(0) / scale;
    for (int k = 1; k < half; ++k)
        record->power[k] = (power(k) + power(frame - k)) / scale;
    if (half > 0)
        record->power[half] = power(half) / scale;
    for (int k = 0; k <= half; ++k)
        record->frequency[k] = static_cast<float>(k) / (static_cast<float>(frame) * record->dt);

    float largest = 0.0f;
    for (int k = 0; k < half; ++k)
        largest = std::max(largest, record->power[k]);
    record->maxPower = largest;
    // A block without variation has no power to scale.
    if (largest > 0.0f) {
        for (int k = 0; k < half; ++k)
            record->power[k] = record->power[k] * 950.0f / largest;
    }
}

// --- Transforms built on one complex engine --------------------------------------------------

namespace {

// Where a transform's twiddle factors come from: a recurrence from one base angle, or the
// tables kept in the caller's work area. Everything else is shared.
class TwiddleSource
{
public:
    virtual ~TwiddleSource() = default;
    // Unnormalised complex DFT of `points` points (a power of two), sign +1: exp(+2 pi i ...).
    virtual void Complex(double* a, int points, int sign) = 0;
    // cos and sin of 2 pi k / period for k < count.
    virtual void Angles(int count, int period, double* c, double* s) = 0;
};

// Twiddles from the base angle pi / base given by its cosine and sine; coarser angles come
// from doubling it, their multiples from the recurrence.
class RecurrenceTwiddles final : public TwiddleSource
{
public:
    RecurrenceTwiddles(double cosTheta, double sinTheta, int base)
        : m_cos(cosTheta), m_sin(std::fabs(sinTheta)), m_base(base)
    {
    }

    void Complex(double* a, int points, int sign) override
    {
        double c = 0.0;
        double s = 0.0;
        AngleOfPiOver(points, c, s);
        FftComplex(2 * points, c, sign * s, a);
    }

    void Angles(int count, int period, double* c, double* s) override
    {
        double cosPhi = 0.0;
        double sinPhi = 0.0;
        AngleOfPiOver(period / 2, cosPhi, sinPhi);
        FillByRecurrence(count, cosPhi, sinPhi, c, s);
    }

private:
    // cos and sin of pi / denominator, denominator = base / 2^m.
    void AngleOfPiOver(int denominator, double& c, double& s) const
    {
        c = m_cos;
        s = m_sin;
        for (int d = m_base; d > denominator && d > 1; d /= 2) {
            const double doubledCos = 1.0 - 2.0 * s * s;
            s = 2.0 * s * c;
            c = doubledCos;
        }
    }

    double m_cos;
    double m_sin;
    int m_base;
};

int ReverseBits(int value, int bits)
{
    int reversed = 0;
    for (int b = 0; b < bits; ++b) {
        reversed = (reversed << 1) | (value & 1);
        value >>= 1;
    }
    return reversed;
}

int Log2(int powerOfTwo)
{
    int bits = 0;
    while ((1 << bits) < powerOfTwo)
        ++bits;
    return bits;
}

// Rotates (c, s) by quarter turns.
void RotateQuarterTurns(int quarters, double& c, double& s)
{
    const double c0 = c;
    const double s0 = s;
    switch (quarters & 3) {
    case 1: c = -s0; s = c0; break;
    case 2: c = -c0; s = -s0; break;
    case 3: c = s0; s = -c0; break;
    default: break;
    }
}

// Twiddles read from the tables in w (built or enlarged on demand): the twiddle table holds a
// quarter turn in steps of pi / nw, the cosine table a quarter turn in steps of pi / 2nc.
class TableTwiddles final : public TwiddleSource
{
public:
    TableTwiddles(int twiddleEntries, int cosineEntries, int* ip, double* w) : m_ip(ip), m_w(w)
    {
        if (ip[0] < twiddleEntries)
            FftMakeTwiddleTable(twiddleEntries, ip, w);
        if (ip[1] < cosineEntries)
            FftMakeCosTable(cosineEntries, ip, w + ip[0]);
    }

    void Complex(double* a, int points, int sign) override
    {
        const int nw = m_ip[0];
        RunDecimationInFrequency(a, points, [&](int span, int half, double* c, double* s) {
            const int step = 2 * nw / span;
            for (int j = 0; j < half; ++j) {
                Twiddle(j * step, c[j], s[j]);
                s[j] *= sign;
            }
        });
    }

    void Angles(int count, int period, double* c, double* s) override
    {
        const int nc = m_ip[1];
        const int step = period > 0 ? 4 * nc / period : 0;
        for (int k = 0; k < count; ++k)
            Cosine(k * step, c[k], s[k]);
    }

private:
    // cos and sin of m pi / nw.
    void Twiddle(int m, double& c, double& s) const
    {
        const int quarter = m_ip[0] / 2;
        c = 1.0;
        s = 0.0;
        if (quarter <= 1) {
            RotateQuarterTurns(m, c, s);
            return;
        }
        const int pair = ReverseBits(m % quarter, Log2(quarter));
        c = m_w[2 * pair];
        s = m_w[2 * pair + 1];
        RotateQuarterTurns(m / quarter, c, s);
    }

    // cos and sin of m pi / 2nc.
    void Cosine(int m, double& c, double& s) const
    {
        const int nc = m_ip[1];
        const double* table = m_w + m_ip[0];
        c = 1.0;
        s = 0.0;
        if (nc <= 1) {
            RotateQuarterTurns(m, c, s);
            return;
        }
        const int r = m % nc;
        c = 2.0 * table[r];
        s = r == 0 ? 0.0 : 2.0 * table[nc - r];
        RotateQuarterTurns(m / nc, c, s);
    }

    int* m_ip;
    double* m_w;
};

struct Complex2
{
    double re;
    double im;
};

Complex2 Multiply(Complex2 a, Complex2 b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Complex2 Conjugate(Complex2 a)
{
    return {a.re, -a.im};
}

// Real DFT of n samples through the complex DFT of the n/2 pairs (even, odd) and one split
// step; result packed as described for FftReal.
void RealForward(int n, double* a, TwiddleSource& twiddles)
{
    const int half = n / 2;
    twiddles.Complex(a, half, +1);
    std::vector<double> c(half / 2 + 1);
    std::vector<double> s(half / 2 + 1);
    twiddles.Angles(half / 2 + 1, n, c.data(), s.data());
    const double z0Re = a[0];
    const double z0Im = a[1];
    a[0] = z0Re + z0Im;
    a[1] = z0Re - z0Im;
    for (int k = 1; 2 * k <= half; ++k) {
        const Complex2 zk{a[2 * k], a[2 * k + 1]};
        const Complex2 zm{a[2 * (half - k)], a[2 * (half - k) + 1]};
        const Complex2 even{(zk.re + zm.re) / 2.0, (zk.im - zm.im) / 2.0};
        const Complex2 odd{(zk.im + zm.im) / 2.0, -(zk.re - zm.re) / 2.0};
        const Complex2 turned = Multiply({c[k], s[k]}, odd);
        a[2 * k] = even.re + turned.re;
        a[2 * k + 1] = even.im + turned.im;
        if (k != half - k) {
            a[2 * (half - k)] = even.re - turned.re;
            a[2 * (half - k) + 1] = -(even.im - turned.im);
        }
    }
}

// The inverse of RealForward, multiplied by n / 2.
void RealInverse(int n, double* a, TwiddleSource& twiddles)
{
    const int half = n / 2;
    std::vector<double> c(half / 2 + 1);
    std::vector<double> s(half / 2 + 1);
    twiddles.Angles(half / 2 + 1, n, c.data(), s.data());
    const double x0 = a[0];
    const double xHalf = a[1];
    a[0] = (x0 + xHalf) / 2.0;
    a[1] = (x0 - xHalf) / 2.0;
    for (int k = 1; 2 * k <= half; ++k) {
        const Complex2 xk{a[2 * k], a[2 * k + 1]};
        const Complex2 xm{a[2 * (half - k)], a[2 * (half - k) + 1]};
        const Complex2 even{(xk.re + xm.re) / 2.0, (xk.im - xm.im) / 2.0};
        const Complex2 turned{(xk.re - xm.re) / 2.0, (xk.im + xm.im) / 2.0};
        const Complex2 odd = Multiply(Conjugate({c[k], s[k]}), turned);
        // Z[k] = E + i O and Z[half - k] = conj(E) + i conj(O).
        a[2 * k] = even.re - odd.im;
        a[2 * k + 1] = even.im + odd.re;
        if (k != half - k) {
            a[2 * (half - k)] = even.re + odd.im;
            a[2 * (half - k) + 1] = -even.im + odd.re;
        }
    }
    twiddles.Complex(a, half, -1);
}

// C[k] = sum a[j] cos(pi (j + 1/2) k / n): reorder, real DFT, turn each bin by pi k / 2n.
void DctForward(int n, double* a, TwiddleSource& twiddles)
{
    if (n < 2)
        return;
    std::vector<double> v(n);
    for (int m = 0; m < n / 2; ++m) {
        v[m] = a[2 * m];
        v[n - 1 - m] = a[2 * m + 1];
    }
    RealForward(n, v.data(), twiddles);
    std::vector<double> c(n);
    std::vector<double> s(n);
    twiddles.Angles(n, 4 * n, c.data(), s.data());
    const auto bin = [&](int k) -> Complex2 {
        if (k == 0)
            return {v[0], 0.0};
        if (2 * k == n)
            return {v[1], 0.0};
        if (2 * k < n)
            return {v[2 * k], v[2 * k + 1]};
        return {v[2 * (n - k)], -v[2 * (n - k) + 1]};
    };
    for (int k = 0; k < n; ++k) {
        const Complex2 x = bin(k);
        a[k] = c[k] * x.re - s[k] * x.im;
    }
}

// C[k] = sum a[j] cos(pi j (k + 1/2) / n): the same steps backwards.
void DctInverse(int n, double* a, TwiddleSource& twiddles)
{
    if (n < 2)
        return;
    std::vector<double> c(n / 2 + 1);
    std::vector<double> s(n / 2 + 1);
    twiddles.Angles(n / 2 + 1, 4 * n, c.data(), s.data());
    const auto x = [&](int k) { return k == 0 ? 2.0 * a[0] : k == n ? 0.0 : a[k]; };
    // V[k] = exp(i pi k / 2n) (x[k] - i x[n - k]) is Hermitian; the real inverse of its
    // conjugate gives half the unscaled transform.
    std::vector<double> packed(n);
    for (int k = 0; 2 * k <= n; ++k) {
        const double re = c[k] * x(k) + s[k] * x(n - k);
        const double im = s[k] * x(k) - c[k] * x(n - k);
        if (k == 0) {
            packed[0] = re;
        } else if (2 * k == n) {
            packed[1] = re;
        } else {
            packed[2 * k] = re;
            packed[2 * k + 1] = -im;
        }
    }
    RealInverse(n, packed.data(), twiddles);
    for (int m = 0; m < n / 2; ++m) {
        a[2 * m] = packed[m];
        a[2 * m + 1] = packed[n - 1 - m];
    }
}

// S[k] = sum a[j] sin(pi (j + 1/2) k / n), k = 1..n, S[n] in a[0]: the cosine transform of
// the alternated samples, read backwards.
void DstForward(int n, double* a, TwiddleSource& twiddles)
{
    if (n < 2)
        return;
    for (int j = 1; j < n; j += 2)
        a[j] = -a[j];
    DctForward(n, a, twiddles);
    std::reverse(a + 1, a + n);
}

// S[k] = sum over j = 1..n of A[j] sin(pi j (k + 1/2) / n), A[n] in a[0].
void DstInverse(int n, double* a, TwiddleSource& twiddles)
{
    if (n < 2)
        return;
    std::reverse(a + 1, a + n);
    DctInverse(n, a, twiddles);
    for (int k = 1; k < n; k += 2)
        a[k] = -a[k];
}

// C[k] = sum over j = 0..n of a[j] cos(pi j k / n): the even outputs are the same transform
// of half the length, the odd ones an inverse cosine transform of half the length.
void CosineTransform(int n, double* a, TwiddleSource& twiddles)
{
    if (n == 1) {
        const double a0 = a[0];
        a[0] = a0 + a[1];
        a[1] = a0 - a[1];
        return;
    }
    const int half = n / 2;
    std::vector<double> sums(half + 1);
    std::vector<double> differences(half);
    for (int j = 0; j < half; ++j) {
        sums[j] = a[j] + a[n - j];
        differences[j] = a[j] - a[n - j];
    }
    sums[half] = a[half];
    CosineTransform(half, sums.data(), twiddles);
    if (half >= 2)
        DctInverse(half, differences.data(), twiddles);
    for (int m = 0; m <= half; ++m)
        a[2 * m] = sums[m];
    for (int m = 0; m < half; ++m)
        a[2 * m + 1] = differences[m];
}

// S[k] = sum over j = 1..n-1 of a[j] sin(pi j k / n): the even outputs are the same transform
// of half the length, the odd ones an inverse sine transform of half the length.
void SineTransform(int n, double* a, TwiddleSource& twiddles)
{
    a[0] = 0.0;
    if (n <= 2)
        return;
    const int half = n / 2;
    std::vector<double> differences(half);
    std::vector<double> sums(half);
    for (int j = 1; j < half; ++j) {
        differences[j] = a[j] - a[n - j];
        sums[j] = a[j] + a[n - j];
    }
    sums[0] = a[half];  // A[half] of the inverse sine transform
    SineTransform(half, differences.data(), twiddles);
    DstInverse(half, sums.data(), twiddles);
    for (int m = 1; m < half; ++m)
        a[2 * m] = differences[m];
    for (int m = 0; m < half; ++m)
        a[2 * m + 1] = sums[m];
}

// Powers of two from 2 up to a size whose derived lengths (4n at most) still fit an int.
bool IsTransformLength(int n)
{
    return n >= 2 && n <= (1 << 28) && IsPowerOfTwo(static_cast<uint64_t>(n));
}

using LineTransform = void (*)(int n, double* a, TwiddleSource& twiddles);

// theta = pi / (n x baseFactor).
void RunWithRecurrence(int n, double cosTheta, double sinTheta, int baseFactor, double* a,
                       LineTransform transform)
{
    if (!IsTransformLength(n))
        return;
    RecurrenceTwiddles twiddles(cosTheta, sinTheta, n * baseFactor);
    transform(n, a, twiddles);
}

void RunWithTables(int n, int twiddleEntries, int cosineEntries, int* ip, double* w, double* a,
                   LineTransform transform)
{
    if (!IsTransformLength(n))
        return;
    TableTwiddles twiddles(twiddleEntries, cosineEntries, ip, w);
    transform(n, a, twiddles);
}

} // namespace

void FftReal(int n, double cosTheta, double sinTheta, double* a)
{
    RunWithRecurrence(n, cosTheta, sinTheta, 1, a, sinTheta >= 0.0 ? RealForward : RealInverse);
}

void FftDct(int n, double cosTheta, double sinTheta, double* a)
{
    RunWithRecurrence(n, cosTheta, sinTheta, 2, a, sinTheta >= 0.0 ? DctInverse : DctForward);
}

void FftDst(int n, double cosTheta, double sinTheta, double* a)
{
    RunWithRecurrence(n, cosTheta, sinTheta, 2, a, sinTheta >= 0.0 ? DstInverse : DstForward);
}

void FftCosine(int n, double cosTheta, double sinTheta, double* a)
{
    RunWithRecurrence(n, cosTheta, sinTheta, 1, a, CosineTransform);
}

void FftSine(int n, double cosTheta, double sinTheta, double* a)
{
    RunWithRecurrence(n, cosTheta, sinTheta, 1, a, SineTransform);
}

void FftBitReverseReal(int n, double* a)
{
    if (!IsTransformLength(n))
        return;
    const int bits = Log2(n);
    for (int i = 0; i < n; ++i) {
        const int reversed = ReverseBits(i, bits);
        if (i < reversed)
            std::swap(a[i], a[reversed]);
    }
}

void FftMakeTwiddleTable(int nw, int* ip, double* w)
{
    ip[0] = nw;
    ip[1] = 1;
    if (nw <= 2)
        return;
    const int nwh = nw / 2;
    const double delta = std::atan(1.0) / nwh;
    w[0] = 1.0;
    w[1] = 0.0;
    w[nwh] = std::cos(delta * nwh);
    w[nwh + 1] = w[nwh];
    for (int j = 2; j < nwh; j += 2) {
        const double x = std::cos(delta * j);
        const double y = std::sin(delta * j);
        w[j] = x;
        w[j + 1] = y;
        w[nw - j] = y;
        w[nw - j + 1] = x;
    }
    FftBitReverse(nw, w);
}

void FftMakeCosTable(int nc, int* ip, double* c)
{
    ip[1] = nc;
    if (nc <= 1)
        return;
    const int nch = nc / 2;
    const double delta = std::atan(1.0) / nch;
    c[0] = 0.5;
    c[nch] = 0.5 * std::cos(delta * nch);
    for (int j = 1; j < nch; ++j) {
        c[j] = 0.5 * std::cos(delta * j);
        c[nc - j] = 0.5 * std::sin(delta * j);
    }
}

void FftTabComplex(int n, int isgn, double* a, int* ip, double* w)
{
    if (!IsTransformLength(n))
        return;
    TableTwiddles twiddles(n / 4, 0, ip, w);
    twiddles.Complex(a, n / 2, isgn >= 0 ? +1 : -1);
}

void FftTabReal(int n, int isgn, double* a, int* ip, double* w)
{
    RunWithTables(n, n / 4, n / 4, ip, w, a, isgn >= 0 ? RealForward : RealInverse);
}

void FftTabDct(int n, int isgn, double* a, int* ip, double* w)
{
    RunWithTables(n, n / 4, n, ip, w, a, isgn >= 0 ? DctInverse : DctForward);
}

void FftTabDst(int n, int isgn, double* a, int* ip, double* w)
{
    RunWithTables(n, n / 4, n, ip, w, a, isgn >= 0 ? DstInverse : DstForward);
}

void FftTabCosine(int n, double* a, double* t, int* ip, double* w)
{
    RunWithTables(n, n / 8, n / 2, ip, w, a, CosineTransform);
}

void FftTabSine(int n, double* a, double* t, int* ip, double* w)
{
    RunWithTables(n, n / 8, n / 2, ip, w, a, SineTransform);
}

void FftTab2Complex(int n, int isgn, double* a, int* ip, double* w)
{
    FftTabComplex(n, isgn, a, ip, w);
}

void FftTab2Real(int n, int isgn, double* a, int* ip, double* w)
{
    FftTabReal(n, isgn, a, ip, w);
}

void FftTab2Dct(int n, int isgn, double* a, int* ip, double* w)
{
    FftTabDct(n, isgn, a, ip, w);
}

void FftTab2Dst(int n, int isgn, double* a, int* ip, double* w)
{
    FftTabDst(n, isgn, a, ip, w);
}

void FftTab2Cosine(int n, double* a, double* t, int* ip, double* w)
{
    FftTabCosine(n, a, t, ip, w);
}

void FftTab2Sine(int n, double* a, double* t, int* ip, double* w)
{
    FftTabSine(n, a, t, ip, w);
}

// --- Two-dimensional transforms ---------------------------------------------------------------

namespace {

enum class Kind { Complex, Real, Dct, Dst };

// One transform of a row (or of a gathered column) of `length` doubles.
void TransformLine(Kind kind, int length, int isgn, double* line, int* ip, double* w)
{
    switch (kind) {
    case Kind::Complex: FftTabComplex(length, isgn, line, ip, w); break;
    case Kind::Real: FftTabReal(length, isgn, line, ip, w); break;
    case Kind::Dct: FftTabDct(length, isgn, line, ip, w); break;
    case Kind::Dst: FftTabDst(length, isgn, line, ip, w); break;
    }
}

// Transforms each column (`width` doubles wide, starting at `column`) through t.
void TransformColumns(Kind kind, int rows, int column, int width, int isgn, double** a, double* t,
                      int* ip, double* w)
{
    for (int j = 0; j < rows; ++j)
        for (int d = 0; d < width; ++d)
            t[width * j + d] = a[j][column + d];
    TransformLine(kind, width * rows, isgn, t, ip, w);
    for (int j = 0; j < rows; ++j)
        for (int d = 0; d < width; ++d)
            a[j][column + d] = t[width * j + d];
}

// Columns 0 and 1 of a row-transformed real array hold the real sequences of the rows' zero
// and half frequencies; both are transformed by one complex transform and stored as packed
// for Fft2dReal (forward), or unpacked back (inverse).
void TransformEdgeColumns(int rows, int isgn, double** a, double* t, int* ip, double* w)
{
    if (isgn >= 0) {
        TransformColumns(Kind::Complex, rows, 0, 2, +1, a, t, ip, w);
        // Z = X0 + i X1 with X0, X1 the (Hermitian) transforms of the two columns.
        for (int k = 1; 2 * k < rows; ++k) {
            const Complex2 zk{a[k][0], a[k][1]};
            const Complex2 zm{a[rows - k][0], a[rows - k][1]};
            const Complex2 x0{(zk.re + zm.re) / 2.0, (zk.im - zm.im) / 2.0};
            const Complex2 x1{(zk.im + zm.im) / 2.0, -(zk.re - zm.re) / 2.0};
            a[k][0] = x0.re;
            a[k][1] = x0.im;
            a[rows - k][1] = x1.re;
            a[rows - k][0] = -x1.im;
        }
        return;
    }
    for (int k = 1; 2 * k < rows; ++k) {
        const Complex2 x0{a[k][0], a[k][1]};
        const Complex2 x1{a[rows - k][1], -a[rows - k][0]};
        // Z[k] = X0[k] + i X1[k], Z[rows - k] = conj(X0[k]) + i conj(X1[k]).
        a[k][0] = x0.re - x1.im;
        a[k][1] = x0.im + x1.re;
        a[rows - k][0] = x0.re + x1.im;
        a[rows - k][1] = -x0.im + x1.re;
    }
    TransformColumns(Kind::Complex, rows, 0, 2, -1, a, t, ip, w);
}

void Transform2d(Kind kind, int rows, int columns, int isgn, double** a, double* t, int* ip,
                 double* w)
{
    if (!IsTransformLength(rows) || !IsTransformLength(columns))
        return;
    const bool complex = kind == Kind::Complex || kind == Kind::Real;
    const int width = complex ? 2 : 1;
    const auto transformRows = [&] {
        for (int j = 0; j < rows; ++j)
            TransformLine(kind, columns, isgn, a[j], ip, w);
    };
    const auto transformColumns = [&] {
        const Kind columnKind = kind == Kind::Real ? Kind::Complex : kind;
        const int first = kind == Kind::Real ? 2 : 0;
        if (kind == Kind::Real && rows >= 2)
            TransformEdgeColumns(rows, isgn, a, t, ip, w);
        for (int column = first; column < columns; column += width)
            TransformColumns(columnKind, rows, column, width, isgn, a, t, ip, w);
    };
    if (kind == Kind::Real && isgn < 0) {
        transformColumns();
        transformRows();
    } else {
        transformRows();
        transformColumns();
    }
}

void Transform2dWithOwnColumnBuffer(Kind kind, int rows, int columns, int isgn, double** a,
                                    int* ip, double* w)
{
    if (!IsTransformLength(rows) || !IsTransformLength(columns))
        return;
    std::vector<double> column(2 * static_cast<size_t>(rows));
    Transform2d(kind, rows, columns, isgn, a, column.data(), ip, w);
}

} // namespace

void Fft2dComplex(int rows, int columns, int isgn, double** a, int* ip, double* w)
{
    Transform2dWithOwnColumnBuffer(Kind::Complex, rows, columns, isgn, a, ip, w);
}

void Fft2dReal(int rows, int columns, int isgn, double** a, int* ip, double* w)
{
    Transform2dWithOwnColumnBuffer(Kind::Real, rows, columns, isgn, a, ip, w);
}

void Fft2dDct(int rows, int columns, int isgn, double** a, int* ip, double* w)
{
    Transform2dWithOwnColumnBuffer(Kind::Dct, rows, columns, isgn, a, ip, w);
}

void Fft2dDst(int rows, int columns, int isgn, double** a, int* ip, double* w)
{
    Transform2dWithOwnColumnBuffer(Kind::Dst, rows, columns, isgn, a, ip, w);
}

void Fft2dRowsComplex(int rows, int columns, int isgn, double** a, double* t, int* ip, double* w)
{
    Transform2d(Kind::Complex, rows, columns, isgn, a, t, ip, w);
}

void Fft2dRowsReal(int rows, int columns, int isgn, double** a, double* t, int* ip, double* w)
{
    Transform2d(Kind::Real, rows, columns, isgn, a, t, ip, w);
}

void Fft2dRowsDct(int rows, int columns, int isgn, double** a, double* t, int* ip, double* w)
{
    Transform2d(Kind::Dct, rows, columns, isgn, a, t, ip, w);
}

void Fft2dRowsDst(int rows, int columns, int isgn, double** a, double* t, int* ip, double* w)
{
    Transform2d(Kind::Dst, rows, columns, isgn, a, t, ip, w);
}

namespace {

// Orthonormal cosine transform of a size x size block: B = M A M^T (forward) or M^T A M.
void SquareDct(int size, int isgn, double** a)
{
    std::vector<double> basis(size * size);
    for (int k = 0; k < size; ++k) {
        const double weight = std::sqrt((k == 0 ? 1.0 : 2.0) / size);
        for (int j = 0; j < size; ++j)
            basis[k * size + j] = weight * std::cos(PI * (j + 0.5) * k / size);
    }
    const bool forward = isgn < 0;
    const auto m = [&](int row, int column) {
        return forward ? basis[row * size + column] : basis[column * size + row];
    };
    std::vector<double> product(size * size, 0.0);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            double sum = 0.0;
            for (int j = 0; j < size; ++j)
                sum += m(r, j) * a[j][c];
            product[r * size + c] = sum;
        }
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            double sum = 0.0;
            for (int j = 0; j < size; ++j)
                sum += product[r * size + j] * m(c, j);
            a[r][c] = sum;
        }
}

} // namespace

void Dct8x8(int isgn, double** a)
{
    SquareDct(8, isgn, a);
}

void Dct16x16(int isgn, double** a)
{
    SquareDct(16, isgn, a);
}
