#pragma once
// One column value as it travels between a recordset's bound members and the database.

#include <cstdint>
#include <string>

namespace platform::db {

struct DbValue
{
    enum class Type { Null, Integer, Real, Text };

    Type type = Type::Null;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;

    static DbValue Null() { return {}; }
    static DbValue OfInteger(int64_t v) { return {Type::Integer, v, 0.0, {}}; }
    static DbValue OfReal(double v) { return {Type::Real, 0, v, {}}; }
    static DbValue OfText(std::string v) { return {Type::Text, 0, 0.0, std::move(v)}; }

    bool IsNull() const { return type == Type::Null; }
    // The value as a number: SQLite may hand a REAL column's whole value back as an integer.
    int64_t AsInteger() const;
    double AsReal() const;
    std::string AsText() const;

    friend bool operator==(const DbValue&, const DbValue&) = default;
};

} // namespace platform::db
