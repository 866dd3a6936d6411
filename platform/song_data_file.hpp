#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/os.hpp"
#include "songdata/byte_source.hpp"

namespace platform {

// The song data of a run and which file holds it, so that no output is ever that file.
class SongSource : public songdata::ByteSource {
 public:
  virtual const FileIdentity& identity() const = 0;
};

// The song data file, open for reading for the whole run. A regular file is read through a
// mapping, which costs no system call per read; anything else (a block device, /dev/null, a
// file that cannot be mapped, a file that shrank under its mapping) with positioned reads,
// whose end is wherever a read first returns nothing.
class SongDataFile final : public SongSource {
 public:
  enum class Reads {
    mapped_where_possible,
    // Positioned reads only, as for a device.
    positioned,
    // Mapped where possible, for a reader that moves through the file: the pages read are given
    // back whenever the reads have moved some megabytes on, so that memory stays small however
    // large the file and however far apart its records.
    mapped_in_passing,
  };

  // 0, or why `path` cannot serve: directories and anything that cannot be positioned are
  // refused (see File::open_for_reading).
  Error open(const std::string& path, Reads reads = Reads::mapped_where_possible);
  const FileIdentity& identity() const override { return identity_; }

  songdata::ByteView read(std::uint64_t offset, std::size_t length) override;
  // A mapped file's bytes are shown as they lie, and a fault on them is looked for only when
  // the caller asks intact(): the bytes of a title or of the index table cost no check each.
  songdata::ByteView peek(std::uint64_t offset, std::size_t length) override;
  bool intact() override;
  void prefetch(std::uint64_t offset) override;

 private:
  // The bytes of the mapping that a read of `length` from `offset` shows, with the pages read in
  // passing given back now and then.
  std::size_t mapped_length(std::uint64_t offset, std::size_t length);
  songdata::ByteView read_mapped(std::uint64_t offset, std::size_t length);
  songdata::ByteView read_positioned(std::uint64_t offset, std::size_t length);
  std::uint8_t* buffer_for(std::size_t length);

  // Positioned reads fill a window of at least this many bytes, so that records close to each
  // other cost one read between them.
  static constexpr std::size_t window_size = 64 * 1024;

  File file_;
  FileIdentity identity_;
  Mapping mapping_;
  bool forget_pages_ = false;
  // Where the reads in passing were when the pages read were last given back.
  std::uint64_t forgotten_at_ = 0;
  // The window of positioned reads, allocated when the file is opened for them, or once a
  // mapped file shrank under its mapping. Left uninitialized: every byte a view shows was read
  // first.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t buffer_size_ = 0;
  std::uint64_t window_offset_ = 0;
  std::size_t window_filled_ = 0;
  // Where a positioned read first returned nothing: the end of the data, for the rest of the
  // run.
  std::uint64_t known_end_ = UINT64_MAX;
};

}  // namespace platform
