#pragma once
// Walks an operation with a file-layer failure at each of its calls in turn (platform/core's
// FileCalls.h seam): call 1 fails, then call 2, ... until a run reaches no armed call.

#include "platform/core/FileCalls.h"

#include <functional>
#include <string>
#include <vector>

namespace trov::test {

// Runs `operation` with call `n` failing with `osError`, for n = 1, 2, ... until a run does not
// reach call n; after each run that did, calls `check(n, result)` with the operation's result.
// `prepare` (when given) runs unarmed before each run. Returns the number of failures injected.
unsigned WalkFileFaults(int osError, const std::function<bool()>& operation,
                        const std::function<void(unsigned n, bool result)>& check,
                        const std::function<void()>& prepare = {});

// The same with a kill: a forked child runs `operation` with SIGKILL raised at call n; after each
// child killed there, `check(n)` runs in this process. Stops when a child finishes (then checked
// with n = 0 by `finished`). Returns the number of kills. `calls`: the kinds of call counted
// (FileCalls.h), for instance only those that change what is on disk.
unsigned WalkFileKills(const std::function<void()>& operation, const std::function<void(unsigned n)>& check,
                       const std::function<void()>& finished = {}, const std::function<void()>& prepare = {},
                       unsigned calls = platform::core::FILE_CALL_ANY);

// Our save temporaries (see IsSaveTemporaryName) left in a folder.
std::vector<std::string> SaveTemporariesIn(const std::string& folder);

} // namespace trov::test
