#include "app/song_data_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace songtitles {

SongDataFile::~SongDataFile() {
  if (fd_ >= 0) close(fd_);
}

int SongDataFile::open(const char* path) {
  fd_ = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return errno;
  if (fstat(fd_, &info_) != 0) return errno;
  if (S_ISDIR(info_.st_mode)) return EISDIR;
  if (S_ISFIFO(info_.st_mode) || S_ISSOCK(info_.st_mode)) return ESPIPE;
  if (lseek(fd_, 0, SEEK_SET) < 0) return errno;
  // Devices are read blocking, like any file; a regular file ignores the flag.
  if (!S_ISREG(info_.st_mode) && fcntl(fd_, F_SETFL, 0) != 0) return errno;
  return 0;
}

}  // namespace songtitles
