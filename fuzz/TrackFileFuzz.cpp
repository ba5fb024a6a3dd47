// Feeds arbitrary bytes, written as a track file, to the GPS data manager's load, then resamples
// what it read onto a run file's time base, as the GPS merge does.

#include "fuzz/FuzzFiles.h"
#include "gps/CGPSDataManager.h"
#include "gps/CParserException.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    trov::fuzz::UseMemoryBackedTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const trov::test::TempFolder folder;
    folder.WriteFile("Fuzz.gpk", std::string_view(reinterpret_cast<const char*>(data), size));
    constexpr uint16_t KEY = 2;
    CGPSDataManager manager;
    try {
        manager.LoadGpkFile(folder / "Fuzz.gpk", KEY);
    } catch (const CParserException&) {
        // The run keeps what was read before the failure; it is resampled all the same.
    }
    // Ten samples a second for 20 s, and for five minutes.
    for (const GPS_TIMEBASE& base : {GPS_TIMEBASE{10, 200, 0}, GPS_TIMEBASE{10, 3000, 500}}) {
        if (manager.ResampleRun(KEY, base))
            manager.GetRunChannels(KEY);
    }
    return 0;
}
