/*
 * Stamps both dates of a new test row with the construction time.
 */
#include "testdb/TestDbRecords.h"

PROVA_DB::PROVA_DB() : DATAORA_FILE(CTime::GetCurrentTime()), DATAORA_PROVA(DATAORA_FILE) {}
