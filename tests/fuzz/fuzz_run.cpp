// Fuzz target: the run sequence of the tool in memory, over an arbitrary song data file and
// song number (the input's layout is described in run_input.hpp): the song data is read from
// memory and the listing, the title list and the dump go to memory, so a run costs no system
// call. fuzz_run_files runs the same inputs through the program's whole run and real files.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/run_input.hpp"
#include "titlerun/titlerun.hpp"

namespace {

using titlerun::failure;
using titlerun::success;

constexpr std::size_t row_end_bytes = 2;
// Smaller than the program's buffers, so that the rows of a run cross a buffer's end every few
// rows and the flushes between them are fuzzed too.
constexpr std::size_t output_buffer_size = 4096;

// The files of a run, kept in memory for the whole process: a run allocates nothing of its own
// but its buffers.
class FuzzOutputs final : public titlerun::RunOutputs {
 public:
  void start() {
    title_sink_.clear();
    dump_length_ = 0;
  }
  platform::OutputFile* open_title_list() override {
    title_list_ = std::make_unique<platform::OutputFile>("titles.txt", output_buffer_size);
    title_list_->attach(title_sink_);
    return title_list_.get();
  }
  bool close_title_list() override { return title_list_->close(); }
  bool open_dumps(std::int32_t) override { return true; }
  bool finish_dumps(std::span<const std::uint8_t> raw,
                    std::span<const std::uint8_t> masked) override {
    fuzz::require(raw.size() == masked.size(), "both dumps hold the same number of bytes");
    dump_length_ = raw.size();
    return true;
  }
  const fuzz::Bytes& title_list() const { return title_sink_.bytes(); }
  std::size_t dump_length() const { return dump_length_; }

 private:
  platform::MemorySink title_sink_;
  std::unique_ptr<platform::OutputFile> title_list_;
  std::size_t dump_length_ = 0;
};

struct RunPlace {
  fuzz::RunInput input;
  platform::MemorySink listing_sink;
  FuzzOutputs outputs;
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

  place.listing_sink.clear();
  place.outputs.start();
  platform::OutputFile listing("standard error", output_buffer_size);
  listing.attach(place.listing_sink);
  songdata::MemorySource source(input.song_data);
  const int status =
      titlerun::run_titles(source, "songs.bin", input.song_number, listing, place.outputs);
  fuzz::require(place.outputs.dump_length() <= songdata::longest_dump, "a dump fits its files");
  if (status == success) check_title_list(place.outputs.title_list(), song->mode);
  fuzz::require(status == success || status == failure, "a run ends with status 0 or 1");
  fuzz::require(listing.close(), "the listing is written whole");
  return 0;
}
