#include "tools/gbk_table/gbk_table_builder.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <limits>

namespace gbk_table {
namespace {

constexpr std::uint32_t largest_code_unit = std::numeric_limits<std::uint16_t>::max();

std::string code_point_text(std::uint32_t code_point) {
  // sizeof counts the terminating null, so eight digits fit. Shorter values are padded to four:
  // 0x41 gives U+0041, 0x20000 gives U+20000.
  std::array<char, sizeof "U+FFFFFFFF"> text{};
  std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(code_point));
  return text.data();
}

// The decoder's answer where no override applies; 0 (with a problem noted) when it has none
// that fits a slot.
std::uint16_t decoded_value(GbkCode code, const GbkDecode& decode,
                            std::vector<std::string>& problems) {
  const std::optional<std::uint32_t> code_point = decode(code);
  if (!code_point) {
    problems.push_back("code " + code_text(code) +
                       ": the GBK decoder rejects it but it is not listed as unassigned");
    return 0;
  }
  // 0 is refused because it marks an unassigned slot, and a value above 0xFFFF would lose its high
  // bits in the cast below.
  if (*code_point == 0 || *code_point > largest_code_unit) {
    problems.push_back("code " + code_text(code) + ": the GBK decoder gives " +
                       code_point_text(*code_point) + ", which no slot can hold");
    return 0;
  }
  return static_cast<std::uint16_t>(*code_point);
}

void check_non_zero_count(const GbkTable& slots, std::vector<std::string>& problems) {
  const auto zero_slots = static_cast<std::size_t>(std::count(slots.begin(), slots.end(), 0));
  const std::size_t non_zero_slots = slots.size() - zero_slots;
  if (non_zero_slots != non_zero_slot_count) {
    problems.push_back("table: " + std::to_string(non_zero_slots) + " slots are non-zero, " +
                       std::to_string(non_zero_slot_count) + " expected");
  }
}

}  // namespace

std::string code_text(GbkCode code) {
  std::array<char, sizeof "FFFF"> text{};
  std::snprintf(text.data(), text.size(), "%04X", unsigned{code});
  return text.data();
}

BuiltTable build_gbk_table(const GbkDecode& decode) {
  BuiltTable built;
  for (std::size_t slot = 0; slot < built.slots.size(); ++slot) {
    const GbkCode code = code_of_slot(slot);
    const Override fixed = override_for(code);
    // The decoder is not called for an overridden code, so its rejecting one is no problem: A1AA
    // gets 0x2015 whatever it would answer.
    built.slots[slot] = fixed.kind == OverrideKind::none
                            ? decoded_value(code, decode, built.problems)
                            : fixed.value;
  }
  check_non_zero_count(built.slots, built.problems);
  return built;
}

}  // namespace gbk_table
