#pragma once
// Compiles checked tokens into the postfix byte code that the evaluator runs.

#include "channels/MathRecords.h"

#include <vector>

class CFormulaCompiler
{
public:
    // `code` holds `capacity` bytes.
    CFormulaCompiler(const std::vector<MATH_TOKEN>& tokens, BYTE* code, int capacity);

    // Compiles one expression from the first token. Returns TRUE with code 0 and position = token
    // count, else FALSE with the error code and the index of the token at fault. Tokens after the
    // complete expression are not compiled ("2 3" compiles to 2): stored formulas rely on it.
    BOOL Compile(int& errorCode, int& position);
    int GetCodeLength() const { return m_codeLength; }

private:
    bool Expression();
    bool Term();
    bool Factor();
    bool Primary();
    bool FunctionCall();
    bool Fail(int errorCode);

    BYTE CurrentType() const;
    bool Take(BYTE type);
    bool EmitByte(BYTE value);
    bool EmitNumber(float value);
    bool EmitReference(BYTE code, int16_t index);
    bool EmitNegation();

    const std::vector<MATH_TOKEN>& m_tokens;
    BYTE* m_code;
    int m_capacity;
    int m_codeLength = 0;
    int m_position = 0;
    int m_errorCode = MATH_OK;
};
