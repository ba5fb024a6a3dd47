/*
 * POSIX helpers: read a whole file into bytes, check that a path is a regular file that opens for
 * reading, and replace a file by writing a temporary file beside it and then renaming it.
 */
#include "gps/GpsFileIo.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace gps_io {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    // Directories and other non-regular paths fail here.
    if (!IsReadableFile(path))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof(chunk), file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read ends the loop and is a success only without a stream error. A size that is
        // an exact multiple of 64 KiB ends on a zero-byte read.
        if (got < sizeof(chunk)) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
}

bool IsReadableFile(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (path.empty())
        return false;
    // mkstemp replaces the six X's. The temporary file sits beside the target so the rename
    // happens within one directory.
    std::string temporary = path + ".tmpXXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    // mkstemp makes the file private; give it the mode an ordinary create would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        ::close(descriptor);
        std::remove(temporary.c_str());
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Each step runs even after a failure, so the stream is always closed. The fsync puts the data
    // on disk before the rename makes the name point at it.
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(descriptor) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok)
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    // On any failure the temporary file goes and the target is left unchanged.
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

} // namespace gps_io
