#pragma once
// Records of the math-channel engine: the stored definitions and constants, and the tokens,
// name entries and byte-code layout of the formula language.

#include "platform/core/Types.h"

#pragma pack(push, 1)

// One math-channel definition as kept in the engine's list; zeroed before it is filled.
struct MATH_CHANNEL_DEF
{
    char Name[20];
    char Unit[10];
    int32_t Insert;
    int32_t Correct;
    int32_t SpdRef;
    int32_t QOR;
    int16_t Filter;
    int16_t CatSensor;
    int16_t Frequency;
    float Zero;
    float Span;
    char Formula[256];
    BYTE Reserved[264]; // zero
};
static_assert(sizeof(MATH_CHANNEL_DEF) == 580);

// One named constant that formulas may use.
struct MATH_CONSTANT
{
    char Name[33];
    float Value;
};
static_assert(sizeof(MATH_CONSTANT) == 37);

#pragma pack(pop)

// Longest texts the fields hold (the last byte is the terminating zero).
constexpr int MATH_NAME_LENGTH = 19;
constexpr int MATH_UNIT_LENGTH = 9;
constexpr int MATH_CONSTANT_NAME_LENGTH = 32;
constexpr int MATH_FORMULA_LENGTH = 255;

// Token types of the formula language.
enum : BYTE
{
    MATH_TOKEN_END = 1,
    MATH_TOKEN_COMMA = 2,
    MATH_TOKEN_OPEN = 3,
    MATH_TOKEN_CLOSE = 4,
    MATH_TOKEN_NUMBER = 17,
    MATH_TOKEN_PLUS = 32,
    MATH_TOKEN_MINUS = 33,
    MATH_TOKEN_TIMES = 34,
    MATH_TOKEN_DIVIDE = 35,
    MATH_TOKEN_POWER = 36,
    MATH_TOKEN_CONSTANT = 49,
    MATH_TOKEN_CHANNEL = 51,
    MATH_TOKEN_DEFINITION = 52,
    MATH_TOKEN_FIRST_FUNCTION = 64,
    MATH_TOKEN_LAST_FUNCTION = 101,
    MATH_TOKEN_UNKNOWN = 126,
    MATH_TOKEN_TABLE_END = 127,
};

// One token, in text order. Positions are character indices in the formula.
struct MATH_TOKEN
{
    BYTE type = 0;
    int16_t start = 0;
    int16_t end = 0;
    int16_t index = 0;         // constant index (49) or name-table index (51, 52)
    int16_t argumentCount = 0; // function tokens
    float value = 0.0f;        // number tokens
};

// A name the formula may use besides constants and functions: a channel of the run file (51)
// or a math-channel definition (52).
struct MATH_NAME_ENTRY
{
    BYTE type = 0;
    char name[33] = {};
    int16_t index = 0;
};

// Instruction codes of the byte code. Function calls use the token type minus 54.
enum : BYTE
{
    MATH_OP_NUMBER = 0,
    MATH_OP_CONSTANT = 1,
    MATH_OP_CHANNEL_RESOLVED = 2,
    MATH_OP_CHANNEL = 3,
    MATH_OP_DEFINITION = 4,
    MATH_OP_ADD = 5,
    MATH_OP_SUBTRACT = 6,
    MATH_OP_MULTIPLY = 7,
    MATH_OP_DIVIDE = 8,
    MATH_OP_POWER = 9,
    MATH_OP_SQRT = 10,
    MATH_OP_EXP = 11,
    MATH_OP_LOG = 12,
    MATH_OP_LN = 13,
    MATH_OP_SIN = 14,
    MATH_OP_COS = 15,
    MATH_OP_TAN = 16,
    MATH_OP_ASIN = 17,
    MATH_OP_ACOS = 18,
    MATH_OP_ATAN = 19,
    MATH_OP_ABS = 20,
    MATH_OP_DERIV = 21,
    MATH_OP_INTEG = 22,
    MATH_OP_LAP_INTEG = 23,
    MATH_OP_MIN = 24,
    MATH_OP_MED = 25,
    MATH_OP_MAX = 26,
    MATH_OP_HIGH_PASS = 27,
    MATH_OP_LOW_PASS = 28,
    MATH_OP_BAND_PASS = 29,
    MATH_OP_BIT_AND = 30,
    MATH_OP_BIT_OR = 31,
    MATH_OP_BIT_XOR = 32,
    MATH_OP_BIT_NOT = 33,
    MATH_OP_TIME = 34,
    MATH_OP_BIKE_ANGLE = 35,
    MATH_OP_GEAR = 36,
    MATH_OP_SLIP = 37,
    MATH_OP_BIKE_ACCLAT = 38,
    MATH_OP_BIKE_CORNRAD = 39,
    MATH_OP_GT = 40,
    MATH_OP_GE = 41,
    MATH_OP_LT = 42,
    MATH_OP_LE = 43,
    MATH_OP_EQ = 44,
    MATH_OP_NE = 45,
    MATH_OP_IF = 46,
    MATH_OP_ATAN2 = 47,
    MATH_OP_COUNT = 48, // codes from here on end the code of a sample
};

constexpr int MATH_CODE_SIZE = 2048;
constexpr int MATH_STACK_CAPACITY = 128;
constexpr int MATH_FUNCTION_SLOTS = 50;

// Result codes of the formula engine.
enum : int
{
    MATH_OK = 0,
    MATH_ERR_UNKNOWN_SYMBOL = 100,
    MATH_ERR_NO_MEMORY = 101,
    MATH_ERR_UNKNOWN_NAME = 102,
    MATH_ERR_BRACKETS_UNBALANCED = 103,
    MATH_ERR_CLOSE_WITHOUT_OPEN = 104,
    MATH_ERR_ARGUMENT_COUNT = 105,
    MATH_ERR_OPEN_BRACKET_NEEDED = 106,
    MATH_ERR_CLOSE_BRACKET_NEEDED = 107,
    MATH_ERR_BAD_ELEMENT = 108,
    MATH_ERR_COMMA_NEEDED = 109,
    MATH_ERR_EMPTY_FORMULA = 110,
    MATH_ERR_GENERAL = -1,
};
