/*
 * Converts a stored value to the type a member needs, so a column's stored type need not match the
 * member's.
 */
#include "platform/db/DbValue.h"

#include <cmath>
#include <cstdlib>

namespace platform::db {

int64_t DbValue::AsInteger() const
{
    switch (type) {
    case Type::Integer: return integer;
    // Truncated toward zero, so 2.9 gives 2; NaN and infinities give 0.
    case Type::Real: return std::isfinite(real) ? static_cast<int64_t>(real) : 0;
    // Only leading whitespace and digits count: "12abc" gives 12, and "abc" gives 0.
    case Type::Text: return std::strtoll(text.c_str(), nullptr, 10);
    case Type::Null: break;
    }
    return 0;
}

double DbValue::AsReal() const
{
    switch (type) {
    case Type::Integer: return static_cast<double>(integer);
    case Type::Real: return real;
    case Type::Text: return std::strtod(text.c_str(), nullptr);
    case Type::Null: break;
    }
    return 0.0;
}

std::string DbValue::AsText() const
{
    switch (type) {
    case Type::Integer: return std::to_string(integer);
    case Type::Real: return std::to_string(real);
    case Type::Text: return text;
    case Type::Null: break;
    }
    return {};
}

} // namespace platform::db
