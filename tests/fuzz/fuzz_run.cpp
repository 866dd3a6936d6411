// Fuzz target: the steps of a whole run of the tool in memory, over an arbitrary song data file
// and song number (the input's layout is described in run_input.hpp): the song data is read
// from memory and the listing, the title list and the dump go to memory, so a run costs no
// system call. fuzz_run_files runs the same inputs through real files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "app/songtitles/title_run.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/run_input.hpp"

namespace {

using songtitles::failure;
using songtitles::success;

constexpr std::size_t row_end_bytes = 2;
// Smaller than the program's buffers, so that the rows of a run cross a buffer's end every few
// rows and the flushes between them are fuzzed too.
constexpr std::size_t output_buffer_size = 4096;

// Everything a run writes, kept for the whole process: a run allocates nothing of its own.
struct RunPlace {
  fuzz::RunInput input;
  platform::MemorySink listing_sink;
  platform::MemorySink title_sink;
  songdata::ShortestDump dump;
};

RunPlace& run_place() {
  static const std::unique_ptr<RunPlace> place = std::make_unique<RunPlace>();
  return *place;
}

// Each row ends in 0D 00; a UTF-16 list starts with its byte-order mark.
void check_title_list(const fuzz::Bytes& list, textconv::LanguageMode mode) {
  const bool utf16 = mode != textconv::LanguageMode::E;
  fuzz::require(!utf16 || (list.size() >= 2 && list[0] == 0xFF && list[1] == 0xFE),
                "a UTF-16 title list starts with FF FE");
  fuzz::require(
      list.size() >= row_end_bytes && list[list.size() - 2] == 0x0D && list.back() == 0x00,
      "the last row ends in 0D 00");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunPlace& place = run_place();
  fuzz::decode_run_input(std::span(data, size), place.input);
  const fuzz::RunInput& input = place.input;
  if (input.song_number <= fuzz::last_ignored_song_number) return 0;
  const auto song = songdata::classify_song_number(input.song_number);
  if (!song) return 0;

  place.listing_sink.clear();
  place.title_sink.clear();
  platform::OutputFile listing("standard error", output_buffer_size);
  platform::OutputFile title_list("titles.txt", output_buffer_size);
  listing.attach(place.listing_sink);
  title_list.attach(place.title_sink);
  songdata::MemorySource source(input.song_data);
  songtitles::TitleRun run("songs.bin", listing, title_list);

  int status = run.write_titles(source, input.song_number, *song);
  if (status == success) {
    status = run.make_dump(source, place.dump);
    fuzz::require(place.dump.length <= songdata::longest_dump, "a dump fits its arrays");
    if (status == success) check_title_list(place.title_sink.bytes(), song->mode);
  }
  fuzz::require(status == success || status == failure, "a run ends with status 0 or 1");
  fuzz::require(listing.close(), "the listing is written whole");
  return 0;
}
