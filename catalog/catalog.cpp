#include "catalog/catalog.hpp"

namespace catalog {

int write_catalog(songdata::ByteSource& source, const songdata::SongIndex& index,
                  const CatalogOptions& options, RowSink& sink) {
  const RowWriter writer(options.format, options.bytes);
  const std::string_view header = writer.header();
  if (!header.empty()) {
    std::copy(header.begin(), header.end(), sink.reserve(header.size()));
    sink.commit(header.size());
  }
  CatalogRows rows(source, index, options);
  while (!sink.failed()) {
    const CatalogRow* row = rows.next();
    if (row == nullptr) break;
    std::uint8_t* const start = sink.reserve(longest_row);
    sink.commit(static_cast<std::size_t>(writer.write(start, *row) - start));
  }
  return rows.error();
}

}  // namespace catalog
