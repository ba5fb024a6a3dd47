#pragma once
// A run file written to a temporary folder and a model pointed at it, for the runfile tests.

#include "runfile/CDRK.h"
#include "tests/support/RunFileWriter.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace trov::test {

// A model whose records are loaded straight from its file with the direct record readers, then
// marked opened: the state a full open leaves for the queries.
class LoadedModel : public CDRK
{
public:
    LoadedModel() : CDRK(nullptr, nullptr, DRK_DEFAULT_SEGMENTS) {}
    bool LoadRecords(const std::string& path);
    using CDRK::SetOpened;
};

// Writes the file into the folder and gives its path.
std::string WriteRunFile(const TempFolder& folder, const std::string& name, const std::vector<uint8_t>& bytes);
std::string WriteRunFile(const TempFolder& folder, const std::string& name, const RunFileContent& content);

} // namespace trov::test
