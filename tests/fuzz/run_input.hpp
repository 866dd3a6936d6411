// The input of the whole-run fuzz target: which song number to run and the song data file's
// bytes. Shared by the target, which decodes it, and the seed corpus maker, which encodes it.
//
// A 4-byte header, then the song data:
//   byte 0  picks a song number from interesting_song_numbers (modulo its size)
//   byte 1  a signed offset added to that number
//   byte 2  flags (RunInputFlag)
//   byte 3  sparse layout only: how many index entries the data starts with
// Verbatim layout: the data is the whole song data file. Sparse layout: the data holds
// 4 × byte 3 bytes of index entries, laid at the index table's start, and then the bytes laid
// from the first record location on; the rest of the file holds the fill byte. The sparse
// layout reaches records with inputs of a few hundred bytes, where a verbatim file needs more
// than 64 KiB before its first record.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "songdata/layout.hpp"

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t index_table_start = songdata::index_table_offset;
inline constexpr std::size_t index_entry_bytes = songdata::index_entry_size;
inline constexpr std::size_t first_record_location = songdata::first_record_byte;
inline constexpr std::int32_t last_ignored_song_number = 20000;

// Every range's first and last number, the numbers on either side of each range, numbers
// whose run passes the end of its range or of the index's 20300 slots, and the extremes.
inline constexpr std::array<std::int32_t, 36> interesting_song_numbers{
    std::numeric_limits<std::int32_t>::min(),
    -1,
    0,
    19999,
    20000,
    20001,
    20002,
    21000,
    27000,
    27939,
    27940,
    28000,
    30000,
    30001,
    30002,
    33000,
    33642,
    33643,
    50000,
    50001,
    50002,
    54720,
    55719,
    59000,
    59999,
    60000,
    70000,
    70001,
    70002,
    75660,
    76659,
    79000,
    79999,
    80000,
    99999,
    std::numeric_limits<std::int32_t>::max(),
};

enum RunInputFlag : std::uint8_t {
  sparse_layout = 0x01,
  // Sparse layout: the bytes no part of the input covers are 0xFF instead of 0x00.
  fill_ff = 0x02,
  // The song number's text starts with white space and a sign, has leading zeros, or has
  // characters after its digits; the number it stands for stays the same.
  blank_and_sign = 0x04,
  trailing_characters = 0x08,
  leading_zeros = 0x10,
};

struct RunInputHeader {
  std::uint8_t song_choice = 0;
  std::int8_t song_offset = 0;
  std::uint8_t flags = 0;
  std::uint8_t entry_count = 0;
};

inline constexpr std::size_t run_input_header_bytes = 4;

struct RunInput {
  std::string song_number_text;
  // The value the tool reads from the text: the number saturated to 32 bits.
  std::int32_t song_number = 0;
  Bytes song_data;
};

namespace detail {

inline RunInputHeader parse_header(std::span<const std::uint8_t> input) {
  std::array<std::uint8_t, run_input_header_bytes> raw{};
  std::copy_n(input.begin(), std::min(input.size(), raw.size()), raw.begin());
  return {raw[0], static_cast<std::int8_t>(raw[1]), raw[2], raw[3]};
}

inline std::int64_t chosen_song_number(const RunInputHeader& header) {
  return std::int64_t{
             interesting_song_numbers[header.song_choice % interesting_song_numbers.size()]} +
         header.song_offset;
}

inline std::int32_t saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

inline std::string song_number_text(std::int64_t number, std::uint8_t flags) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  if ((flags & leading_zeros) != 0) digits.insert(0, "000");
  std::string text = (flags & blank_and_sign) != 0 ? " \t" : "";
  if (number < 0) {
    text += '-';
  } else if ((flags & blank_and_sign) != 0) {
    text += '+';
  }
  text += digits;
  if ((flags & trailing_characters) != 0) text += "x9";
  return text;
}

// Lays the sparse input into `file`, whose storage is reused from one input to the next.
inline void lay_sparse_song_data(std::span<const std::uint8_t> data, const RunInputHeader& header,
                                 Bytes& file) {
  const std::size_t table_bytes =
      std::min(data.size(), std::size_t{header.entry_count} * index_entry_bytes);
  const auto table = data.first(table_bytes);
  const auto records = data.subspan(table_bytes);
  const std::uint8_t fill = (header.flags & fill_ff) != 0 ? 0xFF : 0x00;
  file.assign(
      records.empty() ? index_table_start + table.size() : first_record_location + records.size(),
      fill);
  std::copy(table.begin(), table.end(), file.data() + index_table_start);
  std::copy(records.begin(), records.end(), file.data() + first_record_location);
}

}  // namespace detail

// Decodes `input` into `decoded`. A fuzz target keeps one RunInput for the whole process, so
// that an input costs no allocation once the storage has grown.
inline void decode_run_input(std::span<const std::uint8_t> input, RunInput& decoded) {
  const RunInputHeader header = detail::parse_header(input);
  const auto data = input.subspan(std::min(input.size(), run_input_header_bytes));
  const std::int64_t number = detail::chosen_song_number(header);
  decoded.song_number_text = detail::song_number_text(number, header.flags);
  decoded.song_number = detail::saturated(number);
  if ((header.flags & sparse_layout) != 0) {
    detail::lay_sparse_song_data(data, header, decoded.song_data);
  } else {
    decoded.song_data.assign(data.begin(), data.end());
  }
}

// The header byte 0 that picks `song_number`, if the table holds it.
inline std::optional<std::uint8_t> song_choice_of(std::int32_t song_number) {
  const auto found =
      std::find(interesting_song_numbers.begin(), interesting_song_numbers.end(), song_number);
  if (found == interesting_song_numbers.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - interesting_song_numbers.begin());
}

// An input whose data is the whole song data file.
inline Bytes verbatim_run_input(const RunInputHeader& header, std::span<const std::uint8_t> file) {
  const std::array<std::uint8_t, run_input_header_bytes> head{
      header.song_choice, static_cast<std::uint8_t>(header.song_offset),
      static_cast<std::uint8_t>(header.flags & ~sparse_layout), header.entry_count};
  Bytes input(head.size() + file.size());
  std::copy(head.begin(), head.end(), input.begin());
  std::copy(file.begin(), file.end(), input.begin() + static_cast<std::ptrdiff_t>(head.size()));
  return input;
}

// An input in the sparse layout that decodes to `file`'s first header.entry_count index entries
// and its bytes from the first record location on; the bytes between them are dropped.
inline Bytes sparse_run_input(const RunInputHeader& header, std::span<const std::uint8_t> file) {
  Bytes input{header.song_choice, static_cast<std::uint8_t>(header.song_offset),
              static_cast<std::uint8_t>(header.flags | sparse_layout), header.entry_count};
  const std::uint8_t fill = (header.flags & fill_ff) != 0 ? 0xFF : 0x00;
  const std::size_t table_bytes = std::size_t{header.entry_count} * index_entry_bytes;
  for (std::size_t k = 0; k < table_bytes; ++k) {
    const std::size_t at = index_table_start + k;
    input.push_back(at < file.size() ? file[at] : fill);
  }
  if (file.size() > first_record_location) {
    const auto records = file.subspan(first_record_location);
    input.insert(input.end(), records.begin(), records.end());
  }
  return input;
}

}  // namespace fuzz
