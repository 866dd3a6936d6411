#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/gbk_table/gbk_table_rules.hpp"

namespace gbk_table {

using GbkTable = std::array<std::uint16_t, textconv::gbk_table_size>;

// A GBK decoder: the code point of a two-byte code, or nothing when it rejects the code.
using GbkDecode = std::function<std::optional<std::uint32_t>(GbkCode)>;

struct BuiltTable {
  GbkTable slots{};
  // Why the table must not be written; empty when it may be.
  std::vector<std::string> problems;
};

// Asks decode about every code of the table and applies the overrides of gbk_table_rules.hpp.
// The table passes only if exactly the unassigned slots hold 0 and every other slot a 16-bit
// code point.
BuiltTable build_gbk_table(const GbkDecode& decode);

// The code as four upper-case hexadecimal digits, lead byte first ("A1AA").
std::string code_text(GbkCode code);

}  // namespace gbk_table
