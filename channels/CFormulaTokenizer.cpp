/*
 * Turns formula text into tokens and checks them before compilation. Tokenize first rejects any
 * character outside the allowed set. It then scans with three states, emitting operators, brackets
 * and commas at once, and numbers and names when a later character ends them; the text's
 * terminating zero ends the last one and adds the end token. Names go to the resolver first and
 * then to the function table. Parse then runs CheckBrackets and CheckArgumentCounts; errors from
 * the scan give a character position, and errors from the checks give a token index.
 */
#include "channels/CFormulaTokenizer.h"

#include "channels/MathLanguage.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

bool IsOperatorChar(char c)
{
    // The test for '\0' is needed because strchr also matches the string's own terminator.
    return c != '\0' && std::strchr("+-*/^", c) != nullptr;
}

bool IsNameStart(unsigned char c)
{
    // Bytes from 128 up count as letters, so non-ASCII bytes can form names; callers pass unsigned
    // char so that isalpha gets a valid value.
    return std::isalpha(c) || c >= 128 || c == '_' || c == '#';
}

bool IsAllowedChar(unsigned char c)
{
    return IsNameStart(c) || std::isdigit(c) || std::strchr("+-*/^(),. ", c) != nullptr;
}

// Identifiers run on through blanks, digits and dots up to an operator, bracket, comma or the end.
bool EndsIdentifier(char c)
{
    return c == '\0' || std::strchr("+-*/^(),", c) != nullptr;
}

BYTE SeparatorType(char c)
{
    switch (c) {
    case ',': return MATH_TOKEN_COMMA;
    case '(': return MATH_TOKEN_OPEN;
    case ')': return MATH_TOKEN_CLOSE;
    case '\0': return MATH_TOKEN_END;
    default: return 0;
    }
}

BYTE OperatorType(char c)
{
    switch (c) {
    case '+': return MATH_TOKEN_PLUS;
    case '-': return MATH_TOKEN_MINUS;
    case '*': return MATH_TOKEN_TIMES;
    case '/': return MATH_TOKEN_DIVIDE;
    // Only '^' reaches this case, because callers test IsOperatorChar first.
    default: return MATH_TOKEN_POWER;
    }
}

bool IsFunction(BYTE type)
{
    return type >= MATH_TOKEN_FIRST_FUNCTION && type <= MATH_TOKEN_LAST_FUNCTION;
}

MATH_TOKEN SingleCharToken(BYTE type, int index)
{
    MATH_TOKEN token;
    token.type = type;
    token.start = static_cast<int16_t>(index);
    token.end = static_cast<int16_t>(index);
    return token;
}

} // namespace

CFormulaTokenizer::CFormulaTokenizer(NameResolver resolver) : m_resolver(std::move(resolver))
{
}

BOOL CFormulaTokenizer::Parse(const char* formula, std::vector<MATH_TOKEN>& tokens, int& errorCode,
                              int& position, int* length) const
{
    // Every error except an unreadable number covers one character.
    if (length != nullptr) {
        *length = 1;
    }
    tokens.clear();
    if (!Tokenize(formula, tokens, errorCode, position, length)) {
        return FALSE;
    }
    if (!CheckBrackets(tokens, errorCode, position) || !CheckArgumentCounts(tokens, errorCode, position)) {
        return FALSE;
    }
    errorCode = MATH_OK;
    position = 0;
    return TRUE;
}

BOOL CFormulaTokenizer::Tokenize(const char* formula, std::vector<MATH_TOKEN>& tokens,
                                 int& errorCode, int& position, int* length) const
{
    const int textLength = static_cast<int>(std::strlen(formula));
    for (int i = 0; i < textLength; ++i) {
        if (!IsAllowedChar(static_cast<unsigned char>(formula[i]))) {
            errorCode = MATH_ERR_UNKNOWN_SYMBOL;
            position = i;
            return FALSE;
        }
    }

    enum class State { Between, Number, Identifier };
    State state = State::Between;
    int start = 0;
    // The loop runs onto the terminating zero, so a trailing number or name is finished and the
    // end token is pushed.
    for (int i = 0; i <= textLength;) {
        const char c = formula[i];
        if (state == State::Number) {
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
                ++i;
                continue;
            }
            // Only the leading well-formed part counts: "1.2.3" reads as 1.2.
            float value = 0.0f;
            // A lone "." has no digits, so it fails with its whole run as the length, while ".5"
            // reads as 0.5.
            const auto read = std::from_chars(formula + start, formula + i, value, std::chars_format::fixed);
            if (read.ec == std::errc::result_out_of_range) {
                value = HUGE_VALF; // a number too large for a float reads as infinity
            } else if (read.ec != std::errc()) {
                errorCode = MATH_ERR_UNKNOWN_SYMBOL;
                position = start;
                if (length != nullptr) {
                    *length = i - start;
                }
                return FALSE;
            }
            MATH_TOKEN token;
            token.type = MATH_TOKEN_NUMBER;
            token.start = static_cast<int16_t>(start);
            token.end = static_cast<int16_t>(i - 1);
            token.value = value;
            tokens.push_back(token);
            state = State::Between; // the current character is scanned again
            continue;
        }
        if (state == State::Identifier) {
            if (!EndsIdentifier(c)) {
                ++i;
                continue;
            }
            int end = i;
            // Trailing blanks are trimmed, so in "Speed 2 + 1" the name is "Speed 2"; leading
            // blanks match no branch between tokens and are passed over.
            while (end > start && formula[end - 1] == ' ') {
                --end;
            }
            tokens.push_back(ResolveIdentifier(formula, start, end));
            state = State::Between;
            continue;
        }
        if (IsOperatorChar(c)) {
            tokens.push_back(SingleCharToken(OperatorType(c), i));
        } else if (BYTE separator = SeparatorType(c); separator != 0) {
            tokens.push_back(SingleCharToken(separator, i));
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            state = State::Number;
            start = i;
        } else if (IsNameStart(static_cast<unsigned char>(c))) {
            state = State::Identifier;
            start = i;
        }
        ++i;
    }
    return TRUE;
}

MATH_TOKEN CFormulaTokenizer::ResolveIdentifier(const char* formula, int start, int end) const
{
    const std::string name(formula + start, formula + end);
    MATH_TOKEN token;
    token.start = static_cast<int16_t>(start);
    token.end = static_cast<int16_t>(end - 1);
    token.type = MATH_TOKEN_UNKNOWN;
    BYTE type = 0;
    int16_t index = 0;
    // The resolver is asked first, so a channel or constant named like a function hides that
    // function; a name neither one knows stays unknown for CheckBrackets to report.
    if (m_resolver && m_resolver(name.c_str(), type, index)) {
        token.type = type;
        token.index = index;
    } else if (const MATH_FUNCTION* function = FindMathFunction(name.c_str()); function != nullptr) {
        token.type = function->type;
        token.argumentCount = function->argumentCount;
    }
    return token;
}

BOOL CFormulaTokenizer::CheckBrackets(const std::vector<MATH_TOKEN>& tokens, int& errorCode,
                                      int& position)
{
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const BYTE type = tokens[i].type;
        // A math definition that the run file does not hold as a channel has no samples to read:
        // it is as unknown as a name that resolves to nothing.
        if (type == MATH_TOKEN_UNKNOWN || type == MATH_TOKEN_DEFINITION) {
            errorCode = MATH_ERR_UNKNOWN_NAME;
            position = static_cast<int>(i);
            return FALSE;
        }
        if (type == MATH_TOKEN_OPEN) {
            ++depth;
        } else if (type == MATH_TOKEN_CLOSE && --depth < 0) {
            errorCode = MATH_ERR_CLOSE_WITHOUT_OPEN;
            position = static_cast<int>(i);
            return FALSE;
        }
    }
    if (depth != 0) {
        errorCode = MATH_ERR_BRACKETS_UNBALANCED;
        // Unclosed brackets point at the last token, which is the end token: "(1" reports index 2.
        position = static_cast<int>(tokens.size()) - 1;
        return FALSE;
    }
    return TRUE;
}

BOOL CFormulaTokenizer::CheckArgumentCounts(const std::vector<MATH_TOKEN>& tokens, int& errorCode,
                                            int& position)
{
    for (size_t f = 0; f < tokens.size(); ++f) {
        if (!IsFunction(tokens[f].type)) {
            continue;
        }
        int depth = 0;
        int separators = 0;
        int content = 0;
        // Scans from the function to the bracket that closes its call; only commas at depth 1
        // separate its arguments, so in max(min(1,2),3) the inner comma counts as content.
        for (size_t i = f + 1; i < tokens.size(); ++i) {
            const BYTE type = tokens[i].type;
            if (type == MATH_TOKEN_OPEN) {
                ++depth;
            } else if (type == MATH_TOKEN_CLOSE) {
                --depth;
            } else if (type == MATH_TOKEN_COMMA && depth == 1) {
                ++separators;
            } else {
                ++content;
            }
            // Depth first returns to zero at the closing bracket of the call, which ends the scan.
            if (depth <= 0) {
                break;
            }
        }
        const int expected = tokens[f].argumentCount;
        // Only the number of commas is tested, so max(1,) passes here and fails in the compiler at
        // the empty argument; a function that takes no arguments must have nothing between its
        // brackets.
        const bool correct = expected > 0 ? (separators + 1 == expected && content > 0)
                                          : (separators == 0 && content == 0);
        if (!correct) {
            errorCode = MATH_ERR_ARGUMENT_COUNT;
            position = static_cast<int>(f);
            return FALSE;
        }
    }
    return TRUE;
}
