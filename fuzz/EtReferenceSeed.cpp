// Writes the seed corpus of the ET reference fuzz target: the built-in table and the tables that
// the program saves from a run for the eighth and the quarter mile.

#include "runinfo/CPrevisioneET.h"
#include "tests/support/TempProgramHome.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const trov::test::TempProgramHome home;
    CPrevisioneET predictor; // writes the built-in table
    std::vector<float> distances;
    std::vector<float> speeds;
    float distance = 0.0f;
    float speed = 0.0f;
    for (int i = 0; i < 1400; ++i) {
        distances.push_back(distance);
        speeds.push_back(speed);
        const float acceleration = 40.0f - 0.00035f * speed * speed;
        distance += speed * 0.01f + 0.5f * acceleration * 0.0001f;
        speed += acceleration * 0.01f;
    }
    const unsigned count = static_cast<unsigned>(distances.size());
    if (!predictor.SaveRunAsReference(distances.data(), speeds.data(), count, 660, "Eighth", "mile") ||
        !predictor.SaveRunAsReference(distances.data(), speeds.data(), count, 1320, "Quarter", "mile")) {
        std::fprintf(stderr, "cannot save the reference tables\n");
        return 1;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(home / "ETpred")) {
        std::filesystem::copy_file(entry.path(), std::filesystem::path(argv[1]) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "cannot copy %s\n", entry.path().c_str());
            return 1;
        }
    }
    return 0;
}
