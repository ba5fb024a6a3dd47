#include "platform/core/CopyFilesTogether.h"

#include "platform/core/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <system_error>
#include <thread>

namespace platform::core {

namespace {

// Enough waits to keep a disk busy; more only add threads.
constexpr size_t MOST_AT_ONCE = 4;

// Runs job(0) .. job(count - 1), a few at a time.
void RunTogether(size_t count, const std::function<void(size_t)>& job)
{
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> helpers;
    for (size_t h = 1; h < std::min(count, MOST_AT_ONCE); ++h) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the jobs left go on the threads there are
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

std::vector<BOOL> CopyFilesTogether(const std::vector<FileCopy>& copies, BOOL failIfExists)
{
    std::vector<BOOL> results(copies.size(), FALSE);
    RunTogether(copies.size(),
                [&](size_t i) { results[i] = CopyFile(copies[i].source, copies[i].target, failIfExists); });
    return results;
}

std::vector<std::string> CopyToTemporariesTogether(const std::vector<FileCopy>& copies)
{
    std::vector<std::string> temporaries(copies.size());
    RunTogether(copies.size(), [&](size_t i) {
        temporaries[i] = CopyToTemporaryBeside(copies[i].source.str(), copies[i].target.str());
    });
    return temporaries;
}

} // namespace platform::core
