#pragma once
// Splits a formula into tokens, resolves its names and checks brackets and argument counts.

#include "channels/MathRecords.h"

#include <functional>
#include <vector>

class CFormulaTokenizer
{
public:
    // Looks a trimmed name up among the constants, then the channel name table; fills the token
    // type (49, 51 or 52) and index and returns true when found.
    using NameResolver = std::function<bool(const char* name, BYTE& type, int16_t& index)>;

    explicit CFormulaTokenizer(NameResolver resolver);

    // Tokenizes and checks `formula` into `tokens`. Returns TRUE with code 0 and position 0 when
    // accepted, else FALSE with the error code and position: a character index for 100 (with
    // `length` the characters of the bad number), a token index for the other codes.
    BOOL Parse(const char* formula, std::vector<MATH_TOKEN>& tokens, int& errorCode, int& position,
               int* length) const;

private:
    BOOL Tokenize(const char* formula, std::vector<MATH_TOKEN>& tokens, int& errorCode,
                  int& position, int* length) const;
    MATH_TOKEN ResolveIdentifier(const char* formula, int start, int end) const;
    static BOOL CheckBrackets(const std::vector<MATH_TOKEN>& tokens, int& errorCode, int& position);
    static BOOL CheckArgumentCounts(const std::vector<MATH_TOKEN>& tokens, int& errorCode,
                                    int& position);

    NameResolver m_resolver;
};
