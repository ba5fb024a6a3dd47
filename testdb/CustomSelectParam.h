#pragma once
// One personal selection of the run manager: by criteria (kind 0: a time window and lists of
// championships, tracks, drivers and vehicles, each part switched on by its flag; it admits tests)
// or by explicit choice (kind 1: a list of runs; it admits runs). Sub-selections narrow their
// parent. Kept in memory only; copies are deep.

#include "platform/core/CString.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

struct CustomSelectParam;
using CustomSelectList = std::list<CustomSelectParam>;

struct CustomSelectParam
{
    CString name;
    int32_t item_id = 0; // unique over both kinds, positive
    int32_t time_ck = 0;
    int64_t time_from = 0; // seconds since 1970
    int64_t time_to = 0;
    int32_t champ_ck = 0;
    std::vector<int32_t> champ_id; // CODICE_CAMPIONATO values
    int32_t track_ck = 0;
    std::vector<int32_t> track_id; // CODICE_PISTA values
    int32_t racer_ck = 0;
    std::vector<int32_t> racer_id; // CODICE_PILOTA values
    int32_t vehicle_ck = 0;
    std::vector<int32_t> vehicle_id; // CODICE_VEICOLO values
    std::vector<int32_t> selection;  // CODICE_RUN values of an explicit selection, in the order added
    std::vector<int32_t> tests;      // kept through load, copy and save; nothing reads it
    int32_t child_of = 0;            // item_id of the parent, 0 at the top
    CustomSelectList children;
};

// Whether a list of codes of a selection holds the code.
inline bool SelectionListHolds(const std::vector<int32_t>& codes, int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Removes every code (all its occurrences) that the allowed list does not hold.
inline void KeepOnlyAllowed(std::vector<int32_t>& codes, const std::vector<int32_t>& allowed)
{
    std::erase_if(codes, [&](int32_t code) { return !SelectionListHolds(allowed, code); });
}
