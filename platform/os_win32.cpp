// The platform layer on Windows: wide-character file APIs, paths and arguments as UTF-8, and the
// Win32 error codes turned into the errno values that the messages name.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// shellapi.h needs the types that windows.h declares.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/os.hpp"

namespace platform {

namespace {

// ReadFile and WriteFile move at most a DWORD of bytes per call; a gigabyte keeps every count
// far from that limit.
constexpr std::size_t largest_transfer = std::size_t{1} << 30;
constexpr unsigned dword_bits = 32;
// Volume serial numbers have 32 bits: an identity whose volume has bit 32 set is a device or a
// pipe, never a file on a volume.
constexpr std::uint64_t device_volume = std::uint64_t{1} << dword_bits;
constexpr std::uint64_t serial_mask = (std::uint64_t{1} << dword_bits) - 1;
// FILE_ID_INFO names a file with 128 bits; on the file systems whose indexes have 64 bits they
// are the low half, and the high half is zero.
constexpr std::size_t file_index_bytes = sizeof(std::uint64_t);
// Text for a console is converted and written in pieces of this many UTF-16 units.
constexpr std::size_t console_piece_units = 4096;
// How long a write waits before it tries again a stream that took no bytes.
constexpr DWORD retry_milliseconds = 1;
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handle_of(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t value_of(HANDLE handle) {
  return reinterpret_cast<std::intptr_t>(handle);
}

struct ErrorMapping {
  DWORD code;
  Error error;
};

// The Win32 codes that opening, sizing, emptying, writing and closing files give, as the errors
// a POSIX system gives in the same case. Anything else is an input/output error.
constexpr ErrorMapping error_mappings[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT}, {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},   {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},  {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},   {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_ACCESS_DENIED, EACCES},  {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES}, {ERROR_WRITE_PROTECT, EACCES},
    {ERROR_DISK_FULL, ENOSPC},      {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILE_TOO_LARGE, EFBIG},  {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_INVALID_HANDLE, EBADF},  {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},         {ERROR_INVALID_PARAMETER, EINVAL},
};

Error error_of(DWORD code) {
  for (const ErrorMapping& mapping : error_mappings) {
    if (mapping.code == code) return mapping.error;
  }
  return EIO;
}

Error last_error() {
  return error_of(GetLastError());
}

// `text` as UTF-16, or false when it is not valid UTF-8.
bool to_wide(const std::string& text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return true;
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  const int length = static_cast<int>(text.size());
  const int units =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (units <= 0) return false;
  wide.resize(static_cast<std::size_t>(units));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                             units) == units;
}

std::string to_utf8(const wchar_t* wide) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
  // The count included the terminating zero.
  text.pop_back();
  return text;
}

// Opens `path` with `access`. A name that is not UTF-8 cannot name a Windows file: like a name
// that nothing answers to, it is not there.
Error open_path(const std::string& path, DWORD access, DWORD disposition, DWORD flags,
                HANDLE& handle) {
  std::wstring wide;
  if (!to_wide(path, wide)) return ENOENT;
  handle = CreateFileW(wide.c_str(), access, share_all, nullptr, disposition, flags, nullptr);
  if (handle != INVALID_HANDLE_VALUE) return 0;
  const DWORD code = GetLastError();
  // Windows refuses to open a directory as a file with "access denied".
  if (code == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return EISDIR;
  }
  return error_of(code);
}

bool is_disk_file(HANDLE handle) {
  return GetFileType(handle) == FILE_TYPE_DISK;
}

std::uint64_t combined(DWORD high, DWORD low) {
  return std::uint64_t{high} << dword_bits | low;
}

// What one call tells of an open file: its kind, its identity and its size.
struct HandleFacts {
  bool disk_file = false;
  bool directory = false;
  FileIdentity identity;
  std::uint64_t size = 0;
};

Error facts_of(HANDLE handle, HandleFacts& out) {
  out = {};
  // A device or a pipe has no file index: such handles are told apart by their kind alone.
  if (!is_disk_file(handle)) {
    out.identity = {device_volume | GetFileType(handle), 0};
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return last_error();
  out.disk_file = true;
  out.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  out.identity = {info.dwVolumeSerialNumber, combined(info.nFileIndexHigh, info.nFileIndexLow)};
  out.size = combined(info.nFileSizeHigh, info.nFileSizeLow);
  return 0;
}

// Opens `path` and learns what it opened; on failure nothing stays open.
Error open_with_facts(const std::string& path, DWORD access, DWORD disposition, DWORD flags,
                      HANDLE& handle, HandleFacts& facts) {
  if (const Error error = open_path(path, access, disposition, flags, handle); error != 0)
    return error;
  if (const Error error = facts_of(handle, facts); error != 0) {
    CloseHandle(handle);
    return error;
  }
  return 0;
}

// The identity of a file on a volume from FILE_ID_INFO, for a handle that
// GetFileInformationByHandle cannot serve. Under wine that is a standard stream that a POSIX
// parent handed over: wine makes a handle of the bare descriptor, which has no name behind it,
// and that call fails on it (it returns the name's information too), as GetFinalPathNameByHandle
// does. FILE_ID_INFO still has the file's index then, but its volume serial number, which wine
// finds through the name, is 0. What is not told stays unknown.
FileIdentity identity_by_file_id(HANDLE handle) {
  FILE_ID_INFO info{};
  if (!GetFileInformationByHandleEx(handle, FileIdInfo, &info, sizeof info))
    return {FileIdentity::unknown, FileIdentity::unknown};
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::memcpy(&low, info.FileId.Identifier, file_index_bytes);
  std::memcpy(&high, info.FileId.Identifier + file_index_bytes, file_index_bytes);
  // GetFileInformationByHandle gives the low half of the volume's serial number.
  const std::uint64_t serial = info.VolumeSerialNumber & serial_mask;
  return {serial == 0 ? FileIdentity::unknown : serial, high == 0 ? low : FileIdentity::unknown};
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

Error write_console_units(HANDLE handle, std::span<const char16_t> units) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  while (!units.empty()) {
    DWORD written = 0;
    if (!WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(units.data()),
                       static_cast<DWORD>(units.size()), &written, nullptr))
      return last_error();
    if (written == 0) Sleep(retry_milliseconds);
    units = units.subspan(written);
  }
  return 0;
}

// `bytes` of UTF-8 text to a console, as characters; a character that they leave unfinished
// waits in `text` for the next write. Converted on the stack: a message that memory ran out
// takes this way too.
Error write_console(HANDLE handle, textconv::Utf16FromUtf8& text,
                    std::span<const std::uint8_t> bytes) {
  std::array<char16_t, console_piece_units> units;
  while (!bytes.empty()) {
    const textconv::Utf16FromUtf8::Progress progress = text.convert(bytes, units);
    bytes = bytes.subspan(progress.read);
    if (const Error error = write_console_units(handle, {units.data(), progress.written});
        error != 0)
      return error;
  }
  return 0;
}

DWORD transfer_size(std::size_t wanted) {
  return static_cast<DWORD>(wanted < largest_transfer ? wanted : largest_transfer);
}

void set_binary(std::FILE* stream) {
  const int descriptor = _fileno(stream);
  if (descriptor >= 0) _setmode(descriptor, _O_BINARY);
}

}  // namespace

Error identity_of_path(const std::string& path, FileIdentity& out) {
  HANDLE handle = nullptr;
  // No access asked, only the file's attributes; the flag lets a directory be opened too.
  if (const Error error = open_path(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, handle);
      error != 0)
    return error;
  HandleFacts facts;
  const Error error = facts_of(handle, facts);
  CloseHandle(handle);
  out = facts.identity;
  return error;
}

Error File::open_for_reading(const std::string& path) {
  close();
  HANDLE handle = nullptr;
  HandleFacts facts;
  if (const Error error = open_with_facts(path, GENERIC_READ, OPEN_EXISTING, 0, handle, facts);
      error != 0)
    return error;
  // Consoles, pipes and character devices such as NUL cannot be read at an offset.
  if (!facts.disk_file || facts.directory) {
    CloseHandle(handle);
    return facts.disk_file ? EISDIR : ESPIPE;
  }
  handle_ = value_of(handle);
  owned_ = true;
  learn(true, facts.identity, facts.size);
  return 0;
}

Error File::open_for_writing(const std::string& path) {
  close();
  HANDLE handle = nullptr;
  HandleFacts facts;
  // The attributes are read too, for the file's identity. OPEN_ALWAYS creates a missing file and
  // leaves an existing one as it is.
  if (const Error error = open_with_facts(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, handle, facts);
      error != 0)
    return error;
  handle_ = value_of(handle);
  owned_ = true;
  console_ = !facts.disk_file && is_console(handle);
  learn(facts.disk_file && !facts.directory, facts.identity, facts.size);
  return 0;
}

File File::standard_output() {
  File file;
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  file.handle_ = value_of(handle);
  file.console_ = is_console(handle);
  return file;
}

File File::standard_error() {
  File file;
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  file.handle_ = value_of(handle);
  file.console_ = is_console(handle);
  return file;
}

// Only the standard streams are not known from their opening.
Error File::identity(FileIdentity& out) const {
  if (known_) {
    out = identity_;
    return 0;
  }
  if (!is_open()) return EBADF;
  HandleFacts facts;
  if (facts_of(handle_of(handle_), facts) == 0) {
    out = facts.identity;
  } else {
    // A stream on a disk file that cannot be told the usual way is compared by what can be
    // learnt of it; where nothing can, it equals every file.
    out = identity_by_file_id(handle_of(handle_));
  }
  return 0;
}

Error File::truncate() {
  // A file that was empty when it was opened needs no cutting.
  if (!regular_ || size_ == 0) return 0;
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(handle_of(handle_), start, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(handle_of(handle_)))
    return last_error();
  size_ = 0;
  return 0;
}

Error File::read_at(std::uint64_t offset, std::span<std::uint8_t> buffer, std::size_t& got) {
  got = 0;
  if (!is_open()) return EBADF;
  while (got < buffer.size()) {
    const std::uint64_t position = offset + got;
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> dword_bits);
    DWORD read = 0;
    if (!ReadFile(handle_of(handle_), buffer.data() + got, transfer_size(buffer.size() - got),
                  &read, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return EIO;
    }
    if (read == 0) break;
    got += read;
  }
  return 0;
}

Error File::write_all(std::span<const std::uint8_t> bytes) {
  if (!is_open()) return EBADF;
  if (console_) return write_console(handle_of(handle_), console_text_, bytes);
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(handle_of(handle_), bytes.data(), transfer_size(bytes.size()), &written,
                   nullptr))
      return last_error();
    // A pipe in non-blocking mode takes nothing while it is full.
    if (written == 0) Sleep(retry_milliseconds);
    bytes = bytes.subspan(written);
  }
  return 0;
}

Error File::close() {
  if (handle_ == no_file) return 0;
  const HANDLE handle = handle_of(std::exchange(handle_, no_file));
  regular_ = false;
  known_ = false;
  Error error = 0;
  if (std::exchange(console_, false)) {
    std::array<char16_t, 1> unit;
    error = write_console_units(handle, {unit.data(), console_text_.finish(unit)});
    console_text_ = {};
  }
  if (!std::exchange(owned_, false)) return error;
  if (!CloseHandle(handle) && error == 0) error = last_error();
  return error;
}

// Files are not mapped on Windows, where a fault in a view cannot be caught without
// structured exception handling: they are read with read_at.
bool Mapping::map(const File&, std::uint64_t) {
  unmap();
  return false;
}

// Never called: no view is ever made.
const std::uint8_t* Mapping::touch(std::uint64_t, std::size_t) const {
  return nullptr;
}

void Mapping::forget_pages(std::uint64_t from, std::uint64_t to) {
  (void)from;
  (void)to;
}

bool Mapping::faulted() const {
  return false;
}

void Mapping::unmap() {
  data_ = nullptr;
  size_ = 0;
  page_size_ = 0;
}

void prepare_process() {
  // Bytes pass the standard streams unchanged: no line ends added, no byte 1A read as the end.
  set_binary(stdin);
  set_binary(stdout);
  set_binary(stderr);
  // A failure is reported on standard error, never in a dialog box that waits for a click.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

std::vector<std::string> command_line(int argc, char** argv) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    // The arguments as the C runtime split them, in the ANSI code page.
    for (int k = 0; k < argc; ++k) args.emplace_back(argv[k]);
    return args;
  }
  args.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) args.push_back(to_utf8(wide[k]));
  LocalFree(wide);
  return args;
}

}  // namespace platform
