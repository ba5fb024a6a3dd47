/*
 * Fills a gearing record from wheel size and tooth counts, and orders values and records for
 * sorting by a three-way comparison of their value or ratio.
 */
#include "runinfo/GearRatios.h"

BOOL RAPPORTO::Init(float wheelInches, WORD driveTeeth, WORD drivenTeeth)
{
    if (drivenTeeth == 0)
        return FALSE;
    wheel = wheelInches;
    drive = driveTeeth;
    driven = drivenTeeth;
    // Computed in long double: a 60-inch wheel with 18 drive and 80 driven teeth gives 60 × 18 /
    // 80 = 13.5.
    ratio = static_cast<float>(static_cast<long double>(wheelInches) * driveTeeth / drivenTeeth);
    return TRUE;
}

namespace {

template <class T>
int CompareValues(const T& a, const T& b)
{
    if (a > b)
        return 1;
    if (a < b)
        return -1;
    return 0;
}

} // namespace

int CompareFloat(const float* a, const float* b) { return CompareValues(*a, *b); }
int CompareWord(const WORD* a, const WORD* b) { return CompareValues(*a, *b); }
int CompareRapporto(const RAPPORTO* a, const RAPPORTO* b) { return CompareValues(a->ratio, b->ratio); }
int CompareRapportoComplesso(const RAPPORTOCOMPLESSO* a, const RAPPORTOCOMPLESSO* b)
{
    return CompareValues(a->ratio, b->ratio);
}
