/*
 * Turns each byte code of the run record into its display text by indexing a fixed table whose
 * order follows the header's enum values.
 */
#include "runinfo/RunRecordCodes.h"

#include <cstddef>

namespace {

template <size_t N>
const char* TextOfCode(const char* const (&texts)[N], int code)
{
    // A range-checked lookup: WeatherConditionText(3) gives "Night", while 4 or -1 gives the empty
    // text.
    return code >= 0 && static_cast<size_t>(code) < N ? texts[code] : "";
}

const char* const RUN_TYPE_TEXTS[] = {"Time Trial", "Qualifying Run", "Elimination Run"};
const char* const LANE_TEXTS[] = {"Left", "Right"};
const char* const VICTORY_TEXTS[] = {"Loose", "Win"};
const char* const WEATHER_TEXTS[] = {"Sunny", "Partly Cloudy", "Cloudy", "Night"};

} // namespace

const char* RunTypeText(int code) { return TextOfCode(RUN_TYPE_TEXTS, code); }
const char* LaneText(int code) { return TextOfCode(LANE_TEXTS, code); }
const char* VictoryText(int code) { return TextOfCode(VICTORY_TEXTS, code); }
const char* WeatherConditionText(int code) { return TextOfCode(WEATHER_TEXTS, code); }
