// Writes the seed corpus of the run-file fuzz target: a small file of every written version.

#include "tests/support/LoggerDataWriter.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/Version500RunFile.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    for (int version : {100, 200, 320, 400, 450, 451, 550, 600}) {
        const std::string path = std::string(argv[1]) + "/v" + std::to_string(version) + ".drk";
        const std::vector<uint8_t> bytes = trov::test::BuildRunFile(trov::test::SampleRunFile(version));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Version 500 keeps its samples in the logger data: two channels, a lap and an open one.
    trov::test::LoggerDataWriter logger;
    logger.AddChannel(0, 3, 5, "Speed");
    logger.AddChannel(1, 1, 5, "Rpm");
    logger.SetScanList({0, 1});
    logger.Cycle({100, 200});
    logger.LapInformation(1, 1, 500, 0, 1);
    logger.Cycle({101, 201});
    logger.Tail();
    const std::string path = std::string(argv[1]) + "/v500.drk";
    if (!trov::test::WriteVersion500RunFile(path, logger.Bytes(), 3)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
