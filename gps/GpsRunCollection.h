#pragma once
// The runs of one GPS step, by key.

#include "gps/CGPSRun.h"

#include <cstdint>
#include <map>
#include <memory>

struct GPS_RUN_COLLECTION
{
    std::map<uint16_t, std::unique_ptr<CGPSRun>> runs;

    CGPSRun* Find(uint16_t key) const;
    // Stores run under key and returns true. When the key is taken the stored run stays and run
    // is left with the caller, untouched.
    bool Insert(uint16_t key, std::unique_ptr<CGPSRun>& run);
};
