/*
 * Keeps the formula language's fixed tables private and answers lookups on them. Functions are
 * searched row by row, by exact name or by token type, up to the row of type MATH_TOKEN_TABLE_END.
 * Instruction lengths follow from ranges of instruction codes, and a message row is matched by
 * result code, falling back to the table's last row. The trim helpers edit the caller's buffer in
 * place and return it, which lets TrimSpaces chain them.
 */
#include "channels/MathLanguage.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Both lookups stop at the closing row's type rather than at the array size, so that row must stay
// last. No row has type 87. Type minus MATH_FUNCTION_CODE_OFFSET gives the instruction: sqrt 64 ->
// 10 (MATH_OP_SQRT), atan2 101 -> 47 (MATH_OP_ATAN2).
const MATH_FUNCTION functionTable[] = {
    {64, "sqrt", 1, "(ChanOrValGreaterOrEqualToZero)"},
    {65, "exp", 1, "(ChanOrVal)"},
    {66, "log", 1, "(ChanOrValGreaterThanZero)"},
    {67, "ln", 1, "(ChanOrValGreaterThanZero)"},
    {68, "sin", 1, "(ChanOrValRadians)"},
    {69, "cos", 1, "(ChanOrValRadians)"},
    {70, "tan", 1, "(ChanOrValRadians)"},
    {71, "asin", 1, "(ChanOrValBetweenMinusOneAndPlusOne)"},
    {72, "acos", 1, "(ChanOrValBetweenMinusOneAndPlusOne)"},
    {73, "atan", 1, "(ChanOrValBetweenMinusOneAndPlusOne)"},
    {74, "abs", 1, "(ChanOrVal)"},
    {75, "deriv", 1, "(ChanOrVal)"},
    {76, "integ", 1, "(ChanOrVal)"},
    {77, "lap_integ", 1, "(ChanOrVal)"},
    {78, "min", 2, "(ChanOrVal,ChanOrVal)"},
    {79, "med", 2, "(ChanOrVal,ChanOrVal)"},
    {80, "max", 2, "(ChanOrVal,ChanOrVal)"},
    {81, "high_pass", 2, "(ChanOrVal,LowThreshold)"},
    {82, "low_pass", 2, "(ChanOrVal,HighThreshold)"},
    {83, "band_pass", 3, "(ChanOrVal,LowThreshold,HighThreshold)"},
    {84, "bit_and", 2, "(ChanOrVal,ChanOrVal)"},
    {85, "bit_or", 2, "(ChanOrVal,ChanOrVal)"},
    {86, "bit_xor", 2, "(ChanOrVal,ChanOrVal)"},
    {88, "time", 0, ""},
    {89, "bike_angle", 2, "(SPEED,GYRO)"},
    {90, "gear", 4, "(RPM,SPEED,minGearN,maxGearN)"},
    {91, "slip", 2, "(RPM,SPEED)"},
    {92, "bike_acclat", 2, "(SPEED,GYRO)"},
    {93, "bike_cornrad", 2, "(SPEED,GYRO)"},
    {94, "GT", 2, "(Greater,than)"},
    {95, "GE", 2, "(GreaterOrEqual,to)"},
    {96, "LT", 2, "(Lower,than)"},
    {97, "LE", 2, "(LowerOrEqual,to)"},
    {98, "EQ", 2, "(Equal,to)"},
    {99, "NE", 2, "(Different,from)"},
    {100, "IF", 3, "(condition,ifTrue,ifFalse)"},
    {101, "atan2", 2, "(ChanOrVal_X,ChanOrVal_Y)"},
    {MATH_TOKEN_TABLE_END, "", 0, "()"},
};

struct MATH_MESSAGE
{
    int32_t code;
    const char* identifier;
    const char* text;
};

// The -1 row must stay last, because GetMathMessage starts from the final element and keeps it
// when no code matches.
const MATH_MESSAGE messageTable[] = {
    {0, "ID_MSGAPP_252", "Ok, the formule has been correctly interpreted"},
    {100, "ID_MSGAPP_253", "Error: unknown symbol"},
    {101, "ID_MSGAPP_254", "Error: the memory is not enough to interpret the formule"},
    {102, "ID_MSGAPP_255", "Error: an identifier, a constant or a symbol is unknown"},
    {103, "ID_MSGAPP_256", "Error: the open and closed brackets don't match"},
    {104, "ID_MSGAPP_257", "Error: there is a closed bracket without an opened one"},
    {105, "ID_MSGAPP_258", "Error: the number of parameters of the function is not correct"},
    {106, "ID_MSGAPP_259", "Error: a closed bracket is needed"},
    {107, "ID_MSGAPP_260", "Error: expression closing brackets not found"},
    {108, "ID_MSGAPP_261", "Error: the element is not correct"},
    {109, "ID_MSGAPP_262", "Error: a separation comma is needed"},
    {110, "ID_MSGAPP_263", "Error: the formule string is empty"},
    {-1, "ID_MSGAPP_264", "General error: it is not possible to interpretate the formula"},
};

constexpr int MESSAGE_TEXT_WIDTH = 62;

} // namespace

const MATH_FUNCTION* GetMathFunctionTable()
{
    return functionTable;
}

// Matching uses strcmp, so "SQRT" or "gt" finds nothing.
const MATH_FUNCTION* FindMathFunction(const char* name)
{
    for (const MATH_FUNCTION* row = functionTable; row->type != MATH_TOKEN_TABLE_END; ++row) {
        if (std::strcmp(row->name, name) == 0) {
            return row;
        }
    }
    return nullptr;
}

// A type without a row, such as 87 or the closing type 127, gives null because the loop stops
// before the closing row.
const MATH_FUNCTION* FindMathFunctionByType(int type)
{
    for (const MATH_FUNCTION* row = functionTable; row->type != MATH_TOKEN_TABLE_END; ++row) {
        if (row->type == type) {
            return row;
        }
    }
    return nullptr;
}

// Codes are grouped by range. A number takes 6 bytes, codes 1 to 4 take 4 and the five arithmetic
// operators take 1. Every code from 10 to 47 takes 2, MATH_OP_BIT_NOT included.
int GetMathInstructionLength(int code)
{
    if (code == MATH_OP_NUMBER) {
        return 6;
    }
    if (code >= MATH_OP_CONSTANT && code <= MATH_OP_DEFINITION) {
        return 4;
    }
    if (code >= MATH_OP_ADD && code <= MATH_OP_POWER) {
        return 1;
    }
    if (code >= MATH_OP_SQRT && code < MATH_OP_COUNT) {
        return 2;
    }
    return 0;
}

// An unmatched code such as 111 keeps the -1 row. The %-*s format pads short texts to 62
// characters ("Error: unknown symbol" gains 41 blanks) but does not cut longer ones; only the
// 100-byte limit does. Buffers must hold 100, 20 and 20 bytes.
void GetMathMessage(int code, char* text, char* identifier, char* tableName)
{
    const MATH_MESSAGE* found = &messageTable[std::size(messageTable) - 1];
    for (const MATH_MESSAGE& row : messageTable) {
        if (row.code == code) {
            found = &row;
            break;
        }
    }
    if (text != nullptr) {
        std::snprintf(text, 100, "%-*s", MESSAGE_TEXT_WIDTH, found->text);
    }
    if (identifier != nullptr) {
        std::snprintf(identifier, 20, "%s", found->identifier);
    }
    if (tableName != nullptr) {
        std::snprintf(tableName, 20, "%s", "MSG_TABLE_MATH");
    }
}

// The unsigned char cast keeps bytes above 127 from reaching isspace as negative values. An empty
// or all-blank string becomes "".
char* TrimTrailingSpaces(char* text)
{
    size_t length = std::strlen(text);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) {
        --length;
    }
    text[length] = '\0';
    return text;
}

// memmove is used because source and destination overlap; the + 1 moves the terminator as well.
char* TrimLeadingSpaces(char* text)
{
    size_t first = 0;
    while (text[first] != '\0' && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    if (first > 0) {
        std::memmove(text, text + first, std::strlen(text + first) + 1);
    }
    return text;
}

char* TrimSpaces(char* text)
{
    return TrimLeadingSpaces(TrimTrailingSpaces(text));
}
