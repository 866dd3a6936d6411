// Fuzz target: songcatalog's whole run over an arbitrary song data file in memory (the input's
// layout is described in run_input.hpp; its song number picks the options). Checks that the
// run succeeds and that the catalogue is written whole and in the shape of its format: lines of
// valid UTF-8, one per row, each ended as the format ends its lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/songcatalog/run.hpp"
#include "catalog/catalog.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/run_input.hpp"

namespace {

using catalog::OutputFormat;

constexpr std::uint32_t continuation_mask = 0xC0;
constexpr std::uint32_t continuation_bits = 0x80;

// The command line a catalogue runs with, from the low bits of the input's song number: the
// format, a mode, --bytes, and song bounds around the number itself.
std::vector<std::string> arguments_of(const fuzz::RunInput& input, OutputFormat& format) {
  const auto bits = static_cast<std::uint32_t>(input.song_number);
  constexpr OutputFormat formats[] = {OutputFormat::csv, OutputFormat::tsv, OutputFormat::jsonl};
  constexpr const char* format_names[] = {"csv", "tsv", "jsonl"};
  constexpr const char* mode_names[] = {nullptr, "C", "E", "V"};
  format = formats[bits % 3];
  std::vector<std::string> args{"songcatalog", "--format", format_names[bits % 3]};
  if (const char* mode = mode_names[bits / 3 % 4]) args.insert(args.end(), {"--mode", mode});
  if ((bits & 0x10) != 0) args.emplace_back("--bytes");
  constexpr std::int64_t bounded_span = 2000;
  if (input.song_number >= 0 && (bits & 0x60) != 0) {
    const std::int64_t last = std::min<std::int64_t>(std::int64_t{input.song_number} + bounded_span,
                                                     std::numeric_limits<std::int32_t>::max());
    args.emplace_back("--songs");
    args.push_back(((bits & 0x20) != 0 ? std::to_string(input.song_number) : "") + "-" +
                   ((bits & 0x40) != 0 ? std::to_string(last) : ""));
  }
  args.emplace_back("songs.bin");
  return args;
}

// The song data of the input, as the run's song data file.
class InputSource final : public platform::SongSource {
 public:
  explicit InputSource(std::span<const std::uint8_t> data) : memory_(data) {}
  songdata::ByteView read(std::uint64_t offset, std::size_t length) override {
    return memory_.read(offset, length);
  }
  const platform::FileIdentity& identity() const override { return identity_; }

 private:
  songdata::MemorySource memory_;
  platform::FileIdentity identity_;
};

// True when all eight bytes at `bytes` lie in 20-7F.
bool all_printable_ascii(const std::uint8_t* bytes) {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t high_bits = 0x8080808080808080;
  constexpr std::uint64_t space = 0x20;
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  // Below 80 in every byte; then a byte below 20 is one that borrows when 20 is taken from it.
  return (word & high_bits) == 0 && ((word - space * ones) & high_bits) == 0;
}

// The catalogue is valid UTF-8, holds no control character its format escapes, and ends its
// last line.
void check_text(const fuzz::Bytes& text, OutputFormat format) {
  std::size_t k = 0;
  while (k < text.size()) {
    // Most of a catalogue is printable ASCII, which every check passes: skipped eight at a time.
    if (k + sizeof(std::uint64_t) <= text.size() && all_printable_ascii(text.data() + k)) {
      k += sizeof(std::uint64_t);
      continue;
    }
    const std::uint8_t lead = text[k];
    std::size_t length = 1;
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    else
      fuzz::require(lead < 0x80, "no stray continuation byte");
    fuzz::require(lead < 0xF5 && (length == 1 || lead >= 0xC2), "a valid UTF-8 lead byte");
    fuzz::require(k + length <= text.size(), "no character cut at the end");
    for (std::size_t c = 1; c < length; ++c)
      fuzz::require((text[k + c] & continuation_mask) == continuation_bits,
                    "continuation bytes follow a lead byte");
    // JSON escapes every control character and TSV every CR; CSV quotes them.
    if (format == OutputFormat::jsonl)
      fuzz::require(lead >= 0x20 || lead == '\n', "JSON Lines hold no raw control character");
    if (format == OutputFormat::tsv) fuzz::require(lead != '\r', "TSV holds no raw CR");
    k += length;
  }
  fuzz::require(text.empty() || text.back() == '\n', "the last line is ended");
  if (format == OutputFormat::csv)
    fuzz::require(text.size() >= 2 && text[text.size() - 2] == '\r', "CSV lines end in CR LF");
}

struct CatalogPlace {
  fuzz::RunInput input;
  platform::MemorySink out;
  platform::MemorySink err;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<CatalogPlace> place = std::make_unique<CatalogPlace>();
  fuzz::decode_run_input(std::span(data, size), place->input);
  const fuzz::RunInput& input = place->input;
  OutputFormat format = OutputFormat::csv;
  const std::vector<std::string> args = arguments_of(input, format);
  place->out.clear();
  place->err.clear();
  shell::RunEnvironment environment{place->out, place->err, std::nullopt, std::nullopt};
  environment.open_source = [&](const std::string&, platform::SongDataFile::Reads,
                                std::unique_ptr<platform::SongSource>& source) {
    source = std::make_unique<InputSource>(input.song_data);
    return 0;
  };
  fuzz::require(songcatalog::run(args, environment) == 0,
                "the catalogue of memory is written whole");
  fuzz::require(place->err.bytes().empty(), "a catalogue of memory says nothing on standard error");
  check_text(place->out.bytes(), format);
  return 0;
}
