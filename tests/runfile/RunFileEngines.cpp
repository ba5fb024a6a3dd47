/*
 * Builds the shared engines that run-file tests open files with. The sensor database is opened
 * from the database folder, the converter works over that database and the application's unit
 * system, and the math engine over the unit system. Open makes a fresh model, runs OpenFull on it
 * and reports a failed open as a gtest failure.
 */
#include "tests/runfile/RunFileEngines.h"

#include "app/CQORGestioneUtility.h"
#include "app/CVelloranApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace trov::test {

// Members are built in declaration order, so the database exists before the converter is handed
// its address.
RunFileEngines::RunFileEngines() :
    m_converter(&theApp.m_unitSystem, &m_database),
    m_mathEngine(&theApp.m_unitSystem)
{
    CString error;
    // Only a return of 1 counts as opened; any other value throws with the text OpenDatabase left
    // in error.
    if (m_database.OpenDatabase(GetDatabaseFolder(), error) != 1)
        throw std::runtime_error(error.GetString());
}

std::unique_ptr<CDRK> RunFileEngines::Open(const std::string& path)
{
    auto model = NewModel();
    int result = -1;
    // result starts at -1, so the failure message shows -1 if OpenRunFile never writes a code.
    EXPECT_EQ(1, OpenFull(*model, path, &result)) << path << ": code " << result;
    return model;
}

int OpenFull(CDRK& model, const std::string& path, int* result)
{
    return model.OpenRunFile(path.c_str(), 1, 1, 0, result, 4, 0, 0);
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace trov::test
