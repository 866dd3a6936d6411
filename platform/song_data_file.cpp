#include "platform/song_data_file.hpp"

#include <algorithm>

#include "songdata/layout.hpp"

namespace platform {

namespace {

// The largest single read of a run is the index table; the buffer is allocated at the start,
// before any output is emptied.
constexpr std::size_t index_table_bytes = songdata::index_slot_count * songdata::index_entry_size;
// How far reads in passing move from where the pages read were last given back before they are
// given back again. A fault maps the pages around the one it needs, or the whole large page
// the cache holds it in, so the resident part of the file is about the stretch read since: it
// stays near this however sparse the records and however large the file.
constexpr std::uint64_t resident_stretch = 4 * 1024 * 1024;
// What a fault maps around the page it needs (a window of 16 pages on Linux) stays mapped when
// the pages behind it are given back.
constexpr std::uint64_t kept_around = 64 * 1024;

}  // namespace

Error SongDataFile::open(const std::string& path, Reads reads) {
  if (const Error error = file_.open_for_reading(path); error != 0) return error;
  if (const Error error = file_.identity(identity_); error != 0) return error;
  if (reads != Reads::positioned) mapping_.map(file_, file_.size());
  forget_pages_ = reads == Reads::mapped_in_passing;
  // A file read by positioned reads from the start has their window before the run writes
  // anything, so that running out of memory never ends a run halfway.
  if (!mapping_.is_mapped()) buffer_for(std::max(index_table_bytes, window_size));
  return 0;
}

std::size_t SongDataFile::mapped_length(std::uint64_t offset, std::size_t length) {
  if (forget_pages_ && (offset > forgotten_at_ ? offset - forgotten_at_ : forgotten_at_ - offset) >
                           resident_stretch) {
    // Only the pages on the side the reads came from: those around this read and beyond it
    // were just mapped or are about to be, and giving them back would only fault them in again.
    if (offset > forgotten_at_) {
      mapping_.forget_pages(0, offset - offset % kept_around);
    } else {
      mapping_.forget_pages(offset + length + kept_around, mapping_.size());
    }
    forgotten_at_ = offset;
  }
  return static_cast<std::size_t>(std::min<std::uint64_t>(length, mapping_.size() - offset));
}

songdata::ByteView SongDataFile::peek(std::uint64_t offset, std::size_t length) {
  if (!mapping_.is_mapped()) return read_positioned(offset, length);
  if (offset >= mapping_.size()) return {};
  return {{mapping_.at(offset), mapped_length(offset, length)}, 0};
}

void SongDataFile::prefetch(std::uint64_t offset) {
#if defined(__GNUC__)
  // A prefetch never faults: a page that is not mapped yet is simply not fetched.
  constexpr std::uint64_t line = 64;
  constexpr std::uint64_t record_lines = 4;
  if (mapping_.is_mapped() && offset + record_lines * line <= mapping_.size()) {
    for (std::uint64_t k = 0; k < record_lines; ++k)
      __builtin_prefetch(mapping_.at(offset + k * line));
  }
#else
  (void)offset;
#endif
}

bool SongDataFile::intact() {
  if (!mapping_.is_mapped() || !mapping_.faulted()) return true;
  // The file shrank under the mapping: from here on it is read like any other file.
  mapping_.unmap();
  return false;
}

songdata::ByteView SongDataFile::read(std::uint64_t offset, std::size_t length) {
  if (mapping_.is_mapped()) {
    const songdata::ByteView view = read_mapped(offset, length);
    if (mapping_.is_mapped()) return view;
    // The file shrank under the mapping: from here on it is read like any other file.
  }
  return read_positioned(offset, length);
}

songdata::ByteView SongDataFile::read_mapped(std::uint64_t offset, std::size_t length) {
  if (offset >= mapping_.size()) return {};
  const std::size_t available = mapped_length(offset, length);
  const std::uint8_t* const bytes = mapping_.touch(offset, available);
  if (mapping_.faulted()) {
    mapping_.unmap();
    return {};
  }
  return {{bytes, available}, 0};
}

songdata::ByteView SongDataFile::read_positioned(std::uint64_t offset, std::size_t length) {
  if (offset >= known_end_) return {};
  if (offset >= window_offset_ && offset - window_offset_ <= window_filled_) {
    const auto start = static_cast<std::size_t>(offset - window_offset_);
    const std::size_t available = window_filled_ - start;
    if (available >= length || window_offset_ + window_filled_ >= known_end_)
      return {{buffer_.get() + start, std::min(length, available)}, 0};
  }
  const std::size_t wanted = std::max(length, window_size);
  std::uint8_t* const window = buffer_for(wanted);
  window_offset_ = offset;
  window_filled_ = 0;
  std::size_t got = 0;
  if (const Error error = file_.read_at(offset, {window, wanted}, got); error != 0)
    return {{}, error};
  window_filled_ = got;
  if (got < wanted) known_end_ = offset + got;
  return {{window, std::min(length, got)}, 0};
}

std::uint8_t* SongDataFile::buffer_for(std::size_t length) {
  if (buffer_size_ < length) {
    buffer_.reset(new std::uint8_t[length]);
    buffer_size_ = length;
  }
  return buffer_.get();
}

}  // namespace platform
