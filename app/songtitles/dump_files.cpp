/*
 * Builds the two dump paths of a record in strings that keep their storage between calls. The
 * constructor only reserves room; name_for formats the index once and assembles both paths from
 * it.
 */
#include "app/songtitles/dump_files.hpp"

#include <string_view>

#include "app/songtitles/text_format.hpp"

namespace songtitles {

namespace {

constexpr std::string_view raw_suffix = "_raw.dat";
constexpr std::string_view masked_suffix = "_masked.dat";
// "-2147483648"
constexpr std::size_t longest_index = 11;

void assign_path(std::string& path, const std::string& directory, std::string_view index,
                 std::string_view suffix) {
  path.clear();
  if (!directory.empty()) {
    path += directory;
    if (path.back() != '/' && path.back() != '\\') path += '/';
  }
  path += index;
  path += suffix;
}

}  // namespace

DumpPaths::DumpPaths(const std::string& directory) {
  // One for a separator that may be added, and the longer suffix for both strings: directory "out"
  // gives 3 + 1 + 11 + 11 = 26.
  const std::size_t room = directory.size() + 1 + longest_index + masked_suffix.size();
  raw.reserve(room);
  masked.reserve(room);
}

void DumpPaths::name_for(const std::string& directory, std::int32_t index) {
  char digits[longest_index];
  const std::string_view text(digits,
                              static_cast<std::size_t>(put_decimal(digits, index) - digits));
  assign_path(raw, directory, text, raw_suffix);
  assign_path(masked, directory, text, masked_suffix);
}

}  // namespace songtitles
