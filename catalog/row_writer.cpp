/*
 * Picks the header text and the row function for the format chosen at construction. The writer
 * carries the number texts from one row to the next, so writing a row changes its state.
 */
#include "catalog/row_writer.hpp"

#include "catalog/row_formats.hpp"

namespace catalog {

std::string_view RowWriter::header() const {
  switch (format_) {
    case OutputFormat::csv:
      return with_bytes_ ? "song,mode,record,location,flag,title,bytes\r\n"
                         : "song,mode,record,location,flag,title\r\n";
    case OutputFormat::tsv:
      return with_bytes_ ? "song\tmode\trecord\tlocation\tflag\ttitle\tbytes\n"
                         : "song\tmode\trecord\tlocation\tflag\ttitle\n";
    case OutputFormat::jsonl:
      return {};
  }
  return {};
}

std::uint8_t* RowWriter::write(std::uint8_t* out, const CatalogRow& row) {
  // Has to come before the formatting: the row functions take the song and record texts from
  // numbers_, not from the row.
  numbers_.move_to(row);
  switch (format_) {
    case OutputFormat::csv:
      return detail::write_csv_row(out, row, numbers_, with_bytes_);
    case OutputFormat::tsv:
      return detail::write_tsv_row(out, row, numbers_, with_bytes_);
    case OutputFormat::jsonl:
      return detail::write_jsonl_row(out, row, numbers_, with_bytes_);
  }
  return out;
}

}  // namespace catalog
