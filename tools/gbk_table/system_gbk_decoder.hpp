#pragma once

#include <iconv.h>

#include <cstdint>
#include <optional>

#include "tools/gbk_table/gbk_table_rules.hpp"

namespace gbk_table {

// The C library's iconv GBK decoder, asked about one two-byte code at a time.
class SystemGbkDecoder {
 public:
  // Throws std::system_error when the C library offers no GBK decoder.
  SystemGbkDecoder();
  ~SystemGbkDecoder();
  SystemGbkDecoder(const SystemGbkDecoder&) = delete;
  SystemGbkDecoder& operator=(const SystemGbkDecoder&) = delete;

  // Whether the C library offers the conversion the decoder uses; iconv can be present without
  // its GBK module.
  static bool available() noexcept;

  // The code point of the code, or nothing when the decoder rejects it or does not turn its two
  // bytes into exactly one character.
  std::optional<std::uint32_t> decode(GbkCode code);

 private:
  iconv_t descriptor_;
};

}  // namespace gbk_table
