/*
 * Wraps one channel of the run-file model. The constructor caches pointers to the owner's measure
 * record, extended record, runtime data and float samples, and picks a value format. Values at a
 * time come from linear interpolation over the channel period. SetCursor stores the value that the
 * alarm checks and MapCursorValue read later. Spectrum and histogram work turns a time window into
 * a pointer and a count inside the channel's samples, then hands them to the spectrum object or to
 * a histogram built on first use. The display setters write the runtime or measure record, mark
 * the owner modified and store the choice in the owner's profile.
 */
#include "runfile/CDRKMisura.h"

#include "channels/CConversioneSensori.h"
#include "runfile/CDRK.h"
#include "runfile/StoredText.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CDRKMisura, CObject)

namespace {

constexpr int MIXED_PANES = 6;
constexpr const char* DEFAULT_VALUE_FORMAT = "%.2f";

} // namespace

CDRKMisura::CDRKMisura(CDRK* owner, int index, int slot) :
    m_owner(owner),
    m_index(index),
    m_slot(slot)
{
    m_record = owner->GetMeasureRecord(index);
    m_extRecord = owner->GetMeasureExtRecord(index);
    m_runtime = owner->GetMeasureRuntime(index);
    m_samples = owner->GetFloatSamples(index);
    // With no record the count is zero, so the sample lookups return 0 and WindowSamples finds no
    // window.
    m_sampleCount = m_record != nullptr ? m_record->sampleCount : 0;
    const CConversioneSensori* converter = owner->GetConverter();
    // The converter chooses the format from the record's unit and sensor code; without a converter
    // or a record, values print with two decimals.
    if (converter != nullptr && m_record != nullptr)
        m_valueFormat = converter->GetValueFormat(reinterpret_cast<const char*>(m_record->unit),
                                                  static_cast<SHORT>(m_record->sensorCode));
    else
        m_valueFormat = DEFAULT_VALUE_FORMAT;
}

CDRKMisura::~CDRKMisura() = default;

CIstogramma* CDRKMisura::GetHistogram() const
{
    // Built on first use inside a const method and then kept, so later histograms reuse the same
    // object.
    if (m_histogram == nullptr)
        m_histogram = std::make_unique<CIstogramma>(HISTOGRAM_BIN_CAPACITY, HISTOGRAM_SUB_BINS);
    return m_histogram.get();
}

float CDRKMisura::GetValueAtTime(const uint32_t* t) const
{
    const int64_t period = Period();
    if (m_sampleCount <= 1 || period <= 0 || m_samples == nullptr)
        return 0.0f;
    // Worked example: with a 10 ms period and t = 25, i is 2 and the result lies halfway between
    // samples 2 and 3. With 100 samples, t = 990 already gives i = 99, the last value.
    const uint64_t i = *t / period;
    // At and past the last sample the channel keeps its last value.
    if (i >= m_sampleCount - 1)
        return m_samples[m_sampleCount - 1];
    const float lower = m_samples[i];
    const float upper = m_samples[i + 1];
    return lower + static_cast<float>(*t % period) * (upper - lower) / static_cast<float>(period);
}

float CDRKMisura::GetSampleAtTime(const uint32_t* t) const
{
    const int64_t period = Period();
    if (m_sampleCount <= 1 || period <= 0 || m_samples == nullptr)
        return 0.0f;
    const uint64_t i = std::min<uint64_t>(*t / period, m_sampleCount - 2);
    return m_samples[i];
}

void CDRKMisura::SetReference(const uint32_t* t)
{
    m_referenceValue = GetValueAtTime(t);
}

uint32_t CDRKMisura::SetCursor(const uint32_t* t, uint32_t dt)
{
    m_cursorValue = GetValueAtTime(t);
    // The cursor text uses the channel's own value format, not the fixed two decimals of the spare
    // text.
    m_cursorText.Format(m_valueFormat.GetString(), m_cursorValue);
    m_difference = m_cursorValue - m_referenceValue;
    // The step is signed (a cursor before the reference gives a negative one); no rate over a
    // zero step.
    const int32_t step = static_cast<int32_t>(dt);
    // dt is in milliseconds, so the rate is per second. A difference of 2.0 over dt = 500 gives
    // 4.0. A dt of 4294966796 reads as -500 and gives -4.0.
    m_rate = step != 0 ? m_difference / (static_cast<float>(step) / 1000.0f) : 0.0f;
    return dt;
}

void CDRKMisura::SetSpareText(float x)
{
    m_spareText.Format("%.2f", x);
}

const float* CDRKMisura::WindowSamples(uint32_t start, uint32_t duration, uint32_t* count) const
{
    *count = 0;
    const int64_t period = Period();
    if (period <= 0 || m_samples == nullptr)
        return nullptr;
    // The run file's sample at the window start (counted from lap 0); a window that starts past
    // the last sample holds none, and none is read past the last sample.
    const float* first = m_owner->GetSamplePointer(m_index, 0, start);
    if (first == nullptr || first < m_samples || first >= m_samples + m_sampleCount)
        return nullptr;
    // Worked example: with a 20 ms period, a 1000 ms window asks for 50 samples. If only 30 remain
    // after the first one, the count is 30.
    const uint64_t left = m_sampleCount - static_cast<uint64_t>(first - m_samples);
    *count = static_cast<uint32_t>(std::min<uint64_t>(duration / period, left));
    return first;
}

float CDRKMisura::ComputeSpectrum(uint32_t start, uint32_t duration)
{
    uint32_t count = 0;
    const float* samples = WindowSamples(start, duration, &count);
    if (samples == nullptr) {
        // Nothing of the channel lies in the window: no spectrum of an earlier window stays,
        // and no rate is reported for it.
        m_spectrum.Free();
        return 0.0f;
    }
    // Compute takes the count and the period through pointers. The caller gets back the sample
    // rate that the spectrum reports.
    const int16_t period = Period();
    m_spectrum.Compute(samples, &count, &period);
    return *m_spectrum.GetSampleRate();
}

void CDRKMisura::ComputeHistogram(uint32_t start, uint32_t duration, int binCount, float* maxTime, float* maxPercent,
                                  const float* low, const float* high)
{
    if (m_record == nullptr)
        return;
    // A null limit falls back to the channel's plot range.
    const float lowLimit = low != nullptr ? *low : m_record->plotMin;
    const float highLimit = high != nullptr ? *high : m_record->plotMax;
    uint32_t count = 0;
    const float* samples = WindowSamples(start, duration, &count);
    CIstogramma& histogram = *GetHistogram();
    // With no samples in the window, Compute receives a null pointer and a count of 0. maxTime and
    // maxPercent only ever rise, so one pair can collect the peaks of several channels.
    histogram.Compute(samples, count, Period(), binCount, &lowLimit, &highLimit, false);
    *maxTime = std::max(*maxTime, histogram.GetMaxTime());
    *maxPercent = std::max(*maxPercent, histogram.GetMaxPercent());
}

void CDRKMisura::ComputeHistogramVs(CDRKMisura* second, uint32_t start, uint32_t duration, int binCount,
                                    int subBinCount, float* maxTime, float* maxPercent, const float* lowA,
                                    const float* highA, const float* lowB, const float* highB)
{
    if (second == nullptr || m_record == nullptr || second->m_record == nullptr)
        return;
    const float lowLimitA = lowA != nullptr ? *lowA : m_record->plotMin;
    const float highLimitA = highA != nullptr ? *highA : m_record->plotMax;
    const float lowLimitB = lowB != nullptr ? *lowB : second->m_record->plotMin;
    const float highLimitB = highB != nullptr ? *highB : second->m_record->plotMax;

    // The second channel is resampled from its sample 0 at this channel's period, over this
    // channel's full length, so one offset indexes both buffers. The earlier buffer is dropped
    // first.
    m_resampled.reset();
    if (m_sampleCount > 0) {
        m_resampled = std::make_unique<float[]>(m_sampleCount);
        m_owner->GetResampledValues(second->m_index, 0, Period(), m_resampled.get(), static_cast<int>(m_sampleCount));
    }
    uint32_t count = 0;
    const float* samplesA = WindowSamples(start, duration, &count);
    // B is read at the same sample offset as A; the resampled buffer is as long as A.
    const float* samplesB = samplesA != nullptr && m_resampled != nullptr
                                ? m_resampled.get() + (samplesA - m_samples)
                                : nullptr;
    // Either channel missing makes both inputs empty, so the histogram never pairs samples with
    // nothing.
    if (samplesB == nullptr) {
        samplesA = nullptr;
        count = 0;
    }
    CIstogramma& histogram = *GetHistogram();
    histogram.ComputeWithSecondChannel(samplesA, samplesB, count, Period(), binCount, subBinCount, &lowLimitA,
                                       &highLimitA, &lowLimitB, &highLimitB, false);
    *maxTime = std::max(*maxTime, histogram.GetMaxTime());
    *maxPercent = std::max(*maxPercent, histogram.GetMaxPercent());
}

CString* CDRKMisura::GetUnitText(CString* out) const
{
    const CConversioneSensori* converter = m_owner->GetConverter();
    if (converter != nullptr && m_record != nullptr)
        *out = CDRK::UnitTextOfRecord(*converter, *m_record);
    else
        out->Empty();
    return out;
}

CString* CDRKMisura::FormatLabel(CString* out) const
{
    CString unit;
    GetUnitText(&unit);
    out->Format("%s (%.0f, %.0f) %s", ChannelName(), m_record->plotMin, m_record->plotMax, unit);
    return out;
}

bool CDRKMisura::IsBelowLowerAlarm() const
{
    // Both alarm checks compare the plot record's limits with the value from the last SetCursor,
    // not with a fresh lookup.
    return IsLowerAlarmOn(*m_record) && m_record->alarmLow > m_cursorValue;
}

bool CDRKMisura::IsAboveUpperAlarm() const
{
    return IsUpperAlarmOn(*m_record) && m_record->alarmHigh < m_cursorValue;
}

int CDRKMisura::MapValueAtTime(const uint32_t* t, int* out, int a, int b) const
{
    const float low = m_record->plotMin;
    const float high = m_record->plotMax;
    // A flat plot range has no scale, so every value maps to a.
    if (low == high) {
        *out = a;
        return a;
    }
    const float x = GetValueAtTime(t);
    // Worked example: with a range of 0 to 100 and a = 0, b = 200, a value of 150 gives 300. The
    // output is clamped to 200, while the return value stays 300.
    const int result = a + static_cast<int>((x - low) * (static_cast<float>(b - a) / (high - low)) + 0.5f);
    *out = std::clamp(result, std::min(a, b), std::max(a, b));
    return result;
}

int CDRKMisura::MapCursorValue(int a, int b) const
{
    const float low = m_record->plotMin;
    const float high = m_record->plotMax;
    if (low == high)
        return a;
    int result = a + static_cast<int>(static_cast<float>(b - a) / (high - low) * (m_cursorValue - low) + 0.5f);
    // At most b, then at least a, in that order, as the drawing code expects.
    result = std::min(result, b);
    result = std::max(result, a);
    return result;
}

bool CDRKMisura::IsShown() const
{
    return m_record != nullptr && m_record->shown != 0;
}

COLORREF* CDRKMisura::GetColour() const
{
    return m_owner->GetProfile().GetChannelColour(static_cast<unsigned>(m_index), static_cast<unsigned>(m_slot));
}

void CDRKMisura::SetShown(int shown)
{
    m_record->shown = shown;
    // Hiding a channel also resets its overlapped and mixed scales to 0.
    if (shown == 0) {
        m_runtime->scaleOverlapped = 0;
        m_runtime->scaleMixed = 0;
    }
    Touch();
    m_owner->GetProfile().SetShown(ChannelName(), shown);
}

void CDRKMisura::SetOverlappedScale(int value)
{
    m_runtime->scaleOverlapped = value;
    Touch();
    m_owner->GetProfile().SetScaleOv(ChannelName(), value);
}

void CDRKMisura::SetMixedScale(int value)
{
    m_runtime->scaleMixed = value;
    Touch();
    m_owner->GetProfile().SetScaleMi(ChannelName(), value);
}

void CDRKMisura::SetMixedPane(int pane)
{
    // There are six panes, numbered 0 to 5; any other pane falls back to pane 0.
    if (pane < 0 || pane >= MIXED_PANES)
        pane = 0;
    m_runtime->mixedPane = pane;
    Touch();
    m_owner->GetProfile().SetNMixed(ChannelName(), pane);
}

CString CDRKMisura::ChannelName() const
{
    // A missing record gives an empty name, and the profile is keyed by that name.
    return m_record != nullptr ? StoredTextToString(m_record->name) : CString();
}

void CDRKMisura::Touch()
{
    // Every setter calls this after it writes its runtime or record field.
    m_owner->SetModified(1);
}
