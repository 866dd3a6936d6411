#include "tests/support/win32_process.hpp"

#include <stdexcept>

namespace test_support::detail {

namespace {

// Exit codes with both top bits set are the status codes of a process that died of an
// exception (0xC0000005 for an access violation), not codes a program chose.
constexpr DWORD exception_status_bits = 0xC0000000;

}  // namespace

std::wstring wide_of(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
  return wide;
}

// Backslashes are doubled only where a quote follows them.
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

int wait_for_exit(HANDLE process) {
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(process, &code)) throw std::runtime_error("no exit code");
  if ((code & exception_status_bits) == exception_status_bits) return -1;
  return static_cast<int>(code);
}

}  // namespace test_support::detail
