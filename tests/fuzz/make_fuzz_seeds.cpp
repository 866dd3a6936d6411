// make_fuzz_seeds <folder>: writes a seed corpus for the fuzz targets into <folder>/fuzz_run/
// and <folder>/fuzz_convert_title/. The song data files are small described files; each is
// written for several song numbers, whole and, where its table is short, in the sparse layout.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/run_input.hpp"
#include "tools/songfile/command_main.hpp"
#include "tools/songfile/song_description.hpp"

namespace {

namespace fs = std::filesystem;

using fuzz::Bytes;

constexpr const char* command_name = "make_fuzz_seeds";

// A number has to appear in interesting_song_numbers itself, because the header is written with an
// offset of 0. The flags are RunInputFlag bits for the number's text; sparse_layout need not be
// among them, since the encoders clear or set that bit themselves.
struct SongNumberChoice {
  std::int32_t song_number;
  std::uint8_t flags = 0;
};

// The name and description are views, so they must refer to text that lasts as long as the table,
// as string literals do.
struct DescribedSeed {
  std::string_view name;
  std::string_view description;
  std::vector<SongNumberChoice> song_numbers;
  // Index entries to carry in the sparse layout; none when the run reads slots beyond them.
  std::optional<std::uint8_t> sparse_entries;
};

// The table is built on the first call and kept. A sparse count takes in every index entry of the
// description, the closing one too: gbk-titles has six songs, one entry, one entry-bytes and the
// end, hence 9. The record lines add none, so long-titles has 5. The count must fit header byte 3,
// so no-terminator stops at 255 and its sparse file keeps 255 × 4 = 1020 bytes of a far longer
// table.
const std::vector<DescribedSeed>& described_seeds() {
  static const std::vector<DescribedSeed> seeds{
      {"empty-table",
       "end\n",
       {{20001},
        {20001, fuzz::blank_and_sign | fuzz::leading_zeros},
        {20001, fuzz::trailing_characters},
        {27939},
        {28000},
        {30001},
        {50001},
        {70001},
        {20000},
        {-1}},
       1},
      {"gbk-titles",
       R"(song 0x10036 key 5a "\xc4\xe3\xba\xc3"
          song 0x10056 key 00 "\xa1\xaa\xfe\x50 plain"
          song 0x10076 key ff "\xaa\xa1 undefined code"
          song 0x10096 key 13 "\x80\x41\xff\x40\xff\x01\xc4"
          song 0x100b6 key 41 ""
          song 0x100d6 key 7e "an ASCII run of more than sixteen bytes\x81\x30\x0a\x41"
          entry 0 0 0x1c flag
          entry-bytes 00 00 00 03
          end flag
       )",
       {{20001}, {27939}, {70001}},
       9},
      {"second-gbk-range",
       R"(repeat 13642 entry 0 0 2
          song 0x10036 key 20 "\xc4\xe3\xba\xc3"
          song 0x10046 key 21 "\xb0\xa1"
          end
       )",
       {{70001}, {76659}, {79999}},
       std::nullopt},
      {"plain-titles",
       R"(repeat 7939 entry 0 0 2
          song 0x10036 key 30 "AB"
          song 0x10046 key 31 "ABC"
          song 0x10056 key 32 "\x80\xff\x7f\x01"
          end
       )",
       {{30001}, {33642}},
       std::nullopt},
      {"vietnamese-titles",
       R"(repeat 14582 entry 0 0 2
          song 0x10036 key 40 "A^B_`"
          song 0x10056 key 41 "{\x8e\x8f\xff"
          song 0x10076 key 42 "\x7b\x7c\x7d\x7e\x7f\x80"
          end
       )",
       {{50001}, {55719}, {59999}},
       std::nullopt},
      {"titles-near-the-end",
       R"(song 0x10036 key 21 "A"
          entry 0 0 4
          entry 0 0x40 0
          end
          record 0x10046 key 5c "runs past the end of the file" unterminated
          size 0x10050
       )",
       {{20001}},
       4},
      {"short-record-at-the-end",
       R"(song 0x10036 key 21 "AB"
          entry 0 0 4
          end
          size 0x1003e
       )",
       {{20001}},
       3},
      {"long-titles",
       R"(entry 0 0 2
          record 0x10036 key 41 "Z"*300 unterminated
          song 0x10176 key 00 "\xc4\xe3"*127
          song 0x102b6 key 7f "y"*255
          song 0x103f6 key 80 "q"*256
          end
       )",
       {{20001}, {30001}, {50001}},
       5},
      {"locations-beyond-2-31",
       R"(song 0x10036 key 11 "first"
          entry 228 255 0xfffe
          entry 233 0 0
          entry 229 255 0
          entry 255 255 0xfffe
          end
       )",
       {{20001}},
       6},
      {"beyond-2-31-after-a-gap",
       R"(song 0x10036 key 11 "first"
          song 0x10046 key 12 "second"
          entry 234 0 0
          end
       )",
       {{20001}},
       4},
      {"descending-locations",
       R"(song 0x18036 key 01 "later"
          song 0x10056 key 02 "earlier"
          song 0x10046 key 03 "just before it"
          end
       )",
       {{20001}},
       4},
      {"no-terminator", "repeat 20400 entry 1 0 0 flag\n", {{20001}, {55719}, {76659}}, 255},
      {"all-ff", "fill ff\nsize 100000\n", {{20001}}, std::nullopt},
  };
  return seeds;
}

struct ConversionSeed {
  std::string_view name;
  // Index into the fuzz target's modes: C, E, V, then a value that is none of them.
  std::uint8_t mode;
  // The bytes that follow the mode byte in the seed file; an empty row leaves a file of one byte.
  std::string_view row;
};

const std::vector<ConversionSeed>& conversion_seeds() {
  using namespace std::string_view_literals;
  // These are ordinary literals, so the compiler turns the escapes into bytes. A hex escape takes
  // in every hex digit after it: "\x80y" works because y is not one, while a letter from a to f
  // there would become part of the escape.
  static const std::vector<ConversionSeed> seeds{
      {"gbk-empty", 0, ""sv},
      {"gbk-title", 0, "20001 \xc4\xe3\xba\xc3"sv},
      {"gbk-edges", 0, "20001 \xa1\xaa\xfe\x50\xaa\xa1\x80\x41\xc4"sv},
      {"gbk-below-trail", 0, "\x82\x30\x0a\x41\xff\x40\xff\x01"sv},
      {"gbk-long-ascii", 0, "20001 an ASCII run of more than sixteen bytes, \x81\x40 and on"sv},
      {"plain-odd", 1, "30001 ABC"sv},
      {"plain-even", 1, "30001 AB"sv},
      {"vietnamese-letters", 2, "50001 A^B_`{\x8e\x8f\xff"sv},
      {"other-mode", 3, "x\x80y"sv},
  };
  return seeds;
}

// Replaces a file of the same name. Binary mode keeps a 0x0A byte from becoming two bytes on
// Windows.
void write_seed(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state and makes the write do nothing, so this
  // one test covers both.
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

// The flags are part of the name because empty-table lists 20001 three times, and the files would
// otherwise overwrite each other. With blank_and_sign and leading_zeros, 0x04 + 0x10 = 20 gives
// "empty-table-20001-text20".
std::string seed_name(const DescribedSeed& seed, const SongNumberChoice& choice) {
  std::string name = std::string(seed.name) + "-" + std::to_string(choice.song_number);
  if (choice.flags != 0) name += "-text" + std::to_string(choice.flags);
  return name;
}

void write_run_seeds(const fs::path& folder) {
  // Existing folders are no error, so the tool can run again over an earlier corpus.
  fs::create_directories(folder);
  for (const DescribedSeed& seed : described_seeds()) {
    // Parsed once for each description, as all its song numbers share the same file bytes.
    const Bytes file = songfile::parse_song_description(seed.description).bytes();
    for (const SongNumberChoice& choice : seed.song_numbers) {
      // The position in the table, not the number, goes into the header: 20001 is stored as 5.
      const std::optional<std::uint8_t> song_choice = fuzz::song_choice_of(choice.song_number);
      // Reached only when the seed table above names a number that interesting_song_numbers lacks.
      if (!song_choice) throw std::logic_error(seed_name(seed, choice) + ": no such song choice");
      fuzz::RunInputHeader header{*song_choice, 0, choice.flags, 0};
      const std::string name = seed_name(seed, choice);
      write_seed(folder / (name + ".bin"), fuzz::verbatim_run_input(header, file));
      // Tests whether a count is given, not its value: a count of 0 would still write a sparse
      // file.
      if (seed.sparse_entries) {
        // Set only after the verbatim file is written, whose header keeps a count of 0.
        header.entry_count = *seed.sparse_entries;
        write_seed(folder / (name + "-sparse.bin"), fuzz::sparse_run_input(header, file));
      }
    }
  }
}

void write_conversion_seeds(const fs::path& folder) {
  fs::create_directories(folder);
  for (const ConversionSeed& seed : conversion_seeds()) {
    // The braces make one element holding the mode; with parentheses, mode 3 would give three zero
    // bytes.
    Bytes input{seed.mode};
    input.insert(input.end(), seed.row.begin(), seed.row.end());
    write_seed(folder / (std::string(seed.name) + ".bin"), input);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The function passed in reads its first argument without a check, so it relies on being called
  // with the folder present.
  return songfile::run_command(argc, argv, command_name, "<folder>",
                               [](std::span<char* const> arguments) {
                                 const fs::path folder = arguments[0];
                                 write_run_seeds(folder / "fuzz_run");
                                 write_conversion_seeds(folder / "fuzz_convert_title");
                               });
}
