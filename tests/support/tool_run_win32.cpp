// Runs a program on Windows: CreateProcessW with the standard streams redirected to files.
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"
#include "tests/support/win32_process.hpp"

namespace test_support {

namespace {

using detail::command_line_of;
using detail::wait_for_exit;
using detail::wide_of;

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A handle the child inherits, closed when the object goes.
class InheritedHandle {
 public:
  InheritedHandle(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    handle_ = CreateFileW(wide_of(path).c_str(), access, share_all, &inherit, disposition,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  }
  ~InheritedHandle() { CloseHandle(handle_); }
  InheritedHandle(const InheritedHandle&) = delete;
  InheritedHandle& operator=(const InheritedHandle&) = delete;
  HANDLE get() const { return handle_; }
  // From now on the handle is `handle` instead, which the object closes.
  void replace(HANDLE handle) {
    CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

// The calls of wine's ntdll that pass POSIX descriptors to and from handles; absent on Windows.
using HandleToDescriptor = LONG(WINAPI*)(HANDLE handle, unsigned access, int* descriptor,
                                         unsigned* options);
using DescriptorToHandle = LONG(WINAPI*)(int descriptor, unsigned access, unsigned attributes,
                                         HANDLE* handle);
// OBJ_INHERIT of the native API.
constexpr unsigned inherited_object = 0x2;

struct WineDescriptorCalls {
  HandleToDescriptor to_descriptor = nullptr;
  DescriptorToHandle to_handle = nullptr;
};

std::optional<WineDescriptorCalls> wine_descriptor_calls() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return std::nullopt;
  const WineDescriptorCalls calls{reinterpret_cast<HandleToDescriptor>(reinterpret_cast<void*>(
                                      GetProcAddress(ntdll, "wine_server_handle_to_fd"))),
                                  reinterpret_cast<DescriptorToHandle>(reinterpret_cast<void*>(
                                      GetProcAddress(ntdll, "wine_server_fd_to_handle")))};
  if (calls.to_descriptor == nullptr || calls.to_handle == nullptr) return std::nullopt;
  return calls;
}

// `file` as a program that wine starts from a POSIX shell gets it: the same open file, through
// a new handle made from its bare descriptor. The descriptor stays open in this process, which
// has no call that closes it: a few per test program.
void hand_over_as_wine_descriptor(InheritedHandle& file, DWORD access) {
  const std::optional<WineDescriptorCalls> calls = wine_descriptor_calls();
  if (!calls) throw std::runtime_error("not under wine: no bare descriptors");
  // The descriptor is taken whatever the handle may do; the new handle may do the same.
  constexpr unsigned any_access = 0;
  int descriptor = -1;
  unsigned options = 0;
  HANDLE bare = nullptr;
  if (calls->to_descriptor(file.get(), any_access, &descriptor, &options) != 0 ||
      calls->to_handle(descriptor, access | SYNCHRONIZE, inherited_object, &bare) != 0)
    throw std::runtime_error("wine cannot pass the descriptor");
  file.replace(bare);
}

DWORD access_of(Redirection::Opening opening) {
  return opening == Redirection::Opening::append ? FILE_APPEND_DATA : GENERIC_READ | GENERIC_WRITE;
}

ToolResult run(const std::string& binary, const std::vector<std::string>& args,
               const std::string& cwd, const std::optional<Redirection>& redirection) {
  TempDir streams;
  const std::string out_path = streams.file("out");
  const std::string err_path = streams.file("err");
  int status = -1;
  {
    const InheritedHandle in("NUL", GENERIC_READ, OPEN_EXISTING);
    const InheritedHandle out(out_path, GENERIC_WRITE, CREATE_ALWAYS);
    const InheritedHandle err(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    std::optional<InheritedHandle> redirected;
    if (redirection) {
      const DWORD access = access_of(redirection->opening);
      redirected.emplace(redirection->path, access, OPEN_ALWAYS);
      if (redirection->handover == Handover::wine_descriptor)
        hand_over_as_wine_descriptor(*redirected, access);
    }
    const bool output_redirected =
        redirection && redirection->stream == Redirection::Stream::output;
    const bool error_redirected = redirection && redirection->stream == Redirection::Stream::error;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = output_redirected ? redirected->get() : out.get();
    startup.hStdError = error_redirected ? redirected->get() : err.get();
    std::wstring line = command_line_of(args);
    const std::wstring program = wide_of(binary);
    const std::wstring directory = wide_of(cwd);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        directory.c_str(), &startup, &process))
      throw std::runtime_error("cannot start " + binary + ": error " +
                               std::to_string(GetLastError()));
    CloseHandle(process.hThread);
    status = wait_for_exit(process.hProcess);
    CloseHandle(process.hProcess);
  }
  return detail::result_of_run(status, out_path, err_path);
}

}  // namespace

ToolResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& cwd) {
  return run(binary, args, cwd, std::nullopt);
}

ToolResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& cwd, const Redirection& redirection) {
  return run(binary, args, cwd, redirection);
}

std::vector<Handover> handovers() {
  if (wine_descriptor_calls()) return {Handover::opened, Handover::wine_descriptor};
  return {Handover::opened};
}

}  // namespace test_support
