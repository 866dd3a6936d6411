/*
 * Copies a read into the caller's memory, and serves reads from a span without copying.
 */
#include "songdata/byte_source.hpp"

#include <cstring>

namespace songdata {

ByteView ByteSource::read_into(std::uint64_t offset, std::span<std::uint8_t> out) {
  const ByteView view = read(offset, out.size());
  if (view.error != 0) return view;
  if (!view.bytes.empty()) std::memcpy(out.data(), view.bytes.data(), view.bytes.size());
  return {out.first(view.bytes.size()), 0};
}

ByteView MemorySource::read(std::uint64_t offset, std::size_t length) {
  // Checked first so that the subtraction below cannot wrap; offset 8 of 10 bytes leaves 2.
  if (offset >= data_.size()) return {};
  const auto start = static_cast<std::size_t>(offset);
  const std::size_t available = data_.size() - start;
  return {data_.subspan(start, length < available ? length : available), 0};
}

}  // namespace songdata
