#pragma once
// How a run record of a run file fills its TAB_RUN row, and back: the one mapping that saving a
// loaded file, rebuilding a test's missing rows and loading a file without run records share.
// Also what a run's information changed from one record to another, put into its row, and which
// columns of which rows a write changed.

#include "runfile/DrkRun.h"
#include "testdb/TestDbRecords.h"

#include <map>
#include <set>
#include <string>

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

// Columns of TAB_RUN, by name ("TEMP_AIR").
using RunColumns = std::set<std::string>;

// The columns this program changed in run rows, per row (its CODICE_RUN), with the run number of
// the row, so that the runs can be named without reading the rows again.
struct WrittenRunRow
{
    int runNumber = 0;
    RunColumns columns;
};
using RunRowWrites = std::map<int, WrittenRunRow>;

// The columns in which `after` holds another value than `before`.
RunColumns ColumnsDiffering(const RUN_DB& before, const RUN_DB& after);

// Into the row, those columns of `from`.
void CopyColumns(RUN_DB& row, const RUN_DB& from, const RunColumns& columns);

// Adds to `writes` that the row, as `before`, became `after`: the columns that changed, if any.
void NoteRowWrite(RunRowWrites& writes, const RUN_DB& before, const RUN_DB& after);

// Adds every write of `more` to `writes`.
void NoteRowWrites(RunRowWrites& writes, const RunRowWrites& more);
