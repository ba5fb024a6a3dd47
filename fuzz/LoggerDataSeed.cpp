// Writes the seed corpus of the logger-data fuzz target: compact setups with streams made by the
// test writer (cycles with checksums, lap ends, lap information, a bad record, the erased tail).

#include "fuzz/LoggerDataInput.h"
#include "tests/support/LoggerDataWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Stream(const trov::test::LoggerDataWriter& writer)
{
    // Drops the writer's 64 KB setup area, keeping only the stream that follows it.
    return writer.Text().substr(0x10000);
}

// Builds the compact input that the fuzz target's BuildDownload expands: family and layout bytes,
// categories and sampling codes for the first channels, and a scan list of channels 0, 1, 30 and
// 32 padded with 0xFF.
std::string Seed(uint8_t family, uint8_t layout, const std::string& stream)
{
    using namespace logger_fuzz;
    std::string input(STREAM, '\0');
    input[FAMILY] = static_cast<char>(family);
    input[LAYOUT] = static_cast<char>(layout);
    input[CATEGORIES] = 3;
    input[CATEGORIES + 1] = 1;
    input[SAMPLING_CODES] = 5;
    input[SAMPLING_CODES + 1] = 5;
    input[EXTRA_CATEGORIES] = 2;
    const char scan[] = {0, 1, 30, 32};
    for (size_t i = 0; i < SCAN_ENTRIES; ++i)
        input[SCAN_LIST + i] = i < sizeof(scan) ? scan[i] : '\xFF';
    return input + stream;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    trov::test::LoggerDataWriter writer;
    // Four cycles of three values; only the third passes true as the second argument.
    for (uint16_t i = 0; i < 4; ++i)
        writer.Cycle({i, static_cast<uint16_t>(i + 100), 7}, i == 2);
    writer.LapEnd(1);
    writer.Cycle({5, 6, 7});
    writer.Word(0xD101);
    writer.Word(1);
    writer.Word(2);
    writer.Word(3);
    writer.LapInformation(14, 0x2000, 500, 1, 2);
    writer.LapInformation(1, 3, 2000, 0, 2);
    writer.Cycle({8, 9, 10});
    writer.Tail(8);
    writer.Cycle({11, 12, 13});
    writer.Tail(300);
    const std::string stream = Stream(writer);
    // The same stream goes under three families and layouts: 0 the plain new layout, 1 extended, 2
    // old.
    const std::vector<std::string> seeds = {Seed(3, 0, stream), Seed(7, 1, stream), Seed(5, 2, stream)};
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // A failed open, a short write or a failed close each stop the program with exit code 1.
        if (!file || std::fwrite(seeds[i].data(), 1, seeds[i].size(), file) != seeds[i].size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
