#pragma once
// How a run record of a run file fills its TAB_RUN row, and back: the one mapping that saving a
// loaded file, rebuilding a test's missing rows and loading a file without run records share.
// Also what a run's information changed from one record to another, put into its row.

#include "runfile/DrkRun.h"
#include "testdb/TestDbRecords.h"

// The run's information into its row; the row's keys (CODICE_RUN, CODICE_PROVA, NUMERO_RUN), race
// length and hidden flag stay as they are.
void FillRunRowFromRecord(RUN_DB& row, const DRK_RUN& record);

// The inverse, for a file whose runs' information lives only in their rows: every field the row
// fills, from the row; the run id and the fields no column holds stay as they are. Texts longer
// than their field are cut to it.
void FillRunRecordFromRow(DRK_RUN& record, const RUN_DB& row);

// Into the row, the columns in which the record `after` fills a row otherwise than `before`, each
// with the value `after` gives it; every other column stays as the row holds it, also a value no
// record can hold (a longer text, a character outside Windows-1252, a code outside a byte).
void PutChangedColumns(RUN_DB& row, const DRK_RUN& before, const DRK_RUN& after);
