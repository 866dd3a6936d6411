#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One converter per language mode. Each writes the row's code units and the end unit to out,
// which holds at least code_units_capacity(row.size(), mode) bytes, and returns the bytes written.
namespace textconv::detail {

std::size_t convert_gbk_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept;
std::size_t convert_vietnamese_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept;
std::size_t copy_plain_row(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept;

// The same conversions up to the first unit 0, which they do not write, and without the end
// unit; each returns the bytes before it. They may store past that end within the row's
// capacity.
std::size_t gbk_row_units(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept;
std::size_t vietnamese_row_units(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept;
std::size_t plain_row_units(std::span<const std::uint8_t> row, std::uint8_t* out) noexcept;

}  // namespace textconv::detail
