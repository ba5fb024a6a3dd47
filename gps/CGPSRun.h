#pragma once
// One processed GPS track in memory: the track of one receiver segment, or the merged track of a
// run file that is written as the track file and resampled onto the run file's time base.

#include "gps/GpsRecords.h"
#include "gps/GpsTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A position on the processed track: the range of samples it walks and the selected sample.
struct GPS_TRAJECTORY_CURSOR
{
    uint32_t id = 0;         // running identifier
    uint16_t runKey = 0;
    size_t firstIndex = 0;
    size_t count = 0;
    PSOL_SAMPLE first;
    PSOL_SAMPLE last;
    GPS_VECTOR3 position;    // of the selected sample
    GPS_VECTOR3 velocity;
    uint32_t masterClk_ms = 0;
};

struct GPS_BOUNDS
{
    double minEast = -5000, maxEast = 5000;
    double minNorth = -5000, maxNorth = 5000;
    double minUp = -5000, maxUp = 5000;
};

class CGPSRun
{
public:
    explicit CGPSRun(uint16_t key);
    ~CGPSRun();
    CGPSRun(const CGPSRun&) = delete;
    CGPSRun& operator=(const CGPSRun&) = delete;

    // Appends other's processed samples with their clocks shifted by offsetMs, and their colours.
    void Append(CGPSRun& other, uint32_t offsetMs);

    void CopyHeadInfo(const HEAD_RECORD& head);
    void SetReferencePosition(double x, double y, double z);
    void SetOrigin(const GPS_VECTOR3& origin) { m_origin = origin; }
    void SetFirstFixPosition(double x, double y, double z);
    void SetFirstFixPosition(const GPS_VECTOR3& position) { m_firstFix = position; }
    // Takes a provenance record whole; its position becomes the reference position and origin.
    void SetProvRecord(const PROV_RECORD& prov);
    void SetBounds(double minEast, double maxEast, double minNorth, double maxNorth, double minUp, double maxUp);
    // sampleCount := number of processed samples; sample period := last clock / count.
    void UpdateSampleCount();
    // The last processed sample; a default one for a run without samples.
    const PSOL_SAMPLE& LastSample() const;
    void ClearChannelMap() { m_channels.clear(); }
    void ClearTrajectoryMaps() { m_windowCursors.clear(); m_stretchCursors.clear(); }
    void RebuildTrajectory();

    uint16_t GetKey() const { return m_key; }
    const PROV_RECORD& GetProvRecord() const { return m_prov; }
    const GPS_VECTOR3& GetReferencePosition() const { return m_reference; }
    const GPS_VECTOR3& GetOrigin() const { return m_origin; }
    const GPS_VECTOR3& GetFirstFixPosition() const { return m_firstFix; }
    const GPS_BOUNDS& GetBounds() const { return m_bounds; }
    uint16_t GetSamplePeriod() const { return m_samplePeriod; }
    const GPS_TRAJECTORY_CURSOR* GetTrajectory() const { return m_trajectory.get(); }

    std::vector<NAV_SOL_SAMPLE>& RawSamples() { return m_raw; }
    std::vector<NAV_SOL_SAMPLE>& LocalSamples() { return m_local; }
    std::vector<PSOL_SAMPLE>& Samples() { return m_processed; }
    const std::vector<PSOL_SAMPLE>& Samples() const { return m_processed; }
    std::vector<uint32_t>& Colours() { return m_colours; }
    GPS_CHANNEL_MAP& Channels() { return m_channels; }
    const GPS_CHANNEL_MAP& Channels() const { return m_channels; }

private:
    PROV_RECORD m_prov;
    uint16_t m_key;
    std::string m_name;
    std::vector<NAV_SOL_SAMPLE> m_raw;       // ECEF, as the receiver gave them
    std::vector<NAV_SOL_SAMPLE> m_local;     // East/North/Up about the reference position
    std::vector<PSOL_SAMPLE> m_processed;
    GPS_CHANNEL_MAP m_channels;
    std::vector<uint32_t> m_colours;
    std::unique_ptr<GPS_TRAJECTORY_CURSOR> m_trajectory;
    GPS_BOUNDS m_bounds;
    GPS_VECTOR3 m_reference;
    GPS_VECTOR3 m_origin;
    GPS_VECTOR3 m_firstFix;
    uint16_t m_samplePeriod = 125; // ms
    std::map<uint32_t, std::unique_ptr<GPS_TRAJECTORY_CURSOR>> m_windowCursors;
    std::map<uint32_t, std::unique_ptr<GPS_TRAJECTORY_CURSOR>> m_stretchCursors;
};
