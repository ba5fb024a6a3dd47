#pragma once
// What the fuzz targets that read files share: each input is written as a file into a temporary
// folder of its own, in memory-backed storage when the system has it; and the seed programs write
// their corpus files into the folder named on their command line.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace trov::fuzz {

// Called from LLVMFuzzerInitialize, before any temporary folder is made.
inline void UseMemoryBackedTemporaryFolders()
{
    if (std::getenv("TMPDIR") == nullptr && access("/dev/shm", W_OK) == 0)
        setenv("TMPDIR", "/dev/shm", 0);
}

// The corpus folder given to a seed program; empty, with the usage printed, when none was given.
inline std::string CorpusFolder(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return {};
    }
    return argv[1];
}

// Writes one corpus file; false, with the reason printed, when it cannot.
inline bool WriteSeed(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

// A seed program's whole work for seeds held as texts: each text into "seed<n>.<extension>" in the
// corpus folder. The program's exit code.
template <size_t N>
int WriteTextSeeds(int argc, char** argv, const char* const (&seeds)[N], const char* extension)
{
    const std::string folder = CorpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    for (size_t index = 0; index < N; ++index) {
        if (!WriteSeed(folder + "/seed" + std::to_string(index) + "." + extension, seeds[index]))
            return 1;
    }
    return 0;
}

} // namespace trov::fuzz
