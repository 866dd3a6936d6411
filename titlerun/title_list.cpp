#include "titlerun/title_list.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "songdata/block_scan.hpp"
#include "textconv/number_text.hpp"
#include "textconv/simd.hpp"

namespace titlerun {

namespace {

constexpr std::array<std::uint8_t, 2> byte_order_mark{0xFF, 0xFE};
constexpr std::array<std::uint8_t, 2> row_end{0x0D, 0x00};

// Copies the units before the end unit to `out`, which has room for all of them, and returns
// how many bytes that is. Most rows are long and hold no zero unit before their end, so sixteen
// units are copied and tested at once where the machine allows.
std::size_t copy_until_end_unit(std::span<const std::uint8_t> units, std::uint8_t* out) {
#if defined(SONGTITLES_SSE2)
  // Units have two bytes each, so a last block that overlaps the one before it still starts
  // on a unit, and its units are copied the same twice.
  const std::size_t even_size = units.size() & ~std::size_t{1};
  if (even_size >= songdata::scan_block_size) {
    return songdata::scan_blocks(even_size, [&](std::size_t j) {
      const auto* from = reinterpret_cast<const __m128i*>(units.data() + j);
      auto* to = reinterpret_cast<__m128i*>(out + j);
      const __m128i low = _mm_loadu_si128(from);
      const __m128i high = _mm_loadu_si128(from + 1);
      _mm_storeu_si128(to, low);
      _mm_storeu_si128(to + 1, high);
      const __m128i zero = _mm_setzero_si128();
      const auto zero_units = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(low, zero))) |
                              static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(high, zero)))
                                  << 16;
      return zero_units != 0 ? static_cast<std::size_t>(std::countr_zero(zero_units))
                             : songdata::scan_block_size;
    });
  }
#endif
  std::size_t j = 0;
  for (; j + 1 < units.size(); j += 2) {
    if (units[j] == 0 && units[j + 1] == 0) return j;
    out[j] = units[j];
    out[j + 1] = units[j + 1];
  }
  return j;
}

// The number text as a row holds it: at most as long as the text of a 32-bit song number, which
// is all a run counts.
std::span<const std::uint8_t> row_number(const textconv::DecimalCounter& song_number) {
  const std::span<const std::uint8_t> text = song_number.text();
  return text.size() < RowText::longest_prefix ? text : text.first(RowText::longest_prefix - 1);
}

}  // namespace

void write_byte_order_mark(platform::OutputFile& file, textconv::LanguageMode mode) {
  if (mode != textconv::LanguageMode::E) file.append(byte_order_mark);
}

void write_title_row(platform::OutputFile& file, std::span<const std::uint8_t> code_units) {
  std::uint8_t* const out = file.reserve(code_units.size() + row_end.size());
  const std::size_t length = copy_until_end_unit(code_units, out);
  std::memcpy(out + length, row_end.data(), row_end.size());
  file.commit(length + row_end.size());
}

void write_converted_row(platform::OutputFile& file, const textconv::DecimalCounter& song_number,
                         std::span<const std::uint8_t> title, textconv::LanguageMode mode) {
  if (title.size() > songdata::max_title_length) title = title.first(songdata::max_title_length);
  constexpr std::size_t longest_row =
      RowText::longest_prefix * textconv::code_unit_bytes +
      textconv::code_units_capacity(songdata::max_title_length, textconv::LanguageMode::C) +
      row_end.size();
  std::uint8_t* const out = file.reserve(longest_row);
  // The number text is made in a block of sixteen bytes and widened to units at once: the
  // five-digit numbers of a run and their blank fill half of it.
  constexpr std::size_t widened_at_once = 8;
  // Room for the longest number text, or for the store that puts a short one.
  alignas(16) std::array<std::uint8_t, 2 * widened_at_once> prefix{};
  static_assert(prefix.size() > RowText::longest_prefix &&
                prefix.size() > textconv::DecimalCounter::short_text);
  const std::span<const std::uint8_t> number = row_number(song_number);
  std::uint8_t* const prefix_end = number.size() <= textconv::DecimalCounter::short_text
                                       ? song_number.put(prefix.data())
                                       : textconv::put_bytes(prefix.data(), number);
  *prefix_end = ' ';
  const auto prefix_length = static_cast<std::size_t>(prefix_end - prefix.data()) + 1;
#if defined(SONGTITLES_SSE2)
  if (prefix_length <= widened_at_once) {
    const __m128i text = _mm_load_si128(reinterpret_cast<const __m128i*>(prefix.data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(text, _mm_setzero_si128()));
  } else
#endif
  {
    for (std::size_t k = 0; k < prefix_length; ++k) {
      out[textconv::code_unit_bytes * k] = prefix[k];
      out[textconv::code_unit_bytes * k + 1] = 0;
    }
  }
  std::uint8_t* const units = out + prefix_length * textconv::code_unit_bytes;
  std::uint8_t* const end = units + textconv::convert_title_units(title, mode, units);
  std::memcpy(end, row_end.data(), row_end.size());
  file.commit(static_cast<std::size_t>(end - out) + row_end.size());
}

void RowText::start(const textconv::DecimalCounter& song_number) {
  std::uint8_t* const text = bytes_.data();
  const auto length =
      static_cast<std::size_t>(textconv::put_bytes(text, row_number(song_number)) - text);
  text[length] = ' ';
  size_ = length + 1;
}

void RowText::append(std::span<const std::uint8_t> title) {
  const std::size_t length = std::min(title.size(), capacity - size_);
  if (length > 0) std::memcpy(bytes_.data() + size_, title.data(), length);
  size_ += length;
}

}  // namespace titlerun
