#pragma once
// Resamples a processed track onto a run file's time base: seven channels, keyed as in
// GPS_CHANNEL_MAP, each holding the time base's count of values.

#include "gps/GpsTypes.h"

class CGPSRun;

class CGPSResampler
{
public:
    // False (channels untouched) when the run has no processed samples.
    bool Resample(CGPSRun& run, const GPS_TIMEBASE& timeBase);
};
