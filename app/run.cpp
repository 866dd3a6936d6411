/*
 * Carries out one command line: run checks the argument count and the song number, then a Run
 * object does the work. It opens the song data file, creates the title list, loads the index,
 * writes a thousand rows and dumps the shortest record its reader met. Rows go to the title list,
 * location lines and messages to standard error. Once execute has begun, each way out passes
 * through finish, which closes the title list and flushes standard error, so a new early return
 * has to do the same.
 */
#include "app/run.hpp"

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "app/song_data_file.hpp"
#include "app/song_number.hpp"
#include "app/title_list.hpp"
#include "songdata/song_data.hpp"
#include "textconv/convert_title.hpp"

namespace songtitles {

namespace {

using songdata::OutputFile;

constexpr std::size_t argument_count = 4;
constexpr std::int32_t rows_per_run = 1000;
// A title list is up to half a megabyte; a small buffer that is written out a few times costs
// fewer fresh pages than one that holds it all.
constexpr std::size_t title_list_buffer_size = 64 * 1024;
constexpr mode_t new_file_mode = 0666;
constexpr std::string_view program_name = "songtitles";

enum ExitStatus : int { success = 0, failure = 1 };

void print_usage(OutputFile& out, const char* own_name) {
  out.append("Usage: ");
  out.append(own_name != nullptr ? std::string_view(own_name) : program_name);
  out.append(" <song number> <in file> <out file>\n");
}

// "Shortest at: %d ( 0x%08x, 0x%04x)", without a line feed.
void print_shortest_line(OutputFile& err, const songdata::ShortestRecord& shortest) {
  err.append(songdata::TextLine{}
                 .text("Shortest at: ")
                 .decimal(shortest.index)
                 .text(" ( 0x")
                 .hex(static_cast<std::uint32_t>(shortest.offset), 8)
                 .text(", 0x")
                 .hex(static_cast<std::uint32_t>(shortest.gap), 4)
                 .text(")")
                 .view());
}

// The whole state of one run, from the opened files to the last row.
class Run {
 public:
  // Keeps pointers into args and a reference to environment, so both have to outlive the object.
  // The caller has already checked that args holds four entries.
  Run(std::span<char* const> args, const RunEnvironment& environment)
      : song_path_(args[2]),
        title_list_path_(args[3]),
        environment_(environment),
        err_(environment.stderr_fd, "standard error", false) {}

  int execute(std::int32_t song_number) {
    // The song data comes first: if it cannot be opened, an existing title list has not been
    // truncated yet.
    if (const int error = song_data_.open(song_path_); error != 0)
      return fail(song_path_, std::strerror(error));
    if (const int status = open_title_list(); status != success) return status;
    const RunParameters parameters = classify_song_number(song_number);
    // Zero stands for a song number outside the ranges; the lowest real first index is 20001, so
    // the two cannot clash. The title list has been created by now and stays behind empty.
    if (parameters.first_record_index == 0) return finish(failure);

    songdata::FileSource source(song_data_.fd(), song_data_.info());
    if (const int error = songdata::load_song_index(source, index_); error != 0)
      return fail(song_path_, std::strerror(error));
    songdata::print_summary_line(err_, index_);
    write_byte_order_mark(title_list_, parameters.mode);
    // Mode and record offset are settled by the first song and hold for all rows, even past the
    // end of its range. Starting at 30001, the record index begins at 27940 (30001 - 2061), and
    // the last row is song 31000 with record 28939.
    for (std::int32_t r = 0; r < rows_per_run; ++r) {
      if (const int status =
              write_row(source, parameters, song_number + r, parameters.first_record_index + r);
          status != success)
        return status;
    }
    if (!title_list_.close()) return fail(title_list_path_, std::strerror(title_list_.error()));
    print_shortest_line(err_, reader_.shortest());
    return dump(source);
  }

 private:
  int open_title_list() {
    // Identities are compared before the open below, because O_TRUNC would empty the song data if
    // both paths led to the same file.
    const songdata::FileIdentity song_identity = songdata::identity_of(song_data_.info());
    if (songdata::names_file(AT_FDCWD, title_list_path_, song_identity))
      return fail(title_list_path_, "is the song data file");
    const int fd =
        ::open(title_list_path_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, new_file_mode);
    if (fd < 0) return fail(title_list_path_, std::strerror(errno));
    title_list_ = OutputFile(fd, title_list_path_, true, title_list_buffer_size);
    return success;
  }

  int write_row(songdata::ByteSource& source, const RunParameters& parameters,
                std::int32_t song_number, std::int32_t record_index) {
    row_text_.start(song_number);
    const songdata::TitleRead read = reader_.read_title(source, index_, record_index);
    // Printed before the status is looked at, so a record that could not be read still gets its
    // line in the listing.
    songdata::print_location_line(err_, read);
    if (read.status == songdata::ReadStatus::seek_failed) return finish(failure);
    if (read.status == songdata::ReadStatus::read_error)
      return fail(song_path_, std::strerror(read.error));
    row_text_.append(reader_.title());
    const std::size_t size =
        textconv::convert_title_into(row_text_.bytes(), parameters.mode, code_units_);
    write_title_row(title_list_, std::span(code_units_).first(size));
    return success;
  }

  int dump(songdata::ByteSource& source) {
    const songdata::DumpResult result = songdata::dump_shortest_record(
        reader_.shortest(), source,
        {environment_.dump_directory_fd, songdata::identity_of(song_data_.info())});
    switch (result.status) {
      case songdata::DumpResult::Status::done:
        return finish(success);
      case songdata::DumpResult::Status::seek_failed:
        return finish(failure);
      case songdata::DumpResult::Status::file_error:
        return fail(result.path, result.reason);
      case songdata::DumpResult::Status::read_error:
        return fail(song_path_, std::strerror(result.error));
    }
    return finish(failure);
  }

  // "songtitles: <what>: <reason>" on a line of its own, then the run ends with status 1.
  int fail(std::string_view what, std::string_view reason) {
    // print_shortest_line leaves its line open, so a failure during the dump would otherwise
    // continue on that line.
    if (!err_.at_line_start()) err_.append("\n");
    err_.append(program_name);
    err_.append(": ");
    err_.append(what);
    err_.append(": ");
    err_.append(reason);
    err_.append("\n");
    return finish(failure);
  }

  // Whatever ends the run, what was written so far reaches its file; a title list that cannot
  // be completed is a failure of its own.
  int finish(int status) {
    // fail comes back to finish, so a failed close has to leave is_open false, or the two would
    // keep calling each other.
    if (title_list_.is_open() && !title_list_.close()) {
      const std::string reason = std::strerror(title_list_.error());
      return fail(title_list_path_, reason);
    }
    // The listing is one of the run's products: losing it is no success either.
    if (!err_.flush()) return failure;
    return status;
  }

  const char* song_path_;
  const char* title_list_path_;
  const RunEnvironment& environment_;
  OutputFile err_;
  SongDataFile song_data_;
  OutputFile title_list_;
  songdata::SongIndex index_;
  songdata::TitleReader reader_;
  RowText row_text_;
  // One buffer serves the rows of whichever mode the run has, so the capacity for mode C must also
  // be enough for E and V.
  std::array<std::uint8_t,
             textconv::code_units_capacity(RowText::capacity, textconv::LanguageMode::C)>
      code_units_;
};

}  // namespace

int run(std::span<char* const> args, const RunEnvironment& environment) {
  // A wrong count shows the usage on standard output and still counts as success, provided that
  // the text could be written.
  if (args.size() != argument_count) {
    OutputFile out(environment.stdout_fd, "standard output", false);
    print_usage(out, args.empty() ? nullptr : args[0]);
    return out.close() ? success : failure;
  }
  const std::int32_t song_number = parse_song_number(args[1]);
  if (song_number <= last_ignored_song_number) return success;
  Run run(args, environment);
  return run.execute(song_number);
}

}  // namespace songtitles
