// Everything the programs need from the operating system, behind one small interface. Each
// platform has one source: os_posix.cpp (Linux, macOS) and os_win32.cpp (Windows). No other
// source of the product includes an operating system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "textconv/utf16_from_utf8.hpp"

namespace platform {

// Why something failed, as an errno value of <cerrno>: the Windows source maps its error codes
// onto these, so that a message reads the same on every platform. 0 is success.
using Error = int;

// The words a message gives for `error`: the same texts on every platform for the errors the
// programs meet (no such file, permission denied, is a directory, no space left, read error,
// cannot be positioned, file too large, ...).
std::string error_text(Error error);

// Which file an open file is. Two open files with equal identities are one file, whatever
// names or links lead to them; two device nodes of one device have equal identities too.
struct FileIdentity {
  // A part that the system would not tell, as for a standard stream that Windows programs get
  // from a POSIX parent under wine. It equals any value: a stream that may be the song data file
  // is taken for it and never written.
  static constexpr std::uint64_t unknown = UINT64_MAX;

  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity& other) const {
    return same_part(volume, other.volume) && same_part(file, other.file);
  }

 private:
  static bool same_part(std::uint64_t a, std::uint64_t b) {
    return a == b || a == unknown || b == unknown;
  }
};

// The identity of the file that `path` names now, through whatever links; ENOENT when nothing
// is there. An output is checked once by path before it is created, and again once opened.
Error identity_of_path(const std::string& path, FileIdentity& out);

// An open file: a descriptor on POSIX, a handle on Windows. Closed when the object goes, unless
// it is one of the standard streams.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens `path` (UTF-8) for reading at any offset. A directory is refused with EISDIR, and
  // anything that cannot be positioned (a pipe, a FIFO, a socket, a terminal) with ESPIPE;
  // opening never waits for a FIFO's writer.
  Error open_for_reading(const std::string& path);
  // Opens `path` (UTF-8) for writing, creating it when missing but never emptying it: callers
  // check the identity of the file actually opened before they call truncate().
  Error open_for_writing(const std::string& path);
  static File standard_output();
  static File standard_error();

  bool is_open() const;
  // True for a regular file (not a device, pipe or terminal).
  bool is_regular() const;
  Error identity(FileIdentity& out) const;
  // The size of a regular file when it was opened; 0 for anything else.
  std::uint64_t size() const;
  // Cuts a regular file to 0 bytes; leaves anything else (a device, a pipe) as it is.
  Error truncate();

  // Up to `buffer.size()` bytes from `offset` on into `buffer`; `got` is 0 at the end of the
  // file. Waits out interruptions.
  Error read_at(std::uint64_t offset, std::span<std::uint8_t> buffer, std::size_t& got);
  // All of `bytes`, waiting whenever the file is not ready (a full pipe, a non-blocking stream,
  // an interrupted write). On a Windows console the bytes are UTF-8 text and are shown as the
  // characters they hold; everywhere else they go as they are.
  Error write_all(std::span<const std::uint8_t> bytes);
  // Closes an owned file; the error of a close that loses data. A console shows U+FFFD for a
  // character that the last write left unfinished.
  Error close();

 private:
  friend class Mapping;

  void learn(bool regular, const FileIdentity& identity, std::uint64_t size);

  // A descriptor or handle of -1 stands for no file on both platforms.
  static constexpr std::intptr_t no_file = -1;

  std::intptr_t handle_ = no_file;
  bool owned_ = false;
  bool regular_ = false;
  // What opening the file learnt of it, so that asking again costs no system call.
  bool known_ = false;
  FileIdentity identity_;
  std::uint64_t size_ = 0;
  // A Windows console, which takes UTF-16: the text written to it, converted on the way.
  bool console_ = false;
  textconv::Utf16FromUtf8 console_text_;
};

// A read-only view of the first `size` bytes of a regular file. The file may shrink under it
// (another process truncates it): the pages past the new end then read as zeros instead of the
// process dying of the fault, and the fault is noted, so that the caller gives the view up and
// reads with read_at from then on.
class Mapping {
 public:
  Mapping() = default;
  ~Mapping();
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  // False when the platform or the file does not allow it; the caller then reads with read_at.
  bool map(const File& file, std::uint64_t size);
  bool is_mapped() const { return data_ != nullptr; }
  std::uint64_t size() const { return size_; }
  // Bytes [offset, offset + length) of the view, which must lie inside it, with each of their
  // pages read once, so that a fault on them is noted before the caller uses them.
  const std::uint8_t* touch(std::uint64_t offset, std::size_t length) const;
  // Byte `offset` of the view, which must lie inside it, as it lies: a read of a page that the
  // file no longer has gives zeros and is noted, as with touch.
  const std::uint8_t* at(std::uint64_t offset) const { return data_ + offset; }
  // True once a read of the view met a page that the file no longer has.
  bool faulted() const;
  // Gives back the pages that lie wholly within bytes [from, to) of the view; the view stays,
  // and reads them again when asked.
  void forget_pages(std::uint64_t from, std::uint64_t to);
  void unmap();

 private:
  const std::uint8_t* data_ = nullptr;
  std::uint64_t size_ = 0;
  std::size_t page_size_ = 0;
};

// Once at start-up: standard streams in binary mode on Windows; on POSIX a file size limit
// becomes an ordinary write error (EFBIG) instead of a signal.
void prepare_process();

// The command line as UTF-8 strings, program name first: on Windows taken from the wide
// command line, so that paths in any language arrive whole.
std::vector<std::string> command_line(int argc, char** argv);

}  // namespace platform
