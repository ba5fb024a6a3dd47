/*
 * Compiles the token list by recursive descent into postfix byte code in a caller-owned buffer:
 * Expression handles + and -, Term handles * and /, Factor handles ^, and Primary handles
 * operands, brackets and function calls, with each level emitting its operands before its
 * operator. All levels share the token cursor, the code length and the error code. Fail records
 * the error, and the false result unwinds every level, so the cursor is left at the token at
 * fault. The compiler keeps a reference to the tokens, so the list must outlive it.
 */
#include "channels/CFormulaCompiler.h"

#include "channels/MathLanguage.h"

#include <cstring>

CFormulaCompiler::CFormulaCompiler(const std::vector<MATH_TOKEN>& tokens, BYTE* code, int capacity)
    : m_tokens(tokens), m_code(code), m_capacity(capacity)
{
}

BOOL CFormulaCompiler::Compile(int& errorCode, int& position)
{
    const int tokenCount = static_cast<int>(m_tokens.size());
    // Lists from CFormulaTokenizer end with an end token, so a blank formula gives a count of 1.
    if (tokenCount <= 1) {
        errorCode = MATH_ERR_EMPTY_FORMULA;
        position = 0;
        return FALSE;
    }
    // Zeroing the buffer first means bytes past the code length read as 0.
    std::memset(m_code, 0, static_cast<size_t>(m_capacity));
    m_position = 0;
    m_codeLength = 0;
    m_errorCode = MATH_OK;
    if (!Expression()) {
        errorCode = m_errorCode;
        position = m_position;
        return FALSE;
    }
    errorCode = MATH_OK;
    position = tokenCount;
    return TRUE;
}

// expression: ["-"] term { ("+" | "-") ["-"] term }. A "-" in front of a term, at the start or
// after a binary "+" or "-", negates that term: 2--3 is 5 and 2+-3*4 is -10.
bool CFormulaCompiler::Expression()
{
    const bool negated = Take(MATH_TOKEN_MINUS);
    // Negation is applied after the whole term: -2*3 compiles as 2 3 * -1 *, and -2^2 gives -4.
    if (!Term() || (negated && !EmitNegation())) {
        return false;
    }
    for (;;) {
        const BYTE type = CurrentType();
        if (type != MATH_TOKEN_PLUS && type != MATH_TOKEN_MINUS) {
            return true;
        }
        ++m_position;
        const bool termNegated = Take(MATH_TOKEN_MINUS);
        // 2--3 compiles to 2 3 -1 * -, so the negation finishes before the subtraction.
        if (!Term() || (termNegated && !EmitNegation())) {
            return false;
        }
        if (!EmitByte(type == MATH_TOKEN_PLUS ? MATH_OP_ADD : MATH_OP_SUBTRACT)) {
            return false;
        }
    }
}

bool CFormulaCompiler::Term()
{
    if (!Factor()) {
        return false;
    }
    for (;;) {
        const BYTE type = CurrentType();
        if (type != MATH_TOKEN_TIMES && type != MATH_TOKEN_DIVIDE) {
            return true;
        }
        ++m_position;
        if (!Factor() || !EmitByte(type == MATH_TOKEN_TIMES ? MATH_OP_MULTIPLY : MATH_OP_DIVIDE)) {
            return false;
        }
    }
}

// "^" binds left to right like the other operators: 2^3^2 is 64.
bool CFormulaCompiler::Factor()
{
    if (!Primary()) {
        return false;
    }
    while (Take(MATH_TOKEN_POWER)) {
        if (!Primary() || !EmitByte(MATH_OP_POWER)) {
            return false;
        }
    }
    return true;
}

bool CFormulaCompiler::Primary()
{
    const BYTE type = CurrentType();
    if (type == MATH_TOKEN_OPEN) {
        ++m_position;
        if (!Expression()) {
            return false;
        }
        // A missing ')' is reported at the token that stands where it was expected.
        return Take(MATH_TOKEN_CLOSE) || Fail(MATH_ERR_CLOSE_BRACKET_NEEDED);
    }
    if (type >= MATH_TOKEN_FIRST_FUNCTION && type <= MATH_TOKEN_LAST_FUNCTION) {
        return FunctionCall();
    }
    const MATH_TOKEN& token = m_tokens[static_cast<size_t>(m_position)];
    switch (type) {
    case MATH_TOKEN_NUMBER:
        ++m_position;
        return EmitNumber(token.value);
    case MATH_TOKEN_CONSTANT:
        ++m_position;
        return EmitReference(MATH_OP_CONSTANT, token.index);
    case MATH_TOKEN_CHANNEL:
        ++m_position;
        return EmitReference(MATH_OP_CHANNEL, token.index);
    case MATH_TOKEN_DEFINITION:
        ++m_position;
        return EmitReference(MATH_OP_DEFINITION, token.index);
    // This also catches the end token and a stray bracket, as in "2+" or "()".
    default:
        return Fail(MATH_ERR_BAD_ELEMENT);
    }
}

bool CFormulaCompiler::FunctionCall()
{
    const MATH_TOKEN& function = m_tokens[static_cast<size_t>(m_position)];
    ++m_position;
    if (!Take(MATH_TOKEN_OPEN)) {
        return Fail(MATH_ERR_OPEN_BRACKET_NEEDED);
    }
    // Arguments are whole expressions compiled in order, so their code comes before the function
    // byte; a count of zero still needs the empty brackets.
    for (int argument = 0; argument < function.argumentCount; ++argument) {
        if (argument > 0 && !Take(MATH_TOKEN_COMMA)) {
            return Fail(MATH_ERR_COMMA_NEEDED);
        }
        if (!Expression()) {
            return false;
        }
    }
    if (!Take(MATH_TOKEN_CLOSE)) {
        return Fail(MATH_ERR_CLOSE_BRACKET_NEEDED);
    }
    // The function is written as its token type less the offset, followed by its argument count.
    return EmitByte(static_cast<BYTE>(function.type - MATH_FUNCTION_CODE_OFFSET)) &&
           EmitByte(static_cast<BYTE>(function.argumentCount));
}

bool CFormulaCompiler::Fail(int errorCode)
{
    m_errorCode = errorCode;
    return false;
}

BYTE CFormulaCompiler::CurrentType() const
{
    // Past the last token reads as the end of text.
    if (m_position < 0 || m_position >= static_cast<int>(m_tokens.size())) {
        return MATH_TOKEN_END;
    }
    return m_tokens[static_cast<size_t>(m_position)].type;
}

bool CFormulaCompiler::Take(BYTE type)
{
    if (CurrentType() != type) {
        return false;
    }
    ++m_position;
    return true;
}

// A formula of at most 255 characters fits the code buffer many times over; a longer text fed
// in directly still never writes past it.
bool CFormulaCompiler::EmitByte(BYTE value)
{
    if (m_codeLength >= m_capacity) {
        return Fail(MATH_ERR_NO_MEMORY);
    }
    m_code[m_codeLength++] = value;
    return true;
}

bool CFormulaCompiler::EmitNumber(float value)
{
    BYTE bytes[4];
    std::memcpy(bytes, &value, sizeof(bytes));
    // Six bytes: the number code, a byte 1, then the float's four bytes in memory order.
    return EmitByte(MATH_OP_NUMBER) && EmitByte(1) && EmitByte(bytes[0]) && EmitByte(bytes[1]) &&
           EmitByte(bytes[2]) && EmitByte(bytes[3]);
}

bool CFormulaCompiler::EmitReference(BYTE code, int16_t index)
{
    const auto bits = static_cast<uint16_t>(index);
    // The index bytes go low byte first on any host: 300 gives 2C 01 and -1 gives FF FF.
    return EmitByte(code) && EmitByte(1) && EmitByte(static_cast<BYTE>(bits & 0xFF)) &&
           EmitByte(static_cast<BYTE>(bits >> 8));
}

bool CFormulaCompiler::EmitNegation()
{
    // Seven bytes: the number -1 followed by a multiply.
    return EmitNumber(-1.0f) && EmitByte(MATH_OP_MULTIPLY);
}
