/*
 * Converts text from UTF-8 to code points and from code points to UTF-16. Decoding walks the text
 * with a position that decode_one moves past each sequence it accepts, and any malformed sequence
 * ends it with an exception, so no partial result is returned. Encoding works on code points alone
 * and checks nothing, so it relies on being given valid ones, such as decoding yields.
 */
#include "tools/sample/utf8_text.hpp"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace sample {

namespace {

// A UTF-8 sequence is a lead byte, whose high bits tell the sequence's length, followed by
// continuation bytes 10xxxxxx carrying six bits each.
struct SequenceForm {
  unsigned char lead_mask;
  unsigned char lead_tag;
  // Also the number of bytes after the lead that decode_one must find in the text.
  std::size_t continuations;
  // Below this value the form is overlong.
  char32_t smallest;
};

// The rows are tried in order, and their tags cannot overlap. 0xF0 fits only the last row, while
// 0x80 to 0xBF and 0xF8 upwards fit none and are refused as leads.
constexpr std::array<SequenceForm, 4> sequence_forms{{
    {0x80, 0x00, 0, 0x0},
    {0xE0, 0xC0, 1, 0x80},
    {0xF0, 0xE0, 2, 0x800},
    {0xF8, 0xF0, 3, 0x10000},
}};

constexpr unsigned char continuation_mask = 0xC0;
constexpr unsigned char continuation_tag = 0x80;
constexpr char32_t continuation_payload = 0x3F;
constexpr int continuation_bits = 6;

constexpr char32_t first_surrogate = 0xD800;
constexpr char32_t last_surrogate = 0xDFFF;
constexpr char32_t last_code_point = 0x10FFFF;

// Supplementary code points are stored, less 0x10000, as two 10-bit halves.
constexpr char32_t first_supplementary = 0x10000;
constexpr char32_t high_surrogate_base = 0xD800;
constexpr char32_t low_surrogate_base = 0xDC00;
constexpr int surrogate_half_bits = 10;
constexpr char32_t surrogate_half_mask = 0x3FF;

[[noreturn]] void throw_not_utf8() {
  throw std::invalid_argument("not valid UTF-8");
}

const SequenceForm& form_of(unsigned char lead) {
  for (const SequenceForm& form : sequence_forms) {
    if ((lead & form.lead_mask) == form.lead_tag) return form;
  }
  throw_not_utf8();
}

bool is_continuation(unsigned char byte) {
  return (byte & continuation_mask) == continuation_tag;
}

// Surrogates are reserved for UTF-16 pairs, so they are not characters in their own right even
// when the bytes are well formed: ED A0 80 decodes to 0xD800 and is refused.
bool is_scalar_value(char32_t value) {
  return value <= last_code_point && (value < first_surrogate || value > last_surrogate);
}

// The code point starting at text[position]; advances position past it.
char32_t decode_one(std::string_view text, std::size_t& position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  const SequenceForm& form = form_of(lead);
  // For E2 82 AC the lead leaves 0x2, the next byte makes it 0x82 and the last one 0x20AC.
  char32_t value = static_cast<char32_t>(lead & ~form.lead_mask);
  // At the last byte of the text the difference is 1, so only a form without continuations passes.
  if (form.continuations >= text.size() - position) throw_not_utf8();
  for (std::size_t k = 1; k <= form.continuations; ++k) {
    const auto byte = static_cast<unsigned char>(text[position + k]);
    if (!is_continuation(byte)) throw_not_utf8();
    value = (value << continuation_bits) | (byte & continuation_payload);
  }
  if (value < form.smallest || !is_scalar_value(value)) throw_not_utf8();
  // Moves only after every check has passed; the extra one is the lead byte. Each call therefore
  // takes at least one byte, which ends the caller's loop.
  position += form.continuations + 1;
  return value;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
  std::u32string code_points;
  std::size_t position = 0;
  while (position < text.size()) code_points.push_back(decode_one(text, position));
  return code_points;
}

std::u16string to_utf16(std::u32string_view text) {
  std::u16string units;
  for (const char32_t code_point : text) {
    if (code_point < first_supplementary) {
      units.push_back(static_cast<char16_t>(code_point));
      continue;
    }
    // U+1F600 leaves 0xF600: its upper bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
    // Without the subtraction the upper half could need eleven bits.
    const char32_t offset = code_point - first_supplementary;
    units.push_back(static_cast<char16_t>(high_surrogate_base + (offset >> surrogate_half_bits)));
    units.push_back(static_cast<char16_t>(low_surrogate_base + (offset & surrogate_half_mask)));
  }
  return units;
}

}  // namespace sample
