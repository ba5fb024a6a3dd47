// Loads any bytes as the view profile file, then writes the store and reads that text back.
// A damaged file must give defaults and clamped values, never a crash; whatever was read keeps
// the store's invariants: every listed name has its measure, and every value format is safe.

#include "views/ValueFormat.h"
#include "views/ViewSetProfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& ProfilePath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/trov-profiles-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        return std::string(folder) + "/DefaultProfiles.pml";
    }();
    return path;
}

void CheckInvariants(const ViewSetProfile& profile)
{
    for (int v = 0; v < profile.NViews; ++v) {
        for (int i = 0; i < profile.GetStoredMeasCount(v); ++i) {
            const CStoredMeas* m = profile.GetStoredMeasAt(v, i);
            if (m == nullptr || !IsSafeValueFormat(m->fmt))
                __builtin_trap();
        }
        if (profile.TimeWindow < 2000 || profile.TimeWindow > 20000 || profile.NBands3D[v] < 2)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A plain write: the atomic save's flush to disk would slow every run down.
    FILE* file = std::fopen(ProfilePath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return 0;
    ViewSetProfile profile(8);
    profile.FilePath = ProfilePath().c_str();
    profile.LoadProfiles();
    CheckInvariants(profile);

    // What a store writes it reads back; two slots keep the round trip quick.
    ViewSetProfile small(2);
    small.FilePath = profile.FilePath;
    small.LoadProfiles();
    ViewSetProfile again(2);
    again.ReadProfilesText(small.WriteProfilesText());
    CheckInvariants(again);
    return 0;
}
