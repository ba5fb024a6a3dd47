// Writes the demo season (run files and a receiver log, all made here) into a folder.
//
//   make_demo_season <folder>

#include "tools/demoseason/DemoSeason.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_season <folder>\n");
        return 2;
    }
    std::string error;
    if (!demo::WriteDemoSeason(argv[1], error)) {
        std::fprintf(stderr, "make_demo_season: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
