#pragma once
// What the document hands to every run file it opens, on a temporary program home: the sensor
// database opened from the home's database folder, a sample converter and a math-channel engine
// over the application's unit system.

#include "channels/CConversioneSensori.h"
#include "channels/CDBSensori.h"
#include "channels/CMatematica.h"
#include "runfile/CDRK.h"
#include "tests/support/TempProgramHome.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace trov::test {

class RunFileEngines
{
public:
    // Throws std::runtime_error when the sensor database does not open.
    RunFileEngines();

    CConversioneSensori* Converter() { return &m_converter; }
    CMatematica* MathEngine() { return &m_mathEngine; }
    const TempProgramHome& Home() const { return m_home; }
    std::unique_ptr<CDRK> NewModel() { return std::make_unique<CDRK>(&m_converter, &m_mathEngine, DRK_DEFAULT_SEGMENTS); }
    // A new model with the whole file opened; a failed open is reported as a test failure.
    std::unique_ptr<CDRK> Open(const std::string& path);

private:
    TempProgramHome m_home;
    CDBSensori m_database{"Configs_20800QOR"};
    CConversioneSensori m_converter;
    CMatematica m_mathEngine;
};

// Opens the whole file the way the document does, converting the raw samples.
int OpenFull(CDRK& model, const std::string& path, int* result);
std::vector<uint8_t> FileBytes(const std::string& path);

} // namespace trov::test
