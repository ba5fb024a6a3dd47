/*
 * Fills the run's channel map at evenly spaced times i × period ms, counting from zero. Times at
 * or before the first processed sample copy that sample's values, and times at or after the last
 * copy the last one. Times in between blend the two samples around them by elapsed time. The
 * satellite count is the exception: it is taken whole from the nearer sample. One cursor walks the
 * samples forward only, which works because the output times rise with i. The map is cleared
 * first, and every key below GPS_CHANNEL_COUNT gets timeBase.count zeros before any value is
 * written.
 */
#include "gps/CGPSResampler.h"

#include "gps/CGPSRun.h"

namespace {

constexpr double EQUAL_TIMES = 0.001;

// Linear blend d ms after previous across a gap. For example, previous 10, next 20, gap 100 and d
// 25 give (10·75 + 20·25) / 100 = 12.5. A gap under EQUAL_TIMES gives the plain mean.
double Blend(double previous, double next, double gap, double d)
{
    if (gap < EQUAL_TIMES)
        return (previous + next) / 2;
    return (previous * (gap - d) + next * d) / gap;
}

} // namespace

bool CGPSResampler::Resample(CGPSRun& run, const GPS_TIMEBASE& timeBase)
{
    const std::vector<PSOL_SAMPLE>& samples = run.Samples();
    if (samples.empty())
        return false;

    GPS_CHANNEL_MAP& channels = run.Channels();
    run.ClearChannelMap();
    for (int32_t key = 0; key < GPS_CHANNEL_COUNT; ++key)
        channels[key].assign(timeBase.count, 0.0f);
    float* speed = channels[GPS_KEY_SPEED].data();
    float* satellites = channels[GPS_KEY_NSAT].data();
    float* lateral = channels[GPS_KEY_LAT_ACC].data();
    float* longitudinal = channels[GPS_KEY_LON_ACC].data();
    float* slope = channels[GPS_KEY_SLOPE].data();
    float* heading = channels[GPS_KEY_HEADING].data();
    float* yawRate = channels[GPS_KEY_YAW_RATE].data();

    // A rate of 0 would make every point fall on the last sample; take it as one per second.
    const double period = 1000.0 / (timeBase.rate == 0 ? 1 : timeBase.rate);
    const PSOL_SAMPLE& first = samples.front();
    const PSOL_SAMPLE& last = samples.back();
    const double firstTime = first.masterClk_ms;
    const double lastTime = last.masterClk_ms;
    size_t cursor = 0;

    for (uint32_t i = 0; i < timeBase.count; ++i) {
        const double t = i * period;
        // With rate 8 the period is 125 ms. The first point, t = 0, is at or before firstTime
        // unless the track starts below zero, so it takes the first sample's values.
        if (t <= firstTime || t >= lastTime) {
            const PSOL_SAMPLE& end = t <= firstTime ? first : last;
            speed[i] = static_cast<float>(end.Vel);
            satellites[i] = static_cast<float>(end.numSV);
            lateral[i] = static_cast<float>(end.ACC_T);
            longitudinal[i] = static_cast<float>(end.ACC_L);
            slope[i] = static_cast<float>(end.Pendenza);
            heading[i] = static_cast<float>(end.heading);
            yawRate[i] = static_cast<float>(end.Omega);
            continue;
        }
        // first <= t < last here, so the cursor stops on a sample after t and never at index 0.
        while (cursor < samples.size() && samples[cursor].masterClk_ms <= t)
            ++cursor;
        const PSOL_SAMPLE& next = samples[cursor];
        const PSOL_SAMPLE& prev = samples[cursor - 1];
        // The gap passes through a 32-bit unsigned value, so it is a whole number of ms.
        const double gap = static_cast<uint32_t>(next.masterClk_ms - prev.masterClk_ms);
        const double d = t - prev.masterClk_ms;
        speed[i] = static_cast<float>(Blend(prev.Vel, next.Vel, gap, d));
        // On a tie the earlier sample wins: with gap 100 and d 50, prev.numSV is used.
        satellites[i] = static_cast<float>(d <= gap - d ? prev.numSV : next.numSV);
        lateral[i] = static_cast<float>(Blend(prev.ACC_T, next.ACC_T, gap, d));
        longitudinal[i] = static_cast<float>(Blend(prev.ACC_L, next.ACC_L, gap, d));
        slope[i] = static_cast<float>(Blend(prev.Pendenza, next.Pendenza, gap, d));
        heading[i] = static_cast<float>(Blend(prev.heading, next.heading, gap, d));
        yawRate[i] = static_cast<float>(Blend(prev.Omega, next.Omega, gap, d));
    }
    return true;
}
