#pragma once
// The gear dialogs on a temporary program home, headless: the gear settings file starts missing
// (the first load writes its defaults) and the vehicle is a junior dragster.

#include "app/CVelloranApp.h"
#include "platform/display/TestSession.h"
#include "tests/support/IniValues.h"
#include "tests/support/PngOnRequest.h"
#include "tests/support/TempProgramHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trov::test {

class GearDialogTest : public ::testing::Test
{
protected:
    GearDialogTest() { theApp.m_nVehicleType = 0; }
    ~GearDialogTest() override { theApp.m_nVehicleType = m_savedVehicleType; }

    std::string Ini() const { return m_home / "INIGearSettings.ini"; }
    std::string Read(const char* section, const char* key) const { return ReadIniValue(Ini(), section, key); }
    void Write(const char* section, const char* key, const char* value) const
    {
        WriteIniValue(Ini(), section, key, value);
    }
    std::string FileText() const;
    // The texts of a list box, in order.
    static std::vector<std::string> ListItems(HWND listBox);
    // Writes the file's three edited lists as given (the rest is defaulted by the first load).
    void WriteLists(const std::vector<const char*>& tires, const std::vector<const char*>& drives,
                    const std::vector<const char*>& drivens) const;

    platform::headless::TestSession m_session;
    TempProgramHome m_home;
    int m_savedVehicleType = theApp.m_nVehicleType;
};

} // namespace trov::test
