// Runs a program on Windows: CreateProcessW with the standard streams redirected to files.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tool_run.hpp"

namespace test_support {

namespace {

// Exit codes with both top bits set are the status codes of a process that died of an
// exception (0xC0000005 for an access violation), not codes a program chose.
constexpr DWORD exception_status_bits = 0xC0000000;
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring wide_of(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
  return wide;
}

// One argument quoted so that CommandLineToArgvW and the C runtime give it back unchanged:
// backslashes are doubled only where a quote follows them.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

std::wstring command_line_of(const std::vector<std::string>& args) {
  std::wstring line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += L' ';
    append_quoted(line, wide_of(arg));
  }
  return line;
}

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

 private:
  HANDLE handle_;
};

int wait_for_exit(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) throw std::runtime_error("no exit code");
  if ((code & exception_status_bits) == exception_status_bits) return -1;
  return static_cast<int>(code);
}

}  // namespace

ToolResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                    const std::string& cwd) {
  TempDir streams;
  const std::string out_path = streams.file("out");
  const std::string err_path = streams.file("err");
  int status = -1;
  {
    const InheritedHandle in("NUL", GENERIC_READ, OPEN_EXISTING);
    const InheritedHandle out(out_path, GENERIC_WRITE, CREATE_ALWAYS);
    const InheritedHandle err(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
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

}  // namespace test_support
