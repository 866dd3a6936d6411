/*
 * Performs a whole run with memory sinks in place of files and gathers the results in a MemoryRun.
 * MemoryOutputs hands the run its title list and copies names and bytes into the result as each
 * step completes. The listing has its own sink, copied last, so that messages about a failure are
 * in it too.
 */
#include "titlerun/memory_run.hpp"

#include <new>

#include "platform/message.hpp"
#include "platform/output.hpp"
#include "titlerun/dump_paths.hpp"
#include "titlerun/run_sequence.hpp"
#include "titlerun/song_number.hpp"
#include "titlerun/title_run.hpp"

namespace titlerun {

namespace {

std::vector<std::uint8_t> bytes_of(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

// The files of a run, in memory: they cannot fail to open or to take their bytes.
class MemoryOutputs final : public RunOutputs {
 public:
  explicit MemoryOutputs(MemoryRun& run) : run_(run), title_list_("title list file") {}

  platform::OutputFile* open_title_list() override {
    run_.title_list_made = true;
    title_list_.attach(title_sink_);
    return &title_list_;
  }
  bool close_title_list() override {
    // A second call is allowed: the handler for exhausted memory calls this whether or not the
    // list was opened or already closed. The bytes are then simply copied again.
    if (title_list_.is_open()) title_list_.close();
    run_.title_list = title_sink_.bytes();
    return true;
  }
  bool open_dumps(std::int32_t index) override {
    // The empty directory leaves just the file names, such as 7_raw.dat for index 7.
    paths_.name_for({}, index);
    run_.dumps_made = true;
    run_.raw_name = paths_.raw;
    run_.masked_name = paths_.masked;
    return true;
  }
  bool finish_dumps(std::span<const std::uint8_t> raw,
                    std::span<const std::uint8_t> masked) override {
    run_.raw = bytes_of(raw);
    run_.masked = bytes_of(masked);
    return true;
  }

 private:
  MemoryRun& run_;
  platform::MemorySink title_sink_;
  platform::OutputFile title_list_;
  DumpPaths paths_{std::string()};
};

}  // namespace

MemoryRun run_in_memory(songdata::ByteSource& source, std::string_view song_name,
                        const std::string& song_number) {
  MemoryRun run;
  const std::int32_t number = parse_song_number(song_number.c_str());
  // The result is still untouched here: status 0, an empty listing and no file made.
  if (number <= last_ignored_song_number) return run;
  platform::MemorySink listing_sink;
  platform::OutputFile listing("standard error");
  listing.attach(listing_sink);
  MemoryOutputs outputs(run);
  try {
    run.status = run_titles(source, song_name, number, listing, outputs);
  } catch (const std::bad_alloc&) {
    platform::write_message(listing, program_name, "out of memory");
    // Keeps the rows written before memory ran out, which would otherwise stay behind in the sink.
    outputs.close_title_list();
    run.status = failure;
  }
  // Closed before its bytes are taken, so that what the file still buffers reaches the sink.
  listing.close();
  run.listing = listing_sink.bytes();
  return run;
}

}  // namespace titlerun
