/*
 * Wraps one iconv descriptor that turns a two-byte GBK code into a code point. The constructor
 * opens the descriptor, decode reuses it for each code, and the destructor closes it. Since decode
 * resets the conversion state first, codes can be asked in any order.
 */
#include "tools/gbk_table/system_gbk_decoder.hpp"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace gbk_table {
namespace {

constexpr const char* source_encoding = "GBK";
// Four bytes per character, low byte first, whatever the host's byte order.
constexpr const char* target_encoding = "UTF-32LE";
constexpr std::size_t utf32_bytes = 4;
constexpr std::size_t code_bytes = 2;
// Room for two characters, so that a code read as two separate characters shows as such.
using OutputBuffer = std::array<char, 2 * utf32_bytes>;

// iconv_open reports failure as -1 cast to iconv_t, not as a null pointer.
iconv_t open_failure() noexcept {
  return reinterpret_cast<iconv_t>(std::intptr_t{-1});
}

std::uint32_t first_utf32(const OutputBuffer& bytes) noexcept {
  std::uint32_t value = 0;
  // Runs from the highest byte down to the lowest, so the bytes 00 4E 00 00 build up to 0x4E00.
  for (std::size_t i = utf32_bytes; i-- > 0;) {
    value = value << bits_per_byte | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

}  // namespace

SystemGbkDecoder::SystemGbkDecoder() : descriptor_(iconv_open(target_encoding, source_encoding)) {
  if (descriptor_ == open_failure()) {
    // Throwing here means the destructor never runs, so iconv_close is not given the failed
    // descriptor.
    throw std::system_error(errno, std::generic_category(), "iconv_open GBK");
  }
}

bool SystemGbkDecoder::available() noexcept {
  const iconv_t descriptor = iconv_open(target_encoding, source_encoding);
  if (descriptor == open_failure()) {
    return false;
  }
  iconv_close(descriptor);
  return true;
}

SystemGbkDecoder::~SystemGbkDecoder() {
  iconv_close(descriptor_);
}

std::optional<std::uint32_t> SystemGbkDecoder::decode(GbkCode code) {
  std::array<char, code_bytes> input = {static_cast<char>(lead_of(code)),
                                        static_cast<char>(trail_of(code))};
  OutputBuffer output{};
  char* in = input.data();
  std::size_t in_left = input.size();
  char* out = output.data();
  std::size_t out_left = output.size();

  // Null buffers put the descriptor back in its initial state, so a code rejected earlier cannot
  // affect this one.
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  const std::size_t result = iconv(descriptor_, &in, &in_left, &out, &out_left);
  // Of the 8 output bytes, 4 left means one character; 0 left means the code was read as two and
  // is refused.
  const bool one_character = output.size() - out_left == utf32_bytes;
  if (result == static_cast<std::size_t>(-1) || in_left != 0 || !one_character) {
    return std::nullopt;
  }
  return first_utf32(output);
}

}  // namespace gbk_table
