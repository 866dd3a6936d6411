/*
 * Carries a run from the opened title list to the finished dumps and turns each step's result into
 * an exit status. RunSequence owns the title state and the dump, while the source, listing and
 * outputs belong to the caller and must outlive it. The rows come first, because reading them
 * finds the shortest record that the last line and the dumps are about.
 */
#include "titlerun/run_sequence.hpp"

#include <memory>

#include "platform/message.hpp"
#include "titlerun/title_run.hpp"

namespace titlerun {

namespace {

// The steps of a run in their order, and what each failure says.
class RunSequence {
 public:
  RunSequence(songdata::ByteSource& source, std::string_view song_name,
              platform::OutputFile& listing, RunOutputs& outputs)
      : source_(source),
        song_name_(song_name),
        listing_(listing),
        outputs_(outputs),
        titles_(listing) {}

  int run(std::int32_t song_number) {
    platform::OutputFile* title_list = outputs_.open_title_list();
    if (title_list == nullptr) return failure;
    const int written = write_titles(song_number, *title_list);
    // Closed before the status of the rows is looked at, so that a run that failed midway still
    // completes the list with the rows it has.
    if (!outputs_.close_title_list()) return failure;
    if (written != success) return written;
    titles_.print_shortest_line();
    return write_dumps();
  }

 private:
  int write_titles(std::int32_t song_number, platform::OutputFile& title_list) {
    const std::optional<songdata::SongClass> song = songdata::classify_song_number(song_number);
    // A number that belongs to no song class fails without a message, after the title list has
    // been created.
    if (!song) return failure;
    return report(titles_.write_titles(source_, song_number, *song, title_list));
  }

  int write_dumps() {
    // The files are opened before the dump is made, so a dump that fails still leaves both of them
    // behind, empty.
    if (!outputs_.open_dumps(titles_.shortest().index)) return failure;
    const StepResult made = titles_.make_dump(source_, dump_);
    const int status = report(made);
    const bool finished = made.done()
                              ? outputs_.finish_dumps(dump_.raw_bytes(), dump_.masked_bytes())
                              : outputs_.finish_dumps({}, {});
    // A failure to finish the files overrides the status of the dump; otherwise that status
    // stands, even when the empty files were finished without trouble.
    return finished ? status : failure;
  }

  int report(const StepResult& result) {
    switch (result.kind) {
      case StepResult::Kind::done:
        return success;
      // Says nothing on the listing; the exit status alone tells of it.
      case StepResult::Kind::quiet_failure:
        return failure;
      case StepResult::Kind::read_error:
        platform::write_message(listing_, program_name, song_name_,
                                platform::error_text(result.error));
        return failure;
    }
    return failure;
  }

  songdata::ByteSource& source_;
  std::string_view song_name_;
  platform::OutputFile& listing_;
  RunOutputs& outputs_;
  TitleRun titles_;
  songdata::ShortestDump dump_;
};

}  // namespace

int run_titles(songdata::ByteSource& source, std::string_view song_name, std::int32_t song_number,
               platform::OutputFile& listing, RunOutputs& outputs) {
  // The index table and the dump's room are large: they live on the heap, allocated before
  // any output is created.
  const auto sequence = std::make_unique<RunSequence>(source, song_name, listing, outputs);
  return sequence->run(song_number);
}

}  // namespace titlerun
