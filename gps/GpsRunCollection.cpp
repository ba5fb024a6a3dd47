/*
 * Owns each run under a unique key; Find returns a pointer that the collection keeps owning, or
 * null when the key is absent.
 */
#include "gps/GpsRunCollection.h"

CGPSRun* GPS_RUN_COLLECTION::Find(uint16_t key) const
{
    const auto found = runs.find(key);
    return found == runs.end() ? nullptr : found->second.get();
}

bool GPS_RUN_COLLECTION::Insert(uint16_t key, std::unique_ptr<CGPSRun>& run)
{
    if (runs.count(key) != 0)
        return false;
    runs.emplace(key, std::move(run));
    return true;
}
