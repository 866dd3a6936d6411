// A console without a window: a pseudo console, which renders what its programs show as text
// on a pipe. The program runs under console_child, which gives it the console's streams as a
// console does and reads the screen back once it ends.
#include <stdexcept>
#include <thread>

#include "tests/support/console_run.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/win32_process.hpp"

namespace test_support {

namespace {

using detail::append_quoted;
using detail::command_line_of;
using detail::wait_for_exit;
using detail::wide_of;

const std::string console_child = CONSOLE_CHILD_BINARY;

// The pseudo console calls, looked up because older systems lack them.
using Console = void*;
using CreateConsole = HRESULT(WINAPI*)(COORD size, HANDLE input, HANDLE output, DWORD flags,
                                       Console* console);
using CloseConsole = void(WINAPI*)(Console console);
// The number of the attribute that names a pseudo console (ProcThreadAttributePseudoConsole).
constexpr DWORD pseudo_console_number = 22;
constexpr DWORD_PTR pseudo_console_attribute =
    ProcThreadAttributeValue(pseudo_console_number, FALSE, TRUE, FALSE);

struct ConsoleCalls {
  CreateConsole create = nullptr;
  CloseConsole close = nullptr;
};

std::optional<ConsoleCalls> console_calls() {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  if (kernel32 == nullptr) return std::nullopt;
  const ConsoleCalls calls{reinterpret_cast<CreateConsole>(reinterpret_cast<void*>(
                               GetProcAddress(kernel32, "CreatePseudoConsole"))),
                           reinterpret_cast<CloseConsole>(reinterpret_cast<void*>(
                               GetProcAddress(kernel32, "ClosePseudoConsole")))};
  if (calls.create == nullptr || calls.close == nullptr) return std::nullopt;
  return calls;
}

// A pseudo console and the pipes it talks through. What it renders is read and dropped as it
// comes, so that it never waits for room in the pipe.
class PseudoConsole {
 public:
  explicit PseudoConsole(const ConsoleCalls& calls) : calls_(calls) {
    HANDLE input_read = nullptr;
    HANDLE output_write = nullptr;
    if (!CreatePipe(&input_read, &input_write_, nullptr, 0) ||
        !CreatePipe(&output_read_, &output_write, nullptr, 0))
      throw std::runtime_error("no pipes for a console");
    const HRESULT made = calls_.create(COORD{console_columns, console_lines}, input_read,
                                       output_write, 0, &console_);
    // The console holds its own ends.
    CloseHandle(input_read);
    CloseHandle(output_write);
    if (FAILED(made)) throw std::runtime_error("no pseudo console");
    drain_ = std::thread([this] {
      char rendered[4096];
      DWORD got = 0;
      while (ReadFile(output_read_, rendered, sizeof rendered, &got, nullptr) && got > 0) {
      }
    });
  }
  ~PseudoConsole() {
    calls_.close(console_);
    drain_.join();
    CloseHandle(output_read_);
    CloseHandle(input_write_);
  }
  PseudoConsole(const PseudoConsole&) = delete;
  PseudoConsole& operator=(const PseudoConsole&) = delete;
  Console get() const { return console_; }

 private:
  ConsoleCalls calls_;
  HANDLE input_write_ = nullptr;
  HANDLE output_read_ = nullptr;
  Console console_ = nullptr;
  std::thread drain_;
};

// The attribute that starts a process on `console`.
class ConsoleAttribute {
 public:
  explicit ConsoleAttribute(Console console) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!InitializeProcThreadAttributeList(list_, 1, 0, &size) ||
        !UpdateProcThreadAttribute(list_, 0, pseudo_console_attribute, console, sizeof console,
                                   nullptr, nullptr))
      throw std::runtime_error("no attribute for the console");
  }
  ~ConsoleAttribute() { DeleteProcThreadAttributeList(list_); }
  ConsoleAttribute(const ConsoleAttribute&) = delete;
  ConsoleAttribute& operator=(const ConsoleAttribute&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

std::optional<ConsoleResult> run_on_console(const std::string& binary,
                                            const std::vector<std::string>& args,
                                            const std::string& cwd) {
  const std::optional<ConsoleCalls> calls = console_calls();
  if (!calls) return std::nullopt;
  TempDir screen;
  const std::string shown_path = screen.file("shown");
  std::wstring line = command_line_of({console_child, shown_path, binary});
  line += L' ';
  append_quoted(line, command_line_of(args));
  ConsoleResult result;
  {
    const PseudoConsole console(*calls);
    const ConsoleAttribute attribute(console.get());
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attribute.get();
    const std::wstring program = wide_of(console_child);
    const std::wstring directory = wide_of(cwd);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                        EXTENDED_STARTUPINFO_PRESENT, nullptr, directory.c_str(),
                        &startup.StartupInfo, &process))
      throw std::runtime_error("cannot start " + console_child + ": error " +
                               std::to_string(GetLastError()));
    CloseHandle(process.hThread);
    result.status = wait_for_exit(process.hProcess);
    CloseHandle(process.hProcess);
  }
  const Bytes shown = read_file(shown_path);
  result.shown.assign(shown.begin(), shown.end());
  return result;
}

}  // namespace test_support
