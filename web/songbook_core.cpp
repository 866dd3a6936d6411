// The page's whole C++ side: the song data read in slices of the chosen file through the
// worker's JavaScript, and the catalogue and the title run written into memory, byte for byte
// as the programs write them. The worker calls the songbook_* functions below; every result is
// kept in the Session until the next call.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/songcatalog/catalog.hpp"
#include "app/songcatalog/catalog_options.hpp"
#include "app/songtitles/song_number.hpp"
#include "app/songtitles/title_run.hpp"
#include "platform/message.hpp"
#include "platform/output.hpp"
#include "songdata/song_data.hpp"

// Provided by the worker (read_file_slice.js): copies up to `length` bytes of the chosen file
// from `offset` on to `out` and returns how many, 0 at its end, or a negative file_failure.
extern "C" int songbook_read_file(double offset, std::size_t length, std::uint8_t* out);

namespace {

constexpr std::string_view catalog_program = "songcatalog";
// The worker's answers when a slice cannot be read.
enum FileFailure : int { unreadable = -1, is_directory = -2 };
// One call of the worker reads this much at least: a catalogue reads titles a few dozen bytes
// apart, and a call costs far more than copying a window of them.
constexpr std::size_t window_size = 1024 * 1024;
constexpr std::size_t message_capacity = 4096;
constexpr std::size_t catalog_capacity = 1024 * 1024;
constexpr std::size_t title_list_capacity = 64 * 1024;

int errno_of(int failure) {
  return failure == is_directory ? EISDIR : EIO;
}

// The chosen file, read through the worker a window at a time.
class FileSliceSource final : public songdata::ByteSource {
 public:
  FileSliceSource() : window_(window_size) {}

  songdata::ByteView read(std::uint64_t offset, std::size_t length) override {
    if (length > window_.size()) window_.resize(length);
    // A window that reaches the end of the file holds all there is past its start.
    const bool covered = offset >= window_start_ &&
                         (window_at_end_ || offset + length <= window_start_ + window_length_);
    if (!covered) {
      const int got =
          songbook_read_file(static_cast<double>(offset), window_.size(), window_.data());
      if (got < 0) {
        window_length_ = 0;
        window_at_end_ = false;
        return {{}, errno_of(got)};
      }
      window_start_ = offset;
      window_length_ = static_cast<std::size_t>(got);
      window_at_end_ = window_length_ < window_.size();
    }
    const std::uint64_t skip = offset - window_start_;
    if (skip >= window_length_) return {};
    const std::size_t available = window_length_ - static_cast<std::size_t>(skip);
    return {std::span(window_).subspan(static_cast<std::size_t>(skip),
                                       length < available ? length : available),
            0};
  }

  songdata::ByteView read_into(std::uint64_t offset, std::span<std::uint8_t> out) override {
    const int got = songbook_read_file(static_cast<double>(offset), out.size(), out.data());
    if (got < 0) return {{}, errno_of(got)};
    return {out.first(static_cast<std::size_t>(got)), 0};
  }

 private:
  std::vector<std::uint8_t> window_;
  std::uint64_t window_start_ = 0;
  std::size_t window_length_ = 0;
  bool window_at_end_ = false;
};

// Standard error of one run, as the program would write it.
struct MessageOutput {
  platform::MemorySink sink;
  platform::OutputFile file{"standard error", message_capacity};
  MessageOutput() { file.attach(sink); }
};

// What the worker reads back after a call, by number.
enum Result : int {
  catalogue,
  message,
  title_list,
  listing,
  raw_dump,
  masked_dump,
  raw_name,
  masked_name,
  result_count
};

class Session {
 public:
  explicit Session(std::string name) : name_(std::move(name)) {}

  const songdata::SongIndex& index() const { return *index_; }

  int write_catalog(const songcatalog::CatalogOptions& options) {
    clear();
    MessageOutput err;
    platform::MemorySink sink;
    int status = songtitles::success;
    if (const int error = songdata::load_song_index(source_, *index_); error != 0) {
      *index_ = {};
      status = fail(err.file, catalog_program, error);
    } else {
      platform::OutputFile output("standard output", catalog_capacity);
      output.attach(sink);
      const int failed = songcatalog::write_catalog(source_, *index_, options, output);
      output.close();
      if (failed != 0) status = fail(err.file, catalog_program, failed);
    }
    keep(catalogue, sink);
    finish(err);
    return status;
  }

  // The songs of --songs `text`; false, with the program's message, when it reads no bounds.
  bool parse_songs(const std::string& text) {
    clear();
    const std::vector<std::string> arguments{"--songs", text, name_};
    const songcatalog::CommandLine line = songcatalog::parse_command_line(arguments);
    if (line.action == songcatalog::CommandAction::usage_error) {
      MessageOutput err;
      platform::write_message(err.file, catalog_program, line.error);
      finish(err);
      return false;
    }
    bounds_ = line.options.songs;
    return true;
  }
  const songcatalog::SongBounds& bounds() const { return bounds_; }

  // One songtitles run for the song number `text` over the file, its files kept in memory.
  int run_titles(const char* text) {
    clear();
    shortest_ = {};
    const std::int32_t song_number = songtitles::parse_song_number(text);
    if (song_number <= songtitles::last_ignored_song_number) return songtitles::success;
    MessageOutput err;
    platform::MemorySink list_sink;
    platform::OutputFile list("titles.txt", title_list_capacity);
    list.attach(list_sink);
    made_title_list_ = true;
    const std::optional<songdata::SongClass> song = songdata::classify_song_number(song_number);
    int status = songtitles::failure;
    if (song) {
      songtitles::TitleRun run(name_, err.file, list);
      status = run.write_titles(source_, song_number, *song);
      if (status == songtitles::success) status = write_dumps(run);
      shortest_ = run.shortest();
    }
    if (list.is_open() && !list.close()) status = songtitles::failure;
    keep(title_list, list_sink);
    finish(err);
    results_[listing] = results_[message];
    return status;
  }
  bool made_title_list() const { return made_title_list_; }
  bool made_dumps() const { return made_dumps_; }
  const songdata::ShortestRecord& shortest() const { return shortest_; }

  const std::vector<std::uint8_t>& result(int which) const {
    return results_[static_cast<std::size_t>(which)];
  }

 private:
  int write_dumps(songtitles::TitleRun& run) {
    const std::string index = std::to_string(run.shortest().index);
    set(raw_name, index + "_raw.dat");
    set(masked_name, index + "_masked.dat");
    made_dumps_ = true;
    const int status = run.make_dump(source_, *dump_);
    if (status == songtitles::success) {
      results_[raw_dump].assign(dump_->raw_bytes().begin(), dump_->raw_bytes().end());
      results_[masked_dump].assign(dump_->masked_bytes().begin(), dump_->masked_bytes().end());
    }
    return status;
  }

  int fail(platform::OutputFile& err, std::string_view program, int error) {
    platform::write_message(err, program, name_, platform::error_text(error));
    return songtitles::failure;
  }
  void clear() {
    for (std::vector<std::uint8_t>& bytes : results_) bytes.clear();
    made_title_list_ = false;
    made_dumps_ = false;
  }
  void keep(Result which, const platform::MemorySink& sink) {
    results_[static_cast<std::size_t>(which)] = sink.bytes();
  }
  void set(Result which, const std::string& text) {
    results_[static_cast<std::size_t>(which)].assign(text.begin(), text.end());
  }
  void finish(MessageOutput& err) {
    err.file.flush();
    keep(message, err.sink);
  }

  std::string name_;
  FileSliceSource source_;
  std::unique_ptr<songdata::SongIndex> index_ = std::make_unique<songdata::SongIndex>();
  std::unique_ptr<songdata::ShortestDump> dump_ = std::make_unique<songdata::ShortestDump>();
  songcatalog::SongBounds bounds_;
  songdata::ShortestRecord shortest_;
  bool made_title_list_ = false;
  bool made_dumps_ = false;
  std::vector<std::uint8_t> results_[result_count];
};

std::optional<textconv::LanguageMode> mode_of(int code) {
  if (code == 0) return std::nullopt;
  return static_cast<textconv::LanguageMode>(code);
}

}  // namespace

extern "C" {

// A session over the chosen file, which messages call `name`; null when memory ran out.
EMSCRIPTEN_KEEPALIVE Session* songbook_open(const char* name) {
  return new (std::nothrow) Session(name);
}
EMSCRIPTEN_KEEPALIVE void songbook_close(Session* session) {
  delete session;
}

// The index table as the last catalogue loaded it.
EMSCRIPTEN_KEEPALIVE int songbook_entry_count(const Session* session) {
  return session->index().entry_count;
}
EMSCRIPTEN_KEEPALIVE int songbook_flag_count(const Session* session) {
  return session->index().flag_count;
}

// The catalogue as songcatalog writes it: format 0 CSV, 1 TSV, 2 JSON Lines; mode 0 for all or
// the mode's letter; songs first to last. Returns the exit status.
EMSCRIPTEN_KEEPALIVE int songbook_catalog(Session* session, int format, int with_bytes, int mode,
                                          int first, int last) {
  songcatalog::CatalogOptions options;
  options.format = static_cast<songcatalog::OutputFormat>(format);
  options.bytes = with_bytes != 0;
  options.mode = mode_of(mode);
  options.songs = {first, last};
  return session->write_catalog(options);
}

// Reads `text` as --songs does: 1 with the bounds kept, 0 with the program's message.
EMSCRIPTEN_KEEPALIVE int songbook_parse_songs(Session* session, const char* text) {
  return session->parse_songs(text) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int songbook_songs_first(const Session* session) {
  return session->bounds().first;
}
EMSCRIPTEN_KEEPALIVE int songbook_songs_last(const Session* session) {
  return session->bounds().last;
}

// One songtitles run for the song number `text`: returns the exit status.
EMSCRIPTEN_KEEPALIVE int songbook_titles(Session* session, const char* text) {
  return session->run_titles(text);
}
EMSCRIPTEN_KEEPALIVE int songbook_made_title_list(const Session* session) {
  return session->made_title_list() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int songbook_made_dumps(const Session* session) {
  return session->made_dumps() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int songbook_shortest_offset(const Session* session) {
  return session->shortest().offset;
}
EMSCRIPTEN_KEEPALIVE int songbook_shortest_gap(const Session* session) {
  return session->shortest().gap;
}

// The bytes of a result of the last call (see Result).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* songbook_result_data(const Session* session, int which) {
  return session->result(which).data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songbook_result_size(const Session* session, int which) {
  return session->result(which).size();
}

}  // extern "C"
