// What the Windows sources of the test support share for starting programs.
#pragma once

// The C++ library may have defined them already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace test_support::detail {

std::wstring wide_of(const std::string& text);
// One argument quoted so that CommandLineToArgvW and the C runtime give it back unchanged.
void append_quoted(std::wstring& line, const std::wstring& arg);
std::wstring command_line_of(const std::vector<std::string>& args);
// The exit status of `process` once it ends; -1 when it died of an exception.
int wait_for_exit(HANDLE process);

}  // namespace test_support::detail
