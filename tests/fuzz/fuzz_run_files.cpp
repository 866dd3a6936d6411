// Fuzz target: a whole run of the tool through real files, over an arbitrary song data file and
// song number (the input's layout is described in run_input.hpp). The files of a run live in a
// temporary directory made once per process; the two streams go to memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "app/songtitles/run.hpp"
#include "platform/output.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/run_input.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

enum ExitStatus : int { success = 0, failure = 1 };

// The temporary directory, its two named files and the streams, for all runs of the process.
class RunPlace {
 public:
  RunPlace()
      : song_data_(directory_.file("songs.bin")), title_list_(directory_.file("titles.txt")) {}

  // Every run starts in an empty directory, so that dump files of earlier runs do not pile up.
  void empty_directory() {
    for (const auto& entry : std::filesystem::directory_iterator(directory_.path()))
      std::filesystem::remove(entry.path());
    out_.clear();
    err_.clear();
  }

  // The input being run, decoded into storage kept from one input to the next.
  fuzz::RunInput input;

  const std::string& song_data() const { return song_data_; }
  const std::string& title_list() const { return title_list_; }
  shell::RunEnvironment environment() {
    return {out_, err_, std::nullopt, std::nullopt, directory_.path()};
  }

 private:
  test_support::TempDir directory_;
  std::string song_data_;
  std::string title_list_;
  platform::MemorySink out_;
  platform::MemorySink err_;
};

RunPlace& run_place() {
  static RunPlace place;
  return place;
}

int run_tool(RunPlace& place, const fuzz::RunInput& input) {
  const std::array<std::string, 4> args{"songtitles", input.song_number_text, place.song_data(),
                                        place.title_list()};
  return songtitles::run(args, place.environment());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunPlace& place = run_place();
  fuzz::decode_run_input(std::span(data, size), place.input);
  const fuzz::RunInput& input = place.input;
  place.empty_directory();
  test_support::write_file(place.song_data(), input.song_data);

  const int status = run_tool(place, input);

  fuzz::require(status == success || status == failure, "a run ends with status 0 or 1");
  fuzz::require(test_support::read_file(place.song_data()) == input.song_data,
                "the song data file is left as it was");
  if (input.song_number <= fuzz::last_ignored_song_number) {
    fuzz::require(status == success, "a song number of 20000 or less ends with status 0");
    fuzz::require(!test_support::file_exists(place.title_list()),
                  "a song number of 20000 or less creates no title list");
  } else {
    fuzz::require(test_support::file_exists(place.title_list()),
                  "a song number above 20000 creates the title list");
  }
  return 0;
}
