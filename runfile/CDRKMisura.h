#pragma once
// One channel of a run file as the analysis views see it: it points at the channel's records and
// samples in the run file and adds what a time window needs of a channel (the value at the cursor
// and its text, the difference and rate to a reference cursor, the histogram, the spectrum, alarm
// tests and the unit text). The run file's channel collection holds one per channel, and every
// segment holds a private one per channel, so that cursor values, histograms and spectra can differ
// from segment to segment.

#include "platform/Afx.h"

#include "channels/CFFT.h"
#include "channels/CIstogramma.h"
#include "runfile/DrkRecords.h"

#include <cstdint>
#include <memory>

class CDRK;

// The alarm switches of a channel record.
inline bool IsLowerAlarmOn(const DRK_MEASURE& record) { return (record.alarmFlags & 0x01) != 0; }
inline bool IsUpperAlarmOn(const DRK_MEASURE& record) { return (record.alarmFlags & 0x10) != 0; }

class CDRKMisura : public CObject
{
    DECLARE_DYNAMIC(CDRKMisura)

public:
    static constexpr int HISTOGRAM_BIN_CAPACITY = 50;
    static constexpr int HISTOGRAM_SUB_BINS = 20;

    // slot: the display slot whose colours the channel uses (0 for the run file's own channels).
    CDRKMisura(CDRK* owner, int index, int slot);
    ~CDRKMisura() override;
    CDRKMisura(const CDRKMisura&) = delete;
    CDRKMisura& operator=(const CDRKMisura&) = delete;

    // Linear interpolation of the samples at *t (ms from the start of the file); the last sample's
    // value at and past the last sample; 0 with fewer than 2 samples or no sample period.
    float GetValueAtTime(const uint32_t* t) const;
    // The sample at or before *t (never the last one); 0 with fewer than 2 samples or no period.
    float GetSampleAtTime(const uint32_t* t) const;
    void SetReference(const uint32_t* t);
    // Cursor value and text at *t; difference to the reference and its rate over dt ms (rate 0
    // when dt is 0). Returns dt.
    uint32_t SetCursor(const uint32_t* t, uint32_t dt);
    void SetSpareText(float x);

    // Spectrum of the window's samples; returns the spectrum's sample rate (Hz), 0 when the window
    // holds none of the channel's samples.
    float ComputeSpectrum(uint32_t start, uint32_t duration);
    // Histogram of the window's samples between the limits (the record's plot range where a limit
    // is null). *maxTime and *maxPercent are raised to the histogram's largest bin time and share.
    void ComputeHistogram(uint32_t start, uint32_t duration, int binCount, float* maxTime, float* maxPercent,
                          const float* low = nullptr, const float* high = nullptr);
    // Two-channel histogram: the second channel resampled to this channel's period, split by the
    // bins of this one.
    void ComputeHistogramVs(CDRKMisura* second, uint32_t start, uint32_t duration, int binCount, int subBinCount,
                            float* maxTime, float* maxPercent, const float* lowA = nullptr,
                            const float* highA = nullptr, const float* lowB = nullptr, const float* highB = nullptr);

    CString* GetUnitText(CString* out) const;
    // "name (low, high) unit".
    CString* FormatLabel(CString* out) const;
    bool IsBelowLowerAlarm() const;
    bool IsAboveUpperAlarm() const;
    // The value at *t on the integer scale a..b: *out clamped into the scale, the result unclamped.
    int MapValueAtTime(const uint32_t* t, int* out, int a, int b) const;
    int MapCursorValue(int a, int b) const;

    bool IsShown() const;
    // The channel's colour for its slot in the run file's display profile; null when it has none.
    COLORREF* GetColour() const;
    // Display flags: each changes the record or run-time record, marks the run file modified and
    // writes the profile's entry for the channel.
    void SetShown(int shown);
    void SetOverlappedScale(int value);
    void SetMixedScale(int value);
    void SetMixedPane(int pane);

    CDRK* GetOwner() const { return m_owner; }
    int GetIndex() const { return m_index; }
    int GetSlot() const { return m_slot; }
    uint32_t GetSampleCount() const { return m_sampleCount; }
    const float* GetSamples() const { return m_samples; }
    DRK_MEASURE* GetRecord() const { return m_record; }
    DRK_MEASURE_EXT* GetExtRecord() const { return m_extRecord; }
    DRK_MEASURE_RT* GetRuntime() const { return m_runtime; }
    float* GetPlotLow() const { return &m_record->plotMin; }
    float* GetPlotHigh() const { return &m_record->plotMax; }
    int GetOverlappedScale() const { return m_runtime->scaleOverlapped; }
    int GetMixedScale() const { return m_runtime->scaleMixed; }
    int32_t* GetMixedPane() const { return &m_runtime->mixedPane; }
    int16_t* GetSamplePeriod() const { return &m_runtime->periodMs; }
    const CString& GetValueFormat() const { return m_valueFormat; }

    float GetCursorValue() const { return m_cursorValue; }
    const CString& GetCursorText() const { return m_cursorText; }
    const CString& GetSpareText() const { return m_spareText; }
    float GetReferenceValue() const { return m_referenceValue; }
    float GetDifference() const { return m_difference; }
    float GetRate() const { return m_rate; }
    // Made when first asked for: with its sub-histograms it takes about 56 KB, and most channels
    // of a run are never shown as a histogram.
    CIstogramma* GetHistogram() const;
    CFFT& GetSpectrum() { return m_spectrum; }
    // The second channel resampled by the last two-channel histogram; null before one.
    const float* GetResampled() const { return m_resampled.get(); }

private:
    int16_t Period() const { return m_runtime != nullptr ? m_runtime->periodMs : 0; }
    // The window's first sample and, in *count, how many window samples the channel holds; null
    // when it holds none.
    const float* WindowSamples(uint32_t start, uint32_t duration, uint32_t* count) const;
    CString ChannelName() const;
    // Marks the run file modified.
    void Touch();

    std::unique_ptr<float[]> m_resampled;
    CFFT m_spectrum;
    CDRK* m_owner;
    int32_t m_index;
    int32_t m_slot;
    uint32_t m_sampleCount = 0;
    float* m_samples = nullptr;             // the run file's samples, not owned
    DRK_MEASURE* m_record = nullptr;        // the run file's records, not owned
    DRK_MEASURE_EXT* m_extRecord = nullptr;
    DRK_MEASURE_RT* m_runtime = nullptr;
    float m_cursorValue = 0.0f;
    CString m_cursorText;
    CString m_spareText;
    float m_referenceValue = 0.0f;
    float m_difference = 0.0f;
    float m_rate = 0.0f;
    CString m_valueFormat;
    mutable std::unique_ptr<CIstogramma> m_histogram;
};
