#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/songcatalog/catalog_options.hpp"
#include "tests/support/case_name.hpp"

namespace {

using songcatalog::CommandAction;
using songcatalog::CommandLine;
using songcatalog::OutputFormat;
using textconv::LanguageMode;

// The list holds only the arguments after the program name, so its first element may already be
// the operand.
CommandLine parse(const std::vector<std::string>& arguments) {
  return songcatalog::parse_command_line(arguments);
}

// With no range given, the bounds are the extremes of a 32-bit integer, so the same inclusive
// comparison serves with and without a range. The mode and output path stay empty rather than
// taking a special value.
TEST(CommandLine, DefaultsToAllSongsInCsvOnStandardOutput) {
  const CommandLine line = parse({"songs.bin"});
  ASSERT_EQ(line.action, CommandAction::run) << line.error;
  EXPECT_EQ(line.options.song_path, "songs.bin");
  EXPECT_EQ(line.options.format, OutputFormat::csv);
  EXPECT_FALSE(line.options.mode.has_value());
  EXPECT_EQ(line.options.songs.first, INT32_MIN);
  EXPECT_EQ(line.options.songs.last, INT32_MAX);
  EXPECT_FALSE(line.options.bytes);
  EXPECT_FALSE(line.options.output_path.has_value());
}

struct SpellingCase {
  // Becomes the suffix of the test name through CaseName, so it must be unique within the suite
  // and use only characters that GoogleTest accepts there.
  const char* name;
  std::vector<std::string> arguments;
};

class OptionSpellings : public testing::TestWithParam<SpellingCase> {};

// Every spelling asks for the same run: TSV of mode E songs 30001 to 30010 with the bytes
// into out.tsv.
TEST_P(OptionSpellings, GiveTheSameRun) {
  const CommandLine line = parse(GetParam().arguments);
  ASSERT_EQ(line.action, CommandAction::run) << line.error;
  EXPECT_EQ(line.options.song_path, "songs.bin");
  EXPECT_EQ(line.options.format, OutputFormat::tsv);
  // Comparing the optional with a plain value also fails when it is empty, so no separate check
  // for a value is needed. The same holds for the output path below.
  EXPECT_EQ(line.options.mode, LanguageMode::E);
  EXPECT_EQ(line.options.songs.first, 30001);
  EXPECT_EQ(line.options.songs.last, 30010);
  EXPECT_TRUE(line.options.bytes);
  EXPECT_EQ(line.options.output_path, "out.tsv");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, OptionSpellings,
    testing::Values(
        SpellingCase{"LongWithSeparateValues",
                     {"--format", "tsv", "--mode", "E", "--songs", "30001-30010", "--bytes",
                      "--output", "out.tsv", "songs.bin"}},
        SpellingCase{"LongWithEquals",
                     {"--format=tsv", "--mode=E", "--songs=30001-30010", "--bytes",
                      "--output=out.tsv", "songs.bin"}},
        SpellingCase{
            "ShortSeparate",
            {"-f", "tsv", "-m", "E", "-s", "30001-30010", "-b", "-o", "out.tsv", "songs.bin"}},
        SpellingCase{"ShortAttached",
                     {"-ftsv", "-mE", "-s30001-30010", "-b", "-oout.tsv", "songs.bin"}},
        SpellingCase{"ShortGrouped",
                     {"-bftsv", "-mE", "-bs", "30001-30010", "-o", "out.tsv", "songs.bin"}},
        SpellingCase{
            "OperandFirst",
            {"songs.bin", "-f", "tsv", "-m", "E", "-s", "30001-30010", "-b", "-o", "out.tsv"}},
        SpellingCase{"UniquePrefixes",
                     {"--form", "tsv", "--m=E", "--so", "30001-30010", "--by", "--out", "out.tsv",
                      "songs.bin"}},
        SpellingCase{"LaterValuesWin",
                     {"-f", "jsonl", "-m", "C", "-s", "1-2", "-o", "other", "-f", "tsv", "-m", "E",
                      "-s", "30001-30010", "-b", "-o", "out.tsv", "songs.bin"}}),
    tests_support::CaseName{});

// An option that needs a value takes the next argument whatever it starts with, so -27939 is read
// as a range open at the start and not as a group of short options. After the double dash,
// -songs.bin is an operand.
TEST(CommandLine, AValueMayStartWithADashAndDashDashEndsTheOptions) {
  const CommandLine open_first = parse({"--songs", "-27939", "--", "-songs.bin"});
  ASSERT_EQ(open_first.action, CommandAction::run) << open_first.error;
  EXPECT_EQ(open_first.options.songs.first, INT32_MIN);
  EXPECT_EQ(open_first.options.songs.last, 27939);
  EXPECT_EQ(open_first.options.song_path, "-songs.bin");

  // A single dash is an operand too, and the parser passes it on unchanged as the path.
  const CommandLine open_last = parse({"-s", "30001-", "-"});
  ASSERT_EQ(open_last.action, CommandAction::run) << open_last.error;
  EXPECT_EQ(open_last.options.songs.first, 30001);
  EXPECT_EQ(open_last.options.songs.last, INT32_MAX);
  EXPECT_EQ(open_last.options.song_path, "-");

  // Equal bounds select one song; a range is refused only when the first bound is above the last.
  const CommandLine one_song = parse({"-s", "20001-20001", "songs.bin"});
  EXPECT_EQ(one_song.options.songs.first, 20001);
  EXPECT_EQ(one_song.options.songs.last, 20001);
}

// Arguments are handled from left to right, and the first help, version or error settles the
// result. In the fourth argument list for help, --frob is never reached, and the two operands do
// no harm because their number matters only once all options are read.
TEST(CommandLine, HelpAndVersionNeedNoOperandAndTheFirstDecides) {
  EXPECT_EQ(parse({"--help"}).action, CommandAction::help);
  EXPECT_EQ(parse({"-h"}).action, CommandAction::help);
  EXPECT_EQ(parse({"--version"}).action, CommandAction::version);
  EXPECT_EQ(parse({"-V"}).action, CommandAction::version);
  EXPECT_EQ(parse({"a", "b", "--help", "--frob"}).action, CommandAction::help);
  // The V is found inside a group, before the later -h is looked at.
  EXPECT_EQ(parse({"-bV", "-h"}).action, CommandAction::version);
  // The reverse order: the unknown option comes first, so the help request after it does not
  // count.
  EXPECT_EQ(parse({"--frob", "--help"}).action, CommandAction::usage_error);
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> arguments;
  // The bare message. The program puts its name in front and the hint after it when printing.
  const char* error;
};

class UsageErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(UsageErrors, SayWhatIsWrong) {
  const CommandLine line = parse(GetParam().arguments);
  EXPECT_EQ(line.action, CommandAction::usage_error);
  EXPECT_EQ(line.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    testing::Values(
        ErrorCase{"NoOperand", {}, "missing song data file"},
        ErrorCase{"OnlyOptions", {"-b", "--format=tsv"}, "missing song data file"},
        ErrorCase{"TwoOperands", {"a.bin", "b.bin", "c.bin"}, "extra operand 'b.bin'"},
        ErrorCase{"UnknownLong", {"--frob", "songs.bin"}, "unrecognized option '--frob'"},
        ErrorCase{
            "UnknownLongWithValue", {"--frob=1", "songs.bin"}, "unrecognized option '--frob=1'"},
        ErrorCase{"TripleDash", {"---", "songs.bin"}, "unrecognized option '---'"},
        ErrorCase{"UnknownShort", {"-x", "songs.bin"}, "invalid option -- 'x'"},
        ErrorCase{"UnknownShortInAGroup", {"-bx", "songs.bin"}, "invalid option -- 'x'"},
        ErrorCase{"UnknownShortIsAWholeCharacter",
                  {"-\xC3\xA9", "songs.bin"},
                  "invalid option -- '\xC3\xA9'"},
        ErrorCase{"LongValueMissing",
                  {"songs.bin", "--format"},
                  "option '--format' requires an argument"},
        ErrorCase{"AbbreviatedValueMissingNamesTheOption",
                  {"songs.bin", "--out"},
                  "option '--output' requires an argument"},
        ErrorCase{"ShortValueMissing", {"songs.bin", "-bs"}, "option requires an argument -- 's'"},
        ErrorCase{"FlagWithValue",
                  {"--bytes=yes", "songs.bin"},
                  "option '--bytes' doesn't allow an argument"},
        ErrorCase{"HelpWithValue", {"--help=1"}, "option '--help' doesn't allow an argument"},
        ErrorCase{"BadFormat",
                  {"-f", "xml", "songs.bin"},
                  "invalid format 'xml': expected csv, tsv or jsonl"},
        ErrorCase{"FormatIsCaseSensitive",
                  {"--format=CSV", "songs.bin"},
                  "invalid format 'CSV': expected csv, tsv or jsonl"},
        ErrorCase{"EmptyFormat",
                  {"--format=", "songs.bin"},
                  "invalid format '': expected csv, tsv or jsonl"},
        ErrorCase{"BadMode", {"-m", "c", "songs.bin"}, "invalid mode 'c': expected C, E or V"},
        ErrorCase{"TwoModes", {"-m", "CE", "songs.bin"}, "invalid mode 'CE': expected C, E or V"},
        ErrorCase{"RangeWithoutDash",
                  {"-s", "20001", "songs.bin"},
                  "invalid song range '20001': expected A-B, A- or -B"},
        ErrorCase{"RangeWithoutBounds",
                  {"-s", "-", "songs.bin"},
                  "invalid song range '-': expected A-B, A- or -B"},
        ErrorCase{"RangeWithTwoDashes",
                  {"-s", "1-2-3", "songs.bin"},
                  "invalid song range '1-2-3': expected A-B, A- or -B"},
        ErrorCase{"RangeWithSign",
                  {"-s", "+1-2", "songs.bin"},
                  "invalid song range '+1-2': expected A-B, A- or -B"},
        ErrorCase{"RangeWithBlank",
                  {"-s", "1 -2", "songs.bin"},
                  "invalid song range '1 -2': expected A-B, A- or -B"},
        ErrorCase{"RangeDecreasing",
                  {"-s", "30001-20001", "songs.bin"},
                  "invalid song range '30001-20001': the first song is above the last"},
        ErrorCase{"RangeBoundTooLarge",
                  {"-s", "2147483648-", "songs.bin"},
                  "invalid song range '2147483648-': a bound is above 2147483647"},
        ErrorCase{"TheFirstErrorDecides",
                  {"-f", "xml", "-m", "X"},
                  "invalid format 'xml': expected csv, tsv or jsonl"}),
    tests_support::CaseName{});

// The accepted side of the limit: 2147483647 passes, while the error table has 2147483648 refused.
// Using it for both bounds also shows that the check for a decreasing range lets equal values
// through at the very top.
TEST(CommandLine, LargestBoundIsAccepted) {
  const CommandLine line = parse({"-s", "2147483647-2147483647", "songs.bin"});
  ASSERT_EQ(line.action, CommandAction::run) << line.error;
  EXPECT_EQ(line.options.songs.first, INT32_MAX);
}

}  // namespace
