#include "textconv/title_text.hpp"

#include "textconv/gbk_rules.hpp"
#include "textconv/gbk_wide_blocks.hpp"
#include "textconv/packed_characters.hpp"
#include "textconv/simd.hpp"

namespace textconv {

namespace {

using detail::first_printable;
using detail::last_printable;
constexpr std::uint8_t last_ascii = 0x7F;

// True when every byte of `text` is `kept`: 16 bytes at a time where the machine allows, the
// last block overlapping the one before it.
template <typename Kept, typename KeptBlock>
bool all_bytes(std::span<const std::uint8_t> text, Kept kept, KeptBlock kept_block) {
#if defined(SONGTITLES_SSE2)
  constexpr std::size_t block = 16;
  const auto block_kept = [&](std::size_t at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    return _mm_movemask_epi8(kept_block(bytes)) == 0xFFFF;
  };
  if (text.size() >= block) {
    for (std::size_t k = 0; k + block <= text.size(); k += block)
      if (!block_kept(k)) return false;
    return block_kept(text.size() - block);
  }
#else
  (void)kept_block;
#endif
  for (const std::uint8_t c : text)
    if (!kept(c)) return false;
  return true;
}

// Printable ASCII, which mode C converts to units of the same values.
bool all_printable(std::span<const std::uint8_t> text) {
  return all_bytes(
      text, [](std::uint8_t c) { return detail::is_printable(c); },
      [](auto bytes) {
#if defined(SONGTITLES_SSE2)
        // As signed bytes the printable ones are 0x20 to 0x7E and all others lie outside.
        return _mm_and_si128(
            _mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(first_printable - 1))),
            _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(last_ascii))));
#else
        return bytes;
#endif
      });
}

// ASCII, which is the same text in ISO 8859-1 and in UTF-8.
bool all_ascii(std::span<const std::uint8_t> text) {
  return all_bytes(
      text, [](std::uint8_t c) { return c <= last_ascii; },
      [](auto bytes) {
#if defined(SONGTITLES_SSE2)
        return _mm_cmpgt_epi8(bytes, _mm_set1_epi8(-1));
#else
        return bytes;
#endif
      });
}

// The unit that mode V gives for each byte value on its own.
std::array<char16_t, ByteCharacters::byte_values> vietnamese_units() {
  std::array<char16_t, ByteCharacters::byte_values> units{};
  std::array<std::uint8_t, code_units_capacity(1, LanguageMode::V)> converted{};
  for (std::size_t byte = 0; byte < units.size(); ++byte) {
    const std::array row{static_cast<std::uint8_t>(byte)};
    if (convert_title_into(row, LanguageMode::V, converted) > end_unit_bytes)
      units[byte] = static_cast<char16_t>(converted[0] | converted[1] << 8);
  }
  return units;
}

}  // namespace

TitleText::TitleText() : vietnamese_(vietnamese_units()) {}

std::span<const std::uint8_t> TitleText::encode(std::span<const std::uint8_t> title,
                                                LanguageMode mode) {
  if (title.size() > longest_title) title = title.first(longest_title);
  plain_ = false;
  switch (mode) {
    case LanguageMode::C:
      return encode_gbk(title);
    case LanguageMode::V:
      return encode_vietnamese(title);
    default:
      return encode_latin1(title);
  }
}

std::span<const std::uint8_t> TitleText::encode_gbk(std::span<const std::uint8_t> title) {
  if (all_printable(title)) return title;
#if defined(SONGTITLES_WIDE_SIMD)
  if (detail::wide_simd_available()) {
    // Built once: a constant of the conversion, some 96 KiB, kept off the stack.
    static const GbkCharacters characters;
    const std::size_t count = detail::put_gbk_character_indices(title, gbk_characters_.data());
    return packed_text(detail::put_packed_characters(std::span(gbk_characters_).first(count),
                                                     characters.table(), utf8_.data()));
  }
#endif
  return encode_units(title, LanguageMode::C);
}

std::span<const std::uint8_t> TitleText::encode_vietnamese(std::span<const std::uint8_t> title) {
  return packed_text(vietnamese_.encode(title, utf8_.data()));
}

std::span<const std::uint8_t> TitleText::encode_latin1(std::span<const std::uint8_t> title) {
  if (all_ascii(title)) return title;
  return std::span(utf8_).first(latin1_to_utf8(title, utf8_.data()));
}

std::span<const std::uint8_t> TitleText::packed_text(PackedText text) {
  plain_ = text.plain;
  return std::span(utf8_).first(text.size);
}

std::span<const std::uint8_t> TitleText::encode_units(std::span<const std::uint8_t> title,
                                                      LanguageMode mode) {
  const std::size_t size = convert_title_into(title, mode, units_);
  return std::span(utf8_).first(utf16le_to_utf8(std::span(units_).first(size), utf8_.data()));
}

}  // namespace textconv
