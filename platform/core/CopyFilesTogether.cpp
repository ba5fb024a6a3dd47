#include "platform/core/CopyFilesTogether.h"

#include "platform/core/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace platform::core {

namespace {

// Enough waits to keep a disk busy; more only add threads.
constexpr size_t MOST_AT_ONCE = 4;

} // namespace

std::vector<BOOL> CopyFilesTogether(const std::vector<FileCopy>& copies, BOOL failIfExists)
{
    std::vector<BOOL> results(copies.size(), FALSE);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < copies.size(); i = next++)
            results[i] = CopyFile(copies[i].source, copies[i].target, failIfExists);
    };
    std::vector<std::thread> helpers;
    for (size_t h = 1; h < std::min(copies.size(), MOST_AT_ONCE); ++h) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the copies left go on the threads there are
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return results;
}

} // namespace platform::core
