// JSON Lines: one object per line, its keys in the order of the CSV header. A string's double
// quotes, backslashes and control characters are escaped, the five that have one with their
// short escape (\b \f \n \r \t), the others as \u00XX; everything else is written as UTF-8.
#include "catalog/escape_scan.hpp"
#include "catalog/row_formats.hpp"
#include "textconv/number_text.hpp"

namespace catalog::detail {

namespace {

constexpr std::uint8_t escape = '\\';
constexpr std::string_view control_escape = "\\u00";

std::uint8_t short_escape_letter(std::uint8_t byte) {
  switch (byte) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

std::uint8_t* put_escaped(std::uint8_t* out, std::uint8_t byte) {
  if (const std::uint8_t letter = short_escape_letter(byte); letter != 0) {
    *out++ = escape;
    *out++ = letter;
    return out;
  }
  return put_hex_bytes(put_text(out, control_escape), {&byte, 1});
}

std::uint8_t* put_string(std::uint8_t* out, std::span<const std::uint8_t> text, bool plain) {
  *out++ = '"';
  if (plain) {
    out = put_bytes(out, text);
    *out++ = '"';
    return out;
  }
  std::size_t at = 0;
  while (true) {
    const std::size_t end = at + copy_until_json_escape(text.subspan(at), out);
    out += end - at;
    if (end == text.size()) break;
    out = put_escaped(out, text[end]);
    at = end + 1;
  }
  *out++ = '"';
  return out;
}

}  // namespace

std::uint8_t* write_jsonl_row(std::uint8_t* out, const CatalogRow& row, const RowNumbers& numbers,
                              bool with_bytes) {
  out = numbers.song().put(put_text(out, "{\"song\":"));
  out = put_text(out, ",\"mode\":\"");
  *out++ = mode_letter(row.mode);
  out = numbers.record().put(put_text(out, "\",\"record\":"));
  out = put_decimal(put_text(out, ",\"location\":"), row.location);
  out = put_text(out, row.flag ? ",\"flag\":true" : ",\"flag\":false");
  out = put_string(put_text(out, ",\"title\":"), row.title, row.plain_title);
  if (with_bytes) {
    out = put_text(out, ",\"bytes\":\"");
    out = put_hex_bytes(out, row.title_bytes);
    *out++ = '"';
  }
  return put_text(out, "}\n");
}

}  // namespace catalog::detail
