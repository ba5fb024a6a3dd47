#pragma once
// The generating and smoothing passes of the track processing: windowed weighted polynomial fits
// of the 3-D fixes' positions and velocities, with upsampling when generating.

#include "gps/GpsRecords.h"

#include <vector>

class CGPSRun;

// Builds the run's processed samples (and one colour and one speed per sample) from its local
// samples and first-fix position.
void GenerateSamples(CGPSRun& run, const GPS_FIT_PARAMS& params, std::vector<double>& speeds);

// Refits positions and velocities of the 3-D samples over a window twice as wide; samples without
// a 3-D fix take the last smoothed 3-D values.
void SmoothSamples(std::vector<PSOL_SAMPLE>& samples, const GPS_FIT_PARAMS& params);
