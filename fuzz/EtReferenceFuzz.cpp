// Feeds arbitrary bytes, written as the ET reference table in use, to the prediction of a fixed
// run for each race length: the table is read with the C scanner, stretched and searched for its
// marks.

#include "fuzz/EtReferenceRun.h"
#include "fuzz/FuzzFiles.h"
#include "runinfo/CPrevisioneET.h"
#include "tests/support/TempProgramHome.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace {

std::unique_ptr<trov::test::TempProgramHome> g_home;
std::unique_ptr<CPrevisioneET> g_predictor;
std::vector<float> g_distances;
std::vector<float> g_speeds;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    trov::fuzz::UseMemoryBackedTemporaryFolders();
    g_home = std::make_unique<trov::test::TempProgramHome>();
    g_predictor = std::make_unique<CPrevisioneET>();
    g_predictor->SetReferenceName("Fuzzed");
    trov::fuzz::SimulateEtRun(g_distances, g_speeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_home->Folder().WriteFile("ETpred/Fuzzed.etp", std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<float> predicted(g_distances.size());
    for (int race : {60, 330, 660, 1000, 1320}) {
        int et = 0;
        g_predictor->PredictEt(g_distances.data(), g_speeds.data(), static_cast<unsigned>(g_distances.size()), race, 10,
                               predicted.data(), &et);
    }
    return 0;
}
