// The table generator's checks: it reproduces the committed table from the system's decoder and
// refuses a table whose zero slots or values are off. Skipped where the C library has no GBK
// decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "textconv/tables/gbk_to_unicode.hpp"
#include "tools/gbk_table/gbk_table_builder.hpp"
#include "tools/gbk_table/system_gbk_decoder.hpp"

namespace textconv_test {
namespace {

using gbk_table::GbkCode;

bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(), [&text](const std::string& problem) {
    return problem.find(text) != problem.npos;
  });
}

class GbkTableGenerator : public testing::Test {
 protected:
  void SetUp() override {
    if (!gbk_table::SystemGbkDecoder::available()) {
      GTEST_SKIP() << "the C library has no iconv GBK decoder";
    }
    decoder_.emplace();
  }

  std::optional<std::uint32_t> decode(GbkCode code) { return decoder_->decode(code); }

  // The system's decoder, with the answer for one code replaced.
  gbk_table::BuiltTable build_with(GbkCode changed, std::optional<std::uint32_t> answer) {
    return gbk_table::build_gbk_table(
        [this, changed, answer](GbkCode code) { return code == changed ? answer : decode(code); });
  }

  std::optional<gbk_table::SystemGbkDecoder> decoder_;
};

TEST_F(GbkTableGenerator, ReproducesTheCommittedTable) {
  const gbk_table::BuiltTable built =
      gbk_table::build_gbk_table([this](GbkCode code) { return decode(code); });
  EXPECT_TRUE(built.problems.empty()) << built.problems.front();
  EXPECT_TRUE(built.slots == textconv::gbk_to_unicode);
}

TEST_F(GbkTableGenerator, RefusesACodeTheDecoderRejects) {
  const gbk_table::BuiltTable built = build_with(0xC4E3, std::nullopt);
  EXPECT_TRUE(mentions(built.problems, "code C4E3:"));
  EXPECT_TRUE(mentions(built.problems, "21885 slots are non-zero"));
}

TEST_F(GbkTableGenerator, RefusesValuesNoSlotCanHold) {
  EXPECT_TRUE(mentions(build_with(0xC4E3, 0x20000).problems, "code C4E3:"));
  EXPECT_TRUE(mentions(build_with(0xC4E3, 0).problems, "code C4E3:"));
}

TEST_F(GbkTableGenerator, OverridesWinOverTheDecoder) {
  const gbk_table::BuiltTable built = build_with(0xAAA1, 0x4E00);
  EXPECT_TRUE(built.problems.empty());
  EXPECT_EQ(built.slots[gbk_table::slot_of_code(0xAAA1)], 0);
}

}  // namespace
}  // namespace textconv_test
