/*
 * Writes error messages into memory and compares them with the exact text expected. The message
 * tests go through message_of, which attaches a buffered OutputFile to a MemorySink, calls
 * write_message and returns what arrived; the last test checks error_text alone.
 */
#include "platform/message.hpp"

#include <gtest/gtest.h>

namespace {

std::string message_of(std::string_view what, std::string_view reason, bool mid_line = false) {
  platform::MemorySink sink;
  platform::OutputFile err("standard error", 64);
  err.attach(sink);
  if (mid_line) err.append("Shortest at: 0 ( 0x00000000, 0x7000)");
  platform::write_message(err, "songtitles", what, reason);
  // Bytes may still sit in the 64-byte buffer until close, so the sink is read only after it.
  err.close();
  return sink.text();
}

TEST(Message, IsOneLineWhateverThePathHolds) {
  struct Case {
    std::string_view path;
    std::string_view shown;
  };
  // The fourth path needs its explicit length of 7: a view of the bare literal would end at the
  // zero byte. Backslashes and the bytes above 0x7F in the last path come out unchanged.
  const Case cases[] = {
      {"titles.txt", "titles.txt"},
      {"a\nsongtitles: forged: line", "a\\nsongtitles: forged: line"},
      {"tab\there\rcr", "tab\\there\\rcr"},
      {std::string_view("nul\0x\x1b\x7f", 7), "nul\\x00x\\x1b\\x7f"},
      {"C:\\songs\\\xe6\xad\x8c.bin", "C:\\songs\\\xe6\xad\x8c.bin"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of(c.path, "No such file or directory"),
              "songtitles: " + std::string(c.shown) + ": No such file or directory\n");
  }
}

TEST(Message, StartsOnALineOfItsOwn) {
  EXPECT_EQ(message_of("0_raw.dat", "Is a directory", true),
            "Shortest at: 0 ( 0x00000000, 0x7000)\nsongtitles: 0_raw.dat: Is a directory\n");
}

TEST(Message, ErrorTextsAreTheSameOnEveryPlatform) {
  EXPECT_EQ(platform::error_text(ENOENT), "No such file or directory");
  EXPECT_EQ(platform::error_text(EACCES), "Permission denied");
  EXPECT_EQ(platform::error_text(EISDIR), "Is a directory");
  EXPECT_EQ(platform::error_text(ENOSPC), "No space left on device");
  EXPECT_EQ(platform::error_text(EIO), "Input/output error");
  EXPECT_EQ(platform::error_text(ESPIPE), "Illegal seek");
  EXPECT_EQ(platform::error_text(EFBIG), "File too large");
  EXPECT_EQ(platform::error_text(ENOMEM), "Cannot allocate memory");
}

}  // namespace
