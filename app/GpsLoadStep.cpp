/*
 * Finds the GPS companions of a run file and either loads its track or builds the track from the
 * receiver log, swallowing every exception so the load goes on. The step is reached through a
 * replaceable function pointer that SetGpsLoadStep swaps and GetGpsLoadStep reads.
 */
#include "app/GpsLoadStep.h"

#include "gps/CGPSDataManager.h"
#include "runfile/CDRK.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

CString CompanionPath(const CString& runFilePath, LPCTSTR extension)
{
    const int nameStart = runFilePath.ReverseFind('/') + 1;
    const int dot = runFilePath.ReverseFind('.');
    // For "C:/runs.v2/run" the only '.' lies before the name, so there is no companion;
    // "C:/runs/r1.drk" with ".gpk" gives "C:/runs/r1.gpk".
    if (dot < nameStart)
        return CString();
    return runFilePath.Left(dot) + extension;
}

namespace {

// The receiver log becomes the track file; the run file takes the track's channels when it is
// not yet synchronised with GPS.
void ProcessReceiverLog(CGPSDataManager& manager, CDRK& file, const std::string& trackPath,
                        const std::string& logPath, uint16_t key)
{
    manager.ReadRrkFile(logPath);
    std::vector<int> starts;
    file.GetRunStartTimes(starts);
    // The track is built before the synchronisation check, so it is written even for a run already
    // synchronised.
    manager.BuildGpkFile(trackPath, key, std::vector<uint32_t>(starts.begin(), starts.end()));
    CList<int, int> marks;
    file.GetLapMarkTimes(marks);
    if (file.GetGpsSyncValue() != 0)
        return;
    GPS_TIMEBASE timeBase{10, 0, 1};
    file.GetGpsSyncRequest(&timeBase);
    if (!manager.ResampleRun(key, timeBase))
        return;
    GPS_CHANNEL_MAP* channels = manager.GetRunChannels(key);
    if (channels == nullptr)
        return;
    // Removing first keeps the old GPS measures from standing beside the new ones.
    file.RemoveGpsMeasures();
    file.AddGpsMeasures(&timeBase, channels);
}

} // namespace

void RunGpsLoadStep(CDRK& file, const CString& runFilePath, uint16_t key)
{
    try {
        auto manager = std::make_unique<CGPSDataManager>();
        const CString track = CompanionPath(runFilePath, ".gpk");
        if (track.IsEmpty())
            return;
        // An existing track wins, and the receiver log is then not looked at.
        if (CGPSDataManager::FileExists(track.GetString())) {
            manager->LoadGpkFile(track.GetString(), key);
            return;
        }
        const CString log = CompanionPath(runFilePath, ".rrk");
        if (CGPSDataManager::FileExists(log.GetString()))
            ProcessReceiverLog(*manager, file, track.GetString(), log.GetString(), key);
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
        // A damaged companion must never stop the load.
    }
}

namespace {
GpsLoadStepFunction g_gpsLoadStep = RunGpsLoadStep;
} // namespace

GpsLoadStepFunction SetGpsLoadStep(GpsLoadStepFunction step)
{
    // A null step puts RunGpsLoadStep back, so the pointer is never null.
    return std::exchange(g_gpsLoadStep, step != nullptr ? step : RunGpsLoadStep);
}

GpsLoadStepFunction GetGpsLoadStep() { return g_gpsLoadStep; }
