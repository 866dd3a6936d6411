// Bytes written to a file or a pipe arrive as they are: only a Windows console takes text.
#include <gtest/gtest.h>

#if defined(_WIN32)
// The C++ library may have defined them already.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <string>
#include <vector>

#include "platform/os.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::Bytes;

// A character cut between two writes, bytes that are not UTF-8, line ends, a zero byte and
// the byte that ends a text file on old systems.
const std::vector<Bytes> pieces{{'a', 0xe6, 0x9c}, {0x88, 0xff, 0xc0, '\r', '\n'}, {0, 0x1a, 0xe6}};

Bytes joined() {
  Bytes all;
  for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

void write_pieces(platform::File& file) {
  for (const Bytes& piece : pieces) ASSERT_EQ(file.write_all(piece), 0);
  ASSERT_EQ(file.close(), 0);
}

TEST(FileWrite, AFileGetsTheBytesAsTheyAre) {
  test_support::TempDir dir;
  platform::File file;
  ASSERT_EQ(file.open_for_writing(dir.file("out.txt")), 0);
  write_pieces(file);
  EXPECT_EQ(test_support::read_file(dir.file("out.txt")), joined());
}

TEST(FileWrite, APipeGetsTheBytesAsTheyAre) {
#if !defined(_WIN32)
  GTEST_SKIP() << "pipes opened by name are Windows named pipes here";
#else
  constexpr DWORD pipe_buffer = 4096;
  const std::wstring name =
      L"\\\\.\\pipe\\songtitles-test-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1,
                                         pipe_buffer, pipe_buffer, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  platform::File file;
  ASSERT_EQ(file.open_for_writing(std::string(name.begin(), name.end())), 0);
  write_pieces(file);
  Bytes received(pipe_buffer);
  std::size_t got = 0;
  for (DWORD read = 0; ReadFile(server, received.data() + got,
                                static_cast<DWORD>(received.size() - got), &read, nullptr) &&
                       read > 0;)
    got += read;
  CloseHandle(server);
  received.resize(got);
  EXPECT_EQ(received, joined());
#endif
}

}  // namespace
