#pragma once
// Several file copies at once. A copy is synced to the disk before it takes its name, and a
// synced copy mostly waits for the disk, which serves several such waits in about the time of
// one: copies made side by side finish many times sooner than one after the other.

#include "platform/core/CString.h"

#include <string>
#include <vector>

namespace platform::core {

struct FileCopy
{
    CString source;
    CString target;
};

// Copies each source to its target as CopyFile does, a few at a time; the result of each copy
// in the order given (its failure's last error is not kept).
std::vector<BOOL> CopyFilesTogether(const std::vector<FileCopy>& copies, BOOL failIfExists);
// Copies each source into a temporary beside its target as CopyToTemporaryBeside does, a few at a
// time; the temporaries in the order given, empty for a copy that failed.
std::vector<std::string> CopyToTemporariesTogether(const std::vector<FileCopy>& copies);

} // namespace platform::core
