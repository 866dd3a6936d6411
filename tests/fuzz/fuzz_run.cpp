// Fuzz target: a whole run of the tool over an arbitrary song data file and song number (the
// input's layout is described in run_input.hpp). The files of a run live in a temporary
// directory made once per process; the listing and standard output go to /dev/null.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "app/run.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/run_input.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

enum ExitStatus : int { success = 0, failure = 1 };

// The temporary directory, its two named files and a sink for the streams, for all runs of
// the process.
class RunPlace {
 public:
  RunPlace()
      : song_data_(directory_.file("songs.bin")),
        title_list_(directory_.file("titles.txt")),
        null_fd_(::open("/dev/null", O_WRONLY | O_CLOEXEC)) {
    fuzz::require(directory_.fd() >= 0 && null_fd_ >= 0, "the run's directory and /dev/null open");
  }
  ~RunPlace() { ::close(null_fd_); }
  RunPlace(const RunPlace&) = delete;
  RunPlace& operator=(const RunPlace&) = delete;

  // Every run starts in an empty directory, so that dump files of earlier runs do not pile up.
  void empty_directory() const {
    for (const auto& entry : std::filesystem::directory_iterator(directory_.path()))
      std::filesystem::remove(entry.path());
  }

  const std::string& song_data() const { return song_data_; }
  const std::string& title_list() const { return title_list_; }
  songtitles::RunEnvironment environment() const { return {null_fd_, null_fd_, directory_.fd()}; }

 private:
  test_support::TempDir directory_;
  std::string song_data_;
  std::string title_list_;
  int null_fd_;
};

RunPlace& run_place() {
  static RunPlace place;
  return place;
}

// The whole file in one read: the song data is read back after every run.
fuzz::Bytes file_bytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  fuzz::require(fd >= 0, "the song data file is still there");
  struct stat info {};
  fuzz::require(::fstat(fd, &info) == 0, "the song data file can be examined");
  fuzz::Bytes bytes(static_cast<std::size_t>(info.st_size));
  const ssize_t got = ::read(fd, bytes.data(), bytes.size());
  ::close(fd);
  fuzz::require(got == info.st_size, "the song data file reads whole");
  return bytes;
}

int run_tool(const RunPlace& place, const fuzz::RunInput& input) {
  std::string program = "songtitles";
  std::string song_number = input.song_number_text;
  std::string song_data = place.song_data();
  std::string title_list = place.title_list();
  const std::array<char*, 4> args{program.data(), song_number.data(), song_data.data(),
                                  title_list.data()};
  return songtitles::run(args, place.environment());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::RunInput input = fuzz::decode_run_input(std::span(data, size));
  const RunPlace& place = run_place();
  place.empty_directory();
  test_support::write_file(place.song_data(), input.song_data);

  const int status = run_tool(place, input);

  fuzz::require(status == success || status == failure, "a run ends with status 0 or 1");
  fuzz::require(file_bytes(place.song_data()) == input.song_data,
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
