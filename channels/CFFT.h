#pragma once
// Amplitude spectrum of one channel over a window of samples: the complex amplitude of each
// frequency bin, its level in decibels smoothed over neighbouring bins, the level range and
// the sample rate that gives the bins their frequencies.

#include <cstdint>
#include <memory>

class CFFT
{
public:
    // Level of a bin whose power is exactly zero; minus infinity could not be scaled or drawn.
    static constexpr float SILENT_BIN_DB = -200.0f;

    CFFT() = default;
    virtual ~CFFT();
    CFFT(const CFFT&) = delete;
    CFFT& operator=(const CFFT&) = delete;

    // Releases the arrays; the level range and sample rate keep their values.
    void Free();
    // Frees, then makes `bins` zeroed bins; false (and empty) for bins <= 1 or without memory.
    bool Allocate(uint32_t bins);

    // Spectrum of *count samples taken *samplePeriodMs apart. The transform length N is the
    // largest power of two below the count and the N samples analysed are centred in the
    // window. Fewer than 4 samples leave the previous spectrum in place.
    void Compute(const float* samples, const uint32_t* count, const int16_t* samplePeriodMs);

    float* GetMaxDb() { return &m_maxDb; }
    float* GetMinDb() { return &m_minDb; }
    float* GetSampleRate() { return &m_sampleRate; }

    // Bins N/2 + 1 after a computation (bin j at j x sampleRate / N Hz, bin N/2 always 0).
    int32_t GetBinCount() const { return m_binCount; }
    const float* GetRe() const { return m_re.get(); }
    const float* GetIm() const { return m_im.get(); }
    const float* GetLevelDb() const { return m_levelDb.get(); }

    // Level at a frequency, interpolated between bins that are taken to span 0 to the sample
    // rate, held within levelLow..levelHigh; *pixel receives its place on pixelLow..pixelHigh.
    float GetLevelAtFrequency(const float* frequency, int* pixel, int pixelLow, int pixelHigh,
                              const float* levelLow, const float* levelHigh) const;

private:
    int32_t m_binCount = 0;
    std::unique_ptr<float[]> m_re;
    std::unique_ptr<float[]> m_im;
    std::unique_ptr<float[]> m_levelDb;
    float m_maxDb = 0.0f;
    float m_minDb = 0.0f;
    float m_sampleRate = 0.0f;
};
