// Writes the seed corpus of the run-file fuzz target: a small file of every written version.

#include "tests/support/RunFileWriter.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    for (int version : {100, 200, 320, 400, 450, 451, 550, 600}) {
        const std::string path = std::string(argv[1]) + "/v" + std::to_string(version) + ".drk";
        try {
            trov::test::WriteRunFile(path, trov::test::SampleRunFile(version));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return 0;
}
