#pragma once
// How a run record of a run file fills its TAB_RUN row: the one mapping that saving a loaded file
// and rebuilding a test's missing rows share.

#include "runfile/DrkRun.h"
#include "testdb/TestDbRecords.h"

// The run's information into its row; the row's keys (CODICE_RUN, CODICE_PROVA, NUMERO_RUN), race
// length and hidden flag stay as they are.
void FillRunRowFromRecord(RUN_DB& row, const DRK_RUN& record);
