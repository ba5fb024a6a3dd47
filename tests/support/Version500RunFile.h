#pragma once
// A version-500 run file around a logger download: the records the download decodes to, zeros up
// to the data offset and the download itself, which is where such a file keeps its samples.

#include "platform/core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trov::test {

std::vector<uint8_t> Version500RunFile(const std::vector<uint8_t>& download, BYTE familyCode);
bool WriteVersion500RunFile(const std::string& path, const std::vector<uint8_t>& download, BYTE familyCode);

} // namespace trov::test
