#pragma once

#include <sys/stat.h>

#include <utility>

namespace songtitles {

// The song data file, open for reading for the whole run.
class SongDataFile {
 public:
  SongDataFile() = default;
  ~SongDataFile();
  SongDataFile(const SongDataFile&) = delete;
  SongDataFile& operator=(const SongDataFile&) = delete;
  SongDataFile(SongDataFile&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), info_(other.info_) {}

  // Opens `path`; 0, or the errno that explains the refusal. A directory is refused, and so is
  // anything that cannot be positioned (a pipe, a FIFO, a terminal), since titles are read
  // from arbitrary offsets. Opening never waits for a FIFO's writer.
  int open(const char* path);

  int fd() const { return fd_; }
  const struct stat& info() const { return info_; }

 private:
  int fd_ = -1;
  struct stat info_ {};
};

}  // namespace songtitles
