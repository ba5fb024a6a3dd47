// Feeds arbitrary bytes, written as the ET reference table in use, to the prediction of a fixed
// run for each race length: the table is read with the C scanner, stretched and searched for its
// marks.

#include "runinfo/CPrevisioneET.h"
#include "tests/support/TempProgramHome.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::unique_ptr<trov::test::TempProgramHome> g_home;
std::unique_ptr<CPrevisioneET> g_predictor;
std::vector<float> g_distances;
std::vector<float> g_speeds;

// A run sampled every 10 ms from a standing start, to past a quarter mile (feet, feet a second).
void MakeRun()
{
    float distance = 0.0f;
    float speed = 0.0f;
    for (int i = 0; i < 1400; ++i) {
        g_distances.push_back(distance);
        g_speeds.push_back(speed);
        const float acceleration = 40.0f - 0.00035f * speed * speed;
        distance += speed * 0.01f + 0.5f * acceleration * 0.0001f;
        speed += acceleration * 0.01f;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (std::getenv("TMPDIR") == nullptr && access("/dev/shm", W_OK) == 0)
        setenv("TMPDIR", "/dev/shm", 0);
    g_home = std::make_unique<trov::test::TempProgramHome>();
    g_predictor = std::make_unique<CPrevisioneET>();
    g_predictor->SetReferenceName("Fuzzed");
    MakeRun();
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
