#include "platform/output.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bytes appended in pieces of every size arrive whole and in order, through a buffer far
// smaller than what is written, and reserved room is kept as committed.
TEST(OutputFile, WritesEveryByteInOrder) {
  platform::MemorySink sink;
  std::string expected;
  {
    platform::OutputFile out("titles.txt", 16);
    out.attach(sink);
    for (std::size_t length = 0; length < 40; ++length) {
      const std::string piece(length, static_cast<char>('a' + length % 26));
      out.append(piece);
      expected += piece;
    }
    std::uint8_t* room = out.reserve(24);
    for (int k = 0; k < 24; ++k) room[k] = static_cast<std::uint8_t>('0' + k % 10);
    out.commit(10);
    expected += "0123456789";
    EXPECT_TRUE(out.close());
  }
  EXPECT_EQ(sink.text(), expected);
}

// A full disk is never mistaken for success: the failure is kept, whether it happens on a
// flush in the middle or on the last bytes.
TEST(OutputFile, KeepsTheFirstFailure) {
  for (const std::size_t limit : {0u, 5u, 20u, 99u}) {
    platform::MemorySink sink(limit);
    platform::OutputFile out("full", 16);
    out.attach(sink);
    for (int k = 0; k < 10; ++k) out.append("0123456789");
    EXPECT_FALSE(out.close()) << limit;
    EXPECT_EQ(out.error(), ENOSPC) << limit;
    EXPECT_LE(sink.bytes().size(), limit);
  }
  platform::MemorySink roomy(100);
  platform::OutputFile out("exact", 16);
  out.attach(roomy);
  for (int k = 0; k < 10; ++k) out.append("0123456789");
  EXPECT_TRUE(out.close());
}

}  // namespace
