// CSV: fields separated by commas, lines ended by CR LF; a field holding a comma, a double
// quote, CR or LF is enclosed in double quotes, and its double quotes are doubled.
#include <cstring>

#include "catalog/escape_scan.hpp"
#include "catalog/row_formats.hpp"
#include "textconv/number_text.hpp"

namespace catalog::detail {

namespace {

constexpr std::uint8_t separator = ',';
constexpr std::uint8_t quote = '"';
constexpr std::string_view line_end = "\r\n";

std::uint8_t* put_quoted(std::uint8_t* out, std::span<const std::uint8_t> text) {
  *out++ = quote;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto* found =
        static_cast<const std::uint8_t*>(std::memchr(text.data() + at, quote, text.size() - at));
    const std::size_t end =
        found != nullptr ? static_cast<std::size_t>(found - text.data()) : text.size();
    out = put_bytes(out, text.subspan(at, end - at));
    if (end == text.size()) break;
    *out++ = quote;
    *out++ = quote;
    at = end + 1;
  }
  *out++ = quote;
  return out;
}

std::uint8_t* put_field(std::uint8_t* out, std::span<const std::uint8_t> text) {
  if (copy_until_csv_escape(text, out) == text.size()) return out + text.size();
  return put_quoted(out, text);
}

}  // namespace

std::uint8_t* write_csv_row(std::uint8_t* out, const CatalogRow& row, const RowNumbers& numbers,
                            bool with_bytes) {
  return put_text(put_delimited_fields(out, row, numbers, with_bytes, separator, put_field),
                  line_end);
}

}  // namespace catalog::detail
