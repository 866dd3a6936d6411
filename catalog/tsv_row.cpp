// TSV: fields separated by tabs, lines ended by LF; inside a field a backslash, a tab, LF and
// CR are written as \\, \t, \n and \r.
#include "catalog/escape_scan.hpp"
#include "catalog/row_formats.hpp"
#include "textconv/number_text.hpp"

namespace catalog::detail {

namespace {

constexpr std::uint8_t separator = '\t';
constexpr std::uint8_t escape = '\\';
constexpr std::uint8_t line_end = '\n';

// The letter after the backslash for each byte that find_tsv_escape finds.
std::uint8_t escape_letter(std::uint8_t byte) {
  switch (byte) {
    case '\t':
      return 't';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    default:
      return escape;
  }
}

std::uint8_t* put_field(std::uint8_t* out, std::span<const std::uint8_t> text) {
  std::size_t at = 0;
  while (true) {
    const std::size_t end = at + copy_until_tsv_escape(text.subspan(at), out);
    out += end - at;
    if (end == text.size()) return out;
    *out++ = escape;
    *out++ = escape_letter(text[end]);
    at = end + 1;
  }
}

}  // namespace

std::uint8_t* write_tsv_row(std::uint8_t* out, const CatalogRow& row, const RowNumbers& numbers,
                            bool with_bytes) {
  out = put_delimited_fields(out, row, numbers, with_bytes, separator, put_field);
  *out++ = line_end;
  return out;
}

}  // namespace catalog::detail
