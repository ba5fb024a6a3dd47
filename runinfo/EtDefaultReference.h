#pragma once
// The built-in ET reference table "Default": one fixed text line per row, in index order.

#include <array>

constexpr int ET_DEFAULT_REFERENCE_ROWS = 213;

extern const std::array<const char*, ET_DEFAULT_REFERENCE_ROWS> ET_DEFAULT_REFERENCE_LINES;
