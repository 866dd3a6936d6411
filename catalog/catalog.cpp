#include "catalog/catalog.hpp"

namespace catalog {

int write_catalog(songdata::ByteSource& source, const songdata::SongIndex& index,
                  const CatalogOptions& options, RowSink& sink) {
  return write_catalog_to(source, index, options, sink);
}

}  // namespace catalog
