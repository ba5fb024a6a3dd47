// Writes the seed corpus of the receiver-log fuzz target: logs of a simulated drag run, one of a
// single segment and one of two segments.

#include "tests/support/ReceiverLogWriter.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WriteSeed(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    trov::test::SimulatedDragRun run;
    run.standSeconds = 0.5;
    run.standAfterSeconds = 0.5;
    trov::test::SolutionOptions options;
    options.rateHz = 5.0;
    const auto motion = [&run](double t) { return run.At(t); };
    const std::vector<trov::test::ReceiverSolution> whole = trov::test::SimulateSolutions(motion, 4.0, options);
    std::vector<trov::test::ReceiverSolution> first(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    std::vector<trov::test::ReceiverSolution> second(whole.begin() + static_cast<long>(whole.size() / 2), whole.end());
    if (!WriteSeed(folder + "/one.rrk", trov::test::BuildReceiverLog({whole})) ||
        !WriteSeed(folder + "/two.rrk", trov::test::BuildReceiverLog({first, second}))) {
        std::fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
