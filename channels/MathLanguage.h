#pragma once
// The fixed tables of the formula language: functions, instruction lengths and the engine's
// messages, with the small text helpers the engine and the run-file model share.

#include "channels/MathRecords.h"

// One row of the function table; the instruction code is the token type minus 54.
struct MATH_FUNCTION
{
    BYTE type;
    const char* name;
    int16_t argumentCount;
    const char* argumentText;
};

constexpr int MATH_FUNCTION_CODE_OFFSET = 54;

// The function table in search order, closed by the row of type 127.
const MATH_FUNCTION* GetMathFunctionTable();
// The row named exactly (case-sensitive) `name`, or null.
const MATH_FUNCTION* FindMathFunction(const char* name);
// The row of a token type, or null when the type is no function.
const MATH_FUNCTION* FindMathFunctionByType(int type);

// Bytes of the instruction with this code; 0 for a code past the instruction set.
int GetMathInstructionLength(int code);

// The message row of a result code, or of -1 when no row has it. `text` receives the text as
// stored (blank-padded to 62 characters, 100 bytes), `identifier` 20 bytes, `tableName` 20 bytes;
// each may be null.
void GetMathMessage(int code, char* text, char* identifier, char* tableName);

// Remove white space (C isspace) in place; each returns `text`.
char* TrimTrailingSpaces(char* text);
char* TrimLeadingSpaces(char* text);
char* TrimSpaces(char* text);
