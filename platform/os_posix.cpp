// The platform layer on POSIX systems (Linux, macOS).
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/os.hpp"

namespace platform {

namespace {

constexpr mode_t new_file_mode = 0666;

int descriptor_of(std::intptr_t handle) {
  return static_cast<int>(handle);
}

bool is_device(const struct stat& info) {
  return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode);
}

// Waits until a non-blocking descriptor takes bytes again.
void wait_until_writable(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

// The mapped song data file, as the fault handler sees it. A signal handler reaches only
// process-wide state, so this is the one such variable; a run maps one file.
struct MappedRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  // Learnt when mapping: the handler calls nothing it need not.
  std::uintptr_t page_size = 0;
  volatile std::sig_atomic_t faulted = 0;
};
MappedRange mapped_range;

// A read of a page that the file no longer has: the page is replaced by one of zeros, so that
// the read goes on, and the fault is noted for the reader to fall back to positioned reads.
extern "C" void on_mapping_fault(int signal_number, siginfo_t* info, void*) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (address >= mapped_range.begin && address < mapped_range.end) {
    void* const page = reinterpret_cast<void*>(address & ~(mapped_range.page_size - 1));
    if (mmap(page, mapped_range.page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
             0) != MAP_FAILED) {
      mapped_range.faulted = 1;
      return;
    }
  }
  // A fault anywhere else is a fault of the program itself.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void catch_mapping_faults() {
  struct sigaction action {};
  action.sa_sigaction = on_mapping_fault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, nullptr);
}

FileIdentity identity_from(const struct stat& info) {
  // Two nodes of one device are one device: they are told apart by the device they stand for,
  // not by the node.
  if (is_device(info))
    return {static_cast<std::uint64_t>(info.st_rdev), std::numeric_limits<std::uint64_t>::max()};
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::uint64_t size_of(const struct stat& info) {
  return info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

}  // namespace

Error identity_of_path(const std::string& path, FileIdentity& out) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno;
  out = identity_from(info);
  return 0;
}

Error File::open_for_reading(const std::string& path) {
  close();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  handle_ = fd;
  owned_ = true;
  struct stat info {};
  if (fstat(fd, &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return ESPIPE;
  // A regular file can always be positioned; anything else is asked.
  if (!S_ISREG(info.st_mode) && lseek(fd, 0, SEEK_SET) < 0) return errno;
  learn(S_ISREG(info.st_mode), identity_from(info), size_of(info));
  // Devices are read blocking, like any file; a regular file ignores the flag.
  if (!regular_ && fcntl(fd, F_SETFL, 0) != 0) return errno;
  return 0;
}

Error File::open_for_writing(const std::string& path) {
  close();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, new_file_mode);
  if (fd < 0) return errno;
  handle_ = fd;
  owned_ = true;
  struct stat info {};
  if (fstat(fd, &info) != 0) return errno;
  learn(S_ISREG(info.st_mode), identity_from(info), size_of(info));
  return 0;
}

File File::standard_output() {
  File file;
  file.handle_ = STDOUT_FILENO;
  return file;
}

File File::standard_error() {
  File file;
  file.handle_ = STDERR_FILENO;
  return file;
}

Error File::identity(FileIdentity& out) const {
  if (known_) {
    out = identity_;
    return 0;
  }
  struct stat info {};
  if (fstat(descriptor_of(handle_), &info) != 0) return errno;
  out = identity_from(info);
  return 0;
}

Error File::truncate() {
  // A file that was empty when it was opened needs no cutting.
  if (!regular_ || size_ == 0) return 0;
  if (ftruncate(descriptor_of(handle_), 0) != 0) return errno;
  size_ = 0;
  return 0;
}

Error File::read_at(std::uint64_t offset, std::span<std::uint8_t> buffer, std::size_t& got) {
  got = 0;
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  while (got < buffer.size()) {
    const ssize_t read = pread(descriptor_of(handle_), buffer.data() + got, buffer.size() - got,
                               static_cast<off_t>(offset + got));
    if (read == 0) break;
    if (read < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    got += static_cast<std::size_t>(read);
  }
  return 0;
}

Error File::write_all(std::span<const std::uint8_t> bytes) {
  const int fd = descriptor_of(handle_);
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        wait_until_writable(fd);
        continue;
      }
      return errno;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

Error File::close() {
  if (handle_ == no_file) return 0;
  const int fd = descriptor_of(std::exchange(handle_, no_file));
  known_ = false;
  if (!std::exchange(owned_, false)) return 0;
  // After an interrupted close the descriptor is gone all the same.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

bool Mapping::map(const File& file, std::uint64_t size) {
  unmap();
  if (!file.is_regular() || size == 0 || size > std::numeric_limits<std::size_t>::max())
    return false;
  void* view = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE,
                    descriptor_of(file.handle_), 0);
  if (view == MAP_FAILED) return false;
  data_ = static_cast<const std::uint8_t*>(view);
  size_ = size;
  page_size_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data_);
  mapped_range.begin = begin;
  mapped_range.end = begin + static_cast<std::uintptr_t>(size);
  mapped_range.page_size = page_size_;
  mapped_range.faulted = 0;
  catch_mapping_faults();
  return true;
}

const std::uint8_t* Mapping::touch(std::uint64_t offset, std::size_t length) const {
  const std::uint8_t* const start = data_ + offset;
  if (length == 0) return start;
  const std::size_t page_size = page_size_;
  const volatile std::uint8_t* const bytes = start;
  // The first byte, the first byte of each later page and the last byte.
  const auto first_page = reinterpret_cast<std::uintptr_t>(start) & ~(page_size - 1);
  (void)bytes[0];
  for (std::uintptr_t page = first_page + page_size;
       page < reinterpret_cast<std::uintptr_t>(start) + length; page += page_size)
    (void)bytes[page - reinterpret_cast<std::uintptr_t>(start)];
  (void)bytes[length - 1];
  return start;
}

void Mapping::forget_pages(std::uint64_t from, std::uint64_t to) {
  if (data_ == nullptr) return;
  // The view starts on a page: whole pages are those from `from` rounded up to `to` rounded
  // down.
  const std::uint64_t page = page_size_;
  const std::uint64_t first = (std::min(from, size_) + page - 1) / page * page;
  const std::uint64_t end = std::min(to, size_) / page * page;
  if (first >= end) return;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): madvise takes a non-const pointer.
  auto* const view = const_cast<std::uint8_t*>(data_ + first);
  madvise(view, static_cast<std::size_t>(end - first), MADV_DONTNEED);
}

bool Mapping::faulted() const {
  return mapped_range.faulted != 0;
}

void Mapping::unmap() {
  if (data_ == nullptr) return;
  mapped_range.begin = 0;
  mapped_range.end = 0;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): munmap takes a non-const pointer.
  munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(size_));
  data_ = nullptr;
  size_ = 0;
}

void prepare_process() {
  ::signal(SIGXFSZ, SIG_IGN);
#if defined(__GLIBC__)
  // A run allocates a few blocks of some hundred kilobytes up front, most of which it never
  // touches: from the heap, grown in one step, they cost no system call each, where a mapping
  // of their own costs two.
  constexpr int own_mapping_from = 4 * 1024 * 1024;
  constexpr int heap_growth = 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, own_mapping_from);
  mallopt(M_TOP_PAD, heap_growth);
#endif
}

std::vector<std::string> command_line(int argc, char** argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int k = 0; k < argc; ++k) args.emplace_back(argv[k]);
  return args;
}

}  // namespace platform
