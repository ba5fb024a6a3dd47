// Writes the seed corpus of the ET reference fuzz target: the built-in table and the tables that
// the program saves from a run for the eighth and the quarter mile.

#include "fuzz/EtReferenceRun.h"
#include "fuzz/FuzzFiles.h"
#include "runinfo/CPrevisioneET.h"
#include "tests/support/TempProgramHome.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::string folder = trov::fuzz::CorpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    const trov::test::TempProgramHome home;
    CPrevisioneET predictor; // writes the built-in table
    std::vector<float> distances;
    std::vector<float> speeds;
    trov::fuzz::SimulateEtRun(distances, speeds);
    const unsigned count = static_cast<unsigned>(distances.size());
    if (!predictor.SaveRunAsReference(distances.data(), speeds.data(), count, 660, "Eighth", "mile") ||
        !predictor.SaveRunAsReference(distances.data(), speeds.data(), count, 1320, "Quarter", "mile")) {
        std::fprintf(stderr, "cannot save the reference tables\n");
        return 1;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(home / "ETpred")) {
        std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "cannot copy %s\n", entry.path().c_str());
            return 1;
        }
    }
    return 0;
}
