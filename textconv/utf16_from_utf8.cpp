#include "textconv/utf16_from_utf8.hpp"

namespace textconv {

namespace {

using namespace unicode;

constexpr std::uint8_t first_non_ascii = first_continuation;
// C0 and C1 would begin overlong forms of ASCII; past F4 every value lies beyond U+10FFFF.
constexpr std::uint8_t first_lead = 0xC2;
constexpr std::uint8_t last_lead = 0xF4;
constexpr std::uint8_t two_byte_payload = 0x1F;
constexpr std::uint8_t three_byte_payload = 0x0F;
constexpr std::uint8_t four_byte_payload = 0x07;

// The leads whose second byte has a narrower range than A0..BF: E0 and F0 would give overlong
// forms below it, ED surrogates above it, F4 values past U+10FFFF above it.
struct NarrowSecond {
  std::uint8_t lead;
  std::uint8_t lower;
  std::uint8_t upper;
};
constexpr NarrowSecond narrow_seconds[] = {
    {0xE0, 0xA0, 0xBF}, {0xED, 0x80, 0x9F}, {0xF0, 0x90, 0xBF}, {0xF4, 0x80, 0x8F}};

std::size_t put(std::uint32_t code_point, char16_t* out) {
  if (code_point <= last_single_unit) {
    out[0] = static_cast<char16_t>(code_point);
    return 1;
  }
  const std::uint32_t offset = code_point - first_supplementary;
  out[0] = static_cast<char16_t>(first_surrogate + (offset >> surrogate_payload_bits));
  out[1] = static_cast<char16_t>(first_low_surrogate + (offset & surrogate_payload));
  return 2;
}

}  // namespace

Utf16FromUtf8::Progress Utf16FromUtf8::convert(std::span<const std::uint8_t> bytes,
                                               std::span<char16_t> units) {
  Progress progress;
  while (progress.read < bytes.size() && units.size() - progress.written >= most_units_per_byte) {
    progress.written += take(bytes[progress.read], units.data() + progress.written);
    ++progress.read;
  }
  return progress;
}

std::size_t Utf16FromUtf8::finish(std::span<char16_t> units) {
  if (needed_ == 0 || units.empty()) return 0;
  break_off();
  units[0] = replacement;
  return 1;
}

std::size_t Utf16FromUtf8::take(std::uint8_t byte, char16_t* out) {
  if (needed_ == 0) return start(byte, out);
  if (byte < lower_ || byte > upper_) {
    // The character breaks off before this byte, which begins afresh.
    break_off();
    out[0] = replacement;
    return 1 + start(byte, out + 1);
  }
  lower_ = lowest_continuation;
  upper_ = highest_continuation;
  code_point_ = code_point_ << continuation_bits | (byte & continuation_payload);
  if (--needed_ != 0) return 0;
  return put(code_point_, out);
}

void Utf16FromUtf8::break_off() {
  needed_ = 0;
  lower_ = lowest_continuation;
  upper_ = highest_continuation;
}

std::size_t Utf16FromUtf8::start(std::uint8_t byte, char16_t* out) {
  if (byte < first_non_ascii) {
    out[0] = byte;
    return 1;
  }
  if (byte < first_lead || byte > last_lead) {
    out[0] = replacement;
    return 1;
  }
  if (byte < first_three_byte_lead) {
    needed_ = 1;
    code_point_ = byte & two_byte_payload;
  } else if (byte < first_four_byte_lead) {
    needed_ = 2;
    code_point_ = byte & three_byte_payload;
  } else {
    needed_ = 3;
    code_point_ = byte & four_byte_payload;
  }
  for (const NarrowSecond& narrow : narrow_seconds) {
    if (narrow.lead == byte) {
      lower_ = narrow.lower;
      upper_ = narrow.upper;
    }
  }
  return 0;
}

}  // namespace textconv
