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

#include "catalog/catalog.hpp"
#include "platform/message.hpp"
#include "platform/output.hpp"
#include "songdata/song_data.hpp"
#include "titlerun/memory_run.hpp"

// Provided by the worker (read_file_slice.js): copies up to `length` bytes of the chosen file
// from `offset` on to `out` and returns how many, 0 at its end, or a negative file_failure.
extern "C" int songbook_read_file(double offset, std::size_t length, std::uint8_t* out);

namespace {

constexpr std::string_view catalog_program = "songcatalog";
enum ExitStatus : int { success = 0, failure = 1 };
// The worker's answers when a slice cannot be read.
enum FileFailure : int { unreadable = -1, is_directory = -2 };
// One call of the worker reads this much at least: a catalogue reads titles a few dozen bytes
// apart, and a call costs far more than copying a window of them.
constexpr std::size_t window_size = 1024 * 1024;
constexpr std::size_t message_capacity = 4096;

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

  // The catalogue as `songcatalog` writes it to standard output, and its standard error.
  int write_catalog(const catalog::CatalogOptions& options) {
    clear();
    catalog::MemoryRowSink rows;
    int error = songdata::load_song_index(source_, *index_);
    if (error != 0) {
      *index_ = {};
    } else {
      error = catalog::write_catalog(source_, *index_, options, rows);
    }
    results_[catalogue] = rows.bytes();
    if (error == 0) return success;
    say(catalog_program, name_, platform::error_text(error));
    return failure;
  }

  // The songs of --songs `text`; false, with the program's message, when it reads no bounds.
  bool parse_songs(std::string_view text) {
    clear();
    const catalog::SongBoundsText range = catalog::parse_song_bounds(text);
    if (!range.problem.empty()) {
      say(catalog_program, catalog::song_bounds_message(text, range.problem));
      return false;
    }
    bounds_ = range.bounds;
    return true;
  }
  const catalog::SongBounds& bounds() const { return bounds_; }

  // One songtitles run for the song number `text` over the file, its files kept in memory.
  int run_titles(const std::string& text) {
    clear();
    run_ = titlerun::run_in_memory(source_, name_, text);
    results_[title_list] = run_.title_list;
    results_[listing] = run_.listing;
    results_[message] = run_.listing;
    results_[raw_dump] = run_.raw;
    results_[masked_dump] = run_.masked;
    set(raw_name, run_.raw_name);
    set(masked_name, run_.masked_name);
    return run_.status;
  }
  const titlerun::MemoryRun& last_run() const { return run_; }

  const std::vector<std::uint8_t>& result(int which) const {
    return results_[static_cast<std::size_t>(which)];
  }

 private:
  template <typename... Parts>
  void say(std::string_view program, const Parts&... parts) {
    platform::MemorySink sink;
    platform::OutputFile err("standard error", message_capacity);
    err.attach(sink);
    platform::write_message(err, program, parts...);
    err.flush();
    results_[message] = sink.bytes();
  }
  void clear() {
    for (std::vector<std::uint8_t>& bytes : results_) bytes.clear();
  }
  void set(Result which, const std::string& text) {
    results_[static_cast<std::size_t>(which)].assign(text.begin(), text.end());
  }

  std::string name_;
  FileSliceSource source_;
  std::unique_ptr<songdata::SongIndex> index_ = std::make_unique<songdata::SongIndex>();
  catalog::SongBounds bounds_;
  titlerun::MemoryRun run_;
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
  catalog::CatalogOptions options;
  options.format = static_cast<catalog::OutputFormat>(format);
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
  return session->last_run().title_list_made ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int songbook_made_dumps(const Session* session) {
  return session->last_run().dumps_made ? 1 : 0;
}

// The bytes of a result of the last call (see Result).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* songbook_result_data(const Session* session, int which) {
  return session->result(which).data();
}
EMSCRIPTEN_KEEPALIVE std::size_t songbook_result_size(const Session* session, int which) {
  return session->result(which).size();
}

}  // extern "C"
