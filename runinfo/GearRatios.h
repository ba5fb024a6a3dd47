#pragma once
// The gearing records of the gear chart and their orderings. Every record carries `ratio`: the
// inches the wheel travels for one engine revolution; a larger ratio is a faster gearing.

#include "platform/core/Types.h"

struct RAPPORTO
{
    WORD drive = 1;
    WORD driven = 1;
    float wheel = 1.0f;
    float ratio = 1.0f;

    // FALSE and the record unchanged when driven is 0.
    BOOL Init(float wheelInches, WORD driveTeeth, WORD drivenTeeth);
};

struct RAPPORTOCOMPLESSO
{
    WORD drive = 0;
    WORD driven = 0;
    WORD finalDrive = 0;
    WORD finalDriven = 0;
    float gearRatio = 0.0f;
    float finalRatio = 0.0f;
    float wheel = 0.0f;
    float ratio = 0.0f;
};

// 1 when *a > *b, -1 when *a < *b, 0 otherwise (equal or not comparable).
int CompareFloat(const float* a, const float* b);
int CompareWord(const WORD* a, const WORD* b);
int CompareRapporto(const RAPPORTO* a, const RAPPORTO* b);
int CompareRapportoComplesso(const RAPPORTOCOMPLESSO* a, const RAPPORTOCOMPLESSO* b);
