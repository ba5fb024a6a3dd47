/*
 * Checks the formula pipeline end to end. A tokenizer turns text into MATH_TOKENs using a fixed
 * name table, and a compiler turns those tokens into byte code. A small disassembler prints the
 * byte code as postfix text, so each case can be compared as one string. Failing cases compare the
 * error code and position reported by whichever stage stopped. Further tests check the text spans
 * stored in tokens, the length reported for a bad number, and the message lookup for error codes.
 */
#include "channels/CFormulaCompiler.h"
#include "channels/CFormulaTokenizer.h"
#include "channels/MathLanguage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Constants MASS (0) and KMH2MS (1); run channels "Speed #1" (0), "Speed #2" (1), "MASS" (2),
// "Lateral acc." (3); the definition "QOR_Aeropower" (6) that the run file does not hold.
bool ResolveTestName(const char* name, BYTE& type, int16_t& index)
{
    struct Entry { const char* name; BYTE type; int16_t index; };
    // Entries are searched in order and the first match wins. "MASS" therefore resolves to
    // constant 0, and the channel entry with the same name is never reached; the case "MASS"
    // giving "k0" relies on this.
    static const Entry entries[] = {
        {"MASS", MATH_TOKEN_CONSTANT, 0},        {"KMH2MS", MATH_TOKEN_CONSTANT, 1},
        {"Speed #1", MATH_TOKEN_CHANNEL, 0},     {"Speed #2", MATH_TOKEN_CHANNEL, 1},
        {"MASS", MATH_TOKEN_CHANNEL, 2},         {"Lateral acc.", MATH_TOKEN_CHANNEL, 3},
        {"QOR_Aeropower", MATH_TOKEN_DEFINITION, 6},
    };
    for (const Entry& entry : entries) {
        if (std::strcmp(entry.name, name) == 0) {
            type = entry.type;
            index = entry.index;
            return true;
        }
    }
    // An unknown name returns false and leaves type and index as they were.
    return false;
}

// The byte code as readable postfix text: numbers, kN constants, cN channels, dN definitions,
// operators, and fCODE/COUNT calls.
std::string Disassemble(const BYTE* code, int length)
{
    std::string text;
    for (int pc = 0; pc < length;) {
        const BYTE op = code[pc];
        // Bytes 2 and 3 are read as a little-endian 16-bit index before the opcode is known. Only
        // constant, channel and definition operands use it.
        const int16_t index = static_cast<int16_t>(code[pc + 2] | (code[pc + 3] << 8));
        std::string item;
        if (op == MATH_OP_NUMBER) {
            float value;
            // A number instruction holds a 4-byte float at offset 2. Copying it with memcpy avoids
            // a misaligned or type-punned read.
            std::memcpy(&value, code + pc + 2, 4);
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "%g", value);
            item = buffer;
        } else if (op == MATH_OP_CONSTANT) {
            item = "k" + std::to_string(index);
        } else if (op == MATH_OP_CHANNEL) {
            item = "c" + std::to_string(index);
        } else if (op == MATH_OP_DEFINITION) {
            item = "d" + std::to_string(index);
        } else if (op >= MATH_OP_ADD && op <= MATH_OP_POWER) {
            // Opcodes MATH_OP_ADD to MATH_OP_POWER index the characters + - * / ^ in that order,
            // so this printout depends on those five opcodes being contiguous in that order.
            item = std::string(1, "+-*/^"[op - MATH_OP_ADD]);
        } else {
            // Any other opcode prints as a call: f, the opcode number, a slash and byte 1. In
            // every expected string byte 1 is the argument count, e.g. "max(Speed #1,Speed #2)"
            // gives "c0 c1 f26/2".
            item = "f" + std::to_string(op) + "/" + std::to_string(code[pc + 1]);
        }
        text += (text.empty() ? "" : " ") + item;
        // Stepping by GetMathInstructionLength keeps pc on instruction boundaries. If the lengths
        // disagreed with the compiler's layout, every later instruction would be misread.
        pc += GetMathInstructionLength(op);
    }
    return text;
}

// Holds what the tokenizer or compiler reported. errorCode starts at 0, the value expected on
// success, and code stays empty unless compilation succeeded.
struct CompileResult
{
    int errorCode = 0;
    int position = 0;
    std::string code;
};

CompileResult CompileText(const char* formula)
{
    CFormulaTokenizer tokenizer(ResolveTestName);
    std::vector<MATH_TOKEN> tokens;
    CompileResult result;
    // A tokenizer failure returns at once with its error and position and empty code. The null
    // last argument declines the bad-number length.
    if (!tokenizer.Parse(formula, tokens, result.errorCode, result.position, nullptr)) {
        return result;
    }
    BYTE code[MATH_CODE_SIZE];
    CFormulaCompiler compiler(tokens, code, MATH_CODE_SIZE);
    if (compiler.Compile(result.errorCode, result.position)) {
        // Even when trailing tokens are left uncompiled, as for "2 3", the position reported on
        // success must equal the full token count.
        EXPECT_EQ(result.position, static_cast<int>(tokens.size())) << formula;
        result.code = Disassemble(code, compiler.GetCodeLength());
    }
    return result;
}

struct FormulaCase
{
    const char* formula;
    int errorCode;
    int position; // token index, or character index for 100; ignored on success
    const char* code;
};

TEST(FormulaCompilerTest, CompilesOrRejectsEachFormula)
{
    // Power is left-associative here, so "2^3^2" becomes (2^3)^2. A leading minus is compiled
    // after the power as a multiplication by -1, so "-2^2" is -(2^2).
    static const FormulaCase cases[] = {
        // precedence and associativity
        {"1+2*3", 0, 0, "1 2 3 * +"},
        {"2-3-4", 0, 0, "2 3 - 4 -"},
        {"8/2/2", 0, 0, "8 2 / 2 /"},
        {"2^3^2", 0, 0, "2 3 ^ 2 ^"},
        {"(1+2)*3", 0, 0, "1 2 + 3 *"},
        {"-2^2", 0, 0, "2 2 ^ -1 *"},
        // a "-" after a binary "+" or "-" negates the term that follows it
        {"2--3", 0, 0, "2 3 -1 * -"},
        {"2+-3*4", 0, 0, "2 3 4 * -1 * +"},
        {"2^-1", 108, 2, ""},
        {"2*-1", 108, 2, ""},
        {"--2", 108, 1, ""},
        // numbers
        {"1.5", 0, 0, "1.5"},
        {".5+5.", 0, 0, "0.5 5 +"},
        {"1.2.3", 0, 0, "1.2"},
        {"1+.", 100, 2, ""},
        // tokens after a complete expression are left uncompiled
        {"2 3", 0, 0, "2"},
        {"1+2)", 104, 3, ""},
        // names: blanks inside, exact case, constants first
        {"Speed #1 * 2", 0, 0, "c0 2 *"},
        {"Lateral acc.*KMH2MS", 0, 0, "c3 k1 *"},
        {"speed #1 * 2", 102, 0, ""},
        {"MASS", 0, 0, "k0"},
        {"sqrt x", 102, 0, ""},
        {"QOR_Aeropower + 1", 102, 0, ""},
        // functions
        {"max(Speed #1,Speed #2)", 0, 0, "c0 c1 f26/2"},
        {"time()", 0, 0, "f34/0"},
        {"IF(GT(Speed #1,5),1,sqrt(4))", 0, 0, "c0 5 f40/2 1 4 f10/1 f46/3"},
        {"gear(Speed #1, Speed #2, 1, 6)", 0, 0, "c0 c1 1 6 f36/4"},
        {"sqrt(4,2)", 105, 0, ""},
        {"time(1)", 105, 0, ""},
        {"max(1)", 105, 0, ""},
        {"sqrt+1", 106, 1, ""},
        {"max(1 2,3)", 109, 3, ""},
        {"max(1 2)", 105, 0, ""},
        {"max(1,2 3)", 107, 5, ""},
        // brackets and symbols
        {"(1+2", 103, 4, ""},
        {"(1 2)", 107, 2, ""},
        {"1 $ 2", 100, 2, ""},
        {"1\t+2", 100, 1, ""},
        {"2+", 108, 2, ""},
        {"()", 108, 1, ""},
        {"", 110, 0, ""},
        {"   ", 110, 0, ""},
    };
    // Code is compared only on success and position only on failure. The position field of
    // successful cases and the code field of failed ones are never read.
    for (const FormulaCase& testCase : cases) {
        const CompileResult result = CompileText(testCase.formula);
        EXPECT_EQ(result.errorCode, testCase.errorCode) << '"' << testCase.formula << '"';
        if (testCase.errorCode == 0) {
            EXPECT_EQ(result.code, testCase.code) << '"' << testCase.formula << '"';
        } else {
            EXPECT_EQ(result.position, testCase.position) << '"' << testCase.formula << '"';
        }
    }
}

// Tokens are the function, "(", the channel, ",", the number, ")" and the end token; the function
// already carries its argument count. End 12 is the index of the channel's last character "2", and
// the end token starts at 20, the text length.
TEST(FormulaCompilerTest, TokensCarryTheirTextSpan)
{
    CFormulaTokenizer tokenizer(ResolveTestName);
    std::vector<MATH_TOKEN> tokens;
    int errorCode = -1;
    int position = -1;
    ASSERT_TRUE(tokenizer.Parse("max( Speed #2 ,12.5)", tokens, errorCode, position, nullptr));
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_EQ(tokens[0].type, 80);
    EXPECT_EQ(tokens[0].argumentCount, 2);
    EXPECT_EQ(tokens[2].type, MATH_TOKEN_CHANNEL);
    EXPECT_EQ(tokens[2].index, 1);
    EXPECT_EQ(tokens[2].start, 5);
    EXPECT_EQ(tokens[2].end, 12); // trailing blank trimmed
    EXPECT_EQ(tokens[4].type, MATH_TOKEN_NUMBER);
    EXPECT_FLOAT_EQ(tokens[4].value, 12.5f);
    EXPECT_EQ(tokens[6].type, MATH_TOKEN_END);
    EXPECT_EQ(tokens[6].start, 20);
}

// In "3*.." the bad number ".." starts at character 2, and the length output covers both dots.
TEST(FormulaCompilerTest, BadNumberReportsItsLength)
{
    CFormulaTokenizer tokenizer(ResolveTestName);
    std::vector<MATH_TOKEN> tokens;
    int errorCode = 0;
    int position = 0;
    int length = 0;
    EXPECT_FALSE(tokenizer.Parse("3*..", tokens, errorCode, position, &length));
    EXPECT_EQ(errorCode, 100);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(length, 2);
}

// The 100-byte buffer has room for the 62-character text and its terminator. Code 42 yields a
// different identifier from 105, and a null table pointer is passed for it.
TEST(FormulaCompilerTest, MessagesFallBackToTheGeneralError)
{
    char text[100];
    char identifier[20];
    char table[20];
    GetMathMessage(105, text, identifier, table);
    EXPECT_STREQ(identifier, "ID_MSGAPP_258");
    EXPECT_STREQ(table, "MSG_TABLE_MATH");
    EXPECT_EQ(std::strlen(text), 62u);
    EXPECT_EQ(std::string(text).rfind("Error: the number of parameters", 0), 0u);
    GetMathMessage(42, text, identifier, nullptr);
    EXPECT_STREQ(identifier, "ID_MSGAPP_264");
}

} // namespace
