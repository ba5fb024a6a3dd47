#pragma once
// The codes kept in the run record's byte fields (run type, lane, victory, sky) and their texts.

#include "platform/core/Types.h"

enum RunTypeCode : BYTE
{
    RUN_TYPE_TIME_TRIAL = 0,
    RUN_TYPE_QUALIFYING = 1,
    RUN_TYPE_ELIMINATION = 2,
};

enum LaneCode : BYTE
{
    LANE_LEFT = 0,
    LANE_RIGHT = 1,
};

enum VictoryCode : BYTE
{
    VICTORY_LOOSE = 0,
    VICTORY_WIN = 1,
};

enum WeatherConditionCode : BYTE
{
    WEATHER_SUNNY = 0,
    WEATHER_PARTLY_CLOUDY = 1,
    WEATHER_CLOUDY = 2,
    WEATHER_NIGHT = 3,
};

// The text of a code; an empty text for a code outside the list.
const char* RunTypeText(int code);
const char* LaneText(int code);
const char* VictoryText(int code);
const char* WeatherConditionText(int code);
