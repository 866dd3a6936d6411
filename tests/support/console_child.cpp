// Runs a program on the console it is started on, as a console gives its programs their
// standard streams, and then writes what the console shows to a file.
//
// Usage: console_child SHOWN-FILE PROGRAM COMMAND-LINE
// Exits with the program's status, or 125 when it cannot run it.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// shellapi.h needs the types that windows.h declares.
#include <shellapi.h>

#include <string>

namespace {

constexpr int cannot_run = 125;
constexpr int argument_count = 4;

HANDLE open_console(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, OPEN_EXISTING, 0, nullptr);
}

std::string utf8_of(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), bytes, nullptr, nullptr);
  return text;
}

// The screen's lines up to the cursor, as ConsoleResult::shown has them.
std::string shown_on(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return {};
  std::string shown;
  for (SHORT line = 0; line <= info.dwCursorPosition.Y; ++line) {
    std::wstring cells(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, cells.data(), static_cast<DWORD>(cells.size()),
                                COORD{0, line}, &read);
    cells.resize(read);
    cells.erase(cells.find_last_not_of(L' ') + 1);
    shown += utf8_of(cells);
    if (line < info.dwCursorPosition.Y) shown += '\n';
  }
  return shown;
}

bool write_file(const wchar_t* path, const std::string& text) {
  const HANDLE file =
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool done =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
      written == text.size();
  return CloseHandle(file) != 0 && done;
}

int run(wchar_t** args) {
  const HANDLE output = open_console(L"CONOUT$");
  const HANDLE input = open_console(L"CONIN$");
  if (output == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE) return cannot_run;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  std::wstring line = args[3];
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(args[2], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process))
    return cannot_run;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = cannot_run;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  if (!write_file(args[1], shown_on(output))) return cannot_run;
  return static_cast<int>(status);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args == nullptr || count != argument_count) return cannot_run;
  const int status = run(args);
  LocalFree(args);
  return status;
}
