// Writes the large song data file that tools/bench/benchmark.sh times songtitles on: a full index
// table and one title record per entry, laid out in index order over about 100 MiB, or over
// a multiple of that with the gaps between records stretched alike (the memory benchmarks'
// 400 MB file). The file is
// the same on every run and every machine: its bytes come from a fixed seed through a generator
// of our own rather than from the standard library's distributions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "songdata/layout.hpp"
#include "textconv/tables/gbk_to_unicode.hpp"
#include "tools/songfile/song_file_builder.hpp"

namespace {

constexpr const char* program_name = "make_bench_file";
constexpr int failure_status = 1;
constexpr int usage_status = 2;
constexpr std::uint64_t seed = 0x5EED'2001'B0A7'F11EULL;

// The reader's index table holds 20300 slots, so 20299 entries leave room for the terminator.
constexpr int song_count = static_cast<int>(songdata::index_slot_count) - 1;
constexpr std::int64_t mebibyte = 1024 * 1024;
constexpr std::int64_t smallest_file_size = 100 * mebibyte;

// Title lengths in bytes: most fit the 255 bytes a title can hold, one in a hundred runs past it.
constexpr int longest_title = static_cast<int>(songdata::max_title_length);
constexpr int longest_overlong_title = 320;
constexpr int overlong_titles_per = 100;
// Six titles in ten are GBK text, one unit in eight of them an ASCII character.
constexpr int title_draws = 10;
constexpr int gbk_titles_per_draws = 6;
constexpr int unit_draws = 8;
constexpr int ascii_units_per_draws = 1;
constexpr int bits_per_byte = 8;
constexpr unsigned byte_mask = 0xFF;
constexpr std::uint8_t first_printable = 0x20;
constexpr std::uint8_t last_printable = 0x7E;
constexpr int key_values = 256;

// The gap to the next record is drawn from this range of location steps (16 bytes), which
// averages about 5 KiB and never lets one record run into the next.
constexpr std::int64_t fewest_steps_between = 26;
constexpr std::int64_t most_steps_between = 619;
// The key and three middle bytes before the title, the terminating key after it.
constexpr std::int64_t record_overhead = songdata::record_title_offset + 1;
static_assert(fewest_steps_between * songfile::location_step >
              longest_overlong_title + record_overhead);

// SplitMix64: tiny, fast and fully defined, so the file never depends on the library.
class Random {
 public:
  explicit Random(std::uint64_t state) : state_(state) {}

  std::uint64_t next() {
    state_ += 0x9E37'79B9'7F4A'7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
    return z ^ (z >> 31);
  }

  // 0 to count - 1; the bias of the remainder is far below anything a benchmark notices.
  std::int64_t below(std::int64_t count) {
    return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(count));
  }
  std::int64_t between(std::int64_t lowest, std::int64_t highest) {
    return lowest + below(highest - lowest + 1);
  }
  bool one_in(std::int64_t count) { return below(count) == 0; }

 private:
  std::uint64_t state_;
};

// The lead and trail bytes of every code that the GBK table maps to a character.
std::vector<std::uint16_t> valid_gbk_codes() {
  std::vector<std::uint16_t> codes;
  for (std::size_t slot = 0; slot < textconv::gbk_table_size; ++slot) {
    if (textconv::gbk_to_unicode[slot] == 0) continue;
    const std::size_t lead = textconv::gbk_first_lead + slot / textconv::gbk_trails_per_lead;
    const std::size_t trail = textconv::gbk_first_trail + slot % textconv::gbk_trails_per_lead;
    codes.push_back(static_cast<std::uint16_t>(lead << bits_per_byte | trail));
  }
  return codes;
}

char printable_character(Random& random) {
  return static_cast<char>(random.between(first_printable, last_printable));
}

std::size_t title_length(Random& random) {
  const bool overlong = random.one_in(overlong_titles_per);
  return static_cast<std::size_t>(overlong
                                      ? random.between(longest_title + 1, longest_overlong_title)
                                      : random.between(0, longest_title));
}

std::string ascii_title(Random& random, std::size_t length) {
  std::string title;
  while (title.size() < length) title.push_back(printable_character(random));
  return title;
}

// Two-byte codes with a few ASCII characters between them; an odd last byte is ASCII.
std::string gbk_title(Random& random, std::size_t length, std::span<const std::uint16_t> codes) {
  std::string title;
  while (title.size() < length) {
    const bool ascii =
        title.size() + 1 == length || random.below(unit_draws) < ascii_units_per_draws;
    if (ascii) {
      title.push_back(printable_character(random));
      continue;
    }
    const std::uint16_t code =
        codes[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(codes.size())))];
    title.push_back(static_cast<char>(code >> bits_per_byte));
    title.push_back(static_cast<char>(code & byte_mask));
  }
  return title;
}

std::string random_title(Random& random, std::span<const std::uint16_t> codes) {
  const bool gbk = random.below(title_draws) < gbk_titles_per_draws;
  const std::size_t length = title_length(random);
  return gbk ? gbk_title(random, length, codes) : ascii_title(random, length);
}

// Records that overlapped the index table would corrupt it or be corrupted by it. The table's
// end lies past 65574, so the entry of this location is never the terminator's 00 00 00 00.
std::int64_t first_location_after_table() {
  constexpr std::int64_t table_end =
      songfile::index_table_offset + (song_count + 1) * songfile::index_entry_size;
  static_assert(table_end > songfile::first_record_location);
  return songfile::first_location_from(table_end);
}

// `spread` stretches every gap between records, so that a larger file holds the same songs
// spread over all of it.
songfile::SongFileBuilder bench_file(std::int64_t spread) {
  const std::vector<std::uint16_t> codes = valid_gbk_codes();
  Random random(seed);
  songfile::SongFileBuilder builder;
  std::int64_t location = first_location_after_table();
  for (int song = 0; song < song_count; ++song) {
    const auto key = static_cast<std::uint8_t>(random.below(key_values));
    builder.song(location, key, random_title(random, codes));
    location +=
        songfile::location_step * spread * random.between(fewest_steps_between, most_steps_between);
  }
  builder.terminator();
  if (builder.file_size() < smallest_file_size * spread) builder.size(smallest_file_size * spread);
  return builder;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> args(argv, static_cast<std::size_t>(argc));
  constexpr std::int64_t most_spread = 16;
  const std::int64_t spread = args.size() == 3 ? std::atoll(args[2]) : 1;
  if (args.size() < 2 || args.size() > 3 || spread < 1 || spread > most_spread) {
    std::fprintf(stderr,
                 "Usage: %s <song data file> [spread 1-16: the file is about 100 MiB times it]\n",
                 program_name);
    return usage_status;
  }
  const std::string path = args[1];
  try {
    const songfile::SongFileBuilder builder = bench_file(spread);
    // The error of a failed write names the path and the reason.
    builder.write_file(path);
    std::printf("%s: %lld bytes, %d songs\n", path.c_str(),
                static_cast<long long>(builder.file_size()), song_count);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program_name, error.what());
    return failure_status;
  }
  return 0;
}
