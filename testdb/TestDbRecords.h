/*
 * Declares the row structures that pass to and from the test database's tables: a full run row
 * generated from the TROV_RUN_COLUMNS list, a narrower run row for the grid, a test row, and the
 * rows of the four name tables. The column list pairs each member with a kind and the schema level
 * that added it. The aliases in trov::testdb turn each kind into a C++ type, so adding an entry to
 * the list adds a member to RUN_DB. Test rows mark codes that are not set with -1, while run rows
 * start at 0.
 */
#pragma once
// The rows of the test database as they travel between its tables and the rest of the program.

#include "platform/core/CString.h"
#include "platform/core/CTime.h"

// The columns of TAB_RUN after its counter, in table order: X(member, kind, schema level).
// Kinds: Int (32-bit), Float (32-bit), Text (at most 255 characters), Time (seconds since 1970).
#define TROV_RUN_COLUMNS(X)                                                                                  \
    X(CODICE_RUN, Int, 1)                                                                                    \
    X(CODICE_PROVA, Int, 1)                                                                                  \
    X(NUMERO_RUN, Int, 1)                                                                                    \
    X(NOME_RUN, Text, 1)                                                                                     \
    X(NOTE_RUN, Text, 1)                                                                                     \
    X(LUNGHEZZA_GARA, Int, 1)                                                                                \
    X(CODICE_TIPO_RUN, Int, 1)                                                                               \
    X(DRIVE_NUMBER, Int, 1)                                                                                  \
    X(DRIVEN_NUMBER, Int, 1)                                                                                 \
    X(WHEEL_CIRC, Float, 1)                                                                                  \
    X(WHEEL_PULSE_NUMBER, Int, 1)                                                                            \
    X(TIME_DIAL_IN, Int, 1)                                                                                  \
    X(TIME_REACTION, Int, 1)                                                                                 \
    X(TIME_0060, Int, 1)                                                                                     \
    X(TIME_0330, Int, 1)                                                                                     \
    X(TIME_0660, Int, 1)                                                                                     \
    X(TIME_1000, Int, 1)                                                                                     \
    X(TIME_1320, Int, 1)                                                                                     \
    X(SPEED_0330, Float, 1)                                                                                  \
    X(SPEED_0660, Float, 1)                                                                                  \
    X(SPEED_1320, Float, 1)                                                                                  \
    X(TIME_COMPETITOR_DIAL_IN, Int, 1)                                                                       \
    X(LANE, Int, 1)                                                                                          \
    X(VICTORY, Int, 1)                                                                                       \
    X(MARGIN_OF_VICTORY, Int, 1)                                                                             \
    X(DATE_TIME, Time, 1)                                                                                    \
    X(MAX_RPM, Float, 1)                                                                                     \
    X(MAX_SPD, Float, 1)                                                                                     \
    X(MAX_TEMP1, Float, 1)                                                                                   \
    X(MAX_TEMP2, Float, 1)                                                                                   \
    X(LAUNCH_RPM, Float, 1)                                                                                  \
    X(LAUNCH_TEMP1, Float, 1)                                                                                \
    X(LAUNCH_TEMP2, Float, 1)                                                                                \
    X(VEHICLE_WEIGHT, Float, 1)                                                                              \
    X(PRESS_FRONT_TIRE, Float, 1)                                                                            \
    X(PRESS_REAR_TIRE, Float, 1)                                                                             \
    X(LIGHT_CONDITION, Int, 1)                                                                               \
    X(WEATHER_CONDITION, Int, 1)                                                                             \
    X(WIND_DIRECTION, Int, 1)                                                                                \
    X(WIND_SPEED, Float, 1)                                                                                  \
    X(BALLAST, Float, 1)                                                                                     \
    X(TEMP_ASPHALT, Float, 1)                                                                                \
    X(TEMP_AIR, Float, 1)                                                                                    \
    X(HUMIDITY, Float, 1)                                                                                    \
    X(PRESSURE, Float, 1)                                                                                    \
    X(CORRECTED_AIR, Float, 1)                                                                               \
    X(CORRECTED_ALTITUDE, Float, 1)                                                                          \
    X(RATIO_AIR_DENSITY, Float, 1)                                                                           \
    X(DEW_POINT, Float, 1)                                                                                   \
    X(NOTE_TIMESLIP, Text, 2)                                                                                \
    X(NOTE_WEATHER, Text, 2)                                                                                 \
    X(NOTE_READINGS, Text, 2)                                                                                \
    X(NOTE_SETTINGS, Text, 2)                                                                                \
    X(SHIFT_RPM_VALUE, Float, 3)                                                                             \
    X(SHIFT_RPM_DISTANCE, Float, 3)                                                                          \
    X(SHIFT_RPM_TIME, Int, 3)                                                                                \
    X(RPM_121_VALUE, Float, 3)                                                                               \
    X(RPM_121_DISTANCE, Float, 3)                                                                            \
    X(RPM_121_TIME, Int, 3)                                                                                  \
    X(TIME_CAR_REACTION, Int, 3)                                                                             \
    X(TIMENEW_DIAL_IN, Int, 4)                                                                               \
    X(TIMENEW_REACTION, Int, 4)                                                                              \
    X(TIMENEW_0060, Int, 4)                                                                                  \
    X(TIMENEW_0330, Int, 4)                                                                                  \
    X(TIMENEW_0660, Int, 4)                                                                                  \
    X(TIMENEW_1000, Int, 4)                                                                                  \
    X(TIMENEW_1320, Int, 4)                                                                                  \
    X(TIMENEW_COMPETITOR_DIAL_IN, Int, 4)                                                                    \
    X(TIMENEW_CAR_REACTION, Int, 4)                                                                          \
    X(TIMENEW_MARGIN_OF_VICTORY, Int, 4)                                                                     \
    X(TIMENEW_SHIFT_RPM_TIME, Int, 4)                                                                        \
    X(TIMENEW_RPM_121_TIME, Int, 4)                                                                          \
    X(NASCOSTO, Int, 5)

namespace trov::testdb {
using IntColumn = int;
using FloatColumn = float;
using TextColumn = CString;
using TimeColumn = CTime;
} // namespace trov::testdb

// One row of TAB_RUN: every number 0, every text empty.
struct RUN_DB
{
// Expands one list entry into a member whose type is the alias named by the kind,
// value-initialized by the braces. For example, X(WHEEL_CIRC, Float, 1) becomes
// trov::testdb::FloatColumn WHEEL_CIRC{}, a float 0. The schema level is ignored here.
#define TROV_RUN_MEMBER(name, kind, level) trov::testdb::kind##Column name{};
    // Members follow the list's order, which is the table's column order after the counter. An
    // entry removed from the list also removes its member, so code that names it stops compiling.
    TROV_RUN_COLUMNS(TROV_RUN_MEMBER)
#undef TROV_RUN_MEMBER
};

// What the run grid shows of one run and the numbers its row keeps: the grid reads these for
// every run at each refill, so it reads no other column. Numbers not read are 0, texts empty.
struct RUN_GRID_DB
{
    // The members carry the names of the TAB_RUN columns in TROV_RUN_COLUMNS and take the same C++
    // types as their kinds.
    int CODICE_RUN = 0;
    int NUMERO_RUN = 0;
    CString NOME_RUN;
    CString NOTE_RUN;
    // The only member without an initializer, so a new row's time is whatever CTime's default
    // constructor gives.
    CTime DATE_TIME;
    int CODICE_TIPO_RUN = 0;
    // The grid keeps the level-4 TIMENEW_ times, not the level-1 TIME_ columns of the same
    // suffixes.
    int TIMENEW_REACTION = 0;
    int TIMENEW_0330 = 0;
    int TIMENEW_0660 = 0;
    int TIMENEW_1320 = 0;
    // A level-5 column, the last group in TROV_RUN_COLUMNS.
    int NASCOSTO = 0;
};

// One row of TAB_PROVE. Codes and numbers not set are -1; both dates are the time of construction.
struct PROVA_DB
{
    // Defined in TestDbRecords.cpp: it sets DATAORA_FILE to the current time and copies it into
    // DATAORA_PROVA. This works because DATAORA_FILE is declared first and so is initialized
    // first; swapping the two declarations would copy an uninitialized time.
    PROVA_DB();

    // Every int member starts at -1 rather than 0, so a check for "not set" must compare with -1.
    int CODICE_PROVA = -1;
    CString NOME_PROVA;
    CString NOME_FILE;
    CString PATH_FILE;
    CTime DATAORA_FILE;
    BOOL IS_IMPORTATO = FALSE;
    int CODICE_TIPOPROVA = -1;
    int CODICE_VEICOLO = -1;
    int CODICE_PILOTA = -1;
    int CODICE_CAMPIONATO = -1;
    int CODICE_PISTA = -1;
    CString COMMENTO;
    // Starts equal to DATAORA_FILE, to the second, through the constructor's copy.
    CTime DATAORA_PROVA;
    int NUMERO_GIRI_PROVA = -1;
    int NUMERO_GIRO_BEST = -1;
    int TEMPO_GIRO_BEST = -1;
    CString NOME_MAPPA;
};

// One row of a name table (vehicles, tracks, drivers, championships): code -1 is "not set".
struct NAME_TABLE_DB
{
    int code = -1;
    CString name;
};
// The four row types share NAME_TABLE_DB's layout but are distinct types. A function taking
// VEICOLO_DB does not accept a PISTA_DB, while one taking NAME_TABLE_DB accepts all four.
struct VEICOLO_DB : NAME_TABLE_DB {};
struct PISTA_DB : NAME_TABLE_DB {};
struct PILOTA_DB : NAME_TABLE_DB {};
struct CAMPIONATO_DB : NAME_TABLE_DB {};
