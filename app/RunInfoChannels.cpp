/*
 * Recomputes the run-info channels: it walks the channels numbered from the logged count upward
 * and recomputes those of math kind 1 or 4.
 */
#include "app/RunInfoChannels.h"

#include "runfile/CDRK.h"
#include "runfile/DrkRecords.h"

void RecomputeRunInfoChannels(CDRK* file)
{
    for (int channel = file->GetLoggedMeasureCount(); channel < file->GetMeasureCount(); ++channel) {
        const DRK_MEASURE* measure = file->GetMeasureRecord(channel);
        if (measure && (measure->mathKind == 1 || measure->mathKind == 4))
            file->ComputeMeasure(channel, 0);
    }
}
