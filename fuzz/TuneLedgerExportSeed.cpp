// Writes the seed corpus of the tuning-log export fuzz target: export files with every key, written
// through the program's settings-file writer, and one with values out of range.

#include "fuzz/FuzzFiles.h"
#include "platform/core/PrivateProfile.h"

#include <cstdio>
#include <string>

namespace {

// One key and its value, both as C strings, written under the TuneLedger section.
struct Key
{
    const char* name;
    const char* value;
};

// Plausible values for the keys named here, so that mutations start from a well-formed export.
const Key EVERY_KEY[] = {
    {"CODICE_RUN", "12"}, {"NOME_RUN", "Pass 3"}, {"NOTE_RUN", "Left lane, hot track"},
    {"CODICE_TIPO_RUN", "2"}, {"DRIVE_NUMBER", "11"}, {"DRIVEN_NUMBER", "41"}, {"WHEEL_CIRC", "104.5"},
    {"TIME_DIAL_IN", "65400"}, {"TIME_REACTION", "512"}, {"TIME_0060", "10230"}, {"TIME_0330", "28410"},
    {"TIME_0660", "42170"}, {"TIME_1000", "53920"}, {"TIME_1320", "64880"}, {"SPEED_0330", "97.25"},
    {"SPEED_0660", "124.5"}, {"SPEED_1320", "151.75"}, {"TIME_COMPETITOR_DIAL_IN", "66000"}, {"LANE", "1"},
    {"VICTORY", "1"}, {"MARGIN_OF_VICTORY", "1234"}, {"MAX_RPM", "8450"}, {"MAX_SPD", "152.1"},
    {"MAX_TEMP1", "210.5"}, {"MAX_TEMP2", "190"}, {"LAUNCH_RPM", "5200"}, {"LAUNCH_TEMP1", "180"},
    {"LAUNCH_TEMP2", "175.5"}, {"VEHICLE_WEIGHT", "3150"}, {"PRESS_FRONT_TIRE", "32.5"},
    {"PRESS_REAR_TIRE", "12.25"}, {"WEATHER_CONDITION", "3"}, {"WIND_DIRECTION", "270"},
    {"WIND_SPEED", "7.5"}, {"TEMP_AIR", "78.5"}, {"HUMIDITY", "45"}, {"PRESSURE", "29.92"},
    {"CORRECTED_AIR", "1.012"}, {"CORRECTED_ALTITUDE", "1250"}, {"RATIO_AIR_DENSITY", "98.7"},
    {"DEW_POINT", "52.5"}, {"NOTE_TIMESLIP", "clean"}, {"NOTE_WEATHER", "sunny"}, {"NOTE_READINGS", "none"},
    {"NOTE_SETTINGS", "launch 5200"}, {"SHIFT_RPM_VALUE", "8200"}, {"SHIFT_RPM_DISTANCE", "330.5"},
    {"SHIFT_RPM_TIME", "31250"}, {"RPM_121_VALUE", "7900"}, {"RPM_121_DISTANCE", "121"},
    {"RPM_121_TIME", "18000"}, {"TIME_CAR_REACTION", "498"},
};

// Values that a reader must cope with: 300 is past a byte's 255, 70000 is past a 16-bit signed
// 32767, 99999999999 is past a 32-bit int, 1e39 is past float's largest value (about 3.4e38), plus
// nan, inf, negatives and an overlong note.
const Key OUT_OF_RANGE[] = {
    {"CODICE_RUN", "-3"}, {"CODICE_TIPO_RUN", "300"}, {"WHEEL_CIRC", "1e39"}, {"TIME_1320", "99999999999"},
    {"SPEED_1320", "nan"}, {"LANE", "-1"}, {"WIND_DIRECTION", "70000"}, {"HUMIDITY", "inf"},
    {"NOTE_RUN", "a very long note that runs on and on beyond any field's room, again and again and again"},
};

// Writes the pairs in array order into section TuneLedger of the file at path.
template <size_t N>
void WriteExport(const std::string& path, const Key (&keys)[N])
{
    for (const Key& key : keys)
        WritePrivateProfileString("TuneLedger", key.name, key.value, path.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = trov::fuzz::CorpusFolder(argc, argv);
    // An empty folder means CorpusFolder found no usable argument, and the program exits with 2.
    if (folder.empty())
        return 2;
    WriteExport(folder + "/every-key.txt", EVERY_KEY);
    // A separate file, because both arrays share keys such as CODICE_RUN. Writing them into one
    // file would let the out-of-range values replace the valid ones.
    WriteExport(folder + "/out-of-range.txt", OUT_OF_RANGE);
    return 0;
}
