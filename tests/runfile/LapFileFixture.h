#pragma once
// A version-600 run file with several laps in two runs, written to a temporary folder and opened
// in full with raw counts as values (no filtering): the state in which segments and channel objects work.

#include "app/CVelloranApp.h"
#include "channels/CConversioneSensori.h"
#include "runfile/CDRK.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace trov::test {

// Imperial units while it lives; the application's unit system is put back afterwards.
struct LapFile
{
    LapFile();
    ~LapFile();
    LapFile(const LapFile&) = delete;
    LapFile& operator=(const LapFile&) = delete;

    const UnitSystem savedUnits = theApp.m_unitSystem;
    TempFolder folder;
    CConversioneSensori converter{&theApp.m_unitSystem, nullptr};
    std::unique_ptr<CDRK> model;
};

// Laps of the given durations; the laps before `secondRunFrom` belong to run 1, the rest to run
// 2. Channels: 0 "Speed" at 10 Hz (sample k = k), 1 "RPM" at 20 Hz (a repeatable signal), both
// covering the whole file. Returns null model when the file does not open.
std::unique_ptr<LapFile> OpenLapFile(const std::vector<uint32_t>& lapDurations, size_t secondRunFrom);

} // namespace trov::test
