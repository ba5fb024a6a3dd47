// Writes the seed corpus of the receiver-log fuzz target: logs of a simulated drag run, one of a
// single segment and one of two segments.

#include "fuzz/FuzzFiles.h"
#include "tests/support/ReceiverLogWriter.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::string folder = trov::fuzz::CorpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    trov::test::SimulatedDragRun run;
    run.standSeconds = 0.5;
    run.standAfterSeconds = 0.5;
    trov::test::SolutionOptions options;
    options.rateHz = 5.0;
    const auto motion = [&run](double t) { return run.At(t); };
    const std::vector<trov::test::ReceiverSolution> whole = trov::test::SimulateSolutions(motion, 4.0, options);
    std::vector<trov::test::ReceiverSolution> first(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    std::vector<trov::test::ReceiverSolution> second(whole.begin() + static_cast<long>(whole.size() / 2), whole.end());
    const bool written = trov::fuzz::WriteSeed(folder + "/one.rrk", trov::test::BuildReceiverLog({whole})) &&
                         trov::fuzz::WriteSeed(folder + "/two.rrk", trov::test::BuildReceiverLog({first, second}));
    return written ? 0 : 1;
}
