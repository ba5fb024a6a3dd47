#pragma once
// The large run file the benchmarks open: version 600, 32 channels logged at 1 kHz for 10
// minutes (about 40 MB), written once per program into a folder removed when it ends.

#include <string>

namespace trov::bench {

enum class TenMinuteRuns
{
    One,  // one run over two laps of 5 minutes
    Two,  // two runs of one 5-minute lap each
};

constexpr int TEN_MINUTE_CHANNELS = 32;

// The path of the file; "Channel 0" .. "Channel 31" hold pseudo-random samples, "Channel 1" is
// the speed channel in the two-run form.
const std::string& TenMinuteFile(TenMinuteRuns runs = TenMinuteRuns::One);
// The same kind of file, one run, logged for the minutes given (about 4 MB a minute), written on
// first use.
std::string FileOfMinutes(int minutes);

// The bytes of a version-600 file of two runs over two channels of 250,000 2-byte samples at
// 1 kHz (about 1 MB): a day's run file as the imports take them.
std::string OneMegabyteRunFileBytes();

// The best of three times (seconds) of reading a file's bytes in one read: into a fresh buffer,
// whose page faults are part of the cost, and into a buffer allocated once and reused (warm: the
// physical limit).
double FreshReadSeconds(const std::string& path);
double WarmReadSeconds(const std::string& path);

// A "Name:" value of /proc/self/status (VmHWM:, RssAnon:, ...) in bytes; 0 when absent.
double ProcessStatusBytes(const char* name);

} // namespace trov::bench
