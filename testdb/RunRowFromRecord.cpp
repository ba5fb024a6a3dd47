#include "testdb/RunRowFromRecord.h"

#include "runfile/StoredText.h"

void FillRunRowFromRecord(RUN_DB& row, const DRK_RUN& r)
{
    row.NOME_RUN = StoredTextToString(r.runName);
    row.NOTE_RUN = StoredTextToString(r.runNote);
    row.CODICE_TIPO_RUN = r.runType;
    row.DRIVE_NUMBER = r.driveNumber;
    row.DRIVEN_NUMBER = r.drivenNumber;
    row.WHEEL_CIRC = r.wheelCirc;
    row.WHEEL_PULSE_NUMBER = r.wheelPulseNumber;
    row.TIME_DIAL_IN = r.timeDialIn;
    row.TIME_REACTION = r.timeReaction;
    row.TIME_0060 = r.time0060;
    row.TIME_0330 = r.time0330;
    row.TIME_0660 = r.time0660;
    row.TIME_1000 = r.time1000;
    row.TIME_1320 = r.time1320;
    row.SPEED_0330 = r.speed0330;
    row.SPEED_0660 = r.speed0660;
    row.SPEED_1320 = r.speed1320;
    row.TIME_COMPETITOR_DIAL_IN = r.timeCompetitorDialIn;
    row.LANE = r.lane;
    row.VICTORY = r.victory;
    row.MARGIN_OF_VICTORY = r.marginOfVictory;
    row.DATE_TIME = CTime(r.dateTime);
    row.MAX_RPM = r.maxRpm;
    row.MAX_SPD = r.maxSpeed;
    row.MAX_TEMP1 = r.maxTemp1;
    row.MAX_TEMP2 = r.maxTemp2;
    row.LAUNCH_RPM = r.launchRpm;
    row.LAUNCH_TEMP1 = r.launchTemp1;
    row.LAUNCH_TEMP2 = r.launchTemp2;
    row.VEHICLE_WEIGHT = r.vehicleWeight;
    row.PRESS_FRONT_TIRE = r.pressFrontTire;
    row.PRESS_REAR_TIRE = r.pressRearTire;
    row.LIGHT_CONDITION = r.lightCondition;
    row.WEATHER_CONDITION = r.weatherCondition;
    row.WIND_SPEED = r.windSpeed;
    row.WIND_DIRECTION = r.windDirection;
    row.BALLAST = r.ballast;
    row.TEMP_ASPHALT = r.tempAsphalt;
    row.TEMP_AIR = r.tempAir;
    row.HUMIDITY = r.humidity;
    row.PRESSURE = r.pressure;
    row.CORRECTED_AIR = r.correctedAir;
    row.CORRECTED_ALTITUDE = r.correctedAltitude;
    row.RATIO_AIR_DENSITY = r.ratioAirDensity;
    row.DEW_POINT = r.dewPoint;
    row.NOTE_TIMESLIP = StoredTextToString(r.noteTimeslip);
    row.NOTE_WEATHER = StoredTextToString(r.noteWeather);
    row.NOTE_READINGS = StoredTextToString(r.noteReadings);
    row.NOTE_SETTINGS = StoredTextToString(r.noteSettings);
    row.SHIFT_RPM_VALUE = r.shiftRpmValue;
    row.SHIFT_RPM_DISTANCE = r.shiftRpmDistance;
    row.RPM_121_VALUE = r.rpm121Value;
    row.RPM_121_DISTANCE = r.rpm121Distance;
    row.TIME_CAR_REACTION = r.timeCarReaction;
    row.SHIFT_RPM_TIME = r.shiftRpmTime;
    row.RPM_121_TIME = r.rpm121Time;
    row.TIMENEW_DIAL_IN = r.timeNewDialIn;
    row.TIMENEW_REACTION = r.timeNewReaction;
    row.TIMENEW_0060 = r.timeNew0060;
    row.TIMENEW_0330 = r.timeNew0330;
    row.TIMENEW_0660 = r.timeNew0660;
    row.TIMENEW_1000 = r.timeNew1000;
    row.TIMENEW_1320 = r.timeNew1320;
    row.TIMENEW_COMPETITOR_DIAL_IN = r.timeNewCompetitorDialIn;
    row.TIMENEW_CAR_REACTION = r.timeNewCarReaction;
    row.TIMENEW_MARGIN_OF_VICTORY = r.timeNewMarginOfVictory;
    row.TIMENEW_SHIFT_RPM_TIME = r.timeNewShiftRpmTime;
    row.TIMENEW_RPM_121_TIME = r.timeNewRpm121Time;
}
