#include "songdata/byte_source.hpp"

namespace songdata {

ByteView MemorySource::read(std::uint64_t offset, std::size_t length) {
  if (offset >= data_.size()) return {};
  const auto start = static_cast<std::size_t>(offset);
  const std::size_t available = data_.size() - start;
  return {data_.subspan(start, length < available ? length : available), 0};
}

}  // namespace songdata
