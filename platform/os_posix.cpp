// The platform layer on POSIX systems (Linux, macOS).
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/os.hpp"

namespace platform {

namespace {

constexpr mode_t new_file_mode = 0666;
constexpr int no_descriptor = -1;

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

// The way back from a fault on mapped pages into Mapping::copy. A signal handler reaches only
// process-wide state, so this is the one such variable; it is set only while a copy runs.
// volatile, so that the stores around the copy are neither dropped nor moved past it.
thread_local sigjmp_buf* volatile fault_return = nullptr;

extern "C" void on_mapping_fault(int signal_number) {
  if (fault_return != nullptr) siglongjmp(*fault_return, 1);
  // A fault outside a copy is a fault of the program itself.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void catch_mapping_faults() {
  struct sigaction action {};
  action.sa_handler = on_mapping_fault;
  // The handler leaves by siglongjmp, which does not restore the signal mask.
  action.sa_flags = SA_NODEFER;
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

}  // namespace

Error identity_of_path(const std::string& path, FileIdentity& out) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno;
  out = identity_from(info);
  return 0;
}

File::~File() {
  close();
}

File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, no_descriptor)),
      owned_(other.owned_),
      regular_(other.regular_) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, no_descriptor);
    owned_ = other.owned_;
    regular_ = other.regular_;
  }
  return *this;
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
  if (lseek(fd, 0, SEEK_SET) < 0) return errno;
  regular_ = S_ISREG(info.st_mode);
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
  regular_ = S_ISREG(info.st_mode);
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

bool File::is_open() const {
  return handle_ != no_descriptor;
}

bool File::is_regular() const {
  return regular_;
}

Error File::identity(FileIdentity& out) const {
  struct stat info {};
  if (fstat(descriptor_of(handle_), &info) != 0) return errno;
  out = identity_from(info);
  return 0;
}

std::uint64_t File::size() const {
  struct stat info {};
  if (!regular_ || fstat(descriptor_of(handle_), &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

Error File::empty() {
  if (!regular_) return 0;
  return ftruncate(descriptor_of(handle_), 0) == 0 ? 0 : errno;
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
  if (handle_ == no_descriptor) return 0;
  const int fd = descriptor_of(std::exchange(handle_, no_descriptor));
  if (!std::exchange(owned_, false)) return 0;
  // After an interrupted close the descriptor is gone all the same.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

Mapping::~Mapping() {
  unmap();
}

bool Mapping::map(const File& file, std::uint64_t size) {
  unmap();
  if (!file.is_regular() || size == 0 || size > std::numeric_limits<std::size_t>::max())
    return false;
  void* view = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE,
                    descriptor_of(file.handle_), 0);
  if (view == MAP_FAILED) return false;
  catch_mapping_faults();
  data_ = static_cast<const std::uint8_t*>(view);
  size_ = size;
  return true;
}

bool Mapping::copy(std::uint64_t offset, std::span<std::uint8_t> out) {
  sigjmp_buf back;
  if (sigsetjmp(back, 0) != 0) {
    fault_return = nullptr;
    unmap();
    return false;
  }
  fault_return = &back;
  std::memcpy(out.data(), data_ + offset, out.size());
  fault_return = nullptr;
  return true;
}

void Mapping::unmap() {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): munmap takes a non-const pointer.
  if (data_ != nullptr) munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(size_));
  data_ = nullptr;
  size_ = 0;
}

void prepare_process() {
  ::signal(SIGXFSZ, SIG_IGN);
}

std::vector<std::string> command_line(int argc, char** argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int k = 0; k < argc; ++k) args.emplace_back(argv[k]);
  return args;
}

}  // namespace platform
