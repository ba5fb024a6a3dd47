#pragma once
// The math-channel file: an INI file with a "Main" section, one "Math Channel %d" section per
// definition and one "Math Constant %d" section per constant, each list ended by the first section
// without a name. Text fields of the records hold Windows-1252 bytes, as run-file channel names do.

#include "channels/MathRecords.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

// The engine's lists; the records are heap records owned by the list's holder, who frees them
// with FreeMathDefinitions / FreeMathConstants.
using MathDefinitionList = CTypedPtrArray<CPtrArray, MATH_CHANNEL_DEF*>;
using MathConstantList = CTypedPtrArray<CPtrArray, MATH_CONSTANT*>;

void FreeMathDefinitions(MathDefinitionList& definitions);
void FreeMathConstants(MathConstantList& constants);

// Empties both lists and reads the definitions and constants of `path` into them. A missing file
// or key gives the defaults.
void ReadMathLists(const char* path, MathDefinitionList& definitions, MathConstantList& constants);

// Writes the "Main" section and both lists to `path` as a whole new file that replaces the earlier
// one atomically, so no section of an earlier content survives and a failed write leaves the
// earlier file whole. FALSE when the file could not be written.
BOOL WriteMathLists(const char* path, const MathDefinitionList& definitions,
                    const MathConstantList& constants);

// As ReadMathLists, but a file whose "Version" is missing or below 1 gives 0 with both lists
// emptied; otherwise 1.
int LoadMathFileInto(const CString& path, MathDefinitionList& definitions, MathConstantList& constants);
// Writes exactly what the engine's own save writes; FALSE when the file could not be written.
BOOL SaveMathFileFrom(const CString& path, const MathDefinitionList& definitions,
                      const MathConstantList& constants);
