#pragma once
// Turns one raw receiver segment into the processed samples of one run by a fixed chain of passes:
// local coordinates, fitted and upsampled samples, smoothing, altitude loop closure, smoothing
// again, motion quantities.

#include "gps/GpsAltitudeGrid.h"
#include "gps/GpsRecords.h"

#include <vector>

struct GPS_RAW_SEGMENT;
class CGPSRun;

class CGPSTrackProcessor
{
public:
    // segment, run and params stay with their owners.
    CGPSTrackProcessor(const GPS_RAW_SEGMENT* segment, CGPSRun* run, const GPS_FIT_PARAMS* params,
                       const GPS_VECTOR3& referencePosition);

    // Runs every pass in order; does nothing without a segment or a run. Reports nothing.
    void Run();

private:
    void LoadRawSamples();
    void ConvertToLocal();

    const GPS_RAW_SEGMENT* m_segment;
    CGPSRun* m_run;
    const GPS_FIT_PARAMS* m_params;
    GPS_VECTOR3 m_reference;
    std::vector<double> m_speeds; // one generation speed per processed sample
    ALTITUDE_GRID m_grid;
};
