// Writes the seed corpus of the track-file fuzz target: the track files that the GPS processing
// makes from receiver logs of a simulated drag run, one run and two runs in one log.

#include "fuzz/FuzzFiles.h"
#include "gps/CGPSDataManager.h"
#include "tests/support/ReceiverLogWriter.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool WriteTrackFile(const std::vector<std::vector<trov::test::ReceiverSolution>>& segments,
                    const std::vector<uint32_t>& runStarts, const std::string& path)
{
    const trov::test::TempFolder work;
    work.WriteFile("log.rrk", trov::test::BuildReceiverLog(segments));
    CGPSDataManager manager;
    manager.ReadRrkFile(work / "log.rrk");
    manager.BuildGpkFile(path, 1, runStarts);
    return std::filesystem::exists(path);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = trov::fuzz::CorpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    trov::test::SimulatedDragRun drag;
    drag.standSeconds = 1.0;
    drag.standAfterSeconds = 1.0;
    const auto motion = [&drag](double t) { return drag.At(t); };
    trov::test::SolutionOptions options;
    const auto first = trov::test::SimulateSolutions(motion, drag.EndTime(), options);
    options.startClock = 60000;
    const auto second = trov::test::SimulateSolutions(motion, drag.EndTime(), options);
    if (!WriteTrackFile({first}, {0}, folder + "/one.gpk") ||
        !WriteTrackFile({first, second}, {0, 60000}, folder + "/two.gpk")) {
        std::fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
