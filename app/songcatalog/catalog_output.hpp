// Where the rows go: a buffer that formatting writes straight into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace songcatalog {

class CatalogOutput {
 public:
  // Returns room for `size` bytes behind the committed ones. Growing may move the buffer, so the
  // pointer is good only until the next reserve or append, and no more than `size` may be
  // committed.
  std::uint8_t* reserve(std::size_t size) {
    bytes_.resize(used_ + size);
    return bytes_.data() + used_;
  }
  void commit(std::size_t size) { used_ += size; }
  void append(std::string_view text) {
    std::uint8_t* out = reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) out[k] = static_cast<std::uint8_t>(text[k]);
    commit(text.size());
  }
  int error() const { return 0; }
  std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.data()), used_}; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

}  // namespace songcatalog
