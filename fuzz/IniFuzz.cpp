// Feeds arbitrary bytes to the INI functions as a file: enumerating, reading, rewriting and reading
// back must never crash, and a written value must read back as written. Also checks that every byte
// string survives the Windows-1252 round trip.
#include "platform/core/PrivateProfile.h"
#include "platform/core/TextEncoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string& FilePath()
{
    // The path is made once per process with mkstemp, and the file is closed at once so that each
    // run reopens it by name. If the memory pattern cannot be created, the disk pattern is tried.
    static const std::string path = [] {
        // In memory where possible: every rewrite flushes its file to disk.
        char memoryPattern[] = "/dev/shm/trov-ini-fuzz-XXXXXX";
        char diskPattern[] = "/tmp/trov-ini-fuzz-XXXXXX";
        char* pattern = memoryPattern;
        int fd = mkstemp(pattern);
        if (fd < 0)
            fd = mkstemp(pattern = diskPattern);
        if (fd >= 0)
            close(fd);
        return std::string(pattern);
    }();
    // The registration runs once, after the path exists, so the file is unlinked when the fuzzer
    // exits.
    static const int removeAtExit = std::atexit([] { unlink(path.c_str()); });
    (void)removeAtExit;
    return path;
}

std::vector<std::string> SplitList(const char* buffer, size_t length)
{
    std::vector<std::string> names;
    // Walks zero-terminated names, stopping at an empty name or at the reported length, whichever
    // comes first.
    for (size_t pos = 0; pos < length && buffer[pos];) {
        names.emplace_back(buffer + pos);
        pos += names.back().size() + 1;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Every byte string must come back unchanged from Windows-1252 to UTF-8 and back; a mismatch
    // traps.
    if (platform::core::Utf8ToCp1252(platform::core::Cp1252ToUtf8(bytes)) != bytes)
        __builtin_trap();

    const std::string& path = FilePath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // A seven-byte buffer exercises listings too long for their buffer.
    char small[7];
    GetPrivateProfileSectionNames(small, sizeof small, path.c_str());
    std::vector<char> buffer(65536);
    DWORD length = GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    for (const std::string& section : SplitList(buffer.data(), length)) {
        std::vector<char> keys(65536);
        // A null key asks for the section's key names, in the same zero-separated list form as the
        // section names.
        DWORD keysLength = GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(),
                                                   static_cast<DWORD>(keys.size()), path.c_str());
        for (const std::string& key : SplitList(keys.data(), keysLength)) {
            char value[16];
            GetPrivateProfileString(section.c_str(), key.c_str(), "d", value, sizeof value, path.c_str());
            GetPrivateProfileInt(section.c_str(), key.c_str(), -1, path.c_str());
            BYTE record[4];
            GetPrivateProfileStruct(section.c_str(), key.c_str(), record, sizeof record, path.c_str());
        }
    }
    // The check runs only when the write reports success, and the value must then read back
    // exactly.
    if (WritePrivateProfileString("Fuzz", "Key", "value", path.c_str())) {
        char back[16];
        GetPrivateProfileString("Fuzz", "Key", "", back, sizeof back, path.c_str());
        if (std::strcmp(back, "value") != 0)
            __builtin_trap();
    }
    return 0;
}
