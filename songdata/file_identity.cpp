/*
 * Identifies a file by device and inode together, as inode numbers repeat across devices.
 */
#include "songdata/file_identity.hpp"

#include <fcntl.h>

namespace songdata {

FileIdentity identity_of(const struct stat& info) {
  return {info.st_dev, info.st_ino};
}

bool names_file(int directory_fd, const char* path, const FileIdentity& identity) {
  struct stat info {};
  // Flag 0 follows symbolic links to their target.
  if (fstatat(directory_fd, path, &info, 0) != 0) return false;
  return info.st_dev == identity.device && info.st_ino == identity.inode;
}

}  // namespace songdata
