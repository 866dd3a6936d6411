// Finding the bytes that a field of each format cannot hold as they are. UTF-8 text is scanned
// byte by byte: the bytes of a multi-byte character are all 0x80 or above, so none of them can
// pass for one of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace catalog {

// The offset of the first comma, double quote, CR or LF, or text.size().
std::size_t find_csv_escape(std::span<const std::uint8_t> text) noexcept;
// The offset of the first backslash, tab, LF or CR, or text.size().
std::size_t find_tsv_escape(std::span<const std::uint8_t> text) noexcept;
// The offset of the first double quote, backslash or control character below 0x20, or
// text.size().
std::size_t find_json_escape(std::span<const std::uint8_t> text) noexcept;

// The same offsets, with the bytes before them copied to `out`, which has room for all of
// `text`: most fields need no escape, and are then written in the one pass that scans them.
// Bytes from the offset on may be copied too.
std::size_t copy_until_csv_escape(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept;
std::size_t copy_until_tsv_escape(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept;
std::size_t copy_until_json_escape(std::span<const std::uint8_t> text, std::uint8_t* out) noexcept;

}  // namespace catalog
