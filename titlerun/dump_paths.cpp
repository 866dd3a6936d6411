/*
 * Builds the paths of a record's two dump files from a directory and the record index. The
 * constructor reserves both strings for the longest name, and name_for then rewrites them in
 * place. That room suffices as long as name_for gets a directory no longer than the constructor's.
 */
#include "titlerun/dump_paths.hpp"

#include <string_view>

#include "textconv/number_text.hpp"

namespace titlerun {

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
    // "out" becomes "out/", while "out/" stays as it is; an empty directory gives the bare file
    // name.
    if (path.back() != '/' && path.back() != '\\') path += '/';
  }
  path += index;
  path += suffix;
}

}  // namespace

DumpPaths::DumpPaths(const std::string& directory) {
  // The 1 is for the separator; the masked suffix is the longer one, 11 characters against 8.
  const std::size_t room = directory.size() + 1 + longest_index + masked_suffix.size();
  raw.reserve(room);
  masked.reserve(room);
}

void DumpPaths::name_for(const std::string& directory, std::int32_t index) {
  std::uint8_t digits[textconv::longest_decimal];
  const auto length = static_cast<std::size_t>(textconv::put_decimal(digits, index) - digits);
  const std::string_view text(reinterpret_cast<const char*>(digits), length);
  assign_path(raw, directory, text, raw_suffix);
  assign_path(masked, directory, text, masked_suffix);
}

}  // namespace titlerun
