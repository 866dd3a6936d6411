#pragma once

#include "catalog/catalog_row.hpp"
#include "textconv/number_text.hpp"

namespace catalog {

// The texts of a row's song number and record index. A catalogue's rows count both up by one,
// and moving a text on to the next number costs a few instructions where writing it anew
// costs tens.
class RowNumbers {
 public:
  void move_to(const CatalogRow& row) noexcept {
    song_.move_to(row.song);
    record_.move_to(row.record);
  }

  const textconv::DecimalCounter& song() const noexcept { return song_; }
  const textconv::DecimalCounter& record() const noexcept { return record_; }

 private:
  textconv::DecimalCounter song_{0};
  textconv::DecimalCounter record_{0};
};

}  // namespace catalog
