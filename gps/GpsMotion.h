#pragma once
// The motion pass: speed, slope, distance, accelerations, heading and turn rate of the processed
// samples, and the bounds of the track.

#include <vector>

class CGPSRun;

// speeds holds one generation speed per processed sample; it replaces each sample's Vel last.
void ComputeMotion(CGPSRun& run, const std::vector<double>& speeds);
