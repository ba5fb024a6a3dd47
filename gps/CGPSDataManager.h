#pragma once
// The GPS work of one run-file load: reads a receiver log into raw segments, processes and merges
// them into one run written as the track file, or reads an existing track file, and resamples a
// run onto the run file's time base.

#include "gps/CDATFileParser.h"
#include "gps/GpsRecords.h"
#include "gps/GpsRunCollection.h"
#include "gps/GpsTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGPSDataManager
{
public:
    CGPSDataManager() = default;
    ~CGPSDataManager() = default;
    CGPSDataManager(const CGPSDataManager&) = delete;
    CGPSDataManager& operator=(const CGPSDataManager&) = delete;

    // True when path names a file that opens for reading.
    static bool FileExists(const std::string& path);

    // Reads the track file into a new run stored under key. Throws CParserException 1 or 4.
    void LoadGpkFile(const std::string& path, uint16_t key);
    // Replaces the raw segments by those of the receiver log. Throws CParserException 0 or 3; the
    // segments read before the failure stay with the manager.
    void ReadRrkFile(const std::string& path);
    // Processes every raw segment, merges segment i shifted by runStarts[i] into one run stored
    // under key, frees the raw segments and writes the track file. Nothing happens without raw
    // segments. Throws CParserException 1.
    void BuildGpkFile(const std::string& path, uint16_t key, const std::vector<uint32_t>& runStarts);
    // False when no run has the key or it has no processed samples; else rebuilds its channels.
    bool ResampleRun(uint16_t key, const GPS_TIMEBASE& timeBase);
    // The channels of the run under key, null when there is none. The run file takes them over
    // (and clamps their values in place) after ResampleRun returned true.
    GPS_CHANNEL_MAP* GetRunChannels(uint16_t key);

    // Mean ECEF position of the fast 3-D fixes (over 10 m/s), else of the 2-D fixes, else the first
    // sample's position, else zero.
    static GPS_VECTOR3 ComputeReferencePosition(const GPS_RAW_SEGMENT_LIST& segments);

    const GPS_RAW_SEGMENT_LIST* GetRawSegments() const { return m_rawSegments.get(); }
    const GPS_FIT_PARAMS& GetFitParams() const { return m_fitParams; }
    CGPSRun* FindRun(uint16_t key) const { return m_runs.Find(key); }

private:
    std::unique_ptr<GPS_RAW_SEGMENT_LIST> m_rawSegments;
    GPS_FIT_PARAMS m_fitParams;
    GPS_RUN_COLLECTION m_runs;
};

// Frees a manager made with new.
void DeleteGPSDataManager(CGPSDataManager* manager);
