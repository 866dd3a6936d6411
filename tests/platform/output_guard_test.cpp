#include "platform/output_guard.hpp"

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace {

using test_support::Bytes;

class OutputGuard : public testing::Test {
 protected:
  void SetUp() override {
    test_support::write_file(song_path_, song_bytes_);
    platform::File song;
    ASSERT_EQ(song.open_for_reading(song_path_), 0);
    ASSERT_EQ(song.identity(forbidden_[0]), 0);
  }

  // Declared first because song_path_ is initialized from it, and members are initialized in order
  // of declaration.
  test_support::TempDir dir_;
  std::string song_path_ = dir_.file("songs.bin");
  Bytes song_bytes_{1, 2, 3, 4};
  std::array<platform::FileIdentity, 1> forbidden_;
};

TEST_F(OutputGuard, OpensAnOrdinaryOutputWithoutEmptyingIt) {
  test_support::write_file(dir_.file("titles.txt"), {'o', 'l', 'd'});
  platform::File file;
  platform::FileIdentity identity;
  EXPECT_FALSE(
      platform::open_guarded(dir_.file("titles.txt"), forbidden_, file, identity).refused());
  EXPECT_EQ(test_support::read_file(dir_.file("titles.txt")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(file.truncate(), 0);
  EXPECT_EQ(test_support::read_file(dir_.file("titles.txt")), Bytes{});
}

// A link swapped in after the check by name: the file actually opened is what counts, and it is
// left as it was. A hard link serves where symbolic links cannot be made.
TEST_F(OutputGuard, RefusesTheFileActuallyOpened) {
  std::vector<std::string> links{dir_.file("hard.txt")};
  std::filesystem::create_hard_link(test_support::path_of(song_path_),
                                    test_support::path_of(links[0]));
  std::error_code unsupported;
  std::filesystem::create_symlink(test_support::path_of(song_path_),
                                  test_support::path_of(dir_.file("symbolic.txt")), unsupported);
  if (!unsupported) links.push_back(dir_.file("symbolic.txt"));
  for (const std::string& link : links) {
    platform::File file;
    platform::FileIdentity identity;
    const platform::OutputRefusal refusal =
        platform::open_checked(link, forbidden_, file, identity);
    EXPECT_TRUE(refusal.forbidden) << link;
    EXPECT_EQ(refusal.which, 0u) << link;
    EXPECT_FALSE(file.is_open()) << link;
    EXPECT_EQ(test_support::read_file(song_path_), song_bytes_) << link;
  }
}

// A part of an identity that the system would not tell matches any value, so that a stream that
// may be the song data file is refused; the parts that are known must still match.
TEST(FileIdentity, AnUnknownPartMatchesAnyValue) {
  constexpr std::uint64_t unknown = platform::FileIdentity::unknown;
  const platform::FileIdentity song{7, 42};
  const std::pair<platform::FileIdentity, bool> cases[] = {
      {{7, 42}, true},       {{7, 43}, false},           {{8, 42}, false},
      {{unknown, 42}, true}, {{unknown, 43}, false},     {{7, unknown}, true},
      {{8, unknown}, false}, {{unknown, unknown}, true},
  };
  for (const auto& [identity, same] : cases) {
    EXPECT_EQ(identity == song, same) << identity.volume << ":" << identity.file;
    EXPECT_EQ(song == identity, same) << identity.volume << ":" << identity.file;
  }
}

// Two device nodes of one device are one output; on Windows, two names of its null device.
TEST_F(OutputGuard, DeviceNodesOfOneDeviceAreOneFile) {
#if defined(_WIN32)
  const std::string names[] = {"NUL", "\\\\.\\NUL"};
#else
  const std::string names[] = {dir_.file("null-a"), dir_.file("null-b")};
  const dev_t null_device = makedev(1, 3);
  for (const std::string& name : names) {
    if (mknod(name.c_str(), S_IFCHR | 0666, null_device) != 0)
      GTEST_SKIP() << "device nodes need the right to make them";
  }
#endif
  platform::File first;
  std::array<platform::FileIdentity, 1> device{};
  ASSERT_EQ(first.open_for_writing(names[0]), 0);
  ASSERT_EQ(first.identity(device[0]), 0);
  platform::File second;
  platform::FileIdentity identity;
  EXPECT_TRUE(platform::open_checked(names[1], device, second, identity).forbidden);
}

}  // namespace
