/*
 * Helpers for the gear dialog tests: reading the whole gear settings file as text, reading a list
 * box's entries in order, and seeding the file's tire, drive and driven lists. WriteLists first
 * builds and drops a CINIGearSettings, so the file exists with its defaults before the three lists
 * are written over it; the other sections keep those defaults.
 */
#include "tests/runinfo/ui/GearDialogFixture.h"

#include "runinfo/CINIGearSettings.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace trov::test {

std::string GearDialogTest::FileText() const
{
    std::ifstream in(Ini(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> GearDialogTest::ListItems(HWND listBox)
{
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

void GearDialogTest::WriteLists(const std::vector<const char*>& tires, const std::vector<const char*>& drives,
                                const std::vector<const char*>& drivens) const
{
    { CINIGearSettings defaults; }
    // Writes the count key first, then one key per value, so a list of two gives Nsizes=2,
    // Tire_0000 and Tire_0001; an empty list writes only a count of 0.
    auto writeList = [this](const char* section, const char* countKey, const char* keyFormat,
                            const std::vector<const char*>& values) {
        Write(section, countKey, std::to_string(values.size()).c_str());
        for (size_t i = 0; i < values.size(); ++i) {
            char key[16];
            std::snprintf(key, sizeof key, keyFormat, static_cast<int>(i));
            Write(section, key, values[i]);
        }
    };
    writeList("Tires", "Nsizes", "Tire_%04d", tires);
    writeList("Drive", "Nruote", "Gear_%04d", drives);
    // Drive and Driven share the count key name Nruote but sit in different sections.
    writeList("Driven", "Nruote", "Gear_%04d", drivens);
}

} // namespace trov::test
