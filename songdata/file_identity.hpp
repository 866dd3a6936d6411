#pragma once

#include <sys/stat.h>

namespace songdata {

// Which file an open file or a path is, so that no output is ever opened onto the song data.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

FileIdentity identity_of(const struct stat& info);

// True when `path` (relative to `directory_fd`) exists and is the file `identity`, through
// whatever name or link.
bool names_file(int directory_fd, const char* path, const FileIdentity& identity);

}  // namespace songdata
