/*
 * Checks the exact text RowWriter produces for catalogue rows in CSV, TSV and JSON Lines, and that
 * it stays within longest_row. Apart from the header test, each test builds a CatalogRow, sends it
 * through `written` and examines the string that comes back. The row's title and bytes are views
 * of strings and vectors held by the test, so that storage has to live until the row is written.
 */
#include "catalog/row_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.hpp"

namespace {

using catalog::CatalogRow;
using catalog::OutputFormat;
using catalog::RowWriter;
using textconv::LanguageMode;
using Bytes = std::vector<std::uint8_t>;

// The span borrows the string's storage. Pass a named string that outlives the row: a temporary
// would leave the row's title dangling after its statement.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Writes `row` into a buffer of exactly longest_row bytes followed by guard bytes, and checks
// that the guard is untouched.
std::string written(OutputFormat format, bool with_bytes, const CatalogRow& row) {
  constexpr std::size_t guard = 64;
  constexpr std::uint8_t guard_byte = 0xA5;
  // Prefilling the whole buffer with the guard value is what makes a stray write after longest_row
  // show up as a changed byte.
  Bytes buffer(catalog::longest_row + guard, guard_byte);
  const std::uint8_t* end = RowWriter(format, with_bytes).write(buffer.data(), row);
  // A changed guard byte fails the test without stopping it, so the caller still gets the row to
  // compare.
  for (std::size_t k = catalog::longest_row; k < buffer.size(); ++k)
    EXPECT_EQ(buffer[k], guard_byte) << "written beyond longest_row";
  // The returned end pointer sets the length, so a zero byte in the output would be kept rather
  // than cut the string short.
  return std::string(reinterpret_cast<const char*>(buffer.data()),
                     reinterpret_cast<const char*>(end));
}

// `title` is the raw input; the last three strings are the expected title field alone. `csv`
// includes the surrounding quotes when the field needs them, while `jsonl` leaves them out because
// the test adds them.
struct FieldCase {
  const char* name;
  std::string title;
  bool flag;
  std::string csv;
  std::string tsv;
  std::string jsonl;
};

class TitleFields : public testing::TestWithParam<FieldCase> {};

TEST_P(TitleFields, AreEscapedAsEachFormatRequires) {
  const FieldCase& c = GetParam();
  const CatalogRow row{20001, LanguageMode::C, 20001, 65590, c.flag, bytes_of(c.title), {}};
  // CSV and TSV print the flag as a digit; JSON Lines has the words true and false, spelled out in
  // its own expectation below.
  const std::string flag_text = c.flag ? "1" : "0";
  EXPECT_EQ(written(OutputFormat::csv, false, row),
            "20001,C,20001,65590," + flag_text + "," + c.csv + "\r\n");
  EXPECT_EQ(written(OutputFormat::tsv, false, row),
            "20001\tC\t20001\t65590\t" + flag_text + "\t" + c.tsv + "\n");
  EXPECT_EQ(written(OutputFormat::jsonl, false, row),
            std::string("{\"song\":20001,\"mode\":\"C\",\"record\":20001,\"location\":65590,") +
                "\"flag\":" + (c.flag ? "true" : "false") + ",\"title\":\"" + c.jsonl + "\"}\n");
}

INSTANTIATE_TEST_SUITE_P(
    Titles, TitleFields,
    testing::Values(
        FieldCase{"Plain", "Hello", false, "Hello", "Hello", "Hello"},
        FieldCase{"Empty", "", false, "", "", ""},
        FieldCase{"Flagged", "Hi", true, "Hi", "Hi", "Hi"},
        FieldCase{"Comma", "a,b", false, "\"a,b\"", "a,b", "a,b"},
        FieldCase{"Quotes", "say \"hi\"", false, "\"say \"\"hi\"\"\"", "say \"hi\"",
                  "say \\\"hi\\\""},
        FieldCase{"OnlyAQuote", "\"", false, "\"\"\"\"", "\"", "\\\""},
        FieldCase{"Tab", "a\tb", false, "a\tb", "a\\tb", "a\\tb"},
        FieldCase{"CrLf", "a\r\nb", false, "\"a\r\nb\"", "a\\r\\nb", "a\\r\\nb"},
        FieldCase{"LoneLf", "\n", false, "\"\n\"", "\\n", "\\n"},
        FieldCase{"Backslashes", "C:\\x\\", false, "C:\\x\\", "C:\\\\x\\\\", "C:\\\\x\\\\"},
        FieldCase{"ControlCharacters", "\x01\b\f\x1f\x7f", false, "\x01\b\f\x1f\x7f",
                  "\x01\b\f\x1f\x7f", "\\u0001\\b\\f\\u001f\x7f"},
        FieldCase{"AllAtOnce", "\"a\",\tb\\\r", false, "\"\"\"a\"\",\tb\\\r\"", "\"a\",\\tb\\\\\\r",
                  "\\\"a\\\",\\tb\\\\\\r"},
        FieldCase{"Utf8PassesThrough", "\xE4\xBD\xA0\xE5\xA5\xBD \xC3\xA9", false,
                  "\xE4\xBD\xA0\xE5\xA5\xBD \xC3\xA9", "\xE4\xBD\xA0\xE5\xA5\xBD \xC3\xA9",
                  "\xE4\xBD\xA0\xE5\xA5\xBD \xC3\xA9"}),
    tests_support::CaseName{});

// The bytes column appears only when asked for. JSON Lines has no header, since every row carries
// its field names.
TEST(RowWriter, HeadersNameTheFieldsInOrder) {
  EXPECT_EQ(RowWriter(OutputFormat::csv, false).header(),
            "song,mode,record,location,flag,title\r\n");
  EXPECT_EQ(RowWriter(OutputFormat::csv, true).header(),
            "song,mode,record,location,flag,title,bytes\r\n");
  EXPECT_EQ(RowWriter(OutputFormat::tsv, false).header(),
            "song\tmode\trecord\tlocation\tflag\ttitle\n");
  EXPECT_EQ(RowWriter(OutputFormat::tsv, true).header(),
            "song\tmode\trecord\tlocation\tflag\ttitle\tbytes\n");
  EXPECT_EQ(RowWriter(OutputFormat::jsonl, false).header(), "");
  EXPECT_EQ(RowWriter(OutputFormat::jsonl, true).header(), "");
}

TEST(RowWriter, BytesComeLastInLowerCaseHexadecimal) {
  // These bytes are deliberately not the title's encoding in UTF-8. They include a line feed, a
  // comma and a zero, which must come out as plain hex digits without quoting, escaping or cutting
  // the field.
  const Bytes title_bytes{0xC4, 0xE3, 0x0A, 0x2C, 0x00, 0xFF};
  const std::string title = "\xE4\xBD\xA0\n,";
  // The location is above 2147483647, so a writer that narrowed it to a signed 32-bit number would
  // fail here.
  const CatalogRow row{79999, LanguageMode::V, 63641,      2'389'837'846,
                       true,  bytes_of(title), title_bytes};
  EXPECT_EQ(written(OutputFormat::csv, true, row),
            "79999,V,63641,2389837846,1,\"\xE4\xBD\xA0\n,\",c4e30a2c00ff\r\n");
  EXPECT_EQ(written(OutputFormat::tsv, true, row),
            "79999\tV\t63641\t2389837846\t1\t\xE4\xBD\xA0\\n,\tc4e30a2c00ff\n");
  EXPECT_EQ(written(OutputFormat::jsonl, true, row),
            "{\"song\":79999,\"mode\":\"V\",\"record\":63641,\"location\":2389837846,"
            "\"flag\":true,\"title\":\"\xE4\xBD\xA0\\n,\",\"bytes\":\"c4e30a2c00ff\"}\n");
  // Empty fields keep their place: the CSV line ends in two commas, one before the title and one
  // before the bytes, and JSON Lines keeps both keys with empty strings.
  const CatalogRow empty{30001, LanguageMode::E, 27940, 65574, false, {}, {}};
  EXPECT_EQ(written(OutputFormat::csv, true, empty), "30001,E,27940,65574,0,,\r\n");
  EXPECT_EQ(written(OutputFormat::jsonl, true, empty),
            "{\"song\":30001,\"mode\":\"E\",\"record\":27940,\"location\":65574,"
            "\"flag\":false,\"title\":\"\",\"bytes\":\"\"}\n");
}

// A title of `length` letters with `byte` at `at`.
std::string title_with(std::size_t length, std::size_t at, char byte) {
  std::string title;
  // The letters cycle through a to z, which no format escapes, so `byte` is the only special one.
  // For example, length 5 with a comma at 2 gives "ab,de".
  for (std::size_t k = 0; k < length; ++k) title += k == at ? byte : char('a' + k % 26);
  return title;
}

// Every place in titles of up to 40 bytes, so that the scans meet the byte in every position
// of a block and of the tail.
TEST(RowWriter, FindsTheByteToEscapeAnywhereInTheTitle) {
  struct Escape {
    OutputFormat format;
    char byte;
    std::string escaped;
    std::string quote;
  };
  // A comma or line feed in CSV is itself unchanged and only forces the quotes around the field,
  // hence `escaped` equals the byte while `quote` is set.
  const std::vector<Escape> escapes{
      {OutputFormat::csv, '"', "\"\"", "\""}, {OutputFormat::csv, ',', ",", "\""},
      {OutputFormat::csv, '\n', "\n", "\""},  {OutputFormat::tsv, '\\', "\\\\", ""},
      {OutputFormat::tsv, '\r', "\\r", ""},   {OutputFormat::jsonl, '\x1f', "\\u001f", ""},
      {OutputFormat::jsonl, '"', "\\\"", ""},
  };
  for (const Escape& escape : escapes) {
    for (std::size_t length = 1; length <= 40; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        const std::string title = title_with(length, at, escape.byte);
        // When `at` is the last position, at + 1 equals the title's size, which substr accepts and
        // answers with an empty string.
        const std::string field = escape.quote + title.substr(0, at) + escape.escaped +
                                  title.substr(at + 1) + escape.quote;
        const CatalogRow row{20001, LanguageMode::C, 20001, 65590, false, bytes_of(title), {}};
        const std::string line = written(escape.format, false, row);
        // The field starts after the 9 characters of "title":" in JSON Lines. In the other formats
        // it starts 8 after the location: five digits, a separator, the flag digit and another
        // separator.
        const std::size_t start = escape.format == OutputFormat::jsonl
                                      ? line.find("\"title\":\"") + 9
                                      : line.find("65590") + 8;
        EXPECT_EQ(line.substr(start, field.size()), field)
            << "format " << int(escape.format) << ", length " << length << ", at " << at;
      }
    }
  }
}

// The longest rows a title can give stay within longest_row: a 255-unit title of one-byte
// control characters in JSON Lines, and of double quotes in CSV, with 255 bytes.
TEST(RowWriter, TheLongestRowsFit) {
  const Bytes title_bytes(255, 0x22);
  const std::string controls(255, '\x01');
  const std::string quotes(255, '"');
  // Each character is three bytes of UTF-8 that pass through unescaped, 765 bytes in all.
  const std::string hanzi = [] {
    std::string text;
    for (int k = 0; k < 255; ++k) text += "\xE4\xBD\xA0";
    return text;
  }();
  for (const std::string* title : {&controls, &quotes, &hanzi}) {
    // The smallest values print longest, sign included: 11 characters for each 32-bit number and
    // 20 for the location.
    const CatalogRow row{-2147483647 - 1,  LanguageMode::C, -2147483647 - 1, INT64_MIN, true,
                         bytes_of(*title), title_bytes};
    for (const OutputFormat format : {OutputFormat::csv, OutputFormat::tsv, OutputFormat::jsonl})
      EXPECT_LE(written(format, true, row).size(), catalog::longest_row);
  }
}

}  // namespace
