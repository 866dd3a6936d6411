#include "app/songtitles/file_outputs.hpp"

#include <array>
#include <string_view>

namespace songtitles {

namespace {

// A title list is up to half a megabyte. A small buffer written out a few times costs fewer
// fresh pages than one that holds it all, and a fresh page costs more than a write: a buffer of
// the whole list saved three writes and cost some 4 % of a run's time in page faults.
constexpr std::size_t title_list_buffer_size = 64 * 1024;

// The outputs a file of the run must not be, in the order of the forbidden identities.
constexpr std::array<std::string_view, 3> forbidden_reasons{
    "is the song data file", "is the title list file", "is the raw dump file"};

}  // namespace

FileOutputs::FileOutputs(const std::string& title_list_path, const std::string& dump_directory,
                         shell::Reporter& reporter)
    : title_list_path_(title_list_path),
      dump_directory_(dump_directory),
      reporter_(reporter),
      title_list_(title_list_path, title_list_buffer_size),
      title_sink_(title_file_),
      dump_paths_(dump_directory) {}

platform::OutputFile* FileOutputs::open_title_list() {
  const std::array forbidden{song_};
  if (shell::open_output(title_list_path_, forbidden, forbidden_reasons, title_file_,
                         title_identity_, reporter_) != shell::success)
    return nullptr;
  title_list_.attach(title_sink_);
  return &title_list_;
}

bool FileOutputs::close_title_list() {
  if (!title_list_.is_open() || title_list_.close()) return true;
  reporter_.fail(title_list_path_, platform::error_text(title_list_.error()));
  return false;
}

// Both dump files are checked by name before either is created, and again once open; neither
// is emptied before both are open.
bool FileOutputs::open_dumps(std::int32_t index) {
  dump_paths_.name_for(dump_directory_, index);
  const std::array forbidden{song_, title_identity_};
  for (const std::string* path : {&dump_paths_.raw, &dump_paths_.masked}) {
    if (shell::report_refusal(platform::check_by_path(*path, forbidden), *path, forbidden_reasons,
                              reporter_) != shell::success)
      return false;
  }
  platform::FileIdentity raw_identity;
  platform::FileIdentity masked_identity;
  if (shell::report_refusal(platform::open_checked(dump_paths_.raw, forbidden, raw_, raw_identity),
                            dump_paths_.raw, forbidden_reasons, reporter_) != shell::success)
    return false;
  const std::array masked_forbidden{forbidden[0], forbidden[1], raw_identity};
  if (shell::report_refusal(
          platform::open_checked(dump_paths_.masked, masked_forbidden, masked_, masked_identity),
          dump_paths_.masked, forbidden_reasons, reporter_) != shell::success)
    return false;
  return shell::truncate_output(raw_, dump_paths_.raw, reporter_) == shell::success &&
         shell::truncate_output(masked_, dump_paths_.masked, reporter_) == shell::success;
}

bool FileOutputs::finish_dumps(std::span<const std::uint8_t> raw,
                               std::span<const std::uint8_t> masked) {
  if (!raw.empty() &&
      (!write_dump(raw_, dump_paths_.raw, raw) || !write_dump(masked_, dump_paths_.masked, masked)))
    return false;
  return close_dump(raw_, dump_paths_.raw) && close_dump(masked_, dump_paths_.masked);
}

bool FileOutputs::write_dump(platform::File& file, const std::string& path,
                             std::span<const std::uint8_t> bytes) {
  if (const platform::Error error = file.write_all(bytes); error != 0) {
    reporter_.fail(path, platform::error_text(error));
    return false;
  }
  return true;
}

bool FileOutputs::close_dump(platform::File& file, const std::string& path) {
  if (const platform::Error error = file.close(); error != 0) {
    reporter_.fail(path, platform::error_text(error));
    return false;
  }
  return true;
}

}  // namespace songtitles
