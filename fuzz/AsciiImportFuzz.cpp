// Feeds arbitrary bytes, written as a text file into a fresh folder of its own, to the text import,
// which writes a run file beside it when it accepts the text.

#include "fuzz/FuzzFiles.h"
#include "runfile/CDRK.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    trov::fuzz::UseMemoryBackedTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const trov::test::TempFolder folder;
    folder.WriteFile("input.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    CDRK importer(nullptr, nullptr, DRK_DEFAULT_SEGMENTS);
    int result = 0;
    importer.ImportAsciiFile((folder / "input.txt").c_str(), "Fuzzed", &result);
    return 0;
}
