#include "gps/CParserException.h"

namespace {

constexpr const char* MESSAGES[] = {
    "Error opening file raw!",
    "Error opening file gps!",
    "Error opening file kml!",
    "Raw file structure unknown!",
    "Gps file structure unknown!",
    "Gps samples not found!",
    "Unknown Error!",
};

} // namespace

// m_message reads m_code, which is valid because m_code is declared, and so initialized, first.
// Out-of-range codes become UNKNOWN, which keeps the index inside the seven messages.
CParserException::CParserException(int code)
    : m_code(code >= RAW_OPEN && code <= UNKNOWN ? code : UNKNOWN)
    , m_message(MESSAGES[m_code])
{
}
